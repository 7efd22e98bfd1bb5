/*
 * Opens the account and all-users event-history windows and the account review dialog, recording
 * each in the user history log. Each history window opens its report dataset first, and CloseAfter
 * closes it when the function returns, however it ends. The review is printed through a
 * replaceable printer held in a function-local static; setAccountReviewPrinter installs it.
 */
#include "accounts/EventHistoryOpeners.h"

#include "accounts/TdlgAccntReviewEditor.h"
#include "accounts/TfrmAccnt.h"
#include "accounts/TfrmAccountrEventHistory.h"
#include "accounts/TfrmUserEventHistory.h"
#include "core/AuditLog.h"
#include "core/DataModule.h"
#include "core/Dataset.h"
#include "core/SessionState.h"
#include "core/services/FeatureNotAvailable.h"

#include <QLineEdit>

namespace zqx::accounts {

namespace {

AccountReviewPrinter &reviewPrinter()
{
    static AccountReviewPrinter printer;
    return printer;
}

// Gives 0 when the account dataset is closed or has no row, so the log entry names no account.
qint64 currentAccount(TDM &dm)
{
    Dataset &account = *dm.qHousehold;
    return account.isActive() && !account.isEmpty() ? account.field(QStringLiteral("PK_ID")).asInteger() : 0;
}

// Closes the report dataset however the window ends.
struct CloseAfter
{
    Dataset &data;
    ~CloseAfter() { data.close(); }
};

} // namespace

void ShowAccountEventHistory(TDM &dm, QWidget *parent)
{
    Dataset &history = *dm.qAccountEventHistoryReport;
    CloseAfter closing{history};
    history.open();
    // The phone comes from the account window's edPhone field when that window exists; otherwise
    // the history gets an empty phone.
    const QLineEdit *edPhone = frmAccnt ? frmAccnt->findChild<QLineEdit *>(QStringLiteral("edPhone")) : nullptr;
    const QString phone = edPhone ? edPhone->text() : QString();
    TfrmAccountrEventHistory window(dm, phone, parent);
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"),
                   QStringLiteral("User Action History."), currentAccount(dm));
    window.showHistory();
}

void ShowUserEventHistory(TDM &dm, QWidget *parent)
{
    Dataset &history = *dm.qUserActivityReport;
    CloseAfter closing{history};
    history.open();
    TfrmUserEventHistory window(dm, parent);
    window.setWindowTitle(QStringLiteral("User Event History for All Users"));
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"),
                   QStringLiteral("User Action History."), 0);
    window.showHistory();
}

bool ShowAccountReview(TDM &dm, QWidget *parent)
{
    // The account is read before the dialog runs, so the review and its log entry name the account
    // current at that moment.
    const qint64 account = currentAccount(dm);
    TdlgAccntReviewEditor editor(dm, parent);
    if (editor.exec() != QDialog::Accepted)
        return false;
    const AccountReviewChoices choices{account, editor.suggestions(), editor.clientComment(), editor.reviewDate(),
                                       editor.includePrivacyInfo()};
    // An empty printer function means none was installed, so the user is told the feature is not
    // available.
    if (!reviewPrinter()) {
        ShowNotAvailable(QStringLiteral("Printing the account review"));
        return false;
    }
    // The review is logged only after the printer reports success; a cancelled dialog or a failed
    // print logs nothing.
    if (!reviewPrinter()(dm, choices))
        return false;
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"), QStringLiteral("Account Review."),
                   account);
    return true;
}

void setAccountReviewPrinter(AccountReviewPrinter printer)
{
    reviewPrinter() = std::move(printer);
}

} // namespace zqx::accounts
