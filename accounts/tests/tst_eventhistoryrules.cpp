/*
 * Checks EventHistoryRules in two ways. First on plain values: the address block lines, the title
 * built from them, the transaction count text and the same-day test. Then on a database seeded
 * with producers, households and audit rows, read through DataModule's account history and user
 * activity datasets. For the account history tests, qHousehold is opened and placed on the account
 * before the report is opened, and the report is expected to hold only that account's rows.
 * AccountBlockSource is filled by position: name, entity, address 1, address 2, city, state, zip,
 * phone.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/EventHistoryRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;

namespace {

// Account 1 has a person's name and two audit rows by two users; account 2
// only an entity; account 3 no name at all; account 4 no audit rows. One row
// belongs to an account that no longer exists.
const QStringList kRows = {
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'A')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('CDE', 'Carl Dean', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, MIDDLENAME, ADDRESS1, CITY, STATE, "
                   "ZIP, PHONE) VALUES (1, 'A', 'Harper', 'Alice', 'B', '1 Main St', 'Springfield', 'IL', "
                   "'627011234', '5551234567')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, ENTITYNAME) VALUES (2, 'A', 'ABC Roofing')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, ADDRESS1) VALUES (3, 'A', '9 Elm St')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (4, 'A', 'Quiet')"),
    QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, "
                   "EVENT_TIMESTAMP) VALUES (1, 1, 'ABC', 'Account', 'Opened.', '2026-03-01 09:00:00')"),
    QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, "
                   "EVENT_TIMESTAMP) VALUES (2, 1, 'CDE', 'Policy', 'Changed.', '2026-03-02 10:00:00')"),
    QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, "
                   "EVENT_TIMESTAMP) VALUES (3, 2, 'ABC', 'Account', 'Opened.', '2026-03-03 11:00:00')"),
    QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, "
                   "EVENT_TIMESTAMP) VALUES (4, 3, 'ABC', 'Account', 'Opened.', '2026-03-04 12:00:00')"),
    QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, "
                   "EVENT_TIMESTAMP) VALUES (5, 77, 'XYZ', 'Tools', 'Cleaned up.', '2026-03-05 13:00:00')"),
};

} // namespace

// Slots with a _data twin run once for each row that twin adds, and QFETCH reads that row's
// columns.
class TestEventHistoryRules : public QObject
{
    Q_OBJECT

private slots:
    void accountBlock_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("zip");
        // Always six lines, with any unused ones at the end left as empty strings.
        QTest::addColumn<QStringList>("lines");
        // The city line is city, a comma, the state, two blanks, then the zip. A nine-digit zip is
        // written as 5 digits, a hyphen and 4 digits.
        const QString city5 = QStringLiteral("Town, ST  12345");
        const QString city9 = QStringLiteral("Town, ST  12345-6789");
        // The trailing blank of the name is trimmed. With no address 2, the city line comes right
        // after address 1, then the phone, then two empty lines pad the block to six.
        QTest::newRow("name") << "Doe, Jo " << "" << "" << "12345"
                              << QStringList{"Doe, Jo", "1 Rd", city5, "555", "", ""};
        QTest::newRow("name, address 2") << "Doe, Jo" << "" << "Apt 2" << "123456789"
                                         << QStringList{"Doe, Jo", "1 Rd", "Apt 2", city9, "555", ""};
        // A name of only a comma and blanks counts as no name, so the entity takes the first line.
        // A blank address 2 is skipped like an empty one.
        QTest::newRow("entity") << ",  " << "Acme" << " " << "12345"
                                << QStringList{"Acme", "1 Rd", city5, "555", "", ""};
        QTest::newRow("entity, address 2") << "" << "Acme" << "Unit 5" << "12345"
                                           << QStringList{"Acme", "1 Rd", "Unit 5", city5, "555", ""};
        // With both present, the entity line comes first and the person's name second, pushing the
        // rest down one line.
        QTest::newRow("both") << "Doe, Jo" << "Acme" << "" << "12345"
                              << QStringList{"Acme", "Doe, Jo", "1 Rd", city5, "555", ""};
        // Entity, name, two address lines, city and phone fill all six lines, so no padding is
        // left.
        QTest::newRow("both, address 2") << "Doe, Jo" << "Acme" << "Apt 2" << "123456789"
                                         << QStringList{"Acme", "Doe, Jo", "1 Rd", "Apt 2", city9, "555"};
        // With no last name, the leading comma and blank are dropped, leaving "Jo M". A four-digit
        // zip is kept as it is, not split.
        QTest::newRow("no last name") << ", Jo M" << "" << "" << "1234"
                                      << QStringList{"Jo M", "1 Rd", "Town, ST  1234", "555", "", ""};
    }
    // The phone reads as the program shows phones everywhere.
    void accountBlockPhone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Ten digits become area code in parentheses plus 3-4 digits, seven digits become 3-4, and
        // any other length is left as stored.
        QTest::newRow("ten digits") << "2175550148" << "(217) 555-0148";
        QTest::newRow("seven digits") << "5550148" << "555-0148";
        QTest::newRow("other lengths as stored") << "55501" << "55501";
    }
    void accountBlockPhone()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        AccountBlockSource source{QStringLiteral("Doe, Jo"), QString(), QStringLiteral("1 Rd"), QString(),
                                  QStringLiteral("Town"), QStringLiteral("ST"), QStringLiteral("12345"), stored};
        // With only a name, address 1 and the city line ahead of it, the phone is line index 3.
        QCOMPARE(EventHistoryRules::AccountBlockLines(source).value(3), shown);
    }

    void accountBlock()
    {
        QFETCH(QString, name);
        QFETCH(QString, entity);
        QFETCH(QString, address2);
        QFETCH(QString, zip);
        QFETCH(QStringList, lines);
        AccountBlockSource source{name, entity, QStringLiteral("1 Rd"), address2, QStringLiteral("Town"),
                                  QStringLiteral("ST"), zip, QStringLiteral("555")};
        QCOMPARE(EventHistoryRules::AccountBlockLines(source), lines);
        // The title is a fixed prefix plus all six lines joined by newlines, trailing empty lines
        // included.
        QCOMPARE(EventHistoryRules::AccountHistoryTitle(lines),
                 QStringLiteral("Account Change History for: \n") + lines.join(QLatin1Char('\n')));
    }

    void transactions_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        // Only when visible equals total is the text "Total ... (not filtered)", and that includes
        // 0 of 0. Any other pair reads "(filtered)", even when 0 rows are visible.
        QTest::newRow("all") << 12 << 12 << "12 Total Transactions (not filtered).";
        QTest::newRow("none at all") << 0 << 0 << "0 Total Transactions (not filtered).";
        QTest::newRow("filtered") << 3 << 12 << "3 Transactions (filtered).";
        QTest::newRow("filtered to none") << 0 << 12 << "0 Transactions (filtered).";
    }
    void transactions()
    {
        QFETCH(int, visible);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(EventHistoryRules::TransactionsText(visible, total), text);
    }

    void sameDayIgnoresTime_data()
    {
        QTest::addColumn<QDateTime>("event");
        QTest::addColumn<QDate>("filter");
        QTest::addColumn<bool>("same");
        const QDate day(2026, 3, 2);
        QTest::newRow("morning") << QDateTime(day, QTime(0, 0, 1)) << day << true;
        QTest::newRow("late") << QDateTime(day, QTime(23, 59, 59)) << day << true;
        QTest::newRow("next day") << QDateTime(day.addDays(1), QTime(0, 0)) << day << false;
        // An invalid date-time is never on the same day as the filter date.
        QTest::newRow("no time") << QDateTime() << day << false;
    }
    void sameDayIgnoresTime()
    {
        QFETCH(QDateTime, event);
        QFETCH(QDate, filter);
        QFETCH(bool, same);
        QCOMPARE(EventHistoryRules::SameDay(event, filter), same);
    }

    // The account's history, read through the data module, decides whether
    // the window shows and what its block says.
    void accountHistory_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("accountName");
        QTest::addColumn<QString>("user");
        // Account 1 has two audit rows. Newest first puts the 2026-03-02 row by CDE on top, hence
        // Carl Dean. The name is last, first and middle: "Harper, Alice B".
        QTest::newRow("person") << 1 << int(EventHistoryRules::Check::Show) << 2 << "Harper, Alice B"
                                << "Carl Dean";
        // An entity-only account still shows its history, but ACCOUNTNAME comes out empty. Account
        // 3, with no name of any kind, is reported as unknown. Account 4 has no rows at all.
        QTest::newRow("entity only") << 2 << int(EventHistoryRules::Check::Show) << 1 << "" << "Ann Baker";
        QTest::newRow("no name") << 3 << int(EventHistoryRules::Check::UnknownAccount) << 1 << "" << "Ann Baker";
        QTest::newRow("no rows") << 4 << int(EventHistoryRules::Check::NoRows) << 0 << "" << "";
    }
    void accountHistory()
    {
        QFETCH(int, account);
        QFETCH(int, check);
        QFETCH(int, rows);
        QFETCH(QString, accountName);
        QFETCH(QString, user);
        test::TestDatabase db(test::TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        // Placing the household dataset on the account first is what the report's rows are
        // expected to follow.
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), account));
        Dataset &history = *dm.qAccountEventHistoryReport;
        history.open();
        QCOMPARE(history.recordCount(), rows);
        QCOMPARE(int(EventHistoryRules::CheckAccount(history)), check);
        // With no rows there is no current record whose fields could be read.
        if (rows == 0)
            return;
        // Newest first.
        QCOMPARE(history.field(QStringLiteral("PRODUCERNAME")).asString(), user);
        // Trimmed before comparing, so padding around the combined name does not matter.
        QCOMPARE(history.field(QStringLiteral("ACCOUNTNAME")).asString().trimmed(), accountName);
    }

    void accountBlockFromDatabase()
    {
        test::TestDatabase db(test::TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 1));
        dm.qAccountEventHistoryReport->open();
        // SourceFromRow takes the phone already formatted by the caller. The stored zip 627011234
        // comes out as 62701-1234 on the city line.
        const AccountBlockSource source =
            EventHistoryRules::SourceFromRow(*dm.qAccountEventHistoryReport, QStringLiteral("(555) 123-4567"));
        QCOMPARE(EventHistoryRules::AccountBlockLines(source),
                 (QStringList{"Harper, Alice B", "1 Main St", "Springfield, IL  62701-1234", "(555) 123-4567",
                              "", ""}));
    }

    // Every audit row shows for all users, newest first, also a row whose
    // account is gone.
    void userHistoryShowsEveryRow()
    {
        test::TestDatabase db(test::TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        Dataset &all = *dm.qUserActivityReport;
        all.open();
        // All five audit rows appear, including the one for FK_ID 77, which has no household.
        QCOMPARE(all.recordCount(), 5);
        all.first();
        // The newest row (2026-03-05) comes first. Its user XYZ has no PRODUCERS row, so
        // PRODUCERNAME is empty rather than the row being dropped.
        QCOMPARE(all.field(QStringLiteral("FK_ID")).asInteger(), 77);
        QVERIFY(all.field(QStringLiteral("PRODUCERNAME")).asString().isEmpty());
        QCOMPARE(all.field(QStringLiteral("EVENT_DESCRIPTION")).asString(), QStringLiteral("Cleaned up."));
        all.last();
        // The oldest row, account 1's opening event, comes last and carries the person's full
        // account name.
        QCOMPARE(all.field(QStringLiteral("PK_ID")).asInteger(), 1);
        QCOMPARE(all.field(QStringLiteral("ACCOUNTNAME")).asString().trimmed(), QStringLiteral("Harper, Alice B"));
    }
};

ZQX_TEST_CLASS(TestEventHistoryRules)
#include "tst_eventhistoryrules.moc"
