/*
 * Checks the rules that DataModule's list datasets (carriers, brokers, vocabulary rows, lenders)
 * and task datasets apply when rows are posted, deleted or browsed, on a real database. Fixture
 * opens the base schema, optionally runs the schema upgrade, sets generators, runs each test's SQL
 * and only then builds the DataModule. Messages the rules raise are captured by a
 * RecordingMessageService, installed through ScopedMessageService for as long as the fixture
 * lives. init and cleanup reset the session state and user locale around every test, because the
 * rules read grUser, Session and the locale.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/data/ListRules.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "accounts/TaskRules.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Members are built in the order declared: messages comes before scoped, which takes its address,
// and dm is created last, in the body.
struct Fixture
{
    explicit Fixture(const QStringList &ddl = {}, bool upgraded = false)
        : db(TestDatabase::BaseSchema{})
        , scoped(&messages)
    {
        // If the database did not open, dm stays null and ready() reports false.
        if (!db.isOpen())
            return;
        // The upgrade is run for the task tests. Without it the task table lacks the History
        // column, which one test relies on to make a save fail.
        if (upgraded) {
            QSqlDatabase connection = db.database();
            ModifyDatabaseIfNeeded(connection);
        }
        // Keys of the rows below come from the test, new ones from the generators.
        const QStringList generators{QStringLiteral("SET GENERATOR GEN_CARRIERS_ID TO 1000"),
                                     QStringLiteral("SET GENERATOR GEN_BROKERLIST_ID TO 1000"),
                                     QStringLiteral("SET GENERATOR GEN_PENDING_ID TO 1000")};
        // Generators first, then the test's SQL. The first failing statement returns early, so dm
        // stays null and ready() fails the test.
        for (const QString &statement : generators + ddl)
            if (!db.exec(statement))
                return;
        // Built only after all seeding, so the datasets open on the finished data.
        dm = std::make_unique<DataModule>(db.connectionName());
    }
    bool ready() const { return db.isOpen() && dm; }
    QString scalarText(const QString &sql) { return db.scalar(sql).toString(); }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
};

// A rule that refuses a save is expected to show its message and throw SilentAbort, which becomes
// false here. Any other exception still propagates.
bool tryPost(Dataset &ds)
{
    try {
        ds.post();
        return true;
    } catch (const SilentAbort &) {
        return false;
    }
}

} // namespace

// The rules of the shared lists and of the task table, on a real database.
class TestListTaskRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole class early if no engine root is set, and opens and removes one connection
    // before any test runs.
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("listrules_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("listrules_engine_setup"));
    }
    void init()
    {
        ResetSessionState();
        // The producer name is the one that appears in task history lines.
        grUser.ProducerCode = QStringLiteral("JS");
        grUser.ProducerName = QStringLiteral("Jo Smith");
        // US English fixes the short date and long time formats that the history stamp is checked
        // against.
        setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        ResetSessionState();
        resetUserLocale();
    }

    void carrierNames_data()
    {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::newRow("new name") << true << "Zenith Mutual" << true << "";
        // Names are compared ignoring letter case, and the message quotes the name as it was
        // typed.
        QTest::newRow("new, other letter case") << true << "acme insurance" << false
                                                << "The carrier name \"acme insurance\" already exists. "
                                                   "Please use a unique name.";
        // Blanks around the name are trimmed both before comparing and in the quoted name.
        QTest::newRow("new, blanks around") << true << " Acme Insurance " << false
                                            << "The carrier name \"Acme Insurance\" already exists. "
                                               "Please use a unique name.";
        QTest::newRow("blank") << true << "   " << false << "Carrier name cannot be blank.";
        // Renaming a row to its own name in other letter case is allowed: the row is not compared
        // with itself.
        QTest::newRow("rename within case") << false << "BETA GROUP" << true << "";
        // Renaming onto another carrier's name in other letter case is refused like an insert.
        QTest::newRow("rename onto another in other case") << false << "ACME INSURANCE" << false
                                                           << "The carrier name \"ACME INSURANCE\" already exists. "
                                                              "Please use a unique name.";
    }
    void carrierNames()
    {
        QFETCH(bool, inserting);
        QFETCH(QString, name);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        Fixture f({QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (1, 'Acme Insurance')"),
                   QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (2, 'Beta Group')")});
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        Dataset &c = *f.dm->qLUCarrier;
        c.open();
        if (inserting) {
            c.append();
        } else {
            QVERIFY(c.locate("PK_ID", 2));
            c.edit();
        }
        c.field("CARRIER").setValue(name);
        QCOMPARE(tryPost(c), saved);
        // A message is expected exactly when the row provides one.
        QCOMPARE(f.messages.requests().isEmpty(), message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(f.messages.requests().first().text, message);
            QCOMPARE(f.messages.requests().first().kind, int(mtError));
            // A refused post leaves the dataset in insert or edit state, so the user can correct
            // the name.
            QVERIFY(c.state() != Dataset::State::Browse);
        }
        // Only a successful insert adds a third row; renames and refusals leave two.
        QCOMPARE(f.db.scalar("select count(*) from CARRIERS").toInt(), inserting && saved ? 3 : 2);
    }

    void brokerDuplicateInOtherCaseIsRefused()
    {
        Fixture f({QStringLiteral("INSERT INTO BROKERLIST (PK_ID, COMPANYNAME) VALUES (1, 'Delta Brokers')")});
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        Dataset &b = *f.dm->qLUBrokr;
        b.open();
        b.append();
        b.field("BROKERAGE").setValue(QStringLiteral("DELTA brokers"));
        QVERIFY(!tryPost(b));
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("The Broker name \"DELTA brokers\" already exists. Please use a unique name."));
        // The same pending insert is corrected and posted again after the refusal.
        b.field("BROKERAGE").setValue(QStringLiteral("Epsilon Brokers"));
        QVERIFY(tryPost(b));
        QCOMPARE(f.db.scalar("select count(*) from BROKERLIST").toInt(), 2);
    }

    void vocabularyRowsAreFiledByTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("topic");
        // The Tag property decides the TOPIC_NAME stored. An unknown tag such as 999 keeps the
        // topic typed into the row.
        QTest::newRow("115") << 115 << "AYES";
        QTest::newRow("1") << 1 << "AccountEvents";
        QTest::newRow("800") << 800 << "HPolType";
        QTest::newRow("unknown keeps the topic") << 999 << "CardGroup";
    }
    void vocabularyRowsAreFiledByTag()
    {
        QFETCH(int, tag);
        QFETCH(QString, topic);
        Fixture f;
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        int refreshed = 0;
        // The vocabulary refresh hook is replaced with a counter; one post should call it exactly
        // once.
        f.dm->listRules().RefreshVocabularies = [&refreshed] { ++refreshed; };
        Dataset &z = *f.dm->qZList;
        // The tag is set before the dataset is opened and the row appended.
        z.setProperty("Tag", tag);
        z.open();
        z.append();
        z.field("TOPIC_NAME").setValue(QStringLiteral("CardGroup"));
        z.field("ITEM_VALUE").setValue(QStringLiteral("Yes"));
        z.post();
        QCOMPARE(f.scalarText("select TOPIC_NAME from Z_LISTS"), topic);
        QCOMPARE(refreshed, 1);
    }

    void lendersShowInTheirSortedPlace()
    {
        Fixture f({QStringLiteral("SET GENERATOR GEN_LOOKUPLIENHOLDER_ID TO 1000"),
                   QStringLiteral("INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER) VALUES (1, 'Middle Bank')")});
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        Dataset &l = *f.dm->qLenders;
        l.open();
        l.append();
        l.field("LIENHOLDER").setValue(QStringLiteral("alpha Credit"));
        l.post();
        // "alpha Credit" comes before "Middle Bank" only when letter case is ignored. The new row
        // shows in that sorted place, not at the end.
        l.first();
        QCOMPARE(l.field("LIENHOLDER").asString(), QStringLiteral("alpha Credit"));
        // The re-read leaves exactly the two rows, with no duplicate of the new one.
        QCOMPARE(l.recordCount(), 2);
    }

    void taskGridPublishesTheNotifyValue()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Baker')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, NOTIFY) VALUES (5, 1, 'N', 'Y')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, NOTIFY) VALUES (6, 1, 'Y', 'N')")},
                  true);
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        Dataset &g = *f.dm->qPendGrid;
        g.open();
        QVERIFY(g.locate("PK_ID", 5));
        // Moving the grid to a row publishes that row's NOTIFY value in
        // Session.TaskGridNotifyValue.
        QCOMPARE(Session.TaskGridNotifyValue, QStringLiteral("Y"));
        QVERIFY(g.locate("PK_ID", 6));
        QCOMPARE(Session.TaskGridNotifyValue, QStringLiteral("N"));
    }

    // Deleting a task needs the delete right and a yes.
    void taskDeleteAsksFirst_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("said");
        // Yes deletes the task and No keeps it. Without the delete right, no question is asked,
        // yet some message is still shown and the task stays.
        QTest::newRow("yes") << true << int(mrYes) << 0 << "Really delete this task?";
        QTest::newRow("no") << true << int(mrNo) << 1 << "Really delete this task?";
        QTest::newRow("no right") << false << int(mrYes) << 1 << "";
    }
    void taskDeleteAsksFirst()
    {
        QFETCH(bool, right);
        QFETCH(int, answer);
        QFETCH(int, left);
        QFETCH(QString, said);
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Baker')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED) VALUES (5, 1, 'N')")},
                  true);
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        grUser.bDelete = right;
        f.messages.setDefaultAnswer(answer);
        Dataset &g = *f.dm->qPendGrid;
        g.open();
        QVERIFY(g.locate("PK_ID", 5));
        // A refused or cancelled delete ends in SilentAbort, which is swallowed so that the row
        // count can be checked.
        try {
            g.deleteRecord();
        } catch (const SilentAbort &) {
        }
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt(), left);
        // Every case, including the missing right, shows at least one message.
        QVERIFY(!f.messages.requests().isEmpty());
        if (!said.isEmpty())
            QCOMPARE(f.messages.requests().first().text, said);
    }

    void taskHistoryAndDueTime()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Baker')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, DESCRIPTION, PNAME, HISTORY) "
                                  "VALUES (5, 1, 'Call', 'Jo Smith', 'earlier line')")},
                  true);
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        f.dm->qHousehold->open();
        Dataset &p = *f.dm->qPending;
        p.open();
        QVERIFY(p.locate("PK_ID", 5));
        p.edit();
        p.field("DESCRIPTION").setValue(QStringLiteral("Call Ann's agent"));
        p.field("DUE_DATE").setAsDate(QDate(2026, 3, 1));
        // The short text "9:5" is expected to be stored as 09:05:00.
        p.field("DUE_TIME").setText(QStringLiteral("9:5"));
        // The caller sets the change flags. Post reads them to write the history line and clears
        // AnyChange on success.
        Session.TaskChangeFlags.AnyChange = true;
        Session.TaskChangeFlags.DueDate = true;
        Session.TaskChangeFlags.Description = true;
        // One second earlier, so the loop below can cover every second during which the save might
        // have run.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        p.post();

        // The apostrophe in the description is stored as a backtick.
        QCOMPARE(f.scalarText("select DESCRIPTION from PENDING where PK_ID = 5"), QStringLiteral("Call Ann`s agent"));
        QCOMPARE(f.db.scalar("select DUE_TIME from PENDING where PK_ID = 5").toTime(), QTime(9, 5, 0));
        const QString history = f.scalarText("select HISTORY from PENDING where PK_ID = 5");
        // The new history line is put in front, followed by CRLF and then the earlier history.
        const qsizetype end = history.indexOf(QStringLiteral("\r\n"));
        QVERIFY(end > 0);
        const QString line = history.left(end);
        // Changed items are joined with " & " in a fixed order, here Description before Due Date.
        QVERIFY2(line.endsWith(QStringLiteral(": Jo Smith altered (Description & Due Date)")), qPrintable(line));
        const QString stamp = line.left(line.indexOf(QStringLiteral(": Jo Smith")));
        // The user's short date and long time of a moment during the save.
        bool matched = false;
        // Renders a stamp for each second from just before the save to a second after now. A match
        // shows that the stored stamp is that format of a moment during the save.
        for (QDateTime t = before; t <= QDateTime::currentDateTime().addSecs(1) && !matched; t = t.addSecs(1))
            matched = TaskRules::HistoryLine(t, QStringLiteral("Jo Smith"), TaskChanges()).startsWith(stamp + ": ");
        QVERIFY2(matched, qPrintable(stamp));
        // US short date with a two-digit year, then a 12-hour time with seconds and AM or PM.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2} \\d{1,2}:\\d{2}:\\d{2} [AP]M$"))
                     .match(stamp)
                     .hasMatch(),
                 qPrintable(stamp));
        // The earlier history follows unchanged after the CRLF.
        QCOMPARE(history.mid(end + 2), QStringLiteral("earlier line"));
        // A successful save clears AnyChange.
        QVERIFY(!Session.TaskChangeFlags.AnyChange);
        // The save also fills USER_FOR_LOGGING.
        QVERIFY(!f.scalarText("select USER_FOR_LOGGING from PENDING where PK_ID = 5").isEmpty());
    }

    void changedItemsAndDueTimes()
    {
        TaskChanges flags;
        flags.Producer = true;
        flags.DueTime = true;
        flags.ActionRequired = true;
        // The items come out in a fixed order, not in the order the flags were set.
        QCOMPARE(TaskRules::ChangedItems(flags), QStringLiteral("Action Reqd & Due Time & Producer"));
        // Hours and minutes may be one digit, and "pm" adds 12 hours. Words and out-of-range hours
        // give an invalid time.
        QCOMPARE(TaskRules::DueTimeText(TaskRules::DueTimeFromText(QStringLiteral("9:5"))), QStringLiteral("09:05:00"));
        QCOMPARE(TaskRules::DueTimeText(TaskRules::DueTimeFromText(QStringLiteral("1:30 pm"))),
                 QStringLiteral("13:30:00"));
        QVERIFY(!TaskRules::DueTimeFromText(QStringLiteral("noon")).isValid());
        QVERIFY(!TaskRules::DueTimeFromText(QStringLiteral("25:00")).isValid());
    }

    void failingTaskSaveShowsWhyAndFails()
    {
        // Without the upgrade steps the task table has no History column, so
        // writing the change history fails.
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Baker')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, DESCRIPTION) VALUES (5, 1, 'Call')")});
        QVERIFY2(f.ready(), qPrintable(f.db.lastError()));
        f.dm->qHousehold->open();
        Dataset &p = *f.dm->qPending;
        p.open();
        p.edit();
        p.field("DESCRIPTION").setValue(QStringLiteral("Call back"));
        Session.TaskChangeFlags.AnyChange = true;
        Session.TaskChangeFlags.Description = true;
        // Writing the history fails, and the error reaches the caller as an exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, p.post());
        // The dataset stays in edit and the stored description is unchanged, so nothing was half
        // saved.
        QCOMPARE(p.state(), Dataset::State::Edit);
        QCOMPARE(f.scalarText("select DESCRIPTION from PENDING where PK_ID = 5"), QStringLiteral("Call"));
        QCOMPARE(f.messages.requests().size(), 1);
        const QString text = f.messages.requests().first().text;
        // The single custom message names the exception's type before its text.
        QVERIFY2(text.startsWith(QStringLiteral("Error while trying to save a pending task: zqx::DatasetError - ")),
                 qPrintable(text));
        QCOMPARE(f.messages.requests().first().kind, int(mtCustom));
        // The flags are not cleared on failure, so a retry still writes the history line.
        QVERIFY(Session.TaskChangeFlags.AnyChange);
    }
};

ZQX_TEST_CLASS(TestListTaskRules)
#include "tst_listtaskrules.moc"
