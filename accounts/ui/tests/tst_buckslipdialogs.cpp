/*
 * Tests the buck-slip dialog, which composes and reads slips, and the inbox form. Both run against
 * a new TestDatabase seeded from kRows, with a RecordingMessageService installed through
 * ScopedMessageService so that message boxes are recorded and answered from a queue. init builds
 * the database, the data module and the message services for each test and makes producer ABC the
 * user in grUser. cleanup tears them down in reverse order and resets grUser. The tests drive
 * widgets directly, then check rows through count() and scalar queries, the labels of the form and
 * the recorded message requests.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/ui/BuckSlipDialog.h"
#include "accounts/ui/BuckSlipInbox.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Three producers, with ABC as the test user. Three slips go to ABC (slips 1 and 3 unread, slip 2
// read) and one unread slip goes to CDE, so three are unread in all. The sequence restarts at 100,
// so any slip a test creates has PK_ID >= 100 and differs from the seed rows.
const QStringList kRows = {
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ZED', 'Zed Last', 'F')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'P')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('CDE', 'Cy Deal', 'C')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, REMARKS, REPLYPHONE, "
                   "REPLYEXTN, REPLYFAX, PHONED, URGENT) VALUES (1, 'ABC', 'Cy Deal', 'Call Smith', 'N', "
                   "'2026-01-02 09:00', 'About the boat', '5551234', '12', '2125559876', 'Y', 'N')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE) "
                   "VALUES (2, 'ABC', 'Zed Last', 'Second', 'Y', '2026-01-03 10:30')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, URGENT) "
                   "VALUES (3, 'ABC', 'Backup', 'Third', 'N', '2026-01-04 11:00', 'N')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE) "
                   "VALUES (4, 'CDE', 'Ann Baker', 'For Cy', 'N', '2026-01-05 11:00')"),
    QStringLiteral("ALTER SEQUENCE GEN_BUCKSLIPS_ID RESTART WITH 100"),
};

// Returns the item texts of the combo in list order; an empty combo gives an empty list.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

class TestBuckSlipDialogs : public QObject
{
    Q_OBJECT

private:
    // Built again by init and released by cleanup for every test function, so each test starts
    // from the unchanged seed rows.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<RecordingMessageService> m_messages;
    std::unique_ptr<ScopedMessageService> m_scoped;

    // The condition is added to the statement as plain text; "1 = 1" counts every row.
    int count(const QString &where)
    {
        return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS WHERE ") + where).toInt();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        m_dm = std::make_unique<DataModule>(m_db->connectionName());
        m_messages = std::make_unique<RecordingMessageService>();
        // cleanup resets m_scoped before m_messages, so the scope ends while the recorder it was
        // given still exists.
        m_scoped = std::make_unique<ScopedMessageService>(m_messages.get());
        // The dialogs read the sender and the inbox owner from grUser, so it must be set before
        // any form is built.
        grUser.ProducerCode = QStringLiteral("ABC");
        grUser.ProducerName = QStringLiteral("Ann Baker");
    }
    void cleanup()
    {
        m_scoped.reset();
        m_messages.reset();
        m_dm.reset();
        m_db.reset();
        // Resetting grUser here stops a test that changes it, such as emptyInboxSaysSo, from
        // affecting the next test.
        grUser = UserRecord();
    }

    // Beside a code the user sees who it is: in the list and once chosen.
    void recipientsShowTheirNames()
    {
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        const int cde = dialog.cboUsers->findText(QStringLiteral("CDE"));
        QVERIFY(cde >= 0);
        // The option takes its font from the popup view, so the width check uses the same metrics
        // as the list.
        QStyleOptionViewItem option;
        const QModelIndex item = dialog.cboUsers->model()->index(cde, 0);
        option.initFrom(dialog.cboUsers->view());
        // The list's line is wide enough for the code and the name.
        QVERIFY(dialog.cboUsers->itemDelegate()->sizeHint(option, item).width()
                >= option.fontMetrics.horizontalAdvance(QStringLiteral("CDE  Cy Deal")));
        // The name appears as the tooltip of the item, and once CDE is chosen it appears in
        // lblToName, while the combo itself still shows only the code.
        QCOMPARE(item.data(Qt::ToolTipRole).toString(), QStringLiteral("Cy Deal"));
        dialog.cboUsers->setCurrentIndex(cde);
        QCOMPARE(dialog.lblToName->text(), QStringLiteral("Cy Deal"));
        QCOMPARE(dialog.cboUsers->currentText(), QStringLiteral("CDE"));
    }

    void composeListsOtherUsersOnly()
    {
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        QStringList users = items(dialog.cboUsers);
        // The list is sorted so that only its contents count; ABC, the sender, must not appear in
        // it.
        users.sort();
        QCOMPARE(users, (QStringList{"CDE", "ZED"}));
        QCOMPARE(dialog.lblFrom->text(), QStringLiteral("Ann Baker"));
        QVERIFY(dialog.btnSend->isVisible());
        QVERIFY(!dialog.edCaller->isReadOnly());
    }

    // Each row leaves one required field unfilled: the recipient, the subject, or a subject of
    // spaces only. The label named in the row must turn bold and red, the dialog stays visible
    // with result Rejected, and no slip with PK_ID >= 100 is saved.
    void incompleteSlipKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("pickRecipient");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("redLabel");
        QTest::newRow("no recipient") << false << "Hello" << "lblTo";
        QTest::newRow("no subject") << true << "" << "lblSubject";
        QTest::newRow("blank subject") << true << "   " << "lblSubject";
    }
    void incompleteSlipKeepsTheDialogOpen()
    {
        QFETCH(bool, pickRecipient);
        QFETCH(QString, subject);
        QFETCH(QString, redLabel);
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        // Index -1 clears the recipient, while index 0 is some valid other user.
        dialog.cboUsers->setCurrentIndex(pickRecipient ? 0 : -1);
        dialog.edCaller->setText(subject);
        dialog.btnSend->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        auto *red = dialog.findChild<QLabel *>(redLabel);
        QVERIFY(red);
        QVERIFY(red->font().bold());
        QCOMPARE(red->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(count(QStringLiteral("PK_ID >= 100")), 0);
    }

    // Digits fill the mask from the right: seven digits leave the area code blank, and a single 7
    // lands in the last place. The stored value is the typed digits alone.
    void phoneFillsTheMaskFromTheRight_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("seven digits") << "5551234" << "(   ) 555-1234" << "5551234";
        QTest::newRow("ten digits") << "2125551234" << "(212) 555-1234" << "2125551234";
        QTest::newRow("one digit") << "7" << "(   )    -   7" << "7";
        QTest::newRow("nothing") << "" << "(   )    -    " << "";
    }
    void phoneFillsTheMaskFromTheRight()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        dialog.cboUsers->setCurrentText(QStringLiteral("CDE"));
        dialog.edCaller->setText(QStringLiteral("Phone test"));
        // The cursor is placed at the start of the mask before typing, and edPhoneExit is called
        // directly before the display is read.
        dialog.edPhone->setFocus();
        dialog.edPhone->home(false);
        QTest::keyClicks(dialog.edPhone, typed);
        dialog.edPhoneExit(dialog.edPhone);
        QCOMPARE(dialog.edPhone->displayText(), shown);
        dialog.btnSend->click();
        QVERIFY(!dialog.isVisible());
        // COALESCE turns a missing phone into '' so the row "nothing" can compare with a string.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COALESCE(REPLYPHONE, '') FROM BUCKSLIPS WHERE PK_ID >= 100"))
                     .toString(),
                 stored);
    }

    void sentSlipReachesTheRecipientUnread()
    {
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        dialog.cboUsers->setCurrentText(QStringLiteral("ZED"));
        dialog.edCaller->setText(QStringLiteral("Lunch"));
        dialog.edExt->setText(QStringLiteral("123"));
        dialog.chkPleaseCall->setChecked(true);
        dialog.mmoRemarks->setPlainText(QStringLiteral("At noon"));
        dialog.btnSend->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The new slip must be unread and from the user's name, with PLEASECALL and PHONED taken
        // from the two checkboxes, and it must appear exactly once.
        QCOMPARE(count(QStringLiteral("TOCOL = 'ZED' AND MSGREAD = 'N' AND SUBJECT = 'Lunch' AND REPLYEXTN = '123' "
                                      "AND PLEASECALL = 'Y' AND PHONED = 'N' AND FROMCOL = 'Ann Baker' "
                                      "AND REMARKS = 'At noon'")),
                 1);
        QVERIFY(m_messages->requests().isEmpty());
    }

    void arrivingSlipIsShownAndMarkedRead()
    {
        // Opening qbuckPopup for ABC puts slip 1, the older unread one, first. With ReceivingMail
        // set the dialog shows that slip read-only: it lists only ABC as recipient, hides Send and
        // labels Cancel as Close.
        Dataset *popup = m_dm->qbuckPopup;
        popup->setParam(QStringLiteral("TOCOL"), QStringLiteral("ABC"));
        popup->open();
        // The older of the user's two unread slips comes first.
        QCOMPARE(popup->field(QStringLiteral("PK_ID")).asInteger(), 1);
        BuckSlipDialog dialog(*m_dm);
        dialog.ReceivingMail = true;
        dialog.show();
        QCOMPARE(dialog.edCaller->text(), QStringLiteral("Call Smith"));
        QCOMPARE(dialog.lblFrom->text(), QStringLiteral("Cy Deal"));
        QCOMPARE(items(dialog.cboUsers), QStringList{"ABC"});
        QCOMPARE(dialog.edPhone->displayText(), QStringLiteral("(   ) 555-1234"));
        QCOMPARE(dialog.edFax->displayText(), QStringLiteral("(212)_555-9876"));
        QVERIFY(dialog.chkPhoned->isChecked());
        QVERIFY(!dialog.chkUrgent->isChecked());
        QVERIFY(dialog.edCaller->isReadOnly());
        QVERIFY(!dialog.cboUsers->isEnabled());
        QVERIFY(!dialog.btnSend->isVisible());
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("Close"));
        // The slip is still unread while shown and is marked read only when the dialog closes.
        // That leaves two unread slips, 3 and 4.
        QCOMPARE(count(QStringLiteral("PK_ID = 1 AND MSGREAD = 'N'")), 1);
        dialog.btnCancel->click();
        QCOMPARE(count(QStringLiteral("PK_ID = 1 AND MSGREAD = 'Y'")), 1);
        QCOMPARE(count(QStringLiteral("MSGREAD = 'N'")), 2);
    }

    void cancelledComposeSavesNothing()
    {
        BuckSlipDialog dialog(*m_dm);
        dialog.show();
        dialog.cboUsers->setCurrentText(QStringLiteral("ZED"));
        dialog.edCaller->setText(QStringLiteral("Never sent"));
        dialog.btnCancel->click();
        // A cancelled slip adds no row, and slip 2 stays the only one that is read.
        QCOMPARE(count(QStringLiteral("1 = 1")), 4);
        QCOMPARE(count(QStringLiteral("MSGREAD = 'Y'")), 1);
    }

    void inboxShowsTheUsersSlips()
    {
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        // The form lists the three slips of ABC. The producer combo starts at " Nobody" and then
        // lists the other users without ABC.
        QCOMPARE(form.windowTitle(), QStringLiteral("Intra-Office Messages for Ann Baker"));
        QCOMPARE(form.grid->model()->rowCount(), 3);
        QVERIFY(!form.lblEmpty->isVisible());
        QCOMPARE(items(form.cboProducers), (QStringList{" Nobody", "CDE", "ZED"}));
        QCOMPARE(form.cboProducers->currentText(), QStringLiteral(" Nobody"));
        // Opening the inbox reads nothing.
        QCOMPARE(count(QStringLiteral("MSGREAD = 'N'")), 3);
    }

    // The slip's call-back numbers read as phones.
    void inboxShowsPhonesFormatted()
    {
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        int slip = -1;
        // The subject is searched for in every cell, so the test does not depend on the row order
        // or column layout of the grid.
        for (int r = 0; r < form.grid->model()->rowCount() && slip < 0; ++r)
            for (int c = 0; c < form.grid->model()->columnCount(); ++c)
                if (form.grid->model()->index(r, c).data().toString() == QLatin1String("Call Smith"))
                    slip = r;
        QVERIFY(slip >= 0);
        form.grid->setCurrentIndex(form.grid->model()->index(slip, 0));
        // Seven stored digits show as 555-1234, and ten digits show with the area code in
        // brackets.
        QCOMPARE(form.lblPhoneValue->text(), QStringLiteral("555-1234"));
        QCOMPARE(form.lblFaxValue->text(), QStringLiteral("(212) 555-9876"));
    }

    void emptyInboxSaysSo()
    {
        // No slip is addressed to ZED, so after the user is changed the grid is empty and lblEmpty
        // shows.
        grUser.ProducerCode = QStringLiteral("ZED");
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        QCOMPARE(form.grid->model()->rowCount(), 0);
        QVERIFY(form.lblEmpty->isVisible());
        QCOMPARE(form.lblEmpty->text(), QStringLiteral("<No buckslips to display>"));
    }

    // The question follows the count: one gives "this one", two gives "both", three gives "all
    // three". The queued answer decides the outcome, so mrNo keeps all three. The slip to CDE
    // survives every row.
    void deleteAsksByTheNumberSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        QTest::newRow("one, yes") << 1 << int(mrYes) << "Really delete this one selected record?" << 2;
        QTest::newRow("two, yes") << 2 << int(mrYes) << "Really delete both selected records?" << 1;
        QTest::newRow("three, yes") << 3 << int(mrYes) << "Really delete all three selected records?" << 0;
        QTest::newRow("three, no") << 3 << int(mrNo) << "Really delete all three selected records?" << 3;
    }
    void deleteAsksByTheNumberSelected()
    {
        QFETCH(int, selected);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, left);
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        form.grid->clearSelection();
        // The first rows are added as whole rows, for as many rows as the row's selected value.
        for (int row = 0; row < selected; ++row)
            form.grid->selectionModel()->select(form.grid->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The answer is queued before the click, so the recorder returns it to the confirmation.
        m_messages->queueAnswer(answer);
        form.btnDelete->click();
        QCOMPARE(m_messages->requests().size(), 1);
        QCOMPARE(m_messages->requests().first().text, question);
        QCOMPARE(count(QStringLiteral("TOCOL = 'ABC'")), left);
        QCOMPARE(form.grid->model()->rowCount(), left);
        QCOMPARE(count(QStringLiteral("TOCOL = 'CDE'")), 1);
    }

    void forwardMovesTheSlip()
    {
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        form.grid->selectRow(0);
        const QString subject = form.lblSubjectValue->text();
        QVERIFY(!subject.isEmpty());
        form.cboProducers->setCurrentText(QStringLiteral("CDE"));
        form.btnForward->click();
        QCOMPARE(form.lblSent->text(), QStringLiteral("Sent"));
        QCOMPARE(form.grid->model()->rowCount(), 2);
        // The subject is added to the statement as text, so this check works only while the chosen
        // subject holds no single quote. The forwarded copy goes to CDE unread, and its remarks
        // carry the note naming the sender.
        QCOMPARE(count(QStringLiteral("TOCOL = 'CDE' AND MSGREAD = 'N' AND SUBJECT = '") + subject
                       + QStringLiteral("' AND REMARKS CONTAINING ': Forwarded from Ann Baker'")),
                 1);
        // A new selection clears the note.
        form.grid->selectRow(1);
        QVERIFY(form.lblSent->text().isEmpty());
    }

    void forwardToNobodyIsRefused()
    {
        // With " Nobody" still selected, forwarding is refused with one error message, and all
        // three slips of ABC stay in place.
        BuckSlipInbox form(*m_dm);
        QVERIFY(form.FormCreate());
        form.show();
        form.grid->selectRow(0);
        form.btnForward->click();
        QCOMPARE(m_messages->requests().size(), 1);
        QCOMPARE(m_messages->requests().first().text, QStringLiteral("Please select a valid recipient first."));
        QCOMPARE(m_messages->requests().first().kind, int(mtError));
        QCOMPARE(count(QStringLiteral("TOCOL = 'ABC'")), 3);
        QVERIFY(form.lblSent->text().isEmpty());
    }

};

ZQX_TEST_CLASS(TestBuckSlipDialogs)
#include "tst_buckslipdialogs.moc"
