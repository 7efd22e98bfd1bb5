/*
 * Exercises the task entry dialog against a fixture database. Each test builds a TaskFixture and
 * checks that it is ready. It then sets TaskGlobals.ActivityLogAccountKey before constructing
 * TaskEntryDialog over the fixture's data module, because the dialog takes its account from that
 * global when it is built. The tests then drive the widgets directly or through key events and
 * press OK. Afterwards they read back the PENDING rows through storedTasks and the audit history
 * table, or inspect the message requests the fixture recorded. The last test goes through
 * CreateFollowupFromLog with hooks installed and answers the modal dialog from a ModalDriver
 * callback.
 */
#include "accounts/tests/TaskFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "accounts/TaskEntry.h"
#include "accounts/ui/TaskHooks.h"
#include "accounts/ui/TaskEntryDialog.h"
#include "accounts/TaskHelperHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TaskFixture;
using zqx::test::ModalDriver;

namespace {

// Right single quotation mark; the tests expect straight apostrophes, whether typed or stored, to
// come back as this character.
const QChar Curly(0x2019);

// One PENDING row as read back, with fields in the same order as the SELECT columns in
// storedTasks.
struct StoredTask
{
    qint64 account = 0;
    QString satisfied, action, client, producer, description, alarm, notify, recipient, stamp;
    QDate due, entered, notifyDue;
    // Kept as a QVariant so that a null DUE_TIME, written when no reminder is set, can be told
    // apart from a real midnight time.
    QVariant dueTime;
};

// The result of exec is not checked, so a failing query simply yields an empty list; rows come
// back in PK_ID order, so the first one is the earliest inserted.
QList<StoredTask> storedTasks(const zqx::test::TestDatabase &db)
{
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("SELECT FK_ID, ITEM_SATISFIED, ACTION_REQUIRED, CLIENT, PNAME, DESCRIPTION, ALARM, NOTIFY, "
                          "NOTIFY_RECIPIENT, USER_FOR_LOGGING, DUE_DATE, DATE_ENTERED, NOTIFY_DUE_DATE, DUE_TIME "
                          "FROM PENDING ORDER BY PK_ID"));
    QList<StoredTask> rows;
    // The brace order must match both the SELECT column order and the StoredTask field order;
    // stamp takes USER_FOR_LOGGING (column 9) and due takes DUE_DATE (column 10). The flag and
    // code columns are trimmed so that padding cannot break comparisons with "Y", "N" or "CDE".
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString().trimmed(), q.value(7).toString().trimmed(),
                     q.value(8).toString().trimmed(), q.value(9).toString(), q.value(10).toDate(),
                     q.value(11).toDate(), q.value(12).toDate(), q.value(13)});
    return rows;
}

} // namespace

class TestTaskEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void creationFillsTheLists();
    void writesTheTask_data();
    void writesTheTask();
    void refusesAnIncompleteTask_data();
    void refusesAnIncompleteTask();
    void noticeBoxResetsItsControls();
    void typedApostrophesBecomeTypographic();
    void followupFromTheActivityLogIsWrittenOnce();
};

// Building the dialog with account key "1" should set PK_AtLaunch to 1, empty the global,
// preselect sorted list entries and raise no message.
void TestTaskEntry::creationFillsTheLists()
{
    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    // Adds a 'Pending' list entry whose sort position differs from its insertion position.
    QVERIFY(f.db.exec(QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (4, 'Pending', "
                                     "'Call back')")));
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("1");
    TaskEntryDialog dialog(*f.dm);
    QCOMPARE(dialog.PK_AtLaunch, qint64(1));
    QVERIFY(TaskGlobals.ActivityLogAccountKey.isEmpty());
    // Alphabetically first, though entered last.
    QCOMPARE(dialog.cboAction->currentText(), QStringLiteral("Call back"));
    // The fixture has two clients; "Zed Harper" sorts second, yet "Alice Harper" is the one shown.
    QCOMPARE(dialog.cboClient->count(), 2);
    QCOMPARE(dialog.cboClient->itemText(1), QStringLiteral("Zed Harper"));
    QCOMPARE(dialog.cboClient->currentText(), QStringLiteral("Alice Harper"));
    QCOMPARE(dialog.cboProducer->currentText(), QStringLiteral("Ann Baker"));
    QCOMPARE(dialog.cboDueDate->date(), QDate::currentDate());
    // The time edit follows the reminder box and is disabled until the box is ticked.
    QVERIFY(!dialog.cboTime->isEnabled());
    dialog.ckReminder->setChecked(true);
    QVERIFY(dialog.cboTime->isEnabled());
    dialog.mmoDescription->setPlainText(QStringLiteral("abcd"));
    // Four characters typed leave 996, so the counter works from a limit of 1000 characters.
    QCOMPARE(dialog.lblPct->text(), QStringLiteral("996 Remaining."));
    QVERIFY(f.messages.requests().isEmpty());
}

// Each row gives the reminder and notice flags, what is typed into the action and client boxes,
// and what should be stored for each.
void TestTaskEntry::writesTheTask_data()
{
    QTest::addColumn<bool>("reminder");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("storedAction");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("storedClient");
    QTest::addColumn<QString>("producer");

    QTest::newRow("reminder and notice") << true << true << QStringLiteral("Call back") << QStringLiteral("Call back")
                                         << QStringLiteral("Alice Harper") << QStringLiteral("Alice Harper")
                                         << QStringLiteral("Carl Dean");
    QTest::newRow("no reminder, no notice")
        << false << false << QStringLiteral("Renewal") << QStringLiteral("Renewal") << QStringLiteral("Zed Harper")
        << QStringLiteral("Zed Harper") << QStringLiteral("Ann Baker");
    // The 30th character is a blank, so the cut text is trimmed as well.
    QTest::newRow("long action cut and trimmed")
        << false << false << QStringLiteral("Review the umbrella quote and then call") << QStringLiteral("Review the umbrella quote and")
        << QStringLiteral("Alice Harper") << QStringLiteral("Alice Harper") << QStringLiteral("Ann Baker");
    // Only the client holds a straight apostrophe; it should be stored with the curly one.
    QTest::newRow("apostrophe in client") << false << true << QStringLiteral("Call") << QStringLiteral("Call")
                                          << QStringLiteral("Pat O'Neil") << QStringLiteral("Pat O") + Curly + QStringLiteral("Neil")
                                          << QStringLiteral("Ann Baker");
}

// Fills every field, presses OK directly, then expects exactly one PENDING row and one 'New
// Pending' audit row.
void TestTaskEntry::writesTheTask()
{
    QFETCH(bool, reminder);
    QFETCH(bool, notice);
    QFETCH(QString, action);
    QFETCH(QString, storedAction);
    QFETCH(QString, client);
    QFETCH(QString, storedClient);
    QFETCH(QString, producer);

    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("1");
    TaskEntryDialog dialog(*f.dm);
    const QDate due(2031, 5, 17);
    dialog.cboDueDate->setDate(due);
    dialog.ckReminder->setChecked(reminder);
    // The time is set even when the reminder is off; that row expects DUE_TIME to be null, so the
    // time is dropped.
    dialog.cboTime->setTime(QTime(14, 35));
    // Set directly: the box's own limit would cut the long action already.
    dialog.cboAction->lineEdit()->setMaxLength(100);
    dialog.cboAction->setEditText(action);
    dialog.cboClient->setEditText(client);
    dialog.cboProducer->setEditText(producer);
    dialog.mmoDescription->setPlainText(QStringLiteral("Send the quote"));
    dialog.cxchckbxNoticeRequest->setChecked(notice);
    // Runs before the recipient and deadline are chosen, because toggling the notice box resets
    // them (see noticeBoxResetsItsControls) and would overwrite the chosen values if it ran
    // afterwards.
    dialog.NoticeRequestChanged();
    // The recipient box holds user codes as item data, so the entry is picked by its code.
    dialog.cxLucboReportTo->setCurrentIndex(dialog.cxLucboReportTo->findData(QStringLiteral("CDE")));
    dialog.cxdtedDeadline->setDate(QDate(2031, 5, 20));
    dialog.OKBtnClick();

    // On failure, prints the first message text so the reason a save was refused is visible.
    QVERIFY2(f.messages.requests().isEmpty(),
             qPrintable(f.messages.requests().isEmpty() ? QString() : f.messages.requests().first().text));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<StoredTask> rows = storedTasks(f.db);
    QCOMPARE(rows.size(), 1);
    const StoredTask &t = rows.first();
    // The account comes from the key set before construction.
    QCOMPARE(t.account, qint64(1));
    QCOMPARE(t.satisfied, QStringLiteral("N"));
    QCOMPARE(t.action, storedAction);
    QCOMPARE(t.client, storedClient);
    QCOMPARE(t.producer, producer);
    QCOMPARE(t.description, QStringLiteral("Send the quote"));
    QCOMPARE(t.due, due);
    QVERIFY(t.entered.isValid());
    QCOMPARE(t.alarm, reminder ? QStringLiteral("Y") : QStringLiteral("N"));
    // DUE_TIME is null exactly when no reminder was asked for.
    QCOMPARE(t.dueTime.isNull(), !reminder);
    if (reminder)
        QCOMPARE(t.dueTime.toTime(), QTime(14, 35));
    QCOMPARE(t.notify, notice ? QStringLiteral("Y") : QStringLiteral("N"));
    // Recipient and deadline are written whether or not a notice is asked for.
    QCOMPARE(t.recipient, QStringLiteral("CDE"));
    QCOMPARE(t.notifyDue, QDate(2031, 5, 20));
    // The logging stamp must begin with the fixture user's code followed by '@'; the remainder is
    // not checked.
    QVERIFY2(t.stamp.startsWith(QStringLiteral("ABC@")), qPrintable(t.stamp));

    // The audit text is compared against AuditDescription built from the stored, converted client
    // name, so the audit row records the curly form.
    QSqlQuery audit(f.db.database());
    QVERIFY(audit.exec(QStringLiteral("SELECT EVENT_DESCRIPTION, FK_ID, USERID FROM DATABASE_EVENT_HISTORY "
                                      "WHERE EVENT_GROUP = 'New Pending'")));
    QVERIFY(audit.next());
    QCOMPARE(audit.value(0).toString(), TaskEntry::AuditDescription(storedClient, producer,
                                                                    QStringLiteral("Send the quote")));
    QCOMPARE(audit.value(1).toLongLong(), qint64(1));
    QVERIFY(!audit.next());
}

// Each row leaves one required field blank; text made only of spaces or newlines counts as blank.
// The first row blanks every field yet expects only the client title, so only the first failing
// check is reported.
void TestTaskEntry::refusesAnIncompleteTask_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("producer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");

    QTest::newRow("no client") << QStringLiteral("  ") << QString() << QString() << QString()
                               << QStringLiteral("Client required.");
    QTest::newRow("no action") << QStringLiteral("Alice Harper") << QStringLiteral(" ") << QStringLiteral("Ann Baker")
                               << QStringLiteral("x") << QStringLiteral("Action required.");
    QTest::newRow("no assignee") << QStringLiteral("Alice Harper") << QStringLiteral("Call") << QString()
                                 << QStringLiteral("x") << QStringLiteral("\"Assigned to\" required.");
    QTest::newRow("no description") << QStringLiteral("Alice Harper") << QStringLiteral("Call")
                                    << QStringLiteral("Ann Baker") << QStringLiteral(" \n ")
                                    << QStringLiteral("Task description required.");
}

// Presses Return instead of calling OKBtnClick, so the test also relies on OK being the default
// button.
void TestTaskEntry::refusesAnIncompleteTask()
{
    QFETCH(QString, client);
    QFETCH(QString, action);
    QFETCH(QString, producer);
    QFETCH(QString, description);
    QFETCH(QString, title);

    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("1");
    TaskEntryDialog dialog(*f.dm);
    // The dialog must be shown for the key event to reach its default button.
    dialog.show();
    dialog.cboClient->setEditText(client);
    dialog.cboAction->setEditText(action);
    dialog.cboProducer->setEditText(producer);
    dialog.mmoDescription->setPlainText(description);
    // Enter presses the default button.
    QTest::keyClick(&dialog, Qt::Key_Return);

    // Expects exactly one message, with the expected title and of warning kind; the dialog then
    // stays open and nothing is stored.
    QCOMPARE(f.titles(), QStringList{title});
    QCOMPARE(f.messages.requests().first().kind, int(mtWarning));
    QVERIFY(dialog.isVisible());
    QVERIFY(storedTasks(f.db).isEmpty());
}

// The recipient and deadline are disabled until the notice box is ticked. Unticking and ticking
// again resets the recipient to ABC and the deadline to the due date, discarding CDE and the 9
// September deadline.
void TestTaskEntry::noticeBoxResetsItsControls()
{
    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("1");
    TaskEntryDialog dialog(*f.dm);
    dialog.show();
    QVERIFY(!dialog.cxLucboReportTo->isEnabled());
    QVERIFY(!dialog.cxdtedDeadline->isEnabled());
    // The due date is set first so the reset deadline can be compared with it.
    dialog.cboDueDate->setDate(QDate(2030, 3, 4));
    dialog.cxchckbxNoticeRequest->setChecked(true);
    QVERIFY(dialog.cxLucboReportTo->isEnabled());
    QVERIFY(dialog.lblDeadline->isEnabled());
    dialog.cxLucboReportTo->setCurrentIndex(dialog.cxLucboReportTo->findData(QStringLiteral("CDE")));
    dialog.cxdtedDeadline->setDate(QDate(2030, 9, 9));
    dialog.cxchckbxNoticeRequest->setChecked(false);
    dialog.cxchckbxNoticeRequest->setChecked(true);
    QCOMPARE(dialog.cxLucboReportTo->currentData().toString(), QStringLiteral("ABC"));
    QCOMPARE(dialog.cxLucboReportTo->currentText(), QStringLiteral("ABC - ANN BAKER"));
    QCOMPARE(dialog.cxdtedDeadline->date(), QDate(2030, 3, 4));
}

// Uses real key clicks, because the apostrophe conversion is expected on typed input in both the
// producer line edit and the description.
void TestTaskEntry::typedApostrophesBecomeTypographic()
{
    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("1");
    TaskEntryDialog dialog(*f.dm);
    dialog.show();
    // The producer box starts with a preselected name, so it is cleared before typing.
    dialog.cboProducer->lineEdit()->clear();
    QTest::keyClicks(dialog.cboProducer->lineEdit(), QStringLiteral("O'Neil"));
    QCOMPARE(dialog.cboProducer->currentText(), QStringLiteral("O") + Curly + QStringLiteral("Neil"));
    dialog.mmoDescription->setFocus();
    QTest::keyClicks(dialog.mmoDescription, QStringLiteral("it's"));
    QCOMPARE(dialog.mmoDescription->toPlainText(), QStringLiteral("it") + Curly + QStringLiteral("s"));
}

// CreateFollowupFromLog opens the dialog modally; the driver callback captures its preset values
// and clicks OK, after which one row must exist under the log's account.
void TestTaskEntry::followupFromTheActivityLogIsWrittenOnce()
{
    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    TaskHooks hooks(*f.dm);
    // Hooks are installed only for this call and removed right after, so later code does not reach
    // them.
    setTaskHelperHooks(&hooks);
    // The log's account, not the current one (1).
    TaskGlobals.ActivityLogAccountKey = QStringLiteral("2");
    QString caption, action, producer, client;
    QDate due;
    ModalDriver driver([&](QWidget *modal) {
        auto *dialog = qobject_cast<TaskEntryDialog *>(modal);
        // Other modal widgets are ignored and left to the driver.
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        action = dialog->cboAction->currentText();
        producer = dialog->cboProducer->currentText();
        client = dialog->cboClient->currentText();
        due = dialog->cboDueDate->date();
        dialog->OKBtn->click();
    });
    // With this fixed day, the action reads "Follow-up: 1/31/2030" and the due date is the next
    // day, 1 February.
    const QDate today(2030, 1, 31);
    CreateFollowupFromLog(QStringLiteral("Quote sent"), QStringLiteral("Kate Smithers"), QStringLiteral("Carl Dean"),
                          {QStringLiteral("Kate Smithers")}, today);
    setTaskHelperHooks(nullptr);

    // acted and not timedOut show that the captured values really came from the dialog.
    QVERIFY(driver.acted());
    QVERIFY(!driver.timedOut());
    QCOMPARE(caption, QStringLiteral("Follow-up task for Kate Smithers"));
    QCOMPARE(action, QStringLiteral("Follow-up: 1/31/2030"));
    QCOMPARE(producer, QStringLiteral("Carl Dean"));
    QCOMPARE(client, QStringLiteral("Kate Smithers"));
    QCOMPARE(due, QDate(2030, 2, 1));
    const QList<StoredTask> rows = storedTasks(f.db);
    QCOMPARE(rows.size(), 1);
    // The row lands on account 2, the key set above, not the current account 1.
    QCOMPARE(rows.first().account, qint64(2));
    QCOMPARE(rows.first().action, QStringLiteral("Follow-up: 1/31/2030"));
    QCOMPARE(rows.first().description, QStringLiteral("Quote sent"));
    QCOMPARE(rows.first().due, QDate(2030, 2, 1));
}

// The moc include after this macro is needed because the Q_OBJECT class is declared in this .cpp.
ZQX_TEST_CLASS(TestTaskEntry)
#include "tst_taskentry.moc"
