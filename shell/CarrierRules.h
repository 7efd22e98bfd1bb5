#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace zqx {

class DataModule;
class DatasetField;

// The carrier master list's rules: renaming a carrier and the carrier names
// on policies (the global change), adding a known carrier, the login password
// kept scrambled, and the name correction of policies whose carrier is not on
// the list. Every statement runs on the given connection with its values as
// parameters; table and column names come from the fixed lists below only.
namespace carriers {

// The eleven policy tables whose `CARRIER` the global change rewrites, in
// order (the financial and inland-marine tables keep their carrier).
const QStringList &GlobalChangeTables();

// The thirteen policy tables the name correction rewrites, in order, and the
// carrier column of one of them (`PRODUCTPROVIDER` for DETINVEST).
const QStringList &CorrectionTables();
QString CorrectionColumn(const QString &table);

// Sets name and the three address lines of the CARRIERS row with that key.
// Returns the number of rows changed (0 for an unknown key). Throws
// DatasetError on a database refusal (a duplicate name).
int RenameCarrier(const QString &connectionName, qint64 oldCarrierPk, const QString &newName,
                  const QString &address1, const QString &address2, const QString &address3);

// Sets `CARRIER` = newName on every row of the global-change tables whose
// `CARRIER` equals oldName exactly (letter case counts). Returns the number
// of policy rows changed. Throws DatasetError.
int RenameCarriersAssignedToPolicies(const QString &connectionName, const QString &oldName, const QString &newName);

struct GlobalChange
{
    bool changeList = true; // option 0: the list row is renamed too
    qint64 oldCarrierPk = 0;
    QString oldCarrierName;
    QString newCarrierName;
    QString address1, address2, address3; // option 0 only
};

// The whole global change in one transaction: either the list row and every
// policy table change, or nothing does. Returns the policy rows changed.
int RunGlobalChange(const QString &connectionName, const GlobalChange &change);

// The warning asked before a global change.
QString GlobalChangeQuestion(const QString &oldName, const QString &newName, bool changeList);

enum class AddResult { Added, Duplicate };
// Inserts a CARRIERS row with the known carrier's name and NAIC code.
// Duplicate when the list already has that name (the database's unique index
// refuses it); any other refusal throws DatasetError.
AddResult AddKnownCarrier(const QString &connectionName, const QString &carrier, const QString &naicCode);

// The login password at the carrier's site is stored encrypted: the grid
// shows it masked, the editor gets the clear text, typed text is encrypted,
// and a row still holding the old scrambled (or plain) form is encrypted at
// its next save.
QString LoginPasswordDisplayText(const QString &stored, bool displayText);
QString LoginPasswordStoredText(const QString &typed);
// Wires those to the carrier list dataset's USERLOGINPW.
void InstallCarrierFieldRules(DataModule &dm);

// One row of the master list as the carrier drop-downs show it.
struct CarrierEntry
{
    qint64 pk = 0;
    QString name, address1, address2, address3;
};
// Every CARRIERS row ordered by name and first address line.
QList<CarrierEntry> CarrierEntries(const QString &connectionName);

// ---- export of the list grid

enum class ExportFormat { Csv, Tab, Pipe, Spreadsheet };
// By the file's extension, letter case ignored: .XLSX a spreadsheet, .CSV
// quoted and comma separated, .ASC tab separated, anything else (.TXT)
// separated by "|".
ExportFormat ExportFormatFor(const QString &path);
// Writes the header line and the rows; false when the file cannot be written.
bool WriteTextExport(const QString &path, ExportFormat format, const QStringList &headers,
                     const QList<QStringList> &rows);
// The same as a spreadsheet (.xlsx): the headers in the first row, one row
// per carrier, every cell text. False when the file cannot be written.
bool WriteSpreadsheetExport(const QString &path, const QStringList &headers, const QList<QStringList> &rows);
// Either of the two by the format.
bool WriteExport(const QString &path, ExportFormat format, const QStringList &headers, const QList<QStringList> &rows);
struct ExportNotice
{
    bool question = false; // Yes/No: open the file now?
    QString text;
};
// The message after a successful export, chosen by the extension exactly as
// written (only the capitals ".XLSX", ".TXT" and ".CSV" get their own
// question; a spreadsheet in cloud mode gets the plain notice).
ExportNotice ExportDoneNotice(const QString &path, bool cloudMode = false);

// ---- name correction

struct CleanupRow
{
    QString InvalidName;
    int TotalCount = 0;
    int ActiveCount = 0;
    int InactiveCount = 0;
    int ProspectCount = 0;
    QString LOBList;
    QString Correction;
};
using CleanupRows = QList<CleanupRow>;

// Adds "Missing" and "Unassigned" to CARRIERS when absent.
void EnsureCatchAllCarriers(const QString &connectionName);
// CARRIER of every CARRIERS row, ordered.
QStringList CarrierNames(const QString &connectionName);
// Every non-blank carrier name on policies that has no CARRIERS row with
// exactly that name, most used first.
CleanupRows LoadCleanupRows(const QString &connectionName);

// Rewrites every corrected row's name in the thirteen tables in one
// transaction. Returns the number of names corrected (rows whose correction
// is set and differs from the invalid name). Throws on any error, after the
// rollback: then nothing changed.
int ApplyCorrections(const QString &connectionName, const CleanupRows &rows);

QString CleanupSummaryText(const CleanupRows &rows);
QString CleanupProgressText(int mapped, int total);
QString CleanupSaveQuestion(int mapped, int total);
QString CleanupDoneText(int corrected, int total);

} // namespace carriers
} // namespace zqx
