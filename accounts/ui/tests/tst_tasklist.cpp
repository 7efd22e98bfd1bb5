/*
 * Tests how the task list selects, completes and displays tasks. ReviseTask_SQL fills the data
 * module's qPendGrid for a horizon index and an owner choice; SetDone and SetFollowup change the
 * grid's current row; TaskList also reads stored registry choices. TaskListWindow's column filter
 * and incremental search are covered, and so is the splitting of history text. Most tests seed six
 * PENDING rows around a fixed Today through addTasks and position qPendGrid with locate before
 * calling the static TaskList functions. RecordingHooks takes the place of the activity log
 * service so completion logging can be counted; the hooks are set before each use and cleared
 * after it.
 */
#include "accounts/tests/TaskFixture.h"
#include "TestRegistry.h"
#include "accounts/TaskList.h"
#include "accounts/ui/TaskListWindow.h"
#include "core/app/Registry.h"
#include "accounts/TaskHelperHooks.h"
#include "core/ui/RadioGroup.h"

#include <QComboBox>
#include <QSet>
#include <QTableView>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TaskFixture;

namespace {

// A fixed day keeps due dates and horizon cut-offs reproducible; closingKeepsTheChoices instead
// uses the real current date.
const QDate Today(2030, 6, 15);

// Tasks around the fixed day: key, assignee, due date, done, notify, recipient.
QStringList taskRows()
{
    // The single .arg(key) fills both %1 places first, and the five-argument arg then fills %2 to
    // %6. DUE_DATE and NOTIFY_DUE_DATE share %3, and each description reads "Task <key>".
    const auto row = [](int key, const char *owner, int dueInDays, const char *done, const char *notify,
                        const char *recipient) {
        return QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, CLIENT, PNAME, DUE_DATE, ITEM_SATISFIED, "
                              "DESCRIPTION, NOTIFY, NOTIFY_RECIPIENT, NOTIFY_DUE_DATE, NOTICE_SENT) VALUES "
                              "(%1, 1, 'Alice Harper', '%2', '%3', '%4', 'Task %1', '%5', '%6', '%3', 'N')")
            .arg(key)
            .arg(QLatin1String(owner), Today.addDays(dueInDays).toString(Qt::ISODate), QLatin1String(done),
                 QLatin1String(notify), QLatin1String(recipient));
    };
    // Ann Baker owns 1 (yesterday, open), 2 (today, done, notify CDE), 3 (tomorrow, notify CDE)
    // and 4 (+10 days); Carl Dean owns 5 (today) and 6 (+400 days).
    return {row(1, "Ann Baker", -1, "N", "N", "ABC"), row(2, "Ann Baker", 0, "Y", "Y", "CDE"),
            row(3, "Ann Baker", 1, "N", "Y", "CDE"), row(4, "Ann Baker", 10, "N", "N", "ABC"),
            row(5, "Carl Dean", 0, "N", "N", "CDE"), row(6, "Carl Dean", 400, "N", "N", "CDE")};
}

// Walks qPendGrid from first to eof, which moves its cursor; the set ignores row order.
QSet<qint64> listedKeys(DataModule &dm)
{
    QSet<qint64> keys;
    for (dm.qPendGrid->first(); !dm.qPendGrid->eof(); dm.qPendGrid->next())
        keys.insert(dm.qPendGrid->field(QStringLiteral("PK_ID")).asInteger());
    return keys;
}

// Records each activity log request and reports Done without opening anything, so tests can count
// and inspect the requests.
class RecordingHooks : public TaskHelperHooks
{
public:
    ServiceResult openActivityLog(const ActivityLogRequest &request) override
    {
        requests.append(request);
        return ServiceResult::Done;
    }
    QList<ActivityLogRequest> requests;
};

// Stops at the first failing insert and returns false, so the caller's message shows db.lastError.
bool addTasks(TaskFixture &f)
{
    for (const QString &row : taskRows())
        if (!f.db.exec(row))
            return false;
    return true;
}

} // namespace

class TestTaskList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void horizonsAndOwners_data();
    void horizonsAndOwners();
    void completingATask_data();
    void completingATask();
    void aFailedCompletionNoticeIsShown();
    void followupOnlyByItsRecipient_data();
    void followupOnlyByItsRecipient();
    void storedChoices_data();
    void storedChoices();
    void closingKeepsTheChoices();
    void columnFilterAndIncrementalSearch();
    void historyLines_data();
    void historyLines();
};

// Horizon is the combo index and owner a TaskList value. "today, mine" lists the overdue 1 but not
// 3 (tomorrow); index 10 excludes 6 at +400 days, which index 11 includes. The done task 2 comes
// first, then 6, 4, 3, 5, 1 by descending due date.
void TestTaskList::horizonsAndOwners_data()
{
    QTest::addColumn<int>("horizon");
    QTest::addColumn<int>("owner");
    QTest::addColumn<QList<qint64>>("keys");

    // In the list's order: done tasks first, then the latest due first.
    QTest::newRow("today, mine") << 0 << int(TaskList::MyTasksOnly) << QList<qint64>{2, 1};
    QTest::newRow("today, office") << 0 << int(TaskList::EntireOffice) << QList<qint64>{2, 5, 1};
    QTest::newRow("week, mine") << 1 << int(TaskList::MyTasksOnly) << QList<qint64>{2, 3, 1};
    QTest::newRow("two weeks, mine") << 2 << int(TaskList::MyTasksOnly) << QList<qint64>{2, 4, 3, 1};
    QTest::newRow("year, office") << 10 << int(TaskList::EntireOffice) << QList<qint64>{2, 4, 3, 5, 1};
    QTest::newRow("anytime, office") << 11 << int(TaskList::EntireOffice) << QList<qint64>{2, 6, 4, 3, 5, 1};
}

void TestTaskList::horizonsAndOwners()
{
    QFETCH(int, horizon);
    QFETCH(int, owner);
    QFETCH(QList<qint64>, keys);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    TaskList::ReviseTask_SQL(*f.dm, horizon, owner, Today);
    QList<qint64> listed;
    for (f.dm->qPendGrid->first(); !f.dm->qPendGrid->eof(); f.dm->qPendGrid->next())
        listed << f.dm->qPendGrid->field(QStringLiteral("PK_ID")).asInteger();
    QCOMPARE(listed, keys);
    // Revising also stores the horizon's cut-off date in the session and saves the owner choice.
    QCOMPARE(Session.TaskHorizonDate, GetPendingThresholdDate(horizon, Today));
    QCOMPARE(TaskList::StoredOwner(), owner);
}

// Key 1 has no notice asked: one log, no notice. Key 3 notifies CDE: one log plus one BUCKSLIPS
// row. Unticking the already done key 2 logs nothing.
void TestTaskList::completingATask_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("logs");
    QTest::addColumn<int>("notices");

    QTest::newRow("ticked, no notice asked") << qint64(1) << true << 1 << 0;
    QTest::newRow("ticked, notice asked") << qint64(3) << true << 1 << 1;
    QTest::newRow("unticked") << qint64(2) << false << 0 << 0;
}

void TestTaskList::completingATask()
{
    QFETCH(qint64, key);
    QFETCH(bool, done);
    QFETCH(int, logs);
    QFETCH(int, notices);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    TaskGlobals.TaskFollowupNotices = true;
    RecordingHooks hooks;
    setTaskHelperHooks(&hooks);
    TaskList::ReviseTask_SQL(*f.dm, 11, TaskList::EntireOffice, Today);
    // SetDone acts on the grid's current row, so that row is located first.
    QVERIFY(f.dm->qPendGrid->locate(QStringLiteral("PK_ID"), key));
    TaskList::SetDone(*f.dm, done);
    setTaskHelperHooks(nullptr);

    const QString stored =
        f.db.scalar(QStringLiteral("SELECT TRIM(ITEM_SATISFIED) FROM PENDING WHERE PK_ID = %1").arg(key)).toString();
    QCOMPARE(stored, done ? QStringLiteral("Y") : QStringLiteral("N"));
    QCOMPARE(hooks.requests.size(), logs);
    if (logs) {
        // The log request carries the task's account, its client as member, and notes ending with
        // the description.
        QCOMPARE(hooks.requests.first().accountKey, qint64(1));
        QCOMPARE(hooks.requests.first().member, QStringLiteral("Alice Harper"));
        QVERIFY(hooks.requests.first().notes.endsWith(QStringLiteral("Task %1").arg(key)));
    }
    // Notices are counted by their TOCOL recipient; a sent notice also marks NOTICE_SENT as Y.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS WHERE TRIM(TOCOL) = 'CDE'")).toInt(), notices);
    if (notices)
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = %1").arg(key))
                     .toString(),
                 QStringLiteral("Y"));
}

// A completion notice the database refuses: the task stays done and the
// user is told, once.
void TestTaskList::aFailedCompletionNoticeIsShown()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    // This check constraint rejects CDE, so the notice insert for task 3 fails while its
    // completion is still saved.
    QVERIFY(f.db.exec(QStringLiteral("ALTER TABLE BUCKSLIPS ADD CONSTRAINT CHK_TEST_REFUSE CHECK (TOCOL <> 'CDE')")));
    TaskGlobals.TaskFollowupNotices = true;
    RecordingHooks hooks;
    setTaskHelperHooks(&hooks);
    TaskList::ReviseTask_SQL(*f.dm, 11, TaskList::EntireOffice, Today);
    QVERIFY(f.dm->qPendGrid->locate(QStringLiteral("PK_ID"), qint64(3)));
    // Clears earlier messages so only those caused by SetDone are counted.
    f.messages.clear();
    TaskList::SetDone(*f.dm, true);
    setTaskHelperHooks(nullptr);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT TRIM(ITEM_SATISFIED) FROM PENDING WHERE PK_ID = 3")).toString(),
             QStringLiteral("Y"));
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS")).toInt(), 0);
    const auto shown = f.messages.requests();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, QStringLiteral("Task notice not sent"));
    QVERIFY2(shown.first().text.startsWith(QStringLiteral("The task is completed, but the notice to CDE could not be sent")),
             qPrintable(shown.first().text));
}

// Task 1's recipient is the fixture user, who may tick it; task 5's recipient is someone else, so
// the change is refused with a message naming that row's person and NOTIFY stays N.
void TestTaskList::followupOnlyByItsRecipient_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("storedNotify");

    QTest::newRow("own recipient") << qint64(1) << true << QStringLiteral("Y");
    QTest::newRow("colleague's recipient") << qint64(5) << false << QStringLiteral("N");
}

void TestTaskList::followupOnlyByItsRecipient()
{
    QFETCH(qint64, key);
    QFETCH(bool, changed);
    QFETCH(QString, storedNotify);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    TaskList::ReviseTask_SQL(*f.dm, 11, TaskList::EntireOffice, Today);
    QVERIFY(f.dm->qPendGrid->locate(QStringLiteral("PK_ID"), key));
    QCOMPARE(TaskList::SetFollowup(*f.dm, true), changed);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT TRIM(NOTIFY) FROM PENDING WHERE PK_ID = %1").arg(key)).toString(),
             storedNotify);
    if (changed) {
        QVERIFY(f.messages.requests().isEmpty());
    } else {
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("Carl Dean is the only person who can change this value."));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Notice:"));
    }
}

// Values stored under "Run-Time Options": a missing or non-numeric value gives horizon 3 and owner
// 0, an owner of 7 falls back to 0, and a stored horizon of 0 is kept.
void TestTaskList::storedChoices_data()
{
    QTest::addColumn<QVariant>("futureTasks");
    QTest::addColumn<QVariant>("tasksFor");
    QTest::addColumn<int>("horizon");
    QTest::addColumn<int>("owner");

    QTest::newRow("never stored") << QVariant() << QVariant() << 3 << 0;
    QTest::newRow("stored") << QVariant(5) << QVariant(1) << 5 << 1;
    QTest::newRow("not numbers") << QVariant(QStringLiteral("six")) << QVariant(QStringLiteral("x")) << 3 << 0;
    QTest::newRow("owner out of range") << QVariant(0) << QVariant(7) << 0 << 0;
}

void TestTaskList::storedChoices()
{
    QFETCH(QVariant, futureTasks);
    QFETCH(QVariant, tasksFor);
    QFETCH(int, horizon);
    QFETCH(int, owner);

    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    const QString options = QStringLiteral("Run-Time Options");
    // Each value is written with the registry type that matches the variant, so the text rows
    // really store text.
    if (futureTasks.isValid())
        SetRegistryData(rrUser, options, QStringLiteral("FutureTasks"), futureTasks,
                        futureTasks.typeId() == QMetaType::Int ? rdInteger : rdString);
    if (tasksFor.isValid())
        SetRegistryData(rrUser, options, QStringLiteral("TasksFor"), tasksFor,
                        tasksFor.typeId() == QMetaType::Int ? rdInteger : rdString);
    QCOMPARE(TaskList::StoredHorizon(), horizon);
    QCOMPARE(TaskList::StoredOwner(), owner);
}

// Choices changed in one window should survive its close and come back in a new window; the
// defaults are index 3 and the first owner, labelled with the user's name.
void TestTaskList::closingKeepsTheChoices()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    {
        TaskListWindow list(*f.dm);
        list.show();
        QCOMPARE(list.cboFutureTasks->currentIndex(), 3);
        QCOMPARE(list.rgTasksFor->itemIndex(), 0);
        QCOMPARE(list.rgTasksFor->itemText(0), QStringLiteral("Ann Baker"));
        list.cboFutureTasks->setCurrentIndex(5);
        list.rgTasksFor->setItemIndex(1);
        // Revising after the change stores the horizon date for index 5 before the window closes.
        list.ReviseTask_SQL();
        list.close();
    }
    // Without a date argument the threshold is taken from the real current day.
    QCOMPARE(Session.TaskHorizonDate, GetPendingThresholdDate(5));
    TaskListWindow again(*f.dm);
    again.show();
    QCOMPARE(again.cboFutureTasks->currentIndex(), 5);
    QCOMPARE(again.cboFutureTasks->currentText(), QStringLiteral("Due within the next 6 weeks"));
    QCOMPARE(again.rgTasksFor->itemIndex(), 1);
    // The whole office's tasks within six weeks of the real today.
    QCOMPARE(again.grdTasks->model()->rowCount(), int(listedKeys(*f.dm).size()));
    QVERIFY(f.messages.requests().isEmpty());
}

// The column filter ignores letter case and hides the other rows; the
// incremental search goes to the first shown row starting with the text.
void TestTaskList::columnFilterAndIncrementalSearch()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    TaskListWindow list(*f.dm);
    list.show();
    // With the anytime horizon for the whole office, all six seeded tasks are listed.
    TaskList::ReviseTask_SQL(*f.dm, 11, TaskList::EntireOffice, Today);
    QAbstractItemModel *model = list.grdTasks->model();
    QCOMPARE(model->rowCount(), 6);
    // The filter column is chosen by its text prefix; its item data is the model column index.
    const int description = list.cboFilterColumn->findText(QStringLiteral("Description"), Qt::MatchStartsWith);
    QVERIFY(description >= 0);
    list.cboFilterColumn->setCurrentIndex(description);
    // The upper-case text still matches "Task 3", since the filter ignores case.
    list.edFilter->setText(QStringLiteral("TASK 3"));
    QList<int> shown;
    for (int row = 0; row < model->rowCount(); ++row)
        if (!list.grdTasks->isRowHidden(row))
            shown << row;
    QCOMPARE(shown.size(), 1);
    QCOMPARE(model->index(shown.first(), list.cboFilterColumn->currentData().toInt()).data().toString(),
             QStringLiteral("Task 3"));
    // The filter is cleared first so the search sees every row; lower-case "task 5" should still
    // make the Task 5 row current.
    list.edFilter->clear();
    list.edFind->setText(QStringLiteral("task 5"));
    QCOMPARE(model->index(list.grdTasks->currentIndex().row(), list.cboFilterColumn->currentData().toInt())
                 .data()
                 .toString(),
             QStringLiteral("Task 5"));
    list.close();
}

// History entries are separated by CRLF; the trailing separator yields no empty line, the order is
// kept, and empty text gives the placeholder line.
void TestTaskList::historyLines_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("none") << QString() << QStringList{QStringLiteral("No changes found for this task.")};
    QTest::newRow("two, newest first") << QStringLiteral("b altered (Due Date)\r\na altered (Description)\r\n")
                                       << QStringList{QStringLiteral("b altered (Due Date)"),
                                                      QStringLiteral("a altered (Description)")};
}

void TestTaskList::historyLines()
{
    QFETCH(QString, history);
    QFETCH(QStringList, lines);
    QCOMPARE(TaskList::HistoryLines(history), lines);
}

// The moc include after this macro is needed because the Q_OBJECT class is declared in this .cpp.
ZQX_TEST_CLASS(TestTaskList)
#include "tst_tasklist.moc"
