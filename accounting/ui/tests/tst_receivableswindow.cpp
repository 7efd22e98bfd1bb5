/*
 * Tests ReceivablesReconciliationWindow on AR rows seeded through TestDatabase, with kToday fixed
 * so the date windows give known results. arRow builds an AR insert for carrier 3. Premium-change
 * rows carry the expected amount, and payment rows carry a negative ARAMT on the same POLNUM.
 * rowOf finds a loaded row by POLNUM and TRANSTYPE, so the tests do not depend on load order. The
 * tests cover the caption and balance of the selected receivable and which view lists it. They
 * also cover how the months setting limits the loaded rows, posting a payment and its required
 * fields, saving a grid edit and printing the report.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/ReceivablesReconciliationWindow.h"
#include "accounting/ui/ReportPrinting.h"
#include "core/app/SessionState.h"
#include "core/data/Dataset.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

const QDate kToday(2026, 5, 20);

// notes defaults to a single space. premiumAfter is inserted without quotes, so passing "NULL"
// stores a null PREMIUM_AFTER.
QString arRow(int key, const QString &polNum, const QString &transDate, const QString &amount,
              const QString &type = QStringLiteral("Premium change"), const QString &notes = QStringLiteral(" "),
              const QString &premiumAfter = QStringLiteral("1200"))
{
    // TRANSDATE is used for DUEDATE as well, since %3 appears twice.
    return QStringLiteral("INSERT INTO AR (PK_ID, CARRIERNO, CARRIER, POLNUM, TRANSDATE, TRANSSOURCE, TRANSTYPE, "
                          "PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT, DUEDATE, TRANSNO, NOTES) VALUES (%1, 3, 'Acme', '%2', "
                          "'%3', 'NBS', '%4', 0, %5, %6, '%3', ' ', '%7')")
        .arg(key)
        .arg(polNum, transDate, type, premiumAfter, amount, notes);
}

// Only fetched rows are scanned. The function returns -1 when none matches, which callers check
// with r >= 0.
int rowOf(Dataset &rows, const QString &polNum, const QString &type)
{
    for (int r = 0; r < rows.fetchedRowCount(); ++r) {
        if (rows.valueAt(r, rows.field(QStringLiteral("POLNUM")).index()).toString() == polNum
            && rows.valueAt(r, rows.field(QStringLiteral("TRANSTYPE")).index()).toString() == type)
            return r;
    }
    return -1;
}

} // namespace

class TestReceivablesWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs cleanup after every test function. aPostedPaymentOrChargebackJoinsTheReceivable
    // changes grUser.ProducerCode.
    void cleanup() { ResetSessionState(); }

    void theBalanceOfTheSelectedReceivable_data()
    {
        QTest::addColumn<QString>("paid");      // the payment row's ARAMT, empty for none
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("reconciled");   // listed under "Reconciled", not "To be Reconciled"
        // The expected 120 minus a payment of 120 leaves $0.00, which is captioned Reconciled.
        QTest::newRow("paid in full") << "-120" << "Reconciled" << "$0.00" << true;
        QTest::newRow("paid 100") << "-100" << "Amount Due:" << "$20.00" << false;
        // An overpayment of 150 leaves -$30.00 under the caption "Balance:" instead of "Amount
        // Due:".
        QTest::newRow("paid 150") << "-150" << "Balance:" << "-$30.00" << false;
        // One cent short is not reconciled, so the comparison is exact to the cent.
        QTest::newRow("one cent short") << "-119.99" << "Amount Due:" << "$0.01" << false;
        QTest::newRow("nothing paid") << "" << "Amount Due:" << "$120.00" << false;
    }
    void theBalanceOfTheSelectedReceivable()
    {
        QFETCH(QString, paid);
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        QFETCH(bool, reconciled);
        QStringList rows{arRow(1, "P-1", "2026-03-15", "120")};
        if (!paid.isEmpty())
            rows << arRow(2, "P-1", "2026-03-15", paid, "Payment(-) or Chargeback(+)");
        TestDatabase db(TestDatabase::BaseSchema{}, rows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        // The All view lists the row whatever its status, so the balance can be checked before
        // checking view membership.
        window.setView(ReconciliationView::All);
        const int r = rowOf(window.rows(), "P-1", "Premium change");
        QVERIFY(r >= 0);
        window.selectRow(r);
        QCOMPARE(window.balanceCaption(), caption);
        QCOMPARE(window.balanceText(), amount);
        QCOMPARE(window.bottomText(), caption + ' ' + amount);
        // btnSaveCommission is enabled only for the reconciled case among these rows.
        QCOMPARE(window.findChild<QPushButton *>("btnSaveCommission")->isEnabled(), reconciled);

        window.setView(ReconciliationView::Reconciled);
        QCOMPARE(rowOf(window.rows(), "P-1", "Premium change") >= 0, reconciled);
        window.setView(ReconciliationView::ToBeReconciled);
        QCOMPARE(rowOf(window.rows(), "P-1", "Premium change") >= 0, !reconciled);
        QVERIFY(messages.requests().isEmpty());
    }

    void chargebacksAndMissingInformation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("warning");
        // TRANSTYPE "CHARGEBACK by carrier" is captioned Chargeback and shows no warning.
        QTest::newRow("chargeback") << "CHARGEBACK by carrier" << " " << "Chargeback" << false;
        // Notes that report missing information turn the caption into ERROR and show the warning.
        QTest::newRow("premium missing") << "Premium change" << "Premium missing, Manual correction required."
                                         << "ERROR" << true;
        QTest::newRow("not set up") << "Premium change" << "Commission Percentage not setup" << "ERROR" << true;
    }
    void chargebacksAndMissingInformation()
    {
        QFETCH(QString, type);
        QFETCH(QString, notes);
        QFETCH(QString, caption);
        QFETCH(bool, warning);
        TestDatabase db(TestDatabase::BaseSchema{}, {arRow(1, "P-2", "2026-04-01", "25", type, notes)});
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        // The only seeded row is selected in the window's default view.
        window.selectRow(0);
        QCOMPARE(window.balanceCaption(), caption);
        QCOMPARE(window.warningShown(), warning);
    }

    void theSettingChoosesTheMonthsLoaded_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rows");
        // Against kToday (2026-05-20), row A (2026-01-10) falls within six months, B (2025-09-10)
        // within 12 and C (2024-01-10) within 36. The row counts are therefore 1, 2 and 3.
        QTest::newRow("0") << 0 << "Six months of data." << 1;
        QTest::newRow("1") << 1 << "12 months of data." << 2;
        QTest::newRow("5") << 5 << "36 months of data." << 3;
    }
    void theSettingChoosesTheMonthsLoaded()
    {
        QFETCH(int, mode);
        QFETCH(QString, status);
        QFETCH(int, rows);
        TestDatabase db(TestDatabase::BaseSchema{},
                        {arRow(1, "A", "2026-01-10", "10"), arRow(2, "B", "2025-09-10", "10"),
                         arRow(3, "C", "2024-01-10", "10")});
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, mode, mode);
        window.setView(ReconciliationView::All);
        QCOMPARE(window.rows().recordCount(), rows);
        QCOMPARE(window.findChild<QStatusBar *>()->currentMessage(),
                 QStringLiteral("You are working with the most recent ") + status);
    }

    void postingAPaymentNeedsItsFields_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Each case leaves one field empty and names the widget that should receive focus.
        QTest::newRow("no amount") << "" << "First Bank" << "1001" << true << "Missing Amount." << "edAmount";
        QTest::newRow("no bank") << "100" << "" << "1001" << true << "Missing Bank information." << "edBank";
        // A check number of one space counts as missing.
        QTest::newRow("no check number") << "100" << "First Bank" << " " << true
                                         << "Missing check or tracking number." << "edCheckNo";
        // Leaving deCheckDate untouched counts as having no date.
        QTest::newRow("no check date") << "100" << "First Bank" << "1001" << false
                                       << "Missing check or transaction date." << "deCheckDate";
    }
    void postingAPaymentNeedsItsFields()
    {
        QFETCH(QString, amount);
        QFETCH(QString, bank);
        QFETCH(QString, checkNo);
        QFETCH(bool, dated);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TestDatabase db(TestDatabase::BaseSchema{}, {arRow(1, "P-1", "2026-03-15", "120")});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        window.show();
        // The window must be active for focusWidget to report where the field check moved focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.findChild<QLineEdit *>("edAmount")->setText(amount);
        window.findChild<QLineEdit *>("edBank")->setText(bank);
        window.findChild<QLineEdit *>("edCheckNo")->setText(checkNo);
        if (dated)
            window.findChild<QDateEdit *>("deCheckDate")->setDate(QDate(2026, 5, 18));
        window.findChild<QPushButton *>("btnPostPayment")->click();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, message);
        // When the focused widget has no object name, such as the line edit inside a QDateEdit,
        // its parent's name is compared instead.
        QCOMPARE(QApplication::focusWidget()->objectName().isEmpty()
                     ? QApplication::focusWidget()->parentWidget()->objectName()
                     : QApplication::focusWidget()->objectName(),
                 focused);
        // A refused post writes nothing: AR still holds only the seeded row.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
        // The entered fields are kept so the user can correct the missing one.
        QCOMPARE(window.findChild<QLineEdit *>("edBank")->text(), bank); // kept
    }

    void aPostedPaymentOrChargebackJoinsTheReceivable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("balance");
        QTest::newRow("payment of 100") << "100" << "-100.00" << "Amount Due:" << "$20.00";
        // A leading dollar sign is accepted. The typed amount is stored with its sign flipped, so
        // 120 becomes -120.00 and reconciles the 120 receivable.
        QTest::newRow("payment typed as $120.00") << "$120.00" << "-120.00" << "Reconciled" << "$0.00";
        // A typed -25 is stored as a chargeback of 25.00, raising the amount due to 120 + 25 =
        // 145.
        QTest::newRow("chargeback of -25") << "-25" << "25.00" << "Amount Due:" << "$145.00";
    }
    void aPostedPaymentOrChargebackJoinsTheReceivable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(QString, balance);
        TestDatabase db(TestDatabase::BaseSchema{},
                        {arRow(1, "P-1", "2026-03-15", "120"), "ALTER SEQUENCE GEN_AR_ID RESTART WITH 100"});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // The producer code becomes ENTEREDBY on the posted row.
        grUser.ProducerCode = QStringLiteral("HSH");
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        window.setView(ReconciliationView::All);
        window.selectRow(0);
        window.findChild<QLineEdit *>("edAmount")->setText(typed);
        window.findChild<QLineEdit *>("edBank")->setText(QStringLiteral("First Bank"));
        window.findChild<QLineEdit *>("edCheckNo")->setText(QStringLiteral("1001"));
        window.findChild<QDateEdit *>("deCheckDate")->setDate(QDate(2026, 5, 18));
        window.findChild<QPushButton *>("btnPostPayment")->click();
        QVERIFY2(messages.requests().isEmpty(), qPrintable(messages.requests().value(0).text));
        // The posted row takes POLNUM and TRANSDATE from the selected receivable, CHECKDATE from
        // deCheckDate, and ISRECEIPT Y. The query finds it as the only row whose PK_ID is not 1.
        QCOMPARE(db.scalar("SELECT CAST(ARAMT AS VARCHAR(20)) || '/' || TRANSTYPE || '/' || ISRECEIPT || '/' || "
                           "ENTEREDBY || '/' || POLNUM || '/' || TRANSDATE || '/' || CHECKDATE FROM AR WHERE PK_ID <> 1")
                     .toString(),
                 stored + QStringLiteral("/Payment(-) or Chargeback(+)/Y/HSH/P-1/2026-03-15/2026-05-18"));
        // The reloaded list now holds the receivable and the posted payment.
        QCOMPARE(window.rows().recordCount(), 2);
        window.selectRow(rowOf(window.rows(), "P-1", "Premium change"));
        QCOMPARE(window.balanceCaption(), caption);
        QCOMPARE(window.balanceText(), balance);
        // The entry is cleared for the next payment.
        QVERIFY(window.findChild<QLineEdit *>("edAmount")->text().isEmpty());
        QVERIFY(window.findChild<QLineEdit *>("edBank")->text().isEmpty());
    }

    void anExpectedAmountCorrectedInTheGridIsSaved()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        {arRow(1, "P-1", "2026-03-15", "120"),
                         arRow(2, "P-1", "2026-03-15", "-100", "Payment(-) or Chargeback(+)"),
                         arRow(3, "P-2", "2026-04-01", "50")});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        window.setView(ReconciliationView::All);
        const int r = rowOf(window.rows(), "P-1", "Premium change");
        window.selectRow(r);
        // The expected 120 less the payment of 100 leaves $20.00.
        QCOMPARE(window.balanceText(), QStringLiteral("$20.00"));
        auto *model = window.findChild<QTableView *>("grdAR")->model();
        // Column 5 of grdAR holds the expected amount, ARAMT. Lowering it to 100.00 makes the
        // payment cover it in full.
        QVERIFY(model->setData(model->index(r, 5), QStringLiteral("100.00")));
        // Moving on saves the row; coming back shows the corrected balance.
        window.selectRow(rowOf(window.rows(), "P-2", "Premium change"));
        QCOMPARE(db.scalar("SELECT CAST(ARAMT AS VARCHAR(20)) FROM AR WHERE PK_ID = 1").toString(),
                 QStringLiteral("100.00"));
        window.selectRow(rowOf(window.rows(), "P-1", "Premium change"));
        QCOMPARE(window.balanceCaption(), QStringLiteral("Reconciled"));
        QVERIFY(messages.requests().isEmpty());
    }

    void theReportListsTheLoadedRows()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        {arRow(1, "P-1", "2026-03-15", "1234.5"),
                         "UPDATE AR SET BANK = 'First Bank', CHECKNO = '77', CHECKDATE = '2026-04-02' WHERE PK_ID = 1",
                         arRow(2, "P-9", "2026-04-15", "10", "Premium change", "Premium is missing or incorrect")});
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        window.setView(ReconciliationView::All);
        // A non-first row is selected so the check below can show that building the report does
        // not move it.
        window.selectRow(1);
        const QString html = window.reportHtml();
        QCOMPARE(window.rows().currentRow(), 1); // the grid keeps its row
        // The report formats dates as M/D/YYYY and amounts with thousands separators and two
        // decimals, so 1234.5 prints as $1,234.50.
        for (const char *expected : {"Accounts Receivable  Reconciliation Report", "Estimated Commission", "P-1",
                                     "3/15/2026", "$1,234.50", "Bank Info: First Bank", "Chk. No: 77",
                                     "Chk. Date: 4/2/2026", "P-9", "Premium is missing or incorrect"})
            QVERIFY2(html.contains(QLatin1String(expected)), expected);

        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("report.pdf"));
        printer.setPageOrientation(QPageLayout::Landscape);
        // PrintReport returns the number of pages printed: one page for two rows.
        QCOMPARE(PrintReport(printer, html, kToday), 1);
        // A PDF larger than 1000 bytes shows that content was actually written, not just an empty
        // file.
        QVERIFY(QFileInfo(dir.filePath("report.pdf")).size() > 1000);
        // A long list runs over several pages.
        QString longHtml = QStringLiteral("<html><body>");
        // Four hundred paragraphs must run past three pages.
        for (int i = 0; i < 400; ++i)
            longHtml += QStringLiteral("<p>line %1</p>").arg(i);
        QVERIFY(PrintReport(printer, longHtml + QStringLiteral("</body></html>"), kToday) > 3);
    }

    void screenshot()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        {arRow(1, "P-1", "2026-03-15", "120"),
                         arRow(2, "P-1", "2026-03-15", "-100", "Payment(-) or Chargeback(+)"),
                         arRow(3, "P-2", "2026-04-01", "80", "Premium change", "Premium is missing or incorrect", "NULL"),
                         arRow(4, "P-3", "2026-04-11", "45.5")});
        ReceivablesReconciliationWindow window(db.connectionName(), kToday, 2, 2);
        QCOMPARE(window.windowTitle(), QStringLiteral("ACCOUNTS  RECEIVABLE"));
        // A new window opens on the ToBeReconciled view.
        QCOMPARE(window.view(), ReconciliationView::ToBeReconciled);
        window.setView(ReconciliationView::All);
        window.selectRow(rowOf(window.rows(), "P-1", "Premium change"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            window.grab().save(shots + QStringLiteral("/frmAR_Reconciliation.png"));
        // The All view shows all four seeded rows, including the payment row.
        QCOMPARE(window.findChild<QTableView *>("grdAR")->model()->rowCount(), 4);
    }
};

ZQX_TEST_CLASS(TestReceivablesWindow)
#include "tst_receivableswindow.moc"
