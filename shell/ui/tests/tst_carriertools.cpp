/*
 * Tests the global carrier change dialog and the carrier list window over a seeded database. The
 * dialog tests pick a carrier to replace, then either edit the replacement name and address in
 * place or pick another listed carrier, press OK, and check the warning, the dialog result and the
 * rows in DETA, DETU and CARRIERS. Prompts go to a recording service that returns queued answers.
 * The list window tests cover refusing a duplicate known carrier, adding a new one, and broker
 * mode's title, labels, hidden Select button and columns.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "shell/ui/CarrierListWindow.h"
#include "shell/ui/GlobalCarrierChangeDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Granite Mutual has both address lines so the dialog's fill from the list can be checked, and it
// is named on an auto policy and a DETU policy, so a change must reach both tables.
const QStringList Rows = {
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER, ADDRESS1, ADDRESS2) VALUES (1, 'Granite Mutual', 'PO Box 1', "
                   "'Concord NH')"),
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (2, 'Harbor Casualty')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 1, 'A', 'A-1', 'Granite Mutual')"),
    QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (11, 1, 'A', 'U-1', 'Granite Mutual')"),
    QStringLiteral("ALTER SEQUENCE GEN_CARRIERS_ID RESTART WITH 100"),
};

// MatchExactly without MatchCaseSensitive is an exact but case-insensitive lookup; it returns -1
// when the text is absent.
int indexOf(QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly);
}

} // namespace

class TestCarrierTools : public QObject
{
    Q_OBJECT
private slots:
    void globalChange_data();
    void globalChange();
    void okNeedsBothChoices();
    void knownCarrierDuplicateIsRefused();
    void brokerModeShowsBrokerList();
};

void TestCarrierTools::globalChange_data()
{
    // pickFromList chooses between renaming the carrier in place and moving its policies to
    // another listed carrier; the last three columns are the values expected afterwards.
    QTest::addColumn<bool>("pickFromList");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("policyCarrier");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("listAddress");
    // A rename with Yes rewrites CARRIERS row 1 and both policies to the new name and address.
    QTest::newRow("option 0, yes") << false << int(mrYes) << "Granite Mutual Group" << "Granite Mutual Group" << "PO Box 9";
    // A pick with Yes moves both policies to Harbor Casualty and leaves row 1 of CARRIERS
    // untouched.
    QTest::newRow("option 1, yes") << true << int(mrYes) << "Harbor Casualty" << "Granite Mutual" << "PO Box 1";
    // Esc or the close box answers cancel: nothing changes.
    QTest::newRow("option 0, dismissed") << false << int(mrCancel) << "Granite Mutual" << "Granite Mutual" << "PO Box 1";
    // No, like a dismissal, leaves every value as seeded.
    QTest::newRow("option 1, no") << true << int(mrNo) << "Granite Mutual" << "Granite Mutual" << "PO Box 1";
}

void TestCarrierTools::globalChange()
{
    QFETCH(bool, pickFromList);
    QFETCH(int, answer);
    QFETCH(QString, policyCarrier);
    QFETCH(QString, listName);
    QFETCH(QString, listAddress);
    TestDatabase db(TestDatabase::BaseSchema{}, Rows);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    messages.queueAnswer(answer);

    GlobalCarrierChangeDialog dialog(db.connectionName());
    const int old = indexOf(dialog.cxLuCboCarrierToReplace, QStringLiteral("Granite Mutual"));
    QVERIFY(old > 0);
    dialog.cxLuCboCarrierToReplace->setCurrentIndex(old);
    // setCurrentIndex alone does not emit activated, so the test emits it to run the dialog's
    // handler.
    emit dialog.cxLuCboCarrierToReplace->activated(old);
    // The chosen carrier's data fills the replacement boxes.
    QCOMPARE(dialog.edNewName->text(), QStringLiteral("Granite Mutual"));
    QCOMPARE(dialog.edAddress2->text(), QStringLiteral("Concord NH"));
    if (pickFromList) {
        dialog.rbPickFromList->setChecked(true);
        // Picking from the list disables the address edits, and the group title changes to match.
        QVERIFY(!dialog.edAddress1->isEnabled());
        QCOMPARE(dialog.grpReplaceWith->title(), QStringLiteral("Select replacement carrier: "));
        const int target = indexOf(dialog.cxLuCboNewCarrier, QStringLiteral("Harbor Casualty"));
        dialog.cxLuCboNewCarrier->setCurrentIndex(target);
        emit dialog.cxLuCboNewCarrier->activated(target);
    } else {
        dialog.edNewName->setText(QStringLiteral("Granite Mutual Group"));
        dialog.edAddress1->setText(QStringLiteral("PO Box 9"));
    }
    // Re-evaluates OK after the direct edits above, before it is checked.
    dialog.updateOK();
    QVERIFY(dialog.btnOK->isEnabled());
    dialog.btnOK->click();

    // Exactly one prompt, titled WARNING and quoting the replacement name; Yes accepts the dialog,
    // while No and Cancel reject it.
    QCOMPARE(messages.requests().size(), 1);
    QCOMPARE(messages.requests().constFirst().title, QStringLiteral("WARNING"));
    QVERIFY(messages.requests().constFirst().text.contains(pickFromList ? "\"Harbor Casualty\"" : "\"Granite Mutual Group\""));
    QCOMPARE(dialog.result(), answer == mrYes ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(db.scalar("SELECT CARRIER FROM DETA WHERE PK_ID = 10").toString(), policyCarrier);
    QCOMPARE(db.scalar("SELECT CARRIER FROM DETU WHERE PK_ID = 11").toString(), policyCarrier);
    QCOMPARE(db.scalar("SELECT CARRIER FROM CARRIERS WHERE PK_ID = 1").toString(), listName);
    QCOMPARE(db.scalar("SELECT ADDRESS1 FROM CARRIERS WHERE PK_ID = 1").toString(), listAddress);
}

void TestCarrierTools::okNeedsBothChoices()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Rows);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    GlobalCarrierChangeDialog dialog(db.connectionName());
    // OK starts disabled; choosing a carrier fills the new-name edit, which is enough to enable
    // it.
    QVERIFY(!dialog.btnOK->isEnabled());
    const int old = indexOf(dialog.cxLuCboCarrierToReplace, QStringLiteral("Harbor Casualty"));
    dialog.cxLuCboCarrierToReplace->setCurrentIndex(old);
    emit dialog.cxLuCboCarrierToReplace->activated(old);
    QVERIFY(dialog.btnOK->isEnabled());
    dialog.edNewName->clear();
    dialog.updateOK();
    // An empty new name disables OK again.
    QVERIFY(!dialog.btnOK->isEnabled());
    dialog.rbPickFromList->setChecked(true); // the second drop-down is still empty
    QVERIFY(!dialog.btnOK->isEnabled());
}

void TestCarrierTools::knownCarrierDuplicateIsRefused()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Rows);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    DataModule dm(db.connectionName());
    // Carriers mode shows the Select button and the master-list caption.
    CarrierListWindow window(dm, CarrierListWindow::Mode::Carriers);
    QCOMPARE(window.pnlCarriers->text(), QStringLiteral("  Master Carrier List"));
    QVERIFY(window.btnSelect->isVisibleTo(&window));
    const int before = window.grdCarriers->model()->rowCount();

    // Harbor Casualty is already listed, so it is refused with one "Avoid duplicates" message and
    // CARRIERS still holds 2 rows.
    QVERIFY(!window.addKnownCarrier(QStringLiteral("Harbor Casualty"), QStringLiteral("123")));
    QCOMPARE(messages.requests().size(), 1);
    QCOMPARE(messages.requests().constFirst().text, QStringLiteral("The selected carrier is already in the Master Carrier List."));
    QCOMPARE(messages.requests().constFirst().title, QStringLiteral("Avoid duplicates"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM CARRIERS").toInt(), 2);

    // A new name is accepted: the grid grows by one row and the lookup dataset's current record is
    // the added carrier.
    QVERIFY(window.addKnownCarrier(QStringLiteral("Summit Re"), QStringLiteral("456")));
    QCOMPARE(window.grdCarriers->model()->rowCount(), before + 1);
    QCOMPARE(dm.qLUCarrier->field(QStringLiteral("CARRIER")).asString(), QStringLiteral("Summit Re"));
}

void TestCarrierTools::brokerModeShowsBrokerList()
{
    TestDatabase db(TestDatabase::BaseSchema{},
                    {QStringLiteral("INSERT INTO BROKERLIST (PK_ID, COMPANYNAME) VALUES (1, 'Keystone Brokerage')")});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    DataModule dm(db.connectionName());
    // Brokers mode changes the title and the contacts caption, hides Select, and fills column 0
    // from BROKERLIST.COMPANYNAME.
    CarrierListWindow window(dm, CarrierListWindow::Mode::Brokers);
    QCOMPARE(window.windowTitle(), QStringLiteral("Broker Information"));
    QCOMPARE(window.pnlContacts->text(), QStringLiteral("  Broker Contacts"));
    QVERIFY(!window.btnSelect->isVisibleTo(&window));
    QCOMPARE(window.grdCarriers->model()->index(0, 0).data().toString(), QStringLiteral("Keystone Brokerage"));
    // Columns the broker list lacks stay empty.
    QCOMPARE(window.grdCarriers->model()->index(0, 1).data().toString(), QString());
}

ZQX_TEST_CLASS(TestCarrierTools)
#include "tst_carriertools.moc"
