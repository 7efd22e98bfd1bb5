/*
 * Exercises the carrier-name correction window against a seeded test database. Every test builds a
 * database from the shared carrier and household rows plus its own policy rows, opens the window
 * on that connection, drives the grid and the correction drop-down, and checks the labels, the
 * Save button and the stored carrier values. Tests that answer prompts install a recording message
 * service for their scope; it hands back queued answers and keeps each request's text, so
 * confirmations and reports are compared word for word. A save asks first and then reports, and a
 * refusal or a database error leaves the policies as they were.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/MessageService.h"
#include "shell/ui/CarrierNameCorrectionWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Shared seed: two known carriers with hand-set ids 1 and 2, the carrier id sequence restarted so
// generated ids land well above them, and household 1, which every policy row's FK_ID points to.
const QStringList ListRows = {
    "INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (1, 'Granite Mutual')",
    "INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (2, 'Harbor Casualty')",
    "ALTER SEQUENCE GEN_CARRIERS_ID RESTART WITH 100",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Baker')",
};

// The seed goes first so the carriers and the household exist before any policy row refers to
// them.
QStringList withPolicies(const QStringList &policies)
{
    return ListRows + policies;
}

} // namespace

class TestCarrierNameCorrection : public QObject
{
    Q_OBJECT
private slots:
    void cleanBookShowsHeaderOnly();
    void firstRowCanBeCorrected();
    void partialMappingAsksWithBothCounts();
    void unsavedCorrectionsAskBeforeClosing_data();
    void unsavedCorrectionsAskBeforeClosing();
    void failedSaveChangesNothing();
};

void TestCarrierNameCorrection::cleanBookShowsHeaderOnly()
{
    // The only policy names a carrier spelled exactly as in CARRIERS, so the window finds nothing
    // to correct.
    TestDatabase db(TestDatabase::BaseSchema{},
                    withPolicies({"INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 1, 'A', 'A-1', "
                                  "'Granite Mutual')"}));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    CarrierNameCorrectionWindow window(db.connectionName(), {});
    QCOMPARE(window.sgCleanup->rowCount(), 0);
    QCOMPARE(window.lblSummary->text(), QStringLiteral("No unrecognized carrier names found.  Your policy records are clean."));
    // With no unrecognized names the progress reads 0 of 0, and Save stays disabled because
    // nothing is mapped.
    QCOMPARE(window.lblProgress->text(), QStringLiteral("0 of 0 names mapped"));
    QVERIFY(!window.btnSave->isEnabled());
    // The catch-all names are in the list and offered as corrections.
    QVERIFY(window.cboCorrection->findText(QStringLiteral("Missing")) >= 0);
    QVERIFY(window.cboCorrection->findText(QStringLiteral("Unassigned")) >= 0);
    // Neither name is among the seed rows, yet CARRIERS is expected to hold two rows between them
    // once the window is open.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM CARRIERS WHERE CARRIER IN ('Missing', 'Unassigned')").toInt(), 2);
}

// The first name of the grid is corrected like any other, on the auto and
// the financial policy alike.
void TestCarrierNameCorrection::firstRowCanBeCorrected()
{
    // The same misspelling sits on an auto policy (DETA.CARRIER) and an investment one
    // (DETINVEST.PRODUCTPROVIDER), so the grid groups them into a single row.
    TestDatabase db(TestDatabase::BaseSchema{},
                    withPolicies({"INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 1, 'A', 'A-1', "
                                  "'Granit Mutual')",
                                  "INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM, PRODUCTPROVIDER) VALUES "
                                  "(11, 1, 'A', 'C-1', 'Granit Mutual')"}));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierNameCorrectionWindow window(db.connectionName(), {});
    QCOMPARE(window.sgCleanup->rowCount(), 1);
    QCOMPARE(window.sgCleanup->item(0, 0)->text(), QStringLiteral("Granit Mutual"));
    // Column 1 counts the policies that carry the name: one DETA row plus one DETINVEST row gives
    // 2.
    QCOMPARE(window.sgCleanup->item(0, 1)->text(), QStringLiteral("2"));
    // Choosing through the drop-down laid over the first row's cell.
    window.sgCleanup->setCurrentCell(0, 4);
    QVERIFY(!window.cboCorrection->isHidden());
    const int at = window.cboCorrection->findText(QStringLiteral("Granite Mutual"));
    QVERIFY(at >= 0);
    window.cboCorrection->setCurrentIndex(at);
    // In Qt, setCurrentIndex does not emit activated, so the test emits it by hand to run the
    // window's handler as a user pick would.
    emit window.cboCorrection->activated(at);
    QCOMPARE(window.mappedCount(), 1);
    QCOMPARE(window.lblProgress->text(), QStringLiteral("1 of 1 names mapped"));
    QVERIFY(window.btnSave->isEnabled());
    // Choosing again replaces without counting twice.
    window.chooseCorrection(0, QStringLiteral("Granite Mutual"));
    QCOMPARE(window.mappedCount(), 1);

    // Yes answers the confirmation; the second recorded request is the completion report.
    messages.queueAnswer(mrYes);
    QVERIFY(window.save());
    QCOMPARE(messages.requests().size(), 2);
    QCOMPARE(messages.requests().at(0).text, QStringLiteral("1 carrier name will be corrected.\r\n\r\nProceed?"));
    QCOMPARE(messages.requests().at(1).text, QStringLiteral("All done.  1 carrier name corrected successfully."));
    // Both tables are rewritten, including the investment table's differently named column.
    QCOMPARE(db.scalar("SELECT CARRIER FROM DETA WHERE PK_ID = 10").toString(), QStringLiteral("Granite Mutual"));
    QCOMPARE(db.scalar("SELECT PRODUCTPROVIDER FROM DETINVEST WHERE PK_ID = 11").toString(),
             QStringLiteral("Granite Mutual"));
    // After saving, no unrecognized name remains, so the grid is empty and Save is disabled again.
    QCOMPARE(window.sgCleanup->rowCount(), 0);
    QVERIFY(!window.btnSave->isEnabled());
}

void TestCarrierNameCorrection::partialMappingAsksWithBothCounts()
{
    QStringList policies;
    // Five distinct misspellings, each on its own DETA row, give five grid rows.
    const QStringList names = {"Granit", "Harbr", "Gran Mut", "Hrbor", "GM"};
    // Both %1 take the same id, so for i = 0 the row is PK_ID 10, POLNUM 'A-10', carrier 'Granit'.
    for (int i = 0; i < names.size(); ++i)
        policies << QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (%1, 1, 'A', 'A-%1', "
                                   "'%2')")
                        .arg(10 + i)
                        .arg(names.at(i));
    TestDatabase db(TestDatabase::BaseSchema{}, withPolicies(policies));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierNameCorrectionWindow window(db.connectionName(), {});
    QCOMPARE(window.sgCleanup->rowCount(), 5);
    window.chooseCorrection(0, QStringLiteral("Granite Mutual"));
    window.chooseCorrection(1, QStringLiteral("Harbor Casualty"));
    // Answering No makes save return false; the message reports 2 mapped of 5 and 5 − 2 = 3 left.
    messages.queueAnswer(mrNo);
    QVERIFY(!window.save());
    QCOMPARE(messages.requests().constFirst().text,
             QStringLiteral("2 of 5 carrier names will be corrected now.\r\n3 names will remain for a future "
                            "session.\r\n\r\nProceed?"));
    // Nothing was written, yet both mappings are kept for a later save.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETA WHERE CARRIER IN ('Granite Mutual', 'Harbor Casualty')").toInt(), 0);
    QCOMPARE(window.mappedCount(), 2);
}

// Four cases: two ways of closing, each with both answers; only Yes lets the window close.
void TestCarrierNameCorrection::unsavedCorrectionsAskBeforeClosing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Close, no") << false << int(mrNo) << false;
    QTest::newRow("Close, yes") << false << int(mrYes) << true;
    QTest::newRow("close box, no") << true << int(mrNo) << false;
    QTest::newRow("close box, yes") << true << int(mrYes) << true;
}

void TestCarrierNameCorrection::unsavedCorrectionsAskBeforeClosing()
{
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TestDatabase db(TestDatabase::BaseSchema{},
                    withPolicies({"INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 1, 'A', 'A-1', "
                                  "'Granit Mutual')"}));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierNameCorrectionWindow window(db.connectionName(), {});
    // Shown first so that isVisible reflects whether the close went through.
    window.show();
    window.chooseCorrection(0, QStringLiteral("Granite Mutual"));
    messages.queueAnswer(answer);
    // close() runs the same close event as the title-bar close box, while the button takes its own
    // path; each must ask exactly once.
    if (closeBox)
        window.close();
    else
        window.btnClose->click();
    QCOMPARE(messages.requests().size(), 1);
    QCOMPARE(messages.requests().constFirst().text, QStringLiteral("You have unsaved corrections.  Close anyway?"));
    QCOMPARE(window.isVisible(), !closed);
}

void TestCarrierNameCorrection::failedSaveChangesNothing()
{
    // The trigger raises an exception on any update to DETW, so the save fails partway through the
    // two tables.
    TestDatabase db(TestDatabase::BaseSchema{},
                    withPolicies({"INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 1, 'A', 'A-1', "
                                  "'Granit Mutual')",
                                  "INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (11, 1, 'A', 'W-1', "
                                  "'Granit Mutual')",
                                  "CREATE EXCEPTION E_NO_CHANGE 'refused'",
                                  "CREATE TRIGGER T_DETW_REFUSE FOR DETW BEFORE UPDATE AS BEGIN EXCEPTION E_NO_CHANGE; "
                                  "END"}));
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierNameCorrectionWindow window(db.connectionName(), {});
    window.chooseCorrection(0, QStringLiteral("Granite Mutual"));
    messages.queueAnswer(mrYes);
    // The user confirms, but the database refuses, so save reports failure.
    QVERIFY(!window.save());
    QCOMPARE(messages.requests().size(), 2);
    // Only the prefix is compared; the rest of the text carries the database's error.
    QVERIFY(messages.requests().at(1).text.startsWith(QStringLiteral("An error occurred.  No changes were saved.\r\n")));
    // DETA keeps the misspelling even though only DETW refuses updates, so the save is all or
    // nothing.
    QCOMPARE(db.scalar("SELECT CARRIER FROM DETA WHERE PK_ID = 10").toString(), QStringLiteral("Granit Mutual"));
    // The choices stay for another try.
    QCOMPARE(window.mappedCount(), 1);
    // Column 4 of the row still shows the chosen correction.
    QCOMPARE(window.sgCleanup->item(0, 4)->text(), QStringLiteral("Granite Mutual"));
}

ZQX_TEST_CLASS(TestCarrierNameCorrection)
#include "tst_carriernamecorrection.moc"
