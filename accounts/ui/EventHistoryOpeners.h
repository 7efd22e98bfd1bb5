#pragma once
#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace zqx {
class DataModule;
}

// The report commands that open the audit histories and the account review:
// each opens its dataset, writes its audit row, shows its window modally and
// closes the dataset again, also when the window fails. Rights are the
// caller's to check.
namespace zqx::accounts {

// The editor's choices, as the account review report prints them.
struct AccountReviewChoices
{
    qint64 accountKey = 0;
    QString suggestions;
    QString clientComment;
    QDate reviewDate;
    bool includePrivacyInfo = true;
};

// The current account's history; the phone is the account screen's.
void ShowAccountEventHistory(DataModule &dm, QWidget *parent);
// Every user's history, captioned "User Event History for All Users".
void ShowUserEventHistory(DataModule &dm, QWidget *parent);
// The review editor for the current account; on OK the review is printed
// and, once printed, its audit row written. True when printed.
bool ShowAccountReview(DataModule &dm, QWidget *parent);

// The report layer's printing of the account review; true when printed.
// Until one is set the user is told it is not available yet. An empty
// function restores the default.
using AccountReviewPrinter = std::function<bool(DataModule &dm, const AccountReviewChoices &choices)>;
void setAccountReviewPrinter(AccountReviewPrinter printer);

} // namespace zqx::accounts
