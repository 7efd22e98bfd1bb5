/*
 * Exercises the free functions of the data services layer against small fixtures and fresh test
 * databases. The functions cover the live-session count, phone lookup matching, the
 * case-insensitive prefix test, the numeric text filter, the blank display of early dates, record
 * hiding with its cascade, and birthday lines. The data-driven slots ending in _data build tables
 * whose rows Qt Test feeds one at a time to the slot of the same name. Database tests seed rows
 * with SQL and check the outcome through scalar queries.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/BirthdayBox.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"

#include <QSqlQuery>
#include <QtTest>

#include <stdexcept>

using zqx::Dataset;
using zqx::PhoneLookupEntry;
using zqx::test::TestDatabase;

namespace {

// USER_SESSIONS in the form the upgrade steps leave it.
const QString kUserSessions = QStringLiteral(
    "CREATE TABLE USER_SESSIONS (SESSION_ID VARCHAR(40) NOT NULL PRIMARY KEY, USER_NAME VARCHAR(80), "
    "MACHINE_NAME VARCHAR(128), PRODUCER VARCHAR(62), LOGIN_TIME TIMESTAMP DEFAULT CURRENT_TIMESTAMP, "
    "LAST_SEEN TIMESTAMP, ACTIVE_FLAG CHAR(1) DEFAULT 'Y' NOT NULL)");

// This fixed list gives each matching rule a row that tells it apart. Entry 4 has no number, entry
// 5 has no name, and entry 6 has a name made of digits and a hyphen.
QList<PhoneLookupEntry> phoneList()
{
    return {
        {1, 11, "8005551234", "Smith", "John", "Cell"},
        {2, 12, "8005559999", "smithers", "Anna", "Work"},
        {3, 13, "5551234", "Jones", "Smitty", "Home"},
        {4, 14, "", "Smithson", "Bob", "Fax"},
        {5, 15, "8001112222", "", "", "Home"},
        {6, 16, "5551000", "555-1 Corp", "", "Work"},
    };
}

// Reduces the matches to their PK_ID values in order, so a test can compare them with a plain list
// of keys.
QList<qint64> keys(const QList<const PhoneLookupEntry *> &entries)
{
    QList<qint64> out;
    for (const PhoneLookupEntry *e : entries)
        out << e->PK_ID;
    return out;
}

// Records each call as text instead of showing anything, so a test can compare the order and
// content of the calls.
class RecordingBirthdayBox : public zqx::BirthdayBox
{
public:
    void showNoMembers() override { calls << "no members"; }
    // The lines are joined with '|' behind a "lines:" prefix, so an empty list records just
    // "lines:".
    void showBirthdays(const QStringList &lines) override { calls << "lines:" + lines.join('|'); }
    QStringList calls;
};

} // namespace

class TestDataServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    // Rows as "seconds since last seen:active flag", by the server's clock.
    void connectionCountCountsLiveSessionsOnly_data()
    {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<int>("count");
        // The count is the number of live rows plus one: with no rows it is still 1, and "fresh"
        // gives 2. In "mixed", the rows seen 5 and 60 seconds ago are live, while the 300-second
        // row and the 'N' row are not, giving 2 + 1 = 3.
        QTest::newRow("none") << QStringList() << 1;
        QTest::newRow("fresh") << QStringList{"5:Y"} << 2;
        QTest::newRow("stale") << QStringList{"300:Y"} << 1;
        QTest::newRow("inactive") << QStringList{"5:N"} << 1;
        QTest::newRow("mixed") << QStringList{"5:Y", "60:Y", "300:Y", "5:N"} << 3;
    }
    void connectionCountCountsLiveSessionsOnly()
    {
        QFETCH(QStringList, sessions);
        QFETCH(int, count);
        TestDatabase db{TestDatabase::BaseSchema{}, {kUserSessions}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        int n = 0;
        for (const QString &s : sessions) {
            const QStringList parts = s.split(':');
            // LAST_SEEN is set relative to the server's CURRENT_TIMESTAMP, so the age does not
            // depend on the client's clock. For example, "300:Y" inserts a row last seen five
            // minutes earlier with ACTIVE_FLAG 'Y'.
            QVERIFY2(db.exec(QString("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, LAST_SEEN, ACTIVE_FLAG) "
                                     "VALUES ('S%1', 'user', DATEADD(-%2 SECOND TO CURRENT_TIMESTAMP), '%3')")
                                 .arg(++n)
                                 .arg(parts[0].toInt())
                                 .arg(parts[1])),
                     qPrintable(db.lastError()));
        }
        QCOMPARE(zqx::GetConnectionCount(db.connectionName()), count);
    }

    void connectionCountIsOneWithoutTheTable()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // A database without USER_SESSIONS and an unknown connection name both yield 1 instead of
        // failing.
        QCOMPARE(zqx::GetConnectionCount(db.connectionName()), 1);
        QCOMPARE(zqx::GetConnectionCount("no such connection"), 1);
    }

    void phoneMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("found");
        // Empty search text matches nothing.
        QTest::newRow("empty") << "" << QList<qint64>{};
        // Text made only of digits is matched as a prefix of the phone number. So "800" finds 1, 2
        // and 5, and "555" finds 3 and 6 but not 1, whose number merely contains 555.
        QTest::newRow("area code") << "800" << QList<qint64>{1, 2, 5};
        QTest::newRow("longer digits") << "8005551" << QList<qint64>{1};
        QTest::newRow("seven-digit numbers") << "555" << QList<qint64>{3, 6};
        // Other text is matched case-insensitively as a prefix of the last name. Entry 4 is found
        // by name although it has no number, and Jones is not found through the first name Smitty.
        QTest::newRow("last name any case") << "SMITH" << QList<qint64>{1, 2, 4};
        // After a comma, the part before it must prefix the last name and the part after it the
        // first name. Blanks around either part are ignored, and an empty part after the comma
        // adds no condition.
        QTest::newRow("last, first") << "smith, j" << QList<qint64>{1};
        QTest::newRow("blanks around both") << "  Smith ,  A " << QList<qint64>{2};
        QTest::newRow("comma without first") << "smith," << QList<qint64>{1, 2, 4};
        QTest::newRow("first does not match") << "jones, x" << QList<qint64>{};
        // A hyphen makes the text a name, so it matches the last name "555-1 Corp" instead of
        // numbers starting with 5551.
        QTest::newRow("digits and hyphen are a name") << "555-1" << QList<qint64>{6};
        QTest::newRow("no match") << "zz" << QList<qint64>{};
    }
    void phoneMatches()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, found);
        const QList<PhoneLookupEntry> list = phoneList();
        // The results point into list, so they stay usable only while that list lives unchanged.
        const QList<const PhoneLookupEntry *> matches = zqx::FindPhoneMatches(list, text);
        QCOMPARE(keys(matches), found);
        for (const PhoneLookupEntry *m : matches) // entries of the list itself, not copies
            QVERIFY(m >= list.constData() && m < list.constData() + list.size());
    }

    void phoneMatchesOfAnEmptyListAreNone()
    {
        QVERIFY(zqx::FindPhoneMatches({}, "800").isEmpty());
    }

    void startsText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("starts");
        QTest::newRow("same case") << "Smi" << "Smith" << true;
        QTest::newRow("other case") << "sMI" << "Smith" << true;
        // Case folding also covers non-ASCII letters, so 'ö' matches 'Ö'.
        QTest::newRow("accented") << "öst" << "Östberg" << true;
        QTest::newRow("text shorter") << "Smithers" << "Smith" << false;
        QTest::newRow("inside only") << "mit" << "Smith" << false;
        // An empty prefix starts every text.
        QTest::newRow("empty prefix") << "" << "Smith" << true;
    }
    void startsText()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        QFETCH(bool, starts);
        QCOMPARE(zqx::AnsiStartsText(prefix, text), starts);
    }

    void realNumbersOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("amount") << "$1,234.50" << "1234.50";
        // Only digits and decimal points are kept, so the sign and the exponent letter vanish and
        // "-12.5e3" becomes "12.53". The result is not checked to be a valid number, as "1.2.3"
        // shows.
        QTest::newRow("sign and exponent dropped") << "-12.5e3" << "12.53";
        QTest::newRow("two points kept") << "1.2.3" << "1.2.3";
        QTest::newRow("letters only") << "abc" << "";
    }
    void realNumbersOnly()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(zqx::RealNumbersOnly(text), kept);
    }

    void datesBefore1900ShowBlank_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("blank");
        // NULL and any date before 1 January 1900 show blank. Dates from 1900 on, and time-only
        // values, show normally.
        QTest::newRow("zero date") << "D" << "'1899-12-30'" << true;
        QTest::newRow("day before 1900") << "D" << "'1899-12-31'" << true;
        QTest::newRow("first day of 1900") << "D" << "'1900-01-01'" << false;
        QTest::newRow("ordinary date") << "D" << "'2024-05-06'" << false;
        QTest::newRow("null date") << "D" << "NULL" << true;
        QTest::newRow("zero date-time") << "TS" << "'1899-12-30 00:00:00'" << true;
        QTest::newRow("date-time in 1900") << "TS" << "'1900-01-01 08:00:00'" << false;
        QTest::newRow("time of day") << "T" << "'10:00:00'" << false;
    }
    void datesBefore1900ShowBlank()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, blank);
        TestDatabase db({"CREATE TABLE DATES (PK_ID INTEGER NOT NULL PRIMARY KEY, D DATE, TS TIMESTAMP, T TIME)"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec(QString("INSERT INTO DATES (PK_ID, %1) VALUES (1, %2)").arg(column, value)));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM DATES");
        // The blank-date display is put only on the named columns, before the dataset is opened.
        zqx::installDateDisplay(ds, {column});
        ds.open();
        const zqx::DatasetField &f = ds.field(column);
        // A blank value must be empty both in the display text and in the edit text. Any other
        // value must display exactly as its asString.
        if (blank) {
            QCOMPARE(f.displayText(), QString());
            QCOMPARE(f.text(), QString());
        } else {
            QVERIFY(!f.asString().isEmpty());
            QCOMPARE(f.displayText(), f.asString());
        }
    }

    void hidingMapsTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("hidden");
        // Hiding maps 'A' to 'D' and 'I' to 'E'. Every other status, including empty and NULL,
        // becomes 'F'.
        QTest::newRow("active") << "'A'" << "D";
        QTest::newRow("inactive") << "'I'" << "E";
        QTest::newRow("prospect") << "'P'" << "F";
        QTest::newRow("other") << "'X'" << "F";
        QTest::newRow("empty") << "''" << "F";
        QTest::newRow("null") << "NULL" << "F";
    }
    void hidingMapsTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, hidden);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec(QString("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (5, 'Lee', %1)").arg(status)));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        ds.open();
        QList<qint64> cascaded;
        int afterwards = 0;
        // The first callback receives the hidden row's key for the cascade, and the second runs
        // once when hiding ends.
        zqx::HideRecord(ds, [&](qint64 key) { cascaded << key; }, [&] { ++afterwards; });
        QCOMPARE(db.scalar("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 5").toString(), hidden);
        QCOMPARE(cascaded, QList<qint64>{5});
        QCOMPARE(afterwards, 1);
        // Afterwards the dataset is back in Browse with its controls enabled again.
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QVERIFY(!ds.controlsDisabled());
    }

    void hidingPositionsOnTheFollowingRow_data()
    {
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("after");
        // After hiding, the cursor moves to the following row. When the hidden row is the last
        // one, it moves to the row before it instead.
        QTest::newRow("middle row") << qint64(2) << qint64(3);
        QTest::newRow("first row") << qint64(1) << qint64(2);
        QTest::newRow("last row") << qint64(4) << qint64(3);
    }
    void hidingPositionsOnTheFollowingRow()
    {
        QFETCH(qint64, hide);
        QFETCH(qint64, after);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        for (int k = 1; k <= 4; ++k)
            QVERIFY(db.exec(QString("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (%1, 'L%1', 'A')").arg(k)));
        Dataset ds(db.connectionName());
        // The status filter drops the hidden row, now 'D', on refresh, so four rows become three.
        ds.setSql("SELECT * FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') ORDER BY PK_ID");
        ds.open();
        QVERIFY(ds.locate("PK_ID", hide));
        // HideRecord also works with no callbacks at all.
        zqx::HideRecord(ds);
        QCOMPARE(ds.recordCount(), 3);
        QCOMPARE(ds.field("PK_ID").asInteger(), after);
        QCOMPARE(db.scalar(QString("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = %1").arg(hide)).toString(),
                 QString("D"));
    }

    // The status and the children's are saved together or not at all.
    void aFailingCascadeLeavesTheRowUnhidden()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (1, 'Lee', 'A')"));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (2, 'Ng', 'A')"));
        QVERIFY(db.exec("INSERT INTO DETA (PK_ID, FK_ID, STATUS) VALUES (10, 1, 'A')"));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') ORDER BY PK_ID");
        ds.open();
        int afterwards = 0;
        bool raised = false;
        try {
            // The cascade updates DETA in the same transaction and then throws. The exception must
            // reach the caller unchanged, and both the household status and the DETA update must
            // be undone.
            zqx::HideRecord(
                ds,
                [&](qint64 key) {
                    QSqlQuery q(db.database());
                    q.prepare("UPDATE DETA SET STATUS = 'D' WHERE FK_ID = ?");
                    q.addBindValue(key);
                    if (!q.exec())
                        throw std::runtime_error("update failed");
                    // The throw comes after a successful update, so the test proves that the child
                    // update is rolled back and not merely left unwritten.
                    throw std::runtime_error("the vehicles could not be hidden");
                },
                [&] { ++afterwards; });
        } catch (const std::runtime_error &e) {
            raised = QString(e.what()) == "the vehicles could not be hidden";
        }
        QVERIFY(raised);
        // The after callback still runs exactly once when the cascade throws.
        QCOMPARE(afterwards, 1);
        QCOMPARE(db.scalar("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 1").toString(), QString("A"));
        QCOMPARE(db.scalar("SELECT STATUS FROM DETA WHERE PK_ID = 10").toString(), QString("A"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // Both rows remain, and the cursor is still on row 1 with its status unchanged.
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.field("PK_ID").asInteger(), 1);
        QCOMPARE(ds.field("STATUS").asString(), QString("A"));
        QVERIFY(!ds.controlsDisabled());
    }

    void birthdayLines_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("lines");
        // On 2025-02-27, a 29 February birthday counts as 28 February, hence "tomorrow". Ann is 0
        // days away, Bob (10 March) 11 and Cal (14 March) 15. Far Out at 16 days is left out, as
        // is Past Day, whose birthday was yesterday. Each line starts with a blank, and the lines
        // are ordered by days ahead.
        QTest::newRow("common year") << QDate(2025, 2, 27)
                                     << QStringList{" Ann Lee turns 40 today.", " Leap Day turns 25 tomorrow.",
                                                    " Bob Lee turns 35 in 11 days.", " Cal Lee turns 15 in 15 days."};
        // In a leap year, 29 February is a day of its own. So on 2024-02-28 Leap Day is tomorrow
        // and 10 March is 11 days ahead.
        QTest::newRow("leap year") << QDate(2024, 2, 28)
                                   << QStringList{" Leap Day turns 24 tomorrow.", " Bob Lee turns 34 in 11 days.",
                                                  " Cal Lee turns 14 in 15 days."};
        // On 2025-03-01 Leap Day's birthday has passed. Far Out is now 14 days ahead and enters
        // the list, so the window runs to at least 15 days.
        QTest::newRow("29 February passed in a common year")
            << QDate(2025, 3, 1)
            << QStringList{" Bob Lee turns 35 in 9 days.", " Cal Lee turns 15 in 13 days.",
                           " Far Out turns 35 in 14 days."};
        // A birthday early next year still counts: 2 January 2025 is 8 days after 2024-12-25, and
        // the age is the one reached then, 45.
        QTest::newRow("next year's birthday") << QDate(2024, 12, 25) << QStringList{" New Year turns 45 in 8 days."};
        QTest::newRow("none near") << QDate(2025, 6, 1) << QStringList{};
    }
    void birthdayLines()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, lines);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QStringList members{
            "1, 'Ann', 'Lee', '1985-02-27'",   "1, 'Leap', 'Day', '2000-02-29'", "1, 'Bob', 'Lee', '1990-03-10'",
            "1, 'Past', 'Day', '1990-02-26'",  "1, 'Far', 'Out', '1990-03-15'",  "1, 'Cal', 'Lee', '2010-03-14'",
            "1, 'No', 'Date', NULL",           "2, 'Other', 'Account', '1985-02-27'",
            "1, 'New', 'Year', '1980-01-02'",
        };
        for (const QString &m : members)
            QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (FK_ID, FIRSTNAME, LASTNAME, DOB) VALUES (" + m + ")"));
        // Only members of account 1 are listed, so the 'Other' row and the NULL birth date never
        // appear.
        QCOMPARE(zqx::BirthdayLines(db.connectionName(), 1, today), lines);
    }

    void birthdayBoxFollowsTheServersDate()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The birth date is 28 years before the server's CURRENT_DATE, so the birthday falls on
        // the server's today whatever the client's date.
        QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (FK_ID, FIRSTNAME, LASTNAME, DOB) "
                        "VALUES (3, 'Kim', 'Ng', DATEADD(-28 YEAR TO CURRENT_DATE))"));
        RecordingBirthdayBox box;
        // Account 3 has today's birthday. For account 4, which has no members, passing true
        // records an empty line list and passing false records showNoMembers.
        zqx::GetCurrentBirthdayList(db.connectionName(), 3, true, &box);
        zqx::GetCurrentBirthdayList(db.connectionName(), 4, true, &box);
        zqx::GetCurrentBirthdayList(db.connectionName(), 4, false, &box);
        QCOMPARE(box.calls, QStringList({"lines: Kim Ng turns 28 today.", "lines:", "no members"}));
        // A null box is accepted and records nothing.
        zqx::GetCurrentBirthdayList(db.connectionName(), 3, true, nullptr); // no account screen
        // The memo text joins the lines with a newline, with no trailing newline.
        QCOMPARE(zqx::BirthdayMemoText({" Kim Ng turns 28 today.", " Al Ng turns 3 in 4 days."}),
                 QString(" Kim Ng turns 28 today.\n Al Ng turns 3 in 4 days."));
    }
};

ZQX_TEST_CLASS(TestDataServices)
#include "tst_dataservices.moc"
