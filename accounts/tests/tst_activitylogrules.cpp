/*
 * Tests the rules that the activity log's dataset applies when rows are posted, together with the
 * standalone WholeSeconds helper. Each posting test builds a database holding one household and
 * one log row, sets the producer code in grUser, then edits or appends through DataModule's
 * qActLog and posts. It then reads the row back with plain SQL, checking that DATESTAMP lost its
 * milliseconds and that USER_FOR_LOGGING starts with the producer code followed by '@'. The
 * session state is reset around every test because the posting tests change grUser.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/ActivityLogRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

// The activity log's datasets keep whole seconds and stamp their rows.
class TestActivityLogRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resetting before and after each test keeps the producer code set by one test from leaking
    // into the next.
    void init() { ResetSessionState(); }
    void cleanup() { ResetSessionState(); }

    void postsKeepWholeSecondsAndTheStamp_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QDateTime>("typed");
        QTest::addColumn<QDateTime>("stored");
        const QDate d(2024, 5, 6);
        QTest::newRow("edit, fraction dropped") << false << QDateTime(d, QTime(9, 15, 30, 999))
                                                << QDateTime(d, QTime(9, 15, 30));
        QTest::newRow("edit, whole seconds kept") << false << QDateTime(d, QTime(0, 0, 0))
                                                  << QDateTime(d, QTime(0, 0, 0));
        QTest::newRow("edit, no time stays empty") << false << QDateTime() << QDateTime();
        QTest::newRow("insert, fraction dropped") << true << QDateTime(d, QTime(23, 59, 59, 500))
                                                  << QDateTime(d, QTime(23, 59, 59));
    }
    void postsKeepWholeSecondsAndTheStamp()
    {
        QFETCH(bool, insert);
        QFETCH(QDateTime, typed);
        QFETCH(QDateTime, stored);
        // Log row 500 gives the edit rows a current record to change. The insert rows append a new
        // one instead.
        TestDatabase db(TestDatabase::BaseSchema{},
                        {QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Lee')"),
                         QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, DATESTAMP, NOTES) "
                                        "VALUES (500, 1, '2020-01-01 08:00:00', 'first')")});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Messages are captured so the final check can assert that posting raised none.
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        grUser.ProducerCode = QStringLiteral("XYZ");
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        Dataset &log = *dm.qActLog;
        log.open();
        if (insert) {
            log.append();
            log.field(QStringLiteral("NOTES")).setAsString(QStringLiteral("second"));
        } else {
            log.edit();
        }
        // An invalid time means the field is cleared, and the stored DATESTAMP is then expected to
        // be NULL.
        if (typed.isValid())
            log.field(QStringLiteral("DATESTAMP")).setAsDateTime(typed);
        else
            log.field(QStringLiteral("DATESTAMP")).clear();
        log.post();
        QCOMPARE(log.state(), Dataset::State::Browse);
        // The key is read after post, so an appended row is looked up by whatever key the dataset
        // holds once posted.
        const qint64 key = log.field(QStringLiteral("PK_ID")).asInteger();

        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("SELECT DATESTAMP, USER_FOR_LOGGING FROM ACTIVITYLOG WHERE PK_ID = ?"));
        q.addBindValue(key);
        QVERIFY(q.exec() && q.next());
        if (stored.isValid()) {
            QCOMPARE(q.value(0).toDateTime(), stored);
        } else {
            QVERIFY(q.value(0).isNull());
        }
        QVERIFY(q.value(1).toString().startsWith(QStringLiteral("XYZ@")));
        QVERIFY(messages.requests().isEmpty());
    }

    void wholeSeconds_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2024, 2, 29);
        // Milliseconds are dropped, never rounded: 12:00:00.001 becomes 12:00:00, and 23:59:59.999
        // stays on the same day.
        QTest::newRow("fraction") << QDateTime(d, QTime(12, 0, 0, 1)) << QDateTime(d, QTime(12, 0, 0));
        QTest::newRow("last millisecond of a day") << QDateTime(d, QTime(23, 59, 59, 999))
                                                   << QDateTime(d, QTime(23, 59, 59));
        QTest::newRow("invalid stays invalid") << QDateTime() << QDateTime();
    }
    void wholeSeconds()
    {
        QFETCH(QDateTime, time);
        QFETCH(QDateTime, expected);
        QCOMPARE(ActivityLogRules::WholeSeconds(time), expected);
    }
};

ZQX_TEST_CLASS(TestActivityLogRules)
#include "tst_activitylogrules.moc"
