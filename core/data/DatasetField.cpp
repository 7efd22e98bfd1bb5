/*
 * Converts values between the forms callers use (text, numbers, dates, booleans, bytes) and the
 * stored form each field kind keeps in the dataset's row buffers: amounts are kept as whole
 * numbers of 10^-scale units, so 12.50 with scale 2 is stored as 1250. toStored parses and
 * normalises incoming values, formatStored turns stored values back into text, and
 * fromDriverDecimal rounds doubles read from the driver to a column's decimals. Every field
 * accessor reads through Dataset::activeValue and writes through Dataset::setFieldValue, so a
 * field holds no value of its own, only its index into the dataset's current row.
 */
#include "DatasetField.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <cmath>

namespace zqx {

namespace {

using Kind = DatasetField::Kind;

// Loops rather than using pow so the result stays an exact integer; a scale of 0 or below gives 1.
qint64 powerOfTen(int scale)
{
    qint64 p = 1;
    for (int i = 0; i < scale; ++i)
        p *= 10;
    return p;
}

QString formatScaled(qint64 value, int scale)
{
    const bool negative = value < 0;
    // The magnitude of the smallest qint64 does not fit in a qint64.
    const quint64 magnitude = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        // Pads with leading zeros so there is at least one digit before the point: value 5 with
        // scale 2 gives "5", then "005", then "0.05".
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

// Exact decimal text to a whole number of 10^-scale units. Accepts a sign,
// a leading '$' and thousands separators; more decimals than the scale are
// rounded half away from zero.
bool parseScaled(QString text, int scale, qint64 &out)
{
    // Commas are dropped anywhere in the text, so "1,234.5" is read as 1234.5.
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    if (text.startsWith(QLatin1Char('$')))
        text.remove(0, 1);
    // A second sign check after '$' lets "$-5" and "-$5" both read as negative.
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.remove(0, 1);
    }
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? text : text.left(dot);
    QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // isDigit also accepts non-ASCII digits; the extra check against '9' keeps only 0-9 so that
    // toLongLong can read the result.
    for (const QString &part : {whole, fraction})
        for (QChar c : part)
            if (!c.isDigit() || c.unicode() > '9')
                return false;
    bool roundUp = false;
    // Only the first dropped digit decides the rounding. With scale 2, "1.235" keeps "23", sees
    // '5', and gives 123 + 1 = 124; the sign is applied afterwards, so "-1.235" gives -124.
    if (fraction.size() > scale) {
        roundUp = fraction.at(scale) >= QLatin1Char('5');
        fraction.truncate(scale);
    }
    // Pads short fractions: "7.5" with scale 2 becomes "7" + "50", which is 750 units.
    fraction = fraction.leftJustified(scale, QLatin1Char('0'));
    const QString all = (whole.isEmpty() ? QStringLiteral("0") : whole) + fraction;
    bool ok = false;
    qint64 value = all.toLongLong(&ok);
    // Fails when the digits overflow qint64, as well as on other text toLongLong rejects.
    if (!ok)
        return false;
    if (roundUp)
        ++value;
    out = negative ? -value : value;
    return true;
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    // Two-digit years: 00-49 are this century, 50-99 the last one.
    const QStringList parts = t.split(QLatin1Char('/'));
    // Reached only when none of the fixed formats match. Then a slash date with a two-digit year
    // takes 2000 + y below 50 and 1900 + y otherwise, so an input read as "3/4/75" becomes
    // 1975-03-04.
    if (parts.size() == 3 && parts[2].size() == 2) {
        bool ok1, ok2, ok3;
        const int m = parts[0].toInt(&ok1), d = parts[1].toInt(&ok2), y = parts[2].toInt(&ok3);
        if (ok1 && ok2 && ok3)
            return QDate(y < 50 ? 2000 + y : 1900 + y, m, d);
    }
    return {};
}

QTime parseTime(const QString &text)
{
    // Upper-casing lets "2:30 pm" match the "AP" formats.
    const QString t = text.trimmed().toUpper();
    // Formats are tried in order and the first valid time wins, so 12-hour forms with AM/PM are
    // tried before the 24-hour ones.
    for (const char *format : {"h:mm:ss AP", "h:mm AP", "hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm", "hh:mm:ss.zzz"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // ISO text is tried first. Otherwise the part before the first space is the date and the rest
    // is the time, and a date with no time means midnight.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    const QDate d = parseDate(space < 0 ? t : t.left(space));
    if (!d.isValid())
        return {};
    if (space < 0)
        return QDateTime(d, QTime(0, 0));
    const QTime time = parseTime(t.mid(space + 1));
    return time.isValid() ? QDateTime(d, time) : QDateTime();
}

// Never returns, so the switch cases in toStored that end in badValue do not fall through.
[[noreturn]] void badValue(Kind kind, const QVariant &value)
{
    throw DatasetError(QStringLiteral("'%1' is not a valid %2 value.").arg(value.toString(), DatasetField::kindName(kind)));
}

bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace

DatasetField::DatasetField(Dataset *dataset, int index, const QString &name, Kind kind, int scale, int size,
                           bool calculated, const QString &relation, const QString &sourceColumn)
    : m_dataset(dataset),
      m_index(index),
      m_name(name),
      m_kind(kind),
      m_scale(scale),
      m_size(size),
      m_calculated(calculated),
      m_relation(relation),
      m_sourceColumn(sourceColumn)
{
}

QString DatasetField::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Numeric: return QStringLiteral("decimal");
    case Kind::Float: return QStringLiteral("number");
    case Kind::String: return QStringLiteral("text");
    case Kind::Boolean: return QStringLiteral("yes/no");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Time: return QStringLiteral("time");
    case Kind::DateTime: return QStringLiteral("date and time");
    case Kind::Memo: return QStringLiteral("memo");
    case Kind::Blob: return QStringLiteral("binary");
    }
    return {};
}

// Null, invalid and blank text all become an invalid QVariant, which the fields treat as SQL null.
// Blank text is kept as it is only for the String, Memo and Blob kinds.
QVariant DatasetField::toStored(Kind kind, int scale, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    if (isText && text.isEmpty() && kind != Kind::String && kind != Kind::Memo && kind != Kind::Blob)
        return {};

    switch (kind) {
    case Kind::Integer: {
        if (isIntegral(value))
            return QVariant(value.toLongLong());
        // Doubles are rounded half away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
        if (isFloating(value))
            return QVariant(qint64(std::llround(value.toDouble())));
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        qint64 n = 0;
        if (!parseScaled(value.toString(), 0, n))
            badValue(kind, value);
        return QVariant(n);
    }
    case Kind::Numeric: {
        // A whole number is scaled up exactly: 12 with scale 2 gives 1200.
        if (isIntegral(value))
            return QVariant(value.toLongLong() * powerOfTen(scale));
        // Doubles go through floating point: 12.345 with scale 2 gives llround(1234.5), which is
        // 1235 only if the double is not slightly below .5. Text avoids this by using the exact
        // parser.
        if (isFloating(value))
            return QVariant(qint64(std::llround(value.toDouble() * double(powerOfTen(scale)))));
        qint64 n = 0;
        if (!parseScaled(value.toString(), scale, n))
            badValue(kind, value);
        return QVariant(n);
    }
    case Kind::Float: {
        bool ok = false;
        const double d = isText ? text.toDouble(&ok) : value.toDouble(&ok);
        if (!ok)
            badValue(kind, value);
        return QVariant(d);
    }
    case Kind::String:
    case Kind::Memo:
        if (value.typeId() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(value.toByteArray()));
        return QVariant(value.toString());
    case Kind::Blob:
        if (isText)
            return QVariant(value.toString().toUtf8());
        return QVariant(value.toByteArray());
    case Kind::Boolean: {
        // Any non-zero integer counts as true. Text must be one of the listed words, compared
        // after upper-casing; anything else throws.
        if (value.typeId() == QMetaType::Bool || isIntegral(value))
            return QVariant(value.toBool());
        const QString t = text.toUpper();
        if (t == QLatin1String("Y") || t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1")
            || t == QLatin1String("YES"))
            return QVariant(true);
        if (t == QLatin1String("N") || t == QLatin1String("F") || t == QLatin1String("FALSE") || t == QLatin1String("0")
            || t == QLatin1String("NO"))
            return QVariant(false);
        badValue(kind, value);
    }
    case Kind::Date: {
        QDate d;
        // A date-time gives up its date part, and text goes through parseDate. Other types leave d
        // invalid and throw.
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (isText)
            d = parseDate(text);
        if (!d.isValid())
            badValue(kind, value);
        return QVariant(d);
    }
    case Kind::Time: {
        QTime t;
        if (value.typeId() == QMetaType::QTime)
            t = value.toTime();
        else if (value.typeId() == QMetaType::QDateTime)
            t = value.toDateTime().time();
        else if (isText)
            t = parseTime(text);
        if (!t.isValid())
            badValue(kind, value);
        return QVariant(t);
    }
    case Kind::DateTime: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (isText)
            dt = parseDateTime(text);
        if (!dt.isValid())
            badValue(kind, value);
        return QVariant(dt);
    }
    }
    return {};
}

// Reads a decimal column value from the driver as scaled units. Text that parses exactly is kept
// as it is. Doubles, exponent forms and unparsable text are rounded from the double.
// "1234567.8900000001" with scale 2 keeps "89", sees '0', and gives 123456789.
QVariant DatasetField::fromDriverDecimal(const QVariant &value, int scale)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString text = value.toString();
    // The driver prints the double it made, e.g. "1234567.8900000001" or, for
    // huge values, "1e+16": rounding to the column's decimals gives the value
    // the database holds.
    qint64 n = 0;
    if (isFloating(value) || text.contains(QLatin1Char('e'), Qt::CaseInsensitive) || !parseScaled(text, scale, n))
        return QVariant(qint64(std::llround(value.toDouble() * double(powerOfTen(scale)))));
    return QVariant(n);
}

QString DatasetField::formatStored(Kind kind, int scale, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (kind) {
    case Kind::Integer:
        return QString::number(stored.toLongLong());
    case Kind::Numeric:
        return formatScaled(stored.toLongLong(), scale);
    case Kind::Float:
        // Fifteen significant digits, so a double such as 0.1 shows as "0.1" rather than its full
        // binary expansion.
        return QString::number(stored.toDouble(), 'g', 15);
    case Kind::String:
    case Kind::Memo:
        return stored.toString();
    case Kind::Blob:
        return QStringLiteral("(BLOB)");
    case Kind::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
        return stored.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case Kind::Time:
        return stored.toTime().toString(QStringLiteral("h:mm:ss AP"));
    case Kind::DateTime: {
        const QDateTime dt = stored.toDateTime();
        // A date-time at midnight shows as its date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("MM/dd/yyyy"));
        return dt.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    }
    }
    return {};
}

bool DatasetField::isNull() const
{
    return !m_dataset->activeValue(m_index).isValid();
}

QVariant DatasetField::value() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    // Amounts come back as exact decimal text rather than a double: stored 1250 with scale 2 gives
    // "12.50". oldValue does the same.
    if (m_kind == Kind::Numeric && stored.isValid())
        return formatScaled(stored.toLongLong(), m_scale);
    return stored;
}

QVariant DatasetField::oldValue() const
{
    const QVariant stored = m_dataset->activeOldValue(m_index);
    if (m_kind == Kind::Numeric && stored.isValid())
        return formatScaled(stored.toLongLong(), m_scale);
    return stored;
}

void DatasetField::setValue(const QVariant &value)
{
    m_dataset->setFieldValue(*this, value);
}

void DatasetField::clear()
{
    m_dataset->setFieldValue(*this, QVariant());
}

QString DatasetField::asString() const
{
    return formatStored(m_kind, m_scale, m_dataset->activeValue(m_index));
}

void DatasetField::setAsString(const QString &text)
{
    m_dataset->setFieldValue(*this, text);
}

// An invalid (null) value reads as 0. Other kinds, text among them, must parse as a whole number
// with decimals rounded, or the call throws.
qint64 DatasetField::asInteger() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return 0;
    switch (m_kind) {
    case Kind::Integer:
        return stored.toLongLong();
    case Kind::Numeric:
        // Integer division truncates toward zero: 1299 with scale 2 gives 12, and -1299 gives -12.
        return stored.toLongLong() / powerOfTen(m_scale);
    case Kind::Float:
        return std::llround(stored.toDouble());
    case Kind::Boolean:
        return stored.toBool() ? 1 : 0;
    default: {
        qint64 n = 0;
        if (!parseScaled(stored.toString(), 0, n))
            badValue(Kind::Integer, stored);
        return n;
    }
    }
}

void DatasetField::setAsInteger(qint64 value)
{
    m_dataset->setFieldValue(*this, QVariant(value));
}

// Returns an amount in hundredths. Integer 12 gives 1200, and a scale-1 value of 125 gives 1250.
// Numerics with more than two decimals and non-amount kinds throw rather than lose digits.
qint64 DatasetField::asCents() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return 0;
    switch (m_kind) {
    case Kind::Integer:
        return stored.toLongLong() * 100;
    case Kind::Numeric:
        if (m_scale <= 2)
            return stored.toLongLong() * powerOfTen(2 - m_scale);
        throw DatasetError(QStringLiteral("The field %1 has more than two decimals; it is no amount.").arg(m_name));
    case Kind::String:
    case Kind::Memo: {
        qint64 n = 0;
        if (!parseScaled(stored.toString(), 2, n))
            badValue(Kind::Numeric, stored);
        return n;
    }
    default:
        throw DatasetError(QStringLiteral("The field %1 holds no amount.").arg(m_name));
    }
}

void DatasetField::setAsCents(qint64 cents)
{
    // Passes the amount on as exact two-decimal text instead of a double: 1250 becomes "12.50",
    // and -5 becomes "-0.05".
    m_dataset->setFieldValue(*this, formatScaled(cents, 2));
}

double DatasetField::asFloat() const
{
    // Numeric fields are refused here so that exact amounts are never read through a double; use
    // value, asCents or asString for them.
    if (m_kind != Kind::Float && m_kind != Kind::Integer)
        throw DatasetError(QStringLiteral("The field %1 is read exactly, not as a floating-point number.").arg(m_name));
    return m_dataset->activeValue(m_index).toDouble();
}

void DatasetField::setAsFloat(double value)
{
    m_dataset->setFieldValue(*this, QVariant(value));
}

bool DatasetField::asBoolean() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return false;
    if (m_kind == Kind::Boolean)
        return stored.toBool();
    // Text and other kinds go through the same rules as input to a Boolean field, so stored "YES"
    // reads as true and unrecognised text throws a DatasetError.
    return toStored(Kind::Boolean, 0, stored).toBool();
}

void DatasetField::setAsBoolean(bool value)
{
    m_dataset->setFieldValue(*this, QVariant(value));
}

QDate DatasetField::asDate() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return {};
    // A date-time gives its date directly. Every other kind is converted, and text that does not
    // parse as a date throws.
    if (m_kind == Kind::DateTime)
        return stored.toDateTime().date();
    return toStored(Kind::Date, 0, stored).toDate();
}

void DatasetField::setAsDate(const QDate &date)
{
    // An invalid date, time or date-time clears the field instead of storing an invalid value;
    // setAsTime and setAsDateTime follow the same rule.
    m_dataset->setFieldValue(*this, date.isValid() ? QVariant(date) : QVariant());
}

QTime DatasetField::asTime() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return {};
    return toStored(Kind::Time, 0, stored).toTime();
}

void DatasetField::setAsTime(const QTime &time)
{
    m_dataset->setFieldValue(*this, time.isValid() ? QVariant(time) : QVariant());
}

QDateTime DatasetField::asDateTime() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    if (!stored.isValid())
        return {};
    return toStored(Kind::DateTime, 0, stored).toDateTime();
}

void DatasetField::setAsDateTime(const QDateTime &dateTime)
{
    m_dataset->setFieldValue(*this, dateTime.isValid() ? QVariant(dateTime) : QVariant());
}

QByteArray DatasetField::asBytes() const
{
    const QVariant stored = m_dataset->activeValue(m_index);
    // Text is returned as its UTF-8 bytes, matching how toStored turns text into a Blob.
    if (stored.typeId() == QMetaType::QString)
        return stored.toString().toUtf8();
    return stored.toByteArray();
}

void DatasetField::setAsBytes(const QByteArray &bytes)
{
    m_dataset->setFieldValue(*this, bytes.isNull() ? QVariant() : QVariant(bytes));
}

QString DatasetField::text() const
{
    return m_dataset->fieldText(*this, false);
}

QString DatasetField::displayText() const
{
    return m_dataset->fieldText(*this, true);
}

// A setText handler registered for this field's name takes over entirely; without one the text is
// parsed like any other string value.
void DatasetField::setText(const QString &text)
{
    const FieldEvents &e = m_dataset->fieldEvents(m_name);
    if (e.setText)
        e.setText(*this, text);
    else
        setAsString(text);
}

// Handlers are looked up by field name in the dataset, so they outlive this field object when the
// dataset reopens.
FieldEvents &DatasetField::events()
{
    return m_dataset->fieldEvents(m_name);
}

} // namespace zqx
