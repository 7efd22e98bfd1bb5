#pragma once
#include "Money.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QLocale;

// Plain helpers without state that screens and rules share: numbers in words,
// text clean-up, phone numbers, tolerant number parsing, ages and dates.
// Errors are raised as the exceptions of core/Errors.h.
namespace zqx {

// ---- numbers and words

// "zero" .. "eleven" for 0..11, decimal digits for 12..64000, "very many"
// for anything else (negatives included).
QString IntToWords(int n);

// "once", "twice", "three times", else "several times".
QString OnceTwice(int n);

QString BoolToStr(bool value, const QString &trueText, const QString &falseText);

// ---- text clean-up

// Lower-cases the text, then upper-cases its first character and every
// character after a blank, '"', '$', '(', ')', '*', ',', '-', '.', '/', ':',
// '[', ']' or '\'. The apostrophe separates nothing: "o'neil" -> "O'neil".
// Raises RangeError for a text of more than 255 characters.
QString ProperCase(const QString &text);

// pad repeated (width - length) times in front of the text; the text itself
// when it is already as long.
QString LeftPad(const QString &text, int width, QChar pad);

// The text from its first character that is not '0'; empty for "000".
QString LeftTrimZeros(const QString &text);

int OccurrencesOfChar(QChar c, const QString &text);

// Only the digits 0-9, in order.
QString NumericOnly(const QString &text);

// The text upper-cased with everything but A-Z and 0-9 removed.
QString AlphaNumericOnly(const QString &text);

// ---- phone numbers

// Removes every '(', ')', '-' and blank.
QString DeFormatPhone(const QString &text);

// 7 characters: "555-1234"; 10 characters: "(800) 555-1234"; any other
// length unchanged.
QString ReFormatPhone(const QString &digits);

QString GetProperPhoneFormat(const QString &text);

// ---- numbers from text

// A typed amount such as "$1,234.50" or "-$1,234.50": keeps the digits and the
// point, in order, and the minus sign when one comes before the first digit
// or point ("-$1,234.50" -> -1234.50); every other character (currency sign,
// thousands separator, blanks, a later "-") is dropped. The point is always
// the decimal point, whatever the user's locale. More than two decimals are
// rounded half away from zero (see Money).
// A blank text is 0. A text that keeps no digit, keeps two points, or gives an
// amount beyond the 64-bit range raises ConvertError.
Money StrDollarsToFloat(const QString &text);

// The characters StrDollarsToFloat keeps, as text, sign included
// ("-$1,234.50" -> "-1234.50"); no conversion, no error.
QString StrDollarsToFloatString(const QString &text);

// StrDollarsToFloat, but 0 where it would raise.
Money StrMakeSingle(const QString &text);

// A non-empty text of the digits 0-9 only (no sign, no blanks).
bool IsInteger(const QString &text);

// The text converts to a finite floating-point number in the user's number
// format (userLocale()): its decimal separator, no thousands separators,
// blanks around allowed.
bool IsFloat(const QString &text);

// Every character is a digit, '+', '-', '.', 'E' or 'e' and the text converts
// to a finite floating-point number with '.' as decimal point; false for "".
bool IsNumeric(const QString &text);

// A percentage above 1 is divided by 100 (7.5 -> 0.075) after sounding the
// error beep, since the user was expected to type a fraction; 1 or less is
// taken as a fraction already and returned unchanged.
double PctToDec(double percent);

// What sounds the error beep: this library has no widgets, so the GUI layer
// installs its beep here (an empty handler makes it silent, the default).
void setErrorBeepHandler(std::function<void()> handler);
// Sounds the installed error beep (nothing without one).
void ErrorBeep();

// ---- the user's formats

// The locale whose number and date formats IsFloat and ReCodeStringDate
// follow: US English (month/day/year, "." for decimals) whatever the
// machine's locale, unless set otherwise (tests, a preference).
QLocale userLocale();
void setUserLocale(const QLocale &locale);
void resetUserLocale();

// ---- dates

// Whole years from the birth date to today. Someone born on 29 February has
// his birthday on 1 March in other years (on 28 February he is still the
// younger age). 0 for an invalid birth date.
int Age(const QDate &birthDate, const QDate &today = QDate::currentDate());

// The fifth day of the date's month; an invalid date stays invalid.
QDate SetToFifthOfMonth(const QDate &date);

// Whether a day count in the classic serial form (days since 30 December
// 1899, time of day as the fraction) is a date-time the system can hold:
// finite and between 1 January 100 and 31 December 9999 23:59:59.999.
bool IsValidDateTime(double serial);
// The same range for a Qt date-time; false when it is invalid.
bool IsValidDateTime(const QDateTime &value);

// A date typed or stored as text, as a local date-time:
//  - a blank text is "no date": the result is an invalid (null) QDateTime,
//    so callers test isValid(); bound as a query value it writes NULL;
//  - a text in the user's short date format (userLocale(): its order of day,
//    month and year and its separator; a two-digit year falls within 50 years
//    before or after today), optionally followed by a time "h:mm[:ss[.zzz]]"
//    with an optional AM/PM marker, gives that date and time;
//  - otherwise "year-month-day..." gives that date at midnight, whatever
//    follows the day ("2024-03-07 10:00" -> 7 March 2024 00:00);
//  - otherwise the month in English words with day and four-digit year
//    ("15 Mar 2015", "Mar 15, 2015", "March 15 2015") gives that date;
//  - anything else raises ConvertError.
QDateTime ReCodeStringDate(const QString &text);

} // namespace zqx
