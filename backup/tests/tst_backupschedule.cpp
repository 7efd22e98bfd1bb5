/*
 * Tests for the backup schedule settings and the commands that start scheduled backups.
 * `ScheduleSettings::validate()` is checked for its exact user messages, and `write()`/`read()`
 * for a round trip of a folder name full of shell and systemd special characters. The generated
 * cron line is run through /bin/sh, and the systemd service's ExecStart is split the way systemd
 * would split it. In both cases the `ArgEcho` helper, copied to an awkward path, must receive
 * exactly "AUTO" and the settings path. `mergeCrontab` is checked to keep foreign lines and hold
 * one block of its own.
 */
#include "TestRegistry.h"
#include "ArgEcho.h"
#include "backup/BackupSchedule.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

namespace {

// Builds settings from the given folder plus fixed values. The rows below that expect an empty
// message show these values pass `validate()` when the folder exists, so each test changes one
// field and the message it gets is about that field alone.
ScheduleSettings validSettings(const QString &folder)
{
    ScheduleSettings s;
    s.destination = folder;
    s.retention = QStringLiteral("7");
    s.manager = QStringLiteral("JS");
    s.time = QStringLiteral("02:00");
    return s;
}

// The expected messages are compared as whole strings, so any change to the wording inside
// `validate()` has to be repeated here.
const QString HHMM = QStringLiteral("Please enter the backup time as HH:MM, e.g. 02:00.");
const QString Invalid = QStringLiteral("Invalid hour/minute. Please enter the backup time as HH:MM, e.g. 02:00 (hours "
                                       "00-23, minutes 00-59).");
const QString Retention = QStringLiteral("Please enter a whole number of 1 or more for the retention value.");

// A folder whose name has blanks, quotes, a percent sign and a dollar.
QString awkwardFolder(const QTemporaryDir &root)
{
    // The name holds a blank, which splits words when unquoted, a single and a double quote, a
    // `%`, which is special to cron and systemd, and a `$`, which is special to the shell and
    // systemd. `mkpath` also creates any missing parents.
    const QString dir = root.filePath(QStringLiteral("Agency's \"Backups\" 100% $HOME"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestBackupSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a time and a retention with the exact message `validate()` must return; an
    // empty message means valid. Hour 24 with minute 00 gets the range message, but 24:15 gets a
    // hint to write 00:15. A one-digit hour or a dash gets the HH:MM message, letters get the
    // format message, and blanks around both values are accepted.
    void validation_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("retention");
        QTest::addColumn<QString>("message");
        QTest::newRow("24:00") << "24:00" << "7" << Invalid;
        QTest::newRow("24:15") << "24:15" << "7" << "To enter minutes after midnight use 00:MM, e.g. 00:15.";
        QTest::newRow("2:00") << "2:00" << "7" << HHMM;
        QTest::newRow("02-00") << "02-00" << "7" << HHMM;
        QTest::newRow("ab:cd") << "ab:cd" << "7"
                               << "Incorrect time format. Please enter the backup time as HH:MM, e.g. 02:00.";
        QTest::newRow("12:60") << "12:60" << "7" << Invalid;
        QTest::newRow("count 0") << "02:00" << "0" << Retention;
        QTest::newRow("count abc") << "02:00" << "abc" << Retention;
        QTest::newRow("count -3") << "02:00" << "-3" << Retention;
        QTest::newRow("00:15") << "00:15" << "7" << "";
        QTest::newRow("23:59 with blanks") << " 23:59 " << " 30 " << "";
    }
    // The temporary directory exists for the whole test, so the destination check passes and only
    // the row's time and retention can produce a message.
    void validation()
    {
        QFETCH(QString, time);
        QFETCH(QString, retention);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ScheduleSettings s = validSettings(dir.path());
        s.time = time;
        s.retention = retention;
        QCOMPARE(s.validate(), message);
    }

    // Three failures in turn. A destination of only spaces counts as no destination. A path inside
    // the temporary folder that was never created counts as missing. A manager of one space counts
    // as nobody to notify. Each step repairs the field it tested, so the next check sees only one
    // bad field.
    void destinationAndUserChecks()
    {
        QTemporaryDir dir;
        ScheduleSettings s = validSettings(QStringLiteral("  "));
        QCOMPARE(s.validate(), QStringLiteral("Please choose a backup destination folder."));
        s.destination = dir.filePath(QStringLiteral("missing"));
        QCOMPARE(s.validate(), QStringLiteral("That destination folder does not exist. Please choose an existing folder."));
        s.destination = dir.path();
        s.manager = QStringLiteral(" ");
        QCOMPARE(s.validate(), QStringLiteral("Please enter who should be notified of backup results."));
    }

    // Writes the settings to an INI file in the temporary root and reads them back. The
    // destination is the awkward folder, so the stored value must survive its quotes, `%` and `$`
    // unchanged.
    void settingsFileKeepsAwkwardValues()
    {
        QTemporaryDir root;
        ScheduleSettings s = validSettings(awkwardFolder(root));
        s.dated = true;
        s.retention = QStringLiteral("21");
        s.includeDocuments = true;
        s.notifyErrorsOnly = false;
        const QString file = root.filePath(QStringLiteral("ZQX_ConsoleBackup.ini"));
        QVERIFY(s.write(file));
        // The raw bytes are checked separately from `read()`: the file must open with the
        // "[Console Backup]" section and a Host key, and `dated` must be written as "Backup Naming
        // Mode=Dated" after the "Backup Drive" key.
        const QByteArray text = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(text.startsWith("[Console Backup]\nHost="));
        QVERIFY(text.indexOf("Backup Drive=") < text.indexOf("Backup Naming Mode=Dated"));
        const ScheduleSettings back = ScheduleSettings::read(file);
        QCOMPARE(back.destination, s.destination);
        QVERIFY(back.dated);
        QCOMPARE(back.retention, QStringLiteral("21"));
        QVERIFY(back.includeDocuments);
        QVERIFY(!back.notifyErrorsOnly);
        // The time was never changed from `validSettings`, so "02:00" must come back as written.
        QCOMPARE(back.time, QStringLiteral("02:00"));
    }

    // The crontab line, run as cron runs it (by /bin/sh, after turning "\%"
    // into "%"), starts the program with exactly the intended arguments.
    void cronLineRunsTheIntendedCommand()
    {
        QTemporaryDir root;
        const QString folder = awkwardFolder(root);
        // The helper program is copied into the awkward folder under a name with a blank, so both
        // the program path and the settings path need quoting to stay one word each.
        const QString program = folder + QStringLiteral("/ZQX3 Backup");
        QVERIFY(QFile::copy(zqx::test::ArgEcho::program(), program));
        // Owner read, write and execute bits, so /bin/sh can start the copy.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString settings = folder + QStringLiteral("/it's \"the\" file.ini");
        // Hour 2 and minute 5 give the prefix "5 2 * * * ", because cron lists the minute field
        // first; everything after that prefix is the command.
        const QString line = schedule::cronLine(scheduledCommand(program, settings), 2, 5);
        QVERIFY(line.startsWith(QLatin1String("5 2 * * * ")));
        QString command = line.mid(QStringLiteral("5 2 * * * ").size());
        // cron passes a `\%` on as a literal `%`, while an unescaped `%` would end the command.
        // Doing the same replacement here gives the exact text cron hands to the shell.
        command.replace(QStringLiteral("\\%"), QStringLiteral("%"));
        zqx::test::ArgEcho echo(root.filePath(QStringLiteral("record.json")));
        QProcess sh;
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        QVERIFY(sh.waitForFinished(20000));
        // Exactly two arguments, in this order, proves that quoting kept the settings path, with
        // its blank and quotes, as one word.
        QCOMPARE(echo.waitForArgs(), QStringList({QStringLiteral("AUTO"), settings}));
        QCOMPARE(echo.waitForRecord().value(QStringLiteral("program")).toString(), program);
    }

    // The timer's service: systemd accepts the unit, and its command line,
    // unquoted by the rules systemd documents, starts the program with
    // exactly the intended arguments.
    void timerRunsTheIntendedCommand()
    {
        // Both tools are looked up on PATH; without either one the unit cannot be checked, so the
        // test is skipped rather than failed.
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (analyze.isEmpty() || python.isEmpty())
            QSKIP("systemd-analyze and python3 are needed to read the unit back");
        QTemporaryDir root;
        const QString folder = awkwardFolder(root);
        const QString program = folder + QStringLiteral("/ZQX3 Backup");
        QVERIFY(QFile::copy(zqx::test::ArgEcho::program(), program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString settings = folder + QStringLiteral("/it's \"the\" file.ini");
        const QString units = root.filePath(QStringLiteral("units"));
        // An empty return means success. Hour 0 and minute 15 must become the calendar line "*-*-*
        // 00:15:00", and the two unit files are written into the given folder.
        QCOMPARE(installSchedule(scheduledCommand(program, settings), 0, 15, units), QString());
        const QString service = units + QStringLiteral("/zqx3-scheduled-backup.service");
        const QString timer = units + QStringLiteral("/zqx3-scheduled-backup.timer");
        QVERIFY(QFileInfo::exists(service) && QFileInfo::exists(timer));
        QFile t(timer);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QVERIFY(t.readAll().contains("OnCalendar=*-*-* 00:15:00"));

        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        // Output and errors are merged, and only lines naming this service file fail the test, so
        // messages about any other unit are ignored.
        verify.start(analyze, {QStringLiteral("verify"), service});
        QVERIFY(verify.waitForFinished(30000));
        const QString verdict = QString::fromLocal8Bit(verify.readAll());
        QVERIFY2(!verdict.contains(QLatin1String("zqx3-scheduled-backup.service:")), qPrintable(verdict));

        // ExecStart read back: shlex's POSIX rules agree with systemd's for
        // double quotes with \" and \\; then systemd's "$$" and "%%".
        QString exec;
        QFile f(service);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The text after the 10-character "ExecStart=" prefix is kept; if the file has several
        // such lines, the last one wins.
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("ExecStart="))
                exec = QString::fromUtf8(l.mid(10));
        QProcess py;
        // Python's `shlex.split` splits the line, then each word has "$$" turned into "$" and "%%"
        // into "%". The resulting list comes back as JSON on standard output.
        py.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import json,shlex,sys;"
                                         "print(json.dumps([w.replace('$$','$').replace('%%','%') for w in "
                                         "shlex.split(sys.argv[1])]))"),
                          exec});
        QVERIFY(py.waitForFinished(20000));
        const QJsonArray words = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
        QStringList argv;
        for (const QJsonValue &w : words)
            argv << w.toString();
        // At least a program and one argument are needed; on failure the raw ExecStart text is
        // printed.
        QVERIFY2(argv.size() >= 2, qPrintable(exec));
        zqx::test::ArgEcho echo(root.filePath(QStringLiteral("record.json")));
        QProcess run;
        // The split words are started directly, with no shell in between, so only the
        // systemd-style unquoting above has shaped them.
        run.start(argv.first(), argv.mid(1));
        QVERIFY(run.waitForFinished(20000));
        QCOMPARE(echo.waitForArgs(), QStringList({QStringLiteral("AUTO"), settings}));
        QCOMPARE(echo.waitForRecord().value(QStringLiteral("program")).toString(), program);
    }

    // Merging into a crontab with a MAILTO line and a foreign job, then merging again with a new
    // time, must keep the foreign lines at the top unchanged. It must also leave the marker text
    // exactly once and hold only the newer 4:30 line, with the program and argument each in single
    // quotes.
    void crontabKeepsOtherLinesAndReplacesOurs()
    {
        const QString ours = schedule::cronLine({QStringLiteral("/opt/zqx/ZQX3Backup"), QStringLiteral("AUTO")}, 3, 0);
        const QString first = schedule::mergeCrontab(QStringLiteral("MAILTO=x\n0 1 * * * other\n"), ours);
        const QString second = schedule::mergeCrontab(first, schedule::cronLine({QStringLiteral("/opt/zqx/ZQX3Backup"), QStringLiteral("AUTO")}, 4, 30));
        QCOMPARE(second.count(QStringLiteral("ZQX3 Scheduled Database Backup")), 1);
        QVERIFY(second.contains(QLatin1String("30 4 * * * '/opt/zqx/ZQX3Backup' 'AUTO'")));
        QVERIFY(second.startsWith(QLatin1String("MAILTO=x\n0 1 * * * other\n")));
    }
};

ZQX_TEST_CLASS(TestBackupSchedule)
#include "tst_backupschedule.moc"
