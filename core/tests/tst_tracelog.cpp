/*
 * Tests the trace log. InitTrace checks once whether the switch file ZQX_Debug.txt exists in the
 * user data folder, and that decides whether WriteLog writes anything. When logging is on, a fresh
 * log is started with a banner naming the program and a "Logging started" line, and the user is
 * told once through the notice callback. Each test runs in its own ScopedUserDataDir. logLines and
 * messageOf read the file at TraceLogFilePath and strip the timestamp from each line.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/TraceLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Notice
{
    QString caption;
    QString text;
};

// A log that is missing or cannot be opened gives an empty list. The empty entry after the final
// newline is dropped, so "a\nb\n" gives two lines.
QStringList logLines()
{
    QFile file(zqx::TraceLogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when QFile goes out of scope at the end of this helper.
    file.write(content);
}

// "mm/dd/yyyy hh:nn:ss.zzz - message"; returns the message, or a null string
// when the line does not have that form or its time is no real time.
QString messageOf(const QString &line)
{
    // The pattern is compiled only once. It accepts digits such as month 13, so the parse below
    // rejects times that do not exist.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d\.\d\d\d) - (.*)$)"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return {};
    if (!QDateTime::fromString(m.captured(1), QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz")).isValid())
        return {};
    return m.captured(2);
}

} // namespace

class TestTraceLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutSwitchFileNothingIsWrittenOrDeleted_data()
    {
        QTest::addColumn<bool>("oldLogExists");
        QTest::newRow("no old log") << false;
        QTest::newRow("old log kept") << true;
    }
    // Without the switch file, no notice is shown, no log is created, and an existing log is left
    // untouched.
    void withoutSwitchFileNothingIsWrittenOrDeleted()
    {
        QFETCH(bool, oldLogExists);
        zqx::test::ScopedUserDataDir dir;
        if (oldLogExists)
            writeFile(zqx::TraceLogFilePath(), "old line\n");
        QList<Notice> notices;
        zqx::InitTrace(QStringLiteral("ZQX3.EXE"), [&](const QString &c, const QString &t) { notices.append({c, t}); });
        zqx::WriteLog(QStringLiteral("a message"));

        QVERIFY(notices.isEmpty());
        QCOMPARE(QFile::exists(zqx::TraceLogFilePath()), oldLogExists);
        if (oldLogExists)
            QCOMPARE(logLines(), QStringList{QStringLiteral("old line")});
    }

    void switchFileStartsANewLogAndTellsTheUser()
    {
        zqx::test::ScopedUserDataDir dir;
        // dir.path() ends with a separator, since the file name is appended directly. The switch
        // file's content is irrelevant; an empty file is enough.
        writeFile(dir.path() + QStringLiteral("ZQX_Debug.txt"), "");
        writeFile(dir.path() + QStringLiteral("ZQX_Main_App.log"), "old line\n");
        QList<Notice> notices;
        zqx::InitTrace(QStringLiteral("ZQX3.EXE"), [&](const QString &c, const QString &t) { notices.append({c, t}); });
        zqx::WriteLog(QStringLiteral("ConnectToDatabase procedure started."));

        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0].caption, QStringLiteral("Diagnostic Logging On"));
        QCOMPARE(notices[0].text, QStringLiteral("To turn off Diagnostic Logging, Delete this file:\n\n") + dir.path()
                     + QStringLiteral("ZQX_Debug.txt"));

        const QStringList lines = logLines();
        // The expected lines are the banner, "Logging started" and the message. The "old line"
        // left from before is not among them.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(messageOf(lines[0]), QStringLiteral("=============== ZQX3.EXE ==============="));
        QCOMPARE(messageOf(lines[1]), QStringLiteral("Logging started"));
        QCOMPARE(messageOf(lines[2]), QStringLiteral("ConnectToDatabase procedure started."));
    }

    void bannerNamesTheProgram()
    {
        zqx::test::ScopedUserDataDir dir;
        writeFile(dir.path() + QStringLiteral("ZQX_Debug.txt"), "anything");
        zqx::InitTrace(QStringLiteral("ZQXIMG.EXE"));
        const QStringList lines = logLines();
        QVERIFY(!lines.isEmpty());
        QCOMPARE(messageOf(lines[0]), QStringLiteral("=============== ZQXIMG.EXE ==============="));
    }

    void lineKeepsTheMessageAsGiven_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QStringLiteral("Startup Initialization: InitializeRegistryForNewInstalls");
        QTest::newRow("blanks at both ends") << QStringLiteral("  two blanks and one at the end ");
        QTest::newRow("empty") << QString();
        QTest::newRow("beyond ASCII") << QStringLiteral("O\u2019Brien \u00e9t\u00e9");
    }
    void lineKeepsTheMessageAsGiven()
    {
        QFETCH(QString, message);
        zqx::test::ScopedUserDataDir dir;
        writeFile(dir.path() + QStringLiteral("ZQX_Debug.txt"), "");
        zqx::InitTrace(QStringLiteral("ZQX3.EXE"));
        zqx::WriteLog(message);
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        // A null message is expected back as an empty string after the separator.
        QCOMPARE(messageOf(lines[2]), message.isNull() ? QStringLiteral("") : message);
    }

    // Logging is fixed when InitTrace is called. Creating the switch file afterwards does not turn
    // it on, and deleting it afterwards does not turn it off. The three lines are the second
    // start's banner, "Logging started" and "still traced"; "not traced" never appears.
    void stateIsFixedAtStart()
    {
        zqx::test::ScopedUserDataDir dir;
        const QString switchFile = dir.path() + QStringLiteral("ZQX_Debug.txt");

        zqx::InitTrace(QStringLiteral("ZQX3.EXE"));
        writeFile(switchFile, "");
        zqx::WriteLog(QStringLiteral("not traced"));
        QVERIFY(!QFile::exists(zqx::TraceLogFilePath()));

        zqx::InitTrace(QStringLiteral("ZQX3.EXE"));
        QVERIFY(QFile::remove(switchFile));
        zqx::WriteLog(QStringLiteral("still traced"));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(messageOf(lines[2]), QStringLiteral("still traced"));
    }

    void unwritableLogLosesOnlyThatLine()
    {
        zqx::test::ScopedUserDataDir dir;
        writeFile(dir.path() + QStringLiteral("ZQX_Debug.txt"), "");
        zqx::InitTrace(QStringLiteral("ZQX3.EXE"));
        // The removal succeeds only because InitTrace created the log.
        QVERIFY(QFile::remove(zqx::TraceLogFilePath()));
        // A folder with the log's name makes the next write fail. A throw from WriteLog would fail
        // this test.
        QVERIFY(QDir().mkpath(zqx::TraceLogFilePath())); // a folder where the log should be
        zqx::WriteLog(QStringLiteral("lost"));
        QVERIFY(QDir().rmdir(zqx::TraceLogFilePath()));
        zqx::WriteLog(QStringLiteral("next"));
        const QStringList lines = logLines();
        // Once the folder is gone, the next write recreates the file holding only "next". The
        // banner is not written again, and the lost line is not recovered.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(messageOf(lines[0]), QStringLiteral("next"));
    }
};

ZQX_TEST_CLASS(TestTraceLog)
#include "tst_tracelog.moc"
