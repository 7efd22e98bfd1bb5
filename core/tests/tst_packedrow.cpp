/*
 * Tests that a list of QVariant values survives pack into a QByteArray and back. The values come
 * back both from unpack as a whole and from valueAt one index at a time. The row mixes invalid
 * values at both ends, 64-bit extremes, a double, null and non-ASCII strings, binary data with
 * zero bytes, a 100000-byte blob, dates, a time with milliseconds, a datetime and booleans.
 */
#include "TestRegistry.h"
#include "core/data/PackedRow.h"

#include <QDateTime>
#include <QtTest>

#include <limits>

class TestPackedRow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyValueComesBackAsItWent()
    {
        const QList<QVariant> row{
            QVariant(),
            QVariant(qint64(0)),
            QVariant(qint64(-1)),
            QVariant(std::numeric_limits<qint64>::max()),
            QVariant(std::numeric_limits<qint64>::min()),
            QVariant(0.1),
            QVariant(QString()),
            QVariant(QStringLiteral("Zoë O’Brien — 東京")),
            QVariant(QByteArray("\x00\x01\xff\x00", 4)),
            QVariant(QByteArray(100000, 'x')),
            QVariant(QDate(1899, 12, 30)),
            QVariant(QDate(2026, 5, 3)),
            QVariant(QTime(23, 59, 59, 999)),
            QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))),
            QVariant(true),
            QVariant(false),
            QVariant(),
        };
        const QByteArray packed = zqx::PackedRow::pack(row);
        const QList<QVariant> back = zqx::PackedRow::unpack(packed);
        QCOMPARE(back.size(), row.size());
        for (int i = 0; i < row.size(); ++i) {
            QCOMPARE(back[i].isValid(), row[i].isValid());
            if (row[i].isValid()) {
                // An Int input may come back as LongLong, so the expected type id is widened in
                // that case only. Every other type must keep its type id and compare equal.
                QCOMPARE(back[i].typeId(), row[i].typeId() == QMetaType::Int ? QMetaType::LongLong : row[i].typeId());
                QCOMPARE(back[i], row[i]);
            }
            // Reading one index from the packed bytes must agree with the full unpack, invalid
            // entries included.
            QCOMPARE(zqx::PackedRow::valueAt(packed, i), back[i]);
        }
        // An index one past the end yields an invalid QVariant.
        QVERIFY(!zqx::PackedRow::valueAt(packed, row.size()).isValid());
    }

    void emptyTextIsNotNull()
    {
        // A null QString is still a valid QVariant, so after packing it must stay distinct from
        // the invalid QVariant beside it.
        const QByteArray packed = zqx::PackedRow::pack({QVariant(QString()), QVariant()});
        QVERIFY(zqx::PackedRow::valueAt(packed, 0).isValid());
        QVERIFY(!zqx::PackedRow::valueAt(packed, 1).isValid());
    }
};

ZQX_TEST_CLASS(TestPackedRow)
#include "tst_packedrow.moc"
