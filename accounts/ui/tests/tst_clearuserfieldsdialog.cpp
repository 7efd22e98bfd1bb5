/*
 * Checks the dialog that empties user-defined fields against a real database built by
 * TestDatabase. A RecordingMessageService, installed through ScopedMessageService, catches any
 * message the dialog raises. Data rows first run SQL on the captions table, then the combo box
 * items and the columnAt mapping are compared. Other tests check that the Empty Now button follows
 * the combo selection, and that an unreadable table leaves an empty list and exactly one message.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/ui/ClearUserFieldsDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

// "Empty User Defined Fields" over a real captions table: the ten captions in
// the order the caller maps to columns, whatever the table holds.
class TestClearUserFieldsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the SQL to run on the base schema and the ten captions the combo must then
    // list, in order.
    void listsTheTenCaptionsInColumnOrder_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("captions");
        const QStringList designs = {"User Defined Check 1", "User Defined Check 2", "User Defined Check 3",
                                     "User Defined Check 4", "User Defined Check 5", "User Defined Text 1",
                                     "User Defined Text 2",  "User Defined Text 3",  "User Defined Text 4",
                                     "User Defined Text 5"};
        // No extra SQL, so the base schema's own captions come through unchanged.
        QTest::newRow("as installed") << QStringList() << designs;
        // Rows stored texts first and in reverse: the list keeps its order.
        QStringList renamed = designs;
        // Index 0 stands for bUser1 and index 9 for sUser5, the two rows the SQL below renames
        // while inserting everything in reverse.
        renamed[0] = "Pet owner";
        renamed[9] = "Referral";
        QTest::newRow("stored in another order")
            << QStringList({"DELETE FROM USERDEFINEDCAPTIONS",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('sUser5', 'Referral')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('sUser4', 'User Defined Text 4')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('sUser3', 'User Defined Text 3')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('sUser2', 'User Defined Text 2')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('sUser1', 'User Defined Text 1')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('bUser5', 'User Defined Check 5')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('bUser4', 'User Defined Check 4')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('bUser3', 'User Defined Check 3')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('bUser2', 'User Defined Check 2')",
                            "INSERT INTO USERDEFINEDCAPTIONS VALUES ('bUser1', 'Pet owner')"})
            << renamed;
        // A missing row must not shift the texts onto the check boxes' places.
        QStringList gap = designs;
        // Index 6 stands for sUser2. The deleted bUser3 (index 2) still keeps its default caption
        // in the expected list, so the gap is filled rather than closed up.
        gap[6] = "Spouse works at";
        QTest::newRow("a row missing")
            << QStringList({"DELETE FROM USERDEFINEDCAPTIONS WHERE FIELDNAME = 'bUser3'",
                            "UPDATE USERDEFINEDCAPTIONS SET CAPTION = 'Spouse works at' WHERE FIELDNAME = 'sUser2'"})
            << gap;
    }
    void listsTheTenCaptionsInColumnOrder()
    {
        QFETCH(QStringList, sql);
        QFETCH(QStringList, captions);
        // The row's statements change the captions table, so they run after the base schema has
        // created it.
        TestDatabase db(TestDatabase::BaseSchema{}, sql);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        // The recorder stays installed while the dialog loads, and the last check requires that
        // loading raised no message.
        ScopedMessageService scoped(&messages);
        ClearUserFieldsDialog dialog(db.connectionName());
        QStringList shown;
        for (int i = 0; i < dialog.cboFieldNames->count(); ++i)
            shown << dialog.cboFieldNames->itemText(i);
        QCOMPARE(shown, captions);
        // Check indexes 0 to 4 map to BUSERDEFINED0 to 4 and 5 to 9 to SUSERDEFINED0 to 4. Index
        // 10 is past the end and yields an empty name.
        QCOMPARE(dialog.columnAt(0), QStringLiteral("BUSERDEFINED0"));
        QCOMPARE(dialog.columnAt(4), QStringLiteral("BUSERDEFINED4"));
        QCOMPARE(dialog.columnAt(5), QStringLiteral("SUSERDEFINED0"));
        QCOMPARE(dialog.columnAt(9), QStringLiteral("SUSERDEFINED4"));
        QVERIFY(dialog.columnAt(10).isEmpty());
        QVERIFY(messages.requests().isEmpty());
    }

    void emptyNowWaitsForAChoice()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        ClearUserFieldsDialog dialog(db.connectionName());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Empty User Defined Fields"));
        // No field starts out selected, so the button stays disabled until the user picks one.
        QCOMPARE(dialog.cboFieldNames->currentIndex(), -1);
        QVERIFY(!dialog.btnEmptyNow->isEnabled());
        dialog.cboFieldNames->setCurrentIndex(6);
        QVERIFY(dialog.btnEmptyNow->isEnabled());
        // Clicking accepts the dialog and leaves the chosen index in place for the caller to read.
        QTest::mouseClick(dialog.btnEmptyNow, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.cboFieldNames->currentIndex(), 6);
        dialog.cboFieldNames->setCurrentIndex(-1);
        QVERIFY(!dialog.btnEmptyNow->isEnabled());
    }

    void unreadableCaptionsLeaveTheListEmpty()
    {
        // Dropping the captions table makes the dialog's load fail.
        TestDatabase db(TestDatabase::BaseSchema{}, {QStringLiteral("DROP TABLE USERDEFINEDCAPTIONS")});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ClearUserFieldsDialog dialog(db.connectionName());
        QCOMPARE(dialog.cboFieldNames->count(), 0);
        QVERIFY(!dialog.btnEmptyNow->isEnabled());
        // The failure is reported once, and no items are added.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, QStringLiteral("Could not load field names."));
    }
};

ZQX_TEST_CLASS(TestClearUserFieldsDialog)
#include "tst_clearuserfieldsdialog.moc"
