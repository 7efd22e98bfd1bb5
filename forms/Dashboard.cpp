/*
 * Runs the forms dashboard's list and signature actions on the FormsDataModule's datasets. These
 * cover opening and positioning the lists, toggling and resetting the short list, finding and
 * moving accounts, and loading or clearing a producer's signature. Most functions open a dataset
 * only when it is inactive and work on its current row, so the cursor position left by an earlier
 * call decides which row is changed. The remaining functions return the SQL and texts the
 * dashboard shows.
 */
#include "Dashboard.h"

#include "FormsDataModule.h"

#include "core/db/ScopedTransaction.h"

#include <QFile>
#include <QHash>

namespace zqx::forms {

// Returns true only when the form name list is empty after the refresh; the dashboard is then
// switched to showing all forms.
bool OpenDashboardLists(FormsDataModule &dm)
{
    dm.ReopenFormList();
    if (!dm.IBCtHouseholds.isActive())
        dm.IBCtHouseholds.open();
    bool ok = false;
    const qint64 account = dm.AccountKey.trimmed().toLongLong(&ok);
    // A non-numeric account key leaves the households cursor where it was.
    if (ok)
        dm.IBCtHouseholds.locate(QStringLiteral("PK_ID"), account);
    dm.RefreshSavedForms();
    if (dm.IBCqFormNames.isEmpty()) {
        dm.SetShowAllForms(true);
        return true;
    }
    return false;
}

// Any value other than "Y" (after trimming), blank included, becomes "Y", and "Y" becomes "N".
void ToggleShortList(FormsDataModule &dm)
{
    Dataset &list = dm.IBCqFormNames;
    if (!list.isActive() || list.isEmpty())
        return;
    const bool selected = list.field(QStringLiteral("FORM_SELECTED")).asString().trimmed() == QLatin1String("Y");
    list.edit();
    list.field(QStringLiteral("FORM_SELECTED")).setAsString(selected ? QStringLiteral("N") : QStringLiteral("Y"));
    list.post();
}

// Entity names are tried before last names; both matches are partial and case-blind. Empty text
// returns false without moving the cursor.
bool FindAccount(FormsDataModule &dm, const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto options = Dataset::LocateOptions(Dataset::CaseInsensitive | Dataset::PartialKey);
    return dm.IBCtHouseholds.locate(QStringLiteral("ENTITYNAME"), text, options)
        || dm.IBCtHouseholds.locate(QStringLiteral("LASTNAME"), text, options);
}

// Leaves out households with status D, E or F. City, state and ZIP are joined into one CSZ column.
QString browseAccountsSql()
{
    return QStringLiteral("SELECT PK_ID, LastName, FirstName, EntityName, Address1, Address2, City || ', ' || State || "
                          "'  ' || ZIP AS \"CSZ\" FROM Household Where (Status <> 'D') and (Status <> 'E') and (Status "
                          "<> 'F') ORDER BY LastName, FirstName ");
}

QString clearShortListQuestion()
{
    return QStringLiteral("Clearing the short list will reset your form selections to their default settings. You will "
                          "need to reselect \"Short List\" forms from \"All Forms\".\r\rContinue?");
}

// Both updates run in one transaction: every form is unselected, then the four listed keys are
// selected. The inner braces end the transaction's scope before the list is reopened.
void ClearShortList(FormsDataModule &dm)
{
    {
        ScopedTransaction transaction(dm.connectionName());
        Dataset statement(dm.connectionName());
        statement.setSql(QStringLiteral("UPDATE ACORD_FORM_LIST SET FORM_SELECTED = 'N'"));
        statement.execute();
        statement.setSql(QStringLiteral(
            "UPDATE ACORD_FORM_LIST SET FORM_SELECTED = 'Y' WHERE PK_ID IN ('0001', '0024', '0025', '0075')"));
        statement.execute();
        transaction.commit();
    }
    dm.ReopenFormList();
}

QString moveSavedFormQuestion(const QString &formNumber, const QString &formName, const QString &policyNumber)
{
    return QStringLiteral("Do you really want to move form ") + formNumber + QStringLiteral(", ") + formName
        + QStringLiteral(", for policy ") + policyNumber + QStringLiteral(" to a different account?");
}

// Keeps a status found within 'AIP' and not within 'DEF'.
QString moveTargetAccountsSql()
{
    // Names sort in dictionary order whatever their case (the database's text
    // is UTF-8, whose language-aware order is the Unicode collation).
    return QStringLiteral("SELECT PK_ID, LastName, FirstName, EntityName, Address1, Address2, City || ', ' || State || "
                          "'  ' || ZIP AS \"CSZ\" FROM Household Where (('AIP' containing Status) and not ('DEF' "
                          "containing Status)) ORDER BY LastName Collate UNICODE_CI, FirstName Collate UNICODE_CI ");
}

// A pending edit or insert is posted first, so edit() starts from a saved row. The refresh then
// drops the moved form from this account's list.
void MoveSavedForm(FormsDataModule &dm, qint64 account)
{
    Dataset &forms = dm.IBCqUsedForms;
    if (!forms.isActive() || forms.isEmpty())
        return;
    if (forms.state() == Dataset::State::Edit || forms.state() == Dataset::State::Insert)
        forms.post();
    forms.edit();
    forms.field(QStringLiteral("ZQX_CLIENT_ID")).setAsInteger(account);
    forms.post();
    dm.RefreshSavedForms();
}

// Matches the user code case-blind. On failure, `name` and `signature` are left untouched.
bool LocateProducer(FormsDataModule &dm, const QString &userCode, QString &name, QByteArray &signature)
{
    if (!dm.qProducers.isActive())
        dm.qProducers.open();
    if (!dm.qProducers.locate(QStringLiteral("PK_PRODUCERS"), userCode, Dataset::CaseInsensitive))
        return false;
    name = dm.qProducers.field(QStringLiteral("PRODUCERNAME")).asString();
    signature = dm.qProducers.field(QStringLiteral("SIGNATURE")).asBytes();
    return true;
}

// Does not locate a producer; it returns the signature of whatever row is current. It returns
// empty bytes when the list is closed or empty.
QByteArray CurrentSignature(FormsDataModule &dm)
{
    if (!dm.qProducers.isActive() || dm.qProducers.isEmpty())
        return {};
    return dm.qProducers.field(QStringLiteral("SIGNATURE")).asBytes();
}

// An unreadable or empty file, or a failed write, cancels the edit and then clears the current
// row's signature. So a failed load leaves no signature rather than the old one, unless the
// clearing also fails.
bool LoadSignatureFile(FormsDataModule &dm, const QString &path)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("The picture cannot be read.");
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            throw std::runtime_error("The picture is empty.");
        if (!dm.qProducers.isActive())
            dm.qProducers.open();
        dm.qProducers.edit();
        dm.qProducers.field(QStringLiteral("SIGNATURE")).setAsBytes(bytes);
        dm.qProducers.post();
        return true;
    } catch (const std::exception &) {
        if (dm.qProducers.state() == Dataset::State::Edit)
            dm.qProducers.cancel();
        try {
            RemoveSignature(dm);
        } catch (const std::exception &) {
            // The row could not be written at all; it keeps what it had.
        }
        return false;
    }
}

// An empty producer list is left alone.
void RemoveSignature(FormsDataModule &dm)
{
    if (!dm.qProducers.isActive())
        dm.qProducers.open();
    if (dm.qProducers.isEmpty())
        return;
    dm.qProducers.edit();
    dm.qProducers.field(QStringLiteral("SIGNATURE")).clear();
    dm.qProducers.post();
}

// Each step is a bullet line; "\r" breaks the lines.
QString signatureHelpText()
{
    const QString bullet = QStringLiteral("\u2022  ");
    const QString cr = QStringLiteral("\r");
    return bullet + QStringLiteral("Scan the signature (trim extra white space).") + cr + bullet
        + QStringLiteral("Save as a BMP or PNG file. (Remember its name and where you saved it.)") + cr + bullet
        + QStringLiteral("Click the \"Select\" button to the right of the signature block.") + cr + bullet
        + QStringLiteral("In the new window, pick the correct user, then Right-Click the signature block.") + cr
        + bullet + QStringLiteral("Select \"Load\" in the drop-down menu. That will open a \"selection window.\"") + cr
        + QStringLiteral("    Find the signature file you previously saved. You've got it from here.") + cr + cr
        + QStringLiteral("NOTE: You can add signatures for all employees this way, from any workstation. ")
        + QStringLiteral("More detailed information is in the User Manual.");
}

// An unknown table name gives an empty string.
QString dashboardPolicyText(const QString &policyTable)
{
    static const QHash<QString, QString> texts = {
        {"DETA", "Using Auto Policy data."},       {"DETB", "Using Boat Policy data."},
        {"DETC", "Using Commercial Policy data."}, {"DETEQ", "Using Earthquake Policy data."},
        {"DETF", "Using Fire Policy data."},       {"DETFLD", "Using Flood Policy data."},
        {"DETHLTH", "Using Health Policy data."},  {"DETL", "Using Life Policy data."},
        {"DETS", "Using Surplus Policy data."},    {"DETI", "Using Financial data"},
        {"DETU", "Using Umbrella Policy data."},   {"DETW", "Using Work Comp Policy data."}};
    return texts.value(policyTable);
}

} // namespace zqx::forms
