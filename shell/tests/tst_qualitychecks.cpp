/*
 * Tests the quality-assurance reports and repairs against a fresh test database seeded from the
 * Book statements. The report test runs each report query and compares one shown column of its
 * rows with the problem rows seeded for it. The repair tests run a repair and read back the
 * affected rows and the count it returns. Pure helpers for review dates and message text are
 * checked directly. For each repair, repairNamed gives a runner, a table and event for a refusing
 * trigger, and a query that exposes the repair's effect, and a failed run must then leave the book
 * unchanged.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/MemberRules.h"
#include "core/app/Symcript.h"
#include "core/data/DatasetError.h"
#include "shell/QualityChecks.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <functional>

using namespace zqx;
using namespace zqx::shell::quality;
using zqx::test::TestDatabase;

namespace {

// Accounts 1 (active), 2 (inactive), 3 (prospect), 4 (active, only an
// inactive policy); auto policies with vehicles; tasks; members.
const QStringList Book = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, MAILING_LIST) VALUES (1, 'A', 'Active', 'N')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, MAILING_LIST) VALUES (2, 'I', 'Gone', 'Y')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, MAILING_LIST) VALUES (3, 'P', 'Maybe', 'N')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, MAILING_LIST) VALUES (4, 'A', 'Lapsed', 'N')",
    // account 1: premium below the vehicles (100 < 60 + 70), a hidden one
    // likewise, and one above its vehicles (200 > 50)
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (10, 1, 'A', 'A-10', 100)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (101, 10, 'A', 60)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (102, 10, 'A', 70)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (103, 10, 'I', 500)",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (11, 1, 'A', '\u00bbA-11', 10)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (111, 11, 'A', 90)",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (12, 1, 'A', 'A-12', 200)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (121, 12, 'A', 50)",
    // account 2 (inactive) still has an active auto policy with an active
    // vehicle and an active fire policy
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (20, 2, 'A', 'A-20', 80)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (201, 20, 'A', 80)",
    "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (21, 2, 'A', 'F-21', 0)",
    // account 3 (prospect) has an active umbrella policy
    "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (30, 3, 'A', 'U-30', 300)",
    // account 4: an inactive auto policy whose vehicle is still active
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (40, 4, 'I', 'A-40', 40)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (401, 40, 'A', 40)",
    "INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) VALUES (1, 1, 'Y', 'Ann Agent')",
    "INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) VALUES (2, 1, 'Y', 'Bob Broker')",
    "INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) VALUES (3, 1, 'N', 'Ann Agent')",
};

// Runs sql on the test connection and collects the first column of every row. A failed statement
// only logs a warning and yields an empty list, so the following comparison fails instead of the
// test aborting.
QList<QVariant> column(TestDatabase &db, const QString &sql)
{
    QList<QVariant> values;
    QSqlQuery q(db.database());
    if (!q.exec(sql))
        qWarning() << q.lastError().text();
    while (q.next())
        values << q.value(0);
    return values;
}

// Converts values to trimmed strings so fixed-width CHAR results compare equal to plain literals.
QStringList texts(const QList<QVariant> &values)
{
    QStringList out;
    for (const QVariant &v : values)
        out << v.toString().trimmed(); // CHAR columns come padded
    return out;
}

// What one repair does to the book; also the fixture for its injected failure.
struct Repair
{
    // Takes a connection name and returns the repair's change count; an empty function marks an
    // unknown repair name.
    std::function<int(const QString &)> run;
    QString refusedTable;  // a trigger there refuses every change
    QString refusedEvent;  // UPDATE or DELETE
    QString watch;         // a statement whose result the repair changes
};

Repair repairNamed(const QString &name)
{
    // A fixed day keeps the review-date repair's output, and so its watched column, the same on
    // every run.
    const QDate today(2026, 6, 15);
    if (name == "reconcile")
        return {[](const QString &c) { return ReconcilePolicyStatusToAccountStatus(c); }, "DETU", "UPDATE",
                "SELECT STATUS FROM DETA WHERE PK_ID = 20 UNION ALL SELECT STATUS FROM DETA_AUTOS WHERE PK_ID = 201"};
    if (name == "inactivate accounts")
        return {[](const QString &c) { return InactivateAccountsWithoutActivePolicies(c); }, "HOUSEHOLD", "UPDATE",
                "SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 4"};
    if (name == "auto premium")
        return {[](const QString &c) {
                    int remaining = 0;
                    return RaiseAutoPremiumToVehicleTotal(c, remaining);
                },
                "DETA", "UPDATE", "SELECT PREMIUM FROM DETA WHERE PK_ID = 10"};
    if (name == "mailing list")
        return {[](const QString &c) { return AddAllActiveToMailingList(c); }, "HOUSEHOLD", "UPDATE",
                "SELECT MAILING_LIST FROM HOUSEHOLD WHERE PK_ID = 1"};
    if (name == "review dates")
        return {[today](const QString &c) { return ResetAllAccountReviewDates(c, today); }, "HOUSEHOLD", "UPDATE",
                "SELECT DATELAST FROM HOUSEHOLD ORDER BY PK_ID"};
    if (name == "completed tasks")
        return {[](const QString &c) { return DeleteCompletedTasks(c); }, "PENDING", "DELETE",
                "SELECT PK_ID FROM PENDING ORDER BY PK_ID"};
    // An unknown name yields an empty Repair, whose run is empty, which the QVERIFY(r.run) check
    // in the test rejects.
    return {};
}

} // namespace

class TestQualityChecks : public QObject
{
    Q_OBJECT
private slots:
    void reportsFindTheSeededRows_data();
    void reportsFindTheSeededRows();
    void reconcileFollowsAccountStatus();
    void inactivatesAccountsWithoutActivePolicies();
    void autoPremiumRaisedToVehicleTotal();
    void autoPremiumDoneText_data();
    void autoPremiumDoneText();
    void reencryptScramblesClearValuesOnce();
    void mailingList();
    void nextReviewDate_data();
    void nextReviewDate();
    void reviewDatesSkipInactiveAccounts();
    void clearUserDefinedField_data();
    void clearUserDefinedField();
    void deleteCompletedTasks_data();
    void deleteCompletedTasks();
    void anInjectedFailureChangesNothing_data();
    void anInjectedFailureChangesNothing();
    void checkMessage();
};

void TestQualityChecks::reportsFindTheSeededRows_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QStringList>("expected"); // first column of each row
    // Only account 4 qualifies: it is active, but its single auto policy is inactive. Account 1
    // has active policies, and accounts 2 and 3 are not active.
    QTest::newRow("active accounts without active policies") << 0 << QStringList{"4"};
    // Policy 40 is inactive while vehicle 401 is still active; the report's first column is the
    // account, 4.
    QTest::newRow("inactive auto policies with active vehicles") << 1 << QStringList{"4"};
    // Hidden A-11 is left out; ordered by the difference, largest first.
    QTest::newRow("auto and vehicle premium differ") << 2 << QStringList{"A-10", "A-12"};
    // F-21 is active with a premium of 0; every other active policy has a positive premium.
    QTest::newRow("active policies without premium") << 3 << QStringList{"F-21"};
}

void TestQualityChecks::reportsFindTheSeededRows()
{
    QFETCH(int, report);
    QFETCH(QStringList, expected);
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // The array order must match the report index used in the data rows.
    const Report reports[] = {ActiveAccountsWithoutActivePolicies(), InactiveAutoPoliciesWithActiveVehicles(),
                              AutoAndVehiclePremiumDiffer(), ActivePoliciesWithoutPremium()};
    const Report &r = reports[report];
    QSqlQuery q(db.database());
    QVERIFY2(q.exec(r.sql), qPrintable(q.lastError().text()));
    // The shown column: the account for the account reports, the policy number otherwise.
    const int shown = report >= 2 ? (report == 2 ? 1 : 4) : 0;
    QStringList found;
    while (q.next())
        found << q.value(shown).toString();
    QCOMPARE(found, expected);
    // Every column the grid names is a field of the result.
    for (const auto &[field, caption] : r.columns)
        QVERIFY2(q.record().indexOf(field) >= 0, qPrintable(field));
}

void TestQualityChecks::reconcileFollowsAccountStatus()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    QList<int> steps;
    // The progress callback records each step number, and the test only requires that at least one
    // step was reported.
    const int changed = ReconcilePolicyStatusToAccountStatus(db.connectionName(), [&](int step, int) { steps << step; });
    QCOMPARE(changed, 4); // vehicle 201, policies 20, 21, 30
    QCOMPARE(db.scalar("SELECT STATUS FROM DETA WHERE PK_ID = 20").toString(), QStringLiteral("I"));
    QCOMPARE(db.scalar("SELECT STATUS FROM DETA_AUTOS WHERE PK_ID = 201").toString(), QStringLiteral("I"));
    QCOMPARE(db.scalar("SELECT STATUS FROM DETF WHERE PK_ID = 21").toString(), QStringLiteral("I"));
    // The prospect account's umbrella policy takes the account's status P, not I.
    QCOMPARE(db.scalar("SELECT STATUS FROM DETU WHERE PK_ID = 30").toString(), QStringLiteral("P"));
    // Policies of active accounts are left as they are.
    QCOMPARE(db.scalar("SELECT STATUS FROM DETA WHERE PK_ID = 10").toString(), QStringLiteral("A"));
    QVERIFY(!steps.isEmpty());
    // A second run finds nothing left to change, so the repair is idempotent.
    QCOMPARE(ReconcilePolicyStatusToAccountStatus(db.connectionName()), 0);
}

void TestQualityChecks::inactivatesAccountsWithoutActivePolicies()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // Only account 4 changes: account 1 still has active policies, account 2 is already inactive,
    // and prospect account 3 is left untouched.
    QCOMPARE(InactivateAccountsWithoutActivePolicies(db.connectionName()), 1);
    QCOMPARE(texts(column(db, "SELECT STATUS FROM HOUSEHOLD ORDER BY PK_ID")), QStringList({"A", "I", "P", "I"}));
}

void TestQualityChecks::autoPremiumRaisedToVehicleTotal()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // Starting at -1 shows whether the function actually wrote the out-parameter.
    int remaining = -1;
    // Only A-10 is raised, to 130 = 60+70, with inactive vehicle 103 not counted. A-12 is above
    // its total and is counted in remaining instead.
    QCOMPARE(RaiseAutoPremiumToVehicleTotal(db.connectionName(), remaining), 1);
    QCOMPARE(db.scalar("SELECT PREMIUM FROM DETA WHERE PK_ID = 10").toDouble(), 130.0);
    // Hidden and above-total policies stay; the latter is left to the user.
    QCOMPARE(db.scalar("SELECT PREMIUM FROM DETA WHERE PK_ID = 11").toDouble(), 10.0);
    QCOMPARE(db.scalar("SELECT PREMIUM FROM DETA WHERE PK_ID = 12").toDouble(), 200.0);
    QCOMPARE(remaining, 1);
}

void TestQualityChecks::autoPremiumDoneText_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("text");
    // A count of 0 gives the congratulation text, and other counts are spelled out in words with
    // singular or plural agreement.
    QTest::newRow("none") << 0 << "Finished. Nothing to fix.  Nice going.";
    QTest::newRow("one") << 1
                         << "There is one case where policy premium does not match vehicle total. Please use the "
                            "\"Show\" utility to fix one at a time.";
    QTest::newRow("three") << 3
                           << "There are three cases where policy premium does not match vehicle total. Please use "
                              "the \"Show\" utility to fix one at a time.";
}

void TestQualityChecks::autoPremiumDoneText()
{
    QFETCH(int, remaining);
    QFETCH(QString, text);
    QCOMPARE(AutoPremiumFixDoneText(remaining), text);
}

void TestQualityChecks::reencryptScramblesClearValuesOnce()
{
    TestDatabase db(TestDatabase::BaseSchema{},
                    {"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Baker')",
                     "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, SSN, DRLICENSE) VALUES (1, 1, 'Ann', "
                     "'123-45-6789', 'D1234')",
                     "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME) VALUES (2, 1, 'Bob')"});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // Only member 1 has SSN or licence values, so one row is rewritten; member 2 has none.
    QCOMPARE(ReencryptMemberData(db.connectionName()), 1);
    const QString ssn = db.scalar("SELECT SSN FROM FAMILYMEMBERS WHERE PK_ID = 1").toString();
    const QString licence = db.scalar("SELECT DRLICENSE FROM FAMILYMEMBERS WHERE PK_ID = 1").toString();
    QVERIFY(MemberRules::IsScrambled(ssn));
    // Unscrambling gives the digits without hyphens, so the value is normalised before it is
    // scrambled.
    QCOMPARE(UnscrambleText(ssn), QStringLiteral("123456789"));
    QCOMPARE(UnscrambleText(licence), QStringLiteral("D1234"));
    QVERIFY(db.scalar("SELECT SSN FROM FAMILYMEMBERS WHERE PK_ID = 2").isNull());
    // A second run finds nothing more to do.
    QCOMPARE(ReencryptMemberData(db.connectionName()), 0);
    QCOMPARE(db.scalar("SELECT SSN FROM FAMILYMEMBERS WHERE PK_ID = 1").toString(), ssn);
}

void TestQualityChecks::mailingList()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // Adds active accounts 1 and 4, whose flag was N. The remove step then clears only inactive
    // account 2, and prospect 3 keeps N.
    QCOMPARE(AddAllActiveToMailingList(db.connectionName()), 2);
    QCOMPARE(RemoveInactiveFromMailingList(db.connectionName()), 1);
    QCOMPARE(texts(column(db, "SELECT MAILING_LIST FROM HOUSEHOLD ORDER BY PK_ID")), QStringList({"Y", "N", "N", "Y"}));
}

void TestQualityChecks::nextReviewDate_data()
{
    QTest::addColumn<QDate>("latest");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");
    // The result is the next anniversary of latest that falls on or after today. The anniversary
    // day itself counts, a date already in the future is kept, and an invalid date gives today.
    QTest::newRow("anniversary still ahead this year") << QDate(2021, 6, 1) << QDate(2026, 3, 10) << QDate(2026, 6, 1);
    QTest::newRow("anniversary passed: next year") << QDate(2021, 6, 1) << QDate(2026, 8, 10) << QDate(2027, 6, 1);
    QTest::newRow("on the day itself") << QDate(2021, 6, 1) << QDate(2026, 6, 1) << QDate(2026, 6, 1);
    QTest::newRow("in the future already") << QDate(2027, 2, 1) << QDate(2026, 6, 1) << QDate(2027, 2, 1);
    QTest::newRow("no policy: today") << QDate() << QDate(2026, 6, 1) << QDate(2026, 6, 1);
}

void TestQualityChecks::nextReviewDate()
{
    QFETCH(QDate, latest);
    QFETCH(QDate, today);
    QFETCH(QDate, expected);
    QCOMPARE(NextReviewDate(latest, today), expected);
}

void TestQualityChecks::reviewDatesSkipInactiveAccounts()
{
    TestDatabase db(TestDatabase::BaseSchema{},
                    {"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, DATELAST) VALUES (1, 'A', 'Active', '2000-01-01')",
                     "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, DATELAST) VALUES (2, 'I', 'Gone', '2000-01-01')",
                     "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (3, 'P', 'New')",
                     "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (10, 1, 'I', 'A-10', '2019-03-15')",
                     "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (11, 1, 'A', 'F-11', '2021-06-01')",
                     "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (12, 2, 'A', 'F-12', '2021-06-01')"});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // Accounts 1 and 3 change and inactive account 2 keeps its old date. Account 1 gets its fire
    // renewal anniversary in the following year because this year's has passed, and account 3,
    // with no policy, gets today.
    QCOMPARE(ResetAllAccountReviewDates(db.connectionName(), QDate(2026, 7, 1)), 2);
    QCOMPARE(db.scalar("SELECT DATELAST FROM HOUSEHOLD WHERE PK_ID = 1").toDate(), QDate(2027, 6, 1));
    QCOMPARE(db.scalar("SELECT DATELAST FROM HOUSEHOLD WHERE PK_ID = 2").toDate(), QDate(2000, 1, 1));
    QCOMPARE(db.scalar("SELECT DATELAST FROM HOUSEHOLD WHERE PK_ID = 3").toDate(), QDate(2026, 7, 1));
}

void TestQualityChecks::clearUserDefinedField_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // Indices 0 to 4 select the check-box columns BUSERDEFINED0 to 4, which are reset to N.
    // Indices 5 to 9 select the text columns SUSERDEFINED0 to 4, which are emptied.
    QTest::newRow("first check box") << 0 << "BUSERDEFINED0" << "N";
    QTest::newRow("last check box") << 4 << "BUSERDEFINED4" << "N";
    QTest::newRow("first text") << 5 << "SUSERDEFINED0" << "";
    QTest::newRow("last text") << 9 << "SUSERDEFINED4" << "";
}

void TestQualityChecks::clearUserDefinedField()
{
    QFETCH(int, index);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    TestDatabase db(TestDatabase::BaseSchema{},
                    {"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, BUSERDEFINED0, BUSERDEFINED4, SUSERDEFINED0, "
                     "SUSERDEFINED4, BUSERDEFINED1) VALUES (1, 'A', 'X', 'Y', 'Y', 'a', 'b', 'Y')"});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    QCOMPARE(ClearUserDefinedField(db.connectionName(), index), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT %1 FROM HOUSEHOLD").arg(column)).toString().trimmed(), expected);
    // A neighbouring column set in the same row must keep its value.
    QCOMPARE(db.scalar("SELECT BUSERDEFINED1 FROM HOUSEHOLD").toString().trimmed(), QStringLiteral("Y"));
    // Index 10 is past the last text column, and it is rejected with -1 rather than a row count.
    QCOMPARE(ClearUserDefinedField(db.connectionName(), 10), -1);
}

void TestQualityChecks::deleteCompletedTasks_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("left");
    // An empty user removes every satisfied task, 1 and 2, leaving unsatisfied task 3.
    QTest::newRow("everyone's") << "" << QStringList{"3"};
    // A named user removes only that user's satisfied task 1, so task 2 from another user stays.
    QTest::newRow("one user's") << "Ann Agent" << QStringList{"2", "3"};
}

void TestQualityChecks::deleteCompletedTasks()
{
    QFETCH(QString, user);
    QFETCH(QStringList, left);
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    DeleteCompletedTasks(db.connectionName(), user);
    QCOMPARE(texts(column(db, "SELECT PK_ID FROM PENDING ORDER BY PK_ID")), left);
}

void TestQualityChecks::anInjectedFailureChangesNothing_data()
{
    QTest::addColumn<QString>("repair");
    for (const char *name : {"reconcile", "inactivate accounts", "auto premium", "mailing list", "review dates",
                             "completed tasks"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestQualityChecks::anInjectedFailureChangesNothing()
{
    QFETCH(QString, repair);
    const Repair r = repairNamed(repair);
    QVERIFY(r.run);
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // The repair changes what is watched when nothing refuses it...
    {
        // A separate probe database shows that the watch query does see the repair's effect;
        // otherwise the unchanged result after a failure would prove nothing.
        TestDatabase probe(TestDatabase::BaseSchema{}, Book);
        QVERIFY2(probe.isOpen(), qPrintable(probe.lastError()));
        const QList<QVariant> before = column(probe, r.watch);
        r.run(probe.connectionName());
        QVERIFY2(column(probe, r.watch) != before, "the repair changed nothing to watch");
    }
    // ...and nothing at all when one of its statements is refused.
    const QList<QVariant> before = column(db, r.watch);
    // A second snapshot, status and mailing flag of every account, catches changes outside the
    // watched rows. COALESCE stops a null flag from nulling the whole concatenated value.
    const QList<QVariant> accounts = column(db, "SELECT STATUS || '/' || COALESCE(MAILING_LIST, '') FROM HOUSEHOLD ORDER BY PK_ID");
    QVERIFY2(db.exec("CREATE EXCEPTION E_REFUSED 'refused'"), qPrintable(db.lastError()));
    // The trigger raises the exception before every event of the given kind on the refused table,
    // so any statement the repair issues there fails.
    QVERIFY2(db.exec(QStringLiteral("CREATE TRIGGER T_REFUSE FOR %1 BEFORE %2 AS BEGIN EXCEPTION E_REFUSED; END")
                         .arg(r.refusedTable, r.refusedEvent)),
             qPrintable(db.lastError()));
    // The refusal must surface as a DatasetError. For reconcile the refused table is DETU, while
    // the watched rows are in DETA and DETA_AUTOS, so changes to other tables must be undone as
    // well.
    QVERIFY_THROWS_EXCEPTION(DatasetError, r.run(db.connectionName()));
    QCOMPARE(column(db, r.watch), before);
    QCOMPARE(column(db, "SELECT STATUS || '/' || COALESCE(MAILING_LIST, '') FROM HOUSEHOLD ORDER BY PK_ID"), accounts);
}

void TestQualityChecks::checkMessage()
{
    // An empty report text gives an empty message.
    QCOMPARE(QualityCheckMessage(QString()), QString());
    const QString text = QualityCheckMessage(QStringLiteral("\r2 Active policies found in inactive accounts."));
    // The message begins with a header line, then a rule of 53 copies of U+00AF, each ended by a
    // carriage return.
    QVERIFY(text.startsWith(QStringLiteral("*****  *****\r") + QString(53, QChar(0x00AF)) + QLatin1Char('\r')));
    QVERIFY(text.contains(QStringLiteral("Run \"Fix common Quality Assurance issues...\"")));
    // A policy-status finding gets only the general repair hint, not the auto-premium one.
    QVERIFY(!text.contains(QStringLiteral("Fix Auto premium")));
    // Vehicle-premium text selects the specific auto-premium repair hint.
    QVERIFY(QualityCheckMessage(QStringLiteral("\rVehicle premiums don't match policy premium."))
                .contains(QStringLiteral("Run \"Fix Auto premium & Vehicle Premium don't match.\"")));
}

ZQX_TEST_CLASS(TestQualityChecks)
#include "tst_qualitychecks.moc"
