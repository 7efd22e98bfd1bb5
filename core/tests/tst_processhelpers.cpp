/*
 * Tests the process and desktop helpers: quoting of program parameters, starting programs with and
 * without waiting, finding and closing processes by name, choosing how a URL is opened, handing
 * mail to other programs, and uptime, idle time and user names. Most tests start the ArgEcho
 * program, or a copy of it under another name, and read back the pid, working folder and arguments
 * it writes to a record file in m_dir. Several helpers keep process-wide hooks and settings
 * (program folder, browser route, setting source, idle tracker, environment variables). cleanup()
 * resets all of them after each test, so the tests do not depend on their order.
 */
#include "ArgEcho.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/ProcessHelpers.h"
#include "platform/InputIdleTracker.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProcessTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <stdexcept>
#include <unistd.h>

using zqx::test::ArgEcho;

namespace {

bool isRunning(qint64 pid)
{
    // A pid counts as running while the process table still reports a start time for it. This is
    // how the tests see which processes a close ended.
    return zqx::platform::ProcessTable::startTime(pid).has_value();
}

// zqx_argecho under another name, as a stand-in for a companion program.
QString copyOfArgEcho(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(path);
    // An empty path means the copy failed, and callers check for it with isEmpty.
    if (!QFile::copy(ArgEcho::program(), path))
        return {};
    // The copy takes the original's permissions so that it stays executable.
    QFile::setPermissions(path, QFile::permissions(ArgEcho::program()));
    return path;
}

// Runs a program to its end and returns its standard output, trimmed. The userNames test uses it
// to get the expected user name from `id -un`.
QString commandOutput(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// In the safeParam rows, each double quote inside a value is replaced in turn by kLeft, then
// kRight, then kLeft again, so a lone quote becomes kLeft.
const QChar kLeft(0x201C);
const QChar kRight(0x201D);

} // namespace

class TestProcessHelpers : public QObject
{
    Q_OBJECT
private:
    // One temporary folder lasts for the whole test object, and file() builds the record paths
    // inside it.
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void cleanup()
    {
        // Ends the programs started as companions so that none outlives the test that started it.
        zqx::platform::ProcessLauncher::endCompanions({}, 500);
        zqx::paths::setProgramDir({});
        zqx::setOtherBrowserRoute({});
        zqx::setBrowserSettingSource({});
        zqx::platform::InputIdleTracker::uninstall();
        qunsetenv("ZQX_XDG_OPEN");
        qunsetenv("ZQX_XDG_EMAIL");
    }

    // The rows show the quoting rules. Ends are trimmed, including control characters such as
    // \x01. An empty or all-blank value becomes a single blank. Each inner tab, CR or LF becomes
    // one blank, so "a\tb\r\nc" gives "a b  c". A non-breaking space is kept.
    void safeParam_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("carriage return and two quotes")
            << "Say \"hi\"\rnow" << QString("\"Say ") + kLeft + "hi" + kRight + " now\"";
        QTest::newRow("empty") << "" << "\" \"";
        QTest::newRow("blanks only") << "   " << "\" \"";
        QTest::newRow("trimmed") << "  Smith & Sons  " << "\"Smith & Sons\"";
        QTest::newRow("inner control characters") << "a\tb\r\nc" << "\"a b  c\"";
        QTest::newRow("quotes alternate") << "a\"b\"c\"d" << QString("\"a") + kLeft + "b" + kRight + "c" + kLeft + "d\"";
        QTest::newRow("only a quote") << "\"" << QString("\"") + kLeft + "\"";
        QTest::newRow("control characters trimmed") << "\x01x\x02" << "\"x\"";
        QTest::newRow("non-breaking space kept") << QString("x") + QChar(0xA0) << QString("\"x") + QChar(0xA0) + "\"";
    }

    void safeParam()
    {
        QFETCH(QString, value);
        QFETCH(QString, quoted);
        // The quoted form always begins and ends with a plain double quote, so mid(1, size - 2)
        // gives the list form used in the next check.
        QCOMPARE(zqx::SafeParam(value), quoted);
        // The list form is the same value without the enclosing quotes.
        QCOMPARE(zqx::BuildParamList({value}), QStringList{quoted.mid(1, quoted.size() - 2)});
    }

    // BuildParamString joins each value's quoted form with one blank, and BuildParamList gives the
    // same values without the enclosing quotes. No values gives an empty string and an empty list.
    void buildParamString_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("three empty values") << QStringList{"", "", ""} << "\" \" \" \" \" \""
                                            << QStringList{" ", " ", " "};
        QTest::newRow("mixed") << QStringList{" Jones, Ann ", "", "Acme \"Best\""}
                               << QString("\"Jones, Ann\" \" \" \"Acme ") + kLeft + "Best" + kRight + "\""
                               << QStringList{"Jones, Ann", " ", QString("Acme ") + kLeft + "Best" + kRight};
        QTest::newRow("none") << QStringList{} << "" << QStringList{};
    }

    void buildParamString()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QCOMPARE(zqx::BuildParamString(values), text);
        QCOMPARE(zqx::BuildParamList(values), list);
    }

    void shell32PassesTheParamListExactly()
    {
        const QStringList values{"12345", "", "Ann \"Nan\" O'Neil", "C:\\Docs\\a b.pdf", "line\none"};
        ArgEcho echo(file("shell.json"));
        qint64 pid = 0;
        // Shell32 returns 0 once the program has started and writes its pid through the last
        // argument.
        QCOMPARE(zqx::Shell32(ArgEcho::program(), zqx::BuildParamList(values), zqx::ShowState::Normal, &pid), 0);
        QVERIFY(pid > 0);
        const QJsonObject record = echo.waitForRecord();
        // The pid the program records must equal the one Shell32 reported, so that pid belongs to
        // the started program itself.
        QCOMPARE(record.value("pid").toInteger(), pid);
        const QStringList received = echo.waitForArgs();
        QCOMPARE(received, zqx::BuildParamList(values));
        // Quoting what arrived gives the command line of the original form.
        QStringList requoted;
        // Quoting each received argument again and joining with blanks must rebuild exactly what
        // BuildParamString makes of the same values.
        for (const QString &arg : received)
            requoted << '"' + arg + '"';
        QCOMPARE(requoted.join(' '), zqx::BuildParamString(values));
    }

    void startFailuresGiveErrno_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("error");
        // Data functions only supply values, so the plain file has to exist before the test runs.
        // It is created empty and without execute permission.
        QFile plain(file("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QTest::newRow("missing") << file("ZQXAdmin") << ENOENT;
        QTest::newRow("not executable") << plain.fileName() << EACCES;
    }

    void startFailuresGiveErrno()
    {
        QFETCH(QString, program);
        QFETCH(int, error);
        // pid starts at -1 so the check below proves Shell32 writes 0 when the start fails.
        qint64 pid = -1;
        // A failed start returns the errno: ENOENT for a missing file and EACCES for a file that
        // cannot be executed. WaitShell32 returns the same value.
        QCOMPARE(zqx::Shell32(program, {}, zqx::ShowState::Normal, &pid), error);
        QCOMPARE(pid, qint64(0));
        QCOMPARE(zqx::WaitShell32(program, {"x"}, zqx::ShowState::Normal), error);
    }

    void waitShell32WaitsForTheEnd()
    {
        ArgEcho echo(file("wait.json"));
        // The program ends with code 5. WaitShell32 still returns 0, because the start worked, and
        // passes the program's exit code back through its last argument.
        echo.exitCode(5);
        int exitCode = -1;
        QCOMPARE(zqx::WaitShell32(ArgEcho::program(), {"a b", ""}, zqx::ShowState::Hidden, &exitCode), 0);
        QCOMPARE(exitCode, 5);
        // The record is checked straight after the call without any waiting, so WaitShell32 must
        // not return before the program has written it.
        QVERIFY(QFile::exists(file("wait.json")));
        QCOMPARE(echo.waitForArgs(), (QStringList{"a b", ""}));
    }

    // Names match without regard to case. A trailing ".exe" or a full path also matches. A shorter
    // name, a longer name or an empty name finds nothing.
    void processExistsIgnoresCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("upper case") << "ZQX_ARGECHO" << true;
        QTest::newRow("lower case") << "zqx_argecho" << true;
        QTest::newRow("old name with .exe") << "Zqx_ArgEcho.EXE" << true;
        QTest::newRow("full path, other case") << ArgEcho::program().toUpper() << true;
        QTest::newRow("part of the name") << "zqx_argech" << false;
        QTest::newRow("longer name") << "zqx_argecho2" << false;
        QTest::newRow("empty") << "" << false;
    }

    void processExistsIgnoresCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        ArgEcho echo(file("exists.json"));
        // The program is kept running for the lookup, and the test kills it at the end.
        echo.sleepMs(-1);
        QProcess running;
        running.start(ArgEcho::program(), {});
        QVERIFY(running.waitForStarted());
        // Waiting for the record with its pid makes sure the process exists before processExists
        // looks for it.
        QVERIFY(echo.waitForRecord().contains("pid"));
        QCOMPARE(zqx::processExists(name), found);
        running.kill();
        running.waitForFinished();
    }

    void processExistsFindsTheOldExeName()
    {
        QTemporaryDir dir;
        const QString img = copyOfArgEcho(dir, "ZQXIMG");
        QVERIFY(!img.isEmpty());
        ArgEcho echo(file("img.json"));
        echo.sleepMs(-1);
        // The copy is named ZQXIMG without an extension, yet both "zqximg.exe" and "ZQXIMG.EXE"
        // must find it.
        QCOMPARE(zqx::Shell32(img, {}, zqx::ShowState::Normal), 0);
        QVERIFY(echo.waitForRecord().contains("pid"));
        QVERIFY(zqx::processExists("zqximg.exe"));
        QVERIFY(zqx::processExists("ZQXIMG.EXE"));
    }

    void processExistsLooksAtThisUsersProgramsOnly()
    {
        // Starting a program as another user is only possible as root with setpriv installed, so
        // the test is skipped otherwise.
        if (::geteuid() != 0 || QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("starting a program as another user needs root and setpriv");
        // A folder the other user can enter and write the record into.
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)); // everyone reads, writes, enters
        const QString img = copyOfArgEcho(dir, "ZQXIMG");
        ArgEcho echo(dir.filePath("nobody.json"));
        echo.sleepMs(-1);
        QProcess other;
        // setpriv runs the copy with real and effective user and group 65534 and no supplementary
        // groups.
        other.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", img});
        QVERIFY(other.waitForStarted());
        QVERIFY(echo.waitForRecord().contains("pid"));

        // The process table does see the other user's process, with uid 65534. processExists must
        // still report false, so it counts only this user's processes. GetUserAndDomainFromPID
        // still resolves that process's owner.
        const auto process = zqx::platform::ProcessTable::find(other.processId());
        QVERIFY(process.has_value());
        QCOMPARE(process->fileName, QString("ZQXIMG"));
        QCOMPARE(process->uid, 65534u);
        QVERIFY(!zqx::processExists("ZQXIMG.exe"));
        QString user, domain;
        QVERIFY(zqx::GetUserAndDomainFromPID(other.processId(), user, domain));
        QCOMPARE(user, zqx::platform::ProcessTable::userName(65534));

        other.kill();
        other.waitForFinished();
    }

    void closeApplicationEndsOnlyWhatThisInstanceStarted()
    {
        QTemporaryDir dir;
        const QString img = copyOfArgEcho(dir, "ZQXIMG");
        const QString acord = copyOfArgEcho(dir, "ZQXAcord");

        ArgEcho first(file("img1.json"));
        first.sleepMs(-1);
        qint64 imgPid = 0;
        QCOMPARE(zqx::Shell32(img, {}, zqx::ShowState::Normal, &imgPid), 0);
        QVERIFY(first.waitForRecord().contains("pid"));

        ArgEcho second(file("acord.json"));
        second.sleepMs(-1);
        qint64 acordPid = 0;
        QCOMPARE(zqx::Shell32(acord, {}, zqx::ShowState::Normal, &acordPid), 0);
        QVERIFY(second.waitForRecord().contains("pid"));

        // The same program, started by someone else (another user's session).
        ArgEcho third(file("img2.json"));
        third.sleepMs(-1);
        QProcess foreign;
        foreign.start(img, {});
        QVERIFY(foreign.waitForStarted());
        QVERIFY(third.waitForRecord().contains("pid"));

        // Only the ZQXIMG copy that this instance started through Shell32 is ended. The ZQXAcord
        // copy and the same program started directly with QProcess keep running.
        QVERIFY(zqx::CloseApplication("ZQXIMG.exe"));
        QVERIFY(!isRunning(imgPid));
        QVERIFY(isRunning(acordPid));
        QVERIFY(isRunning(foreign.processId()));
        // A second close of the same name returns false, because none of this instance's ZQXIMG
        // processes is left. "zqxacord" without ".exe" then matches ZQXAcord.
        QVERIFY(!zqx::CloseApplication("zqximg.exe"));
        QVERIFY(zqx::CloseApplication("zqxacord"));
        QVERIFY(!isRunning(acordPid));

        foreign.kill();
        foreign.waitForFinished();
    }

    // All four rows expect ZQX_Chromium to start. The setting is either passed directly or read
    // from the setting source. A blank setting, or no setting source at all, leads to the same
    // browser.
    void browseUrlStartsTheCarrierBrowser_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("useSource");
        QTest::newRow("Chromium") << "Chromium" << false;
        QTest::newRow("blank") << "" << false;
        QTest::newRow("no setting source") << "" << true;
        QTest::newRow("from the setting source") << "Chromium" << true;
    }

    void browseUrlStartsTheCarrierBrowser()
    {
        QFETCH(QString, setting);
        QFETCH(bool, useSource);
        QTemporaryDir dir;
        QVERIFY(!copyOfArgEcho(dir, "ZQX_Chromium").isEmpty());
        // ZQX_Chromium is found in the program folder. The record's cwd shows that it is also
        // started with that folder as its working folder.
        zqx::paths::setProgramDir(dir.path());
        bool otherRouteUsed = false;
        zqx::setOtherBrowserRoute([&](const QString &) { return otherRouteUsed = true; });
        // The "no setting source" row leaves the source unset, which cleanup cleared after the
        // previous test, so BrowseURL(url) has no source to read.
        if (useSource && !setting.isEmpty())
            zqx::setBrowserSettingSource([=] { return setting; });

        ArgEcho echo(file("chromium.json"));
        const QString url = "https://agents.carrier.example/login?id=\"7\" &x=1";
        QVERIFY(useSource ? zqx::BrowseURL(url) : zqx::BrowseURL(url, setting));
        const QJsonObject record = echo.waitForRecord();
        QCOMPARE(record.value("cwd").toString(), dir.path());
        // The URL, with its quotes, blank and ampersand, arrives unchanged as the first argument,
        // followed by seven empty arguments.
        QCOMPARE(echo.waitForArgs(), (QStringList{url, "", "", "", "", "", "", ""}));
        QVERIFY(!otherRouteUsed);
        // The browser is one of this instance's companions.
        QCOMPARE(zqx::platform::ProcessLauncher::runningCompanions("ZQX_Chromium").size(),
                 isRunning(record.value("pid").toInteger()) ? 1 : 0);
    }

    void browseUrlFailsWithoutTheCarrierBrowser()
    {
        QTemporaryDir empty;
        zqx::paths::setProgramDir(empty.path());
        // Without ZQX_Chromium in the program folder, asking for "Chromium" fails and BrowseURL
        // returns false.
        QVERIFY(!zqx::BrowseURL("https://example.com", "Chromium"));
    }

    void browseUrlTakesTheOtherRoute()
    {
        QStringList opened;
        zqx::setOtherBrowserRoute([&](const QString &url) {
            opened << url;
            return true;
        });
        // The "IE" setting goes to the other route, whether it is passed directly or comes from
        // the setting source.
        QVERIFY(zqx::BrowseURL("https://a.example", "IE"));
        zqx::setBrowserSettingSource([] { return QString("IE"); });
        QVERIFY(zqx::BrowseURL("https://b.example"));
        QCOMPARE(opened, (QStringList{"https://a.example", "https://b.example"}));

        // A route that throws or returns false makes BrowseURL return false. The exception does
        // not reach the caller.
        zqx::setOtherBrowserRoute([](const QString &) -> bool { throw std::runtime_error("no window"); });
        QVERIFY(!zqx::BrowseURL("https://c.example"));
        zqx::setOtherBrowserRoute([](const QString &) { return false; });
        QVERIFY(!zqx::BrowseURL("https://c.example"));
    }

    void otherRouteDefaultsToTheDesktopBrowser()
    {
        ArgEcho echo(file("desktop.json"));
        // With no route set, the program named in ZQX_XDG_OPEN opens the URL. It gets the URL as
        // one argument with its blank intact, and a missing program gives false.
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(ArgEcho::program()));
        QVERIFY(zqx::BrowseURL("https://d.example/x y", "IE"));
        QCOMPARE(echo.waitForArgs(), QStringList{"https://d.example/x y"});
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(file("no-xdg-open")));
        QVERIFY(!zqx::BrowseURL("https://d.example", "IE"));
    }

    // The mail program's exit code maps to a result: 0 is success, 1 and 4 are general failures, 2
    // is a missing attachment, 3 is no mail system and 5 is an unreadable attachment.
    void sendMailMapiResults_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("result");
        QTest::newRow("handed over") << 0 << int(zqx::SUCCESS_SUCCESS);
        QTest::newRow("bad arguments") << 1 << int(zqx::MAPI_E_FAILURE);
        QTest::newRow("attachment missing") << 2 << int(zqx::MAPI_E_ATTACHMENT_NOT_FOUND);
        QTest::newRow("no mail client") << 3 << int(zqx::MAPI_NO_MAIL_SYSTEM);
        QTest::newRow("mail client failed") << 4 << int(zqx::MAPI_E_FAILURE);
        QTest::newRow("attachment unreadable") << 5 << int(zqx::MAPI_E_ATTACHMENT_OPEN_FAILURE);
    }

    void sendMailMapiResults()
    {
        QFETCH(int, exitCode);
        QFETCH(int, result);
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(ArgEcho::program()));
        ArgEcho echo(file("mapi.json"));
        echo.exitCode(exitCode);
        QCOMPARE(zqx::SendMailMAPI("Technical support question", " ", "", "support@maker.example", "",
                                   "ann@agency.example", "Ann Agent"),
                 result);
        // The subject, the body " " and the recipient each become arguments. The empty attachment
        // adds no option, and the last three values passed to the call appear in no argument.
        QCOMPARE(echo.waitForArgs(), (QStringList{"--utf8", "--subject", "Technical support question", "--body",
                                                  " ", "support@maker.example"}));
    }

    void sendMailMapiWithoutMailProgram()
    {
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(file("no-xdg-email")));
        // A missing program named in ZQX_XDG_EMAIL gives MAPI_NO_MAIL_SYSTEM.
        QCOMPARE(zqx::SendMailMAPI("Hello", "", "", "a@b.example", "Ann", "", ""), int(zqx::MAPI_NO_MAIL_SYSTEM));
    }

    void sendMailMapiPassesTheAttachment()
    {
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(ArgEcho::program()));
        ArgEcho echo(file("attach.json"));
        // An empty subject and body add no options, so only --utf8 and --attach with the path are
        // passed, blank included.
        QCOMPARE(zqx::SendMailMAPI("", "", file("quote 1.pdf"), "", "", "", ""), 0);
        QCOMPARE(echo.waitForArgs(), (QStringList{"--utf8", "--attach", file("quote 1.pdf")}));
    }

    // The body is written to Body.Txt in UTF-8, with CR LF turned into LF and a final newline
    // added when it is missing. An empty subject or attachment becomes a single blank in the
    // arguments, and quotes and blanks are kept.
    void sendZqxEmailHandsOverBodyAndArguments_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("bodyFile");
        QTest::newRow("empty subject and attachment")
            << "" << "" << "Dear Ann,\r\nsee you.\r\n"
            << QStringList{"ann@example.com", " ", " "} << QByteArray("Dear Ann,\nsee you.\n");
        QTest::newRow("quotes and blanks intact")
            << "Your \"new\" policy" << "/tmp/a b.pdf" << "Zoë"
            << QStringList{"ann@example.com", "Your \"new\" policy", "/tmp/a b.pdf"} << QByteArray("Zoë\n");
    }

    void sendZqxEmailHandsOverBodyAndArguments()
    {
        QFETCH(QString, subject);
        QFETCH(QString, attachment);
        QFETCH(QString, body);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, bodyFile);
        // Body.Txt must appear in this data folder and not in the program folder. Joining the path
        // with "Body.Txt" relies on data.path() ending in a separator.
        zqx::test::ScopedUserDataDir data;
        QTemporaryDir dir;
        QVERIFY(!copyOfArgEcho(dir, "ZQX_eMail").isEmpty());
        zqx::paths::setProgramDir(dir.path());
        ArgEcho echo(file("email.json"));
        QCOMPARE(zqx::SendZQX_eMail("ann@example.com", subject, attachment, body), 0);
        QCOMPARE(echo.waitForArgs(), arguments);
        QFile written(data.path() + "Body.Txt");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bodyFile);
        QVERIFY(!QFile::exists(dir.filePath("Body.Txt")));
    }

    void sendZqxEmailWithoutTheProgram()
    {
        zqx::test::ScopedUserDataDir data;
        QTemporaryDir empty;
        zqx::paths::setProgramDir(empty.path());
        // A missing ZQX_eMail program gives ENOENT.
        QCOMPARE(zqx::SendZQX_eMail("a@b.example", "Hi", "", "Body"), ENOENT);
    }

    // WindowsUpTime returns whole days and writes a text without seconds. Zero hours are left out,
    // but minutes always appear, and each unit is singular for 1. For example, 86400000 + 7200000
    // + 60000 ms gives "1 day 2 hours 1 minute" and returns 1. A value of -1 gives "unknown" and
    // 0.
    void windowsUpTimeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("days");
        QTest::newRow("1 day 2 hours 1 minute") << qint64(86400000 + 2 * 3600000 + 60000)
                                                << "1 day 2 hours 1 minute" << 1;
        QTest::newRow("59 seconds") << qint64(59000) << "0 minutes" << 0;
        QTest::newRow("whole days") << qint64(2 * 86400000) << "2 days 0 minutes" << 2;
        QTest::newRow("one hour") << qint64(3600000) << "1 hour 0 minutes" << 0;
        QTest::newRow("plural minutes") << qint64(3 * 3600000 + 59 * 60000 + 59999) << "3 hours 59 minutes" << 0;
        QTest::newRow("long uptime") << qint64(400) * 86400000 + 60000 << "400 days 1 minute" << 400;
        QTest::newRow("unreadable") << qint64(-1) << "unknown" << 0;
    }

    void windowsUpTimeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QFETCH(int, days);
        QString result;
        QCOMPARE(zqx::WindowsUpTime(ms, result), days);
        QCOMPARE(result, text);
    }

    void windowsUpTimeOfThisComputer()
    {
        QFile uptime("/proc/uptime");
        QVERIFY(uptime.open(QIODevice::ReadOnly));
        const double seconds = uptime.readAll().split(' ').first().toDouble();
        QString text;
        const int days = zqx::WindowsUpTime(text);
        // The uptime is read at a different moment from /proc/uptime, so the two day counts may be
        // one apart near a day's end.
        QVERIFY(qAbs(days - int(seconds / 86400)) <= 1);
        QVERIFY2(QRegularExpression("^(\\d+ days? )?(\\d+ hours? )?\\d+ minutes?$").match(text).hasMatch(),
                 qPrintable(text));
    }

    void idleTimeComesFromTheTracker()
    {
        // Before any tracker is installed, and again after uninstall, the idle time is 0.
        QCOMPARE(zqx::GetIdleTimeInSeconds(), 0);
        qint64 now = 0;
        zqx::platform::InputIdleTracker::install([&] { return now; });
        // 9500 gives 9, not 10, so the tracker's value is taken as milliseconds and cut down, not
        // rounded.
        now = 9500;
        QCOMPARE(zqx::GetIdleTimeInSeconds(), 9);
        zqx::platform::InputIdleTracker::uninstall();
        QCOMPARE(zqx::GetIdleTimeInSeconds(), 0);
    }

    void userNames()
    {
        const QString expected = commandOutput("id", {"-un"});
        QVERIFY(!expected.isEmpty());
        QString name;
        // The name must equal what `id -un` prints for the user running the tests.
        zqx::WUserName(name);
        QCOMPARE(name, expected);

        QString user, domain;
        QVERIFY(zqx::GetUserAndDomainFromPID(QCoreApplication::applicationPid(), user, domain));
        QCOMPARE(user, expected);
        // For this process, the domain is the machine's host name.
        QCOMPARE(domain, QSysInfo::machineHostName());
        QVERIFY(!domain.isEmpty());
    }

    void noUserForAMissingProcess()
    {
        QString user = "unchanged", domain = "unchanged";
        // For a pid that does not exist, and for pid 0, the call returns false and leaves both
        // outputs as they were.
        QVERIFY(!zqx::GetUserAndDomainFromPID(5000000, user, domain));
        QVERIFY(!zqx::GetUserAndDomainFromPID(0, user, domain));
        QCOMPARE(user, QString("unchanged"));
        QCOMPARE(domain, QString("unchanged"));
    }
};

ZQX_TEST_CLASS(TestProcessHelpers)
#include "tst_processhelpers.moc"
