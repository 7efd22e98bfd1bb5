/*
 * Runs the built Dunmeral program as a separate process with a temporary home folder for each
 * test, then checks its exit code, its output streams and the INI settings it leaves behind. Each
 * run gets its own config and data folders through XDG variables, and three inherited variables
 * are removed, so settings on the test machine are neither read nor changed. The settings are read
 * back with QSettings straight from the file rather than through the program's own code, so a test
 * fails if they land anywhere else.
 */
#include "TestRegistry.h"
#include "core/app/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One run of the built program as its own process, with settings and data
// folders of its own.
struct Run
{
    // Stays -1 when the process did not start, did not end in time or crashed.
    int exitCode = -1;
    QString out;
    QString err;
};

Run runDunmeral(const QTemporaryDir &home, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropped from the inherited environment so a value set on the test machine does not reach the
    // run.
    for (const char *name : {"ZQX_DATA_DIR", "ZQX_INSTALL_SETTINGS", "FIREBIRD"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess process;
    process.setProcessEnvironment(env);
    // programDir() is joined without a separator, so the tool is looked for beside the test
    // program.
    process.start(zqx::paths::programDir() + QStringLiteral("Dunmeral"), arguments);
    Run run;
    // Waits up to five minutes; on a timeout the process is killed and the reason is put into err
    // with exitCode still -1.
    if (!process.waitForStarted() || !process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not start or did not end: ") + process.errorString();
        return run;
    }
    // A crash counts as -1, so checks for exit code 0 or 1 both fail.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString settingsFile(const QTemporaryDir &home)
{
    // The INI file the run's user settings are written to, below the temporary config folder.
    return home.filePath(QStringLiteral("config/Morvane, Inc./Orvello Version 3.ini"));
}

QString stored(const QTemporaryDir &home, const QString &name)
{
    QSettings settings(settingsFile(home), QSettings::IniFormat);
    // Keys sit in the "Data Connection" group; a missing key reads as an empty string.
    return settings.value(QStringLiteral("Data Connection/") + name).toString();
}

} // namespace

class TestDunmeralCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createsAnEmbeddedDatabase()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("agency/ZQX3.FDB"));
        const Run run = runDunmeral(home, {QStringLiteral("--embedded"), file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.err.isEmpty());
        QVERIFY(QFileInfo(file).size() > 0);
        // An embedded creation also leaves a second file, ZQX3REPT.FDB, beside the main one.
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("agency/ZQX3REPT.FDB"))));
        QCOMPARE(stored(home, QStringLiteral("Host")), QStringLiteral("EMBEDDED"));
        QCOMPARE(stored(home, QStringLiteral("Alias")), file);
        // Without --port the stored port is 3050.
        QCOMPARE(stored(home, QStringLiteral("Port")), QStringLiteral("3050"));
        // The passwords were made for this installation, readable by its owner only.
        const QFileInfo install(home.filePath(QStringLiteral("config/Morvane, Inc./ZQX Installation.ini")));
        QVERIFY(install.exists());
        // Masks the group and other read bits; the result must have none set.
        QCOMPARE(install.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // Run again on the same file: refused, nothing replaced.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Run again = runDunmeral(home, {QStringLiteral("--embedded"), file});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains(QStringLiteral("already exists")), qPrintable(again.err));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The refused run must leave the file byte for byte unchanged.
        QVERIFY(f.readAll() == before);
    }

    void setOnlyWritesTheSettingsAndCreatesNothing()
    {
        QTemporaryDir home;
        // With --set-only no server has to be reached; only the settings are written.
        const Run run = runDunmeral(home, {QStringLiteral("--set-only"), QStringLiteral("--server"),
                                           QStringLiteral("agency-server"), QStringLiteral("--port"),
                                           QStringLiteral("3051"), QStringLiteral("--path"),
                                           QStringLiteral("/srv/zqx/ZQX3.FDB")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(stored(home, QStringLiteral("Host")), QStringLiteral("agency-server"));
        QCOMPARE(stored(home, QStringLiteral("Port")), QStringLiteral("3051"));
        QCOMPARE(stored(home, QStringLiteral("Alias")), QStringLiteral("/srv/zqx/ZQX3.FDB"));
    }

    void badArgumentsExitWithAMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option";
        QTest::newRow("missing value") << QStringList{"--embedded"} << "Missing value";
        // A lone --set-only gives neither kind and fails the either-or check.
        QTest::newRow("neither") << QStringList{"--set-only"} << "either --embedded";
        QTest::newRow("both") << QStringList{"--embedded", "/tmp/a.fdb", "--server", "h", "--path", "/a.fdb"}
                              << "either --embedded";
        QTest::newRow("server without path") << QStringList{"--server", "h"} << "needs --path";
        // The message for a bad port does not come from argument parsing; this row gets past the
        // option checks, so the refusal comes later.
        QTest::newRow("bad port") << QStringList{"--set-only", "--server", "h", "--port", "x", "--path", "/a.fdb"}
                                  << "is not a number";
        QTest::newRow("stray word") << QStringList{"--embedded", "/tmp/a.fdb", "extra"} << "Unexpected argument";
    }
    void badArgumentsExitWithAMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir home;
        const Run run = runDunmeral(home, arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("Dunmeral: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No refusal, even the late one for a bad port, may have written a host to the settings.
        QVERIFY(stored(home, QStringLiteral("Host")).isEmpty());
    }

    void helpExitsZero()
    {
        QTemporaryDir home;
        const Run run = runDunmeral(home, {QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        // The help text goes to standard output, not to the error stream.
        QVERIFY(run.out.contains(QStringLiteral("--embedded PATH")));
    }
};

ZQX_TEST_CLASS(TestDunmeralCommandLine)
#include "tst_dunmeralcommandline.moc"
