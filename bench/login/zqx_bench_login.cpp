// The main program's start-up run in-process with a scripted login, so the
// benchmark can time what follows the login: it starts as the main program
// does, and where the login window would ask, checks the given user's
// password and grants access the way the login window does.
//
//   zqx_bench_login <database file> EMBEDDED --user ID --password-file FILE
//
// With ZQX_BENCH_MARKERS=1 it marks "login-accepted" once the password is
// checked, then the main program's own "main-window-ready" and
// "account-screen-ready", and ends instead of entering the message loop (the
// way out removes its session row as the program's does). Messages go to
// standard error and are answered with OK, so nothing waits for a person.
#include "ProgramStartup.h"

#include "core/app/BenchMarker.h"
#include "core/app/LoginRules.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/ui/LoginDialog.h"
#include "platform/InputIdleTracker.h"
#include "shell/ui/ZQXApplication.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <exception>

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

// The start-up as the program runs it, up to the message loop, which a
// benchmark run does not enter.
class BenchStartup : public ProgramStartup
{
public:
    using ProgramStartup::ProgramStartup;
    int runMessageLoop() override
    {
        QCoreApplication::processEvents();
        return 0;
    }
};

} // namespace

int main(int argc, char **argv)
{
    ZQXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3"));
    // The program's own arguments (database, host) and the two options.
    QStringList args;
    QString user, passwordFile;
    const QStringList all = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i) == QLatin1String("--user") && i + 1 < all.size())
            user = all.at(++i);
        else if (all.at(i) == QLatin1String("--password-file") && i + 1 < all.size())
            passwordFile = all.at(++i);
        else
            args << all.at(i);
    }
    QFile file(passwordFile);
    if (user.isEmpty() || args.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: zqx_bench_login <database file> EMBEDDED --user ID --password-file FILE\n");
        return 2;
    }
    const QString password = QString::fromUtf8(file.readAll()).trimmed();
    file.close();

    StderrMessages messages;
    setMessageService(&messages);
    InitTrace(QStringLiteral("ZQX3.EXE"), [](const QString &caption, const QString &text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    });
    platform::InputIdleTracker::install();
    InitializeRegistryForNewInstalls();
    // Nobody reads the tip of the day in a measured start.
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ShowTips"), 0, rdInteger);
    installSchemaUpgrade();

    int code = 1;
    bool accepted = false;
    {
        BenchStartup startup(args);
        // The agency of the generated database has accepted the forms terms.
        startup.setAgreementGate([] { return true; });
        startup.setLoginRunner([&](DataModule &dm, QWidget *) {
            const LoginCheck check = CheckLogin(Session.UserPasswordList, user, password);
            if (!check.accepted)
                return LoginOutcome::Cancelled;
            accepted = true;
            benchMarker("login-accepted");
            return GrantAccess(dm, check, false).connected ? LoginOutcome::Granted : LoginOutcome::ConnectionFailed;
        });
        try {
            code = RunStartup(startup);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "start-up failed: %s\n", e.what());
        }
        startup.finish();
    }
    platform::InputIdleTracker::uninstall();
    setMessageService(nullptr);
    if (!accepted) {
        std::fprintf(stderr, "the login of %s was refused\n", qPrintable(user));
        return 3;
    }
    return code;
}
