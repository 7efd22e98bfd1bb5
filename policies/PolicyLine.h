#pragma once
#include "policies/PolicyType.h"

#include <QList>
#include <QString>

namespace zqx {

class DataModule;
class Dataset;

// How a line keeps the time of day its policy takes effect.
enum class EffectiveTimeKind { None, TimeOfDay, DateTime };

// How the save rules word a refused duplicate number when the number's owner
// cannot be named (and, for life, when it can).
enum class DuplicateWording { Auto, Generic, TempOnly, Life };

// One child table of a line: its table and the data module's dataset over it.
struct PolicyChildTable
{
    const char *table;
    Dataset *DataModule::*dataset;
};

// Everything the rules need to know about one line of business. This table
// is the only list of the lines: whatever works "for each line" reads it.
struct PolicyLine
{
    PolicyType type;
    const char *table;          // DETA ... DETINVEST
    const char *numberColumn;   // POLNUM, or CONTRACT_NUM for the financial line
    const char *generator;      // GEN_<table>_ID
    Dataset *DataModule::*dataset; // qAuto ...
    const char *datasetName;    // "qAuto" ...
    const char *dataSource;     // "dsAutos" ...
    const char *screen;         // the screen's form name, "frmAuto" ...
    const char *caption;        // the line as the user knows it: "Auto", "Workers' Compensation"
    const char *countTag;       // GetPolicyCounts: "AUTO", "QUAKE", "SURP", "WC", "FIN" ...
    const char *receivableCode; // UpdateAR_via_DM and renewals alike; empty: writes no receivable
    const char *accountCounter; // the account row's counters: this + "A", "P", "I" ("SAUTO" ...)
    const char *countProcedure; // the procedure that rewrites those counters
    const char *hiddenWord;     // looked for in VIEW_POLICY_SUMMARY.LOB; empty: none
    const char *summaryLob;     // the view's LOB text of the line
    const char *registryWord;   // RegisterActivePolicy; empty: none
    const char *settingsWord;   // the user-defined captions' policy type (UserDefinedPolicyCaptions)
    const char *messageNoun;    // "policy", or "contract" for the financial line
    const char *historyPrefix;  // "Auto" ... for the change events; empty: the line writes none
    const char *undeleteMenu;   // the screen's undelete menu item; empty: none
    const char *feeTable;       // DETA_FEES ...
    Dataset *DataModule::*feeDataset;
    EffectiveTimeKind effectiveTime;
    bool billingDefault;        // a missing BILLING becomes "Direct"
    bool temporaryNumber;       // a blank number becomes a TEMP number
    bool statusDefault;         // a blank status becomes "P"
    bool checksCarrier;         // after-post carrier warning
    bool quotedChangeText;      // change-text lines quote the values and end with a full stop
    bool cancelDateRemovedEvent; // an emptied cancel date logs "... Cancel Date Removed"
    DuplicateWording duplicateWording;
    int defaultTermMonths;      // the date shortcuts' term when POLPERIOD is 0
    int longestTermMonths;      // the last entry of the "Policy Term" list
    QList<PolicyChildTable> children; // every child table linked by FK_ID, in refresh order

    bool writesReceivables() const { return receivableCode[0] != '\0'; }
    bool writesHistory() const { return historyPrefix[0] != '\0'; }
    bool isFinancial() const { return type == ptFin; }
    Dataset &datasetOf(const DataModule &dm) const;
};

// The twelve lines in the order of PolicyType.
const QList<PolicyLine> &policyLines();
const PolicyLine &policyLine(PolicyType type);
// By table name (any case); nullptr for a table that is no line's.
const PolicyLine *policyLineByTable(const QString &table);
// By the data module's dataset; nullptr for any other dataset.
const PolicyLine *policyLineOf(const DataModule &dm, const Dataset *dataset);

// The character put before a hidden policy's number (0xBB of Windows-1252).
inline constexpr char16_t HiddenNumberPrefix = 0x00BB;

// Status of a row being hidden: A gives D, I gives E, anything else F.
QString HiddenStatus(const QString &status);

// A table or column name as a quoted SQL identifier ("DETA").
QString quotedIdentifier(const QString &name);

} // namespace zqx
