/*
 * Checks the free helpers in Utils, covering number words, text clean-up, phone formatting, money
 * parsing into cents, numeric checks, percent conversion, ages and date parsing. Most checks are
 * Qt data-driven: a _data slot adds named rows, and the slot of the same name fetches each row
 * with QFETCH and compares. setUserLocale and setErrorBeepHandler change process-wide state that
 * IsFloat, ReCodeStringDate and PctToDec depend on. cleanup therefore restores both after every
 * row.
 */
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QtTest>

#include <limits>

using namespace zqx;

class TestUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Without this, a row that sets de_DE would change how the next test parses numbers and
        // dates.
        resetUserLocale();
        setErrorBeepHandler({});
    }

    // ---- numbers and words

    void intToWords_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("words");
        // Per these rows, 0 to 11 come out as words and 12 up to 64000 as digits. Anything above
        // 64000, or below zero, becomes "very many".
        QTest::newRow("0") << 0 << "zero";
        QTest::newRow("7") << 7 << "seven";
        QTest::newRow("11") << 11 << "eleven";
        QTest::newRow("12") << 12 << "12";
        QTest::newRow("64000") << 64000 << "64000";
        QTest::newRow("64001") << 64001 << "very many";
        QTest::newRow("-1") << -1 << "very many";
    }
    void intToWords()
    {
        QFETCH(int, n);
        QFETCH(QString, words);
        QCOMPARE(IntToWords(n), words);
    }

    void onceTwice_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << 1 << "once";
        QTest::newRow("2") << 2 << "twice";
        QTest::newRow("3") << 3 << "three times";
        QTest::newRow("4") << 4 << "several times";
        // Zero falls into the same bucket as four and above, not into an error.
        QTest::newRow("0") << 0 << "several times";
    }
    void onceTwice()
    {
        QFETCH(int, n);
        QFETCH(QString, words);
        QCOMPARE(OnceTwice(n), words);
    }

    void boolToStr()
    {
        QCOMPARE(BoolToStr(true, "Yes", "No"), QString("Yes"));
        QCOMPARE(BoolToStr(false, "Yes", "No"), QString("No"));
    }

    // ---- text clean-up

    void properCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // ProperCase uppercases the first letter and every letter after a separator, and
        // lowercases the rest. These rows show blank, hyphen, double quote, dollar, parentheses,
        // asterisk, comma, point, slash, colon, square brackets and backslash as separators.
        QTest::newRow("blank") << "JOHN SMITH" << "John Smith";
        QTest::newRow("apostrophe is no separator") << "o'neil" << "O'neil";
        QTest::newRow("hyphen") << "mary-jane" << "Mary-Jane";
        QTest::newRow("double quote") << "say \"hello\"" << "Say \"Hello\"";
        QTest::newRow("dollar") << "$abc" << "$Abc";
        QTest::newRow("brackets") << "smith (jr)x" << "Smith (Jr)X";
        QTest::newRow("asterisk comma") << "a*b,c" << "A*B,C";
        QTest::newRow("point slash colon") << "a.b/c:d" << "A.B/C:D";
        QTest::newRow("square brackets backslash") << "[ab]cd\\ef" << "[Ab]Cd\\Ef";
        // Ampersand, underscore and semicolon are not separators, so b, c and d stay lower case.
        QTest::newRow("other characters") << "a&b_c;d" << "A&b_c;d";
        QTest::newRow("empty") << "" << "";
        // 255 characters is the longest accepted text; one more throws RangeError, as the next
        // test shows.
        QTest::newRow("255 characters") << QString(255, 'A') << "A" + QString(254, 'a');
    }
    void properCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProperCase(text), expected);
    }

    void properCaseRefusesLongTexts()
    {
        QVERIFY_THROWS_EXCEPTION(RangeError, ProperCase(QString(256, 'a')));
    }

    void leftPad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // LeftPad fills from the left up to the width and never truncates, so "123456" at width 5
        // is returned whole.
        QTest::newRow("pads") << "42" << 5 << "00042";
        QTest::newRow("same length") << "12345" << 5 << "12345";
        QTest::newRow("longer") << "123456" << 5 << "123456";
        QTest::newRow("empty") << "" << 3 << "000";
    }
    void leftPad()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(LeftPad(text, width, '0'), expected);
    }

    void textFilters()
    {
        // Only leading '0' characters go. An all-zero text becomes empty, and a leading blank
        // stops the trim.
        QCOMPARE(LeftTrimZeros("000120"), QString("120"));
        QCOMPARE(LeftTrimZeros("0000"), QString(""));
        QCOMPARE(LeftTrimZeros(" 007"), QString(" 007"));
        QCOMPARE(OccurrencesOfChar('s', "Mississippi"), 4);
        QCOMPARE(OccurrencesOfChar('z', "Mississippi"), 0);
        // Every non-digit is dropped, including the letter inside the number, giving ten digits
        // here.
        QCOMPARE(NumericOnly("(800) 555-12a34"), QString("8005551234"));
        QCOMPARE(NumericOnly("none"), QString(""));
        // Keeps only ASCII letters and digits and uppercases them, so the hyphen, blanks, slash
        // and 'ä' all disappear.
        QCOMPARE(AlphaNumericOnly("Pol-123 b/ä"), QString("POL123B"));
    }

    // ---- phone numbers

    void reFormatPhone_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        // Only 7 and 10 digits get formatted; every other length comes back unchanged.
        QTest::newRow("7 digits") << "5551234" << "555-1234";
        QTest::newRow("9 digits") << "800555123" << "800555123";
        QTest::newRow("10 digits") << "8005551234" << "(800) 555-1234";
        QTest::newRow("11 digits") << "18005551234" << "18005551234";
        QTest::newRow("empty") << "" << "";
    }
    void reFormatPhone()
    {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QCOMPARE(ReFormatPhone(digits), expected);
    }

    void properPhoneFormat()
    {
        QCOMPARE(DeFormatPhone("(800) 555-1234"), QString("8005551234"));
        // DeFormatPhone removes parentheses, blanks and hyphens but not points.
        QCOMPARE(DeFormatPhone("800.555.1234"), QString("800.555.1234"));
        QCOMPARE(GetProperPhoneFormat("800 555 1234"), QString("(800) 555-1234"));
        QCOMPARE(GetProperPhoneFormat("(800)555-1234"), QString("(800) 555-1234"));
        // Blanks and hyphens are stripped before formatting, so seven digits yield the 555-1234
        // form.
        QCOMPARE(GetProperPhoneFormat("555 - 1234"), QString("555-1234"));
    }

    // ---- numbers from text

    void strDollarsToFloat_data()
    {
        // "kept" is the text StrDollarsToFloatString leaves after dropping dollar signs, commas
        // and blanks. "cents" is the parsed amount, and "ok" says whether parsing succeeds.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("kept");
        // Blank text is accepted as zero rather than refused.
        QTest::newRow("blank") << "" << true << qint64(0) << "";
        QTest::newRow("blanks") << "   " << true << qint64(0) << "";
        QTest::newRow("negative dollars") << "-$1,234.50" << true << qint64(-123450) << "-1234.50";
        // A minus sign counts whether it comes before or after the dollar sign, as long as it
        // precedes the digits.
        QTest::newRow("dollar sign first") << "$-1,234.50" << true << qint64(-123450) << "-1234.50";
        QTest::newRow("dollars") << "$1,234.56" << true << qint64(123456) << "1234.56";
        QTest::newRow("one decimal") << "1234.5" << true << qint64(123450) << "1234.5";
        QTest::newRow("one cent") << "0.01" << true << qint64(1) << "0.01";
        QTest::newRow("minus one cent") << "-0.01" << true << qint64(-1) << "-0.01";
        QTest::newRow("cents only") << "$.50" << true << qint64(50) << ".50";
        // The third decimal is rounded, so 1234.505 becomes 123451 cents, not 123450.
        QTest::newRow("third decimal rounds") << "1,234.505" << true << qint64(123451) << "1234.505";
        // A minus after the first digit is dropped, not taken as a sign, so "12-34" reads as 1234
        // dollars.
        QTest::newRow("later minus dropped") << "12-34" << true << qint64(123400) << "1234";
        QTest::newRow("blanks around") << " $ 12 " << true << qint64(1200) << "12";
        // On failure StrDollarsToFloatString still returns what it kept, StrDollarsToFloat throws
        // ConvertError and StrMakeSingle returns zero.
        QTest::newRow("nothing kept") << "abc" << false << qint64(0) << "";
        QTest::newRow("sign only") << "-" << false << qint64(0) << "";
        QTest::newRow("dollar only") << "$" << false << qint64(0) << "";
        QTest::newRow("point only") << "." << false << qint64(0) << ".";
        QTest::newRow("two points") << "1.234.50" << false << qint64(0) << "1.234.50";
        // Exceeds what qint64 cents can hold, so it must fail rather than wrap.
        QTest::newRow("too large") << "999999999999999999999" << false << qint64(0)
                                   << "999999999999999999999";
    }
    void strDollarsToFloat()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, cents);
        QFETCH(QString, kept);
        QCOMPARE(StrDollarsToFloatString(text), kept);
        if (ok) {
            QCOMPARE(StrDollarsToFloat(text).cents(), cents);
            QCOMPARE(StrMakeSingle(text).cents(), cents);
        } else {
            QVERIFY_THROWS_EXCEPTION(ConvertError, StrDollarsToFloat(text));
            QCOMPARE(StrMakeSingle(text).cents(), qint64(0));
        }
    }

    void amountsSurviveTheirText_data()
    {
        QTest::addColumn<qint64>("cents");
        // Includes the largest qint64, so the text of the biggest amount must parse back without
        // overflow, with or without a leading dollar sign.
        for (qint64 c : {qint64(0), qint64(1), qint64(-1), qint64(99), qint64(-100), qint64(123456),
                         qint64(-123456789), std::numeric_limits<qint64>::max()})
            QTest::newRow(qPrintable(QString::number(c))) << c;
    }
    void amountsSurviveTheirText()
    {
        QFETCH(qint64, cents);
        const Money m = Money::fromCents(cents);
        QCOMPARE(StrDollarsToFloat(m.toString()), m);
        QCOMPARE(StrDollarsToFloat("$" + m.toString()), m);
    }

    void isInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // IsInteger accepts only a non-empty run of digits. A sign, a blank or a point makes it
        // false, and leading zeros are fine.
        QTest::newRow("digits") << "0123" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign") << "-5" << false;
        QTest::newRow("blank") << " 5" << false;
        QTest::newRow("point") << "5.0" << false;
    }
    void isInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsInteger(text), expected);
    }

    void isFloat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // IsFloat follows the user locale's decimal separator. It accepts an exponent and
        // surrounding blanks but rejects group separators, infinity and empty text.
        QTest::newRow("us decimal") << "en_US" << "1234.5" << true;
        QTest::newRow("us negative exponent") << "en_US" << "-1.5e3" << true;
        QTest::newRow("us blanks around") << "en_US" << " 2.5 " << true;
        QTest::newRow("us thousands separator") << "en_US" << "1,234.5" << false;
        QTest::newRow("us text") << "en_US" << "abc" << false;
        QTest::newRow("us empty") << "en_US" << "" << false;
        QTest::newRow("us infinity") << "en_US" << "inf" << false;
        // Under de_DE the comma is the decimal point, and the point, as a group separator, is
        // refused.
        QTest::newRow("german decimal comma") << "de_DE" << "1234,5" << true;
        QTest::newRow("german point") << "de_DE" << "1.234,5" << false;
    }
    void isFloat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        setUserLocale(QLocale(locale));
        QCOMPARE(IsFloat(text), expected);
    }

    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("integer") << "42" << true;
        QTest::newRow("decimal") << "-4.25" << true;
        QTest::newRow("exponent") << "+1E5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << " 42" << false;
        QTest::newRow("comma") << "4,2" << false;
        QTest::newRow("signs only") << "+-" << false;
        QTest::newRow("e only") << "e" << false;
    }
    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        // IsNumeric does not consult the locale: even under German settings "-4.25" is true and
        // "4,2" false. Unlike IsFloat, it refuses a leading blank.
        setUserLocale(QLocale(QLocale::German, QLocale::Germany)); // not used by IsNumeric
        QCOMPARE(IsNumeric(text), expected);
    }

    void pctToDec_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("beeps");
        // Values above 1 are taken as percentages and divided by 100 with one error beep, so 7.5
        // gives 0.075. Values of 1 or less pass through silently.
        QTest::newRow("percent") << 7.5 << 0.075 << 1;
        QTest::newRow("fraction") << 0.075 << 0.075 << 0;
        QTest::newRow("one") << 1.0 << 1.0 << 0;
        QTest::newRow("hundred") << 100.0 << 1.0 << 1;
        QTest::newRow("zero") << 0.0 << 0.0 << 0;
    }
    void pctToDec()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QFETCH(int, beeps);
        int sounded = 0;
        // Counts beeps instead of sounding them; cleanup removes the handler.
        setErrorBeepHandler([&sounded] { ++sounded; });
        QCOMPARE(PctToDec(value), expected);
        QCOMPARE(sounded, beeps);
    }

    // ---- dates

    void age_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("age");
        // Age counts whole years and goes up on the birthday itself, not a day later.
        const QDate birth(1994, 6, 15);
        QTest::newRow("day before 30th birthday") << birth << QDate(2024, 6, 14) << 29;
        QTest::newRow("30th birthday") << birth << QDate(2024, 6, 15) << 30;
        QTest::newRow("day after") << birth << QDate(2024, 6, 16) << 30;
        QTest::newRow("month before") << birth << QDate(2024, 5, 20) << 29;
        QTest::newRow("month after") << birth << QDate(2024, 7, 1) << 30;
        const QDate leap(2000, 2, 29);
        // For a 29 February birth in a common year, the birthday falls on 1 March: still 22 on 28
        // February, 23 on 1 March.
        QTest::newRow("29 Feb, on 28 Feb") << leap << QDate(2023, 2, 28) << 22;
        QTest::newRow("29 Feb, on 1 Mar") << leap << QDate(2023, 3, 1) << 23;
        QTest::newRow("29 Feb, leap birthday") << leap << QDate(2024, 2, 29) << 24;
        QTest::newRow("born today") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 0;
        // An invalid birth date gives 0, not an error.
        QTest::newRow("invalid birth date") << QDate() << QDate(2024, 1, 1) << 0;
    }
    void age()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, age);
        QCOMPARE(Age(birth, today), age);
    }

    void ageDefaultsToToday()
    {
        const QDate today = QDate::currentDate();
        // With no second argument Age uses the current date. The day after the 40th anniversary of
        // birth is still 39.
        QCOMPARE(Age(today.addYears(-40)), 40);
        QCOMPARE(Age(today.addYears(-40).addDays(1)), 39);
    }

    void setToFifthOfMonth()
    {
        // Only the day changes to 5; year and month stay, and an invalid date stays invalid.
        QCOMPARE(SetToFifthOfMonth(QDate(2024, 2, 29)), QDate(2024, 2, 5));
        QCOMPARE(SetToFifthOfMonth(QDate(2024, 12, 1)), QDate(2024, 12, 5));
        QVERIFY(!SetToFifthOfMonth(QDate()).isValid());
    }

    void isValidDateTime_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<bool>("expected");
        // These rows put the valid range from -657434 up to just under 2958466. NaN and infinity
        // are refused.
        QTest::newRow("day zero") << 0.0 << true;
        QTest::newRow("with time") << 45358.5 << true;
        QTest::newRow("1 Jan 100") << -657434.0 << true;
        QTest::newRow("before 100") << -657435.0 << false;
        QTest::newRow("end of 9999") << 2958465.999 << true;
        QTest::newRow("after 9999") << 2958466.0 << false;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }
    void isValidDateTime()
    {
        QFETCH(double, serial);
        QFETCH(bool, expected);
        QCOMPARE(IsValidDateTime(serial), expected);
    }

    void isValidQDateTime()
    {
        QVERIFY(IsValidDateTime(QDateTime(QDate(2024, 3, 7), QTime(10, 0))));
        QVERIFY(!IsValidDateTime(QDateTime()));
        // Year 99 lies below the range accepted for a QDateTime as well.
        QVERIFY(!IsValidDateTime(QDateTime(QDate(99, 12, 31), QTime(0, 0), Qt::UTC)));
    }

    void reCodeStringDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate march7(2024, 3, 7);
        const QDateTime midnight(march7, QTime(0, 0));
        // Under en_US a year-first date is read as a date only and its time is dropped; under
        // sv_SE the same text keeps its time.
        QTest::newRow("iso under m/d/y drops the time")
            << "en_US" << "2024-03-07 10:00" << midnight;
        QTest::newRow("iso date only") << "en_US" << "2024-03-07" << midnight;
        QTest::newRow("iso single digits") << "en_US" << "2024-3-7 10:00" << midnight;
        QTest::newRow("m/d/y") << "en_US" << "3/7/2024" << midnight;
        QTest::newRow("m/d/y with time") << "en_US" << "3/7/2024 14:30:05"
                                         << QDateTime(march7, QTime(14, 30, 5));
        // Twelve-hour times are accepted, and "12 am" maps to hour 0. Seconds and fractional
        // seconds are kept.
        QTest::newRow("m/d/y with pm") << "en_US" << "03/07/2024 10:15 PM"
                                       << QDateTime(march7, QTime(22, 15));
        QTest::newRow("m/d/y 12 am") << "en_US" << "3/7/2024 12:05 am" << QDateTime(march7, QTime(0, 5));
        QTest::newRow("m/d/y milliseconds") << "en_US" << "3/7/2024 1:02:03.5"
                                            << QDateTime(march7, QTime(1, 2, 3, 500));
        // A two-digit year is read as 24 meaning 2024 here.
        QTest::newRow("two-digit year") << "en_US" << "3/7/24" << midnight;
        QTest::newRow("d/m/y") << "en_GB" << "7/3/2024" << midnight;
        QTest::newRow("d.m.y with time") << "de_DE" << "07.03.2024 10:00"
                                         << QDateTime(march7, QTime(10, 0));
        QTest::newRow("y-m-d keeps the time") << "sv_SE" << "2024-03-07 10:00"
                                              << QDateTime(march7, QTime(10, 0));
        // Blank or empty text yields an invalid QDateTime rather than an exception.
        QTest::newRow("blank is no date") << "en_US" << "   " << QDateTime();
        QTest::newRow("empty is no date") << "en_US" << "" << QDateTime();
    }
    void reCodeStringDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        setUserLocale(QLocale(locale));
        const QDateTime result = ReCodeStringDate(text);
        // Validity is compared first, so an unexpected valid or invalid result fails with a clear
        // message before any value comparison.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(result, expected);
    }

    void reCodeStringDateRefuses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Each row must throw ConvertError: free text, an impossible day, month 13, hour 25, a
        // day-first date under month-first order, a year alone and a missing day.
        QTest::newRow("words") << "en_US" << "next tuesday";
        QTest::newRow("no such day") << "en_US" << "2024-02-30";
        QTest::newRow("month 13 under m/d/y") << "en_US" << "13/7/2024";
        QTest::newRow("bad time") << "en_US" << "3/7/2024 25:00";
        QTest::newRow("d/m/y under m/d/y order") << "en_US" << "31/12/2024";
        QTest::newRow("year only") << "en_US" << "2024";
        QTest::newRow("no day") << "en_US" << "2024-03-";
    }
    void reCodeStringDateRefuses()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        setUserLocale(QLocale(locale));
        QVERIFY_THROWS_EXCEPTION(ConvertError, ReCodeStringDate(text));
    }
};

ZQX_TEST_CLASS(TestUtils)
#include "tst_utils.moc"
