/*
 * Encodes a row of variants into one byte string and reads it back, either whole or one column at
 * a time. Each value is a one-byte type tag followed by its payload. Integers, dates and times are
 * 7-bit varints, with signed ones zigzag-mapped. Doubles are their raw 8 bytes, text and blobs are
 * a varint length followed by the bytes, and booleans and null are the tag alone. No column count
 * or offsets are stored, so valueAt walks earlier values with skip(), which must advance exactly
 * as read() does for every tag.
 */
#include "PackedRow.h"

#include <QDateTime>

#include <cstring>

namespace zqx {

namespace {

enum Tag : char { Null, Int, Double, Text, Bytes, Date, Time, DateTime, False, True };

void putVarint(QByteArray &out, quint64 v)
{
    // The low seven bits come first, and a set high bit means another byte follows. For example,
    // 300 (0x12C) is written as 0xAC then 0x02.
    while (v >= 0x80) {
        out.append(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

// Zigzag keeps small negatives short: 0→0, -1→1, 1→2, -2→3.
quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
// This is the inverse of zigzag: unzigzag(3) is 1 ^ -1, which gives -2.
qint64 unzigzag(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }

struct Reader
{
    const char *p;
    const char *end;

    quint64 varint()
    {
        quint64 v = 0;
        int shift = 0;
        // The loop stops at the end of the buffer even in the middle of a varint, returning the
        // bits gathered so far.
        while (p < end) {
            const auto byte = quint8(*p++);
            v |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
            shift += 7;
        }
        return v;
    }

    QVariant read()
    {
        const char tag = *p++;
        switch (tag) {
        case Int:
            return QVariant(unzigzag(varint()));
        case Double: {
            double d;
            std::memcpy(&d, p, sizeof d);
            p += sizeof d;
            return QVariant(d);
        }
        case Text: {
            const auto len = qsizetype(varint());
            // The length is a count of UTF-8 bytes, not of characters.
            const QString s = QString::fromUtf8(p, len);
            p += len;
            return QVariant(s);
        }
        case Bytes: {
            const auto len = qsizetype(varint());
            const QByteArray b(p, len);
            p += len;
            return QVariant(b);
        }
        case Date:
            return QVariant(QDate::fromJulianDay(unzigzag(varint())));
        case Time:
            return QVariant(QTime::fromMSecsSinceStartOfDay(int(varint())));
        case DateTime: {
            const QDate d = QDate::fromJulianDay(unzigzag(varint()));
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(varint()));
            return QVariant(QDateTime(d, t));
        }
        case False:
            return QVariant(false);
        case True:
            return QVariant(true);
        default:
            return QVariant();
        }
    }

    void skip()
    {
        const char tag = *p++;
        switch (tag) {
        case Int:
        case Date:
        case Time:
            varint();
            break;
        case Double:
            p += sizeof(double);
            break;
        case Text:
        case Bytes:
            // Text and Bytes skip the number of bytes their length gives; Null, False, True and
            // any unknown tag are the tag byte alone.
            p += varint();
            break;
        case DateTime:
            varint();
            varint();
            break;
        default:
            break;
        }
    }
};

} // namespace

QByteArray PackedRow::pack(const QList<QVariant> &values)
{
    QByteArray out;
    // About four bytes per value is only an initial reserve for mostly short or empty columns; the
    // array grows as needed.
    out.reserve(values.size() * 4);
    for (const QVariant &v : values) {
        // Invalid and null variants alike become the single Null tag, so unpack returns an invalid
        // QVariant for both.
        if (!v.isValid() || v.isNull()) {
            out.append(Null);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        // UInt is converted with toLongLong, so its whole range fits. ULongLong is not listed and
        // falls to the text case.
        case QMetaType::UInt:
            out.append(Int);
            putVarint(out, zigzag(v.toLongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            out.append(Double);
            const double d = v.toDouble();
            // The double's bytes are copied as the machine holds them, and read() copies them back
            // the same way with memcpy.
            out.append(reinterpret_cast<const char *>(&d), sizeof d);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            out.append(Bytes);
            putVarint(out, quint64(b.size()));
            out.append(b);
            break;
        }
        case QMetaType::QDate:
            out.append(Date);
            putVarint(out, zigzag(v.toDate().toJulianDay()));
            break;
        case QMetaType::QTime:
            out.append(Time);
            putVarint(out, quint64(v.toTime().msecsSinceStartOfDay()));
            break;
        case QMetaType::QDateTime: {
            // Only the Julian day and the milliseconds of the day are stored, so the value's time
            // spec or offset is not kept; read() rebuilds it as QDateTime(d, t).
            const QDateTime dt = v.toDateTime();
            out.append(DateTime);
            putVarint(out, zigzag(dt.date().toJulianDay()));
            putVarint(out, quint64(dt.time().msecsSinceStartOfDay()));
            break;
        }
        case QMetaType::Bool:
            out.append(v.toBool() ? True : False);
            break;
        default: {
            // QString and every other unlisted type are stored through toString(). For example,
            // "abc" becomes the Text tag, a length byte of 3, then the three bytes.
            const QByteArray s = v.toString().toUtf8();
            out.append(Text);
            putVarint(out, quint64(s.size()));
            out.append(s);
            break;
        }
        }
    }
    return out;
}

QList<QVariant> PackedRow::unpack(const QByteArray &row)
{
    QList<QVariant> values;
    Reader r{row.constData(), row.constData() + row.size()};
    // The loop reads until the bytes run out, so the number of values comes from the data itself.
    while (r.p < r.end)
        values.append(r.read());
    return values;
}

QVariant PackedRow::valueAt(const QByteArray &row, int index)
{
    Reader r{row.constData(), row.constData() + row.size()};
    // For index 2 of [null, 5, "x"] the walk passes a single tag byte, then a tag plus a one-byte
    // varint (zigzag 10), and then reads the Text value.
    for (int i = 0; i < index && r.p < r.end; ++i)
        r.skip();
    // An index past the last stored value gives an invalid QVariant, the same result as a stored
    // null.
    if (r.p >= r.end)
        return QVariant();
    return r.read();
}

} // namespace zqx
