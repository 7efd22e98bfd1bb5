/*
 * Tests InvoiceVoidWindow in Void and Reprint modes against invoices written by SaveInvoice.
 * saveInvoice stores a one-line invoice for account 3 with fixed dates, remark and tag line. It
 * derives the total due through InvoiceTotalDueText. Widgets are found by object name, so renaming
 * btnCancelInvoice, cboReason, lblWarning, grdItems or the editor fields breaks these tests.
 * RecordingMessageService, installed for each test by ScopedMessageService, answers prompts from a
 * queue and records every message for exact comparison. Void mode must refuse paid invoices,
 * require a reason and a yes answer, and drop a voided invoice from its list. Reprint must show
 * the stored invoice read-only without writing anything.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/InvoiceStore.h"
#include "accounting/ui/InvoiceEditor.h"
#include "accounting/ui/InvoiceVoidWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// An empty paid means nothing has been paid.
SavedInvoice saveInvoice(TestDatabase &db, const QString &total, const QString &paid = {})
{
    InvoiceDraft d;
    d.accountKey = 3;
    d.accountNum = "3";
    d.invoiceDate = "Mar 19, 2026";
    d.dueDate = "Apr 3, 2026";
    d.billTo = "Olive Brandt";
    d.remark = "Remark of that day";
    d.tagLine = "Tag of that day";
    d.subTotal = total;
    d.amountPaid = paid;
    // For example, a total of "125.00" and paid of "25.00" give "100.00", which the reprint test
    // expects in TotalDue.
    d.totalDue = InvoiceTotalDueText(total, paid);
    d.user = "ADM";
    // One line whose amount equals the total, so grdItems shows exactly one row.
    d.lines << InvoiceLineText{"Policy line", "risk", total};
    return SaveInvoice(db.connectionName(), d);
}

} // namespace

class TestInvoiceVoidWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paidInvoiceCannotBeVoided_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("nothing paid") << "" << true;
        // Even one cent paid is enough to block voiding.
        QTest::newRow("a cent paid") << "0.01" << false;
    }
    void paidInvoiceCannotBeVoided()
    {
        QFETCH(QString, paid);
        QFETCH(bool, allowed);
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        saveInvoice(db, "125.00", paid);
        InvoiceVoidWindow window(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Void);
        // The window is shown and exposed so that isVisible reflects the widget's own visibility.
        // On a hidden window isVisible is false for every child, and both rows would pass without
        // testing anything.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.findChild<QPushButton *>("btnCancelInvoice")->isEnabled(), allowed);
        QCOMPARE(window.findChild<QComboBox *>("cboReason")->isVisible(), allowed);
        QLabel *warning = window.findChild<QLabel *>("lblWarning");
        QCOMPARE(warning->isVisible(), !allowed);
        if (!allowed)
            QCOMPARE(warning->text(), QStringLiteral("Cancellation not allowed when payment has been made."));
        QCOMPARE(window.findChild<QTableWidget *>("grdItems")->rowCount(), 1);
    }

    void voidingLeavesTheList()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        const SavedInvoice saved = saveInvoice(db, "125.00");
        {
            // The window is scoped to this block so it is destroyed before the second window
            // reloads the list.
            InvoiceVoidWindow window(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Void);
            QCOMPARE(window.invoiceCount(), 1);
            window.findChild<QComboBox *>("cboReason")->setEditText("Customer's request");
            // Answers the confirmation prompt that cancelInvoice raises.
            messages.queueAnswer(mrYes);
            QVERIFY(window.cancelInvoice());
            QCOMPARE(messages.requests().last().text, QStringLiteral("Invoice has been cancelled successfully."));
        }
        // Voiding writes a CANCELLATION row to AR for the invoice, carrying the negated total. The
        // CAST makes the comparison a fixed text "-125.00".
        QCOMPARE(db.scalar(QString("SELECT CAST(ARAMT AS VARCHAR(20)) FROM AR WHERE TRANSTYPE = 'CANCELLATION' AND "
                                   "INVOICENO = '%1'")
                               .arg(InvoiceNumberText(saved.number)))
                     .toString(),
                 QStringLiteral("-125.00"));
        // A fresh window reloads from the database, so the voided invoice must no longer be
        // listed.
        InvoiceVoidWindow again(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Void);
        QCOMPARE(again.invoiceCount(), 0);
        QVERIFY(!again.findChild<QPushButton *>("btnCancelInvoice")->isEnabled());
        again.announceEmptyList();
        QCOMPARE(messages.requests().last().text, QStringLiteral("No Saved Invoices."));
    }

    void declinedOrReasonlessVoidChangesNothing_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        // A reason of only spaces counts as no reason, even though a yes answer is queued.
        QTest::newRow("no reason") << "  " << int(mrYes) << "Must have a reason.";
        QTest::newRow("answered no") << "Bad Debt." << int(mrNo) << "Not Cancelled. No changes.";
    }
    void declinedOrReasonlessVoidChangesNothing()
    {
        QFETCH(QString, reason);
        QFETCH(int, answer);
        QFETCH(QString, message);
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        saveInvoice(db, "125.00");
        InvoiceVoidWindow window(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Void);
        window.findChild<QComboBox *>("cboReason")->setEditText(reason);
        messages.queueAnswer(answer);
        QVERIFY(!window.cancelInvoice());
        QCOMPARE(messages.requests().last().text, message);
        // Only the AR row written when the invoice was saved remains: no cancellation row was
        // added.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
        // The header's STATUS stays NULL when the void does not go through.
        QVERIFY(db.scalar("SELECT STATUS FROM INVOICE_HEADER").isNull());
    }

    void reprintShowsTheStoredInvoiceReadOnly()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        const SavedInvoice saved = saveInvoice(db, "125.00", "25.00");
        InvoiceVoidWindow window(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Reprint);
        QCOMPARE(window.windowTitle(), QStringLiteral("REPRINT SELECTED INVOICE"));
        QVERIFY(window.findChild<QPushButton *>("btnCancelInvoice")->isHidden());
        QVERIFY(!window.findChild<QPushButton *>("btnPrintInvoice")->isHidden());
        QHash<QString, QString> shown;
        bool readOnly = false;
        // The runner receives the dialog in place of running it, so the test can read the editor's
        // fields. The static_cast relies on the window passing an InvoiceEditor.
        window.setEditorRunner([&](QDialog &dialog) {
            auto &editor = static_cast<InvoiceEditor &>(dialog);
            for (const char *name : {"InvoiceNum", "InvoiceDate", "DueDate", "ItemA1", "Amt1", "SubTot", "AMTPaid",
                                     "TotalDue", "mmoBottomRemark", "BottomTagLine"})
                shown.insert(name, editor.text(name));
            // Both conditions must hold: the line field is read-only and the editor reports
            // reprint mode.
            readOnly = editor.findChild<QLineEdit *>("ItemA1")->isReadOnly() && editor.isReprint();
        });
        // The header count is taken before printing to prove that reprinting saves no new invoice.
        const int before = db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt();
        window.printInvoice();
        QVERIFY(readOnly);
        QCOMPARE(shown.value("InvoiceNum"), InvoiceNumberText(saved.number));
        QCOMPARE(shown.value("InvoiceDate"), QStringLiteral("Mar 19, 2026"));
        QCOMPARE(shown.value("DueDate"), QStringLiteral("Apr 3, 2026"));
        QCOMPARE(shown.value("ItemA1"), QStringLiteral("Policy line"));
        QCOMPARE(shown.value("Amt1"), QStringLiteral("125.00"));
        QCOMPARE(shown.value("AMTPaid"), QStringLiteral("25.00"));
        QCOMPARE(shown.value("TotalDue"), QStringLiteral("100.00"));
        QCOMPARE(shown.value("mmoBottomRemark"), QStringLiteral("Remark of that day"));
        QCOMPARE(shown.value("BottomTagLine"), QStringLiteral("Tag of that day"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt(), before);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void screenshot()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        saveInvoice(db, "125.00");
        // A second invoice with one cent paid is still listed in Void mode, so invoiceCount is 2.
        saveInvoice(db, "80.00", "0.01");
        InvoiceVoidWindow window(db.connectionName(), "ADM", InvoiceVoidWindow::Mode::Void);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString dir = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        // The image is saved only when ZQX_SCREENSHOT_DIR is set. The count check below runs
        // either way.
        if (!dir.isEmpty())
            QVERIFY(window.grab().save(dir + "/frmCancelInvoice.png"));
        QCOMPARE(window.invoiceCount(), 2);
    }
};

ZQX_TEST_CLASS(TestInvoiceVoidWindow)
#include "tst_invoicevoidwindow.moc"
