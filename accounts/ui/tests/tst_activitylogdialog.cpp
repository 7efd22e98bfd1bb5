/*
 * Drives ActivityLogDialog against an ActivityLogFixture database. It checks rows through
 * f.newRows(), questions and warnings through f.messages, and follow-up requests through a
 * recording TaskHelperHooks. The pick helpers set a combo and emit activated themselves, as a
 * user's click would, because setCurrentIndex alone does not emit that signal. chooseOtherAccount
 * answers the account lookup modal through ModalDriver. Several tests touch process-wide state
 * (TaskGlobals, Session, the registry and the installed task helper hooks). Each test sets that
 * state before the dialog reads it, and uninstalls the hooks as soon as the action is done.
 */
#include "accounts/tests/ActivityLogFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/ActivityLogHooks.h"
#include "accounts/ui/ActivityLogDialog.h"
#include "core/app/Registry.h"
#include "accounts/TaskHelperHooks.h"
#include "core/ui/ListLookupDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::ActivityLogFixture;
using zqx::test::ModalDriver;

namespace {

// Stands in for the task dialog. It records each follow-up request and reports it done. It also
// copies TaskGlobals.ActivityLogAccountKey at the moment of the call, so the test can see which
// account was current while the follow-up opened.
class FollowupHooks : public TaskHelperHooks
{
public:
    ServiceResult openFollowupTask(const FollowupTaskRequest &request) override
    {
        followups << request;
        accountKeyAtOpening = TaskGlobals.ActivityLogAccountKey;
        return ServiceResult::Done;
    }
    QList<FollowupTaskRequest> followups;
    QString accountKeyAtOpening;
};

// Closes the member list on an item, as the user's click does.
void pickMember(ActivityLogDialog &dialog, int index)
{
    dialog.cboMembers->setCurrentIndex(index);
    Q_EMIT dialog.cboMembers->activated(index);
}

void pickUser(ActivityLogDialog &dialog, const QString &name)
{
    // A missing name gives -1, which clears the box rather than selecting another user.
    const int index = dialog.cboUser->findText(name);
    dialog.cboUser->setCurrentIndex(index);
    Q_EMIT dialog.cboUser->activated(index);
}

// Chooses the account of that key in the account list, or cancels it (0).
void chooseOtherAccount(ActivityLogDialog &dialog, qint64 key, bool *located)
{
    // Key 0 rejects the lookup; any other key is located by PK_ID, and whether it was found goes
    // back through located before OK is clicked.
    ModalDriver driver([key, located](QWidget *modal) {
        auto *lookup = qobject_cast<ListLookupDialog *>(modal);
        if (!lookup)
            return;
        if (key == 0) {
            lookup->reject();
            return;
        }
        *located = lookup->qListLookup->locate(QStringLiteral("PK_ID"), key);
        lookup->btnOK->click();
    });
    // Opens the account lookup that the driver above answers.
    dialog.btnChangeAccountsClick(true);
}

} // namespace

// The activity-log entry dialog writing diary rows over a real database.
class TestActivityLogDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesTheRowForTheChosenAccountAndMember_data()
    {
        // -1 skips the account change, and 0 opens it but cancels; "pick" -1 picks no member.
        QTest::addColumn<qint64>("otherAccount"); // -1: none; 0: lookup cancelled
        QTest::addColumn<int>("pick");            // -1: none
        QTest::addColumn<QString>("typed");       // typed after the pick
        QTest::addColumn<qint64>("account");
        QTest::addColumn<qint64>("member");
        QTest::addColumn<QString>("memberName");
        QTest::addColumn<QString>("header");
        // Picking item 1 on account 1 gives Zed Harper, member 15, under the Alice Harper header.
        QTest::newRow("member of the current account") << qint64(-1) << 1 << "" << qint64(1) << qint64(15)
                                                       << "Zed Harper" << "Alice Harper";
        QTest::newRow("member typed by hand") << qint64(-1) << -1 << "Walk In" << qint64(1) << qint64(0)
                                              << "Walk In" << "Alice Harper";
        // Alice (member 11) is picked, then " Jr" is appended; the edited name no longer matches a
        // member, so the row carries member 0.
        QTest::newRow("picked, then typed over") << qint64(-1) << 0 << " Jr" << qint64(1) << qint64(0)
                                                 << "Alice Harper Jr" << "Alice Harper";
        QTest::newRow("member of another account") << qint64(2) << 0 << "" << qint64(2) << qint64(13)
                                                   << "Kate Smithers" << "John Harris";
        // A cancelled lookup keeps account 1, and item 0 there is Alice Harper, member 11.
        QTest::newRow("other-account lookup cancelled") << qint64(0) << 0 << "" << qint64(1) << qint64(11)
                                                        << "Alice Harper" << "Alice Harper";
    }
    void writesTheRowForTheChosenAccountAndMember()
    {
        QFETCH(qint64, otherAccount);
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(qint64, account);
        QFETCH(qint64, member);
        QFETCH(QString, memberName);
        QFETCH(QString, header);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.dm->qActLog->open();
        const int before = f.dm->qActLog->recordCount();

        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        if (otherAccount >= 0) {
            // In the cancelled case nothing is located, so the flag starts true; for a real key
            // chooseOtherAccount must set it.
            bool located = otherAccount == 0;
            chooseOtherAccount(dialog, otherAccount, &located);
            QVERIFY(located);
        }
        if (pick >= 0)
            pickMember(dialog, pick);
        if (!typed.isEmpty()) {
            dialog.cboMembers->lineEdit()->setFocus();
            // Moves the cursor to the end so typed text is appended to the picked name instead of
            // replacing it.
            dialog.cboMembers->lineEdit()->end(false);
            QTest::keyClicks(dialog.cboMembers->lineEdit(), typed);
        }
        dialog.cboEvents->setEditText(QStringLiteral("Office Visit"));
        dialog.mmoNotes->setPlainText(QStringLiteral("Talked about the renewal."));
        QCOMPARE(dialog.lblAccountName->text(), header);
        dialog.btnLogOnly->click();

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const auto rows = f.newRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].account, account);
        QCOMPARE(rows[0].member, member);
        QCOMPARE(rows[0].memberName, memberName);
        QCOMPARE(rows[0].logType, QStringLiteral("Office Visit"));
        QCOMPARE(rows[0].notes, QStringLiteral("Talked about the renewal."));
        QCOMPARE(rows[0].producer, QStringLiteral("Ann Baker"));
        QVERIFY(rows[0].stamp.startsWith(QStringLiteral("ABC@")));
        // The entry time is stored without milliseconds.
        QCOMPARE(rows[0].time.time().msec(), 0);
        // The account's diary shows its own new entry at once.
        QCOMPARE(f.dm->qActLog->recordCount(), before + (account == 1 ? 1 : 0));
        // A complete entry asks nothing and warns of nothing.
        QVERIFY(f.messages.requests().isEmpty());
    }

    void anIncompleteEntryIsRefusedAndNothingWritten_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("member only") << false << "Office Visit" << "x" << "Member information is missing.";
        // Whitespace-only event and entry count as missing. Each further missing part is joined
        // with ",\r" and starts with a lower-case "and".
        QTest::newRow("blank event and entry") << true << " " << "  \n" << "Event information is missing,\rand log "
                                                                         "entry is missing.";
        QTest::newRow("everything") << false << "" << "" << "Member information is missing,\rand event information "
                                                            "is missing,\rand log entry is missing.";
    }
    void anIncompleteEntryIsRefusedAndNothingWritten()
    {
        QFETCH(bool, member);
        QFETCH(QString, event);
        QFETCH(QString, notes);
        QFETCH(QString, message);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        if (member)
            pickMember(dialog, 0);
        dialog.cboEvents->setEditText(event);
        dialog.mmoNotes->setPlainText(notes);
        // Both log buttons apply the same check; messages are cleared before each click so each
        // produces exactly one.
        for (QPushButton *button : {dialog.btnLogOnly, dialog.btnLogAndFU}) {
            f.messages.clear();
            button->click();
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().at(0).text, message);
            QCOMPARE(f.messages.requests().at(0).title, QStringLiteral("Incomplete"));
        }
        QVERIFY(f.newRows().isEmpty());
        // Result 0 (Rejected) means the dialog was never accepted.
        QCOMPARE(dialog.result(), 0);
    }

    // The database refuses the row: the dialog says so and stays open with
    // the entry, for both log buttons.
    void aRefusedEntryKeepsTheDialogOpen()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // The trigger raises an exception on every insert into ACTIVITYLOG, so any save fails.
        QVERIFY(f.db.exec(QStringLiteral("CREATE EXCEPTION E_NO_LOG 'no log'")));
        QVERIFY(f.db.exec(QStringLiteral("CREATE TRIGGER T_NO_LOG FOR ACTIVITYLOG BEFORE INSERT AS BEGIN "
                                         "EXCEPTION E_NO_LOG; END")));
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        pickMember(dialog, 0);
        dialog.cboEvents->setEditText(QStringLiteral("Office Visit"));
        dialog.mmoNotes->setPlainText(QStringLiteral("Talked about the renewal."));
        for (QPushButton *button : {dialog.btnLogOnly, dialog.btnLogAndFU}) {
            f.messages.clear();
            button->click();
            QCOMPARE(f.messages.requests().last().text, QStringLiteral("Activity log probably not saved"));
            QCOMPARE(dialog.result(), 0);
            // The entry text survives the failed save, so the user can retry.
            QCOMPARE(dialog.mmoNotes->toPlainText(), QStringLiteral("Talked about the renewal."));
        }
        QVERIFY(f.newRows().isEmpty());
    }

    void creditingAnotherUserAsksTwice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("credited");
        // The answer given to both questions decides who is credited.
        QTest::newRow("yes credits the chosen user") << int(mrYes) << "Carl Dean";
        QTest::newRow("no restores the current user") << int(mrNo) << "Ann Baker";
    }
    void creditingAnotherUserAsksTwice()
    {
        QFETCH(int, answer);
        QFETCH(QString, credited);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        QCOMPARE(dialog.cboUser->currentText(), QStringLiteral("Ann Baker"));
        pickMember(dialog, 0);
        dialog.mmoNotes->setPlainText(QStringLiteral("Quote"));
        // Every question asked from here on gets this answer.
        f.messages.setDefaultAnswer(answer);
        // Choosing another user asks once, and a No puts the current user back in the box.
        pickUser(dialog, QStringLiteral("Carl Dean"));
        QCOMPARE(dialog.cboUser->currentText(), credited);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().at(0).text,
                 QStringLiteral("Ann Baker is the current user. Do you really want to make this change?"));
        QCOMPARE(f.messages.requests().at(0).title, QStringLiteral("POSSIBLE E&O VIOLATION"));
        // Whatever the box holds when the entry is logged is checked again.
        dialog.cboUser->setCurrentIndex(dialog.cboUser->findText(QStringLiteral("Carl Dean")));
        f.messages.clear();
        dialog.btnLogOnly->click();
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().at(0).text,
                 QStringLiteral("Ann Baker is the current user. You are trying to credit this entry to Carl Dean. "
                                "Do you really want to do that?"));
        const auto rows = f.newRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].producer, credited);
    }

    void typedApostrophesBecomeBackQuotes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("member") << "cboMembers";
        QTest::newRow("activity") << "cboEvents";
        QTest::newRow("entry") << "mmoNotes";
    }
    void typedApostrophesBecomeBackQuotes()
    {
        QFETCH(QString, control);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        // Both edits start empty, so the only text is what gets typed.
        dialog.cboMembers->setEditText({});
        dialog.cboEvents->setEditText({});
        QWidget *target = dialog.findChild<QWidget *>(control);
        QVERIFY(target);
        // Keys for a combo go to its line edit.
        if (auto *box = qobject_cast<QComboBox *>(target))
            target = box->lineEdit();
        // The apostrophe is replaced key by key as it is typed.
        QTest::keyClicks(target, QStringLiteral("O'Neil"));
        const QString shown = qobject_cast<QLineEdit *>(target) ? qobject_cast<QLineEdit *>(target)->text()
                                                                  : dialog.mmoNotes->toPlainText();
        QCOMPARE(shown, QStringLiteral("O`Neil"));
    }

    void pastedApostrophesAreStoredAsBackQuotes()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogDialog dialog(*f.dm);
        dialog.show();
        // The dialog must be shown for the focus changes below to take effect.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.mmoNotes->setFocus();
        // setPlainText bypasses the key handling, so the apostrophes stay until the memo loses
        // focus.
        dialog.mmoNotes->setPlainText(QStringLiteral("Spoke with Mr. O'Neil's wife"));
        // Leaving the entry converts what was pasted.
        dialog.cboEvents->setFocus();
        QCOMPARE(dialog.mmoNotes->toPlainText(), QStringLiteral("Spoke with Mr. O`Neil`s wife"));
        // A member pasted by hand is stored the same way.
        dialog.cboMembers->setEditText(QStringLiteral("Pat O'Hara"));
        dialog.btnLogOnly->click();
        const auto rows = f.newRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].memberName, QStringLiteral("Pat O`Hara"));
        QCOMPARE(rows[0].notes, QStringLiteral("Spoke with Mr. O`Neil`s wife"));
    }

    void logAndFollowUpHandsTheEntryToTheTaskDialog()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        FollowupHooks hooks;
        // Installed process-wide and removed right after the click, so later tests do not reach
        // these hooks.
        setTaskHelperHooks(&hooks);
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        pickMember(dialog, 1);
        dialog.mmoNotes->setPlainText(QStringLiteral("Call back about the roof"));
        dialog.btnLogAndFU->click();
        setTaskHelperHooks(nullptr);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.newRows().size(), 1);
        QCOMPARE(hooks.followups.size(), 1);
        const FollowupTaskRequest &r = hooks.followups.at(0);
        QCOMPARE(r.caption, QStringLiteral("Follow-up task for Zed Harper"));
        QCOMPARE(r.description, QStringLiteral("Call back about the roof"));
        QCOMPARE(r.client, QStringLiteral("Zed Harper"));
        QCOMPARE(r.producer, QStringLiteral("Ann Baker"));
        // The client list holds the account's members, and the task is due the next day.
        QCOMPARE(r.clientNames, (QStringList{QStringLiteral("Alice Harper"), QStringLiteral("Zed Harper")}));
        QCOMPARE(r.dueDate, QDate::currentDate().addDays(1));
        // The account key was already "1" when the follow-up opened.
        QCOMPARE(hooks.accountKeyAtOpening, QStringLiteral("1"));
    }

    void theActivityStartsFromContextDefaultAndOpener_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QVariant>("userDefault"); // invalid: never stored
        QTest::addColumn<QString>("openerEvent");
        QTest::addColumn<QString>("expected");
        // With nothing stored the activity defaults to "Phone Conversation"; a stored "0" or ""
        // gives the blank item " ".
        QTest::newRow("never stored") << "" << QVariant() << "" << "Phone Conversation";
        QTest::newRow("stored default") << "" << QVariant("Office Visit") << "" << "Office Visit";
        QTest::newRow("default 0 is blank") << "" << QVariant("0") << "" << " ";
        QTest::newRow("empty default is blank") << "" << QVariant("") << "" << " ";
        // An EMAIL context overrides the stored default.
        QTest::newRow("e-mail") << "EMAIL" << QVariant("Office Visit") << "" << "e-mail Letter sent";
        QTest::newRow("invoice") << "Invoice" << QVariant() << "" << "Invoice";
        QTest::newRow("card") << "Texas Liability Card" << QVariant() << "" << "Texas Liability Card";
        // An event set by the opener overrides both the context and the default.
        QTest::newRow("opener wins") << "EMAIL" << QVariant("Office Visit") << "Condo Certificate(s) Printed"
                                     << "Condo Certificate(s) Printed";
    }
    void theActivityStartsFromContextDefaultAndOpener()
    {
        QFETCH(QString, context);
        QFETCH(QVariant, userDefault);
        QFETCH(QString, openerEvent);
        QFETCH(QString, expected);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Stored under the user's run-time options, where the dialog reads its default.
        if (userDefault.isValid())
            SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Activity Log Default"),
                            userDefault, rdString);
        // Both globals are consumed: the opener's event is cleared once FormShow runs, and the
        // context when the dialog closes.
        TaskGlobals.ActivityLogContext = context;
        Session.ActivityLogEvent = openerEvent;
        ActivityLogDialog dialog(*f.dm);
        dialog.FormShow();
        QCOMPARE(dialog.cboEvents->currentText(), expected);
        QCOMPARE(dialog.cboEvents->itemText(0), QStringLiteral(" "));
        QCOMPARE(dialog.cboEvents->itemText(1), QStringLiteral("Office Visit"));
        // The opener's event served this entry only.
        QVERIFY(Session.ActivityLogEvent.isEmpty());
        dialog.reject();
        QVERIFY(TaskGlobals.ActivityLogContext.isEmpty());
    }

    void thePolicyScreenAddsItsLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        // An auto-policy source, in any letter case, appends the policy and vehicle lines of
        // account 2; other sources leave the entry as it is.
        QTest::newRow("auto") << "frmAuto"
                              << "Called the carrier\nAuto Policy PA-100\nVehicle: 2019 Honda Accord (1HGCM82633A004352)";
        QTest::newRow("any case") << "FRMAUTO"
                                  << "Called the carrier\nAuto Policy PA-100\nVehicle: 2019 Honda Accord "
                                     "(1HGCM82633A004352)";
        QTest::newRow("financial adds nothing") << "frmFin" << "Called the carrier";
        QTest::newRow("no commercial policy here") << "frmComm" << "Called the carrier";
        QTest::newRow("main window") << "MainForm" << "Called the carrier";
    }
    void thePolicyScreenAddsItsLines()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Account 2's policy and vehicle queries must be open and current for their lines to be
        // read.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2));
        f.dm->qAuto->open();
        f.dm->qVeh->open();
        f.dm->qComm->open();
        ActivityLogDialog dialog(*f.dm);
        // Set before FormShow, which is where the lines are added.
        dialog.LaunchSource = source;
        dialog.mmoNotes->setPlainText(QStringLiteral("Called the carrier"));
        dialog.FormShow();
        QCOMPARE(dialog.mmoNotes->toPlainText(), expected);
        QCOMPARE(dialog.lblAccountName->text(), QStringLiteral("ABC Roofing"));
    }

    void theChangeAccountButtonWaitsForAnEmptyEntry()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogDialog dialog(*f.dm);
        // The change-account button is enabled only while the entry is empty.
        QVERIFY(dialog.btnChangeAccounts->isEnabled());
        dialog.mmoNotes->setPlainText(QStringLiteral("x"));
        QVERIFY(!dialog.btnChangeAccounts->isEnabled());
        dialog.mmoNotes->clear();
        QVERIFY(dialog.btnChangeAccounts->isEnabled());
        QVERIFY(dialog.pnlOtherAccount->isHidden());
        // Passing false shows the other-account panel without a lookup, widening the dialog to
        // 780.
        dialog.btnChangeAccountsClick(false);
        QVERIFY(!dialog.pnlOtherAccount->isHidden());
        QCOMPARE(dialog.width(), 780);
    }

    void headerText_data()
    {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("expected");
        // A QLabel would read a single & as a mnemonic, so it is doubled; a blank entity falls
        // back to first and last name.
        QTest::newRow("entity") << "Smith & Sons" << "Smith && Sons";
        QTest::newRow("person") << "  " << "Ann Lee";
    }
    void headerText()
    {
        QFETCH(QString, entity);
        QFETCH(QString, expected);
        QCOMPARE(ActivityLogEntry::HeaderText(entity, QStringLiteral("Ann"), QStringLiteral("Lee")), expected);
    }

    // The helpers reach the dialog through the hooks.
    void aCompletedTaskIsLoggedWithoutAMemberKey()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Account 4 is current, yet the row goes to account 1 with the Alice Harper header, so the
        // account comes from the completion call.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 4));
        ActivityLogHooks hooks(*f.dm);
        setTaskHelperHooks(&hooks);
        QStringList events;
        QString header;
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ActivityLogDialog *>(modal);
            if (!dialog)
                return;
            header = dialog->lblAccountName->text();
            for (int i = 0; i < dialog->cboEvents->count(); ++i)
                events << dialog->cboEvents->itemText(i);
            pickMember(*dialog, 0);
            dialog->btnLogOnly->click();
        });
        // Reaches the dialog through ActivityLogHooks; it offers only the blank item and "Task
        // Completed". It writes no member key even though a member was picked, and leaves the
        // context cleared.
        LogPendingCompletion(QStringLiteral("Alice Harper"), QStringLiteral("Carl Dean"),
                             QStringLiteral("Renew the policy"), 1);
        setTaskHelperHooks(nullptr);
        QVERIFY(driver.acted());
        QCOMPARE(header, QStringLiteral("Alice Harper"));
        QCOMPARE(events, (QStringList{QStringLiteral(" "), QStringLiteral("Task Completed")}));
        const auto rows = f.newRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].account, qint64(1));
        QCOMPARE(rows[0].member, qint64(0));
        QCOMPARE(rows[0].memberName, QStringLiteral("Alice Harper"));
        QCOMPARE(rows[0].logType, QStringLiteral("Task Completed."));
        QCOMPARE(rows[0].notes, QStringLiteral("Task originally assigned to Carl Dean completed.\n\nRenew the policy"));
        QVERIFY(TaskGlobals.ActivityLogContext.isEmpty());
    }

    void newEntryNeedsAMember()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Account 3 has no members, so a new entry is refused with only the MEMBER REQUIRED
        // message.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 3)); // Jane Harrison has no member
        f.dm->qMembers->open();
        NewActivityLogEntry(*f.dm, {}, 100);
        QCOMPARE(f.titles(), QStringList{QStringLiteral("MEMBER REQUIRED")});
    }
};

ZQX_TEST_CLASS(TestActivityLogDialog)
#include "tst_activitylogdialog.moc"
