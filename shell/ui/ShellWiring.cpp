/*
 * Builds the main window's shell: a screen opener over the workspace that reads its zoom from the
 * status bar's tag, reports missing rights through the window and writes audit rows through the
 * data module. The opener's actions are routed through the window's actions of the same name or
 * placed into the window's menus. A click on the zoom panel picks a new factor, rescales the open
 * screens and stores the factor. The Doc-Man action passes the current account's keys to the
 * document manager. The wallpaper and the Help and tip dialogs are joined last, and every part is
 * parented to the window or its workspace.
 */
#include "ShellWiring.h"

#include "MainWindow.h"
#include "MainStatusBar.h"
#include "core/app/ScreenIds.h"
#include "ScreenOpener.h"
#include "AboutBox.h"
#include "TipOfTheDayDialog.h"
#include "Wallpaper.h"
#include "Zoom.h"
#include "ZoomSelectDialog.h"

#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "documents/DocumentManagerServices.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace zqx::shell {

ShellParts attachShell(MainWindow &form)
{
    ShellParts parts;
    MainStatusBar *status = form.statusBarPanels();
    // The zoom is read from the status bar each time the opener asks for it, so later changes to
    // the tag are seen without rewiring.
    parts.opener = new ScreenOpener(form.mdiArea(), [status] { return status->Tag(); }, &form);
    parts.opener->setPermissionDeniedHandler([] { MainWindow::PermissionDenied(); });
    parts.opener->setAuditHandler([](const QString &group, const QString &text) {
        // Without a data module there is no connection, so the audit row is dropped without
        // notice.
        if (DM)
            LogUserHistory(DM->IBCConnection1, grUser.ProducerCode, group, text, 0);
    });

    // The opener's own actions stay on a hidden holder: the window's actions
    // of the same names carry the shortcuts and lead here, so each command
    // has one shortcut and one right check (the opener's).
    auto *holder = new QWidget(&form);
    holder->setObjectName(QStringLiteral("ScreenOpenerActions"));
    holder->hide();
    const QList<QAction *> actions = parts.opener->createActions(holder);
    for (QAction *openerAction : actions) {
        const QString name = openerAction->objectName();
        if (!form.action(name)) {
            // Commands of the opener the window has no action for stand in
            // their menus as they are, shortcut included.
            const QString menuName = name == QLatin1String("mnuReceipt") ? QStringLiteral("File1")
                                                                          : QStringLiteral("Marketing1");
            if (QMenu *menu = form.menu(menuName)) {
                holder->removeAction(openerAction);
                const QList<QAction *> existing = menu->actions();
                menu->insertAction(existing.isEmpty() ? nullptr : existing.first(), openerAction);
            }
            continue;
        }
        // The window's action of the same name keeps the key. The opener's copy is fired only
        // through the handler, which still runs the opener's own right check.
        openerAction->setShortcut({});
        form.setActionHandler(name, [openerAction] { openerAction->trigger(); });
    }
    ScreenOpener *opener = parts.opener;
    // The window hands over plain ints, which are cast back to ScreenId as they are.
    form.setScreenOpener([opener](int id) { opener->CreateMDIchildren(static_cast<ScreenId>(id)); });

    QObject::connect(status, &MainStatusBar::zoomPanelClicked, &form, [&form, status, opener] {
        const int old = status->Tag();
        const std::optional<int> chosen = ChooseZoomFactor(&form, old, QCursor::pos());
        // A cancelled choice or the same factor changes nothing. Going from 100 to 125 sets the
        // tag to 125, shows "Zoom: 125%", rescales the screens from 100 to 125 and then stores
        // 125.
        if (!chosen || *chosen == old)
            return;
        status->setTag(*chosen);
        status->setPanelText(MainStatusBar::ZoomPanel, QStringLiteral("Zoom: %1%").arg(status->Tag()));
        opener->ZoomForms(status->Tag(), old);
        SaveZoomFactor(status->Tag());
    });

    // "Doc-Man" (ribbon and account screen): the documents of the current account.
    form.setActionHandler(QStringLiteral("Action_DocMan"), [] {
        if (!DM)
            return;
        DocumentManagerRequest request;
        request.dataPath = Session.DataPath;
        request.accountKey = DM->qHousehold->field(QStringLiteral("PK_ID")).asString();
        // Trimming means an empty first or last name leaves no stray space around the other.
        request.accountName = (DM->qHousehold->field(QStringLiteral("FIRSTNAME")).asString() + QLatin1Char(' ')
                               + DM->qHousehold->field(QStringLiteral("LASTNAME")).asString())
                                  .trimmed();
        request.alias = Session.DBAlias;
        request.host = Session.DBHost;
        request.userCode = grUser.ProducerCode;
        documentManagerServices().openAccountDocuments(request);
    });

    parts.wallpaper = new Wallpaper(form.mdiArea());
    parts.wallpaper->applySettings();
    attachShellDialogs(form);
    return parts;
}

void attachShellDialogs(MainWindow &form)
{
    if (QAction *about = form.menuItem(QStringLiteral("mnuHelpAboutZQXOrvello1")))
        QObject::connect(about, &QAction::triggered, &form, [&form] {
            // Without a data module, the About box is given one connection.
            const int connections = DM ? DM->GetConnectionCount() : 1;
            AboutBox box(connections, &form);
            box.exec();
        });
    // Only a person's click: the tip dialog sets the check itself when it
    // closes, and that must not show the tip again.
    if (QAction *tips = form.menuItem(QStringLiteral("ShowTipOfTheDayAtStartup1")))
        QObject::connect(tips, &QAction::triggered, &form, [&form, tips](bool checked) {
            ShowTipsAtStartup = checked;
            try {
                SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ShowTips"), checked,
                                rdInteger);
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("The tip-of-the-day switch was not stored: ") + QString::fromUtf8(e.what()));
            }
            if (checked)
                ShowTipOfTheDay(&form);
            // This resynchronises the check with ShowTipsAtStartup, which the tip dialog just
            // shown may have changed as it closed.
            tips->setChecked(ShowTipsAtStartup);
        });
}

} // namespace zqx::shell
