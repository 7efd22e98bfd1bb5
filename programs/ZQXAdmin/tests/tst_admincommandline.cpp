/*
 * Runs the built ZQXAdmin as a separate process with its command-line options against a copy of
 * the installer's database, then checks the PRODUCERS table directly. initTestCase() prepares one
 * temporary home whose settings point at that copy, and the test functions share it in order.
 * addsTheFirstUser() adds user ABC. refusals() then checks that each refused call leaves no
 * partial row behind. hashMatches() recomputes a stored hash to prove it was made from the text in
 * the password file.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/data/DataModule.h"
#include "core/app/SessionState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using zqx::test::TestDatabase;

namespace {

struct Run
{
    // -1 means the process crashed, was killed or never ran.
    int exitCode = -1;
    QString err;
};

// One run of a built program as its own process, with settings and data
// folders of its own in `home`.
Run runProgram(const QTemporaryDir &home, const QString &program, const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These variables are removed so that the child finds its settings and data only through the
    // XDG folders set below.
    for (const char *name : {"ZQX_DATA_DIR", "ZQX_INSTALL_SETTINGS", "FIREBIRD"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(zqx::paths::programDir() + program, arguments);
    Run run;
    // The child gets two minutes. A child that hangs is killed and reported through err, with
    // exitCode left at -1.
    if (!process.waitForStarted() || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not start or did not end: ") + process.errorString();
        return run;
    }
    // A crash counts as -1, never as a real exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // True only when the whole content was written.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Whether the stored value is the hash of `password` in the login's form.
bool hashMatches(const QString &stored, const QString &password)
{
    // The expected form has four '$'-separated parts: algorithm name, iteration count, base64 salt
    // and base64 key. Anything else does not match.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2-sha256"))
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts.at(3).toLatin1());
    // Requires a 16-byte salt and a 32-byte key. It then derives PBKDF2-SHA256 from the UTF-8
    // password with the stored salt and count and compares the result with the stored key.
    return salt.size() == 16 && key.size() == 32
           && QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                 parts.at(1).toInt(), 32)
                  == key;
}

} // namespace

class TestAdminCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The tests need a database engine; an empty root fails them at once.
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        m_home = std::make_unique<QTemporaryDir>();
        m_file = m_home->filePath(QStringLiteral("ZQX3.FDB"));
        // A new agency: the installer's schema, no user yet, and this user's
        // settings pointing at it.
        QVERIFY(QFile::copy(qEnvironmentVariable("ZQX_TEST_BASE_SCHEMA_DB"), m_file));
        // QFile::copy keeps the source's permissions, and the program must be able to write to
        // this file.
        QFile(m_file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // Runs Dunmeral with --set-only and --embedded so that the temporary home's settings name
        // m_file.
        const Run set = runProgram(*m_home, QStringLiteral("Dunmeral"), {"--set-only", "--embedded", m_file});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        m_passwordFile = m_home->filePath(QStringLiteral("password.txt"));
        // The trailing line end checks that the program reads the password without it.
        QVERIFY(writeFile(m_passwordFile, "s3cret pass\n"));
    }
    void cleanupTestCase() { m_home.reset(); }

    // The first user of a new agency, with every right and a hashed
    // password; the main program's start-up then finds a user to log in.
    void addsTheFirstUser()
    {
        // The id is given in lower case, and the name contains an apostrophe that must be stored
        // exactly as given.
        const Run run = runProgram(*m_home, QStringLiteral("ZQXAdmin"),
                                   {"--add-user", "abc", "--name", "Ann O'Neil", "--password-file", m_passwordFile,
                                    "--all-rights"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        {
            QSqlDatabase db = TestDatabase::open(QStringLiteral("admin_check"), m_file);
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT PK_PRODUCERS, PRODUCERNAME, STATUS, PW, BNEW, BGLOBALADMIN, BRENEWALREPT, "
                           "USER_FOR_LOGGING FROM PRODUCERS"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ABC"));
            QCOMPARE(q.value(1).toString(), QStringLiteral("Ann O'Neil"));
            QCOMPARE(q.value(2).toString(), QStringLiteral("F"));
            const QString pw = q.value(3).toString();
            // The stored hash must carry 120000 iterations.
            QVERIFY2(pw.startsWith(QLatin1String("pbkdf2-sha256$120000$")), qPrintable(pw));
            QVERIFY(hashMatches(pw, QStringLiteral("s3cret pass")));
            // Proves the newline from the file did not become part of the password.
            QVERIFY(!hashMatches(pw, QStringLiteral("s3cret pass\n")));
            QCOMPARE(q.value(4).toString().trimmed(), QStringLiteral("Y"));
            QCOMPARE(q.value(5).toString().trimmed(), QStringLiteral("Y"));
            QCOMPARE(q.value(6).toString().trimmed(), QStringLiteral("Y"));
            // The stamp written by the command-line run begins with the program's name.
            QVERIFY(q.value(7).toString().startsWith(QLatin1String("ZQXAdmin@")));
            // Exactly one row is expected, because the new agency had no users.
            QVERIFY(!q.next());

            zqx::DataModule dm(QStringLiteral("admin_check"));
            // Runs the main program's start-up check on the same database. It must allow the
            // program to run and list ABC with its stored hash.
            dm.StartupValidation();
            QVERIFY(zqx::Session.AppCanRun);
            QCOMPARE(zqx::Session.UserPasswordList, QStringList({"ABC=" + pw}));
            // Clears the global session so later tests start from an empty state.
            zqx::ResetSessionState();
            db.close();
        }
        // Removed only after db has gone out of scope.
        QSqlDatabase::removeDatabase(QStringLiteral("admin_check"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 marks a malformed call (missing --name, unknown option); exit code 1 marks a
        // call whose values are refused.
        QTest::newRow("id too long") << QStringList({"--add-user", "ABCD", "--name", "X", "--password-file", "PW"})
                                     << 1;
        QTest::newRow("blank id") << QStringList({"--add-user", " ", "--name", "X", "--password-file", "PW"}) << 1;
        QTest::newRow("no name") << QStringList({"--add-user", "QQ", "--password-file", "PW"}) << 2;
        QTest::newRow("missing password file")
            << QStringList({"--add-user", "QQ", "--name", "X", "--password-file", "/nonexistent/pw"}) << 1;
        QTest::newRow("empty password") << QStringList({"--add-user", "QQ", "--name", "X", "--password-file", "EMPTY"})
                                        << 1;
        QTest::newRow("unknown option") << QStringList({"--add-user", "QQ", "--name", "X", "--wipe"}) << 2;
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QString empty = m_home->filePath(QStringLiteral("empty.txt"));
        // A file holding only a line end, which reads as an empty password.
        QVERIFY(writeFile(empty, "\n"));
        // The anchored patterns replace only the whole arguments "PW" and "EMPTY" with the real
        // file paths.
        arguments.replaceInStrings(QRegularExpression("^PW$"), m_passwordFile);
        arguments.replaceInStrings(QRegularExpression("^EMPTY$"), empty);
        const Run run = runProgram(*m_home, QStringLiteral("ZQXAdmin"), arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Each refusal must give its reason on stderr.
        QVERIFY(!run.err.isEmpty());
        // Nothing half-made: no row without its password.
        {
            QSqlDatabase db = TestDatabase::open(QStringLiteral("admin_refusal"), m_file);
            QSqlQuery q(db);
            // Counts rows with any of the refused ids or with no password. ABC from the earlier
            // test has a PW and is not counted.
            QVERIFY(q.exec("SELECT COUNT(*) FROM PRODUCERS WHERE PK_PRODUCERS IN ('QQ', 'ABCD', '') "
                           "OR PW IS NULL"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            // Releases the result set before the connection is closed.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin_refusal"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_file;
    QString m_passwordFile;
};

ZQX_TEST_CLASS(TestAdminCommandLine)
#include "tst_admincommandline.moc"
