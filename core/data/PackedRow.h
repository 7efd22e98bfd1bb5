#pragma once
#include <QByteArray>
#include <QList>
#include <QVariant>

namespace zqx {

// One dataset row stored compactly: an account row has about ninety columns,
// mostly short or empty, and a large agency's account list may be scrolled
// through to the end, so rows are kept as one byte string each instead of
// ninety variants. Values are the dataset's own value types (qint64, double,
// QString, QByteArray, QDate, QTime, QDateTime, bool) or null (an invalid
// QVariant); anything else is stored as its text.
class PackedRow
{
public:
    static QByteArray pack(const QList<QVariant> &values);
    static QList<QVariant> unpack(const QByteArray &row);
    static QVariant valueAt(const QByteArray &row, int index);
};

} // namespace zqx
