/*
 * Drives ListEditorDialog through its modal loop over a test database and checks what ends up in
 * the tables. Each test opens one DataModule dataset, hands it to the dialog with setDataSource
 * and the fields to show, then lets a ModalDriver callback type, edit and press OK while exec() is
 * running. The results are read back with SQL on the test database. Message boxes go to a
 * recording service so that their count can be checked without user input.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/ListEditorDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::TestDatabase;

class TestListEditorDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The driver must have closed every dialog it opened; a modal left behind would block the
    // tests that follow.
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // A row inserted with the Insert key and typed into the grid is stored
    // at OK, with the policy type of the endorsement command's tag.
    void insertedEndorsementIsStoredAtOk()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qEndList->open();
        ListEditorDialog dlg(dm);
        dlg.setDataSource(dm.qEndList, {"FRMNO", "FNAME"});
        dlg.btnOK->setProperty("Tag", 991);
        // The callback acts on the dialog while exec() is blocking; checking timedOut() afterwards
        // confirms that the driver did not give up before finishing.
        ModalDriver driver([&](QWidget *) {
            dlg.DBGrid1->setFocus();
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Insert);
            // The grid's model rows follow the dataset rows, so the dataset's current row after
            // the Insert key addresses the newly inserted row.
            const QModelIndex cell = dlg.model()->index(dm.qEndList->currentRow(), 0);
            dlg.model()->setData(cell, "BT-7");
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(db.scalar("SELECT POLICYTYPE FROM ENDORSEMENTLIST WHERE FRMNO = 'BT-7'").toString(),
                 QString("Boat"));
    }

    void vocabularyOkRefreshesTheLists()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qZList->open();
        ListEditorDialog dlg(dm);
        dlg.setDataSource(dm.qZList, {"ITEM_VALUE"});
        int refreshed = 0;
        // The hook counts refreshes; OK on the vocabulary list must call it exactly once.
        dlg.refreshVocabularies = [&] { ++refreshed; };
        ModalDriver driver([&](QWidget *) {
            // The row is appended on the dataset, not in the grid; OK has to post this pending
            // append for the count of Golf rows to be 1.
            dm.qZList->append();
            dm.qZList->field("TOPIC_NAME").setValue("CardGroup");
            dm.qZList->field("ITEM_VALUE").setValue("Golf");
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(refreshed, 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Z_LISTS WHERE ITEM_VALUE = 'Golf'").toInt(), 1);
    }

    void searchAndDeleteThroughTheGrid()
    {
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (1, '83701', 'Boise', 'ID')",
                         "INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (2, '78701', 'Austin', 'TX')",
                         "INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (3, '80201', 'Denver', 'CO')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        dm.qZips->open();
        ListEditorDialog dlg(dm);
        dlg.setDataSource(dm.qZips, {"ZIP", "CITY", "STATE"});
        // Searching by CITY, typing "de" reaches Denver, the only city of Boise, Austin and Denver
        // that starts with those letters, so the current ZIP becomes 80201.
        dlg.SearchField = "CITY";
        dlg.btnOK->setProperty("Tag", 14);
        QString found;
        ModalDriver driver([&](QWidget *) {
            QTest::keyClicks(dlg.cxEdSearch, "de");
            found = dm.qZips->field("ZIP").asString();
            dlg.DBGrid1->setFocus();
            // Ctrl+Delete in the grid removes the current row, which is Denver after the search;
            // one message request is recorded and the row is gone, so the deletion went through.
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(found, QString("80201"));
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ZIPS WHERE CITY = 'Denver'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ZIPS").toInt(), 2);
    }

    void refusedPostIsReportedAndStillCloses()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        dm.qZips->open();
        ListEditorDialog dlg(dm);
        dlg.setDataSource(dm.qZips, {"ZIP", "CITY"});
        dlg.btnOK->setProperty("Tag", 14);
        ModalDriver driver([&](QWidget *) {
            dm.qZips->append();
            // Longer than the column: the database refuses the row.
            dm.qZips->field("ZIP").setValue("1234567890123");
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        // The failed post produces exactly one message and no row, yet OK still accepts the
        // dialog.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ZIPS").toInt(), 0);
        // No override cursor may be left set after the failure.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void titleClicksReorderTheRows()
    {
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"INSERT INTO ZIPS (PK_ID, ZIP, CITY) VALUES (1, '83701', 'Boise')",
                         "INSERT INTO ZIPS (PK_ID, ZIP, CITY) VALUES (2, '78701', 'Austin')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qZips->open();
        ListEditorDialog dlg(dm);
        dlg.setDataSource(dm.qZips, {"ZIP", "CITY"});
        QStringList firsts;
        // Each call on the same field flips the order: ascending gives Austin first, descending
        // gives Boise first, and the third call gives Austin again.
        for (int i = 0; i < 3; ++i) {
            dlg.sortByField("CITY");
            dm.qZips->first();
            firsts << dm.qZips->field("CITY").asString();
        }
        QCOMPARE(firsts, (QStringList{"Austin", "Boise", "Austin"}));
    }
};

ZQX_TEST_CLASS(TestListEditorDialog)
#include "tst_listeditordialog.moc"
