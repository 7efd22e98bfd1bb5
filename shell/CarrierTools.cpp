/*
 * Opens the carrier windows from the main form. The carrier list and the broker list share one
 * window in two modes, and the global carrier change runs as a dialog. wireCarrierTools connects
 * each named menu item to its handler, which gets the data module and the form by reference. A
 * failure while building or running a window is shown as an error message and does not leave the
 * handler. The name correction item only reports that the feature is not available.
 */
#include "CarrierTools.h"

#include "MainForm.h"
#include "TfrmCarrierInformation.h"
#include "TfrmGlobalCarrierChange.h"
#include "core/AuditLog.h"
#include "core/DataModule.h"
#include "core/Dataset.h"
#include "core/MessageService.h"
#include "core/SessionState.h"
#include "core/services/FeatureNotAvailable.h"
#include "core/ui/FormHelpers.h"

#include <QAction>

namespace zqx::shell {

namespace {

// Runs the list window modally. Then, even after an error, it closes the dataset that mode edits
// (qCarrierUW for carriers, qBrokerContacts for brokers) and writes an Edit entry with the audit
// text to the user history.
void showList(TDM &dm, TMainForm &form, TfrmCarrierInformation::Mode mode, const QString &auditText)
{
    try {
        TfrmCarrierInformation window(dm, mode, &form);
        CenterFormOnMainForm(&window);
        window.exec();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    Dataset *contacts = mode == TfrmCarrierInformation::Mode::Carriers ? dm.qCarrierUW : dm.qBrokerContacts;
    contacts->close();
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"), auditText, 0);
}

} // namespace

void mnuEditCarrierList1Click(TDM &dm, TMainForm &form)
{
    showList(dm, form, TfrmCarrierInformation::Mode::Carriers, QStringLiteral("Carriers."));
}

void Brokers1Click(TDM &dm, TMainForm &form)
{
    showList(dm, form, TfrmCarrierInformation::Mode::Brokers, QStringLiteral("Brokers."));
}

void GlobalCarrierChange1Click(TDM &dm, TMainForm &form)
{
    // changed stays false when the dialog throws or is cancelled. So the lookup list is refreshed
    // only after an accepted change, and only when it is already open.
    bool changed = false;
    try {
        TfrmGlobalCarrierChange dialog(dm.IBCConnection1, &form);
        CenterFormOnMainForm(&dialog);
        changed = dialog.exec() == QDialog::Accepted;
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The list and the account's policy summary show the new names.
    if (changed && dm.qLUCarrier->isActive())
        dm.qLUCarrier->refresh();
}

void wireCarrierTools(TDM &dm, TMainForm &form)
{
    TMainForm *main = &form;
    TDM *module = &dm;
    // A menu item the form does not have is skipped. The form is the connection's context, and the
    // slot keeps the data module's address, so the module must outlive the form.
    auto wire = [main](const char *name, void (*handler)(TDM &, TMainForm &), TDM *m) {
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
