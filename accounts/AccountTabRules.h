#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the account screen's comments, claims, user-field, recent-activity and
// task tabs decide without a window: the live-spelling switch's setting, the
// claim grid's lists, the recent-activity statement, the task grid's client
// filter.
namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// ---- live spelling of the comments

// "LiveSpellComments" in "Run-Time Options": true when it holds 1, false for
// any other value, nothing when it is absent.
std::optional<bool> LiveSpellCommentsSetting();
// Writes "LiveSpellComments" as the integer 1 (on) or 0 (off).
void SetLiveSpellCommentsSetting(bool on);

// ---- claims

// The "Loss Type" drop-down of the claim grid, in the order shown.
QStringList ClaimLossTypes();
// The carriers of the carrier lookup dataset, in its order, for the claim
// grid's "Insurance Carrier" drop-down; the dataset is opened when closed.
QStringList ClaimCarrierItems(Dataset &carriers);

// ---- recent activity

// The row counts the recent-activity list offers, in order; the first is the
// one at start.
QList<int> ActivityRowChoices();
// The recent-activity statement showing `rows` rows. The count is taken only
// from ActivityRowChoices(); any other number gives nothing.
std::optional<QString> ActivityShortListSql(int rows);
// Closes the recent-activity dataset, gives it the statement for `rows` and
// reopens it (it stays a detail of the account). False, and the dataset as it
// was, when `rows` is not one of the choices.
bool SetActivityRowCount(Dataset &shortList, int rows);

// ---- the task grid's client filter

// One criterion of the task grid's filter: the column, its caption, the value
// compared for equality and the text shown for it.
struct ClientFilterCriterion
{
    QString column;
    QString caption;
    QVariant value;
    QString displayText;
};

// The client filter for the current account: FK_ID ("Account#") equal to the
// account's key, value and text both the key as text. Nothing while a new
// account is being added (the filter is left as it was) or without a
// current account.
std::optional<ClientFilterCriterion> PendingGridClientFilter(bool addingAccount, const Dataset &account);
// Whether a task row whose FK_ID is `accountKey` passes the criterion.
bool ClientFilterAccepts(const ClientFilterCriterion &criterion, const QVariant &accountKey);

} // namespace zqx::accounts
