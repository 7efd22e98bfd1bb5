/*
 * Tests the list editors behind the shell's menu. Each entry from ListEditorEntries must file new
 * values under its own topic. PrepareListEditor sets a ListEditorDialog's title, search box and
 * rows for a list number, and grid edits must reach Z_LISTS and the cached drop-down vocabularies.
 * Users without the right get only messages, and the endorsement editor shows one policy type.
 * Each test opens its own TestDatabase with the base schema plus inserted rows, builds a
 * DataModule on its connection and works through the module's datasets. The global grUser is
 * changed only through AdminUser, which restores it afterwards.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/Vocabularies.h"
#include "core/ui/ListEditorDialog.h"
#include "shell/ListEditors.h"
#include "shell/ui/ListEditorMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Copies the global user record on construction, sets the admin flag and producer code "ADM", and
// puts the whole record back on destruction, so later tests see the user as it was.
struct AdminUser
{
    explicit AdminUser(bool admin)
        : saved(grUser)
    {
        grUser.bGlobalAdmin = admin;
        grUser.ProducerCode = QStringLiteral("ADM");
    }
    ~AdminUser() { grUser = saved; }
    UserRecord saved;
};

// Returns the values under one topic sorted ascending, so comparisons do not depend on insert
// order; if the query fails, the list is empty.
QStringList topicValues(TestDatabase &db, const QString &topic)
{
    QStringList values;
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = ? ORDER BY ITEM_VALUE"));
    q.addBindValue(topic);
    q.exec();
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

class TestListEditors : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test function: a dialog left open by a test fails here.
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }
    void everyVocabularyNumberHasItsTopic();
    void addRenameDelete_data();
    void addRenameDelete();
    void lenderListSearchesByName();
    void withoutTheRightNothingOpens();
    void endorsementListOfOneType();
};

// Each drop-down list of the menu files its new values under its own topic.
void TestListEditors::everyVocabularyNumberHasItsTopic()
{
    for (const shell::ListEditorEntry &e : shell::ListEditorEntries()) {
        // Entries with an empty topic have nothing to file under and are skipped.
        if (!*e.topic)
            continue;
        // A new database for each entry, so the check sees only the one value that entry posted.
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        Dataset &list = *dm.qZList;
        // Sets up the dataset as the menu would, with the entry's number as its tag, its SQL from
        // VocabularyListSql and the topic parameter, before opening it.
        list.setProperty("Tag", e.number);
        list.setSql(shell::VocabularyListSql(e));
        list.setParam(QStringLiteral("TOPIC"), QString::fromLatin1(e.topic));
        list.open();
        list.append();
        list.field(QStringLiteral("ITEM_VALUE")).setValue(QStringLiteral("v"));
        list.post();
        // The posted value must land under the entry's topic alone; the caption names the failing
        // entry.
        QVERIFY2(topicValues(db, QString::fromLatin1(e.topic)) == QStringList{"v"}, e.caption);
    }
}

// Columns: the list number and caption passed to PrepareListEditor, the Z_LISTS topic, and whether
// the topic is read into the drop-down vocabularies. Captions keep their '&', and the title drops
// it.
void TestListEditors::addRenameDelete_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<bool>("cached"); // read into the drop-down vocabularies
    QTest::newRow("guarantee benefits") << 116 << "Gurarantee Benefits" << "AGB" << true;
    QTest::newRow("languages") << 6 << "&Languages List" << "Languages" << true;
    QTest::newRow("auto deductible") << 120 << "Deductible" << "ADED" << true;
    QTest::newRow("boat type") << 700 << "Boat Type" << "BBoatType" << false;
}

void TestListEditors::addRenameDelete()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QString, topic);
    QFETCH(bool, cached);
    // Two rows under the topic and one under 'Other' that must survive. The sequence restarts at
    // 100 so a new row's PK_ID cannot collide with ids 1 to 3.
    TestDatabase db{TestDatabase::BaseSchema{},
                    {QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (1, '%1', 'Old')").arg(topic),
                     QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (2, '%1', 'Gone')").arg(topic),
                     "INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (3, 'Other', 'Keep')",
                     "ALTER SEQUENCE GEN_Z_LISTS_ID RESTART WITH 100"}};
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    DataModule dm(db.connectionName());
    ListEditorDialog editor(dm);
    shell::PrepareListEditor(editor, dm, number, caption);
    // For example "&Languages List" gives the title "Edit Languages List".
    QCOMPARE(editor.windowTitle(), QStringLiteral("Edit ") + QString(caption).remove(QLatin1Char('&')));
    QVERIFY(editor.cxEdSearch->isHidden());
    // Only the topic's two rows are loaded, not the 'Other' row.
    QCOMPARE(editor.model()->rowCount(), 2);

    Dataset &list = *dm.qZList;
    // The callback runs once editor.exec() below shows the dialog modally.
    ModalDriver driver([&](QWidget *) {
        // Rename "Old", delete "Gone", add "New" as a user would in the grid.
        QVERIFY(list.locate(QStringLiteral("ITEM_VALUE"), QStringLiteral("Old")));
        // Edits column 0 at the dataset's current row through the model, as a grid edit would,
        // then posts it.
        editor.model()->setData(editor.model()->index(list.currentRow(), 0), QStringLiteral("Renamed"));
        list.post();
        QVERIFY(list.locate(QStringLiteral("ITEM_VALUE"), QStringLiteral("Gone")));
        list.deleteRecord();
        editor.DBGrid1->setFocus();
        // Insert in the focused grid appends a record, which becomes the current row the next line
        // edits.
        QTest::keyClick(editor.DBGrid1, Qt::Key_Insert);
        editor.model()->setData(editor.model()->index(list.currentRow(), 0), QStringLiteral("New"));
        editor.btnOK->click();
    });
    QCOMPARE(editor.exec(), int(QDialog::Accepted));
    QVERIFY(!driver.timedOut());
    // Sorted: "New" and "Renamed" remain, and "Gone" was deleted.
    QCOMPARE(topicValues(db, topic), QStringList({"New", "Renamed"}));
    QCOMPARE(topicValues(db, QStringLiteral("Other")), QStringList({"Keep"}));

    if (!cached)
        return;
    // The drop-downs read the lists again and offer the change.
    QDir().mkpath(QFileInfo(DropDownVocabularyLists::cacheFilePath(topic)).absolutePath());
    DropDownVocabularyLists &lists = dropDownVocabularyLists();
    QList<VocabularyEntry> entries;
    // The shared vocabulary object is created only once per process, here with an empty entry
    // list.
    if (!lists.isCreated())
        lists.CreateListOfDropDownLists(entries);
    // Reads the lists again from this database, so the edits made above must show up.
    lists.CopyCboLists(db.connectionName());
    QVERIFY(lists.list(topic).contains(QStringLiteral("New")));
    QVERIFY(lists.list(topic).contains(QStringLiteral("Renamed")));
    QVERIFY(!lists.list(topic).contains(QStringLiteral("Gone")));
}

void TestListEditors::lenderListSearchesByName()
{
    TestDatabase db{TestDatabase::BaseSchema{},
                    {"INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER) VALUES (1, 'Bank of Boise')",
                     "INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER) VALUES (2, 'Credit Union')"}};
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    DataModule dm(db.connectionName());
    ListEditorDialog editor(dm);
    // List 7 searches by LIENHOLDER, with the search box shown and the first grid column hidden.
    shell::PrepareListEditor(editor, dm, 7, QStringLiteral("Lender List"));
    QCOMPARE(editor.SearchField, QStringLiteral("LIENHOLDER"));
    QVERIFY(!editor.cxEdSearch->isHidden());
    QVERIFY(editor.DBGrid1->isColumnHidden(0));
    QCOMPARE(editor.model()->rowCount(), 2);
    ListEditorDialog other(dm);
    // List 13 has no search field, so its search box stays hidden.
    shell::PrepareListEditor(other, dm, 13, QStringLiteral("&Source drop down list"));
    QVERIFY(other.cxEdSearch->isHidden());
    QVERIFY(other.SearchField.isEmpty());
}

void TestListEditors::withoutTheRightNothingOpens()
{
    TestDatabase db{TestDatabase::BaseSchema{}};
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    // A user without admin rights: each of the three openers must give one message and write
    // nothing to the event history.
    AdminUser user(false);
    DataModule dm(db.connectionName());
    shell::OpenListEditor(dm, nullptr, 6, QStringLiteral("&Languages List"));
    shell::EditFullEndorsementList(dm, nullptr);
    shell::EditEndorsementList(dm, nullptr, QStringLiteral("Auto"), 990);
    QCOMPARE(messages.requests().size(), 3);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), 0);
}

void TestListEditors::endorsementListOfOneType()
{
    // Two endorsements of different types; the editor for one type must show only its own row.
    TestDatabase db{TestDatabase::BaseSchema{},
                    {"INSERT INTO ENDORSEMENTLIST (PK_ID, POLICYTYPE, FRMNO, FNAME) VALUES (1, 'Fire', 'HO-1', 'Fire one')",
                     "INSERT INTO ENDORSEMENTLIST (PK_ID, POLICYTYPE, FRMNO, FNAME) VALUES (2, 'Auto', 'PP-1', 'Auto one')",
                     "ALTER SEQUENCE GEN_ENDORSEMENTLIST_ID RESTART WITH 100"}};
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    AdminUser user(true);
    DataModule dm(db.connectionName());
    QString title;
    int rows = -1;
    ModalDriver driver([&](QWidget *modal) {
        auto *editor = qobject_cast<ListEditorDialog *>(modal);
        QVERIFY(editor);
        title = editor->windowTitle();
        rows = editor->model()->rowCount();
        editor->DBGrid1->setFocus();
        QTest::keyClick(editor->DBGrid1, Qt::Key_Insert);
        // Only the form number is set; the saved row must still get the policy type "Fire".
        dm.qEndList->field(QStringLiteral("FRMNO")).setValue(QStringLiteral("HO-2"));
        editor->btnOK->click();
    });
    // The item number comes from the type through EndorsementItemNumber.
    shell::EditEndorsementList(dm, nullptr, QStringLiteral("Fire"), shell::EndorsementItemNumber(QStringLiteral("Fire")));
    QVERIFY(!driver.timedOut());
    QCOMPARE(title, QStringLiteral("EDIT FIRE ENDORSEMENT LIST."));
    QCOMPARE(rows, 1);
    QCOMPARE(db.scalar("SELECT POLICYTYPE FROM ENDORSEMENTLIST WHERE FRMNO = 'HO-2'").toString(), QStringLiteral("Fire"));
    // Saving records one event naming the edited list.
    QCOMPARE(db.scalar("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY").toString(), QStringLiteral("Fire endorsement list."));
}

ZQX_TEST_CLASS(TestListEditors)
#include "tst_listeditors.moc"
