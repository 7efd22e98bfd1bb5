/*
 * Qt Test cases for the commission receivables: ARDueDate, the business-type codes, the joined
 * problem text, and UpdateAR_via_DM run against a test database seeded with kRows. Message and
 * prompt services are replaced by recording ones, so dialogs are captured rather than shown. init
 * shows the AR warning again and sets producer code "JS" before each case, and cleanup resets the
 * session state. The written AR rows are read back through arRows, with their amounts normalised
 * through Money so they can be compared as text.
 */
#include "RecordingMessageService.h"
#include "RecordingPromptService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/CommissionReceivables.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// A carrier with a 10% setup for its "Standard" policy, and a carrier whose
// "Twice" policy is set up twice.
const QStringList kRows = {
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (41, 'Acme Mutual')"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (1, 'Acme Mutual', 'AUTO', 'Standard', 1, 0.10)"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (2, 'Doubled', 'AUTO', 'Twice', 1, 0.10)"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (3, 'Doubled', 'AUTO', 'Twice', 1, 0.15)"),
};

// A change that passes every check: carrier Acme Mutual (key 41) with its 10% "Standard" setup,
// and a premium change from 100.00 to 120.00, which gives a 2.00 commission. The tests start from
// this change and break one field at a time.
PremiumChange goodChange()
{
    PremiumChange c;
    c.carrier = QStringLiteral("Acme Mutual");
    c.polNum = QStringLiteral("PA-100");
    c.newPremium = Money::fromCents(12000);
    c.oldPremium = Money::fromCents(10000);
    c.businessType = QStringLiteral("PCH");
    c.description = QStringLiteral("PREMIUM updated from  $100.00 to  $120.00");
    c.lineCode = QStringLiteral("AUTO");
    c.policyName = QStringLiteral("Standard");
    c.changeTime = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    return c;
}

// One AR row as text and dates; the money fields hold the output of moneyText, so they compare as
// strings such as "2.00".
struct ArRow
{
    QString carrier, polNum, source, type, notes, transNo, isReceipt, enteredBy;
    qint64 carrierNo = -1;
    QString before, after, amount;
    QDate transDate, dueDate;
};

// Amounts read back exactly, written with two decimals.
QString moneyText(const QVariant &v)
{
    const std::optional<Money> m = Money::parse(v.toString());
    return m ? m->toString() : QStringLiteral("<%1>").arg(v.toString());
}

QList<ArRow> arRows(TestDatabase &db)
{
    QSqlQuery q(db.database());
    // HighPrecision makes NUMERIC columns arrive as text rather than doubles, so cents are not
    // rounded before moneyText reads them.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec(QStringLiteral("SELECT CARRIERNO, CARRIER, POLNUM, TRANSSOURCE, TRANSTYPE, NOTES, TRANSNO, ISRECEIPT, "
                          "ENTEREDBY, PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT, TRANSDATE, DUEDATE FROM AR ORDER BY PK_ID"));
    QList<ArRow> rows;
    while (q.next()) {
        ArRow r;
        r.carrierNo = q.value(0).toLongLong();
        r.carrier = q.value(1).toString();
        r.polNum = q.value(2).toString();
        r.source = q.value(3).toString();
        r.type = q.value(4).toString();
        r.notes = q.value(5).toString();
        r.transNo = q.value(6).toString();
        r.isReceipt = q.value(7).toString();
        r.enteredBy = q.value(8).toString();
        r.before = moneyText(q.value(9));
        r.after = moneyText(q.value(10));
        r.amount = moneyText(q.value(11));
        r.transDate = q.value(12).toDate();
        r.dueDate = q.value(13).toDate();
        rows << r;
    }
    return rows;
}

// One case ticks the "hide" box, and init calls this with false so that every case starts with the
// warning shown.
void setWarningHidden(bool hidden)
{
    SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(HideARwarningValue), hidden ? 1 : 0, rdInteger);
}

} // namespace

class TestCommissionReceivables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        setWarningHidden(false);
        grUser.ProducerCode = QStringLiteral("JS");
    }
    void cleanup() { ResetSessionState(); }

    // A change on or before the 15th is due on the 15th of its month; a later change is due on the
    // 15th of the next month, and 20 December 2026 rolls over to 15 January 2027.
    void dueDateIsAFifteenth_data()
    {
        QTest::addColumn<QDate>("change");
        QTest::addColumn<QDate>("due");
        QTest::newRow("on the 15th") << QDate(2026, 3, 15) << QDate(2026, 3, 15);
        QTest::newRow("on the 1st") << QDate(2026, 3, 1) << QDate(2026, 3, 15);
        QTest::newRow("on the 16th") << QDate(2026, 3, 16) << QDate(2026, 4, 15);
        QTest::newRow("20 December") << QDate(2026, 12, 20) << QDate(2027, 1, 15);
        QTest::newRow("31 January") << QDate(2026, 1, 31) << QDate(2026, 2, 15);
    }
    void dueDateIsAFifteenth()
    {
        QFETCH(QDate, change);
        QFETCH(QDate, due);
        QCOMPARE(ARDueDate(change), due);
    }

    // All ten codes are valid; blanks around a code are ignored, but lower case, empty and unknown
    // codes are refused.
    void businessTypesAreTheScreensCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        for (const char *code : {"NBS", "RWL", "REI", "RIX", "PCH", "ARR", "RNR", "RWX", "NRA", "XLN"})
            QTest::newRow(code) << QString::fromLatin1(code) << true;
        QTest::newRow("blanks around") << " RWL " << true;
        QTest::newRow("lower case") << "nbs" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown") << "ABC" << false;
    }
    void businessTypesAreTheScreensCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(IsValidReceivableBusinessType(code), valid);
    }

    // The problems come in a fixed order, joined by ", and ". An empty commission is reported only
    // when the premium is not zero, and a commission of 2.00 with a good change gives an empty
    // text.
    void problemsAreJoinedInOrder()
    {
        PremiumChange c = goodChange();
        c.newPremium = Money();
        c.polNum = QStringLiteral("TEMPC7ZO0509042");
        c.businessType = QStringLiteral("XYZ");
        // No commission: but a zero premium asks for none.
        QCOMPARE(ReceivableProblems(c, {}, Money()),
                 QStringLiteral("Premium missing, and Policy Number not valid, and Business Type not valid"));
        c = goodChange();
        c.carrier = QStringLiteral("  ");
        c.policyName.clear();
        QCOMPARE(ReceivableProblems(c, {}, Money()),
                 QStringLiteral("Carrier Name missing, and Policy Name missing, and Commission Percentage not setup"));
        QCOMPARE(ReceivableProblems(goodChange(), {}, Money::fromCents(200)), QString());
    }

    // The commission is 10% of the premium change: 12000 - 10000 = 2000 cents gives "2.00"; -20000
    // cents gives "-20.00"; 12345678 gives 1234567.8 cents, which rounds to "12345.68". The time
    // of day does not move the due date: 23:59 on the 15th is still due in March.
    void premiumChangeWritesOneReceivableWithItsCommission_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<qint64>("before");
        QTest::addColumn<qint64>("after");
        QTest::addColumn<QString>("commission");
        QTest::newRow("raised on the 15th") << QDateTime(QDate(2026, 3, 15), QTime(23, 59)) << QDate(2026, 3, 15)
                                            << qint64(10000) << qint64(12000) << "2.00";
        QTest::newRow("raised on the 16th") << QDateTime(QDate(2026, 3, 16), QTime(0, 1)) << QDate(2026, 4, 15)
                                            << qint64(10000) << qint64(12000) << "2.00";
        QTest::newRow("lowered on 20 December") << QDateTime(QDate(2026, 12, 20), QTime(8, 0)) << QDate(2027, 1, 15)
                                                << qint64(100000) << qint64(80000) << "-20.00";
        QTest::newRow("large amounts exact") << QDateTime(QDate(2026, 5, 2), QTime(8, 0)) << QDate(2026, 5, 15)
                                             << qint64(0) << qint64(12345678) << "12345.68";
    }
    void premiumChangeWritesOneReceivableWithItsCommission()
    {
        QFETCH(QDateTime, when);
        QFETCH(QDate, due);
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QFETCH(QString, commission);
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        PremiumChange c = goodChange();
        c.changeTime = when;
        c.oldPremium = Money::fromCents(before);
        c.newPremium = Money::fromCents(after);
        // The row takes its carrier key 41 from CARRIERS, its source from the business type and
        // its type from the line code; it is stored with ISRECEIPT "N" and a single-blank TRANSNO.
        QCOMPARE(UpdateAR_via_DM(db.connectionName(), c), ReceivableResult::Written);
        const QList<ArRow> rows = arRows(db);
        QCOMPARE(rows.size(), 1);
        const ArRow &r = rows.first();
        QCOMPARE(r.carrierNo, qint64(41));
        QCOMPARE(r.carrier, QStringLiteral("Acme Mutual"));
        QCOMPARE(r.polNum, QStringLiteral("PA-100"));
        QCOMPARE(r.before, Money::fromCents(before).toString());
        QCOMPARE(r.after, Money::fromCents(after).toString());
        QCOMPARE(r.amount, commission);
        QCOMPARE(r.isReceipt, QStringLiteral("N"));
        QCOMPARE(r.transNo, QStringLiteral(" "));
        QCOMPARE(r.source, QStringLiteral("PCH"));
        QCOMPARE(r.type, QStringLiteral("User input (AUTO)."));
        QCOMPARE(r.transDate, when.date());
        QCOMPARE(r.dueDate, due);
        QCOMPARE(r.enteredBy, QStringLiteral("JS"));
        QCOMPARE(r.notes, c.description);
        // A successful write shows no message at all.
        QVERIFY(messages.requests().isEmpty());
    }

    // A lower-case code is refused. Answering OK with the box unticked declines the change, writes
    // nothing and leaves the hide option at 0. The message starts with the problem and two
    // carriage returns.
    void invalidBusinessTypeShowsTheProblemAndWritesNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingPromptService prompts;
        ScopedPromptService scoped(&prompts);
        prompts.checkedMessageAnswer = {mrOk, false};
        PremiumChange c = goodChange();
        c.businessType = QStringLiteral("nbs");
        QCOMPARE(UpdateAR_via_DM(db.connectionName(), c), ReceivableResult::Declined);
        QCOMPARE(arRows(db).size(), 0);
        QCOMPARE(prompts.checkedMessages.size(), 1);
        QVERIFY(prompts.checkedMessages.first().text.startsWith(QStringLiteral("Business Type is not valid\r\r")));
        QVERIFY(prompts.checkedMessages.first().text.endsWith(QStringLiteral("This will be your only warning.")));
        QVariant hidden;
        GetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(HideARwarningValue), hidden);
        QCOMPARE(hidden.toInt(), 0);
    }

    // Cancel with the box ticked declines the first call and hides the warning. The second call
    // then writes without a prompt, and the row carries carrier key 0, a 0.00 amount, and notes
    // headed by the problem and a dashed line.
    void tickingTheBoxHidesTheWarningAndLaterRowsCarryTheProblems()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingPromptService prompts;
        ScopedPromptService scoped(&prompts);
        prompts.checkedMessageAnswer = {mrCancel, true};
        PremiumChange c = goodChange();
        c.carrier = QStringLiteral("Unknown Carrier");
        QCOMPARE(UpdateAR_via_DM(db.connectionName(), c), ReceivableResult::Declined);
        QCOMPARE(arRows(db).size(), 0);
        QCOMPARE(UpdateAR_via_DM(db.connectionName(), c), ReceivableResult::Written);
        QCOMPARE(prompts.checkedMessages.size(), 1);
        const QList<ArRow> rows = arRows(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().carrierNo, qint64(0));
        QCOMPARE(rows.first().amount, QStringLiteral("0.00"));
        QCOMPARE(rows.first().notes, QStringLiteral("Commission Percentage not setup. Correction required.\r"
                                                    "--------------\r")
                                         + c.description);
    }

    // "Doubled"/"Twice" has two POLICYDAT setups, so the lookup fails: one setup-error message is
    // shown through the message service and nothing is written.
    void duplicatedSetupShowsTheSetupErrorAndWritesNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        PremiumChange c = goodChange();
        c.carrier = QStringLiteral("Doubled");
        c.policyName = QStringLiteral("Twice");
        QCOMPARE(UpdateAR_via_DM(db.connectionName(), c), ReceivableResult::LookupFailed);
        QCOMPARE(arRows(db).size(), 0);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Setup error: Carrier/Policy"));
        QVERIFY(messages.requests().first().text.contains(QStringLiteral("were found for \"Doubled.\" You must")));
    }
};

ZQX_TEST_CLASS(TestCommissionReceivables)
#include "tst_commissionreceivables.moc"
