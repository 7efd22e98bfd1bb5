/*
 * Tests fee posting. ValidPolicyFee checks one fee row and reports each problem through the
 * message service. ProcessFeePosting and PostFee write one RECONCILIATION_TBL row and one AR
 * receivable and mark the fee posted, with all three writes kept or undone together.
 * DeleteFeeWarning and RetainedFeeComment are checked as small helpers. A RecordingMessageService
 * installed through ScopedMessageService captures messages for the test's scope, so titles and
 * texts can be compared. kRows gives boat fee 700 and auto fee 800. Other connections and two
 * racing threads check that a fee is posted once.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/FeePosting.h"
#include "core/app/SessionState.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// An account, a boat and an auto policy, each with an unposted 40.00 fee at 25 %.
const QStringList kRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (7, 'Fowler', 'Ann')"),
    QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, BUSINESS_TYPE, POLPERIOD, RENEWAL, "
                   "INCEPTION) VALUES (70, 7, 'A', 'BT-1', 'Harbor Mutual', 'NBS', 12, '2026-07-15', '2025-07-15')"),
    QStringLiteral("INSERT INTO DETB_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, COMMISSION, PRODUCER, POSTED) "
                   "VALUES (700, 70, 'Broker Fee', 40.00, 25, 'JS', 'N')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, BUSINESS_TYPE, POLPERIOD, RENEWAL, "
                   "INCEPTION) VALUES (80, 7, 'A', 'PA-1', 'Road Mutual', 'RWL', 6, '2026-07-15', '2024-01-15')"),
    QStringLiteral("INSERT INTO DETA_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, COMMISSION, PRODUCER, POSTED) "
                   "VALUES (800, 80, 'MVR fee', 40.00, 25, 'JS', 'N')"),
};

// Normalises numeric text through Money. Text that does not parse is wrapped in angle brackets, so
// a comparison shows the raw value.
QString money(const QVariant &v)
{
    const std::optional<Money> m = Money::parse(v.toString());
    return m ? m->toString() : QStringLiteral("<%1>").arg(v.toString());
}

int count(TestDatabase &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

// The texts of all captured messages, in the order they were raised.
QStringList texts(const RecordingMessageService &messages)
{
    QStringList list;
    for (const MessageRequest &r : messages.requests())
        list << r.text;
    return list;
}

} // namespace

class TestFeePosting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The producer name set here is the one that appears in the reconciliation comment.
    void init()
    {
        grUser.ProducerCode = QStringLiteral("JS");
        grUser.ProducerName = QStringLiteral("Jo Smith");
    }
    void cleanup() { ResetSessionState(); }

    // Each setup breaks some fields. Every resulting problem must be reported, in a fixed order.
    // An amount of 0 passes but NULL fails, while a commission of 0 counts as missing. A fee type
    // beginning "* " is non-retained: with a commission it gets one message, and without a
    // commission another. The setup may hold several statements separated by "; ".
    void checksShowEveryProblemInOrder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("type, producer, carrier")
            << "UPDATE DETB_FEES SET FEE_TYPE = NULL, PRODUCER = NULL; UPDATE DETB SET CARRIER = NULL"
            << QStringList{"Fee Type is missing.", "Producer is missing.", "Carrier is missing."};
        QTest::newRow("commission 0") << "UPDATE DETB_FEES SET COMMISSION = 0"
                                      << QStringList{"Commission is missing."};
        QTest::newRow("amount 0 passes") << "UPDATE DETB_FEES SET AMOUNT = 0" << QStringList{};
        QTest::newRow("amount missing") << "UPDATE DETB_FEES SET AMOUNT = NULL" << QStringList{"Amount is missing."};
        QTest::newRow("temp number") << "UPDATE DETB SET POLNUM = 'temp202603101200'"
                                     << QStringList{"Temporary Policy Number not allowed."};
        QTest::newRow("no term, no dates")
            << "UPDATE DETB SET POLPERIOD = 0, RENEWAL = NULL, INCEPTION = '1899-12-01', BUSINESS_TYPE = ''"
            << QStringList{"Business Type is missing.", "Policy Period/Term is missing.",
                           "Invalid or missing policy Renewal Date.", "Invalid or missing policy Inception Date."};
        QTest::newRow("non-retained with commission")
            << "UPDATE DETB_FEES SET FEE_TYPE = '* State Tax'"
            << QStringList{"Commission is not allowed for non-retained fees. Please remove or set to 0.0."};
        QTest::newRow("non-retained without commission")
            << "UPDATE DETB_FEES SET FEE_TYPE = '* State Tax', COMMISSION = 0"
            << QStringList{"Not a retained fee. Either change the Fee Type, or do not post. Posting is only allowed "
                           "for retained fees."};
    }
    void checksShowEveryProblemInOrder()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        for (const QString &sql : setup.split(QLatin1String("; ")))
            QVERIFY2(db.exec(sql), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // The check passes only when no problem is expected, and every message is titled "Can't
        // post.".
        QCOMPARE(ValidPolicyFee(db.connectionName(), ptBoat, 700), expected.isEmpty());
        QCOMPARE(texts(messages), expected);
        for (const MessageRequest &r : messages.requests())
            QCOMPARE(r.title, QStringLiteral("Can't post."));
    }

    // A settled reconciliation row for fee 700 refuses the fee under a different title.
    void settledFeeIsRefused()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY(db.exec("INSERT INTO RECONCILIATION_TBL (PK_ID, FEE_PK, HAS_BEEN_SETTLED) VALUES (1, 700, 'Y')"));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QVERIFY(!ValidPolicyFee(db.connectionName(), ptBoat, 700));
        QCOMPARE(texts(messages), QStringList{"You have tried to alter a fee that has already been settled."});
        QCOMPARE(messages.requests().first().title, QStringLiteral("Action not allowed."));
    }

    // A fee of the ptFin dataset is refused as an unknown dataset.
    void financialFeesAreNeverPosted()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO DETINVEST (PK_ID, FK_ID, CONTRACT_NUM) VALUES (90, 7, 'C-1')",
                         "INSERT INTO DETINVEST_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, COMMISSION, PRODUCER, POSTED) "
                         "VALUES (900, 90, 'Agency Fee', 10, 10, 'JS', 'N')"});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QVERIFY(!ValidPolicyFee(db.connectionName(), ptFin, 900));
        QCOMPARE(texts(messages), QStringList{"Unknown fee dataset."});
    }

    // A commission of 25 is stored as 0.25. The split amount, 10.00, is 25 percent of the 40.00
    // fee, and the agency amount is the whole fee. The reconciliation EFFECTIVE equals the click
    // time passed in. The receivable carries the split amount, with the carrier prefixed "FEE / "
    // and the premium going from 0.00 to the fee. The fee row ends up posted, with a post date.
    void boatFeeWritesOneRowOfEach()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        const QDateTime click(QDate(2026, 3, 10), QTime(14, 7));
        QCOMPARE(ProcessFeePosting(db.connectionName(), ptBoat, 700, click), FeePostResult::Posted);
        QVERIFY(messages.requests().isEmpty());

        QSqlQuery r(db.database());
        r.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(r.exec("SELECT COMMISSION_SPLIT_PCT, COMMISSION_SPLIT_AMT, COMMISSION_AGENCY_AMT, POLTYPE, "
                       "POLPERIOD, INCEPTION, RENEWAL_MONTH, BUSINESS_TYPE, EVENT_LOG_PK, HAS_BEEN_SETTLED, CHANGES, "
                       "HH_NAME, POLNAME, PRODUCER_SPLIT, CARRIER, POLNUM, EFFECTIVE, COMMENTS FROM RECONCILIATION_TBL"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("0.25"));
        QCOMPARE(money(r.value(1)), QStringLiteral("10.00"));
        QCOMPARE(money(r.value(2)), QStringLiteral("40.00"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("BOAT"));
        // For a boat fee, POLPERIOD, INCEPTION, RENEWAL_MONTH, BUSINESS_TYPE, EVENT_LOG_PK and
        // HAS_BEEN_SETTLED all stay NULL.
        for (int i : {4, 5, 6, 7, 8, 9})
            QVERIFY2(r.value(i).isNull(), qPrintable(QString::number(i)));
        QCOMPARE(r.value(10).toString(), QStringLiteral("FEES: Collected Retained Fee."));
        QCOMPARE(r.value(11).toString(), QStringLiteral("Fowler, Ann"));
        QCOMPARE(r.value(12).toString(), QStringLiteral("Broker Fee"));
        QCOMPARE(r.value(13).toString().trimmed(), QStringLiteral("JS"));
        QCOMPARE(r.value(14).toString(), QStringLiteral("Harbor Mutual"));
        QCOMPARE(r.value(15).toString(), QStringLiteral("BT-1"));
        QCOMPARE(r.value(16).toDateTime(), click);
        QVERIFY(r.value(17).toString().startsWith(QStringLiteral("Retained fee entered by Jo Smith on ")));
        QVERIFY(!r.next());

        QVERIFY(r.exec("SELECT CARRIER, POLNUM, TRANSSOURCE, TRANSTYPE, PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT FROM AR"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("FEE / Harbor Mutual"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("BT-1"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("FEE"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("Broker Fee"));
        QCOMPARE(money(r.value(4)), QStringLiteral("0.00"));
        QCOMPARE(money(r.value(5)), QStringLiteral("40.00"));
        QCOMPARE(money(r.value(6)), QStringLiteral("10.00"));
        QVERIFY(!r.next());

        QCOMPARE(db.scalar("SELECT POSTED FROM DETB_FEES WHERE PK_ID = 700").toString().trimmed(), QStringLiteral("Y"));
        QVERIFY(!db.scalar("SELECT POST_DATE FROM DETB_FEES WHERE PK_ID = 700").isNull());
    }

    // An auto fee copies the policy's terms: renewal month 7 from the 2026-07-15 renewal, term 6,
    // inception and business type.
    void autoFeeCarriesThePolicyTerms()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QCOMPARE(ProcessFeePosting(db.connectionName(), ptAuto, 800, QDateTime::currentDateTime()),
                 FeePostResult::Posted);
        QSqlQuery r(db.database());
        QVERIFY(r.exec("SELECT RENEWAL_MONTH, POLPERIOD, INCEPTION, BUSINESS_TYPE, POLTYPE FROM RECONCILIATION_TBL"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 7);
        QCOMPARE(r.value(1).toInt(), 6);
        QCOMPARE(r.value(2).toDate(), QDate(2024, 1, 15));
        QCOMPARE(r.value(3).toString(), QStringLiteral("RWL"));
        QCOMPARE(r.value(4).toString(), QStringLiteral("AUTO"));
    }

    // The other connection is opened before the first post, so it stands for a workstation that
    // still saw "N". Both later attempts return AlreadyPosted with one message each, and write no
    // second row.
    void repostIsRefusedAndWritesNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        const QString other = db.openConnection();
        QCOMPARE(ProcessFeePosting(db.connectionName(), ptBoat, 700, QDateTime::currentDateTime()),
                 FeePostResult::Posted);
        // The same click again, and another workstation that still saw "N".
        QCOMPARE(ProcessFeePosting(db.connectionName(), ptBoat, 700, QDateTime::currentDateTime()),
                 FeePostResult::AlreadyPosted);
        QCOMPARE(ProcessFeePosting(other, ptBoat, 700, QDateTime::currentDateTime()), FeePostResult::AlreadyPosted);
        QCOMPARE(texts(messages), QStringList(2, QStringLiteral("This record has already been Posted.")));
        QCOMPARE(messages.requests().first().title, QStringLiteral("Operation Canceled."));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM AR"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM RECONCILIATION_TBL"), 1);
    }

    // PostFee returns an outcome whose result is compared here. On the second post the single
    // reconciliation row is rewritten: its split becomes 20.00, 25 percent of the new 80.
    void postingAgainRewritesTheReconciliationRow()
    {
        // A fee that was posted, then unposted by an administrator, keeps one
        // reconciliation row; the receivable is added again.
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QCOMPARE(PostFee(db.connectionName(), ptBoat, 700, QDateTime::currentDateTime()).result,
                 FeePostResult::Posted);
        QVERIFY(db.exec("UPDATE DETB_FEES SET POSTED = 'N', AMOUNT = 80"));
        QCOMPARE(PostFee(db.connectionName(), ptBoat, 700, QDateTime::currentDateTime()).result,
                 FeePostResult::Posted);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM RECONCILIATION_TBL"), 1);
        QCOMPARE(money(db.scalar("SELECT COMMISSION_SPLIT_AMT FROM RECONCILIATION_TBL")), QStringLiteral("20.00"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM AR"), 2);
    }

    // Two threads post fee 700 at the same moment on separate connections. A connection that fails
    // to open records its error, so the assertion message shows why.
    void racingPostsWriteOneReceivable()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        const QString file = db.filePath();
        QSemaphore ready, go;
        FeePostOutcome outcomes[2];
        QList<QThread *> threads;
        for (int i = 0; i < 2; ++i) {
            threads << QThread::create([&, i] {
                const QString name = QStringLiteral("fee_race_%1").arg(i);
                {
                    QSqlDatabase conn = TestDatabase::open(name, file);
                    ready.release();
                    go.acquire();
                    if (conn.isOpen())
                        outcomes[i] = PostFee(name, ptBoat, 700, QDateTime::currentDateTime());
                    else
                        outcomes[i].error = conn.lastError().text();
                    conn.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
            threads.last()->start();
        }
        ready.acquire(2);
        go.release(2);
        for (QThread *t : threads) {
            QVERIFY(t->wait(60000));
            delete t;
        }
        // Adds two bools, so exactly one of the racing posts must have succeeded.
        const int posted = (outcomes[0].result == FeePostResult::Posted) + (outcomes[1].result == FeePostResult::Posted);
        QVERIFY2(posted == 1, qPrintable(outcomes[0].error + QLatin1Char('|') + outcomes[1].error));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM AR"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM RECONCILIATION_TBL"), 1);
        QCOMPARE(db.scalar("SELECT POSTED FROM DETB_FEES WHERE PK_ID = 700").toString().trimmed(), QStringLiteral("Y"));
    }

    // A trigger refuses every AR insert. The post fails with one message that carries the
    // exception text. The fee stays N and no reconciliation row remains, so the earlier writes
    // were undone too.
    void failureLeavesNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kRows + QStringList{"CREATE EXCEPTION E_NO_AR 'receivables are closed'",
                                            "CREATE TRIGGER AR_REFUSE FOR AR BEFORE INSERT AS BEGIN "
                                            "EXCEPTION E_NO_AR; END"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QCOMPARE(ProcessFeePosting(db.connectionName(), ptBoat, 700, QDateTime::currentDateTime()),
                 FeePostResult::Failed);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Error while posting"));
        QVERIFY(messages.requests().first().text.contains(QStringLiteral("receivables are closed")));
        QCOMPARE(db.scalar("SELECT POSTED FROM DETB_FEES WHERE PK_ID = 700").toString().trimmed(), QStringLiteral("N"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM RECONCILIATION_TBL"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM AR"), 0);
    }

    // Only a posted fee asks before deletion. The function returns true, meaning cancel, when the
    // answer is No.
    void deletingAPostedFeeAsks_data()
    {
        QTest::addColumn<QString>("posted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("unposted") << "N" << int(mrNo) << false << false;
        QTest::newRow("posted, No") << "Y" << int(mrNo) << true << true;
        QTest::newRow("posted, Yes") << "Y" << int(mrYes) << true << false;
    }
    void deletingAPostedFeeAsks()
    {
        QFETCH(QString, posted);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, cancel);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        messages.setDefaultAnswer(answer);
        QCOMPARE(DeleteFeeWarning(posted), cancel);
        QCOMPARE(!messages.requests().isEmpty(), asked);
        if (asked)
            QCOMPARE(messages.requests().first().title, QStringLiteral("Answer carfully!"));
    }

    // The time is on a 12-hour clock with the minutes unpadded, so 14:07 shows as "2:7 p" and
    // 00:30 as "12:30 a". The day of the month has no leading zero.
    void commentNamesThePosterAndTime()
    {
        QCOMPARE(RetainedFeeComment("Jo Smith", QDateTime(QDate(2026, 3, 5), QTime(14, 7))),
                 QStringLiteral("Retained fee entered by Jo Smith on Mar 5, 2026 @ 2:7 p"));
        QCOMPARE(RetainedFeeComment("Jo", QDateTime(QDate(2026, 12, 25), QTime(0, 30))),
                 QStringLiteral("Retained fee entered by Jo on Dec 25, 2026 @ 12:30 a"));
    }
};

ZQX_TEST_CLASS(TestFeePosting)
#include "tst_feeposting.moc"
