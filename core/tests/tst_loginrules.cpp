/*
 * Tests the login rules in three layers. CheckLogin matches a typed id and password against a list
 * of id=password entries, accepting either a hash or a legacy clear value. isDuplicateLogin judges
 * stored session rows by flag, age and machine. GrantAccess runs the whole login on a DataModule
 * over a scratch database. Tests that may raise a dialog install a RecordingMessageService through
 * ScopedMessageService, so no window opens and requests can be counted. GrantAccess writes
 * process-wide state (the session tracker, the change stamp's user, the user settings file and
 * Session), so cleanup resets all of it after each test.
 */
#include "LoginFixture.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/app/Symcript.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Reads one value under RunTimeOptions in the user part of the registry and returns it as text. If
// nothing is written into value, it stays an invalid QVariant whose text is empty, and the tests
// read that as "nothing stored".
QString storedSetting(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), name, value);
    return value.toString();
}

} // namespace

class TestLoginRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after each test function and each data row. It deletes the tracker a grant
    // may create and nulls the global, so a later QVERIFY(!CurrentSessionTracker) holds. It also
    // clears the stamp user, removes the user settings file so a remembered id cannot leak into
    // the next test, and resets Session.
    void cleanup()
    {
        delete CurrentSessionTracker;
        CurrentSessionTracker = nullptr;
        setStampUserCode({});
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        ResetSessionState();
    }

    void checksIdsAndPasswords_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<QString>("listId");
        // The id matches without regard to case, and the list's own spelling comes back: typing
        // "abc" finds the "ABC=" entry, so listId is "ABC". The password comparison still respects
        // case, as the next row shows.
        QTest::newRow("hash, id in lower case") << "abc" << "Secret1" << true << false << "ABC";
        QTest::newRow("hash, wrong case of password") << "ABC" << "secret1" << false << false << "";
        // A stored value that is not a hash is compared as clear text and legacyClear is set;
        // grantingAccess shows GrantAccess then replaces such a value with its hash. Legacy is
        // reported only for an accepted login, so the wrong-case row expects false.
        QTest::newRow("legacy clear") << "LGC" << "tiger" << true << true << "lgc";
        QTest::newRow("legacy clear, wrong") << "LGC" << "Tiger" << false << false << "";
        // A user stored without a password is not let in, typed empty or not.
        QTest::newRow("empty password") << "EMP" << "" << false << false << "";
        QTest::newRow("empty password, something typed") << "EMP" << "x" << false << false << "";
        QTest::newRow("nothing typed for a user with a password") << "ABC" << "" << false << false << "";
        QTest::newRow("unknown user") << "ZZZ" << "tiger" << false << false << "";
        QTest::newRow("nothing typed") << "" << "" << false << false << "";
    }
    void checksIdsAndPasswords()
    {
        QFETCH(QString, userId);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(bool, legacy);
        QFETCH(QString, listId);
        // static, so the hash is computed once and shared by every data row; the rows test
        // matching, not hashing.
        static const QString hash = HashPassword(QStringLiteral("Secret1"));
        // "EMP=" stores an empty value; the rows for EMP expect a refusal whether or not something
        // is typed.
        const QStringList list{"ABC=" + hash, "lgc=tiger", "EMP="};
        const LoginCheck check = CheckLogin(list, userId, password);
        QCOMPARE(check.accepted, accepted);
        QCOMPARE(check.legacyClear, legacy);
        QCOMPARE(check.userId, listId);
    }

    // A session blocks when it is live (flag 'Y', seen within two beats by
    // the server's clock) and belongs to this Windows user: on any computer
    // in cloud mode, on this one otherwise.
    void duplicateSessions_data()
    {
        // Each row describes one stored session row. The caller is always user pat on machine
        // ws-7, so machine and user decide whether the row is "here" and "this user's".
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("here, live, local") << "pat" << "ws-7" << "Y" << 30 << false << true;
        QTest::newRow("here, live, cloud") << "pat" << "ws-7" << "Y" << 30 << true << true;
        QTest::newRow("elsewhere, local") << "pat" << "ws-9" << "Y" << 30 << false << false;
        QTest::newRow("elsewhere, cloud") << "pat" << "ws-9" << "Y" << 30 << true << true;
        // 121 seconds already counts as stale while 30 seconds is live, so the live window ends
        // between them; 180 seconds is stale too.
        QTest::newRow("stale, cloud") << "pat" << "ws-9" << "Y" << 121 << true << false;
        QTest::newRow("stale, local") << "pat" << "ws-7" << "Y" << 180 << false << false;
        QTest::newRow("inactive") << "pat" << "ws-7" << "N" << 30 << false << false;
        QTest::newRow("other user") << "sam" << "ws-7" << "Y" << 30 << true << false;
    }
    void duplicateSessions()
    {
        QFETCH(QString, user);
        QFETCH(QString, machine);
        QFETCH(QString, flag);
        QFETCH(int, secondsAgo);
        QFETCH(bool, cloud);
        QFETCH(bool, duplicate);
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QSqlQuery q(db.database());
        // LAST_SEEN is computed from the database's CURRENT_TIMESTAMP, so the age is measured on
        // the server's clock. The seconds are an int from the data table and are concatenated into
        // the text; the string fields are bound.
        QVERIFY(q.prepare("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                          "VALUES ('{x}', :U, :M, :F, DATEADD(-" + QString::number(secondsAgo)
                          + " SECOND TO CURRENT_TIMESTAMP))"));
        q.bindValue(":U", user);
        q.bindValue(":M", machine);
        q.bindValue(":F", flag);
        QVERIFY(q.exec());
        // Releases the statement's result before the connection is closed below.
        q.finish();
        // The login shows over a closed connection: the test opens it.
        db.database().close();
        // isDuplicateLogin gets only the connection name and must open the connection itself.
        QCOMPARE(isDuplicateLogin(db.connectionName(), cloud, "pat", "ws-7"), duplicate);
    }

    void withoutTheSessionTableNothingIsADuplicate()
    {
        // This schema lacks the login tables, so there is no USER_SESSIONS table. The check treats
        // that as no duplicate rather than failing, even in cloud mode.
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY(!isDuplicateLogin(db.connectionName(), true, "pat", "ws-7"));
    }

    // The whole grant on a real database: a legacy clear password is
    // replaced by its hash, which then works; only members whose age changed
    // are written; the rights, the change stamp's user, the remembered id and
    // the session row follow.
    void grantingAccess()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The producer's PW holds the clear value "tiger", matching the legacy "lgc=tiger" entry
        // in Session's list below.
        QVERIFY(db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, BDELETE) "
                        "VALUES ('lgc', 'Lee Gray', 'F', 'tiger', 'Y')"));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Gray')"));
        const QDate today = QDate::currentDate();
        QSqlQuery q(db.database());
        QVERIFY(q.prepare("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, DOB, AGE) VALUES (:K, 1, :N, :D, :A)"));
        // The ages give GrantAccess one row to keep and two to rewrite. Born 30 years and 10 days
        // ago, the person is still 30, so that age stays. Born 40 years less 5 days ago, the
        // person is only 39, so the stored 40 changes. The 1899-12-30 date counts as empty, so
        // that age is cleared and reads back as -1 through COALESCE.
        const struct { int key; const char *name; QDate dob; QVariant age; } members[] = {
            {1, "right", today.addYears(-30).addDays(-10), 30},
            {2, "wrong", today.addYears(-40).addDays(5), 40},
            {3, "empty date", QDate(1899, 12, 30), 5},
        };
        for (const auto &m : members) {
            q.bindValue(":K", m.key);
            q.bindValue(":N", QString::fromLatin1(m.name));
            q.bindValue(":D", m.dob);
            q.bindValue(":A", m.age);
            QVERIFY2(q.exec(), qPrintable(db.lastError()));
        }
        q.finish();
        // Counts logged updates of FAMILYMEMBERS. It is zero here, so the later count of 2 comes
        // from the grant: the two changed ages, not the unchanged one.
        const QString updatesLogged =
            "SELECT COUNT(*) FROM IBE$LOG_TABLES WHERE TABLE_NAME = 'FAMILYMEMBERS' AND OPERATION = 'UPDATE'";
        QCOMPARE(db.scalar(updatesLogged).toInt(), 0);

        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        zqx::test::connectAgainToTestDatabase(dm, db);
        Session.UserPasswordList = QStringList{"lgc=tiger"};
        Session.WindowsUserName = QStringLiteral("pat");

        const LoginCheck check = CheckLogin(Session.UserPasswordList, "LGC", "tiger");
        QVERIFY(check.legacyClear);
        // The third argument is the "Save User ID" choice, which the end of this test turns off.
        const GrantAccessResult result = GrantAccess(dm, check, true);
        QVERIFY2(result.connected && result.laterError.isEmpty(), qPrintable(result.errorText + result.laterError));
        // A successful grant requests no message at all.
        QVERIFY(messages.requests().isEmpty());

        const QString stored = db.scalar("SELECT PW FROM PRODUCERS").toString();
        QVERIFY2(IsPasswordHash(stored), qPrintable(stored));
        // The in-memory list is rewritten with the new hash, using the list's own spelling of the
        // id.
        QCOMPARE(Session.UserPasswordList, QStringList{"lgc=" + stored});
        const LoginCheck again = CheckLogin({"LGC=" + stored}, "lgc", "tiger");
        QVERIFY(again.accepted);
        QVERIFY(!again.legacyClear);
        // Typing the stored hash itself is refused, so the hash works only as a stored value.
        QVERIFY(!CheckLogin({"LGC=" + stored}, "lgc", stored).accepted);

        QCOMPARE(db.scalar(updatesLogged).toInt(), 2);
        QCOMPARE(db.scalar("SELECT LIST(COALESCE(AGE, -1), ',') FROM (SELECT AGE FROM FAMILYMEMBERS ORDER BY PK_ID)")
                     .toString(),
                 QStringLiteral("30,39,-1"));

        QVERIFY(dm.qHousehold->isActive());
        QCOMPARE(grUser.ProducerCode, QStringLiteral("lgc"));
        QCOMPARE(grUser.ProducerName, QStringLiteral("Lee Gray"));
        QVERIFY(grUser.bDelete);
        QVERIFY(!Session.UserReadOnly);
        QCOMPARE(stampUserCode(), QStringLiteral("lgc"));
        // AU holds the id in scrambled form; WU is only checked to be non-empty.
        QCOMPARE(UnscrambleText(storedSetting("AU")), QStringLiteral("lgc"));
        QVERIFY(!UnscrambleText(storedSetting("WU")).isEmpty());
        QVERIFY(CurrentSessionTracker);
        QCOMPARE(db.scalar("SELECT USER_NAME || '|' || PRODUCER FROM USER_SESSIONS WHERE SESSION_ID = '"
                           + Session.SessionID + "'").toString(),
                 QStringLiteral("pat|Lee Gray"));
        // The abnormal ends now remove this row.
        QVERIFY(dm.SetUSER_FLAGtoN);
        dm.SetUSER_FLAGtoN();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM USER_SESSIONS").toInt(), 0);

        // Without "Save User ID" the next grant forgets the id.
        GrantAccess(dm, again, false);
        QCOMPARE(storedSetting("AU"), QString());
        QCOMPARE(storedSetting("WU"), QString());
        // Clearing both settings also makes the read-back report nothing remembered.
        QVERIFY(!ReadRememberedUser().remembered);
    }

    void aFailedReconnectionEndsTheLogin()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        // The connector only returns an error text, so the reconnection inside GrantAccess fails
        // with that text.
        dm.setConnector([](QSqlDatabase &, const QStringList &) {
            ConnectionInfo info;
            info.errorText = QStringLiteral("The database server cannot be reached.");
            return info;
        });
        int removals = 0;
        // Counting calls shows that the session row removal still runs exactly once when the login
        // fails.
        dm.SetUSER_FLAGtoN = [&removals] { ++removals; };
        const GrantAccessResult result = GrantAccess(dm, {true, false, "ABC", "x"}, true);
        QVERIFY(!result.connected);
        QCOMPARE(result.errorText, QStringLiteral("The database server cannot be reached."));
        // A failed reconnection also stops the application from running.
        QVERIFY(!Session.AppCanRun);
        QCOMPARE(removals, 1);
        // Exactly one error message is requested, titled "Error connecting.", with the connector's
        // text as its body.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Error connecting."));
        QCOMPARE(messages.requests().first().text, result.errorText);
        QVERIFY(!CurrentSessionTracker);
        // No id is remembered because the login never completed.
        QVERIFY(storedSetting("AU").isEmpty());
    }

    void theRememberedIdRoundTrips()
    {
        WriteRememberedUser(true, "pat", "abc");
        // The stored value differs from the id, yet ReadRememberedUser gives the id back.
        QVERIFY(storedSetting("AU") != QStringLiteral("abc")); // scrambled
        const RememberedUser remembered = ReadRememberedUser();
        QVERIFY(remembered.remembered);
        QCOMPARE(remembered.userId, QStringLiteral("abc"));
    }
};

// The .moc include below is needed because a Q_OBJECT class is declared in this .cpp file.
ZQX_TEST_CLASS(TestLoginRules)
#include "tst_loginrules.moc"
