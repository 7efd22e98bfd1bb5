/*
 * Checks how session-wide settings and records are read, defaulted, written back and reset, using
 * the test registry and Firebird test databases. Per-user options are written into the registry
 * first, a `SettingsState` is read, and each field is compared with the expected value. Agency
 * profile and reconciliation-mode tests read through a `Dataset`, and each one checks afterwards
 * that the query was left inactive. The user settings file is deleted before and after each test,
 * and the session globals are reset after each one, so no test sees another test's stored options.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataServices.h"
#include "core/app/Symcript.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::TestDatabase;

namespace {

// The registry key under which every option in these tests is stored and read back.
const QString kOptions = QString::fromLatin1(RunTimeOptions);

// Stores an option the way the preferences do: integers as integers, the rest
// as text; an invalid value leaves the option missing.
void storeOption(const QString &name, const QVariant &value)
{
    // An invalid QVariant is how the data rows express "missing", so nothing is written and the
    // reader must fall back to its default.
    if (!value.isValid())
        return;
    // The registry type is chosen from the variant: `QVariant(5)` is stored as rdInteger, while
    // `QVariant("NO")` or `QVariant("  ")` is stored as rdString.
    SetRegistryData(rrUser, kOptions, name, value, value.typeId() == QMetaType::Int ? rdInteger : rdString);
}

// Reads an option back as text, so a test can see what the code under test wrote into the
// registry.
QString storedOption(const QString &name)
{
    QVariant v;
    GetRegistryData(rrUser, kOptions, name, v);
    return v.toString();
}

// Maps a global's name from a data row to the matching `SettingsState` field. An unknown name
// gives an invalid QVariant, so a misspelled row fails its QCOMPARE instead of passing by
// accident.
QVariant globalValue(const SettingsState &s, const QString &global)
{
    if (global == "HidePendingReminderOn") return s.HidePendingReminderOn;
    if (global == "PlayCommentBeepOn") return s.PlayCommentBeepOn;
    if (global == "InfoBarWithPopup") return s.InfoBarWithPopup;
    if (global == "CallLogHotKeyOn") return s.CallLogHotKeyOn;
    if (global == "XDateReminderMonth") return s.XDateReminderMonth;
    if (global == "XDateRemindersOn") return s.XDateRemindersOn;
    if (global == "CalendarRetentionDays") return s.CalendarRetentionDays;
    if (global == "CalendarAutoDelete") return s.CalendarAutoDelete;
    if (global == "CalendarDeleteUser") return s.CalendarDeleteUser;
    if (global == "EmailSenderSetting") return s.EmailSenderSetting;
    if (global == "ShutdownTime") return s.ShutdownTime;
    if (global == "QualityAssuranceOn") return s.QualityAssuranceOn;
    if (global == "QAWarningsOn") return s.QAWarningsOn;
    if (global == "BirthdayRemindersOn") return s.BirthdayRemindersOn;
    if (global == "BrowserSetting") return s.BrowserSetting;
    return {};
}

// Adds one CONFIG row whose value is scrambled with `ScrambleText`, so the loader under test has
// to unscramble it. The key comes from the GEN_CONFIG_ID generator.
bool insertConfig(TestDatabase &db, const QString &item, const QString &clearValue)
{
    QSqlQuery q(db.database());
    // The comma expression inside `&&` binds both values only after prepare succeeds, and the
    // function's result is then the result of `exec`.
    return q.prepare("INSERT INTO CONFIG (PK_ID, ITEM_NAME, ITEM_VALUE) VALUES (GEN_ID(GEN_CONFIG_ID, 1), :N, :V)")
           && (q.bindValue(":N", item), q.bindValue(":V", ScrambleText(clearValue)), q.exec());
}

} // namespace

// Every slot works on process-wide globals such as `Settings`, `Session`, `grUser` and `grAgent`,
// which is why cleanup calls `ResetSessionState`.
class TestSessionState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }
    // Deleting the user settings file leaves the registry without any stored option before each
    // test starts.
    void init() { QFile::remove(SettingsStore::filePath(SettingsRoot::User)); }
    // Runs after every test, even a failed one, so stored options and session globals cannot leak
    // into the next test.
    void cleanup()
    {
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        ResetSessionState();
    }

    // Each row gives the registry value name, what is stored there, which global to inspect and
    // the value it must end with.
    void settingFollowsStoredValue_data()
    {
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QVariant>("stored"); // invalid: missing
        QTest::addColumn<QString>("global");
        QTest::addColumn<QVariant>("expected");
        const QVariant missing;
        QTest::newRow("pending reminder missing") << "HidePendingReminder" << missing << "HidePendingReminderOn" << QVariant(true);
        QTest::newRow("pending reminder NO") << "HidePendingReminder" << QVariant("NO") << "HidePendingReminderOn" << QVariant(false);
        // The off text is matched case-sensitively: "no" is not "NO", so the option stays on.
        QTest::newRow("only exactly NO is off") << "HidePendingReminder" << QVariant("no") << "HidePendingReminderOn" << QVariant(true);
        QTest::newRow("comment beep NO") << "Play Comment Beep" << QVariant("NO") << "PlayCommentBeepOn" << QVariant(false);
        // This option uses "N" as its off text, while the other yes/no options use "NO".
        QTest::newRow("info bar N") << "InfoBar With Popup" << QVariant("N") << "InfoBarWithPopup" << QVariant(false);
        QTest::newRow("info bar NO is not its off text") << "InfoBar With Popup" << QVariant("NO") << "InfoBarWithPopup" << QVariant(true);
        QTest::newRow("call log hot-key NO") << "Enable Call Log Hot-Key" << QVariant("NO") << "CallLogHotKeyOn" << QVariant(false);
        QTest::newRow("x-date month stored") << "XDate Reminder Month" << QVariant(5) << "XDateReminderMonth" << QVariant(5);
        // `ReadUserSettings` is given a fixed date of 10 December, and with no stored month the
        // default it derives for that date is 0.
        QTest::newRow("x-date month missing in December") << "XDate Reminder Month" << missing << "XDateReminderMonth" << QVariant(0);
        QTest::newRow("x-date reminders NO") << "XDate Reminder Enabled" << QVariant("NO") << "XDateRemindersOn" << QVariant(false);
        QTest::newRow("retention missing") << "Calendar Event Retention" << missing << "CalendarRetentionDays" << QVariant(14);
        QTest::newRow("retention stored") << "Calendar Event Retention" << QVariant(30) << "CalendarRetentionDays" << QVariant(30);
        QTest::newRow("auto delete missing") << "Calendar Automatic Delete" << missing << "CalendarAutoDelete" << QVariant("NO");
        QTest::newRow("auto delete stored") << "Calendar Automatic Delete" << QVariant("YES") << "CalendarAutoDelete" << QVariant("YES");
        QTest::newRow("delete user stored") << "Calendar Delete User" << QVariant("ABC") << "CalendarDeleteUser" << QVariant("ABC");
        QTest::newRow("email sender missing") << "Email Sender" << missing << "EmailSenderSetting" << QVariant("Default");
        // Text made only of blanks counts as missing, so the default "Default" is used.
        QTest::newRow("email sender blank") << "Email Sender" << QVariant("  ") << "EmailSenderSetting" << QVariant("Default");
        QTest::newRow("email sender stored") << "Email Sender" << QVariant("ZQX") << "EmailSenderSetting" << QVariant("ZQX");
        // A stored hour H gives a shutdown time of H:30:00.001, so 22 gives 22:30:00.001.
        QTest::newRow("shutdown hour 22") << "Shutdown Hour" << QVariant(22) << "ShutdownTime" << QVariant(QTime(22, 30, 0, 1));
        QTest::newRow("shutdown hour missing") << "Shutdown Hour" << missing << "ShutdownTime" << QVariant(QTime(23, 30, 0, 1));
        // An hour outside 0–23 falls back to the default hour of 23, exactly as if nothing were
        // stored.
        QTest::newRow("shutdown hour out of the day") << "Shutdown Hour" << QVariant(25) << "ShutdownTime" << QVariant(QTime(23, 30, 0, 1));
        QTest::newRow("quality assurance NO") << "Quality Assurance" << QVariant("NO") << "QualityAssuranceOn" << QVariant(false);
        QTest::newRow("qa warnings NO") << "QA Warnings" << QVariant("NO") << "QAWarningsOn" << QVariant(false);
        QTest::newRow("birthday NO") << "Birthday Reminder" << QVariant("NO") << "BirthdayRemindersOn" << QVariant(false);
        // An empty stored browser counts as missing and gives "Chromium".
        QTest::newRow("browser blank") << "Browser" << QVariant("") << "BrowserSetting" << QVariant("Chromium");
        QTest::newRow("browser stored") << "Browser" << QVariant("Other") << "BrowserSetting" << QVariant("Other");
    }

    // Runs once per row of the `_data` function above.
    void settingFollowsStoredValue()
    {
        QFETCH(QString, valueName);
        QFETCH(QVariant, stored);
        QFETCH(QString, global);
        QFETCH(QVariant, expected);
        storeOption(valueName, stored);
        SettingsState settings;
        // Start from the opposite of every default, so a missing value must be
        // replaced by its default rather than left alone.
        settings.HidePendingReminderOn = settings.PlayCommentBeepOn = settings.InfoBarWithPopup = false;
        settings.CalendarRetentionDays = -1;
        settings.EmailSenderSetting = settings.BrowserSetting = QStringLiteral("stale");
        // The startup switches are read before the user settings, the same order the program uses.
        ReadStartupSwitches(settings);
        // The fixed date keeps the month default the same whichever day the test runs.
        ReadUserSettings(settings, QDate(2026, 12, 10));
        // `globalValue` returns a QVariant, so the type must match as well: the shutdown row
        // compares a QTime and the month rows compare an int.
        QCOMPARE(globalValue(settings, global), expected);
    }

    // Reading the settings writes "letterhead" only while the option is absent; a value already
    // stored is left as it is.
    void letterStyleIsWrittenOnlyWhenMissing()
    {
        SettingsState settings;
        ReadUserSettings(settings);
        // The first read happens with no stored option at all, because `init` deleted the settings
        // file.
        QCOMPARE(storedOption("Letter Style"), QStringLiteral("letterhead"));
        storeOption("Letter Style", QStringLiteral("plain"));
        // A second read must not overwrite the "plain" stored just before it.
        ReadUserSettings(settings);
        QCOMPARE(storedOption("Letter Style"), QStringLiteral("plain"));
    }

    // Each row gives what "QA Warnings Off" holds, whether warnings end up on, and what "QA
    // Warnings" must hold afterwards.
    void qaWarningsOffRule_data()
    {
        QTest::addColumn<QVariant>("warningsOff");
        QTest::addColumn<bool>("expectedOn");
        QTest::addColumn<QString>("expectedStored");
        // An integer is stored with rdInteger, which is what keeps the warnings off.
        QTest::newRow("suspension date kept") << QVariant(20261231) << false << "NO";
        // With no "QA Warnings Off" value, the rule turns warnings on and writes "YES" back to the
        // registry.
        QTest::newRow("deleted suspension turns them on") << QVariant() << true << "YES";
        QTest::newRow("no integer turns them on") << QVariant("later") << true << "YES";
    }

    // The check before the rule runs proves that the rule, not `ReadUserSettings`, is what turns
    // the warnings on.
    void qaWarningsOffRule()
    {
        QFETCH(QVariant, warningsOff);
        QFETCH(bool, expectedOn);
        QFETCH(QString, expectedStored);
        storeOption("QA Warnings", QStringLiteral("NO"));
        storeOption("QA Warnings Off", warningsOff);
        SettingsState settings;
        ReadUserSettings(settings);
        QVERIFY(!settings.QAWarningsOn);
        // The rule changes both the in-memory flag and the stored "QA Warnings" option.
        ApplyQAWarningsOffRule(settings);
        QCOMPARE(settings.QAWarningsOn, expectedOn);
        QCOMPARE(storedOption("QA Warnings"), expectedStored);
    }

    // The rows show that blank or empty name parts are left out and the remaining parts are joined
    // with single spaces.
    void agencyFullName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("fullName");
        QTest::newRow("all three") << "Ann" << "B." << "Cole" << "Ann B. Cole";
        QTest::newRow("no middle name") << "Ann" << "" << "Cole" << "Ann Cole";
        // A middle name made only of spaces is treated the same as an empty one.
        QTest::newRow("blank middle name") << "Ann" << "  " << "Cole" << "Ann Cole";
        QTest::newRow("no first name") << "" << "B." << "Cole" << "B. Cole";
        QTest::newRow("last name only") << "" << "" << "Cole" << "Cole";
    }

    // The profile comes from scrambled CONFIG rows, found in any letter case.
    void agencyFullName()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, last);
        QFETCH(QString, fullName);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The lower-case "h2" shows that item names are matched in any case; the first, middle and
        // last names come from h2, H3 and H4.
        QVERIFY(insertConfig(db, "h2", first));
        QVERIFY(insertConfig(db, "H3", middle));
        QVERIFY(insertConfig(db, "H4", last));
        // `Dataset` runs on the test database's connection, so the loader reads exactly the rows
        // inserted above.
        Dataset query(db.connectionName());
        const AgencyProfile agent = LoadAgencyProfile(query);
        QCOMPARE(agent.FirstName, first);
        QCOMPARE(agent.FullName, fullName);
        // The loader closes its query before returning.
        QVERIFY(!query.isActive());
    }

    // Each CONFIG item is mapped to its profile field. "ZZ" is not read, and H2, which is not
    // inserted here, gives an empty first name.
    void agencyProfileReadsEveryItem()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The non-ASCII agency name checks that scrambling and unscrambling keep non-Latin-1 text
        // intact.
        const QList<QPair<QString, QString>> items{
            {"H1", "Cole & Söhne Insurance"}, {"H5", "LIC-9"}, {"H6", "1 Main St"}, {"H7", "PO Box 4"},
            {"H8", "Springfield"}, {"H9", "IL"}, {"HA", "62701"}, {"HB", "555-0100"}, {"HC", "555-0101"},
            {"HD", "AG1"}, {"C9", "office@example.com"}, {"ZZ", "other item"}};
        // One CONFIG row per pair, each scrambled by `insertConfig`.
        for (const auto &item : items)
            QVERIFY(insertConfig(db, item.first, item.second));
        Dataset query(db.connectionName());
        const AgencyProfile agent = LoadAgencyProfile(query);
        QCOMPARE(agent.Agency, QStringLiteral("Cole & Söhne Insurance"));
        QCOMPARE(agent.License, QStringLiteral("LIC-9"));
        QCOMPARE(agent.Street, QStringLiteral("1 Main St"));
        QCOMPARE(agent.Mailing, QStringLiteral("PO Box 4"));
        QCOMPARE(agent.Phone, QStringLiteral("555-0100"));
        QCOMPARE(agent.Fax, QStringLiteral("555-0101"));
        QCOMPARE(agent.Code, QStringLiteral("AG1"));
        QCOMPARE(agent.Email, QStringLiteral("office@example.com"));
        // CSZ is built as city, a comma and a space, the state, two spaces and the postal code:
        // "Springfield" + ", " + "IL" + "  " + "62701".
        QCOMPARE(agent.CSZ, QStringLiteral("Springfield, IL  62701"));
        QCOMPARE(agent.FirstName, QString()); // missing item
    }

    // An empty topic means no reconciliation row is inserted at all.
    void arReconciliationMode_data()
    {
        QTest::addColumn<QString>("topic"); // empty: no row
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("no row") << "" << "" << 2;
        QTest::newRow("stored 1") << "AR_Reconcilliation" << "1" << 1;
        QTest::newRow("topic in other case") << "ar_RECONCILLIATION" << "3" << 3;
        // A value that is not an integer falls back to the default mode of 2.
        QTest::newRow("not an integer") << "AR_Reconcilliation" << "manual" << 2;
    }

    // The topic name is matched in any case, as the "ar_RECONCILLIATION" row shows.
    void arReconciliationMode()
    {
        QFETCH(QString, topic);
        QFETCH(QString, value);
        QFETCH(int, expected);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The unrelated CardGroup row proves that the reader picks its own topic rather than the
        // first row of Z_LISTS.
        QVERIFY(db.exec("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (1, 'CardGroup', '7')"));
        if (!topic.isEmpty())
            QVERIFY(db.exec(QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (2, '%1', '%2')")
                                .arg(topic, value)));
        Dataset query(db.connectionName());
        // The mode is returned as an int, and the query is left inactive afterwards.
        QCOMPARE(ReadARReconciliationMode(query), expected);
        QVERIFY(!query.isActive());
    }

    // `ScopedUserDataDir` points the user data folder at a scratch directory for the length of
    // this test.
    void valFolderIsCreated()
    {
        zqx::test::ScopedUserDataDir data;
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scope(&messages);
        // On success `EnsureValFolder` returns true and shows no message.
        QVERIFY(EnsureValFolder());
        // `path()` ends in a separator, so appending "VAL" gives the folder inside it.
        QVERIFY(QFileInfo(data.path() + "VAL").isDir());
        QVERIFY(messages.requests().isEmpty());
    }

    // A plain file with the folder's name makes creating the folder fail, which drives the error
    // path.
    void valFolderThatCannotBeMadeIsReported()
    {
        zqx::test::ScopedUserDataDir data;
        QFile blocker(data.path() + "VAL");
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
        blocker.close();
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scope(&messages);
        // On failure the function returns false and shows exactly one error message with a fixed
        // title and text.
        QVERIFY(!EnsureValFolder());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Reinstall may be necessary."));
        QCOMPARE(messages.requests().first().text,
                 QStringLiteral("A needed folder named \"Val\" is missing, and could not be recreated. Try "
                                "reinstalling ZQX 3."));
        QCOMPARE(messages.requests().first().kind, int(mtError));
    }

    // Sets a field in each of the four global records, then checks that the reset restores each
    // one.
    void resetClearsEveryRecord()
    {
        grUser.bSMStext = true;
        grAgent.Agency = QStringLiteral("x");
        Session.AppCanRun = false;
        Session.UserPasswordList << QStringLiteral("A=1");
        Settings.ARReconciliationMode = 7;
        // `ResetSessionState` puts every global record back to its defaults.
        ResetSessionState();
        QVERIFY(!grUser.bSMStext);
        QVERIFY(grAgent.Agency.isEmpty());
        // The default of `AppCanRun` is true, so the reset sets it back to true rather than
        // clearing it.
        QVERIFY(Session.AppCanRun);
        QVERIFY(Session.UserPasswordList.isEmpty());
        // The reconciliation mode resets to 2, the same default that `ReadARReconciliationMode`
        // falls back to.
        QCOMPARE(Settings.ARReconciliationMode, 2);
    }

    // `UserRecord::Rights` is an array of member pointers whose index order is fixed: 0 is bNew,
    // 21 is bReportsManagement and 23 is bSMStext. Reordering the array would break anything that
    // addresses rights by index.
    void rightsInTheirOrder()
    {
        UserRecord user;
        // `.*` sets the field through the member pointer stored at that index.
        user.*UserRecord::Rights[0] = true;
        user.*UserRecord::Rights[21] = true;
        user.*UserRecord::Rights[23] = true;
        QVERIFY(user.bNew);
        QVERIFY(user.bReportsManagement);
        QVERIFY(user.bSMStext);
        // A right whose index was not set stays false, which shows that each index reaches only
        // its own field.
        QVERIFY(!user.bRenewalRept);
    }

    // The rows cover a case-insensitive prefix match, including non-ASCII letters, an empty prefix
    // and a prefix longer than the text.
    void startsText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("other case") << "smi" << "Smith" << true;
        // Case folding covers accented letters too: "MÜL" matches "müller".
        QTest::newRow("accented other case") << "MÜL" << "müller" << true;
        QTest::newRow("longer prefix") << "Smithers" << "Smith" << false;
        // An empty prefix matches any text.
        QTest::newRow("empty prefix") << "" << "Smith" << true;
        QTest::newRow("different") << "Smy" << "Smith" << false;
    }

    // Runs once per row of `startsText_data`.
    void startsText()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(AnsiStartsText(prefix, text), expected);
    }

    // Only digits and the decimal point are kept: "$1,234.50 e" becomes "1234.50", and text with
    // no digits becomes an empty QString.
    void realNumbersOnly()
    {
        // The letter "e" is dropped too, so an exponent is not kept.
        QCOMPARE(RealNumbersOnly(QStringLiteral("$1,234.50 e")), QStringLiteral("1234.50"));
        QCOMPARE(RealNumbersOnly(QStringLiteral("abc")), QString());
    }
};

// Registers the class with the test runner; the moc include below is needed because `Q_OBJECT` is
// declared in this .cpp file.
ZQX_TEST_CLASS(TestSessionState)
#include "tst_sessionstate.moc"
