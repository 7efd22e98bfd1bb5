// Opens the main window the way the program does, logs in without the login
// window, opens the account list and saves a picture of the window.
//
//   ZQXMainWindowShot --user ID --password PW --out FILE.png [program arguments]
//
// The database is the one the settings name (Dunmeral --embedded makes one).
// When it has no user yet, the given user is added first. Messages go to
// standard error and are answered with OK, so nothing waits for a person.
#include "core/DataModule.h"
#include "core/Dataset.h"
#include "core/DatasetModel.h"
#include "core/LoginRules.h"
#include "core/MessageService.h"
#include "core/SchemaUpgrader.h"
#include "core/SessionState.h"
#include "core/SessionTracker.h"
#include "shell/MainForm.h"
#include "shell/ShellWiring.h"
#include "shell/MainStatusBar.h"
#include "shell/ZQXApplication.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QTableView>
#include <QTimer>

#include <cstdio>

using namespace zqx;

namespace {

class StderrMessages : public MessageService
{
protected:
    int present(const MessageRequest &request) override
    {
        std::fprintf(stderr, "message: %s | %s | %s\n", qPrintable(request.caption), qPrintable(request.title),
                     qPrintable(request.text));
        return mrOk;
    }
};

QString argument(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}


} // namespace

int main(int argc, char **argv)
{
    TZQXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3"));
    const QStringList args = QCoreApplication::arguments();
    const QString user = argument(args, QStringLiteral("--user"));
    const QString password = argument(args, QStringLiteral("--password"));
    if (user.isEmpty() || password.isEmpty()) {
        std::fprintf(stderr, "usage: ZQXMainWindowShot --user ID --password PW --out FILE.png\n");
        return 1;
    }
    const QString out = argument(args, QStringLiteral("--out"), QStringLiteral("main-window.png"));

    StderrMessages messages;
    setMessageService(&messages);
    installSchemaUpgrade();

    TDM dm;
    DM = &dm;
    dm.setLauncher([](const QString &, const QString &) { return 0; }); // no administration program here
    dm.DataModuleCreate(args);
    // The script adds the first user with the administration program.
    if (!Session.AppCanRun || Session.UserPasswordList.isEmpty()) {
        std::fprintf(stderr, "the data module could not start\n");
        return 2;
    }
    Session.ProgramVersion = QStringLiteral(ZQX_VERSION);

    TMainForm form(dm);
    shell::attachShell(form);
    form.setLoginRunner([user, password](TDM &d, QWidget *) {
        const LoginCheck check = CheckLogin(Session.UserPasswordList, user, password);
        if (!check.accepted)
            return LoginOutcome::Cancelled;
        return GrantAccess(d, check, false).connected ? LoginOutcome::Granted : LoginOutcome::ConnectionFailed;
    });
    if (!form.FormCreate()) {
        std::fprintf(stderr, "the main window could not start\n");
        return 3;
    }

    form.resize(1240, 780);

    // An open screen: the account list over the data module's account dataset.
    auto *grid = new QTableView;
    grid->setObjectName(QStringLiteral("AccountList"));
    grid->setModel(new DatasetModel(*dm.qHousehold, grid));
    grid->horizontalHeader()->setStretchLastSection(true);
    QMdiSubWindow *sub = form.mdiArea()->addSubWindow(grid);
    sub->setWindowTitle(QStringLiteral("Accounts"));
    sub->resize(620, 360);
    sub->show();
    form.statusBarPanels()->setPanelText(1, QStringLiteral("Accounts"));
    // A screen opened the way the user opens it, through its command.
    form.action(QStringLiteral("ActionOpenAutoForm"))->trigger();

    int status = 0;
    QTimer::singleShot(1500, &form, [&] {
        if (!form.grab().save(out)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(out));
            status = 4;
        }
        form.close();
        app.quit();
    });
    app.exec();
    delete CurrentSessionTracker;
    setMessageService(nullptr);
    return status;
}
