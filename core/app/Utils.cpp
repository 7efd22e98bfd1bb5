/*
 * Implements the shared helpers declared in Utils.h, mostly pure functions of their arguments. Two
 * pieces of process-wide state sit in function-local statics: the error beep handler, which
 * PctToDec and ErrorBeep call when one is set, and an optional locale override that userLocale
 * returns in place of US English. ReCodeStringDate tries three parsers in turn: the user's short
 * date format with an optional time, then year-month-day, then English month names. Each parser
 * returns nullopt rather than throwing, and only when all three fail is ConvertError raised. The
 * Scanner class gives the first parser all-or-nothing steps over the text.
 */
#include "Utils.h"

#include <QRegularExpression>

#include "Errors.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace zqx {

namespace {

// Only '0'..'9' are accepted, because Scanner::number builds values as unicode() - '0', which is
// right only for these characters.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A function-local static is built on first call, so setErrorBeepHandler can run at any time
// without depending on static initialisation order; an empty std::function means no beep.
std::function<void()> &beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Empty until setUserLocale is called; resetUserLocale empties it again so userLocale falls back
// to US English.
std::optional<QLocale> &localeOverride()
{
    static std::optional<QLocale> locale;
    return locale;
}

// ---- the user's short date format, read leniently

enum class DateOrder { MDY, DMY, YMD };

struct DateFormat
{
    DateOrder order = DateOrder::MDY;
    QChar separator = u'/';
};

// Derives the order from the positions of the first 'd', 'M' and 'y' in the locale's short format.
// For "M/d/yy", y is not first and d (2) comes after M (0), so the order is MDY with '/'.
// "dd.MM.yyyy" gives DMY with '.', and "yyyy-MM-dd" gives YMD with '-'. A format lacking a day or
// month falls back to MDY unless y comes first.
DateFormat shortDateFormat(const QLocale &locale)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    DateFormat result;
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        result.order = DateOrder::YMD;
    else if (m >= 0 && d >= 0 && d < m)
        result.order = DateOrder::DMY;
    else
        result.order = DateOrder::MDY;
    // The separator is the first character that is neither a letter nor a quote mark; a format
    // with none keeps the default '/'.
    for (QChar c : f) {
        if (!c.isLetter() && c != u'\'') {
            result.separator = c;
            break;
        }
    }
    return result;
}

// Reads a text from left to right; every scan either consumes and succeeds or
// leaves the position where it was.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Returns whether at least one blank was skipped, which fromUserFormat uses to require a blank
    // between the date and a time.
    bool skipBlanks()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
        return m_pos > start;
    }

    // Reads at most maxDigits ASCII digits. It fails and leaves the position unchanged when there
    // are none or when another digit follows, so "12345" with maxDigits 4 is rejected rather than
    // read as 1234. length reports how many digits were typed, which decides two-digit year
    // expansion and millisecond scaling.
    bool number(int &value, int &length, int maxDigits)
    {
        qsizetype p = m_pos;
        int v = 0;
        while (p < m_text.size() && isAsciiDigit(m_text[p]) && p - m_pos < maxDigits)
            v = v * 10 + (m_text[p++].unicode() - u'0');
        if (p == m_pos || (p < m_text.size() && isAsciiDigit(m_text[p])))
            return false;
        length = int(p - m_pos);
        value = v;
        m_pos = p;
        return true;
    }

    bool character(QChar c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    // Case-insensitive prefix match. An empty word never matches, so a locale with empty AM/PM
    // texts falls through to the English markers.
    bool word(const QString &w)
    {
        if (w.isEmpty() || !m_text.mid(m_pos).startsWith(w, Qt::CaseInsensitive))
            return false;
        m_pos += w.size();
        return true;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

int expandTwoDigitYear(int year)
{
    // Within 50 years before and 49 after the current year.
    const int base = QDate::currentDate().year() - 50;
    // Adds the century of base, then one more century if the result lands before base. With base
    // 1975, 30 becomes 1930, which is below base, so the result is 2030; 80 becomes 1980 and
    // stays.
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

std::optional<QTime> scanTime(Scanner &s, const QLocale &locale)
{
    // Hours and minutes are required, seconds and milliseconds optional; len is reused by each
    // number read and ends as the millisecond digit count.
    int h = 0, m = 0, sec = 0, ms = 0, len = 0;
    if (!s.number(h, len, 2) || !s.character(u':') || !s.number(m, len, 2))
        return std::nullopt;
    if (s.character(u':')) {
        if (!s.number(sec, len, 2))
            return std::nullopt;
        if (s.character(u'.')) {
            if (!s.number(ms, len, 3))
                return std::nullopt;
            // Scales the fraction by the digits typed: ".5" is 500 ms, ".05" is 50 and ".005" is
            // 5.
            for (; len < 3; ++len)
                ms *= 10;
        }
    }
    s.skipBlanks();
    // The locale's marker is tried before the English one, and pm is only looked for when no am
    // marker matched.
    const bool am = s.word(locale.amText()) || s.word(QStringLiteral("AM"));
    const bool pm = !am && (s.word(locale.pmText()) || s.word(QStringLiteral("PM")));
    if (am || pm) {
        // With a marker the hour must be 1..12: 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes
        // 13. Without a marker, QTime validity rejects hours above 23.
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    }
    const QTime t(h, m, sec, ms);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDateTime> fromUserFormat(const QString &text, const QLocale &locale)
{
    const DateFormat format = shortDateFormat(locale);
    Scanner s(text);
    s.skipBlanks();
    int n[3] = {}, len[3] = {};
    // Three numbers of up to four digits joined by the locale's separator, with only blanks before
    // them; any other shape returns nullopt so the next parser can try.
    if (!s.number(n[0], len[0], 4) || !s.character(format.separator)
        || !s.number(n[1], len[1], 4) || !s.character(format.separator)
        || !s.number(n[2], len[2], 4))
        return std::nullopt;

    int y = 0, m = 0, d = 0, yearLength = 0;
    switch (format.order) {
    case DateOrder::MDY: m = n[0]; d = n[1]; y = n[2]; yearLength = len[2]; break;
    case DateOrder::DMY: d = n[0]; m = n[1]; y = n[2]; yearLength = len[2]; break;
    case DateOrder::YMD: y = n[0]; m = n[1]; d = n[2]; yearLength = len[0]; break;
    }
    // Only the typed length of the year decides expansion: "3/15/15" is expanded around today,
    // while "3/15/0015" stays year 15.
    if (yearLength <= 2)
        y = expandTwoDigitYear(y);
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1 || y > 9999)
        return std::nullopt;

    QTime time(0, 0);
    const bool blank = s.skipBlanks();
    if (!s.atEnd()) {
        // Text glued to the year without a blank, such as "3/15/2015x", is rejected; after a time
        // only trailing blanks may follow.
        if (!blank)
            return std::nullopt;
        const auto t = scanTime(s, locale);
        if (!t)
            return std::nullopt;
        time = *t;
        s.skipBlanks();
        if (!s.atEnd())
            return std::nullopt;
    }
    // A wall-clock time inside the local daylight-saving gap does not exist.
    const QDateTime result(date, time);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

std::optional<QDateTime> fromYearMonthDay(const QString &text)
{
    // Splits on the first two dashes. The month is looked for only in the 15 characters after the
    // first dash, and the day is at most the two characters after the second dash, trimmed, so
    // anything later is ignored: "2024-3-7 10:00" reads "7 " as day 7.
    const qsizetype first = text.indexOf(u'-');
    if (first < 0)
        return std::nullopt;
    const QString rest = text.mid(first + 1, 15);
    const qsizetype second = rest.indexOf(u'-');
    if (second < 0)
        return std::nullopt;
    bool okY = false, okM = false, okD = false;
    const int y = text.left(first).trimmed().toInt(&okY);
    const int m = rest.left(second).trimmed().toInt(&okM);
    const int d = rest.mid(second + 1, 2).trimmed().toInt(&okD);
    if (!okY || !okM || !okD || y < 1 || y > 9999)
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    const QDateTime result(date, QTime(0, 0));
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// "15 Mar 2015", "Mar 15, 2015", "March 15 2015": the month in English words
// (in full or its first three letters), day and four-digit year as numbers.
std::optional<QDateTime> fromMonthName(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,.]+"));
    // Splitting on blanks, commas and points leaves exactly three words for every accepted shape:
    // "Mar. 15, 2015" gives Mar, 15 and 2015.
    const QStringList parts = text.trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto monthOf = [&english](const QString &word) {
        for (int m = 1; m <= 12; ++m)
            if (word.compare(english.monthName(m, QLocale::LongFormat), Qt::CaseInsensitive) == 0
                || word.compare(english.monthName(m, QLocale::ShortFormat), Qt::CaseInsensitive) == 0)
                return m;
        return 0;
    };
    const auto number = [](const QString &word, int maxDigits) {
        // Returns -1 for a word that is too long or not an integer, so the range checks below
        // reject it.
        bool ok = word.size() <= maxDigits;
        const int n = ok ? word.toInt(&ok) : 0;
        return ok ? n : -1;
    };
    // Day-first is tried by looking for a month in the middle word. Failing that, the first word
    // must be the month and the second the day.
    int month = monthOf(parts[1]);
    int day = number(parts[0], 2);
    if (!month) {
        month = monthOf(parts[0]);
        day = number(parts[1], 2);
    }
    // A year not written with exactly four characters becomes -1 and is rejected below.
    const int year = parts[2].size() == 4 ? number(parts[2], 4) : -1;
    const QDate date(year, month, day);
    if (!month || day < 1 || year < 1 || !date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0));
}

} // namespace

// ---- numbers and words

QString IntToWords(int n)
{
    static const char *const words[] = {"zero", "one", "two", "three", "four", "five",
                                        "six",  "seven", "eight", "nine", "ten", "eleven"};
    if (n >= 0 && n <= 11)
        return QString::fromLatin1(words[n]);
    if (n >= 12 && n <= 64000)
        return QString::number(n);
    return QStringLiteral("very many");
}

QString OnceTwice(int n)
{
    switch (n) {
    case 1: return QStringLiteral("once");
    case 2: return QStringLiteral("twice");
    case 3: return QStringLiteral("three times");
    default: return QStringLiteral("several times");
    }
}

QString BoolToStr(bool value, const QString &trueText, const QString &falseText)
{
    return value ? trueText : falseText;
}

// ---- text clean-up

QString ProperCase(const QString &text)
{
    if (text.size() > 255)
        throw RangeError(QStringLiteral("Text too long for proper case (%1 characters, at most 255)")
                             .arg(text.size()));
    static const QString separators = QStringLiteral(" \"$()*,-./:[]\\");
    QString result = text.toLower();
    // Checks the previous character of the lower-cased text; none of the separators is a letter,
    // so lower-casing leaves them as typed.
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || separators.contains(result[i - 1]))
            result[i] = result[i].toUpper();
    }
    return result;
}

QString LeftPad(const QString &text, int width, QChar pad)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), pad) + text;
}

QString LeftTrimZeros(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return text.mid(i);
}

int OccurrencesOfChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

QString NumericOnly(const QString &text)
{
    QString result;
    for (QChar c : text)
        if (isAsciiDigit(c))
            result += c;
    return result;
}

QString AlphaNumericOnly(const QString &text)
{
    QString result;
    for (QChar c : text.toUpper())
        if (isAsciiDigit(c) || (c >= u'A' && c <= u'Z'))
            result += c;
    return result;
}

// ---- phone numbers

QString DeFormatPhone(const QString &text)
{
    QString result;
    for (QChar c : text)
        if (c != u'(' && c != u')' && c != u'-' && c != u' ')
            result += c;
    return result;
}

QString ReFormatPhone(const QString &digits)
{
    if (digits.size() == 7)
        return digits.left(3) + u'-' + digits.mid(3);
    if (digits.size() == 10)
        return u'(' + digits.left(3) + QStringLiteral(") ") + digits.mid(3, 3) + u'-' + digits.mid(6);
    return digits;
}

QString GetProperPhoneFormat(const QString &text)
{
    return ReFormatPhone(DeFormatPhone(text));
}

// ---- numbers from text

QString StrDollarsToFloatString(const QString &text)
{
    QString kept;
    bool negative = false;
    // A '-' counts only while nothing has been kept, so "-$5" is negative, while in "5-3" the dash
    // is dropped, giving 53. The sign is prepended after the loop so it ends up in front of the
    // digits.
    for (QChar c : text) {
        if (isAsciiDigit(c) || c == u'.')
            kept += c;
        else if (c == u'-' && kept.isEmpty())
            negative = true;
    }
    // A lone "-" keeps nothing, so the result is empty rather than "-".
    if (negative && !kept.isEmpty())
        kept.prepend(u'-');
    return kept;
}

Money StrDollarsToFloat(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Money();
    const QString kept = StrDollarsToFloatString(text);
    // Built on demand so that both failure paths raise the same message, quoting the text as typed
    // rather than the kept characters.
    const auto failed = [&text] {
        return ConvertError(QStringLiteral("'%1' is not a valid amount").arg(text));
    };
    if (kept.count(u'.') > 1)
        throw failed();
    const auto amount = Money::parse(kept);
    if (!amount)
        throw failed();
    return *amount;
}

Money StrMakeSingle(const QString &text)
{
    try {
        return StrDollarsToFloat(text);
    } catch (const ConvertError &) {
        return Money();
    }
}

bool IsInteger(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

bool IsFloat(const QString &text)
{
    QLocale locale = userLocale();
    // Group separators are refused, so in US English "1,234.5" is not a float while "1234.5" is.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok && std::isfinite(value);
}

bool IsNumeric(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The character filter turns away blanks, thousands separators and every letter but E before
    // conversion is tried; isfinite then keeps out an infinite result.
    static const QString allowed = QStringLiteral("0123456789+-.Ee");
    for (QChar c : text)
        if (!allowed.contains(c))
            return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value);
}

double PctToDec(double percent)
{
    // Exactly 1 counts as a fraction already, so it stays 1, while 1.5 becomes 0.015 and beeps.
    if (percent > 1) {
        if (const auto &beep = beepHandler())
            beep();
        return percent / 100;
    }
    return percent;
}

void setErrorBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

void ErrorBeep()
{
    if (const auto &beep = beepHandler())
        beep();
}

// ---- the user's formats

QLocale userLocale()
{
    // One rule for the whole agency, whatever the machine's locale: a PC set
    // to "C" would otherwise read "03/15/2015" as nothing and show dates it
    // cannot read back.
    return localeOverride().value_or(QLocale(QLocale::English, QLocale::UnitedStates));
}

void setUserLocale(const QLocale &locale)
{
    localeOverride() = locale;
}

void resetUserLocale()
{
    localeOverride().reset();
}

// ---- dates

int Age(const QDate &birthDate, const QDate &today)
{
    if (!birthDate.isValid() || !today.isValid())
        return 0;
    // Subtracts the years, then takes one off while this year's birthday is still ahead. For a 29
    // February birth on 28 February of another year, day 28 < 29 takes one off; on 1 March the
    // month is already past.
    int years = today.year() - birthDate.year();
    if (today.month() < birthDate.month()
        || (today.month() == birthDate.month() && today.day() < birthDate.day()))
        --years;
    return years;
}

QDate SetToFifthOfMonth(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Day 5 exists in every month, so a valid input always gives a valid result.
    return QDate(date.year(), date.month(), 5);
}

bool IsValidDateTime(double serial)
{
    // 1 January 100 and the day after 31 December 9999, as serial days.
    constexpr double first = -657434.0;
    // The upper bound is open, so every fraction of the last day is accepted but the following day
    // is not.
    constexpr double afterLast = 2958466.0;
    return std::isfinite(serial) && serial >= first && serial < afterLast;
}

bool IsValidDateTime(const QDateTime &value)
{
    // Qt accepts years 1..99 as valid, but they fall below this range.
    return value.isValid() && value.date().year() >= 100 && value.date().year() <= 9999;
}

QDateTime ReCodeStringDate(const QString &text)
{
    // A blank text returns an invalid QDateTime instead of raising.
    if (text.trimmed().isEmpty())
        return {};
    // Order matters: with US English, "2024-03-07" fails the user format, whose separator is '/',
    // and is read by the year-month-day parser instead.
    if (const auto dt = fromUserFormat(text, userLocale()))
        return *dt;
    if (const auto dt = fromYearMonthDay(text))
        return *dt;
    if (const auto dt = fromMonthName(text))
        return *dt;
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

} // namespace zqx
