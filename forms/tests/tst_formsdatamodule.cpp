/*
 * Tests FormsDataModule: starting up from launch arguments and stored user settings, the string
 * helpers it exposes, and its work on saved forms, lenders, field mappings, the insured source and
 * the form list. Each test makes a Fixture. The Fixture seeds a test database with kRows, points
 * this user's connection settings at it, registers a named connection and supplies a Platform
 * whose callbacks count beeps, report fixed fonts and redirect temporary files. module() builds
 * the data module lazily, so a test can add rows, files or settings before startUp runs. Messages
 * go to a RecordingMessageService shared by all the tests and emptied in init.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/db/DatabaseConnection.h"
#include "core/app/Registry.h"
#include "core/app/Symcript.h"
#include "forms/FormsDataModule.h"
#include "forms/FormsText.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// True only when the file opened and all of the content was written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Seed data: household 1 with a padded first name and a nine-digit zip; its policy 101 in DETA;
// lender 7 with padded fourth line; one field mapping for form 0025. Three list rows: 0025 exists
// and is selected, 0024 exists but is not selected, 0001 is selected but has no blank form. Saved
// form 50 for client 1 has a carriage return and line feed inside its name and two stored values.
const QStringList kRows = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, MIDDLENAME, ZIP) VALUES (1, 'A', 'Baker', ' Ann ', '', '12345-6789')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'A', 'AUTO-101')",
    "INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4) "
    "VALUES (7, 'First Bank', 'PO Box 1', 'Loan Dept', 'Springfield, IL', ' 62701 ')",
    "INSERT INTO ACORD_ZQX_MAP (PK_ID, FK_ACORD_FORM_TABLE, FK_ACORD_FORM_FIELD, ZQX_TABLE_NAME, ZQX_FIELD_NAME) "
    "VALUES (1, '0025', 'NmdInsdFullNmA', 'HOUSEHOLD', 'LASTNAME')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) VALUES ('0025', '25', 'Liability', 'Y', 'Y')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) VALUES ('0024', '24', 'Property', 'Y', 'N')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) VALUES ('0001', '1', 'Loss', 'N', 'Y')",
    "INSERT INTO ACORD_FORMS (PK_ID, FORM_NAME, FORM_NUMBER, ZQX_CLIENT_ID, ZQX_POLICY_TYPE, TIME_CREATED) "
    "VALUES (50, 'Liability' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Cover', '25', 1, 'DETA', CURRENT_TIMESTAMP)",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) VALUES (501, 50, 'NmdInsdFullNmA', 'Ann Baker')",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) VALUES (502, 50, 'PolPolNumIdA', 'AUTO-101')",
};

// Points this user's connection settings at the test database.
void pointSettingsAt(const TestDatabase &db)
{
    // Host, alias and port are written to the user section, so the module's connection reads them
    // instead of any real settings.
    SetRegistryData(rrUser, "Data Connection", "Host", QStringLiteral("EMBEDDED"), rdString);
    SetRegistryData(rrUser, "Data Connection", "Alias", db.filePath(), rdString);
    SetRegistryData(rrUser, "Data Connection", "Port", QStringLiteral("3050"), rdString);
}

// Eight launch arguments in order: account key, policy key, sub-record key, policy table, user
// code, a settings file name, lender key and database alias. launchFromTheMainProgram checks all
// but the settings file name against the module's fields.
QStringList fullLaunch(const TestDatabase &db)
{
    return {"1", "101", " ", "DETA", "ABC", "ZQX3.INI", "7", db.filePath()};
}

struct Fixture
{
    // Members are constructed in declaration order before this body runs, so the database and the
    // scoped user data folder both exist before settings are written into that folder.
    Fixture()
        : db(TestDatabase::BaseSchema{}, kRows)
    {
        pointSettingsAt(db);
        addFirebirdConnection(connection);
        test::writeInstallSettings(QStringLiteral("a"), QStringLiteral("p"));
        paths::setProgramDir(programDir.path());
        // The callback counts beeps through this, so the Fixture must outlive any use of platform
        // by the module.
        platform.beep = [this] { ++beeps; };
        // Only one font is reported, and it is not among the preferred fonts, so startup falls
        // back as in the "none installed" row of chooseFormFont.
        platform.installedFonts = [] { return QStringList{"DejaVu Sans"}; };
        platform.tempRoot = temp.path();
    }
    // The module is destroyed first, while its connection is still registered. The connection is
    // fetched without being opened, closed and then removed, and the program folder is cleared so
    // later tests do not inherit it.
    ~Fixture()
    {
        dm.reset();
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        paths::setProgramDir({});
    }
    // The first call constructs the module on the shared connection name and later calls return
    // the same object.
    FormsDataModule &module()
    {
        if (!dm)
            dm = std::make_unique<FormsDataModule>(connection);
        return *dm;
    }
    QString connection = QStringLiteral("forms_dm");
    TestDatabase db;
    test::ScopedUserDataDir data;
    QTemporaryDir programDir;
    QTemporaryDir temp;
    FormsDataModule::Platform platform;
    int beeps = 0;
    // Stays empty until module() is first called.
    std::unique_ptr<FormsDataModule> dm;
};

} // namespace

class TestFormsDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so every test sees only the messages it
    // caused.
    void init() { m_messages.clear(); }

    // Zero arguments gives the message without a beep; one or four arguments give the message and
    // one beep.
    void launchWithTooFewArguments_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("beeps");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("four") << 4 << 1;
    }
    void launchWithTooFewArguments()
    {
        QFETCH(int, count);
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        // Keeps only the first count arguments of a full launch.
        const QStringList arguments = fullLaunch(f.db).mid(0, count);
        QVERIFY(!f.module().startUp(arguments, f.platform));
        QTEST(f.beeps, "beeps");
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("Must be launched by ZQX Orvello 3."));
        QCOMPARE(shown.at(0).caption, QStringLiteral("ERROR"));
        // A refused launch leaves the module marked as not launched from the main program.
        QVERIFY(!f.module().LaunchedFromMain);
    }

    // Five to seven arguments carry no alias, so the connection fails.
    void launchWithoutAlias_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("five") << 5;
        QTest::newRow("seven") << 7;
    }
    // The alias is the eighth argument, so with five or seven arguments the connection fails with
    // a message naming the host, and nothing beeps.
    void launchWithoutAlias()
    {
        QFETCH(int, count);
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        QVERIFY(!f.module().startUp(fullLaunch(f.db).mid(0, count), f.platform));
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("Unable to connect to the database at EMBEDDED. The Firebird Server "
                                                  "may not be running or the Host computer may be off-line."));
        QCOMPARE(f.beeps, 0);
    }

    void launchFromTheMainProgram()
    {
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        // A file left in the temporary forms folder shows whether startup empties that folder.
        QVERIFY(QDir(f.temp.path()).mkpath("ACORD_Forms"));
        QVERIFY(writeFile(f.temp.filePath("ACORD_Forms/left-over.pdf"), "x"));
        // These settings drive UseCompanionMailer, the upper-cased HideDocManWarning and the blank
        // font name that startup has to replace.
        SetRegistryData(rrUser, "Run-Time Options", "Email Sender", QStringLiteral("ZQX"), rdString);
        SetRegistryData(rrUser, "Run-Time Options", "HideDocManWarning", QStringLiteral("yes"), rdString);
        SetRegistryData(rrUser, "Run-Time Options", "ACORD Font Name", QStringLiteral(" "), rdString);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        QVERIFY2(m_messages.requests().isEmpty(), qPrintable(m_messages.requests().value(0).text));
        QVERIFY(dm.LaunchedFromMain);
        QCOMPARE(dm.AccountKey, QStringLiteral("1"));
        QCOMPARE(dm.PolicyKey, QStringLiteral("101"));
        QCOMPARE(dm.SubRecordKey, QStringLiteral(" "));
        QCOMPARE(dm.PolicyTable, QStringLiteral("DETA"));
        QCOMPARE(dm.UserCode, QStringLiteral("ABC"));
        QCOMPARE(dm.LenderKey, QStringLiteral("7"));
        QCOMPARE(dm.DBAlias, f.db.filePath());
        QVERIFY(dm.UseCompanionMailer);
        QCOMPARE(dm.HideDocManWarning, QStringLiteral("YES"));
        // The embedded database is local: its documents lie beside it.
        QCOMPARE(dm.DocManFolder, QFileInfo(f.db.filePath()).absolutePath() + QStringLiteral("/DocMan/"));
        // Ten construction types, each stored as code=description; index 3 is the masonry entry.
        QCOMPARE(dm.ConstructionTypes.size(), 10);
        QCOMPARE(dm.ConstructionTypes.at(3), QStringLiteral("MN=Masonry, Non-combustible"));
        QCOMPARE(dm.SupplementStart, 4);
        // The temporary folder is this user's own and was emptied.
        QCOMPARE(dm.AcordTempFolder, f.temp.path() + QStringLiteral("/ACORD_Forms/"));
        QVERIFY(!QFile::exists(f.temp.filePath("ACORD_Forms/left-over.pdf")));
        // A blank font name is replaced by the fallback and written back.
        QCOMPARE(dm.AcordFontName, QStringLiteral("Arial"));
        // No font size was set, so the size expected here is "10".
        QCOMPARE(dm.AcordFontSize, QStringLiteral("10"));
        QVariant stored;
        // Reading the setting back shows that the fallback font was written back to the settings,
        // not only held in memory.
        GetRegistryData(rrUser, "Run-Time Options", "ACORD Font Name", stored);
        QCOMPARE(stored.toString(), QStringLiteral("Arial"));
    }

    // With the list file present the updater runs on this program's database
    // (its alias as the second argument); the list file is its to delete.
    void runsTheFormsListUpdater_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::newRow("office") << false;
        QTest::newRow("cloud") << true;
    }
    void runsTheFormsListUpdater()
    {
        QFETCH(bool, cloud);
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        const QString record = f.programDir.filePath("quillet-arguments.txt");
        QVERIFY(writeFile(f.programDir.filePath("Quillet"),
                          "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/quillet-arguments.txt\"\nexit 1\n"));
        // Owner read, write and execute permission lets the script run.
        QFile(f.programDir.filePath("Quillet")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(writeFile(f.programDir.filePath("ACORDFormList.txt"), "0024\t24\tName\t\n"));
        if (cloud)
            qputenv("ZQXCloud", "1");
        const bool started = f.module().startUp(fullLaunch(f.db), f.platform);
        qunsetenv("ZQXCloud");
        QVERIFY(started);
        QCOMPARE(f.module().CloudMode, cloud);
        if (cloud) {
            QVERIFY(!QFile::exists(record));
        } else {
            QFile file(record);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // In office mode the script received exactly two arguments: a fixed first word and
            // this database's alias.
            QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("ZQXAcord\n") + f.db.filePath() + "\n");
        }
        // The updater failed (or did not run): the list stays for the next start.
        QVERIFY(QFile::exists(f.programDir.filePath("ACORDFormList.txt")));
    }

    // Profile values are stored scrambled in CONFIG by ScrambleText, so startup has to unscramble
    // them. The second item is empty, so the full name is built from the remaining non-blank
    // parts.
    void readsTheAgencyProfile()
    {
        Fixture f;
        for (const auto &[item, value] : QList<std::pair<QString, QString>>{
                 {"H1", "Best Agency"}, {"h2", ""}, {"H3", "Q"}, {"H4", "Smith"}, {"H8", "Springfield"},
                 {"H9", "IL"}, {"HA", "62701"}}) {
            QSqlQuery q(f.db.database());
            q.prepare("INSERT INTO CONFIG (ITEM_NAME, ITEM_VALUE) VALUES (:N, :V)");
            q.bindValue(":N", item);
            q.bindValue(":V", ScrambleText(value));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        QCOMPARE(dm.Agency.Agency, QStringLiteral("Best Agency"));
        QCOMPARE(dm.Agency.FullName, QStringLiteral("Q Smith"));
        // City, state and zip are joined as "City, ST" followed by two spaces and the zip.
        QCOMPARE(dm.Agency.CSZ, QStringLiteral("Springfield, IL  62701"));
    }

    void agencyFullName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("full");
        QTest::newRow("all") << "Ann" << "Q" << "Ann Q Smith";
        QTest::newRow("first only") << "Ann" << " " << "Ann Smith";
        QTest::newRow("middle only") << "" << "Q" << "Q Smith";
        QTest::newRow("neither") << " " << "" << "";
    }
    // Blank parts are dropped, with a single space between the rest. When neither first nor middle
    // name is present, the result is empty rather than the last name alone.
    void agencyFullName()
    {
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QTEST(AgencyContactFullName(first, middle, QStringLiteral("Smith")), "full");
    }

    // The result follows the module's preference order, not the installed order: Palatino Linotype
    // wins although Tahoma is listed first. With no preferred font installed the result is Arial.
    void chooseFormFont_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("font");
        QTest::newRow("first preferred") << QStringList{"Tahoma", "Palatino Linotype"} << "Palatino Linotype";
        QTest::newRow("trebuchet spelled right") << QStringList{"Trebuchet MS", "Tahoma"} << "Trebuchet MS";
        QTest::newRow("segoe spelled right") << QStringList{"Segoe UI"} << "Segoe UI";
        QTest::newRow("none installed") << QStringList{"DejaVu Sans"} << "Arial";
    }
    void chooseFormFont()
    {
        QFETCH(QStringList, installed);
        QTEST(ChooseFormFont(installed), "font");
    }

    // A ten-character stored zip has its dash shown as a space. A letter code is upper-cased,
    // while other lengths and five-digit zips are shown unchanged.
    void zipDisplay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nine") << "12345-6789" << "12345 6789";
        QTest::newRow("postal code") << "k1a 0b1" << "K1A 0B1";
        QTest::newRow("other length") << "1234" << "1234";
        QTest::newRow("five") << "62701" << "62701";
    }
    void zipDisplay()
    {
        QFETCH(QString, stored);
        QTEST(ZipDisplayText(stored), "shown");
    }

    void stripsControlCharacters_data()
    {
        QTest::addColumn<bool>("lineBreaks");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<QString>("result");
        QTest::newRow("breaks kept") << true << false << "ab\r\nc";
        QTest::newRow("tabs kept") << false << true << "a\tbc";
        QTest::newRow("both dropped") << false << false << "abc";
    }
    void stripsControlCharacters()
    {
        QFETCH(bool, lineBreaks);
        QFETCH(bool, tabs);
        // The text holds a tab, a carriage return and line feed, a bell and the delete character.
        // The bell and delete are always removed, and the flags decide whether line breaks and
        // tabs survive.
        const QString text = QStringLiteral("a\tb\r\nc\a") + QChar(127);
        QTEST(StripControlCharsDM(text, lineBreaks, tabs), "result");
    }

    void householdsAndSavedForms()
    {
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        // Opening the households makes the launched account's record and its saved forms
        // available.
        dm.IBCtHouseholds.open();
        QCOMPARE(dm.PolicyNumber, QStringLiteral("AUTO-101"));
        QCOMPARE(dm.HouseholdFieldList.first(), QStringLiteral("TITLE=Title"));
        QVERIFY(dm.HouseholdFieldList.contains(QStringLiteral("FullName=Full Name")));
        QVERIFY(!dm.HouseholdFieldList.join(',').contains(QStringLiteral("COUNTY")));
        // FullName is a computed field that joins the trimmed first and last names of household 1.
        QCOMPARE(dm.IBCtHouseholds.field("FullName").asString(), QStringLiteral("Ann Baker"));
        // The displayed zip is reformatted while the stored value keeps its dash.
        QCOMPARE(dm.IBCtHouseholds.displayTextAt(0, dm.IBCtHouseholds.field("ZIP").index()),
                 QStringLiteral("12345 6789"));
        QCOMPARE(dm.IBCtHouseholds.field("ZIP").asString(), QStringLiteral("12345-6789"));
        QCOMPARE(dm.IBCqUsedForms.recordCount(), 1);
        // Saved form 50 belongs to a DETA policy, and its line of business reads "Auto".
        QCOMPARE(dm.IBCqUsedForms.field("LOB").asString(), QStringLiteral("Auto"));

        // A header without policy number or id takes the launched policy's
        // number and leaves the id empty.
        FormHeaderInfo header;
        header.fileName = QStringLiteral("25.XFDL");
        header.formNumber = QStringLiteral("25");
        header.formName = QStringLiteral("Liability");
        // The returned key must be positive; the query below reads that row back by its key.
        const qint64 id = dm.AddSavedFormHeader(header);
        QVERIFY(id > 0);
        QSqlQuery q(f.db.database());
        QVERIFY(q.exec(QStringLiteral("SELECT ZQX_CLIENT_POLICY_NUMBER, ZQX_POLICY_TYPE, ZQX_POLICY_ID, ZQX_CLIENT_ID "
                                      "FROM ACORD_FORMS WHERE PK_ID = %1").arg(id)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("AUTO-101"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("DETA"));
        QVERIFY(q.value(2).isNull());
        // The client id comes from the launch's account key, 1.
        QCOMPARE(q.value(3).toLongLong(), 1);
    }

    // Deleting a saved form removes its values and logs the deletion with
    // the line break of its name made a blank.
    void deletesASavedForm()
    {
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        dm.IBCtHouseholds.open();
        // Deletion acts on the saved form the query is positioned on, so the cursor is moved to
        // form 50 first.
        QVERIFY(dm.IBCqUsedForms.locate("PK_ID", 50));
        dm.DeleteSavedForm();
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACORD_FORMS WHERE PK_ID = 50").toInt(), 0);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACORD_DATA WHERE FK_ID = 50").toInt(), 0);
        // The logged description uses the stored name with its carriage return and line feed
        // turned into one blank.
        QCOMPARE(f.db.scalar("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                             "'Acord Form Deleted'")
                     .toString(),
                 QStringLiteral("Liability Cover deleted from Saved Forms."));
    }

    // When the values cannot be deleted the saved form stays whole.
    void failedDeletionKeepsTheSavedForm()
    {
        // A trigger raises an exception on every delete from ACORD_DATA, so the first step of the
        // deletion fails.
        Fixture f;
        QVERIFY(f.db.exec("CREATE EXCEPTION E_KEEP 'kept'"));
        QVERIFY(f.db.exec("CREATE TRIGGER KEEP_DATA FOR ACORD_DATA BEFORE DELETE AS BEGIN EXCEPTION E_KEEP; END"));
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        dm.IBCtHouseholds.open();
        QVERIFY(dm.IBCqUsedForms.locate("PK_ID", 50));
        // The failure reaches the caller as an exception, and afterwards the header row, both
        // values and the empty log show that nothing from the attempt remains.
        QVERIFY_THROWS_EXCEPTION(std::exception, dm.DeleteSavedForm());
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACORD_FORMS WHERE PK_ID = 50").toInt(), 1);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACORD_DATA WHERE FK_ID = 50").toInt(), 2);
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = 'Acord Form Deleted'")
                     .toInt(),
                 0);
    }

    void lenderAddressAndFieldMapping()
    {
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        // The same address object is reused across calls, which shows which fields each outcome
        // touches.
        LenderAddress address;
        address.name = QStringLiteral("unchanged");
        // A blank key returns false and leaves line1 empty.
        QVERIFY(!dm.GetLenderAddress(QStringLiteral(" "), address));
        QCOMPARE(address.line1, QString());
        // An unknown key returns false with line1 "Unknown" and does not touch name.
        QVERIFY(!dm.GetLenderAddress(QStringLiteral("99"), address));
        QCOMPARE(address.line1, QStringLiteral("Unknown"));
        QCOMPARE(address.name, QStringLiteral("unchanged"));
        QVERIFY(dm.GetLenderAddress(QStringLiteral("7"), address));
        QCOMPARE(address.name, QStringLiteral("First Bank"));
        QCOMPARE(address.line3, QStringLiteral("Springfield, IL"));
        // The fourth line is stored with blanks around the zip and comes back trimmed.
        QCOMPARE(address.line4, QStringLiteral("62701"));

        QString text;
        bool found = false;
        // Both the text and the found flag are output parameters; the text is produced even when
        // no mapping exists.
        dm.DescribeFieldMapping("0025", "NmdInsdFullNmA", text, found);
        QVERIFY(found);
        QCOMPARE(text, QStringLiteral("0025.NmdInsdFullNmA -> HOUSEHOLD.LASTNAME"));
        dm.DeleteFieldMapping("0025", "NmdInsdFullNmA");
        dm.DescribeFieldMapping("0025", "NmdInsdFullNmA", text, found);
        QVERIFY(!found);
        QCOMPARE(text, QStringLiteral("0025.NmdInsdFullNmA -> <none>"));
    }

    // The insured of a new form comes from this account's own saved forms
    // only, never from another client's form with the same policy number.
    void findsTheInsuredSource_data()
    {
        // Form 60 belongs to client 2 under the same policy number and must never be the source.
        // Without an own policy form, client 1's saved form 50 supplies "Ann Baker". With form 40,
        // form 24 takes "Ann B. Baker" from it, but a prior form with the same number 25 still
        // wins.
        QTest::addColumn<QString>("formNumber");
        QTest::addColumn<bool>("ownPolicyForm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        QTest::newRow("another policy") << "24" << false << "Insured acquired from prior form for another policy."
                                        << "Ann Baker";
        QTest::newRow("same form number") << "25" << false << "Insured name acquired from prior form 25."
                                          << "Ann Baker";
        QTest::newRow("this policy") << "24" << true << "Insured acquired from prior form for this policy."
                                     << "Ann B. Baker";
        QTest::newRow("same form number wins") << "25" << true << "Insured name acquired from prior form 25."
                                               << "Ann Baker";
    }
    void findsTheInsuredSource()
    {
        QFETCH(QString, formNumber);
        QFETCH(bool, ownPolicyForm);
        Fixture f;
        // Another client's form under the launched policy's number.
        QVERIFY(f.db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'A', 'Other')"));
        QVERIFY(f.db.exec("INSERT INTO ACORD_FORMS (PK_ID, FORM_NUMBER, ZQX_CLIENT_ID, ZQX_CLIENT_POLICY_NUMBER) "
                          "VALUES (60, '24', 2, 'AUTO-101')"));
        QVERIFY(f.db.exec("INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) "
                          "VALUES (601, 60, 'NmdInsdFullNmA', 'Other Client')"));
        if (ownPolicyForm) {
            QVERIFY(f.db.exec("INSERT INTO ACORD_FORMS (PK_ID, FORM_NUMBER, ZQX_CLIENT_ID, ZQX_CLIENT_POLICY_NUMBER) "
                              "VALUES (40, '1', 1, 'AUTO-101')"));
            QVERIFY(f.db.exec("INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) "
                              "VALUES (401, 40, 'NmdInsdFullNmA', 'Ann Baker Old')"));
            QVERIFY(f.db.exec("INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) "
                              "VALUES (402, 40, 'NmdInsdFullNmAA', 'Ann B. Baker')"));
        }
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        dm.IBCtHouseholds.open();
        QCOMPARE(dm.PolicyNumber, QStringLiteral("AUTO-101"));
        // Setting the address beforehand shows that applying a prior form overwrites it, here with
        // an empty value.
        dm.InsuredAddress1 = QStringLiteral("from the account");
        QTEST(dm.ApplyInsuredSource(formNumber), "message");
        QTEST(dm.InsuredName, "name");
        QCOMPARE(dm.InsuredAddress1, QString()); // the prior form has none
    }

    void insuredFromTheAccountWithoutSavedForms()
    {
        Fixture f;
        // With every saved form removed, the insured comes from the account and the name set below
        // is kept.
        QVERIFY(f.db.exec("DELETE FROM ACORD_DATA"));
        QVERIFY(f.db.exec("DELETE FROM ACORD_FORMS"));
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        dm.InsuredName = QStringLiteral("Ann Baker");
        QCOMPARE(dm.ApplyInsuredSource(QStringLiteral("25")), QStringLiteral("Insured acquired from Account info."));
        QCOMPARE(dm.InsuredName, QStringLiteral("Ann Baker"));
    }

    void formListShowsTheShortOrTheWholeList()
    {
        Fixture f;
        test::ScopedMessageService scoped(&m_messages);
        FormsDataModule &dm = f.module();
        QVERIFY(dm.startUp(fullLaunch(f.db), f.platform));
        // The short list shows only 0025, which is selected and has a blank form. 0024 is not
        // selected, and 0001 is selected but has no blank form.
        dm.ReopenFormList();
        QCOMPARE(dm.IBCqFormNames.recordCount(), 1); // 0001 has no blank form
        dm.SetShowAllForms(true);
        // Showing all forms adds 0024 but still leaves out 0001, which has no blank form.
        QCOMPARE(dm.IBCqFormNames.recordCount(), 2);
        dm.IBCqFormNames.first();
        QCOMPARE(dm.IBCqFormNames.field("PK_ID").asString(), QStringLiteral("0024"));
    }

private:
    // Shared by all test functions and cleared in init; each ScopedMessageService directs messages
    // here only for the test in which it lives.
    test::RecordingMessageService m_messages;
};

// The test class is declared in this source file, so its generated meta-object code is included
// right after.
ZQX_TEST_CLASS(TestFormsDataModule)
#include "tst_formsdatamodule.moc"
