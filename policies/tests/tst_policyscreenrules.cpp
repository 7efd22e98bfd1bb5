/*
 * Table-driven Qt tests for the rules that every policy screen shares: the header columns and term
 * choices of each line, the renewal and inception date shortcuts, premium text repair, parsing of
 * dropped dates, policy numbers and premiums, and the APTC remainder. Each test is a pair. The
 * `_data` slot declares the columns and fills the rows, and the slot of the same name reads them
 * with QFETCH using the same names and types. Dates that depend on "today" use a fixed date, so
 * the expected values do not change with the day the tests run.
 */
#include "TestRegistry.h"
#include "policies/PolicyScreenRules.h"

#include <QtTest>

using namespace zqx;

// PolicyType must be a registered metatype so that addColumn<PolicyType> and QFETCH can store it
// in the test table.
Q_DECLARE_METATYPE(zqx::PolicyType)

// The values every policy screen computes the same way.
class TestPolicyScreenRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headerFieldsFollowTheLine_data()
    {
        // Each row gives whether the line's header holds EFFECTIVETIME and BILLING, and the value
        // of its last term choice.
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<bool>("time");
        QTest::addColumn<bool>("billing");
        QTest::addColumn<int>("longestTerm");
        // Auto has both optional columns, so it expects 17 + 1 + 1 = 19 header fields and a
        // longest term of 36.
        QTest::newRow("auto") << ptAuto << true << true << 36;
        QTest::newRow("commercial") << ptCommercial << false << true << 60;
        QTest::newRow("flood") << ptFlood << false << false << 36;
        QTest::newRow("health") << ptHealth << true << false << 36;
        QTest::newRow("life") << ptLife << false << false << 36;
        QTest::newRow("surplus") << ptSurplus << true << true << 36;
        // Umbrella has billing only, so it expects 18 fields and a longest term of 12.
        QTest::newRow("umbrella") << ptUmbrella << false << true << 12;
        QTest::newRow("workers comp") << ptWorkComp << false << true << 36;
    }
    void headerFieldsFollowTheLine()
    {
        QFETCH(PolicyType, line);
        QFETCH(bool, time);
        QFETCH(bool, billing);
        QFETCH(int, longestTerm);
        QStringList columns;
        // Only the column names are collected; the other HeaderField members are not checked here.
        for (const HeaderField &f : CommonHeaderFields(policyLine(line)))
            columns << f.column;
        QCOMPARE(columns.contains(QStringLiteral("EFFECTIVETIME")), time);
        QCOMPARE(columns.contains(QStringLiteral("BILLING")), billing);
        // Seventeen fields are common to every line, plus one for each optional column. Flood has
        // neither, so it expects exactly 17.
        QCOMPARE(columns.size(), 17 + int(time) + int(billing));
        const QList<ValueChoice> terms = PolicyTermChoices(policyLine(line));
        // The test expects the choices to end with the longest term, as a value that converts to
        // int, and to start with an "N/A" caption.
        QCOMPARE(terms.last().second.toInt(), longestTerm);
        QCOMPARE(terms.first().first, QStringLiteral("N/A"));
    }

    void renewalShortcut_data()
    {
        QTest::addColumn<QDate>("effective");
        QTest::addColumn<QVariant>("term");
        QTest::addColumn<int>("defaultMonths");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("newEffective");
        QTest::addColumn<QDate>("renewal");
        // A fixed "today" keeps the expected dates the same whenever the test runs.
        const QDate today(2026, 3, 10);
        // With no effective date the shortcut falls back to today: 10 Mar 2026 + 6 months = 10 Sep
        // 2026, and the expected effective date is today.
        QTest::newRow("no effective date: today and today + term")
            << QDate() << QVariant(6) << 12 << today << today << QDate(2026, 9, 10);
        // When an effective date is given, the expected new effective date is null. A term of 0
        // falls back to defaultMonths: 5 Jan 2026 + 12 = 5 Jan 2027.
        QTest::newRow("term 0 gives 12 months") << QDate(2026, 1, 5) << QVariant(0) << 12 << today << QDate()
                                                << QDate(2027, 1, 5);
        QTest::newRow("no term gives 12 months") << QDate(2026, 1, 5) << QVariant() << 12 << today << QDate()
                                                 << QDate(2027, 1, 5);
        // Adding months clamps to the last day of the month: 31 Jan 2025 + 1 gives 28 Feb 2025,
        // and in leap year 2024 it gives 29 Feb.
        QTest::newRow("31 Jan + 1 month is the end of February")
            << QDate(2025, 1, 31) << QVariant(1) << 12 << today << QDate() << QDate(2025, 2, 28);
        QTest::newRow("leap year end of February") << QDate(2024, 1, 31) << QVariant(1) << 12 << today << QDate()
                                                   << QDate(2024, 2, 29);
        // With defaultMonths 6 and term 0: 31 Aug 2026 + 6 months clamps to 28 Feb 2027.
        QTest::newRow("auto adds 6 without a term") << QDate(2026, 8, 31) << QVariant(0) << 6 << today << QDate()
                                                    << QDate(2027, 2, 28);
    }
    void renewalShortcut()
    {
        QFETCH(QDate, effective);
        QFETCH(QVariant, term);
        QFETCH(int, defaultMonths);
        QFETCH(QDate, today);
        QFETCH(QDate, newEffective);
        QFETCH(QDate, renewal);
        const ShortcutDates dates = RenewalShortcut(effective, term, today, defaultMonths);
        QCOMPARE(dates.effective, newEffective);
        QCOMPARE(dates.renewal, renewal);
        // The renewal shortcut is expected to leave the inception date null in every row.
        QVERIFY(dates.inception.isNull());
    }

    void inceptionShortcutSetsAllThree()
    {
        // The term is passed as the text "3". Inception and effective both take the given date,
        // and 30 Nov 2026 + 3 months clamps to 28 Feb 2027.
        const ShortcutDates dates = InceptionShortcut(QVariant(QStringLiteral("3")), QDate(2026, 11, 30));
        QCOMPARE(dates.inception, QDate(2026, 11, 30));
        QCOMPARE(dates.effective, QDate(2026, 11, 30));
        QCOMPARE(dates.renewal, QDate(2027, 2, 28));
    }

    void premiumRepairKeepsTheSign_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("needsRepair");
        QTest::addColumn<QString>("amount"); // empty: nothing left
        // Dollar signs and commas need repair. A leading minus or surrounding parentheses turn
        // into a negative amount, and the amount is always printed with two decimals.
        QTest::newRow("dollar and comma") << QStringLiteral("$1,200.50") << true << QStringLiteral("1200.50");
        QTest::newRow("negative dollar") << QStringLiteral("-$50") << true << QStringLiteral("-50.00");
        QTest::newRow("parentheses") << QStringLiteral("($1,000)") << true << QStringLiteral("-1000.00");
        // A plain number needs no repair but still parses: "99.9" gives "99.90".
        QTest::newRow("plain") << QStringLiteral("99.9") << false << QStringLiteral("99.90");
        // "$abc" is flagged for repair, yet repairing it leaves no amount.
        QTest::newRow("words") << QStringLiteral("$abc") << true << QString();
    }
    void premiumRepairKeepsTheSign()
    {
        QFETCH(QString, typed);
        QFETCH(bool, needsRepair);
        QFETCH(QString, amount);
        QCOMPARE(PremiumNeedsRepair(typed), needsRepair);
        const std::optional<Money> repaired = RepairPremiumText(typed);
        // A repaired amount must exist exactly when the row names an expected amount.
        QCOMPARE(repaired.has_value(), !amount.isEmpty());
        if (repaired)
            QCOMPARE(repaired->toString(), amount);
    }

    void droppedDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Surrounding blanks are ignored. Points, slashes and hyphens all separate month, day and
        // year in that order.
        QTest::newRow("points") << QStringLiteral(" 01.15.2025 ") << QDate(2025, 1, 15);
        QTest::newRow("slashes") << QStringLiteral("1/5/2025") << QDate(2025, 1, 5);
        QTest::newRow("hyphens") << QStringLiteral("12-31-2024") << QDate(2024, 12, 31);
        QTest::newRow("long month") << QStringLiteral("January 15, 2025") << QDate(2025, 1, 15);
        QTest::newRow("short month") << QStringLiteral("Jan 15, 2025") << QDate(2025, 1, 15);
        // Two parts are not a date, and an impossible day such as 30 Feb gives a null date.
        QTest::newRow("one point is no date") << QStringLiteral("01.15") << QDate();
        QTest::newRow("no such day") << QStringLiteral("02/30/2025") << QDate();
        QTest::newRow("word") << QStringLiteral("tomorrow") << QDate();
    }
    void droppedDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(ParseDroppedDate(text), date);
    }

    void droppedPolicyNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        // A text that parses as a date is IsDate. Slashes that do not form a date give Invalid, a
        // comma gives HasComma, and an all-blank text gives Invalid.
        QTest::newRow("a date") << QStringLiteral("12/05/2024") << int(DroppedNumberProblem::IsDate);
        QTest::newRow("slashes but no date") << QStringLiteral("AB/12/X9") << int(DroppedNumberProblem::Invalid);
        QTest::newRow("comma") << QStringLiteral("AB,123") << int(DroppedNumberProblem::HasComma);
        QTest::newRow("taken") << QStringLiteral("TAKEN-1") << int(DroppedNumberProblem::Duplicate);
        QTest::newRow("fine") << QStringLiteral(" HO-778 ") << int(DroppedNumberProblem::None);
        QTest::newRow("blank") << QStringLiteral("  ") << int(DroppedNumberProblem::Invalid);
    }
    void droppedPolicyNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, problem);
        QStringList asked;
        // The duplicate lookup records every number it is asked about and reports only "TAKEN-1"
        // as taken.
        const auto taken = [&asked](const QString &n) {
            asked << n;
            return n == QLatin1String("TAKEN-1");
        };
        QCOMPARE(int(CheckDroppedPolicyNumber(text, taken)), problem);
        // An accepted number must have been checked for duplicates exactly once, in its trimmed
        // form: " HO-778 " is looked up as "HO-778".
        if (problem == int(DroppedNumberProblem::None))
            QCOMPARE(asked, QStringList{text.trimmed()});
    }

    void droppedPremiums_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("currency") << QStringLiteral("$1,234.56") << QStringLiteral("1234.56");
        // Blanks around the text and after the dollar sign are ignored: "  $ 80 " gives 80.00.
        QTest::newRow("blanks") << QStringLiteral("  $ 80 ") << QStringLiteral("80.00");
        QTest::newRow("negative") << QStringLiteral("-$12.5") << QStringLiteral("-12.50");
        QTest::newRow("word") << QStringLiteral("premium") << QString();
    }
    void droppedPremiums()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        const std::optional<Money> m = ParseDroppedPremium(text);
        QCOMPARE(m.has_value(), !amount.isEmpty());
        if (m)
            QCOMPARE(m->toString(), amount);
    }

    void aptcRemainder_data()
    {
        QTest::addColumn<qint64>("premium");
        QTest::addColumn<qint64>("credit");
        QTest::addColumn<qint64>("remainder"); // -1: refused
        // Amounts are in cents: 35000 - 30000 = 5000. A credit above the premium is refused, and a
        // credit equal to the premium leaves 0.
        QTest::newRow("credit 300 of 350") << qint64(35000) << qint64(30000) << qint64(5000);
        QTest::newRow("credit 400 of 350") << qint64(35000) << qint64(40000) << qint64(-1);
        QTest::newRow("credit equals premium") << qint64(35000) << qint64(35000) << qint64(0);
        QTest::newRow("no credit") << qint64(12345) << qint64(0) << qint64(12345);
    }
    void aptcRemainder()
    {
        QFETCH(qint64, premium);
        QFETCH(qint64, credit);
        QFETCH(qint64, remainder);
        const std::optional<Money> rest = AptcRemainder(Money::fromCents(premium), Money::fromCents(credit));
        // A remainder must exist exactly when the expected value is not the -1 marker.
        QCOMPARE(rest.has_value(), remainder >= 0);
        if (rest)
            QCOMPARE(rest->cents(), remainder);
    }
};

ZQX_TEST_CLASS(TestPolicyScreenRules)
#include "tst_policyscreenrules.moc"
