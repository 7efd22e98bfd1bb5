#pragma once
#include "policies/PolicyLine.h"
#include "policies/PolicyScreenRules.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zqx {

class DataModule;
class Dataset;

// One field of a line's own: how it is edited and where it is stored.
struct ScreenField
{
    enum Kind {
        Text,        // line edit
        Memo,        // several lines
        Date,        // nullable date box
        Money,       // nullable money box
        WholeMoney,  // money shown in whole dollars ("$,0")
        Flag,        // Y/N check box
        Choice,      // combo of fixed items, typed text allowed
        Vocabulary,  // combo whose items are an agency vocabulary topic
        Values,      // combo of (text, stored value) pairs, no typed text
        Member,      // combo of the account's members' full names, typed text allowed
        Radio,       // radio group of (text, stored value) pairs
        ReadOnlyMoney,
    };
    QString objectName;
    QString caption;
    QString column;
    Kind kind = Text;
    QStringList items;          // Choice; the topic for Vocabulary
    QList<ValueChoice> values;  // Values, Radio
};

// A titled group of fields laid out in `columns` pairs of caption and box.
struct ScreenGroup
{
    QString title; // empty: no frame
    QList<ScreenField> fields;
    int columns = 2;
    bool besidePrevious = false; // shares a row with the group before it
};

// One tab of the page control.
struct ScreenTab
{
    enum Kind {
        Fields,     // groups of the policy's own fields
        Memo,       // one memo field with a note beside it
        Fees,       // the fee grid with Post and the legend
        UserFields, // the agency's user-defined fields and the notes
        ChildGrid,  // a grid over one child dataset of the policy
    };
    Kind kind = Fields;
    QString caption;
    QString objectName;
    QList<ScreenGroup> groups; // Fields
    ScreenField memo;          // Memo
    QString note;              // Memo
    Dataset *DataModule::*dataset = nullptr; // ChildGrid
    QStringList columns;       // ChildGrid: fields shown
    QStringList captions;      // ChildGrid: their titles
    bool readOnly = false;     // ChildGrid
};

// Everything a policy screen takes from its line beyond the descriptor: its
// words, its own fields and tabs, the children its rewrite copies.
struct PolicyScreenDescription
{
    PolicyType line = ptSurplus;
    QString formName;        // "frmSurp": the window's objectName
    QString windowTitle;     // "Surplus  (Misc)"
    QString captionWord;     // "SURPLUS": caption = word + AccountCaption
    QString activeCode;      // "SURP": registered for the insurance-forms program
    QString riskClass;       // "SURPLUS (MISC.)": policy names of the carrier
    QString userCaptionType; // "Surplus"
    QString acordTable;      // "DETS"; empty: the line has no ACORD forms
    QString menuTitle;       // "&Surplus"
    QString prefix;          // "Surp": names the navigator, landing field and fee grid
    QString moveWords;       // "No <words> policies. Nothing to move."
    bool moveFullStop = true;
    QString copyWords;       // "No <words> policies. Nothing to copy."; empty: no rewrite
    QString moveMessage;     // overrides the words when set (financial)
    QString renewalNote;     // the last line of the auto-renew explanation
    QString renewalTitle = QStringLiteral("Renewal preferrences.");
    QString printMessage;    // "Print" only informs; empty: no such entry
    QString printTitle;
    QHash<QString, QString> captionOverrides; // header column -> caption
    QList<ScreenGroup> ownGroups; // beside the common header
    QList<ScreenTab> tabs;        // in order
    QStringList rewriteChildren;  // child tables the rewrite copies
    QSize designSize = QSize(795, 477);
    int headerColumns = 3; // caption-and-box pairs per row of the common header
};

// The description of each line's screen. Lines whose screen has not been
// given its own fields yet get the common header with the user fields and
// fees tabs.
PolicyScreenDescription DescribePolicyScreen(PolicyType line);

// The legend beside the fee grid's "Post" button.
QString FeeLegendText();

} // namespace zqx
