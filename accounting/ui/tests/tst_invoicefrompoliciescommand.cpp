/*
 * Tests RunInvoiceFromPolicies against DETF fire-policy rows that addFire seeds for account 9. run
 * builds an InvoiceFromPoliciesContext with two callbacks. Its pick callback records how many rows
 * the picker was offered and returns the indices the test chooses. Its runEditor callback copies
 * the filled ItemA lines and SubTot out of the editor. RecordingHooks installs itself as the task
 * helper hooks while it lives, so each activity-log request is captured. The tests cover one
 * policy with no picker, a fee listed after its policy, the thirteen-line limit and a cancelled
 * picker.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/InvoiceEditor.h"
#include "accounting/ui/InvoiceFromPoliciesCommand.h"
#include "accounts/TaskHelperHooks.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

class RecordingHooks : public TaskHelperHooks
{
public:
    // Registration lasts exactly as long as the object. The destructor clears it even when a
    // failed QVERIFY returns from the test early, so no dangling hook reaches the next test.
    RecordingHooks() { setTaskHelperHooks(this); }
    ~RecordingHooks() override { setTaskHelperHooks(nullptr); }
    ServiceResult openActivityLog(const ActivityLogRequest &request) override
    {
        requests << request;
        // Forwards to the base behaviour so recording only observes and does not change the
        // command's result.
        return TaskHelperHooks::openActivityLog(request);
    }
    QList<ActivityLogRequest> requests;
};

// Seeds one policy row with FK_ID 9, matching context.accountKey in run. Premium is placed into
// the SQL without quotes, so callers pass a numeric literal such as "300".
bool addFire(TestDatabase &db, const QString &polNum, const QString &premium)
{
    return db.exec(QString("INSERT INTO DETF (FK_ID, STATUS, POLNUM, RENEWAL, CARRIER, POLTYPE, PREMIUM, POLPERIOD, "
                           "ADDRESS1) VALUES (9, 'A', '%1', '2026-09-01', 'North Mutual', 'HO-3', %2, 12, 'Pine Road')")
                       .arg(polNum, premium));
}

struct Run
{
    bool result = false;
    int pickerRows = -1; // -1: no picker
    QStringList lines;   // first descriptions on the page
    QString subTotal;
};

// check receives the picker's row count and returns the indices to mark as checked. cancel makes
// pick return false. The lambdas capture r by reference, which is valid because
// RunInvoiceFromPolicies finishes before r is returned.
Run run(TestDatabase &db, std::function<QList<int>(int)> check, bool cancel = false)
{
    Run r;
    InvoiceFromPoliciesContext context;
    context.connectionName = db.connectionName();
    context.accountKey = 9;
    context.accountNum = "9";
    context.userCode = "ADM";
    context.billTo = "Olive Brandt";
    context.pick = [&](const QList<QStringList> &rows, QList<int> &checked) {
        r.pickerRows = int(rows.size());
        checked = check(int(rows.size()));
        return !cancel;
    };
    context.runEditor = [&](InvoiceEditor &editor) {
        // Scans the slots ItemA1 to ItemA13 and skips empty ones, so lines holds only the filled
        // descriptions in page order.
        for (int n = 1; n <= 13; ++n)
            if (!editor.text(QString("ItemA%1").arg(n)).isEmpty())
                r.lines << editor.text(QString("ItemA%1").arg(n));
        r.subTotal = editor.text("SubTot");
    };
    r.result = RunInvoiceFromPolicies(context);
    return r;
}

} // namespace

class TestInvoiceFromPoliciesCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onePolicyGoesStraightToLineOne()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY(addFire(db, "HO-1", "300"));
        RecordingHooks hooks;
        // The check callback is never reached here: a single policy skips the picker, which the
        // pickerRows value of -1 then confirms.
        const Run r = run(db, [](int) { return QList<int>{}; });
        QVERIFY(r.result);
        QCOMPARE(r.pickerRows, -1);
        QCOMPARE(r.lines, QStringList{"North Mutual, Fire Policy # HO-1"});
        QCOMPARE(r.subTotal, QStringLiteral("300.00"));
        QCOMPARE(hooks.requests.size(), 1);
        QCOMPARE(hooks.requests.first().event, QStringLiteral("Invoice"));
        QCOMPARE(hooks.requests.first().notes, QStringLiteral("Invoice for: \n\nTotal: $300.00"));
    }

    void checkedRowsFillTheLinesInOrder()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY(addFire(db, "HO-1", "300"));
        QVERIFY(addFire(db, "HO-2", "200"));
        // Fetches the generated key of HO-1 so the fee row can be attached to that policy.
        const qint64 key = db.scalar("SELECT PK_ID FROM DETF WHERE POLNUM = 'HO-1'").toLongLong();
        QVERIFY(db.exec(QString("INSERT INTO DETF_FEES (FK_ID, FEE_TYPE, AMOUNT) VALUES (%1, 'Policy Fee', 25)").arg(key)));
        RecordingHooks hooks;
        const Run r = run(db, [](int rows) {
            QList<int> all;
            for (int i = 0; i < rows; ++i)
                all << i;
            return all;
        });
        // Three rows are offered: two policies plus HO-1's fee as its own row.
        QCOMPARE(r.pickerRows, 3);
        QCOMPARE(r.lines, (QStringList{"North Mutual, Fire Policy # HO-1", "      Policy Fee for policy HO-1.",
                                       "North Mutual, Fire Policy # HO-2"}));
        // 300 + 25 + 200 = 525.00.
        QCOMPARE(r.subTotal, QStringLiteral("525.00"));
        QVERIFY(hooks.requests.first().notes.endsWith(QStringLiteral("\nTotal: $525.00")));
    }

    void fourteenCheckedGiveThirteenAndOneWarning()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        for (int i = 1; i <= 14; ++i)
            QVERIFY(addFire(db, QString("HO-%1").arg(i, 2, 10, QLatin1Char('0')), "1"));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        RecordingHooks hooks;
        const Run r = run(db, [](int rows) {
            QList<int> all;
            for (int i = 0; i < rows; ++i)
                all << i;
            return all;
        });
        QCOMPARE(r.pickerRows, 14);
        QCOMPARE(r.lines.size(), 13);
        QCOMPARE(r.lines.last(), QStringLiteral("North Mutual, Fire Policy # HO-13"));
        // Only the thirteen kept lines count: 13 × 1 = 13.00.
        QCOMPARE(r.subTotal, QStringLiteral("13.00"));
        int warnings = 0;
        for (const MessageRequest &m : messages.requests())
            warnings += m.text == QLatin1String("More than thirteen entries will not fit on this invoice. The excess "
                                                "was ignored.");
        QCOMPARE(warnings, 1);
        QVERIFY(!hooks.requests.first().notes.contains(QStringLiteral("HO-14")));
    }

    void cancelledPickerDoesNothingMore()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingHooks hooks;
        // The picker is cancelled, so the command returns false before any editor runs or any log
        // request is made.
        const Run r = run(db, [](int) { return QList<int>{}; }, true);
        QVERIFY(!r.result);
        QCOMPARE(r.pickerRows, 0); // an account without policies gets an empty list
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(hooks.requests.size(), 0);
    }
};

ZQX_TEST_CLASS(TestInvoiceFromPoliciesCommand)
#include "tst_invoicefrompoliciescommand.moc"
