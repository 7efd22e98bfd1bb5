#pragma once
#include <QString>
#include <QStringList>

namespace zqx {

class AccountView;
class Dataset;
class DataModule;

// The rules of the account dataset qHousehold: defaults of a new account,
// checks before a post, leaving an account (pending edits saved, the receipt
// manager, the quality-assurance warnings) and arriving at one (panels,
// indicators, captions, the published active account), the soft-delete
// cascade of an account's policies and vehicles, the shared new-row rule of
// the account's details and the account-labelled user history.
//
// The data module installs them on its datasets; tests call them directly.
// What they show goes through the view (none: data only) and the message
// service. GUI thread only.
class AccountRules
{
public:
    explicit AccountRules(DataModule &dm);

    void setView(AccountView *view) { m_view = view; }
    AccountView *view() const { return m_view; }

    // Binds the rules to the data module's datasets.
    void install();

    // ---- events of qHousehold
    void qHouseholdAfterOpen(Dataset &ds);
    void qHouseholdAfterDelete(Dataset &ds);
    void qHouseholdNewRecord(Dataset &ds);
    void qHouseholdBeforePost(Dataset &ds);
    void qHouseholdAfterPost(Dataset &ds);
    // Throws SilentAbort to keep the user on the account.
    void qHouseholdBeforeScroll(Dataset &ds);
    void qHouseholdAfterScroll(Dataset &ds);
    // The database refused the account row: the user is told why (the move
    // or save that posted stops, the edits stay).
    void qHouseholdPostError(Dataset &ds, const QString &reason);

    // Hides the policies (thirteen tables) and vehicles of an account:
    // A -> D, I -> E, P -> F, other statuses unchanged; hidden policies get
    // "»" in front of their number once. Raises zqx::Error, naming the
    // number, when a number has no room for the mark (nothing is cut); inside
    // HideRecord's transaction everything is then undone.
    void Cascade_D_Status(qint64 accountKey);

    // New row of an account-level detail: FK_ID := the current account's key.
    // Rows of datasets that are not details of the account are left alone.
    void qHHChildNewRecord(Dataset &ds);

    // One user-history row for the current user and account:
    // description = AccountLabel + ": " + text.
    void ProcessUserHistoryEvent(const QString &eventGroup, const QString &text);

    // Panel 0: "12 of 340".
    void UpdateStatusbarHouseholdCounts(Dataset &ds);
    // dxNavBtnPost: "Save Data    " while qHousehold is edited, else "Data Saved".
    void UpdateNavPostButton();

    // ---- pieces, for tests
    // The quality-assurance lines for the account being left (each ending
    // with a line break); empty when there is nothing to say.
    QStringList QualityAssuranceLines(qint64 accountKey, const QString &status) const;
    // AREACODE for a phone: 7 characters (trimmed) empty, 10 its first three,
    // otherwise `current`.
    static QString AreaCodeFor(const QString &phone, const QString &current);
    // ENTITYNAME + " (" + LASTNAME + ")" when the entity name is not blank,
    // else LASTNAME + ", " + FIRSTNAME.
    static QString AccountLabel(const QString &entityName, const QString &lastName, const QString &firstName);
    // ":  " + "Last, First" (or the entity name when both are blank); empty
    // when there is no name at all.
    static QString AccountCaptionFor(const QString &lastName, const QString &firstName, const QString &entityName);
    // Point size of the account fonts for a zoom: 125 -> 12, 150 -> 14, else 10.
    static int FontSizeForZoom(int zoomPercent);

    // The policy tables hidden with an account, in order, with their number column.
    struct PolicyTable
    {
        const char *table;
        const char *numberColumn;
    };
    static const PolicyTable *policyTables(int *count);

private:
    bool askStayForQualityAssurance(const QStringList &lines);
    void afterScrollTrapped(Dataset &ds);
    void commentIndicator(const QString &memo);
    void taskIndicator(qint64 accountKey);

    DataModule &m_dm;
    AccountView *m_view = nullptr;
};

} // namespace zqx
