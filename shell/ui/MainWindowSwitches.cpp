// The main window's switches, its window commands, the Help links, the
// update check and the companion commands of its menus.
#include "shell/ui/MainWindow.h"

#include "accounts/TaskHelpers.h"
#include "accounts/TaskReminders.h"
#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "core/ui/SessionManagerWindow.h"
#include "platform/ProcessLauncher.h"
#include "shell/MenuSwitches.h"
#include "shell/ShellGlobals.h"
#include "shell/WebChecks.h"
#include "shell/ui/PreferencesDialog.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/TipOfTheDayDialog.h"
#include "shell/ui/WindowArrangement.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

namespace zqx {

using shell::SwitchId;

void MainWindow::buildSwitches()
{
    // Every call replaces openDocument with a default that hands the text to the desktop's default
    // handler. QUrl::fromUserInput turns a plain local path such as "D:/Docs/Manual.pdf" into a
    // file URL and keeps a web address as it is. The boolean result reports whether the desktop
    // accepted the request.
    openDocument = [](const QString &url) { return QDesktopServices::openUrl(QUrl::fromUserInput(url)); };
    // Each switch whose design names a menu item that exists gets a click handler. Switches
    // without a menu item are skipped without any message.
    for (const shell::SwitchDesign &d : shell::MenuSwitches()) {
        // The tip of the day has its own handler (it shows the tip at once).
        if (d.id == SwitchId::TipOfTheDay)
            continue;
        QAction *item = menuItem(QString::fromLatin1(d.menuItem));
        if (!item)
            continue;
        // The id is captured as a plain int, and switchClicked turns it back into a SwitchId.
        const int id = int(d.id);
        connect(item, &QAction::triggered, this, [this, id](bool checked) { switchClicked(id, checked); });
    }
    // Connects one named action to a handler that takes no arguments. A missing action is skipped,
    // so the menu can leave out any of these items.
    auto on = [this](const char *name, void (MainWindow::*handler)()) {
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, handler);
    };
    on("ShoworHideSideBarbuttons1", &MainWindow::ShoworHideSideBarbuttons1Click);
    on("mnuSelectAddressLabels1", &MainWindow::mnuSelectAddressLabels1Click);
    on("RestoreMissingIcons1", &MainWindow::RestoreMissingIcons);
    on("HideFocusedField1", &MainWindow::HideFocusedField);
    on("mnuUserSessions", &MainWindow::mnuUserSessionsClick);
    // The user and admin session items open the same window.
    on("mnuAdminUserSessions", &MainWindow::mnuUserSessionsClick);
    on("GetUserList", &MainWindow::GetUserListClick);
    on("CurrentDownloadVersion1", &MainWindow::CurrentDownloadVersion1Click);
    on("UserIDSystemAdminOnly1", &MainWindow::UserIDSystemAdminOnly1Click);
    on("ACORDForms1", &MainWindow::ACORDForms1Click);
    // Both preference items share one handler, and the action's data tag decides which mode opens,
    // not the action's name. Tag 0 opens Global and tag 1 opens Personal. Any other tag, including
    // the 0 that toInt returns for missing data, is handled by these two checks.
    for (const char *name : {"GlobalPreferences1", "PersonalPreferences1"})
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, [this, item] {
                const int tag = item->data().toInt();
                if (tag != 0 && tag != 1)
                    return;
                shell::ShowPreferences(m_dm, tag == 0 ? shell::PreferencesMode::Global : shell::PreferencesMode::Personal,
                                       this);
            });
    if (QAction *item = menuItem(QStringLiteral("WhatsNew1")))
        connect(item, &QAction::triggered, this, [this] { openMakerDocument(QStringLiteral("WhatsNew")); });
    if (QAction *item = menuItem(QStringLiteral("mnuDownloadRemoteSupport")))
        connect(item, &QAction::triggered, this, [this] { openMakerDocument(QStringLiteral("RemoteSupport")); });
    if (QAction *item = menuItem(QStringLiteral("mnuRemoteAppFiles")))
        connect(item, &QAction::triggered, this, [] {
            ZQXShowMessage(QStringLiteral(
                               "When using ZQX in the cloud, you can still save to and open files from your own "
                               "computer.\r\rOne-time setup (recommended): \r    1.  Open File Explorer (Windows key + "
                               "E)\r    2.  Click This PC\r    3   Open Local Disk (C:) on your computer\r    4.  "
                               "Right-click the folder you use most (Documents, Reports, Scans)\r    5.  Click Pin to "
                               "Quick access\rAfter that:\r    \u2022   Use Quick Access to save reports or import "
                               "documents\r    \u2022   Files saved to folders labeled \u201con your computer\u201d "
                               "are \r         stored locally\rThat\u2019s it."),
                           mtCustom);
        });
    // The Admin and Reports menus rewrite the account captions just before they appear, so the
    // captions follow the household that is current at that moment.
    if (QMenu *admin = menu(QStringLiteral("Admin1")))
        connect(admin, &QMenu::aboutToShow, this, &MainWindow::mnuAdminClick);
    if (QMenu *reports = menu(QStringLiteral("Reports1")))
        connect(reports, &QMenu::aboutToShow, this, &MainWindow::mnuAdminClick);
    // The cascade goes through Action_WindowCascadeExecute so that the calendar and account
    // windows are reordered afterwards. Horizontal tiling needs no reordering.
    setActionHandler(QStringLiteral("Action_WindowCascade"), [this] { Action_WindowCascadeExecute(); });
    setActionHandler(QStringLiteral("Action_WindowTileHorizontal"), [this] { shell::TileHorizontally(m_mdi); });
}

// Runs in a fixed order. A Quality Assurance change by a user without the commission right is
// refused first. Then the global value is set, then the value is stored, and then the follow-up
// for that particular switch runs. The follow-ups receive the new checked state.
void MainWindow::switchClicked(int switchId, bool checked)
{
    const auto id = SwitchId(switchId);
    // Looks up the design of this switch to find its menu item and storage details.
    const shell::SwitchDesign &design = shell::MenuSwitch(id);
    QAction *item = menuItem(QString::fromLatin1(design.menuItem));
    if (id == SwitchId::QualityAssurance && !grUser.bCommissionAdmin) {
        item->setChecked(!checked); // nothing changes without the right
        PermissionDenied();
        return;
    }
    // The in-memory global value is set before storing. If storing fails, the global value stays
    // changed for this run; the failure is only logged and signalled with a beep.
    shell::ApplySwitchGlobal(id, checked);
    try {
        shell::StoreSwitch(design, checked);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Switch not stored: ") + QString::fromUtf8(e.what()));
        QApplication::beep();
    }
    switch (id) {
    case SwitchId::ShowTaskReminders:
        // Runs once for each open subwindow whose widget is named frmAccnt. When no account screen
        // is open, turning reminders on shows nothing now. The time comes from clock when one is
        // set, or from the system clock otherwise.
        if (checked)
            for (QMdiSubWindow *sub : m_mdi->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAccnt"))
                    accounts::ShowOutstandingTasks(clock ? clock() : QDateTime::currentDateTime());
        break;
    case SwitchId::QAWarnings:
        if (checked) {
            ZQXTaskDlg(QStringLiteral("Quality Assurance warnings help improve your data accuracy."), mtInformation,
                       tcbOk, {}, QStringLiteral("QA Warnings enabled."));
        } else {
            try {
                // Records the suspension day as a Julian day number under "QA Warnings Off". A
                // failure to write it is ignored, so the suspension message below still appears.
                SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("QA Warnings Off"),
                                int((clock ? clock() : QDateTime::currentDateTime()).date().toJulianDay()),
                                rdInteger);
            } catch (const std::exception &) {
            }
            ZQXTaskDlg(QStringLiteral("Suspended but not recommended.\r\rQuality Assurance warnings will resume in "
                                      "about 14 days. They help improve data accuracy to avoid Errors & Omissions, "
                                      "yield better business reports and better business decisions."),
                       mtInformation, tcbOk, {}, QStringLiteral("QA Warnings have been suspended."));
        }
        break;
    case SwitchId::QualityAssurance: {
        // The utilities item is enabled only while the switch is on. When the item is missing,
        // only the message is shown.
        QAction *utilities = menuItem(QStringLiteral("mnuQualityControlUtilities"));
        if (utilities)
            utilities->setEnabled(checked);
        ZQXTaskDlg(checked ? QStringLiteral("Have been enabled.") : QStringLiteral("Have been disabled."),
                   mtInformation, tcbOk, {}, QStringLiteral("Quality Assurance Utils"));
        break;
    }
    case SwitchId::XDateReminders:
        // Turning the reminders on shows today's reminder at once. Turning them off shows nothing.
        if (checked)
            ShowXDateReminder(clock ? clock().date() : QDate::currentDate());
        break;
    case SwitchId::CallLogHotkey:
        if (!checked)
            ZQXTaskDlg(QStringLiteral("If you are disabling this Hot-Key combination because it interferes with "
                                      "another application, you may need to close and then reopen ZQX."),
                       mtInformation, tcbOk, {}, QStringLiteral("Restarting ZQX may be required."));
        break;
    default:
        break;
    }
}

// Builds the caption from the current household row. The name is first and last name joined by a
// space and trimmed, so a first name of "" and a last name of "Smith" give "Smith". With no open
// or non-empty household, both names stay empty before AccountActionsCaption builds the caption.
void MainWindow::mnuAdminClick()
{
    QString fullName, entityName;
    if (m_dm.qHousehold && m_dm.qHousehold->isActive() && !m_dm.qHousehold->isEmpty()) {
        const QString first = m_dm.qHousehold->field(QStringLiteral("FIRSTNAME")).asString().trimmed();
        const QString last = m_dm.qHousehold->field(QStringLiteral("LASTNAME")).asString().trimmed();
        fullName = (first + QLatin1Char(' ') + last).trimmed();
        entityName = m_dm.qHousehold->field(QStringLiteral("ENTITYNAME")).asString();
    }
    const QString caption = shell::AccountActionsCaption(fullName, entityName);
    for (const char *name : {"mnuAccountActions", "mnuAccountEvents"})
        if (QAction *item = menuItem(QString::fromLatin1(name)))
            item->setText(caption);
}

void MainWindow::ShoworHideSideBarbuttons1Click()
{
    // Offers one check box per sidebar entry and stores every entry's shown state when OK is
    // pressed. The changes take effect only after a restart.
    RadioOrCheckDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgRadioOrCheck"));
    dialog.setWindowTitle(QStringLiteral("Select Sidebar Icons"));
    dialog.Prompt->setText(QStringLiteral("Only the checked items will be on the Main Window's Sidebar at the left."));
    dialog.CheckBoxes->show();
    // Each entry shows what is stored, so OK keeps the earlier choices.
    for (const char *entry : shell::SidebarEntries())
        dialog.addCheckItem(QString::fromLatin1(entry), shell::SidebarEntryShown(QString::fromLatin1(entry)));
    auto *note = new QLabel(QStringLiteral("<b>Changes apply to this computer only.</b>"), &dialog);
    if (dialog.layout())
        dialog.layout()->addWidget(note);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // checkedItems returns positions in the order the items were added. Those positions are the
    // indices into SidebarEntries, so unchecked entries are stored as hidden.
    const QList<int> checked = dialog.checkedItems();
    try {
        for (int i = 0; i < int(shell::SidebarEntries().size()); ++i)
            shell::StoreSidebarEntry(QString::fromLatin1(shell::SidebarEntries()[i]), checked.contains(i));
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
        return;
    }
    ZQXShowMessage(QStringLiteral("Your changes will take effect the next time you open this program. If you wish to "
                                  "see them now, restart ZQX Orvello.\r\rNote: these changes only apply to this "
                                  "workstation."),
                   mtInformation);
}

void MainWindow::mnuSelectAddressLabels1Click()
{
    // pickAddressLabels is optional. Without a picker, only the not-available notice appears and
    // nothing is logged.
    if (!pickAddressLabels) {
        ShowNotAvailable(QStringLiteral("The address label picker"));
        return;
    }
    // An empty optional means the picker was dismissed, and nothing is stored. true stores "5160"
    // and false stores "5161".
    const std::optional<bool> choice = pickAddressLabels();
    if (choice) {
        try {
            SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Address Labels"),
                            *choice ? QStringLiteral("5160") : QStringLiteral("5161"), rdString);
        } catch (const std::exception &e) {
            ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
        }
    }
    // The history entry is written whether or not a choice was made. A logging failure is ignored.
    try {
        LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Tools"),
                       QStringLiteral("Select Address Labels."), 0);
    } catch (const std::exception &) {
    }
}

void MainWindow::RestoreMissingIcons()
{
    // Maximizes the window and forces the ribbon visible and on top of its siblings, then repaints
    // it.
    showMaximized();
    m_ribbon->setVisible(true);
    m_ribbon->raise();
    m_ribbon->update();
}

void MainWindow::HideFocusedField()
{
    // A focusNeutralControl callback takes precedence. Otherwise the focused widget, if there is
    // one, simply loses focus.
    if (focusNeutralControl)
        focusNeutralControl();
    else if (QWidget *f = focusWidget())
        f->clearFocus();
}

void MainWindow::Action_WindowCascadeExecute()
{
    shell::CascadeWindows(m_mdi);
    // The calendar and the account screen go behind the others, the account
    // screen at the workspace's corner.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        const QString name = sub->widget() ? sub->widget()->objectName() : QString();
        // A first pass lowers every scheduler window beneath the cascaded ones.
        if (name == QLatin1String("frmScheduler"))
            sub->lower();
    }
    // The account windows are lowered in a second pass, after the scheduler. lower puts each one
    // at the bottom, so the account screen ends up below the calendar.
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAccnt")) {
            sub->move(0, 0);
            sub->lower();
        }
}

void MainWindow::mnuUserSessionsClick()
{
    // The session window is created once and reused afterwards. A createSessionManager factory is
    // preferred; without one, the window is built over qSessions. With neither available, nothing
    // opens and no message is shown.
    if (!m_sessionManager) {
        if (createSessionManager)
            m_sessionManager = createSessionManager();
        else if (m_dm.qSessions)
            m_sessionManager = new SessionManagerWindow(*m_dm.qSessions, this);
        if (!m_sessionManager)
            return;
        m_sessionManager->setObjectName(QStringLiteral("frmActiveSessions"));
    }
    m_sessionManager->show();
    m_sessionManager->raise();
    m_sessionManager->activateWindow();
}

void MainWindow::GetUserListClick()
{
    // Falls back to the session window when no connection-list callback is set.
    if (showConnectionList)
        showConnectionList();
    else
        mnuUserSessionsClick();
}

// Fetches the newest published version from the maker site into NewestWebVersion. If no site
// address is set, the check is only logged. A failed fetch is both logged and shown, and in either
// case NewestWebVersion keeps its earlier value.
void MainWindow::GetNewestZQXVersion()
{
    const QUrl url = shell::MakerSiteUrl(QStringLiteral("version_info.json"));
    if (url.isEmpty()) {
        WriteLog(QStringLiteral("Newest ZQX Version not checked: no web site is set up."));
        return;
    }
    const shell::VersionCheck check = shell::GetNewestZQXVersion(url);
    if (!check.fetched) {
        WriteLog(QStringLiteral("Error while seeing if you have the most recent ZQX Version: ") + check.errorText);
        ZQXTaskDlg(QStringLiteral("Error while seeing if you have the most recent ZQX Version.\r\r") + check.errorText,
                   mtError, tcbOk, QStringLiteral("HTTP.Get failed"), QStringLiteral("INTERNET ERROR"));
        return;
    }
    NewestWebVersion = check.version;
}

void MainWindow::SetupForNonCloudUsersOnly()
{
    // In cloud mode the download-version item is hidden and no upgrade prompt appears.
    if (Session.CloudMode) {
        if (QAction *item = menuItem(QStringLiteral("CurrentDownloadVersion1")))
            item->setVisible(false);
        return;
    }
    if (!shell::IsWebVersionNewer(NewestWebVersion, Session.ProgramVersion))
        return;
    // The first button, captioned Download, returns mrOk. Only that answer opens the download
    // page, and only when openDocument is set.
    const int answer = MyMessageDialog(
        QStringLiteral("A newer release of ZQX is available.\r\rThis release:  ") + Session.ProgramVersion
            + QStringLiteral("\rNew release: ") + NewestWebVersion
            + QStringLiteral("\r\rOpen the download page now? Make sure to upgrade all the computers in your office."),
        mtInformation, tcbOk | tcbCancel, {}, {QStringLiteral("Download"), QStringLiteral("Later")});
    if (answer == mrOk && openDocument)
        openDocument(shell::MakerSiteUrl(QStringLiteral("download.html")).toString());
}

void MainWindow::CurrentDownloadVersion1Click()
{
    const shell::DownloadVersionMessage m = shell::CurrentDownloadVersionMessage(Session.ProgramVersion, NewestWebVersion);
    ZQXTaskDlg(m.text, mtInformation, tcbOk, m.captionSuffix, m.title);
}

void MainWindow::openMakerDocument(const QString &which)
{
    // Maps a document key to a file on the maker site. An unknown key leaves the path empty.
    QString path;
    if (which == QLatin1String("WhatsNew"))
        path = QStringLiteral("Whats_New.pdf");
    else if (which == QLatin1String("Blog"))
        path = QStringLiteral("blog_index.html");
    else if (which == QLatin1String("RemoteSupport"))
        path = QStringLiteral("ZQXSupport.exe");
    else if (which == QLatin1String("UserManual")) {
        // In cloud mode the manual opens from a folder stored in the user registry, or from the
        // default folder when none is stored. Native separators are converted, so "D:\ZQX3\Docs"
        // becomes "D:/ZQX3/Docs/ZQX3Manual.pdf". The site address is not used in this case.
        if (Session.CloudMode) {
            QVariant folder;
            GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("UserManPath"), folder);
            QString dir = folder.toString().trimmed();
            if (dir.isEmpty())
                dir = QStringLiteral("D:\\ZQX3\\Docs");
            if (openDocument)
                openDocument(QDir::fromNativeSeparators(dir) + QStringLiteral("/ZQX3Manual.pdf"));
            return;
        }
        path = QStringLiteral("ZQX3Manual.pdf");
    }
    const QUrl url = shell::MakerSiteUrl(path);
    if (url.isEmpty()) {
        ZQXShowMessage(QStringLiteral("The address of the ZQX web site is not set up on this computer."), mtCustom);
        return;
    }
    // Without an openDocument callback, nothing opens and no error is reported.
    if (openDocument && !openDocument(url.toString()))
        ShowGenericErrorMessage(QStringLiteral("Could not open ") + url.toString(), QStringLiteral("openMakerDocument"));
}

void MainWindow::UserIDSystemAdminOnly1Click()
{
    // Only global administrators may start the user list program. It runs from the program folder
    // and receives the database alias as its only argument.
    if (!grUser.bGlobalAdmin) {
        PermissionDenied();
        return;
    }
    const QString program = QDir(paths::programDir()).filePath(QStringLiteral("ZQXAdmin"));
    if (!QFileInfo::exists(program)) {
        ShowNotAvailable(QStringLiteral("The user list program"));
        return;
    }
    const platform::StartResult started = platform::ProcessLauncher::startCompanion(program, {Session.DBAlias});
    // Only a nonzero error code from startCompanion counts as a failure to start.
    if (started.error != 0)
        ZQXShowMessage(QStringLiteral("The user list program could not be started."), mtError);
}

void MainWindow::ACORDForms1Click()
{
    ZQXTaskDlg(QStringLiteral("ACORD forms are printed from the policy screen. Let's take a commercial policy for "
                              "example:\r\tOpen the commercial screen\r\tSelect the policy for which you want a "
                              "form.\r\tClick the Policy Menu at top left (Commercial in this case).\r\tClick Print in "
                              "the drop-down menu.\r\tClick ACORD Forms"),
               mtInformation, tcbOk, {}, QStringLiteral("Print from the policy screen"));
}

} // namespace zqx
