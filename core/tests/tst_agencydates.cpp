#include "TestRegistry.h"

#include "core/app/Errors.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QtTest>

using namespace zqx;

// Dates are typed the agency's one way (month before day) whatever locale
// the machine runs under; CTest runs this class under "C.UTF-8" and under
// "en_US.UTF-8" as well as under the developer's own.
class TestAgencyDates : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetUserLocale(); }
    void cleanup() { resetUserLocale(); }

    void typedDatesReadTheSameEverywhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        const QDate ides(2015, 3, 15);
        QTest::newRow("m/d/yyyy with zeros") << "03/15/2015" << ides;
        QTest::newRow("m/d/yyyy") << "3/15/2015" << ides;
        QTest::newRow("two-digit year") << "3/15/15" << ides;
        QTest::newRow("iso") << "2015-03-15" << ides;
        QTest::newRow("day, short month, year") << "15 Mar 2015" << ides;
        QTest::newRow("month, day, comma, year") << "Mar 15, 2015" << ides;
        QTest::newRow("full month name, any case") << "march 15 2015" << ides;
        QTest::newRow("day first is refused when month 15") << "15/03/2015" << QDate();
        QTest::newRow("unknown month word") << "15 Marz 2015" << QDate();
        QTest::newRow("no such day") << "Feb 30, 2015" << QDate();
        QTest::newRow("words") << "xyz" << QDate();
    }
    void typedDatesReadTheSameEverywhere()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        if (!expected.isValid()) {
            QVERIFY_THROWS_EXCEPTION(ConvertError, ReCodeStringDate(typed));
            return;
        }
        QCOMPARE(ReCodeStringDate(typed).date(), expected);
    }

    // What is shown is read back as the same date.
    void aShownDateIsReadBack_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("ides of March") << QDate(2015, 3, 15);
        QTest::newRow("new year's day") << QDate(2024, 1, 1);
        QTest::newRow("leap day") << QDate(2024, 2, 29);
    }
    void aShownDateIsReadBack()
    {
        QFETCH(QDate, date);
        const QString shown = userLocale().toString(date, userLocale().dateFormat(QLocale::ShortFormat));
        QCOMPARE(ReCodeStringDate(shown).date(), date);
    }
};

ZQX_TEST_CLASS(TestAgencyDates)
#include "tst_agencydates.moc"
