/*
 * Tests DesktopLauncher by pointing its open and mail programs at the ArgEcho test program through
 * ZQX_XDG_OPEN and ZQX_XDG_EMAIL; ArgEcho records the arguments it receives. init sets both
 * variables before each test and cleanup clears them afterwards, so a test that needs the defaults
 * or missing programs changes them itself. Each test compares what ArgEcho recorded, or the errno
 * value returned, with the expected hand-over.
 */
#include "ArgEcho.h"
#include "TestRegistry.h"
#include "platform/DesktopLauncher.h"
#include "platform/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using zqx::platform::DesktopLauncher;
using zqx::platform::MailMessage;
using zqx::platform::ProcessTable;
using zqx::test::ArgEcho;

class TestDesktopLauncher : public QObject
{
    Q_OBJECT
private:
    // One temporary folder serves every test of the class, both for ArgEcho records and for the
    // files the tests create.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(ArgEcho::program()));
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(ArgEcho::program()));
    }

    void cleanup()
    {
        qunsetenv("ZQX_XDG_OPEN");
        qunsetenv("ZQX_XDG_EMAIL");
    }

    void programsDefaultToTheDesktops()
    {
        // The variables are cleared here so that the defaults are read without ArgEcho standing
        // in; cleanup clears them again afterwards without harm.
        cleanup();
        QCOMPARE(DesktopLauncher::openProgram(), QString("xdg-open"));
        QCOMPARE(DesktopLauncher::mailProgram(), QString("xdg-email"));
    }

    void openUrlPassesTheAddressAlone()
    {
        ArgEcho echo(m_dir.filePath("url.json"));
        // The address holds a blank and quotes, so any splitting or quoting along the way would
        // change the single argument that ArgEcho records.
        const QString url = "https://carrier.example/login?user=a b&x=\"1\"";
        QCOMPARE(DesktopLauncher::openUrl(url), 0);
        QCOMPARE(echo.waitForArgs(), QStringList{url});
    }

    void openUrlRefusesWhatReadsAsAnOption()
    {
        // No program is started for a refused address. A leading dash and an empty address both
        // give EINVAL.
        ArgEcho echo(m_dir.filePath("never.json"));
        QCOMPARE(DesktopLauncher::openUrl("--manual"), EINVAL);
        QCOMPARE(DesktopLauncher::openUrl(""), EINVAL);
    }

    // Only web pages open from an address: nothing on this machine, no script.
    void webAddressIsHttpOrHttpsOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("https") << " https://carrier.example/login " << "https://carrier.example/login";
        QTest::newRow("http any case") << "HTTP://carrier.example" << "HTTP://carrier.example";
        QTest::newRow("no scheme is http") << "www.carrier.example" << "http://www.carrier.example";
        QTest::newRow("host and port") << "carrier.example:8080/x" << "http://carrier.example:8080/x";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("file, one slash") << "file:/home/agent/.ssh/id_rsa" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mailto") << "mailto:a@example.com" << "";
        QTest::newRow("smb share") << "smb://server/share" << "";
        QTest::newRow("absolute path") << "/usr/bin/xterm" << "";
        QTest::newRow("option") << "--help" << "";
        QTest::newRow("empty") << "  " << "";
    }
    void webAddressIsHttpOrHttpsOnly()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QCOMPARE(DesktopLauncher::webAddress(address), opened);
        // For each refused address the opener must also refuse with EPERM and never start the
        // program, which would have written refused.json.
        if (opened.isEmpty()) {
            ArgEcho echo(m_dir.filePath("refused.json"));
            QCOMPARE(DesktopLauncher::openWebAddress(address), EPERM);
            QVERIFY(!QFile::exists(m_dir.filePath("refused.json")));
        }
    }

    void openFilePassesAnAbsolutePath()
    {
        ArgEcho echo(m_dir.filePath("file.json"));
        const QString before = QDir::currentPath();
        // The working folder is changed only around the call, so the relative name resolves in the
        // temporary folder. The name begins with a dash, yet it arrives as an absolute path and so
        // cannot read as an option.
        QDir::setCurrent(m_dir.path());
        const int error = DesktopLauncher::openFile("-odd name.pdf");
        // The folder is restored before the checks, because a failing QCOMPARE returns from the
        // test at once and would leave it changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(error, 0);
        QCOMPARE(echo.waitForArgs(), QStringList{m_dir.filePath("-odd name.pdf")});
    }

    void missingDesktopProgramIsReported()
    {
        // Both paths point into the temporary folder and do not exist, so the opener and the mail
        // composer each report ENOENT.
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(m_dir.filePath("no-xdg-open")));
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(m_dir.filePath("no-xdg-email")));
        QCOMPARE(DesktopLauncher::openUrl("https://example.com"), ENOENT);
        QCOMPARE(DesktopLauncher::composeMail({}).error, ENOENT);
    }

    void mailArguments_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("expected");
        const QString attach = m_dir.filePath("policy.pdf");
        // Options come in a fixed order: --utf8 first and the address last. An empty subject, body
        // or attachment leaves its option out, but a body of one blank is still passed.
        QTest::newRow("everything") << "About your \"policy\"" << "Line 1\nLine 2" << attach << "a@b.example"
                                    << QStringList{"--utf8", "--subject", "About your \"policy\"", "--body",
                                                   "Line 1\nLine 2", "--attach", attach, "a@b.example"};
        QTest::newRow("only an address") << "" << "" << "" << "a@b.example"
                                         << QStringList{"--utf8", "a@b.example"};
        QTest::newRow("no address") << "Hello" << " " << "" << ""
                                    << QStringList{"--utf8", "--subject", "Hello", "--body", " "};
        // An address that begins with a dash is passed after --to so that it is not taken for an
        // option.
        QTest::newRow("address like an option") << "" << "" << "" << "-x@b.example"
                                                << QStringList{"--utf8", "--to", "-x@b.example"};
    }

    void mailArguments()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, attachment);
        QFETCH(QString, address);
        QFETCH(QStringList, expected);
        MailMessage message;
        message.subject = subject;
        message.body = body;
        message.attachment = attachment;
        message.recipientAddress = address;
        ArgEcho echo(m_dir.filePath("mail.json"));
        // ArgEcho exits with 4, which shows that composeMail waits for the program and passes its
        // exit code on with error 0.
        echo.exitCode(4);
        const auto result = DesktopLauncher::composeMail(message);
        QCOMPARE(result.error, 0);
        QCOMPARE(result.exitCode, 4);
        QCOMPARE(echo.waitForArgs(), expected);
    }

    void slowMailProgramCountsAsHandedOver()
    {
        ArgEcho echo(m_dir.filePath("slow.json"));
        const QString release = m_dir.filePath("release");
        // ArgEcho waits until the release file exists, so it is still running when composeMail's
        // time limit of 0 ends the wait.
        echo.waitForFile(release);
        const auto result = DesktopLauncher::composeMail({}, 0);
        QCOMPARE(result.error, 0);
        QVERIFY(result.stillRunning);
        // The recorded pid, checked in the process table, shows that the program outlives the call
        // and ends once the release file is made.
        const qint64 pid = echo.waitForRecord().value("pid").toInteger();
        QVERIFY(ProcessTable::startTime(pid).has_value());
        QFile go(release);
        QVERIFY(go.open(QIODevice::WriteOnly));
        QTRY_VERIFY(!ProcessTable::startTime(pid).has_value());
    }
};

ZQX_TEST_CLASS(TestDesktopLauncher)
#include "tst_desktoplauncher.moc"
