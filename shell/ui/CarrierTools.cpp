/*
 * Handlers for the carrier tools on the main window's menu, plus wireCarrierTools, which connects
 * each menu action by object name to its handler. Each handler runs one modal window on the stack
 * and catches std::exception from building or running it. It then tidies up the data module's
 * shared datasets: closing the contacts dataset or refreshing qLUCarrier, so open views pick up
 * changes made in the window. The two global tools check grUser.bGlobalAdmin first.
 */
#include "CarrierTools.h"

#include "MainWindow.h"
#include "CarrierListWindow.h"
#include "CarrierNameCorrectionWindow.h"
#include "GlobalCarrierChangeDialog.h"
#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/ui/FormHelpers.h"

#include <QAction>

namespace zqx::shell {

namespace {

void showList(DataModule &dm, MainWindow &form, CarrierListWindow::Mode mode, const QString &auditText)
{
    try {
        // The window lives on the stack, so it is destroyed when exec returns or when its
        // constructor throws.
        CarrierListWindow window(dm, mode, &form);
        CenterFormOnMainForm(&window);
        window.exec();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // Runs whether or not the window opened. Carrier mode closes qCarrierUW and broker mode closes
    // qBrokerContacts, and the history entry is written even after an error.
    Dataset *contacts = mode == CarrierListWindow::Mode::Carriers ? dm.qCarrierUW : dm.qBrokerContacts;
    contacts->close();
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"), auditText, 0);
}

} // namespace

void mnuEditCarrierList1Click(DataModule &dm, MainWindow &form)
{
    showList(dm, form, CarrierListWindow::Mode::Carriers, QStringLiteral("Carriers."));
}

void Brokers1Click(DataModule &dm, MainWindow &form)
{
    showList(dm, form, CarrierListWindow::Mode::Brokers, QStringLiteral("Brokers."));
}

void GlobalCarrierChange1Click(DataModule &dm, MainWindow &form)
{
    // It rewrites the carrier of every policy: an administrator's tool.
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    bool changed = false;
    try {
        GlobalCarrierChangeDialog dialog(dm.IBCConnection1, &form);
        CenterFormOnMainForm(&dialog);
        // changed is true only when the dialog was accepted, so a cancelled or failed run leaves
        // qLUCarrier as it is.
        changed = dialog.exec() == QDialog::Accepted;
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The list and the account's policy summary show the new names.
    if (changed && dm.qLUCarrier->isActive())
        dm.qLUCarrier->refresh();
}

void CarrieerNameCorrectionGlobal1Click(DataModule &dm, MainWindow &form)
{
    if (!grUser.bGlobalAdmin) {
        ZQXTaskDlg(QStringLiteral("You do not have permission to use this database maintenance tool. Talk to your local "
                                  "system administrator or the agent. This tool makes global changes to your policy "
                                  "data. Permission to use it is controlled by the management personnel of your "
                                  "office."),
                   mtWarning, tcbOk, QStringLiteral("Administrator Authority Required"),
                   QStringLiteral("Permission Denied."));
        return;
    }
    if (ZQXTaskDlg(QStringLiteral("Backup your data before using this utility. You might need to recover from human "
                                  "error."),
                   mtConfirmation, tcbYes | tcbNo, QStringLiteral("   EXTREMELY IMPORTANT!"),
                   QStringLiteral("DID YOU BACKUP YOUR DATA?")) != mrYes)
        return;
    MainWindow *main = &form;
    try {
        // The callback goes back through the menu action, which reaches mnuEditCarrierList1Click
        // through wireCarrierTools. The carrier list then opens modally on top of the cleanup
        // window. If the action is not found, the button does nothing.
        CarrierNameCorrectionWindow window(dm.IBCConnection1, [main] {
            if (QAction *list = main->menuItem(QStringLiteral("mnuEditCarrierList1")))
                list->trigger();
        }, &form);
        CenterFormOnMainForm(&window);
        window.exec();
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("CarrieerNameCorrectionGlobal1Click"));
    }
    // Other windows see the new names once they read them again.
    if (dm.qLUCarrier->isActive())
        dm.qLUCarrier->refresh();
}

void wireCarrierTools(DataModule &dm, MainWindow &form)
{
    MainWindow *main = &form;
    DataModule *module = &dm;
    // Pointers are captured because the lambdas outlive this call. Using main as the connection's
    // context drops each connection with the main window, and a menu name that menuItem does not
    // find is skipped without a message.
    auto wire = [main](const char *name, void (*handler)(DataModule &, MainWindow &), DataModule *m) {
        if (QAction *item = main->menuItem(QString::fromLatin1(name)))
            QObject::connect(item, &QAction::triggered, main, [main, m, handler] { handler(*m, *main); });
    };
    wire("mnuEditCarrierList1", &mnuEditCarrierList1Click, module);
    wire("Brokers1", &Brokers1Click, module);
    wire("GlobalCarrierChange1", &GlobalCarrierChange1Click, module);
    wire("CarrieerNameCorrectionGlobal1", &CarrieerNameCorrectionGlobal1Click, module);
}

} // namespace zqx::shell
