/*
 * Tests the account searches of AccountSearch, each against an AccountsFixture database. Most
 * tests build a fresh fixture, open an AccountSearch on its connection name, run one search and
 * compare the hits with the expected account keys. Where the order of hits is compared, that order
 * is part of what is tested. The phone tests first pass the typed text through PhoneDigits and
 * IsPhoneLengthValid, and only then call byPhone. The phone-storage and apostrophe tests add their
 * own rows to the fixture before searching.
 */
#include "AccountsFixture.h"
#include "TestRegistry.h"
#include "accounts/AccountSearch.h"
#include "core/db/SchemaUpgrader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::test::AccountsFixture;

namespace {

// Keeps each hit's key in the order the search returned it, so a QCOMPARE against a list checks
// both which accounts were found and their order.
QList<qint64> keysOf(const QList<AccountHit> &hits)
{
    QList<qint64> keys;
    for (const AccountHit &hit : hits)
        keys.append(hit.key);
    return keys;
}

} // namespace

// The account searches, each against a small agency on a real database.
class TestAccountSearch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a typed identity number with the accounts expected. The rows show that dashes
    // and blanks are ignored on both the typed side and the stored side.
    void identityNumberMatchesHoweverTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("accounts");
        // Member of account 1 stored "123-45-6789", member of account 4 "987654321".
        QTest::newRow("plain digits, stored with dashes") << "123456789" << QList<qint64>{1};
        QTest::newRow("dashes, stored with dashes") << "123-45-6789" << QList<qint64>{1};
        QTest::newRow("dashes, stored plain") << "987-65-4321" << QList<qint64>{4};
        QTest::newRow("blanks") << " 987 65 4321" << QList<qint64>{4};
        // Four digits alone are enough to find a match: "6789" finds account 1, whose member is
        // stored as "123-45-6789".
        QTest::newRow("last four") << "6789" << QList<qint64>{1};
        QTest::newRow("unknown") << "111-22-3333" << QList<qint64>{};
        // Text with no digits at all finds nothing, rather than matching every number.
        QTest::newRow("no digits at all") << "---" << QList<qint64>{};
    }
    void identityNumberMatchesHoweverTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, accounts);
        AccountsFixture f;
        // Unlike the other fixture tests, this one also requires f.ok before searching.
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        QCOMPARE(keysOf(AccountSearch(f.db.connectionName()).byIdentityNumber(typed)), accounts);
    }

    // The search column names which AccountSearch method keyedSearches calls, and the text column
    // is passed to it unchanged.
    void keyedSearches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("accounts");
        QTest::newRow("dba part, any case") << "dba" << "BAKERY" << QList<qint64>{3};
        QTest::newRow("policy exact") << "policy" << "PA-100" << QList<qint64>{2};
        // Policy numbers are trimmed before matching: " PA-100 " still finds account 2. Row 61
        // shows the match is whole, not a prefix.
        QTest::newRow("policy trimmed") << "policy" << " PA-100 " << QList<qint64>{2};
        QTest::newRow("policy prefix is no match") << "policy" << "PA-10" << QList<qint64>{};
        // The row name says PA-DEAD is not live, and no account is expected for it.
        QTest::newRow("policy not live") << "policy" << "PA-DEAD" << QList<qint64>{};
        QTest::newRow("monthly pay exact") << "mopay" << "MP-77" << QList<qint64>{2};
        // Monthly pay numbers match with case counting, so "mp-77" misses "MP-77". A dba search,
        // by contrast, matches in any case.
        QTest::newRow("monthly pay case counts") << "mopay" << "mp-77" << QList<qint64>{};
        QTest::newRow("premium finance part") << "premfin" << "5555" << QList<qint64>{4};
        QTest::newRow("member last name") << "memberlast" << "smith" << QList<qint64>{2, 4};
        // The expected order 5, 1, 4, 2 is not key order, so this row also fixes the order in
        // which first-name hits are returned.
        QTest::newRow("member first name") << "memberfirst" << "a" << QList<qint64>{5, 1, 4, 2};
    }
    void keyedSearches()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        QFETCH(QList<qint64>, accounts);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        const AccountSearch s(f.db.connectionName());
        QList<AccountHit> hits;
        // Any search name not matched here falls through to byMemberFirstName. The "memberfirst"
        // rows rely on that else branch.
        if (search == QLatin1String("dba"))
            hits = s.byDbaName(text);
        else if (search == QLatin1String("policy"))
            hits = s.byPolicyNumber(text);
        else if (search == QLatin1String("mopay"))
            hits = s.byMonthlyPayNumber(text);
        else if (search == QLatin1String("premfin"))
            hits = s.byPremiumFinanceNumber(text);
        else if (search == QLatin1String("memberlast"))
            hits = s.byMemberLastName(text);
        else
            hits = s.byMemberFirstName(text);
        QCOMPARE(keysOf(hits), accounts);
    }

    // A member hit's line shows the member's "Last, First", a colon and two blanks, then a name
    // followed by "accnt.". "Smithers" yields exactly one hit.
    void memberPickLines()
    {
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        const auto hits = AccountSearch(f.db.connectionName()).byMemberLastName(QStringLiteral("Smithers"));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().line, QStringLiteral("Smithers, Kate:  Harris accnt."));
    }

    // An account of 0 with a column of -1 marks the row where no hit is expected. The name is what
    // the first hit should carry.
    void phoneColumnsInOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("name");
        // 555-123-4567 is both account 1's main phone and its member's cell.
        QTest::newRow("main wins over cell") << "(555) 123-4567" << qint64(1) << int(PhoneColumn::Main) << "";
        // A seven-digit number without an area code still finds account 2, through its Other
        // phone.
        QTest::newRow("other, seven digits") << "000-1111" << qint64(2) << int(PhoneColumn::Other) << "";
        // A hit from the Work column carries the name "Sam Smith", while the Main and Other rows
        // expect an empty name.
        QTest::newRow("work") << "5557654321" << qint64(4) << int(PhoneColumn::Work) << "Sam Smith";
        QTest::newRow("none") << "5550000000" << qint64(0) << -1 << "";
    }
    void phoneColumnsInOrder()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, account);
        QFETCH(int, column);
        QFETCH(QString, name);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // byPhone is handed the digits only, and the length check must pass first. This mirrors
        // how callers are expected to prepare the text.
        const QString digits = AccountSearch::PhoneDigits(typed);
        QVERIFY(AccountSearch::IsPhoneLengthValid(digits));
        const auto hits = AccountSearch(f.db.connectionName()).byPhone(digits);
        // A negative column means no account should answer.
        if (column < 0) {
            QVERIFY(hits.isEmpty());
            return;
        }
        // Only the first hit is checked, so the column order decides which match is tested.
        QVERIFY(!hits.isEmpty());
        QCOMPARE(hits.first().key, account);
        QCOMPARE(int(hits.first().column), column);
        QCOMPARE(hits.first().name, name);
    }

    // Numbers are stored as typed; a number typed in any of the usual forms
    // finds the account, with or without its area code, whichever form it was
    // stored in.
    void phoneFoundHoweverTypedAndStored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        // Every stored form is crossed with every typed form, giving nine rows. Two more rows
        // follow, for dots with a seven-digit search and for a stored "+1" country code.
        const QStringList forms{"6089574375", "608-957-4375", "(608) 957-4375"};
        for (const QString &stored : forms)
            for (const QString &typed : forms)
                QTest::addRow("stored %s, typed %s", qPrintable(stored), qPrintable(typed)) << stored << typed;
        QTest::newRow("stored with dots, typed without area code") << "608.957.4375" << "957-4375";
        QTest::newRow("stored with a country code") << "+1 608 957 4375" << "(608) 957-4375";
    }
    void phoneFoundHoweverTypedAndStored()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // The upgrade's phone indexes are in place, as in an agency's database.
        QSqlDatabase connection = f.db.database();
        // The schema upgrade is applied to the fixture connection before inserting, so the search
        // runs with the upgrade's phone indexes in place.
        ModifyDatabaseIfNeeded(connection);
        QVERIFY2(f.db.exec(QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, PHONE) "
                                          "VALUES (60, 'A', 'Main', '%1')").arg(stored)),
                 qPrintable(f.db.lastError()));
        // Account 61's number differs from the searched one only in its last digit. It must not
        // match.
        QVERIFY2(f.db.exec(QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, PHONE) "
                                          "VALUES (61, 'A', 'Near', '608-957-4376')")),
                 qPrintable(f.db.lastError()));
        // Account 61's member has a cell phone equal to account 60's main phone. A single hit
        // therefore shows that the cell match is not listed while a main phone answers.
        QVERIFY2(f.db.exec(QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE) "
                                          "VALUES (62, 61, 'Cal', 'Cell', '%1')").arg(stored)),
                 qPrintable(f.db.lastError()));
        const QString digits = AccountSearch::PhoneDigits(typed);
        QVERIFY(AccountSearch::IsPhoneLengthValid(digits));
        const auto hits = AccountSearch(f.db.connectionName()).byPhone(digits);
        QCOMPARE(hits.size(), 1); // the main phone answers first; the near number is no match
        QCOMPARE(hits.first().key, qint64(60));
        QCOMPARE(int(hits.first().column), int(PhoneColumn::Main));

        // A member's cell phone in the same form is found when no account's is.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE HOUSEHOLD SET PHONE = NULL WHERE PK_ID = 60")));
        const auto cell = AccountSearch(f.db.connectionName()).byPhone(digits);
        QCOMPARE(cell.size(), 1);
        QCOMPARE(cell.first().key, qint64(61));
        QCOMPARE(int(cell.first().column), int(PhoneColumn::Cell));
        QCOMPARE(cell.first().name, QStringLiteral("Cal Cell"));
    }

    // Only ten or seven digits are accepted. "1-555-123-4567" has eleven digits and is refused,
    // even though a stored "+1" number is still found by its ten digits.
    void phoneDigitCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ten with marks") << "(555) 123-4567" << true;
        QTest::newRow("seven") << "123-4567" << true;
        QTest::newRow("six") << "123456" << false;
        QTest::newRow("eleven") << "1-555-123-4567" << false;
    }
    void phoneDigitCount()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(AccountSearch::IsPhoneLengthValid(AccountSearch::PhoneDigits(typed)), valid);
    }

    // Each fragment finds exactly one hit, and the hit carries the policy number and whether it
    // came from a commercial vehicle. "a004352" is typed in lower case.
    void vinPersonalThenCommercial_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("polNum");
        QTest::addColumn<bool>("commercial");
        QTest::newRow("personal auto") << "a004352" << qint64(2) << "PA-100" << false;
        QTest::newRow("commercial vehicle") << "W0123" << qint64(3) << "CP-9" << true;
    }
    void vinPersonalThenCommercial()
    {
        QFETCH(QString, fragment);
        QFETCH(qint64, account);
        QFETCH(QString, polNum);
        QFETCH(bool, commercial);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        const auto hits = AccountSearch(f.db.connectionName()).byVin(fragment);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().key, account);
        QCOMPARE(hits.first().polNum, polNum);
        QCOMPARE(hits.first().commercial, commercial);
    }

    // Acceptance needs an '@' that is not the first character and a dot somewhere. "a.b@com"
    // passes, so the dot may come before the '@'.
    void emailAcceptable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "a@b.com" << true;
        QTest::newRow("no dot") << "a@bcom" << false;
        QTest::newRow("at sign first") << "@b.com" << false;
        QTest::newRow("dot only before at") << "a.b@com" << true;
        QTest::newRow("no at") << "ab.com" << false;
    }
    void emailAcceptable()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(AccountSearch::IsEmailAcceptable(text), ok);
    }

    // An account hit's line is "Name: " with nothing after it, while a member hit ends in "
    // (Member)". A deleted account's email gives no line.
    void emailMembersAndAccounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("member and account")
            << "SHARED@example.com" << QStringList{"Jane Harrison: ", "Sam Smith:  (Member)"};
        QTest::newRow("one member") << "kate@example.com" << QStringList{"Kate Smithers:  (Member)"};
        QTest::newRow("deleted account is left out") << "gone@example.com" << QStringList{};
    }
    void emailMembersAndAccounts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QStringList got;
        for (const AccountHit &hit : AccountSearch(f.db.connectionName()).byEmail(text))
            got.append(hit.line);
        // The lines are sorted before comparing, so the order in which byEmail returns hits is not
        // tested here.
        got.sort();
        QCOMPARE(got, lines);
    }

    // However an apostrophe was saved (straight, typographic, back-quote)
    // and however it is typed, the name is found.
    void apostrophesMatchEachOther_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        const QString typographic = QString::fromUtf8("D\u2019Angelo");
        QTest::newRow("member, typed straight, saved typographic") << typographic << "D'Angelo";
        // Also shows that a lower-case partial name, "d'ang", finds the stored "D`Angelo".
        QTest::newRow("member, typed straight, saved back-quote") << "D`Angelo" << "d'ang";
        QTest::newRow("member, typed typographic, saved straight") << "D'Angelo" << typographic;
        QTest::newRow("member, typed back-quote, saved typographic") << typographic << "D`Angelo";
    }
    void apostrophesMatchEachOther()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        QSqlQuery q(f.db.database());
        // The name is bound rather than spliced into the SQL, so any apostrophe form is stored
        // exactly as given.
        q.prepare(QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (77, 'A', ?, 'Rosa')"));
        q.addBindValue(stored);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        q.prepare(QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (777, 77, 'Rosa', ?)"));
        q.addBindValue(stored);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        const AccountSearch search(f.db.connectionName());
        // The same name must be found three ways: as a member's last name, as an account's last
        // name, and in the "last, first" form narrowed by ", ro" to first name Rosa.
        QVERIFY(keysOf(search.byMemberLastName(typed)).contains(77));
        QVERIFY(keysOf(search.byLastName(typed)).contains(77));
        QVERIFY(keysOf(search.byLastName(typed + QStringLiteral(", ro"))).contains(77));
    }

    // An account of 0 means no hit is expected. Otherwise only the first hit's key is checked.
    void lastNameLocate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("account"); // 0: not found
        QTest::newRow("prefix any case") << "har" << qint64(1);
        QTest::newRow("last and first") << "har, j" << qint64(2);
        QTest::newRow("first name narrows") << "HARRI, ja" << qint64(3);
        // A leading blank is not trimmed, so " har" finds nothing while "har" finds account 1.
        QTest::newRow("leading blank is kept") << " har" << qint64(0);
        // Both the straight "o'n" and the typographic "O’Neil" reach account 4.
        QTest::newRow("straight apostrophe retried") << "o'n" << qint64(4);
        QTest::newRow("typographic apostrophe retried") << QString::fromUtf8("O\u2019Neil") << qint64(4);
        QTest::newRow("deleted account is not listed") << "Deleted" << qint64(0);
        // "harris" puts account 2 first, while the shorter "har" puts account 1 first. This row
        // fixes how an exact name ranks against longer names that begin with it.
        QTest::newRow("exact name before a longer one") << "harris" << qint64(2);
    }
    void lastNameLocate()
    {
        QFETCH(QString, text);
        QFETCH(qint64, account);
        AccountsFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        const QList<AccountHit> hits = AccountSearch(f.db.connectionName()).byLastName(text);
        // Hits must be empty exactly when account is 0.
        QCOMPARE(hits.isEmpty(), account == 0);
        if (!hits.isEmpty())
            QCOMPARE(hits.first().key, account);
    }
};

ZQX_TEST_CLASS(TestAccountSearch)
#include "tst_accountsearch.moc"
