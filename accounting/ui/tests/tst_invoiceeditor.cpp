/*
 * Tests the invoice editor's totals, print preview, reprint and closing. A test database and a
 * recording message service stand in for storage and questions, and KeptPages takes the place of
 * the report preview. A print preview is expected to ask about doubtful lines, check both dates,
 * store the invoice and then show it. A reprint stores nothing, a preview that fails gives the
 * invoice number back, and closing offers to keep changed remarks and payment instructions.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/InvoiceStore.h"
#include "accounting/ui/InvoiceEditor.h"
#include "core/app/Registry.h"
#include "core/report/ReportOutput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Keeps the texts of every page it is shown; `accept` false stands for a
// preview that could not be shown.
class KeptPages : public report::ReportOutput
{
public:
    // The object installs itself as the report output for its lifetime, so it must be created
    // before the editor prints and destroyed after it.
    KeptPages() { report::setReportOutput(this); }
    ~KeptPages() override { report::setReportOutput(nullptr); }
    bool show(report::ReportDocument &document, const report::PreviewRequest &) override
    {
        // Only the texts of page 0 are kept, one list per preview shown.
        shown << document.page(0).texts();
        return accept;
    }
    QList<QStringList> shown;
    bool accept = true;
};

void fill(InvoiceEditor &editor)
{
    editor.setText("InvoiceDate", "Mar 19, 2026");
    editor.setText("DueDate", "Apr 3, 2026");
    editor.setText("AccountNum", "12");
    editor.setText("mmoBillTo", "Olive Brandt\n12 Pine Road");
    editor.setLine(1, "Line one", "under one", "100.00");
    editor.setLine(3, "Line three", "", "20.00");
    editor.setText("ItemA5", "Line five without an amount");
    editor.setLine(7, "Line seven", "under seven", "5.50");
    // Recomputes the totals from the amounts set above.
    editor.amtValueChanged();
}

} // namespace

class TestInvoiceEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedAmountsMakeTheTotals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("due");
        // "1,234.5" is read as 1234.50. Paying 34.5 leaves 1200.00 due, and "-$10" gives a credit
        // of -10.00.
        QTest::newRow("thousands, one decimal") << "1,234.5" << "" << "1234.50" << "1234.50";
        QTest::newRow("part paid") << "1,234.5" << "34.5" << "1234.50" << "1200.00";
        QTest::newRow("a credit") << "-$10" << "" << "-10.00" << "-10.00";
    }
    void typedAmountsMakeTheTotals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, paid);
        QFETCH(QString, subTotal);
        QFETCH(QString, due);
        TestDatabase db(TestDatabase::BaseSchema{});
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        // The amount is typed key by key, so the totals are expected to follow the typing without
        // any explicit recompute.
        QTest::keyClicks(editor.findChild<QLineEdit *>("Amt2"), amount);
        if (!paid.isEmpty())
            editor.findChild<QLineEdit *>("AMTPaid")->setText(paid);
        QCOMPARE(editor.text("SubTot"), subTotal);
        QCOMPARE(editor.text("TotalDue"), due);
    }

    void printPreviewStoresThenShows()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // Yes answers the line-5 question, so printing goes on.
        messages.queueAnswer(mrYes);
        KeptPages pages;
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        // Until the invoice is stored, its number box shows the "automatic" placeholder.
        QCOMPARE(editor.text("InvoiceNum"), QStringLiteral("    automatic"));
        QVERIFY(editor.printPreview());
        QVERIFY(editor.printed());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const SavedInvoice saved = editor.saved();
        QCOMPARE(editor.text("InvoiceNum"), InvoiceNumberText(saved.number));
        // The stored items are numbered 1 to 3 in order, which closes the gaps left by the empty
        // lines.
        QCOMPARE(db.scalar(QString("SELECT LIST(ITEM_NO || '=' || ITEM_A, ',') FROM (SELECT * FROM INVOICE_ITEMS "
                                   "WHERE FK_ID = %1 ORDER BY ITEM_NO)")
                               .arg(saved.key))
                     .toString(),
                 QStringLiteral("1=Line one,2=Line three,3=Line seven"));
        QCOMPARE(db.scalar(QString("SELECT CAST(SUB_TOT AS VARCHAR(20)) FROM INVOICE_HEADER WHERE PK_ID = %1")
                               .arg(saved.key))
                     .toString(),
                 QStringLiteral("125.50"));
        QCOMPARE(pages.shown.size(), 1);
        QVERIFY(pages.shown.first().contains(InvoiceNumberText(saved.number)));
        QVERIFY(pages.shown.first().contains(QStringLiteral("125.50")));
        // Line 5's description had no amount: it was asked about first.
        QCOMPARE(messages.requests().size(), 1);
        QVERIFY(messages.requests().first().text.startsWith(QStringLiteral("Line 5 Amount may be invalid.")));
    }

    void answeringNoStoresNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // No to the line-5 question stops the preview before anything is stored or shown.
        messages.queueAnswer(mrNo);
        KeptPages pages;
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        QVERIFY(!editor.printPreview());
        QCOMPARE(pages.shown.size(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt(), 0);
    }

    void refusedDateStopsThePrint_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoice date") << "InvoiceDate" << "Invalid Invoice Date.";
        QTest::newRow("due date") << "DueDate" << "Invalid Due Date.";
    }
    void refusedDateStopsThePrint()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        KeptPages pages;
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        editor.setText("ItemA5", QString());
        // A month name that cannot be read makes that date invalid.
        editor.setText(box, "Smarch 3, 2026");
        QVERIFY(!editor.printPreview());
        QCOMPARE(pages.shown.size(), 0);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, message);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt(), 0);
    }

    void unshownPageGivesTheNumberBack()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        KeptPages pages;
        // The preview reports that it could not be shown.
        pages.accept = false;
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        editor.setText("ItemA5", QString());
        QVERIFY(!editor.printPreview());
        QVERIFY(!editor.printed());
        QCOMPARE(editor.text("InvoiceNum"), QStringLiteral("    automatic"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_ITEMS").toInt(), 0);
        // The invoice number is logged as available again with the abort reason, and no header or
        // items are stored.
        QCOMPARE(db.scalar("SELECT STATUS || '/' || REASON FROM INVOICE_LOG").toString(),
                 QStringLiteral("AVAILABLE/PRINT ABORTED."));
    }

    void reprintStoresNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        KeptPages pages;
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        editor.setText("ItemA5", QString());
        // A reprint keeps the typed number, makes the amounts read-only, and stores neither the
        // invoice nor an event.
        editor.setText("InvoiceNum", "00000042");
        editor.setReprint(true);
        QVERIFY(editor.findChild<QLineEdit *>("Amt1")->isReadOnly());
        QVERIFY(editor.printPreview());
        QCOMPARE(pages.shown.size(), 1);
        QVERIFY(pages.shown.first().contains(QStringLiteral("00000042")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), 0);
    }

    void closingOffersToKeepChangedTexts_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("instructions");
        // The same answer is used for both questions. Yes keeps the new texts, and No keeps the
        // old ones.
        QTest::newRow("kept") << int(mrYes) << "New instructions";
        QTest::newRow("original kept") << int(mrNo) << "Old instructions";
    }
    void closingOffersToKeepChangedTexts()
    {
        QFETCH(int, answer);
        QFETCH(QString, instructions);
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"CREATE TABLE USER_TEXT (ID VARCHAR(15), USER_TEXT_FIELD BLOB SUB_TYPE TEXT)",
                         "INSERT INTO USER_TEXT (ID, USER_TEXT_FIELD) VALUES ('InvPayInstructn', 'Old instructions')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(SetRegistryData(rrUser, "Run-Time Options", "Invoice Remark", "Old remark", rdString));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // Two answers are queued, one for each changed text.
        messages.queueAnswer(answer);
        messages.queueAnswer(answer);
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        QCOMPARE(editor.text("mmoPaymentInstructions"), QStringLiteral("Old instructions"));
        QCOMPARE(editor.text("mmoBottomRemark"), QStringLiteral("Old remark"));
        editor.setText("mmoBottomRemark", "New remark");
        editor.setText("mmoPaymentInstructions", "New instructions");
        editor.reject();
        // The remark is asked about before the payment instructions.
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests().at(0).title, QStringLiteral("Save Bottom Remarks for future invoices?"));
        QCOMPARE(messages.requests().at(1).title, QStringLiteral("Save Payment Instructions for future invoices?"));
        QCOMPARE(db.scalar("SELECT USER_TEXT_FIELD FROM USER_TEXT WHERE ID = 'InvPayInstructn'").toString(), instructions);
        // The existing instructions row is updated, not duplicated.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM USER_TEXT").toInt(), 1);
        QVariant remark;
        GetRegistryData(rrUser, "Run-Time Options", "Invoice Remark", remark);
        // The remark is kept in the user registry under "Run-Time Options", not in the database.
        QCOMPARE(remark.toString(), answer == mrYes ? QStringLiteral("New remark") : QStringLiteral("Old remark"));
    }

    void unchangedTextsAskNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"CREATE TABLE USER_TEXT (ID VARCHAR(15), USER_TEXT_FIELD BLOB SUB_TYPE TEXT)"});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        // Closing with unchanged texts asks nothing.
        editor.reject();
        QCOMPARE(messages.requests().size(), 0);
        // New instructions where none were kept make the row.
        InvoiceEditor second(db.connectionName(), 12, "ADM");
        second.setText("mmoPaymentInstructions", "Pay by check.");
        messages.queueAnswer(mrYes);
        second.reject();
        QCOMPARE(db.scalar("SELECT USER_TEXT_FIELD FROM USER_TEXT WHERE ID = 'InvPayInstructn'").toString(),
                 QStringLiteral("Pay by check."));
    }

    void screenshot()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        InvoiceEditor editor(db.connectionName(), 12, "ADM");
        fill(editor);
        editor.setText("lblAgencyName", "Harbor Lane Insurance");
        editor.setText("mmoPaymentInstructions", "Pay by check to Harbor Lane Insurance.");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QString dir = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        // The picture is saved only when ZQX_SCREENSHOT_DIR is set. The button text check runs
        // either way.
        if (!dir.isEmpty())
            QVERIFY(editor.grab().save(dir + "/frmInvoice.png"));
        QCOMPARE(editor.findChild<QPushButton *>("btnPrintPreview")->text(), QStringLiteral("&Print Preview"));
    }
};

ZQX_TEST_CLASS(TestInvoiceEditor)
#include "tst_invoiceeditor.moc"
