/*
 * Exercises the built-in query catalogue through QueryFixture. Each test builds a query by id with
 * a QueryChoices, then checks one or more of: the prepared statement (captions, placeholder count,
 * bound parameters), the messages and prompts the fixture captured, or the rows from running the
 * statement against the fixture database. Each test makes a fresh QueryFixture, so every case
 * starts from the same seeded rows. A test that loads results must call build first, because
 * loadQueryResult takes the prepared query. Some checks read process-wide state:
 * queryState().lastQueryId, and the SQLError.txt file in the user data folder.
 */
#include "QueryFixture.h"
#include "TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using zqx::test::QueryFixture;

namespace {

// Turns a list into a set so a comparison ignores both row order and repeated values; it is used
// only where neither matters to the test.
QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Gives the three ids that need extra input what they need to prepare at all. Id 316 refuses empty
// text (see letterRule), 3003 gets a name, and 9000 gets a lapse cutoff date. Every other id gets
// default choices.
QueryChoices choicesFor(int id)
{
    QueryChoices c;
    if (id == 316)
        c.userText = QStringLiteral("M");
    if (id == 9000)
        c.finalLapseBefore = QDate(2024, 1, 1);
    if (id == 3003)
        c.userText = QStringLiteral("Lee");
    return c;
}

} // namespace

class TestBuiltInQueries : public QObject
{
    Q_OBJECT

private slots:
    // Two rows per id: plain defaults, and policy data excluded with the client expanded, so both
    // variants of each statement get prepared.
    void everyIdPreparesAndRuns_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<bool>("expand");
        for (int id : builtInQueryIds()) {
            QTest::addRow("%d", id) << id << false << false;
            QTest::addRow("%d excluded, expanded", id) << id << true << true;
        }
    }
    void everyIdPreparesAndRuns()
    {
        QFETCH(int, id);
        QFETCH(bool, exclude);
        QFETCH(bool, expand);
        QueryFixture f;
        QueryChoices c = choicesFor(id);
        c.excludePolicyData = exclude;
        c.expandClient = expand;
        const auto q = f.build(id, c);
        // The failure message says whether SQLError.txt exists, which tells a statement that
        // failed apart from a build that produced nothing.
        QVERIFY2(q.has_value(), qPrintable(QFile(QDir(paths::userDataDir()).filePath("SQLError.txt")).exists()
                                               ? QStringLiteral("SQLError.txt written")
                                               : QStringLiteral("no query")));
        QCOMPARE(q->id, id);
        QVERIFY(!q->captions.isEmpty());
        // A successful build must not raise any message.
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(queryState().lastQueryId, id);
        // Each ? placeholder needs exactly one bound value. For example, a statement with two ?
        // marks must carry a params list of size 2.
        QCOMPARE(q->sql.count(QLatin1Char('?')), q->params.size());
    }

    // Group ids such as 100 and 850, unknown ids and zero all fail with the same "not available"
    // message and title. Only the unknown and zero ids also beep once.
    void groupAndUnknownIds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("beeps");
        QTest::newRow("group 100") << 100 << 0;
        QTest::newRow("group 850") << 850 << 0;
        QTest::newRow("unknown 12345") << 12345 << 1;
        QTest::newRow("zero") << 0 << 1;
    }
    void groupAndUnknownIds()
    {
        QFETCH(int, id);
        QFETCH(int, beeps);
        QueryFixture f;
        QVERIFY(!f.build(id).has_value());
        QCOMPARE(f.prompts.beeps, beeps);
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith(QStringLiteral("The query is not available")));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Thought you should know."));
    }

    // Query 3003 matches the typed name case-insensitively as a bound value. In "Last, First" form
    // the first-name part must also match, so "Lee, a" finds account 1 while "Lee, Z" finds
    // nothing.
    void userTextIsOnlyAParameter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("accounts");
        // Expected to find no account, because the whole string is compared as text and never runs
        // as SQL.
        QTest::newRow("injection") << QStringLiteral("O'Brien' OR 1=1 --") << QStringList();
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien") << QStringList{QStringLiteral("2")};
        QTest::newRow("any case") << QStringLiteral("gRaY") << QStringList{QStringLiteral("8")};
        QTest::newRow("last, first") << QStringLiteral("Lee, a") << QStringList{QStringLiteral("1")};
        QTest::newRow("first must match") << QStringLiteral("Lee, Z") << QStringList();
    }
    void userTextIsOnlyAParameter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, accounts);
        QueryFixture f;
        QueryChoices c;
        c.userText = typed;
        const auto q = f.build(3003, c);
        QVERIFY(q.has_value());
        // Only the part before any comma is looked for in the statement. For "Lee, a" that is
        // "Lee", and its absence shows the name went into params rather than into the SQL text.
        const QString firstPart = typed.section(QLatin1Char(','), 0, 0).trimmed();
        QVERIFY(!q->sql.contains(firstPart, Qt::CaseInsensitive));
        const auto t = loadQueryResult(f.db.connectionName(), *q);
        QCOMPARE(asSet(QueryFixture::column(t, QStringLiteral("Accnt. No."))), asSet(accounts));
    }

    // Query 316 accepts one capital letter or a capital range such as "A-H", with surrounding
    // spaces trimmed. Lower case, two letters, an open range, a digit, empty text or a "+" are all
    // refused. "A-H" selects last names from A through H.
    void letterRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("lastNames");
        QTest::newRow("M") << QStringLiteral("M") << true << QStringList{QStringLiteral("Moore")};
        QTest::newRow("A-H") << QStringLiteral("A-H") << true
                             << QStringList{QStringLiteral("Hill"), QStringLiteral("Gray"), QStringLiteral("Adams")};
        QTest::newRow("padded") << QStringLiteral(" O ") << true << QStringList{QStringLiteral("O'Brien")};
        QTest::newRow("AB") << QStringLiteral("AB") << false << QStringList();
        QTest::newRow("A-") << QStringLiteral("A-") << false << QStringList();
        QTest::newRow("1") << QStringLiteral("1") << false << QStringList();
        QTest::newRow("empty") << QString() << false << QStringList();
        QTest::newRow("lower case") << QStringLiteral("m") << false << QStringList();
        QTest::newRow("A+H") << QStringLiteral("A+H") << false << QStringList();
    }
    void letterRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QStringList, lastNames);
        QueryFixture f;
        QueryChoices c;
        c.userText = typed;
        const auto q = f.build(316, c);
        QCOMPARE(q.has_value(), accepted);
        // A refusal must produce exactly one format message and no query, so there is nothing to
        // load.
        if (!accepted) {
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().text,
                     QStringLiteral("Wrong selection format. Use a single letter or use a range as \"A-H\" (without "
                                    "the quotes)."));
            return;
        }
        const auto t = loadQueryResult(f.db.connectionName(), *q);
        QCOMPARE(asSet(QueryFixture::column(t, QStringLiteral("Last"))), asSet(lastNames));
    }

    // Each row must abort the build with one error-kind message. Query 501 refuses a negative
    // minimum age. Query 9000 reads its prompt answer as month/day/year, so "13/2/2020" fails on
    // month 13, "1/45/2020" fails on day 45, and words fail too.
    void refusedInputs_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("minAge");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("501 negative min") << 501 << -1 << QString() << QStringLiteral("Negative age is not allowed");
        QTest::newRow("9000 month 13") << 9000 << 35 << QStringLiteral("13/2/2020")
                                       << QStringLiteral("Invalid Date or invalid date format.");
        QTest::newRow("9000 day 45") << 9000 << 35 << QStringLiteral("1/45/2020")
                                     << QStringLiteral("Invalid Date or invalid date format.");
        QTest::newRow("9000 words") << 9000 << 35 << QStringLiteral("last year")
                                    << QStringLiteral("Invalid Date or invalid date format.");
    }
    void refusedInputs()
    {
        QFETCH(int, id);
        QFETCH(int, minAge);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QueryFixture f;
        QueryChoices c;
        c.minAge = minAge;
        // An empty answer means nothing is queued for the prompt.
        if (!answer.isEmpty())
            f.prompts.inputs << answer;
        QVERIFY(!f.build(id, c).has_value());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, message);
        QCOMPARE(f.messages.requests().first().kind, int(mtError));
    }

    // Query 9000 asks once, with the caption "Date". A typed 1/1/2019 yields no rows. The second
    // fixture queues no answer, which counts as a cancel.
    void finalLapseAsksWithItsProposal()
    {
        QueryFixture f;
        f.prompts.inputs << QStringLiteral("1/1/2019");
        QVERIFY(f.run(9000).rows.isEmpty());
        QCOMPARE(f.prompts.captions, QStringList{QStringLiteral("Date")});
        // Cancelled: the proposal, 36 months back, is taken as it stands; Ann
        // lapsed for good in 2020.
        QueryFixture g;
        const auto t = g.run(9000);
        QCOMPARE(QueryFixture::column(t, QStringLiteral("Accnt. No.")), QStringList{QStringLiteral("1")});
        QVERIFY(g.messages.requests().isEmpty());
    }

    // The code is the day without padding, a dot, then the year modulo 100 without padding. So 7
    // May 1962 gives "7.62", 9 Mar 2005 gives "9.5", and 2 Jan 2000 gives "2.0".
    void birthdayCode_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QString>("code");
        QTest::newRow("1962") << QDate(1962, 5, 7) << QStringLiteral("7.62");
        QTest::newRow("2005") << QDate(2005, 3, 9) << QStringLiteral("9.5");
        QTest::newRow("1999") << QDate(1999, 12, 31) << QStringLiteral("31.99");
        QTest::newRow("2000") << QDate(2000, 1, 2) << QStringLiteral("2.0");
    }
    void birthdayCode()
    {
        QFETCH(QDate, dob);
        QFETCH(QString, code);
        QCOMPARE(correspondence::birthdayCode(dob), code);
        // The birthday query computes the same code in the database.
        QueryFixture f;
        // Overwrites member 100's birth date so the database computes the code from the same date
        // as the C++ call.
        f.db.exec(QStringLiteral("UPDATE FAMILYMEMBERS SET DOB = '%1' WHERE PK_ID = 100")
                      .arg(dob.toString(Qt::ISODate)));
        QueryChoices c;
        // The birth month puts member 100 into query 504's month, and ages 0 to 99 are wide enough
        // to keep them.
        c.month = dob.month();
        c.minAge = 0;
        c.maxAge = 99;
        const auto t = f.run(504, c);
        const int row = QueryFixture::column(t, QStringLiteral("Mmbr ID")).indexOf(QStringLiteral("100"));
        QVERIFY(row >= 0);
        QCOMPARE(t.rows.at(row).at(t.fieldIndex(QStringLiteral("Code"))).toString(), code);
    }

    // Query 501 filters by age with both bounds included, as the 21–76 row shows. Query 504
    // filters by birth month and orders by day. With -1 ages, 504 finds nobody.
    void memberAgesAndMonths_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("minAge");
        QTest::addColumn<int>("maxAge");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("501 35-75") << 501 << 0 << 35 << 75 << QStringList{QStringLiteral("101")};
        QTest::newRow("501 21-76 ends included") << 501 << 0 << 21 << 76
                                                 << QStringList{QStringLiteral("100"), QStringLiteral("101"),
                                                                QStringLiteral("102"), QStringLiteral("103")};
        QTest::newRow("504 December by day") << 504 << 12 << 0 << 99
                                             << QStringList{QStringLiteral("103"), QStringLiteral("100")};
        QTest::newRow("504 redo defaults find nobody") << 504 << 12 << -1 << -1 << QStringList();
    }
    void memberAgesAndMonths()
    {
        QFETCH(int, id);
        QFETCH(int, month);
        QFETCH(int, minAge);
        QFETCH(int, maxAge);
        QFETCH(QStringList, members);
        QueryFixture f;
        QueryChoices c;
        c.month = month;
        c.minAge = minAge;
        c.maxAge = maxAge;
        const auto t = f.run(id, c);
        const QStringList got = QueryFixture::column(t, QStringLiteral("Mmbr ID"));
        // Row order is part of query 504's result, so its list is compared as is. For 501 order
        // isn't checked, so sets are compared.
        if (id == 504)
            QCOMPARE(got, members); // ordered by the day of birth
        else
            QCOMPARE(asSet(got), asSet(members));
    }

    // Account numbers repeat where a query gives one row per vehicle or per line, so the expected
    // counts matter.
    void accountsPerQuery_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QStringList>("accounts");
        // Renewals in April (next month): Ann's two vehicles, Sean, and Hal
        // whose status is empty; Ian is hidden.
        QTest::newRow("5 per vehicle") << 5 << false
                                       << QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("5 excluded") << 5 << true << QStringList{QStringLiteral("1"), QStringLiteral("2")};
        QTest::newRow("16 live only") << 16 << false
                                      << QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                                                     QStringLiteral("4"), QStringLiteral("8")};
        QTest::newRow("1002 lines without vehicles") << 1002 << false
                                                     << QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                                                    QStringLiteral("2"), QStringLiteral("3"),
                                                                    QStringLiteral("3"), QStringLiteral("2"),
                                                                    QStringLiteral("1")};
        QTest::newRow("701 auto and fire, no life") << 701 << false
                                                    << QStringList{QStringLiteral("1"), QStringLiteral("4")};
        QTest::newRow("711 auto, no life") << 711 << false
                                           << QStringList{QStringLiteral("1"), QStringLiteral("1"),
                                                          QStringLiteral("4"), QStringLiteral("8")};
        QTest::newRow("711 excluded") << 711 << true
                                      << QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("8")};
        QTest::newRow("18 hidden policy left out") << 18 << false << QStringList{QStringLiteral("1")};
        QTest::newRow("806 check 1 only") << 806 << false << QStringList{QStringLiteral("1")};
        QTest::newRow("805 every live") << 805 << false << QStringList{QStringLiteral("1"), QStringLiteral("3")};
        QTest::newRow("3002 counts") << 3002 << false
                                     << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"),
                                                    QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("7")};
    }
    void accountsPerQuery()
    {
        QFETCH(int, id);
        QFETCH(bool, exclude);
        QFETCH(QStringList, accounts);
        QueryFixture f;
        QueryChoices c;
        c.excludePolicyData = exclude;
        const auto t = f.run(id, c);
        QStringList got = QueryFixture::column(t, QStringLiteral("Accnt. No."));
        QStringList want = accounts;
        // Sorting both lists ignores row order but keeps how many times each account appears.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        if (id == 1002) {
            // One row per account and carrier: Ann has Acme, Fireco and none.
            got.removeDuplicates();
            want.removeDuplicates();
        }
        QCOMPARE(got, want);
    }

    // Query 708 compares the typed text literally. "%" and "_" are plain characters, not
    // wildcards: "50%" finds only account 1 and "needs_50" finds nothing. Empty text matches any
    // account.
    void textQueryFiltersLikeItsWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("accounts");
        QTest::newRow("percent is a character") << QStringLiteral("50%") << QStringList{QStringLiteral("1")};
        QTest::newRow("plain") << QStringLiteral("needs") << QStringList{QStringLiteral("1"), QStringLiteral("3")};
        QTest::newRow("empty: any text") << QString() << QStringList{QStringLiteral("1"), QStringLiteral("3")};
        QTest::newRow("underscore") << QStringLiteral("needs_50") << QStringList();
    }
    void textQueryFiltersLikeItsWords()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, accounts);
        QueryFixture f;
        QueryChoices c;
        c.userText = typed;
        const auto t = f.run(708, c);
        QCOMPARE(asSet(QueryFixture::column(t, QStringLiteral("Accnt. No."))), asSet(accounts));
    }

    void expandedClientAndPhoneRule()
    {
        QueryFixture f;
        QueryChoices c;
        c.expandClient = true;
        const auto t = f.run(9, c); // Mary: fire, no auto
        // Expanded client fields are joined by two spaces, a bullet and two spaces, and a
        // separator also follows the last field.
        const QString sep = QStringLiteral("  \u2022  ");
        QCOMPARE(QueryFixture::column(t, QStringLiteral("Client")),
                 QStringList{QStringLiteral("Mary Moore") + sep + QStringLiteral("8 Ash Ln") + sep
                             + QStringLiteral("Ada") + sep + QStringLiteral("OK") + sep + QStringLiteral("74820")
                             + sep});
        // Query 1001 writes the main phone with the area code in parentheses and the other phone
        // without it.
        const auto phones = f.run(1001);
        const int ann = QueryFixture::column(phones, QStringLiteral("Accnt. No.")).indexOf(QStringLiteral("1"));
        QCOMPARE(phones.rows.at(ann).at(phones.fieldIndex(QStringLiteral("Phone"))).toString(),
                 QStringLiteral("(918) 555 0100"));
        QCOMPARE(phones.rows.at(ann).at(phones.fieldIndex(QStringLiteral("Othr_Phn"))).toString(),
                 QStringLiteral("555 0100"));
    }

    // User captions name the columns of query 16. Embedded quotes are kept. A blank or NULL
    // caption falls back to "User Defined Check 2" or "User Defined Text 2".
    void userCaptionsNameColumns()
    {
        QueryFixture f;
        const QString longCaption = QStringLiteral("\u00dcberpr\u00fcfte Sch\u00e4den, gro\u00dfer Text");
        // The caption has 31 characters but more UTF-8 bytes, so cutting it by byte count would
        // fail the later contains check.
        QCOMPARE(longCaption.size(), 31);
        QVERIFY(longCaption.toUtf8().size() > 31);
        QVERIFY2(f.db.exec(QStringLiteral("UPDATE USERDEFINEDPOLICYCAPTIONS SET CHECK1 = 'Claims \"Free\"', CHECK2 = "
                                          "'  ', TEXT1 = '%1', TEXT2 = NULL WHERE POLTYPE = 'Auto'")
                               .arg(longCaption)),
                 qPrintable(f.db.lastError()));
        const auto q = f.build(16);
        QVERIFY(q.has_value());
        QVERIFY(q->captions.contains(QStringLiteral("Claims \"Free\"")));
        QVERIFY(q->captions.contains(QStringLiteral("User Defined Check 2")));
        QVERIFY2(q->captions.contains(longCaption), qPrintable(q->captions.join(QLatin1Char('|'))));
        QVERIFY(q->captions.contains(QStringLiteral("User Defined Text 2")));
    }

    void failingStatementWritesSqlError()
    {
        QueryFixture f;
        // Dropping CLAIMREC makes query 2000's statement fail when it runs.
        QVERIFY2(f.db.exec(QStringLiteral("DROP TABLE CLAIMREC")), qPrintable(f.db.lastError()));
        // A fresh attachment sees the changed table.
        const QString other = f.db.openConnection();
        // Calls GetQuerySQL directly with the new connection, default choices and the fixture's
        // date, so the fixture's own connection is not used.
        QVERIFY(!GetQuerySQL(other, 2000, {}, f.today).has_value());
        QFile file(QDir(paths::userDataDir()).filePath(QStringLiteral("SQLError.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), QStringLiteral("2000"));
        QCOMPARE(lines.at(2), QStringLiteral("Please also include the text of any other error message. "));
        QCOMPARE(lines.at(5), QString(43, QLatin1Char('-')));
        QVERIFY(lines.at(6).contains(QStringLiteral("CLAIMREC.CATCODE")));
    }

    // December must wrap to month 1, not 13.
    void nextMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("next");
        QTest::newRow("march") << QDate(2026, 3, 10) << 4;
        QTest::newRow("december") << QDate(2026, 12, 31) << 1;
    }
    void nextMonth()
    {
        QFETCH(QDate, today);
        QFETCH(int, next);
        QCOMPARE(getNextMonth(today), next);
    }
};

// Registers the class with the shared test runner. The moc include supplies the Q_OBJECT code for
// a class defined in a .cpp file.
ZQX_TEST_CLASS(TestBuiltInQueries)
#include "tst_builtinqueries.moc"
