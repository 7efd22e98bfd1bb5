/*
 * Tests a money type that holds a signed 64-bit count of cents. Each *_data slot builds a table,
 * and the slot with the same name without the suffix QFETCHes its columns by name and type, so the
 * addColumn types must match the QFETCH types exactly. The tests cover parsing text with
 * half-away-from-zero rounding, formatting to two decimals and back, arithmetic and comparison,
 * RangeError on overflow, and scaling by a rate given as text or as a scaled integer. The class
 * goes to ZQX_TEST_CLASS, and the moc output is included at the end because Q_OBJECT is declared
 * in a .cpp file.
 */
#include "TestRegistry.h"
#include "core/app/Money.h"
#include "core/app/Errors.h"

#include <QtTest>

#include <limits>

using zqx::Money;

namespace {
// Read as cents, these qint64 extremes print as 92233720368547758.07 and -92233720368547758.08,
// the bounds that the parse and toText rows probe.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

namespace zqx {
// Readable amounts in failure messages.
char *toString(const Money &m)
{
    // QTest finds this overload by argument-dependent lookup when a QCOMPARE on Money fails, and
    // frees the result with delete[]. That is why the text is copied with qstrdup instead of being
    // returned from a temporary.
    return qstrdup(m.toString().toUtf8().constData());
}
} // namespace zqx

class TestMoney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Columns are the text, whether parsing succeeds, and the expected cents, which are ignored on
    // failure. Decimals past the second round half away from zero: "0.005" gives 1, "-0.005" gives
    // -1, "0.0049" gives 0, and "2.999999" gives 300.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("one cent") << "0.01" << true << qint64(1);
        QTest::newRow("minus one cent") << "-0.01" << true << qint64(-1);
        QTest::newRow("one decimal") << "1234.5" << true << qint64(123450);
        QTest::newRow("trailing point") << "12." << true << qint64(1200);
        QTest::newRow("leading point") << ".5" << true << qint64(50);
        QTest::newRow("plus and blanks") << " +7.25 " << true << qint64(725);
        QTest::newRow("half cent rounds up") << "0.005" << true << qint64(1);
        QTest::newRow("minus half cent rounds away") << "-0.005" << true << qint64(-1);
        QTest::newRow("below half cent") << "0.0049" << true << qint64(0);
        QTest::newRow("many decimals") << "2.999999" << true << qint64(300);
        // The bounds must parse exactly. One more cent, or a third decimal that rounds past kMax
        // ("...58.075"), must fail instead of wrapping.
        QTest::newRow("largest") << "92233720368547758.07" << true << kMax;
        QTest::newRow("smallest") << "-92233720368547758.08" << true << kMin;
        QTest::newRow("beyond largest") << "92233720368547758.08" << false << qint64(0);
        QTest::newRow("rounds beyond largest") << "92233720368547758.075" << false << qint64(0);
        // Grouping commas, currency signs, a second point and a blank between sign and digits are
        // all rejected. Blanks around the whole text are accepted, as the "plus and blanks" row
        // shows.
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("thousands separator") << "1,234" << false << qint64(0);
        QTest::newRow("currency sign") << "$5" << false << qint64(0);
        QTest::newRow("blank inside") << "- 5" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, cents);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // A failed parse has no value to dereference, so cents are compared only when ok is true.
        if (ok)
            QCOMPARE(m->cents(), cents);
    }

    // Output always has two decimals, a leading "0" before the point and the sign first. kMin is
    // included because its magnitude has no positive qint64.
    void toText_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.00";
        QTest::newRow("one cent") << qint64(1) << "0.01";
        QTest::newRow("minus one cent") << qint64(-1) << "-0.01";
        QTest::newRow("ten cents") << qint64(10) << "0.10";
        QTest::newRow("amount") << qint64(123450) << "1234.50";
        QTest::newRow("negative amount") << qint64(-123456) << "-1234.56";
        QTest::newRow("largest") << kMax << "92233720368547758.07";
        QTest::newRow("smallest") << kMin << "-92233720368547758.08";
    }
    // Each row also goes back through parse. The std::optional comparison relies on Money's
    // operator== and must reproduce the sign and every cent.
    void toText()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        const Money m = Money::fromCents(cents);
        QCOMPARE(m.toString(), text);
        // And back, without losing a cent or the sign.
        QCOMPARE(Money::parse(text), std::optional<Money>(m));
    }

    // Traced values: 1050 + (-275) = 775, 1050 - (-275) = 1325, -4 * -275 = 1100, and c = 1050 -
    // 275 - 5 = 770. Scaling by an int works with the int on either side.
    void arithmetic()
    {
        const Money a = Money::fromCents(1050), b = Money::fromCents(-275);
        QCOMPARE((a + b).cents(), qint64(775));
        QCOMPARE((a - b).cents(), qint64(1325));
        QCOMPARE((-a).cents(), qint64(-1050));
        QCOMPARE((a * 3).cents(), qint64(3150));
        QCOMPARE((-4 * b).cents(), qint64(1100));
        Money c = a;
        c += b;
        c -= Money::fromCents(5);
        QCOMPARE(c.cents(), qint64(770));
        QVERIFY(b < a);
        QVERIFY(a > b);
        QVERIFY(a == Money::fromCents(1050));
        QVERIFY(a != b);
        // A default-constructed Money is zero.
        QVERIFY(Money().isZero());
        QVERIFY(!a.isZero());
    }

    // Each operation whose result leaves the qint64 range throws zqx::RangeError. A failed +=
    // leaves its left operand unchanged, as the check after it shows.
    void overflowRaisesAndKeepsTheValue()
    {
        Money big = Money::fromCents(kMax);
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, big += Money::fromCents(1));
        QCOMPARE(big.cents(), kMax);
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, Money::fromCents(kMin) - Money::fromCents(1));
        // Negating kMin has no representable result. kMax / 2 + 1 doubled is kMax + 1.
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, -Money::fromCents(kMin));
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, Money::fromCents(kMax / 2 + 1) * 2);
        // An out-of-range product throws here, whereas a malformed rate yields an empty optional
        // in the table below.
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, Money::fromCents(kMax).multipliedByRate(u"1.5"));
    }

    // Columns are the starting cents, the rate text, whether the rate parses, and the expected
    // cents. 1999 × 0.125 = 249.875 gives 250, -1999 gives -250, 1 × 0.5 gives 1, and 333 ×
    // 0.333333333333333333 just under 111 gives 111.
    void multipliedByRate_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("7.5 percent") << qint64(10000) << "0.075" << true << qint64(750);
        QTest::newRow("rounds half up") << qint64(1999) << "0.125" << true << qint64(250);
        QTest::newRow("negative rounds half away") << qint64(-1999) << "0.125" << true << qint64(-250);
        QTest::newRow("exactly half a cent") << qint64(1) << "0.5" << true << qint64(1);
        QTest::newRow("minus half a cent") << qint64(-1) << "0.5" << true << qint64(-1);
        QTest::newRow("below half a cent") << qint64(1) << "0.49" << true << qint64(0);
        QTest::newRow("negative rate") << qint64(100) << "-1.5" << true << qint64(-150);
        QTest::newRow("whole rate") << qint64(12345) << "2" << true << qint64(24690);
        QTest::newRow("eighteen decimals") << qint64(333) << "0.333333333333333333" << true << qint64(111);
        QTest::newRow("trailing zeros") << qint64(1000) << "0.10000000000000000000" << true << qint64(100);
        // Twenty decimals pass when the extra ones are trailing zeros, but nineteen significant
        // decimals make the rate invalid.
        QTest::newRow("nineteen decimals") << qint64(1000) << "0.1234567890123456789" << false << qint64(0);
        QTest::newRow("not a number") << qint64(1000) << "abc" << false << qint64(0);
        QTest::newRow("two points") << qint64(1000) << "1.2.3" << false << qint64(0);
        QTest::newRow("percent sign") << qint64(1000) << "5%" << false << qint64(0);
    }
    void multipliedByRate()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, rate);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        const auto m = Money::fromCents(cents).multipliedByRate(rate);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->cents(), expected);
    }

    // The amount is multiplied by the first argument times ten to the minus second. 1999 × 0.125
    // gives 250, -1001 × 0.5 = -500.5 gives -501, and 1000 × 3 gives 3000. A scale of 19 throws
    // RangeError.
    void multipliedByDecimal()
    {
        QCOMPARE(Money::fromCents(1999).multipliedByDecimal(125, 3).cents(), qint64(250));
        QCOMPARE(Money::fromCents(-1001).multipliedByDecimal(5, 1).cents(), qint64(-501));
        QCOMPARE(Money::fromCents(1000).multipliedByDecimal(3, 0).cents(), qint64(3000));
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, Money::fromCents(1).multipliedByDecimal(1, 19));
    }
};

ZQX_TEST_CLASS(TestMoney)
#include "tst_money.moc"
