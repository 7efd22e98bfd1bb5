/*
 * Tests the login dialog against a test database holding three producers, together with the
 * session state it fills in. LoginWorld inserts the users, builds the DataModule, copies each code
 * and stored password into Session.UserPasswordList as the start-up does, and makes dialogs whose
 * beeps are recorded and whose countdown timer is stopped. Tests then fill the User and Password
 * fields, call the click and timer handlers directly and check the outcome, the recorded messages
 * and beeps, the stored passwords and the USER_SESSIONS rows. Session state, the session tracker
 * and the user settings file are global, so cleanup resets all three after every test.
 */
#include "LoginFixture.h"
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/ui/LoginDialog.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// A login over a test database with three users: a hashed password, a
// legacy clear one and an empty one, as the start-up leaves the list.
struct LoginWorld
{
    // Declared before messages and scope, so the database exists first and is destroyed last.
    TestDatabase db{TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl()};
    RecordingMessageService messages;
    // Installs the recording service for as long as the world lives; messages is declared before
    // scope, so it is built before the scope and outlives it.
    ScopedMessageService scope{&messages};
    std::unique_ptr<DataModule> dm;
    QList<LoginDialog::Beep> beeps;

    LoginWorld()
    {
        // HSH has a hashed password and BNEW 'Y', LGC a clear "tiger", and EMP an empty password.
        db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, BNEW) VALUES ('HSH', 'Hal Shaw', "
                "'F', '" + HashPassword("Secret1") + "', 'Y')");
        db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('LGC', 'Lee Gray', 'F', "
                "'tiger')");
        db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('EMP', 'Em Pty', 'F', '')");
        dm = std::make_unique<DataModule>(db.connectionName());
        // Gives the module its connection to the test database only after the rows are in place.
        zqx::test::connectAgainToTestDatabase(*dm, db);
        QSqlQuery q(db.database());
        q.exec("SELECT PK_PRODUCERS, PW FROM PRODUCERS");
        // Each entry reads "CODE=PW", with the stored value as it is, whether hash, clear text or
        // empty.
        while (q.next())
            Session.UserPasswordList << q.value(0).toString() + "=" + q.value(1).toString();
        Session.WindowsUserName = GetWindowsUserName();
    }

    // Read on a connection of its own: the login closes the shared one.
    int sessionRows()
    {
        // The second connection is opened on first use and kept for later calls.
        if (other.isEmpty())
            other = db.openConnection();
        return db.scalar("SELECT COUNT(*) FROM USER_SESSIONS", other).toInt();
    }
    QString other;

    // The beeper records each beep in beeps instead of making a sound.
    std::unique_ptr<LoginDialog> dialog()
    {
        auto d = std::make_unique<LoginDialog>(*dm);
        d->setBeeper([this](LoginDialog::Beep beep) { beeps << beep; });
        d->setBlinkTimes(0, 0);
        // The test drives the countdown itself.
        d->findChild<QTimer *>("LoginTimer")->stop();
        return d;
    }

    // Adds an active session for this Windows user and computer, last seen the given number of
    // seconds ago by the database clock.
    void addSession(int secondsAgo)
    {
        QSqlQuery q(db.database());
        q.prepare("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) VALUES "
                  "('{other}', :U, :M, 'Y', DATEADD(-" + QString::number(secondsAgo) + " SECOND TO CURRENT_TIMESTAMP))");
        q.bindValue(":U", GetWindowsUserName());
        q.bindValue(":M", GetComputerName());
        q.exec();
    }
};

// Logs the missing object name before returning null, so a failing lookup is named in the output.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tracker, the remembered user in the settings file and the session state are global, so
    // each is reset before the next test.
    void cleanup()
    {
        delete CurrentSessionTracker;
        CurrentSessionTracker = nullptr;
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        ResetSessionState();
    }

    void theWindowHasItsControlsInTabOrder()
    {
        LoginWorld w;
        auto d = w.dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("ZQX Login"));
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(child<QPushButton>(*d, "OKBtn")->isDefault());
        QCOMPARE(child<QCheckBox>(*d, "chkRememberMe")->text(), QStringLiteral("Save User ID"));
        QCOMPARE(child<QProgressBar>(*d, "rzTimeoutProgess")->maximum(), 75);
        QVERIFY(child<QLabel>(*d, "lblEmptyPWwarning")->isHidden());
        QCOMPARE(child<QLineEdit>(*d, "Password")->echoMode(), QLineEdit::Password);
        d->btnShowPWClick();
        QCOMPARE(child<QLineEdit>(*d, "Password")->echoMode(), QLineEdit::Normal);
        d->btnShowPWClick();
        QCOMPARE(child<QLineEdit>(*d, "Password")->echoMode(), QLineEdit::Password);

        QStringList order;
        QWidget *start = child<QWidget>(*d, "User");
        QWidget *w2 = start;
        // Follows the focus chain from User and keeps the enabled widgets that take Tab focus; the
        // limit of 10 stops the loop if the chain never returns to User.
        do {
            if ((w2->focusPolicy() & Qt::TabFocus) && w2->isEnabled())
                order << w2->objectName();
            w2 = w2->nextInFocusChain();
        } while (w2 != start && order.size() < 10);
        QCOMPARE(order, QStringList({"User", "Password", "chkRememberMe", "OKBtn", "btnCancel"}));
    }

    void theUserIdIsTypedInUpperCase()
    {
        LoginWorld w;
        auto d = w.dialog();
        QLineEdit *user = child<QLineEdit>(*d, "User");
        QTest::keyClicks(user, "lgc");
        QCOMPARE(user->text(), QStringLiteral("LGC"));
        QCOMPARE(user->maxLength(), 30);
    }

    // Untouched, the dialog counts down from 75: a warning beep when 20 are
    // left, the bar red below that, and at 0 the program is told to end.
    void theCountdownEndsTheProgram()
    {
        LoginWorld w;
        auto d = w.dialog();
        // 54 ticks from 75 leave 21. The next tick, at 20, gives the warning beep while the bar
        // stays green; the one after, at 19, turns it red.
        for (int i = 0; i < 54; ++i)
            d->LoginTimerTimer();
        QCOMPARE(d->secondsLeft(), 21);
        QVERIFY(w.beeps.isEmpty());
        d->LoginTimerTimer();
        QCOMPARE(w.beeps, QList<LoginDialog::Beep>{LoginDialog::Beep::Warning});
        QCOMPARE(d->barColor(), QColor(0x54, 0xB0, 0x00));
        d->LoginTimerTimer();
        QCOMPARE(d->barColor(), QColor(255, 0, 0));
        QCOMPARE(child<QProgressBar>(*d, "rzTimeoutProgess")->value(), 19);

        // Typing starts it afresh.
        QTest::keyClicks(child<QLineEdit>(*d, "Password"), "t");
        QCOMPARE(d->secondsLeft(), 75);
        QCOMPARE(d->barColor(), QColor(0x54, 0xB0, 0x00));

        int removals = 0;
        // Counts calls to the module's flag-clearing hook; the timeout must call it once.
        w.dm->SetUSER_FLAGtoN = [&removals] { ++removals; };
        // Exactly 75 ticks bring the count from 75 to 0 and end the dialog as timed out.
        for (int i = 0; i < 75; ++i)
            d->LoginTimerTimer();
        QCOMPARE(d->outcome(), LoginOutcome::TimedOut);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(w.beeps.last(), LoginDialog::Beep::Error);
        QCOMPARE(removals, 1);
        QVERIFY(!Session.AppCanRun);
        QVERIFY(w.messages.requests().isEmpty());
        d->LoginTimerTimer(); // a late tick does nothing more
        QCOMPARE(removals, 1);
    }

    void aRememberedUserIdIsFilledIn()
    {
        LoginWorld w;
        // The stored lower-case "lgc" is shown upper-case, and focus starts in Password because
        // the user is already known.
        WriteRememberedUser(true, "pat", "lgc");
        auto d = w.dialog();
        d->show();
        QCOMPARE(child<QLineEdit>(*d, "User")->text(), QStringLiteral("LGC"));
        QVERIFY(child<QCheckBox>(*d, "chkRememberMe")->isChecked());
        QCOMPARE(d->focusWidget(), child<QWidget>(*d, "Password"));
        d->btnCancelClick();
    }

    void aWrongPasswordMayBeTriedAgain()
    {
        LoginWorld w;
        auto d = w.dialog();
        child<QLineEdit>(*d, "User")->setText("HSH");
        // Differs from "Secret1" only in case and is refused, so the comparison is case-sensitive.
        child<QLineEdit>(*d, "Password")->setText("secret1");
        d->OKBtnClick();
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().text, QStringLiteral("Invalid Password or User ID."));
        QCOMPARE(w.beeps, QList<LoginDialog::Beep>{LoginDialog::Beep::Warning});
        // A result of 0 means the dialog stays open with both buttons usable for another attempt.
        QCOMPARE(d->result(), 0);
        QVERIFY(child<QPushButton>(*d, "OKBtn")->isEnabled());
        QVERIFY(child<QPushButton>(*d, "btnCancel")->isEnabled());

        child<QLineEdit>(*d, "Password")->setText("Secret1");
        d->OKBtnClick();
        QCOMPARE(d->outcome(), LoginOutcome::Granted);
        QCOMPARE(grUser.ProducerCode, QStringLiteral("HSH"));
        QVERIFY(grUser.bNew);
        // The password list is cleared once the login succeeds.
        QVERIFY(Session.UserPasswordList.isEmpty()); // not kept after the login
    }

    void aLegacyClearPasswordWorksOnceAndIsThenAHash()
    {
        LoginWorld w;
        {
            auto d = w.dialog();
            // The user is typed in lower case, so this also checks that the field's upper-casing
            // feeds the lookup.
            QTest::keyClicks(child<QLineEdit>(*d, "User"), "lgc");
            child<QLineEdit>(*d, "Password")->setText("tiger");
            d->OKBtnClick();
            QCOMPARE(d->outcome(), LoginOutcome::Granted);
        }
        const QString stored = w.db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'LGC'").toString();
        QVERIFY(IsPasswordHash(stored));
        // The next start reads the hash, and the same password still works.
        delete CurrentSessionTracker;
        CurrentSessionTracker = nullptr;
        Session.UserPasswordList = QStringList{"LGC=" + stored};
        auto d = w.dialog();
        child<QLineEdit>(*d, "User")->setText("LGC");
        child<QLineEdit>(*d, "Password")->setText("tiger");
        d->OKBtnClick();
        QCOMPARE(d->outcome(), LoginOutcome::Granted);
        // The hash stays unchanged, so a password that is already hashed is not written again.
        QCOMPARE(w.db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'LGC'").toString(), stored);
    }

    // A user stored without a password is not let in with an empty one, and
    // no password is stored for him by the attempt.
    void aUserWithoutPasswordIsNotLetIn()
    {
        LoginWorld w;
        auto d = w.dialog();
        d->show();
        child<QLineEdit>(*d, "User")->setText("EMP");
        // No password is typed, so the empty input meets EMP's empty stored value.
        d->OKBtnClick();
        QVERIFY(d->outcome() != LoginOutcome::Granted);
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().text, QStringLiteral("Invalid Password or User ID."));
        QCOMPARE(w.db.scalar("SELECT COALESCE(PW, '') FROM PRODUCERS WHERE PK_PRODUCERS = 'EMP'").toString(), QString());
        QVERIFY(child<QPushButton>(*d, "OKBtn")->isEnabled());
    }

    // Each refused attempt after the first few waits longer before the next
    // may be made.
    void failedAttemptsWaitLonger_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("second") << 2 << 0;
        // The first two failures wait nothing; from the third the wait starts at 1000 ms, doubles
        // each time and stops at 30000 ms.
        QTest::newRow("third") << 3 << 1000;
        QTest::newRow("fourth") << 4 << 2000;
        QTest::newRow("fifth") << 5 << 4000;
        QTest::newRow("capped") << 12 << 30000;
    }
    void failedAttemptsWaitLonger()
    {
        QFETCH(int, failures);
        QFETCH(int, waitMs);
        QCOMPARE(LoginDialog::FailureWaitMs(failures), waitMs);
    }
    void theDialogWaitsAfterRepeatedFailures()
    {
        LoginWorld w;
        auto d = w.dialog();
        QList<int> waits;
        d->setFailureWait([&](int ms) { waits << ms; });
        child<QLineEdit>(*d, "User")->setText("HSH");
        for (int attempt = 0; attempt < 4; ++attempt) {
            child<QLineEdit>(*d, "Password")->setText("wrong");
            d->OKBtnClick();
        }
        // Four failures call the wait hook only for the third and fourth, so waits of 0 ms are
        // never passed to it.
        QCOMPARE(waits, (QList<int>{1000, 2000}));
        QCOMPARE(w.messages.requests().size(), 4);
        child<QLineEdit>(*d, "Password")->setText("Secret1");
        d->OKBtnClick();
        QCOMPARE(d->outcome(), LoginOutcome::Granted);
    }

    // A live session of this Windows user on this computer refuses the
    // login; one not seen for two heartbeats does not.
    void duplicateSessions_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("refused");
        QTest::newRow("live") << 20 << true;
        // 20 seconds counts as live and 180 seconds as stale.
        QTest::newRow("stale") << 180 << false;
    }
    void duplicateSessions()
    {
        QFETCH(int, secondsAgo);
        QFETCH(bool, refused);
        LoginWorld w;
        w.addSession(secondsAgo);
        auto d = w.dialog();
        child<QLineEdit>(*d, "User")->setText("HSH");
        child<QLineEdit>(*d, "Password")->setText("Secret1");
        d->OKBtnClick();
        QCOMPARE(d->outcome(), refused ? LoginOutcome::DuplicateSession : LoginOutcome::Granted);
        QCOMPARE(Session.AppCanRun, !refused);
        if (refused) {
            QCOMPARE(w.messages.requests().size(), 1);
            const MessageRequest box = w.messages.requests().first();
            QCOMPARE(box.title, QStringLiteral("DUPLICATE SESSION DETECTED"));
            QCOMPARE(box.caption, QStringLiteral("ZQX: INFORMATION"));
            QCOMPARE(box.buttons, TaskDialogButtons(tcbClose));
            QVERIFY(box.text.contains("Click \"Help > Manage User Sessions\"\nFind and clear the duplicate session."));
            // The other session's row is still there and no new one was added; the count is read
            // on the second connection.
            QCOMPARE(w.sessionRows(), 1);
        } else {
            QVERIFY(w.messages.requests().isEmpty());
            // A granted login leaves a session tracker set up.
            QVERIFY(CurrentSessionTracker);
        }
    }

    void cancelWritesNothing()
    {
        LoginWorld w;
        WriteRememberedUser(true, "pat", "lgc");
        bool cancelled = false;
        // ShowLogin opens the dialog modally, and the driver presses its Cancel button.
        zqx::test::ModalDriver driver([&cancelled](QWidget *modal) {
            if (auto *cancel = modal->findChild<QPushButton *>("btnCancel")) {
                cancel->click();
                cancelled = true;
            }
        });
        QCOMPARE(ShowLogin(*w.dm), LoginOutcome::Cancelled);
        QVERIFY(cancelled);
        QVERIFY(!driver.timedOut());
        // Cancel leaves the remembered user in place and adds no session row and no message.
        QVERIFY(ReadRememberedUser().remembered);
        QCOMPARE(w.sessionRows(), 0);
        QVERIFY(w.messages.requests().isEmpty());
    }
};

ZQX_TEST_CLASS(TestLoginDialog)
#include "tst_logindialog.moc"
