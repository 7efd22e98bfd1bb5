/*
 * Checks the text helpers that turn stored policy values into what prefilled form fields show:
 * money, whole numbers, phone numbers, postal codes, split limits, comma addresses, state names,
 * list lookups, FEIN text and carrier names cut to a width. Each check is a Qt data-driven pair.
 * The _data slot lists rows of input and expected output, and the slot of the same name runs one
 * helper for each row. The user locale is fixed to US English for the whole class, because
 * grouping and decimal marks depend on it.
 */
#include "TestRegistry.h"
#include "core/app/Utils.h"
#include "forms/Prefill.h"
#include "forms/PrefillRecords.h"
#include "forms/PrefillValues.h"

#include <QLocale>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;

class TestPrefillValues : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // US English makes the group mark a comma and the decimal mark a dot, which the expected money
    // and number texts assume; cleanupTestCase restores the user's locale for later test classes.
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { resetUserLocale(); }

    void money_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A plain number gains grouping and two decimals.
        QTest::newRow("grouped") << "1234" << "1,234.00";
        // Results are padded on the left to eight characters: "12" becomes "12.00", five
        // characters, plus three blanks.
        QTest::newRow("padded to eight") << "12" << "   12.00";
        QTest::newRow("decimal") << "1234.5" << "1,234.50";
        // Text that is not a plain number, including one already grouped, passes through
        // unchanged.
        QTest::newRow("already grouped") << "1,000" << "1,000";
        QTest::newRow("words") << "n/a" << "n/a";
    }
    void money()
    {
        QFETCH(QString, stored);
        QTEST(FormatMoney(stored), "shown");
    }

    void wholeNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Grouping uses a comma every three digits from the right.
        QTest::newRow("grouped") << "100000" << "100,000";
        // Blanks around the digits are dropped before formatting.
        QTest::newRow("trimmed") << " 500 " << "500";
        // A value past the 32-bit range is left ungrouped.
        QTest::newRow("above 32 bits") << "3000000000" << "3000000000";
        QTest::newRow("empty") << "" << "";
        // A combined-limit text is not a number and stays as stored.
        QTest::newRow("combined limit") << "500 CSL" << "500 CSL";
    }
    void wholeNumber()
    {
        QFETCH(QString, stored);
        QTEST(FormatWholeNumber(stored), "shown");
    }

    void phone_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Seven digits get a dash after the third, and ten digits get the area code in
        // parentheses; other lengths, or texts that already hold dashes, come back unchanged.
        QTest::newRow("seven") << "5551234" << "555-1234";
        QTest::newRow("ten") << "2175551234" << "(217) 555-1234";
        QTest::newRow("dashed twelve") << "217-555-1234" << "217-555-1234";
        QTest::newRow("eight") << "55512345" << "55512345";
    }
    void phone()
    {
        QFETCH(QString, stored);
        QTEST(FormatPhone(stored), "shown");
    }

    void postalCode_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A six-character code is upper-cased and split three and three, whether or not it already
        // had a blank; a dashed ZIP+4 has its dash replaced by a blank; other codes stay as
        // stored.
        QTest::newRow("canadian") << "K1A0B1" << "K1A 0B1";
        QTest::newRow("canadian lower case") << "k1a 0b1" << "K1A 0B1";
        QTest::newRow("zip plus four") << "12345-6789" << "12345 6789";
        QTest::newRow("short") << "1234" << "1234";
        QTest::newRow("five") << "62701" << "62701";
    }
    void postalCode()
    {
        QFETCH(QString, stored);
        QTEST(FormatPostalCode(stored), "shown");
    }

    // Limits are stored in thousands; a K or M part is already in units and
    // is not multiplied a second time.
    void splitLimit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Both sides of a pair are scaled: 100/300 becomes 100000 and 300000.
        QTest::newRow("pair") << "100/300" << "100000" << "300000";
        // A CSL suffix is split off as the second part and upper-cased, and the number before it
        // stays unscaled.
        QTest::newRow("combined") << "500 CSL" << "500" << "CSL";
        QTest::newRow("combined lower case") << "300 csl" << "300" << "CSL";
        QTest::newRow("million alone") << "1M" << "1000000" << "";
        QTest::newRow("K pair") << "100K/300K" << "100000" << "300000";
        QTest::newRow("M pair") << "1M/2M" << "1000000" << "2000000";
        // Only the first slash splits: the first part is scaled, and the rest, 50/25, is kept as
        // text.
        QTest::newRow("three parts") << "25/50/25" << "25000" << "50/25";
        // A lone plain number is returned as written, unlike the parts of a pair.
        QTest::newRow("plain alone") << "300" << "300" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void splitLimit()
    {
        QFETCH(QString, stored);
        const LimitParts parts = SplitLimit(stored);
        QTEST(parts.first, "first");
        QTEST(parts.second, "second");
    }

    void commaAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("parts");
        // Parts are trimmed and filled in the order street, city, state, postal code; only with
        // four commas is the third part taken as the county.
        QTest::newRow("street only") << "1 Main St" << true << QStringList{"1 Main St", "", "", "", ""};
        QTest::newRow("one comma") << "1 Main St, Springfield" << true
                                   << QStringList{"1 Main St", "Springfield", "", "", ""};
        QTest::newRow("two commas") << "1 Main St,Springfield, IL" << true
                                    << QStringList{"1 Main St", "Springfield", "", "IL", ""};
        QTest::newRow("three commas") << "1 Main St, Springfield, IL, 62701" << true
                                      << QStringList{"1 Main St", "Springfield", "", "IL", "62701"};
        QTest::newRow("four commas") << "1 Main St, Springfield, Sangamon, IL, 62701" << true
                                     << QStringList{"1 Main St", "Springfield", "Sangamon", "IL", "62701"};
        // Six parts are refused, and the result is false.
        QTest::newRow("five commas") << "a,b,c,d,e,f" << false << QStringList{"x", "x", "x", "x", "x"};
    }
    void commaAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, parts);
        // Every field starts as x. A success must overwrite all five fields, and the refused row
        // shows the address left untouched.
        CommaAddress address{"x", "x", "x", "x", "x"};
        QTEST(SplitCommaAddress(stored, address), "ok");
        QCOMPARE(QStringList({address.street, address.city, address.county, address.state, address.postalCode}), parts);
    }

    void stateName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // Codes are trimmed and matched without regard to case, and they cover provinces, the
        // district and territories; an unknown code gives an empty name.
        QTest::newRow("lower-case province") << "on" << "Ontario";
        QTest::newRow("district") << " dc " << "District of Columbia";
        // The expected name is built from UTF-8 so that it holds the single accented letter.
        QTest::newRow("quebec") << "QC" << QString::fromUtf8("Qu\u00e9bec");
        QTest::newRow("territory") << "GU" << "Guam";
        QTest::newRow("unknown") << "XX" << "";
    }
    void stateName()
    {
        QFETCH(QString, code);
        QTEST(StateName(code), "name");
    }

    void inList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("found");
        // last is the highest list index searched, counted from 0: 127 sits at index 2, so a last
        // of 1 misses it and a last of 2 finds it.
        QTest::newRow("first") << "25" << 0 << true;
        QTest::newRow("beyond the last index") << "127" << 1 << false;
        QTest::newRow("within") << "127" << 2 << true;
        // The lookup compares exactly, so a does not match A.
        QTest::newRow("case matters") << "a" << 3 << false;
    }
    void inList()
    {
        QFETCH(QString, text);
        QFETCH(int, last);
        QTEST(IsInList(text, {"25", "24", "127", "A"}, last), "found");
    }

    void fein_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Nine digits get a dash after the second; text that is already dashed, or of another
        // length, comes back unchanged.
        QTest::newRow("digits") << "123456789" << "12-3456789";
        QTest::newRow("already dashed") << "12-3456789" << "12-3456789";
        QTest::newRow("short") << "123" << "123";
    }
    void fein()
    {
        QFETCH(QString, stored);
        QTEST(FeinText(stored), "shown");
    }

    void carrierFit_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        // At a width of 100 the name is cut and an ellipsis character is appended, keeping the
        // blank before it.
        QTest::newRow("cut with ellipsis") << "Northern Mutual Insurance Company" << 100
                                           << QStringLiteral("Northern Mutual ") + QChar(0x2026);
        QTest::newRow("fits") << "Short Mutual" << 100 << "Short Mutual";
        // When the name without its trailing blanks fits at width 72, only those blanks are
        // removed.
        QTest::newRow("trailing blanks only") << "Short Mutual    " << 72 << "Short Mutual";
    }
    void carrierFit()
    {
        QFETCH(QString, carrier);
        QFETCH(int, width);
        QTEST(FormPrefill::CarrierFitText(carrier, width, -11), "shown");
    }
};

ZQX_TEST_CLASS(TestPrefillValues)
#include "tst_prefillvalues.moc"
