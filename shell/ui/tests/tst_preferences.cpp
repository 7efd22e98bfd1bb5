/*
 * Tests the preferences dialog in its global and personal modes against a seeded test database,
 * along with the password-change helper and the permission check on opening the dialog. Each test
 * builds a World, which resets the globals, seeds two producers, logs in the first one as an
 * administrator and points DM at a fresh DataModule. Widgets are set directly, then OKBtnClick or
 * the Cancel button runs the dialog's save or discard path. Results are read back from the user
 * run-time options section, database tables and globals, and a second dialog checks that the
 * stored state loads again. init empties the options section before every test so no test sees
 * another's values.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/PasswordHash.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/db/SchemaUpgrader.h"
#include "platform/SettingsStore.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/PreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::shell;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Per-test fixture. Members are built in declaration order and destroyed in reverse, so the
// database exists before the DataModule and outlives it.
struct World
{
    TestDatabase db{TestDatabase::BaseSchema{}};
    RecordingMessageService messages;
    // Installs the recording service for the World's lifetime; it is declared after messages so
    // the pointer it holds is already valid.
    ScopedMessageService scope{&messages};
    std::unique_ptr<DataModule> dm;
    World()
    {
        // Clears any logged-in user and shell flags left by a previous test before this one seeds
        // its own.
        ResetSessionState();
        ResetShellGlobals();
        QSqlDatabase conn = db.database();
        // Brings the base schema up to date before any rows are inserted.
        ModifyDatabaseIfNeeded(conn);
        // One hash is shared by the database row, grUser.PW and the session password list, so all
        // three agree on the first producer's password.
        const QString hash = HashPassword(QStringLiteral("Secret1"));
        db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('HSH', 'Hal Shaw', 'F', '" + hash + "')");
        // The second producer has no password; the personal test ticks it in the ACORD contact
        // list.
        db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('JOP', 'Jo Park', 'F')");
        grUser.ProducerCode = QStringLiteral("HSH");
        grUser.ProducerName = QStringLiteral("Hal Shaw");
        grUser.PW = hash;
        grUser.bGlobalAdmin = true;
        grUser.bLocalAdmin = true;
        // Session entries take the form producer code, "=", hash.
        Session.UserPasswordList << QStringLiteral("HSH=") + hash;
        dm = std::make_unique<DataModule>(db.connectionName());
        // DM is a raw global into dm; the destructor body clears it before members are destroyed,
        // so DM never points at a freed module.
        DM = dm.get();
    }
    ~World() { DM = nullptr; }
    // Reads one named value from the user run-time options section. v starts invalid, so if the
    // call leaves it unset the result is an empty string.
    QString option(const char *name)
    {
        QVariant v;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QString::fromLatin1(name), v);
        return v.toString();
    }
};

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so every value the dialog writes starts out absent.
    void init()
    {
        platform::SettingsStore(platform::SettingsRoot::User).removeSection(QString::fromLatin1(RunTimeOptions));
    }

    // Page captions are compared in exact order; "Policy Missing Info Warning" appears in both
    // modes.
    void eachModeShowsItsPages()
    {
        World w;
        PreferencesDialog global(*w.dm, PreferencesMode::Global);
        QCOMPARE(global.pageCaptions(),
                 (QStringList{"Account Status", "Account User Defined", "Agency Info", "Calendar",
                              "Policy Missing Info Warning", "Policy User Defined", "Policy Premium Calc. (Auto Policies)",
                              "Policy premium vs Status", "A.R. Reconciliation"}));
        PreferencesDialog personal(*w.dm, PreferencesMode::Personal);
        QCOMPARE(personal.pageCaptions(),
                 (QStringList{"ACORD Contact", "Activity Log Default", "Background", "Birthday Reminders",
                              "Carrier Web Browser", "eMail Sender", "Internet Map Provider", "Logon Password",
                              "Pending Task Defaults", "Policy Missing Info Warning", "Word Processor",
                              "Info Bar Chime"}));
        QCOMPARE(personal.pgOptions->currentIndex(), 0);
        // Screenshots are taken only when the environment variable is set; the check passes
        // without them.
        if (!qEnvironmentVariableIsEmpty("ZQX_SCREENSHOT_DIR")) {
            for (PreferencesDialog *d : {&global, &personal}) {
                // Index 2 is "Agency Info" in the global list and index 3 is "Birthday Reminders"
                // in the personal list; the 20 ms wait gives the page time to paint before the
                // grab.
                d->pgOptions->setCurrentIndex(d == &global ? 2 : 3);
                d->show();
                QTest::qWait(20);
                d->grab().save(qEnvironmentVariable("ZQX_SCREENSHOT_DIR")
                               + (d == &global ? QStringLiteral("/prefs-global.png") : QStringLiteral("/prefs-personal.png")));
            }
        }
    }

    // The dialog lives in an inner block, so it is destroyed after OKBtnClick and before anything
    // is read back.
    void personalValuesRoundTrip()
    {
        World w;
        {
            PreferencesDialog d(*w.dm, PreferencesMode::Personal);
            // A fixed today makes the computed birthday reminder dates predictable.
            d.setToday(QDate(2026, 12, 20));
            d.RzCkListContacts->item(2)->setCheckState(Qt::Checked); // Jo Park
            d.edActivityLogDefault->setText(QStringLiteral("Office Visit"));
            d.chkShowBirthdayReminders->setChecked(true);
            d.rbWeekly->setChecked(true);
            d.cxspnedLeadTime->setValue(7);
            d.cboReminderDay->setCurrentIndex(1); // Monday
            d.rbInternetExplorer->setChecked(true);
            d.rbZQXeMail->setChecked(true);
            d.rgMaps[2]->setChecked(true);
            d.rbAlarmsAll->setChecked(true);
            d.rbTasksForOffice->setChecked(true);
            d.cboFutureTasks->setCurrentIndex(5);
            d.chkPolMissingInfo->setChecked(true);
            d.rbWord->setChecked(true);
            d.rbNoLetterhead->setChecked(true);
            d.rgSelectIB_Chime->setCurrentIndex(9); // no sound
            d.rbSolidColor->setChecked(true);
            d.lstColor1->setCurrentIndex(2);
            d.OKBtnClick();
        }
        QCOMPARE(w.option("ACORD Contact"), QStringLiteral("Jo Park"));
        QCOMPARE(w.option("Email Sender"), QStringLiteral("ZQX"));
        QCOMPARE(w.option("Alarms"), QStringLiteral("All"));
        QCOMPARE(w.option("Browser"), QStringLiteral("IE"));
        QCOMPARE(w.option("Word Processor"), QStringLiteral("WORD"));
        QCOMPARE(w.option("Letter Style"), QStringLiteral("Noletterhead"));
        QCOMPARE(w.option("HideARwarning"), QStringLiteral("1"));
        // Choosing chime index 9 stores an empty value, and the in-memory chime file is cleared to
        // match.
        QCOMPARE(w.option("InfoBar Chime"), QString());
        QCOMPARE(w.option("Background Style"), QStringLiteral("1"));
        // Sunday the 20th, Monday, lead 7: the window starts on the 28th.
        QCOMPARE(w.option("Birthday Reminder Batch Begins"), QStringLiteral("2026-12-28"));
        // The start date is stored as the day after the set today.
        QCOMPARE(w.option("Birthday Reminder Start"), QStringLiteral("2026-12-21"));
        QCOMPARE(Shell.InfoBarChimeFile, QString());
        QCOMPARE(Settings.EmailSenderSetting, QStringLiteral("ZQX"));

        // A fresh dialog must restore every control from storage; item 0 staying unchecked shows
        // that only the ticked contact was saved.
        PreferencesDialog again(*w.dm, PreferencesMode::Personal);
        QCOMPARE(again.RzCkListContacts->item(2)->checkState(), Qt::Checked);
        QCOMPARE(again.RzCkListContacts->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(again.edActivityLogDefault->text(), QStringLiteral("Office Visit"));
        QVERIFY(again.chkShowBirthdayReminders->isChecked());
        QCOMPARE(again.cboReminderDay->currentIndex(), 1);
        QVERIFY(again.rbInternetExplorer->isChecked());
        QVERIFY(again.rbZQXeMail->isChecked());
        QVERIFY(again.rgMaps[2]->isChecked());
        QVERIFY(again.rbAlarmsAll->isChecked());
        QVERIFY(again.rbTasksForOffice->isChecked());
        QCOMPARE(again.cboFutureTasks->currentIndex(), 5);
        QVERIFY(again.chkPolMissingInfo->isChecked());
        QVERIFY(again.rbWord->isChecked());
        QVERIFY(again.rbNoLetterhead->isChecked());
        QCOMPARE(again.rgSelectIB_Chime->currentIndex(), 9);
        QVERIFY(again.rbSolidColor->isChecked());
        QCOMPARE(again.lstColor1->currentIndex(), 2);
    }

    // Global values are kept in database tables and the CONFIG row, not just in the options
    // section.
    void globalValuesRoundTripThroughTheDatabase()
    {
        World w;
        {
            PreferencesDialog d(*w.dm, PreferencesMode::Global);
            d.edUserChk[0]->setText(QStringLiteral("Has pool"));
            d.edUserTxt[4]->setText(QStringLiteral("Referred by"));
            d.edAgency->setText(QStringLiteral("Cole & Sons Insurance"));
            d.edCity->setText(QStringLiteral("Dover"));
            d.edState->setText(QStringLiteral("DE"));
            d.edZip->setText(QStringLiteral("19901"));
            d.edtEmail->setText(QStringLiteral("office@cole.test"));
            d.rbNoCalculation->setChecked(true);
            d.rbStatusDoesNotAffect->setChecked(true);
            d.rgAR_Recillation->setCurrentIndex(4);
            // The entry is found by its text, so the test does not depend on where "30" sits in
            // the list.
            d.cboRetentionPeriod->setCurrentIndex(d.cboRetentionPeriod->findText(QStringLiteral("30")));
            d.ckAutoEventDelete->setChecked(true);
            d.rbDeleteAll->setChecked(true);
            d.OKBtnClick();
        }
        // Checkbox caption 0 is stored under bUser1 and text caption 4 under sUser5, each field
        // number being the index plus one.
        QCOMPARE(w.db.scalar("SELECT CAPTION FROM USERDEFINEDCAPTIONS WHERE FIELDNAME = 'bUser1'").toString(),
                 QStringLiteral("Has pool"));
        QCOMPARE(w.db.scalar("SELECT CAPTION FROM USERDEFINEDCAPTIONS WHERE FIELDNAME = 'sUser5'").toString(),
                 QStringLiteral("Referred by"));
        QCOMPARE(w.db.scalar("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'AR_Reconcilliation'").toString(),
                 QStringLiteral("4"));
        // Choosing no calculation is stored as "NO".
        QCOMPARE(w.db.scalar("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'AutoVehPremCalc'").toString(),
                 QStringLiteral("NO"));
        // The profile is kept scrambled.
        const QString stored = w.db.scalar("SELECT ITEM_VALUE FROM CONFIG WHERE ITEM_NAME = 'H1'").toString();
        QVERIFY(!stored.isEmpty());
        QVERIFY(stored != QStringLiteral("Cole & Sons Insurance"));
        QCOMPARE(grAgent.Agency, QStringLiteral("Cole & Sons Insurance"));
        // City, state and zip are joined as "city, state" followed by two spaces and the zip.
        QCOMPARE(grAgent.CSZ, QStringLiteral("Dover, DE  19901"));
        // Choosing delete-all is stored as "All Users".
        QCOMPARE(w.option("Calendar Delete User"), QStringLiteral("All Users"));
        QCOMPARE(w.option("Calendar Event Retention"), QStringLiteral("30"));
        QVERIFY(!Shell.AutoVehiclePremiumCalc);
        QVERIFY(!Shell.StatusChangesPremium);

        // Session state is cleared and settings are reread, so the second dialog loads from
        // storage rather than from memory.
        ResetSessionState();
        ReadUserSettings(Settings);
        PreferencesDialog again(*w.dm, PreferencesMode::Global);
        QCOMPARE(again.edUserChk[0]->text(), QStringLiteral("Has pool"));
        QCOMPARE(again.edUserTxt[4]->text(), QStringLiteral("Referred by"));
        QCOMPARE(again.edAgency->text(), QStringLiteral("Cole & Sons Insurance"));
        QCOMPARE(again.edtEmail->text(), QStringLiteral("office@cole.test"));
        QVERIFY(again.rbNoCalculation->isChecked());
        QVERIFY(again.rbStatusDoesNotAffect->isChecked());
        QCOMPARE(again.rgAR_Recillation->currentIndex(), 4);
        QCOMPARE(again.cboRetentionPeriod->currentText(), QStringLiteral("30"));
        QVERIFY(again.ckAutoEventDelete->isChecked());
        QVERIFY(again.rbDeleteAll->isChecked());
    }

    // Changes followed by Cancel must leave both options absent from the user section.
    void cancelWritesNothing()
    {
        World w;
        {
            PreferencesDialog d(*w.dm, PreferencesMode::Personal);
            d.rbSolidColor->setChecked(true);
            d.rgSelectIB_Chime->setCurrentIndex(9);
            d.CancelBtn->click();
        }
        QVERIFY(!RegistryValueExists(QString::fromLatin1(RunTimeOptions), QStringLiteral("Background Style")));
        QVERIFY(!RegistryValueExists(QString::fromLatin1(RunTimeOptions), QStringLiteral("InfoBar Chime")));
    }

    // The login column holds the password that must verify against the stored hash once the change
    // attempt is over.
    void passwordChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("login"); // the password that works afterwards
        QTest::newRow("wrong current password is refused")
            << "Secret2" << "Quick Fox1" << "Quick Fox1" << int(PasswordChange::WrongCurrent) << "Secret1";
        // An empty current password is refused before any other check, and the old password still
        // works.
        QTest::newRow("current one required") << "" << "Quick Fox1" << "Quick Fox1"
                                              << int(PasswordChange::CurrentRequired) << "Secret1";
        // The confirmation differs only in letter case, which counts as a mismatch.
        QTest::newRow("confirmation differs") << "Secret1" << "Quick Fox1" << "Quick fox1"
                                              << int(PasswordChange::Mismatch) << "Secret1";
        // Q and a trailing blank are part of the password as typed.
        QTest::newRow("changed") << "Secret1" << "Quick Fox1 " << "Quick Fox1 " << int(PasswordChange::Changed)
                                 << "Quick Fox1 ";
    }
    // ChangePassword is called directly with the row's values; the dialog only shows that its
    // fields accept typed text.
    void passwordChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(int, result);
        QFETCH(QString, login);
        World w;
        PreferencesDialog d(*w.dm, PreferencesMode::Personal);
        d.pwOld->setText(current);
        d.pwNew1->setText(new1);
        d.pwNew2->setText(new2);
        // Typing a character proves the field takes keyboard input; the text is then restored to
        // new1 before use.
        QTest::keyClicks(d.pwNew1, QStringLiteral("Q"));
        QVERIFY(d.pwNew1->text().endsWith(QLatin1Char('Q')));
        d.pwNew1->setText(new1);
        const PasswordChange change =
            ChangePassword(w.db.connectionName(), QStringLiteral("HSH"), current, new1, new2);
        QCOMPARE(int(change.result), result);
        const QString stored = w.db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'HSH'").toString();
        QVERIFY(VerifyPassword(login, stored));
        // After a successful change, the trimmed form must fail, which shows the trailing blank
        // was kept.
        if (result == PasswordChange::Changed)
            QVERIFY(!VerifyPassword(login.trimmed(), stored));
    }

    // Empty new passwords plus a confirmation callback that returns true request removal, which is
    // allowed only for a global administrator.
    void removingAPasswordNeedsAnAdministrator()
    {
        World w;
        grUser.bGlobalAdmin = false;
        PasswordChange change = ChangePassword(w.db.connectionName(), QStringLiteral("HSH"), QStringLiteral("Secret1"),
                                               {}, {}, [] { return true; });
        QCOMPARE(change.result, PasswordChange::RemoveNotAllowed);
        // After the refusal the stored hash is still present.
        QVERIFY(!w.db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'HSH'").toString().isEmpty());
        grUser.bGlobalAdmin = true;
        change = ChangePassword(w.db.connectionName(), QStringLiteral("HSH"), QStringLiteral("Secret1"), {}, {},
                                [] { return true; });
        QCOMPARE(change.result, PasswordChange::Removed);
        // After a successful removal the PW column is NULL, not an empty string.
        QVERIFY(w.db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'HSH'").isNull());
    }

    // A non-administrator asking for global preferences gets exactly one message, titled
    // "Permission Denied".
    void withoutTheRightNoWindow()
    {
        World w;
        grUser.bGlobalAdmin = false;
        ShowPreferences(*w.dm, PreferencesMode::Global, nullptr);
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().title, QStringLiteral("Permission Denied"));
    }
};

ZQX_TEST_CLASS(TestPreferences)
#include "tst_preferences.moc"
