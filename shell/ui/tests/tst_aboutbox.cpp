/*
 * Tests the about box: its text helpers for host, connection count and build date, the labels a
 * shown box fills from the session, the contact labels' e-mail launch, the web address click, and
 * the three-question hidden maintenance start. The maker's contact settings are written once into
 * a machine settings file in a temporary directory, and each test resets the session and points
 * the program folder at that directory. Messages go to a recording service with answers queued in
 * advance, and external programs are replaced by an argument echo or a small shell script so their
 * effects can be checked.
 */
#include "ArgEcho.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/SessionState.h"
#include "platform/SettingsStore.h"
#include "shell/ui/AboutBox.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::platform::StoredValue;
using zqx::platform::ValueKind;
using zqx::test::ArgEcho;
using zqx::test::RecordingMessageService;

// Lets data rows carry ServiceResult values through QTest columns.
Q_DECLARE_METATYPE(zqx::ServiceResult)

class TestAboutBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Every file the tests write lives in this directory.
        QVERIFY(m_dir.isValid());
        // The makers' contact details are computer-wide settings.
        qputenv("ZQX_MACHINE_SETTINGS", QFile::encodeName(m_dir.filePath(QStringLiteral("machine.ini"))));
        // Built only after the variable above points the machine settings at a file in the
        // temporary directory.
        SettingsStore machine(SettingsRoot::Machine);
        const QString section = QString::fromLatin1(MakerContactSection);
        auto text = [](const char *value) { return StoredValue{ValueKind::String, QString::fromUtf8(value)}; };
        QVERIFY(machine.write(section, QStringLiteral("Sales E-mail"), text("sales@maker.example")));
        QVERIFY(machine.write(section, QStringLiteral("Support E-mail"), text("help@maker.example")));
        QVERIFY(machine.write(section, QStringLiteral("Web Site"), text("https://maker.example/")));
        QVERIFY(machine.write(section, QStringLiteral("Telephone"), text("555-0100")));
    }

    void init()
    {
        // Each test starts from a fresh session, with the program folder pointed at the temporary
        // directory.
        ResetSessionState();
        paths::setProgramDir(m_dir.path());
        // Only the hidden start test installs the tool, so each test begins without it.
        QFile::remove(m_dir.filePath(QString::fromLatin1(AboutBox::GeneratorToolName)));
    }

    void cleanupTestCase()
    {
        paths::setProgramDir({});
        qunsetenv("ZQX_MACHINE_SETTINGS");
        // Both variables are removed so they do not outlast this test class.
        qunsetenv("ZQX_XDG_EMAIL");
    }

    void hostLine_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("text");
        // Names are upper-cased and only the local names gain the host note; the loopback address
        // is shown as given.
        QTest::newRow("this computer") << "localhost" << "LOCALHOST (this computer is the host).";
        QTest::newRow("embedded file") << "Embedded" << "EMBEDDED (this computer is the host).";
        QTest::newRow("agency server") << "office-srv" << "OFFICE-SRV";
        QTest::newRow("local address is not the name") << "127.0.0.1" << "127.0.0.1";
    }

    void hostLine()
    {
        QFETCH(QString, host);
        QFETCH(QString, text);
        QCOMPARE(AboutBox::HostText(host), text);
    }

    void connectionsLine_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // One and two are spelled out; larger counts use digits.
        QTest::newRow("one") << 1 << "Database connections: one active connection.";
        QTest::newRow("two") << 2 << "Database connections: two active connections.";
        QTest::newRow("twelve") << 12 << "Database connections: 12 active connections.";
    }

    void connectionsLine()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(AboutBox::ConnectionsText(count), text);
    }

    void buildDateOfTheProgramFile_data()
    {
        QTest::addColumn<QDateTime>("stamp"); // invalid: no file
        QTest::addColumn<QString>("text");
        // Month and day without leading zeros, three spaces, then a 12-hour time with zero-padded
        // minutes and lower-case am or pm.
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 7), QTime(14, 5)) << "Build Date: 3/7/2024   2:05 pm";
        QTest::newRow("morning") << QDateTime(QDate(2023, 11, 21), QTime(9, 30)) << "Build Date: 11/21/2023   9:30 am";
        // Without a file only the label's prefix remains.
        QTest::newRow("no file") << QDateTime() << "Build Date: ";
    }

    void buildDateOfTheProgramFile()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(QString, text);
        const QString path = m_dir.filePath(QStringLiteral("ZQX3-built"));
        // Removed first so the no file row never sees a file left by an earlier row.
        QFile::remove(path);
        if (stamp.isValid()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Only the modification time matters, so the file stays empty.
            QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        QCOMPARE(AboutBox::BuildDateText(path), text);
    }

    // The box's facts from the session: paths without their trailing
    // delimiter (the data path in lower case, its hint as it is), the host
    // line, and in the cloud the configuration hidden and other captions.
    void boxShowsTheSessionFacts_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("web");
        QTest::newRow("office") << false << "About" << "ZQX Orvello" << "https://maker.example/";
        QTest::newRow("cloud") << true << "About ZQX Orvello" << "ZQX Orvello (running in the cloud)" << "ZQX Website";
    }

    void boxShowsTheSessionFacts()
    {
        QFETCH(bool, cloud);
        QFETCH(QString, caption);
        QFETCH(QString, product);
        QFETCH(QString, web);
        // The session fields are set before the box is constructed; the mixed-case data path with
        // a trailing delimiter exercises both the trimming and the lower-casing.
        Session.CloudMode = cloud;
        Session.DataPath = QStringLiteral("/srv/Agency/Data/");
        Session.ProgramDir = QStringLiteral("/opt/ZQX/bin/");
        Session.DBHost = QStringLiteral("localhost");
        Session.ProgramVersion = QStringLiteral("3.12.4.0");
        // The argument 2 is what the connections line reports as two active connections.
        AboutBox box(2);
        // Shown so that isVisible below reflects the group's own visibility; children of an
        // unshown box always report hidden.
        box.show();
        QCOMPARE(box.windowTitle(), caption);
        QCOMPARE(label(box, "lblProduct")->text(), product);
        QCOMPARE(label(box, "lblWebAddress")->text(), web);
        QCOMPARE(label(box, "lblDataPath")->text(), QStringLiteral("/srv/agency/data"));
        QCOMPARE(label(box, "lblDataPath")->toolTip(), QStringLiteral("/srv/Agency/Data"));
        QCOMPARE(label(box, "lblProgramPath")->text(), QStringLiteral("/opt/ZQX/bin"));
        QCOMPARE(label(box, "lblHost")->text(), QStringLiteral("LOCALHOST (this computer is the host)."));
        QCOMPARE(label(box, "lblConnections")->text(), QStringLiteral("Database connections: two active connections."));
        QCOMPARE(label(box, "lblVersion")->text(), QStringLiteral("Version 3.12.4.0"));
        // Only the prefix is checked because the rest depends on how long the program has run.
        QVERIFY(label(box, "lblUptime")->text().startsWith(QStringLiteral("It's been ")));
        QVERIFY(label(box, "lblMakerAddress")->text().contains(QStringLiteral("555-0100")));
        QCOMPARE(box.findChild<QGroupBox *>(QStringLiteral("grpConfiguration"))->isVisible(), !cloud);
    }

    // The contact labels hand a new e-mail to the desktop's mail program.
    void contactLabelComposesMail_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QStringList>("arguments");
        // Payment and training questions go to the sales address with a one-space body; support
        // goes to the support address with a fixed notice.
        QTest::newRow("payment")
            << 1 << QStringList{"--utf8", "--subject", "Payment or Software License question", "--body", " ",
                                "sales@maker.example"};
        QTest::newRow("training")
            << 2 << QStringList{"--utf8", "--subject", "Training or operation question", "--body", " ",
                                "sales@maker.example"};
        QTest::newRow("support")
            << 3 << QStringList{"--utf8", "--subject", "Technical support question", "--body",
                                "I understand that non-technical questions directed to technical support may go "
                                "unanswered for an undetermined period of time.",
                                "help@maker.example"};
    }

    void contactLabelComposesMail()
    {
        QFETCH(int, tag);
        QFETCH(QStringList, arguments);
        // The mail program variable points at the argument echo, which records the arguments it is
        // started with.
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(ArgEcho::program()));
        // One file per tag so the rows never read each other's arguments.
        ArgEcho echo(m_dir.filePath(QStringLiteral("mail-%1.json").arg(tag)));
        RecordingMessageService messages;
        test::ScopedMessageService scope(&messages);
        AboutBox box(1);
        QVERIFY(box.ContactClick(tag));
        QCOMPARE(echo.waitForArgs(), arguments);
        // A successful launch shows no message at all.
        QVERIFY(messages.requests().isEmpty());
    }

    void contactWithoutMailProgramSaysSo()
    {
        // Points at a file that is never created, so the launch fails.
        qputenv("ZQX_XDG_EMAIL", QFile::encodeName(m_dir.filePath(QStringLiteral("no-mail-program"))));
        RecordingMessageService messages;
        test::ScopedMessageService scope(&messages);
        AboutBox box(1);
        // The failure returns false and shows exactly one error message.
        QVERIFY(!box.ContactClick(3));
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text,
                 QStringLiteral("An error occured while trying to launch your email program."));
        QCOMPARE(messages.requests().first().kind, int(mtError));
    }

    void webAddressOpensAndCloses_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("result");
        QTest::newRow("opened") << true << 0 << int(QDialog::Accepted);
        QTest::newRow("failed") << false << 1 << int(QDialog::Rejected);
    }

    void webAddressOpensAndCloses()
    {
        QFETCH(bool, opens);
        QFETCH(int, messages);
        QFETCH(int, result);
        RecordingMessageService shown;
        test::ScopedMessageService scope(&shown);
        AboutBox box(1);
        QStringList opened;
        // Replaces the opening of the address so no browser starts; the lambda records the address
        // and reports the row's outcome.
        box.openWebAddress = [&](const QString &url) {
            opened << url;
            return opens;
        };
        // Rejected beforehand, so Accepted afterwards can only come from the click closing the
        // box.
        box.setResult(QDialog::Rejected);
        box.WebAddressClick();
        QCOMPARE(opened, QStringList{"https://maker.example/"});
        QCOMPARE(int(shown.requests().size()), messages);
        QCOMPARE(box.result(), result);
    }

    // Three Yes answers start the tool from the program folder; any No stops
    // before it; without the tool the user is told it is not available.
    void hiddenStartAsksThreeTimes_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("toolInstalled");
        QTest::addColumn<int>("questions");
        QTest::addColumn<ServiceResult>("result");
        // Each row queues answers up to the first non-Yes; closing the third question with
        // mrCancel counts the same as No.
        QTest::newRow("no at first") << QList<int>{mrNo} << true << 1 << ServiceResult::Cancelled;
        QTest::newRow("no at second") << QList<int>{mrYes, mrNo} << true << 2 << ServiceResult::Cancelled;
        QTest::newRow("no at third") << QList<int>{mrYes, mrYes, mrNo} << true << 3 << ServiceResult::Cancelled;
        QTest::newRow("closed at third") << QList<int>{mrYes, mrYes, mrCancel} << true << 3
                                         << ServiceResult::Cancelled;
        QTest::newRow("three yes") << QList<int>{mrYes, mrYes, mrYes} << true << 3 << ServiceResult::Done;
        QTest::newRow("three yes, no tool") << QList<int>{mrYes, mrYes, mrYes} << false << 3
                                            << ServiceResult::NotAvailable;
    }

    void hiddenStartAsksThreeTimes()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, toolInstalled);
        QFETCH(int, questions);
        QFETCH(ServiceResult, result);
        const QString tool = m_dir.filePath(QString::fromLatin1(AboutBox::GeneratorToolName));
        const QString ran = m_dir.filePath(QStringLiteral("tool-ran"));
        QFile::remove(ran);
        if (toolInstalled) {
            QFile script(tool);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // The tool is a shell script that creates the marker file, so a run can be detected.
            script.write("#!/bin/sh\ntouch '" + QFile::encodeName(ran) + "'\n");
            script.close();
            // Owner execute permission lets the script be started.
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        RecordingMessageService messages;
        for (int answer : answers)
            messages.queueAnswer(answer);
        // Any message after the queued answers, such as the missing tool notice, gets OK.
        messages.setDefaultAnswer(mrOk);
        test::ScopedMessageService scope(&messages);
        AboutBox box(1);
        QCOMPARE(box.HiddenMaintenanceStart(), result);
        const QList<MessageRequest> shown = messages.requests();
        // Checked first so the indexed reads below stay in range.
        QVERIFY(shown.size() >= questions);
        QCOMPARE(shown.at(0).title, QStringLiteral("WARNING!!! "));
        if (questions >= 2)
            QCOMPARE(shown.at(1).caption, QStringLiteral("ZQX: CAUTION"));
        if (questions >= 3)
            QCOMPARE(shown.at(2).title, QStringLiteral("URGENT WARNING!"));
        for (int i = 0; i < questions; ++i)
            QCOMPARE(shown.at(i).buttons, TaskDialogButtons(tcbYes | tcbNo));
        // Only the missing tool adds a message after the questions.
        QCOMPARE(int(shown.size()), questions + (result == ServiceResult::NotAvailable ? 1 : 0));
        // The tool runs as a separate process, so the marker is awaited for up to 20 seconds; in
        // the other rows it must never appear.
        if (result == ServiceResult::Done)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ran), 20000);
        else
            QVERIFY(!QFile::exists(ran));
    }

private:
    static QLabel *label(QWidget &box, const char *name)
    {
        auto *found = box.findChild<QLabel *>(QString::fromLatin1(name));
        // qFatal ends the test run, so callers never receive null.
        if (!found)
            qFatal("no label %s", name);
        return found;
    }

    QTemporaryDir m_dir;
};

ZQX_TEST_CLASS(TestAboutBox)
#include "tst_aboutbox.moc"
