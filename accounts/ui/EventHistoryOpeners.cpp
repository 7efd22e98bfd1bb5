/*
 * Opens the two audit-history windows and the account review editor for the data module's current
 * account. Each history command opens its report dataset, logs a "Report" audit row and shows the
 * window. A CloseAfter guard closes that dataset on every way out of the function, exceptions
 * included. The account review is printed through a replaceable function slot, and its audit row
 * is written only after that printer reports success.
 */
#include "accounts/ui/EventHistoryOpeners.h"

#include "accounts/ui/AccountReviewEditor.h"
#include "accounts/ui/AccountScreen.h"
#include "accounts/ui/AccountEventHistoryWindow.h"
#include "accounts/ui/UserEventHistoryWindow.h"
#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "core/app/FeatureNotAvailable.h"

#include <QLineEdit>

namespace zqx::accounts {

namespace {

AccountReviewPrinter &reviewPrinter()
{
    static AccountReviewPrinter printer;
    return printer;
}

// Returns the current account's PK_ID, or 0 when the household dataset is closed or has no rows; 0
// is also the key the all-users history logs.
qint64 currentAccount(DataModule &dm)
{
    Dataset &account = *dm.qHousehold;
    return account.isActive() && !account.isEmpty() ? account.field(QStringLiteral("PK_ID")).asInteger() : 0;
}

// Closes the report dataset however the window ends.
struct CloseAfter
{
    // Held by reference, so the dataset must outlive the guard; here both last for the length of
    // the calling function.
    Dataset &data;
    ~CloseAfter() { data.close(); }
};

} // namespace

void ShowAccountEventHistory(DataModule &dm, QWidget *parent)
{
    Dataset &history = *dm.qAccountEventHistoryReport;
    // Declared before open, so the dataset is closed even if opening it or the window throws.
    CloseAfter closing{history};
    history.open();
    // The phone comes from the account screen's edPhone field when that screen and field exist;
    // otherwise it is an empty string.
    const QLineEdit *edPhone = frmAccnt ? frmAccnt->findChild<QLineEdit *>(QStringLiteral("edPhone")) : nullptr;
    const QString phone = edPhone ? edPhone->text() : QString();
    AccountEventHistoryWindow window(dm, phone, parent);
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"),
                   QStringLiteral("User Action History."), currentAccount(dm));
    window.showHistory();
}

void ShowUserEventHistory(DataModule &dm, QWidget *parent)
{
    Dataset &history = *dm.qUserActivityReport;
    CloseAfter closing{history};
    history.open();
    UserEventHistoryWindow window(dm, parent);
    window.setWindowTitle(QStringLiteral("User Event History for All Users"));
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"),
                   QStringLiteral("User Action History."), 0);
    window.showHistory();
}

bool ShowAccountReview(DataModule &dm, QWidget *parent)
{
    // The key is read before the editor runs, so the review uses the account that was current when
    // the command started.
    const qint64 account = currentAccount(dm);
    AccountReviewEditor editor(dm, parent);
    if (editor.exec() != QDialog::Accepted)
        return false;
    const AccountReviewChoices choices{account, editor.suggestions(), editor.clientComment(), editor.reviewDate(),
                                       editor.includePrivacyInfo()};
    // The printer slot is checked only after OK, so the choices are already gathered when the
    // not-available notice appears.
    if (!reviewPrinter()) {
        ShowNotAvailable(QStringLiteral("Printing the account review"));
        return false;
    }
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
