#include "CarrierTools.h"

#include "MainWindow.h"
#include "CarrierListWindow.h"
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
        CarrierListWindow window(dm, mode, &form);
        CenterFormOnMainForm(&window);
        window.exec();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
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
    bool changed = false;
    try {
        GlobalCarrierChangeDialog dialog(dm.IBCConnection1, &form);
        CenterFormOnMainForm(&dialog);
        changed = dialog.exec() == QDialog::Accepted;
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The list and the account's policy summary show the new names.
    if (changed && dm.qLUCarrier->isActive())
        dm.qLUCarrier->refresh();
}

void wireCarrierTools(DataModule &dm, MainWindow &form)
{
    MainWindow *main = &form;
    DataModule *module = &dm;
    auto wire = [main](const char *name, void (*handler)(DataModule &, MainWindow &), DataModule *m) {
        if (QAction *item = main->menuItem(QString::fromLatin1(name)))
            QObject::connect(item, &QAction::triggered, main, [main, m, handler] { handler(*m, *main); });
    };
    wire("mnuEditCarrierList1", &mnuEditCarrierList1Click, module);
    wire("Brokers1", &Brokers1Click, module);
    wire("GlobalCarrierChange1", &GlobalCarrierChange1Click, module);
    // The correction's rules exist; its window does not yet, so the item
    // says so instead of doing nothing.
    if (QAction *item = main->menuItem(QStringLiteral("CarrieerNameCorrectionGlobal1")))
        QObject::connect(item, &QAction::triggered, main,
                         [] { ShowNotAvailable(QStringLiteral("The carrier name correction")); });
}

} // namespace zqx::shell
