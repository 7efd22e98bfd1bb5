#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QList>
#include <QString>
#include <QStringList>

// The few windows the policy helpers need beyond the message service: the
// list editor and list lookup over a dataset, the "Select" dialog with its
// radio list or member check list, and the account screen's status box. The
// rules stay in core and describe what to show; the GUI registers an object
// of a class derived from PolicyHelperUi that shows it. Until one is
// registered the dialogs tell the user they are not available and answer
// NotAvailable, and the account screen counts as not open.
namespace zqx {

class Dataset;

// The list editor over `dataset`: its grid shows the dataset's fields in
// order; the user edits, inserts and deletes rows in place.
struct ListEditorRequest
{
    Dataset *dataset = nullptr;
    QString caption;
    QString info;            // the bold info label above the grid
    int infoFontSize = 10;
    QString searchField;     // the field the search box looks in
    QList<int> hiddenColumns;
    QList<int> columnWidths; // by column; 0 leaves a column as it is
    int width = 0;           // of the dialog
};

// The list lookup over `dataset`: the user picks one row.
struct ListLookupRequest
{
    Dataset *dataset = nullptr;
    QString caption;
    QList<int> hiddenColumns;
    QList<int> columnWidths;  // by column; 0 leaves a column as it is
    int width = 0;
    QStringList searchFields; // the first is selected
};

// The "Select" dialog with one radio item per entry.
struct RadioSelectRequest
{
    QString caption;
    QString prompt;
    QStringList items;
};

// The "Select" dialog for a vesting name: the members' check list (disabled
// while "Account Name Only" is ticked) and the phrase boxes.
struct VestingRequest
{
    QString caption;
    QString prompt;
    QStringList members;
};

struct VestingChoice
{
    QList<int> checkedMembers; // positions in VestingRequest::members
    bool accountNameOnly = true;
    bool married = false;
    bool single = false;
    bool jointTenants = false;
    bool survivorship = false;
    bool asInterestsMayApply = false;
};

class PolicyHelperUi
{
public:
    PolicyHelperUi() = default;
    PolicyHelperUi(const PolicyHelperUi &) = delete;
    PolicyHelperUi &operator=(const PolicyHelperUi &) = delete;
    virtual ~PolicyHelperUi();

    // Done when closed with OK (the caller then posts a pending edit).
    virtual ServiceResult editList(const ListEditorRequest &request);
    // Done when closed with OK, the dataset on the chosen row.
    virtual ServiceResult lookupList(const ListLookupRequest &request);
    // Done when closed with OK; `chosen` is the position of the chosen item.
    virtual ServiceResult selectOne(const RadioSelectRequest &request, int &chosen);
    // Done when closed with OK; `choice` holds the ticks.
    virtual ServiceResult selectVesting(const VestingRequest &request, VestingChoice &choice);

    // Colours the account screen's status box (cboAccntStatus): red with
    // white text for `alarm`, else the normal window colours. False when the
    // account screen is not open.
    virtual bool showAccountStatusAlarm(bool alarm);
    // A tone of that pitch and length (the QA warning).
    virtual void playTone(int hertz, int milliseconds);
};

// The registered object, or the defaults. Not owned; nullptr restores the
// defaults.
PolicyHelperUi &policyHelperUi();
void setPolicyHelperUi(PolicyHelperUi *ui);

} // namespace zqx
