/*
 * Runs the main window's two text-message commands. Each one first makes sure a text-message
 * vendor is set for the current user. It then builds a send list (the current household's members
 * or the employees), reports any list problem with a titled missing-info message, writes the list
 * and opens TextMessageWindow on it. An exception from any step is shown as a generic error and
 * does not reach the caller.
 */
#include "correspondence/ui/TextMessageCommands.h"

#include "correspondence/SmsSendList.h"
#include "correspondence/ui/SmsCredentialsDialog.h"
#include "correspondence/ui/TextMessageWindow.h"

#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"

namespace zqx::correspondence::ui {

namespace {

// Without a vendor the user sets the credentials up first; false when cancelled.
bool vendorReady(DataModule &dm, QWidget *parent)
{
    // A non-blank vendor name counts as set up; a name of only spaces falls through to the setup
    // dialog.
    if (!grUser.SMSVendor.trimmed().isEmpty())
        return true;
    SmsCredentialsDialog setup(dm.IBCConnection1, grUser.ProducerCode, parent);
    // Only an accepted dialog lets the command go on; the vendor is not read again here after the
    // dialog closes.
    return setup.exec() == QDialog::Accepted;
}

// Returns 0 when there is no open household dataset or no PK_ID field; a key that is not numeric
// also gives 0 through toLongLong.
qint64 currentAccountKey(DataModule &dm)
{
    Dataset *household = dm.qHousehold;
    if (!household || !household->isActive())
        return 0;
    const DatasetField *key = household->findField(QStringLiteral("PK_ID"));
    return key ? key->asString().toLongLong() : 0;
}

} // namespace

void SendTextMessageToClient(DataModule &dm, QWidget *parent)
{
    try {
        if (!vendorReady(dm, parent))
            return;
        // A member edit still in progress is posted first, so it is saved before the send list is
        // built.
        if (dm.qMembers && dm.qMembers->isActive() && dm.qMembers->state() != Dataset::State::Browse)
            dm.qMembers->post();
        QList<SmsRecipient> recipients;
        const SendListProblem problem = clientSendList(dm.IBCConnection1, currentAccountKey(dm), recipients);
        if (problem != SendListProblem::None) {
            MissingInfoWithTitle(sendListProblemText(problem), QLatin1String(SendListProblemTitle));
            return;
        }
        writeSendList(recipients);
        // false selects the client layout of the window; the employee command below passes true.
        TextMessageWindow::run(dm.IBCConnection1, false, parent);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\n\n"), QStringLiteral("Send SMS"));
    }
}

void SendTextMessageToEmployee(DataModule &dm, QWidget *parent)
{
    try {
        if (!vendorReady(dm, parent))
            return;
        QList<SmsRecipient> employees;
        const SendListProblem problem = employeeSendList(dm.IBCConnection1, employees);
        if (problem != SendListProblem::None) {
            MissingInfoWithTitle(sendListProblemText(problem), QLatin1String(SendListProblemTitle));
            return;
        }
        writeSendList(employees);
        TextMessageWindow::run(dm.IBCConnection1, true, parent);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\n\n"),
                                QStringLiteral("SendTextMessageToEmployee"));
    }
}

} // namespace zqx::correspondence::ui
