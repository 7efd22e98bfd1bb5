/*
 * Tests the session manager window and the connected-users dialog against a test database seeded
 * with USER_SESSIONS rows. addRow inserts an active session whose LAST_SEEN is a given number of
 * seconds in the past. A larger login order gives a later LOGIN_TIME, so both staleness and grid
 * order can be controlled. A recording message service, installed for the test's scope, captures
 * prompts instead of showing them and supplies queued answers. The cases check which rows may be
 * cleared, the prompts shown, the deletion itself, and refreshing the list.
 */
#include "LoginFixture.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "core/ui/SessionManagerWindow.h"
#include "core/ui/ConnectedUsersDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

class TestSessionManagerWindow : public QObject
{
    Q_OBJECT
    static bool addRow(TestDatabase &db, const QString &id, int secondsAgo, int loginOrder)
    {
        // The id also builds the machine name "WS-<id>" and the producer "P <id>", which the
        // confirmation text quotes back.
        return db.exec(QStringLiteral("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, PRODUCER, "
                                      "ACTIVE_FLAG, LAST_SEEN, LOGIN_TIME) VALUES ('%1', 'u', 'WS-%1', 'P %1', 'Y', "
                                      "DATEADD(-%2 SECOND TO CURRENT_TIMESTAMP), TIMESTAMP '2026-01-01 08:00:00' + %3)")
                           .arg(id)
                           .arg(secondsAgo)
                           .arg(loginOrder));
    }

private Q_SLOTS:
    // Resets the process-wide session state such as the SessionID set below, so it does not leak
    // into the next test.
    void cleanup() { ResetSessionState(); }

    void onlyOthersOrphansCanBeCleared()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        // Only the 180-second row is clearable. The 90-second row is refused as still active, and
        // the 300-second row is refused because it is this session's own.
        QVERIFY(addRow(db, "own", 300, 1));
        QVERIFY(addRow(db, "old", 180, 2));
        QVERIFY(addRow(db, "recent", 90, 3));
        Session.SessionID = QStringLiteral("own");
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        SessionManagerWindow form(*dm.qSessions);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Session Manager"));
        auto *grid = form.findChild<QTableView *>("grdSessions");
        auto *clear = form.findChild<QPushButton *>("btnClearSession");
        QVERIFY(grid && clear);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ZQX User"));

        // Newest login first: recent, old, own.
        const struct { int row; const char *id; bool clearable; } rows[] = {
            {0, "recent", false}, {1, "old", true}, {2, "own", false}};
        // Selecting a grid row moves the dataset's cursor, which the SESSION_ID field read then
        // confirms.
        for (const auto &r : rows) {
            grid->setCurrentIndex(grid->model()->index(r.row, 0));
            QCOMPARE(dm.qSessions->field("SESSION_ID").asString(), QString::fromLatin1(r.id));
            QCOMPARE(clear->isEnabled(), r.clearable);
        }

        // The recent row leads to a single refusal message and no deletion.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        form.btnClearSessionClick();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Cannot Clear Active Sessions"));

        messages.clear();
        // The queued Yes answers the confirmation, so the clear goes ahead.
        messages.queueAnswer(mrYes);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        form.btnClearSessionClick();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, QStringLiteral("Clear session for <P old> on computer name \"WS-old\"?"));
        QCOMPARE(messages.requests().first().title, QStringLiteral("Select Carefully:"));
        // LIST joins the remaining ids in sorted order, so "own,recent" shows that exactly the old
        // row was deleted.
        QCOMPARE(db.scalar("SELECT LIST(SESSION_ID, ',') FROM (SELECT SESSION_ID FROM USER_SESSIONS ORDER BY 1)")
                     .toString(),
                 QStringLiteral("own,recent"));
        // The grid is re-read after the deletion, dropping to two rows.
        QCOMPARE(grid->model()->rowCount(), 2);
    }

    void theListIsReadAgainWhileOpen()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        SessionManagerWindow form(*dm.qSessions);
        form.show();
        auto *grid = form.findChild<QTableView *>("grdSessions");
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(!form.findChild<QPushButton *>("btnClearSession")->isEnabled());
        // An empty list disables the clear button and shows the no-connections label.
        QVERIFY(form.findChild<QWidget *>("lblNoConnections")->isVisible());
        form.btnClearSessionClick(); // an empty list: nothing
        QVERIFY(messages.requests().isEmpty());

        QVERIFY(addRow(db, "late", 200, 1));
        // Calling refreshList directly stands in for waiting on the timer.
        form.refreshList(); // the 10-second tick
        QCOMPARE(grid->model()->rowCount(), 1);
        QVERIFY(grid->isVisible());
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QVERIFY(form.findChild<QPushButton *>("btnClearSession")->isEnabled());
    }

    void theConnectionsListShowsTheServersAttachments()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        ConnectedUsersDialog list(db.connectionName());
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("Active User Connections"));
        const QString text = list.findChild<QPlainTextEdit *>("mmo1")->toPlainText();
        // The text is numbered from "1) ", and the whole text is printed if the check fails.
        QVERIFY2(text.startsWith("1) ") && text.contains(" connected today at "), qPrintable(text));
    }
};

ZQX_TEST_CLASS(TestSessionManagerWindow)
#include "tst_sessionmanagerwindow.moc"
