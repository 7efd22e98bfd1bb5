/*
 * Exercises the forms dashboard, the form editor window, the signature and pick dialogs and the
 * certificate fill rules against a seeded test database. Each data-driven slot builds a Fixture,
 * which writes the seed rows, points the registry at the test database, copies shipped forms into
 * a temporary program folder and starts a FormsDataModule. The slot then installs the shared
 * RecordingMessageService for its own scope, so any question a widget asks is recorded and
 * answered from a queue. Answers must be queued before the action that asks. Pure layout and text
 * helpers are checked without a fixture.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/Registry.h"
#include "core/db/DatabaseConnection.h"
#include "forms/CertificateFills.h"
#include "forms/Dashboard.h"
#include "forms/FormFields.h"
#include "forms/FormsDataModule.h"
#include "forms/ui/FormEditorWindow.h"
#include "forms/ui/FormsDashboard.h"
#include "forms/ui/PickDialogs.h"
#include "forms/ui/SignatureDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// Seed data that the tests count on: households 1 and 2, one auto policy (101) for household 1,
// producer ABC, and three listed forms of which only 0030 starts on the short list. There is also
// saved form 60 for household 1, holding one text value and one boolean value.
const QStringList kRows = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, ADDRESS1, CITY, STATE, ZIP) "
    "VALUES (1, 'A', 'Baker', 'Ann', '12 Elm St', 'Springfield', 'IL', '62701 1234')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (2, 'A', 'Carter', 'Bo')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'A', 'AUTO-101')",
    "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME) VALUES ('ABC', 'Alice Brown')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
    "VALUES ('0025', '25', 'Certificate of Liability Cover', 'Y', 'N')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
    "VALUES ('0024', '24', 'Certificate of Property Cover', 'Y', 'N')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
    "VALUES ('0030', '30', 'Other', 'Y', 'Y')",
    "INSERT INTO ACORD_FORMS (PK_ID, FORM_FILENAME, FORM_NAME, FORM_NUMBER, ZQX_CLIENT_ID, ZQX_CLIENT_POLICY_NUMBER, "
    "TIME_CREATED) VALUES (60, '25.XFDL', 'Certificate of Liability Cover', '25', 1, 'AUTO-101', CURRENT_TIMESTAMP)",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE, BOOLEAN_VALUE) "
    "VALUES (601, 60, 'NmdInsdFullNmA', 'Ann Baker Stored', NULL)",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE, BOOLEAN_VALUE) "
    "VALUES (602, 60, 'GenLibOccIndA', NULL, 'Y')",
};

// Members are built in declaration order, so db already exists when the constructor body reads its
// file path. The destructor frees the data module first, then closes and removes the named
// connection, and finally resets the program folder.
struct Fixture
{
    // Extra statements run after the seed rows, so an UPDATE here can change seeded data, as the
    // empty short list test does.
    explicit Fixture(const QStringList &extra = {})
        : db(TestDatabase::BaseSchema{}, kRows + extra)
    {
        // Host, alias and port registry values steer the data connection to the embedded test
        // database file.
        SetRegistryData(rrUser, "Data Connection", "Host", QStringLiteral("EMBEDDED"), rdString);
        SetRegistryData(rrUser, "Data Connection", "Alias", db.filePath(), rdString);
        SetRegistryData(rrUser, "Data Connection", "Port", QStringLiteral("3050"), rdString);
        // The form font and size set here are what the editor test later expects on its fields.
        SetRegistryData(rrUser, "Run-Time Options", "ACORD Font Name", QStringLiteral("DejaVu Serif"), rdString);
        SetRegistryData(rrUser, "Run-Time Options", "ACORD Font Size", QStringLiteral("9"), rdString);
        // The connection is registered under the fixture's own name, which the destructor uses to
        // close and remove it.
        addFirebirdConnection(connection);
        test::writeInstallSettings(QStringLiteral("a"), QStringLiteral("p"));
        // The program folder holds the shipped forms.
        QDir(programDir.path()).mkpath(QStringLiteral("XFDL"));
        // Only forms 25, 24 and 1 are copied, and the editor tests open 25 and 24 from this copy.
        for (const char *name : {"25.xfdl", "24.xfdl", "1.xfdl"})
            QFile::copy(test::sourceDir() + QStringLiteral("/forms/XFDL/") + QLatin1String(name),
                        programDir.path() + QStringLiteral("/XFDL/") + QLatin1String(name));
        QFile::copy(test::sourceDir() + QStringLiteral("/forms/AcordLogoWhite.png"),
                    programDir.path() + QStringLiteral("/AcordLogoWhite.png"));
        // After this, program-relative paths resolve into the temporary folder until the
        // destructor clears the setting.
        paths::setProgramDir(programDir.path());
        // The platform hooks give a fixed font list and put the module's temporary files under the
        // fixture's own directory.
        platform.installedFonts = [] { return QStringList{"DejaVu Sans"}; };
        platform.tempRoot = temp.path();
        dm = std::make_unique<FormsDataModule>(connection);
        // The arguments name household 1, policy 101 in DETA, producer ABC and the test database
        // file. Every test checks the stored result before going on.
        started = dm->startUp({"1", "101", " ", "DETA", "ABC", "ZQX3.INI", "7", db.filePath()}, platform);
    }
    ~Fixture()
    {
        dm.reset();
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        paths::setProgramDir({});
    }
    // Runs a one-value query and converts the result to int, so a null result counts as 0.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    QString connection = QStringLiteral("forms_dashboard");
    TestDatabase db;
    test::ScopedUserDataDir data;
    QTemporaryDir programDir;
    QTemporaryDir temp;
    FormsDataModule::Platform platform;
    std::unique_ptr<FormsDataModule> dm;
    bool started = false;
};

// mkpath also succeeds when the folder already exists, so repeated runs write into the same place.
QString screenshotDir()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/zqx-forms-screens");
    QDir().mkpath(dir);
    return dir;
}

// The Base role is the text area background, which is how field highlight colours are checked.
QColor baseColour(QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

} // namespace

// A single message recorder is shared by all slots; init clears it before each test function so
// requests and queued answers never carry over.
class TestFormsDashboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_messages.clear(); }

    // With no form on the short list the dashboard shows all forms.
    void emptyShortListShowsAllForms()
    {
        // Clearing every FORM_SELECTED flag empties the short list, so opening the lists has to
        // fall back to all three forms.
        Fixture f({"UPDATE ACORD_FORM_LIST SET FORM_SELECTED = 'N'"});
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.show();
        dashboard.openLists();
        QVERIFY(dashboard.rbAllForms->isChecked());
        QVERIFY(f.dm->ShowAllForms);
        QCOMPARE(f.dm->IBCqFormNames.recordCount(), 3);
        // Column 2 shows in all forms mode and is hidden in short list mode, as the next test
        // checks.
        QVERIFY(!dashboard.grdForms->isColumnHidden(2));
        QCOMPARE(dashboard.windowTitle(), QStringLiteral("ZQX ACORD\u00AE Forms"));
        // The header labels show household 1, the account passed at startup.
        QCOMPARE(dashboard.findChild<QLabel *>("txtLASTNAME")->text(), QStringLiteral("Baker"));
        QCOMPARE(dashboard.findChild<QLabel *>("txtZIP")->text(), QStringLiteral("62701 1234"));
        // Resizing first gives the screenshot a fixed size.
        dashboard.resize(820, 600);
        QVERIFY(dashboard.grab().save(screenshotDir() + QStringLiteral("/dashboard.png")));
    }

    // Starts with the short list holding only 0030, then adds 0024 through all forms mode, so the
    // short list grows to two.
    void shortListAndClearing()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.openLists();
        QVERIFY(dashboard.rbShortList->isChecked());
        QCOMPARE(f.dm->IBCqFormNames.recordCount(), 1);
        QVERIFY(dashboard.grdForms->isColumnHidden(2));
        // In all forms a form is put on the short list at once.
        dashboard.rbAllForms->setChecked(true);
        QCOMPARE(f.dm->IBCqFormNames.recordCount(), 3);
        // locate moves the current record to 0024, and ToggleShortList works on that current
        // record.
        QVERIFY(f.dm->IBCqFormNames.locate("PK_ID", QStringLiteral("0024")));
        ToggleShortList(*f.dm);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORM_LIST WHERE FORM_SELECTED = 'Y' AND PK_ID = '0024'"), 1);
        dashboard.rbShortList->setChecked(true);
        QCOMPARE(f.dm->IBCqFormNames.recordCount(), 2);

        // "car" matches Carter and moves the household cursor to PK 2, while an unknown name
        // returns false.
        QVERIFY(FindAccount(*f.dm, QStringLiteral("car")));
        QCOMPARE(f.dm->IBCtHouseholds.field("PK_ID").asInteger(), 2);
        QVERIFY(!FindAccount(*f.dm, QStringLiteral("Nobody")));

        // The Yes answer is queued before the click because the confirmation is asked inside it.
        m_messages.queueAnswer(mrYes);
        dashboard.ClearShortListClick();
        QCOMPARE(m_messages.requests().last().caption, QStringLiteral("Question"));
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORM_LIST WHERE FORM_SELECTED = 'Y'"), 2); // 0024 and 0025
        // The visible list is requeried after clearing and matches the two flagged rows.
        QCOMPARE(f.dm->IBCqFormNames.recordCount(), 2);
    }

    // Delete asks first, then removes the values and writes the audit row.
    void deletesASavedFormWithItsAuditRow()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.openLists();
        // The second page is where the saved form is selected for deletion.
        dashboard.pgcForms->setCurrentIndex(1);
        // No leaves form 60 in place; only a later Yes removes it.
        m_messages.queueAnswer(mrNo);
        dashboard.DeleteSavedFormClick();
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORMS WHERE PK_ID = 60"), 1);
        m_messages.queueAnswer(mrYes);
        dashboard.DeleteSavedFormClick();
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORMS WHERE PK_ID = 60"), 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_DATA WHERE FK_ID = 60"), 0);
        // The audit row records producer ABC as the user and household 1 as the account.
        QCOMPARE(f.count("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = 'Acord Form Deleted' "
                         "AND USERID = 'ABC' AND FK_ID = 1"),
                 1);
        // The used forms query is refreshed after the delete and finds nothing left for household
        // 1.
        QVERIFY(f.dm->IBCqUsedForms.isEmpty());
    }

    void movesASavedFormToAnotherAccount()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.openLists();
        QCOMPARE(f.dm->IBCqUsedForms.recordCount(), 1);
        // Moving sets the form's client id to household 2, so household 1's used forms list
        // becomes empty.
        MoveSavedForm(*f.dm, 2);
        QCOMPARE(f.count("SELECT ZQX_CLIENT_ID FROM ACORD_FORMS WHERE PK_ID = 60"), 2);
        QVERIFY(f.dm->IBCqUsedForms.isEmpty());
        // The question text is built from the form number, form name and policy number in that
        // order.
        QCOMPARE(moveSavedFormQuestion("25", "Cert", "AUTO-101"),
                 QStringLiteral("Do you really want to move form 25, Cert, for policy AUTO-101 to a different account?"));
    }

    // Load stores the picture and sets the user's forms flag; remove clears it.
    void signatureLoadAndRemove()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        QTemporaryDir dir;
        // A small solid BMP is written to a temporary folder so that loadFile reads a real image
        // file.
        QImage picture(60, 10, QImage::Format_RGB32);
        picture.fill(Qt::black);
        const QString file = dir.filePath(QStringLiteral("sig.bmp"));
        QVERIFY(picture.save(file, "BMP"));
        {
            // Each dialog lives in its own scope so it is destroyed before the database is read.
            SignatureDialog dialog(*f.dm, SignatureDialog::Mode::Edit);
            QVERIFY(!dialog.btnLoad->isHidden());
            QVERIFY(dialog.loadFile(file));
            QVERIFY(!dialog.imgSignature->pixmap().isNull());
        }
        QFile bytes(file);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QSqlQuery q(f.db.database());
        QVERIFY(q.exec("SELECT SIGNATURE, BFORMS FROM PRODUCERS WHERE PK_PRODUCERS = 'ABC'"));
        QVERIFY(q.next());
        // The stored signature is the file's exact bytes, and loading also sets the producer's
        // BFORMS flag to Y.
        QCOMPARE(q.value(0).toByteArray(), bytes.readAll());
        QCOMPARE(q.value(1).toString().trimmed(), QStringLiteral("Y"));

        // A file that cannot be read leaves no signature.
        {
            SignatureDialog dialog(*f.dm, SignatureDialog::Mode::Edit);
            // A failed load returns false and clears the stored signature instead of keeping the
            // earlier one.
            QVERIFY(!dialog.loadFile(dir.filePath(QStringLiteral("missing.bmp"))));
        }
        QVERIFY(f.db.scalar("SELECT SIGNATURE FROM PRODUCERS WHERE PK_PRODUCERS = 'ABC'").isNull());

        // Choose mode hides the load and remove buttons, and because the signature was cleared it
        // shows no picture.
        SignatureDialog choose(*f.dm, SignatureDialog::Mode::Choose);
        QVERIFY(choose.btnLoad->isHidden());
        QVERIFY(choose.btnRemove->isHidden());
        QVERIFY(choose.imgSignature->pixmap().isNull());
    }

    // A saved form shows its stored values only, styled as the form's rules say.
    void savedFormShowsItsValuesStyled()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.openLists();
        // savedFormId 60 makes the editor fill fields from the stored values of that saved form.
        FormEditorWindow::OpenRequest request;
        request.filePath = f.programDir.path() + QStringLiteral("/XFDL/25.xfdl");
        request.openFormName = QStringLiteral("Certificate");
        request.layout.programDir = f.programDir.path();
        request.layout.formNumber = QStringLiteral("25");
        request.dataModule = f.dm.get();
        request.savedFormId = 60;
        // Print scale reading is turned off for these editor tests.
        request.readPrintScale = false;
        auto editor = FormEditorWindow::create(request);
        QVERIFY(editor);
        auto *insured = editor->findChild<QPlainTextEdit *>("NmdInsdFullNmA");
        QVERIFY(insured);
        QCOMPARE(insured->toPlainText(), QStringLiteral("Ann Baker Stored"));
        QVERIFY(editor->findChild<QCheckBox *>("GenLibOccIndA")->isChecked());
        // The mailing address stays empty even though household 1 has one, because a saved form
        // shows only its stored values.
        QVERIFY(editor->findChild<QPlainTextEdit *>("NmdInsdMailAddrLn1A")->toPlainText().isEmpty());
        QVERIFY(editor->findChild<QPlainTextEdit *>("ProFullNmA")->isReadOnly());
        // The certificate holder field is highlighted yellow, and the insured field gets a light
        // blue background and the registry font.
        QCOMPARE(baseColour(editor->findChild<QPlainTextEdit *>("CertificateHolderFullNmA")), QColor(255, 255, 0));
        QCOMPARE(baseColour(insured), QColor(198, 242, 253));
        QCOMPARE(insured->font().family(), QStringLiteral("DejaVu Serif"));
        // Loading stored values does not count as a change.
        QVERIFY(!editor->FormModified);

        // The value is primed so that the unchanged cases can be told apart from a written empty
        // string.
        QString value = QStringLiteral("unchanged");
        // A checkbox reads back as Y or N. Lower-case "y" checks it and an empty string unchecks
        // it, which then reads back as N.
        editor->GetFieldValueByName("GenLibOccIndA", value);
        QCOMPARE(value, QStringLiteral("Y"));
        editor->UpdateFieldByName("GenLibOccIndA", "y");
        QVERIFY(editor->findChild<QCheckBox *>("GenLibOccIndA")->isChecked());
        editor->UpdateFieldByName("GenLibOccIndA", "");
        editor->GetFieldValueByName("GenLibOccIndA", value);
        QCOMPARE(value, QStringLiteral("N"));
        value = QStringLiteral("unchanged");
        // An unknown field name, or asking for a memo value from a checkbox name, leaves the
        // output untouched.
        editor->GetFieldValueByName("NoSuchField", value);
        QCOMPARE(value, QStringLiteral("unchanged"));
        editor->GetMemoFieldValue("GenLibOccIndA", value);
        QCOMPARE(value, QStringLiteral("unchanged"));

        editor->resize(820, 700);
        editor->show();
        QVERIFY(editor->grab().save(screenshotDir() + QStringLiteral("/editor.png")));
    }

    // Closing a changed form asks; Cancel keeps it open, Yes saves and closes.
    void closingAChangedFormAsks()
    {
        Fixture f;
        QVERIFY(f.started);
        test::ScopedMessageService scoped(&m_messages);
        FormsDashboard dashboard(*f.dm);
        dashboard.openLists();
        // No savedFormId is set, so saving this form adds a new ACORD_FORMS row.
        FormEditorWindow::OpenRequest request;
        request.filePath = f.programDir.path() + QStringLiteral("/XFDL/24.xfdl");
        request.layout.programDir = f.programDir.path();
        request.layout.formNumber = QStringLiteral("24");
        request.dataModule = f.dm.get();
        request.readPrintScale = false;
        auto editor = FormEditorWindow::create(request);
        QVERIFY(editor);
        editor->show();
        // Messages from opening the form are dropped so that the empty check counts only what
        // close asks.
        m_messages.clear();
        QVERIFY(editor->close()); // unchanged: nothing asked
        QVERIFY(m_messages.requests().isEmpty());

        editor->show();
        auto *name = editor->findChild<QPlainTextEdit *>("NmdInsdFullNmA");
        name->setFocus();
        // Typing through the widget marks the form modified and puts "*" in the fourth status
        // panel.
        QTest::keyClicks(name, "Z");
        QVERIFY(editor->FormModified);
        QCOMPARE(editor->panels.at(3)->text(), QStringLiteral("*"));
        // Cancel makes close return false and keeps the window visible, and the question offers
        // Yes, No and Cancel.
        m_messages.queueAnswer(mrCancel);
        QVERIFY(!editor->close());
        QVERIFY(editor->isVisible());
        QCOMPARE(m_messages.requests().last().text, QStringLiteral("Save changes?\r\rCancel = keep form open."));
        QCOMPARE(m_messages.requests().last().buttons, tcbYes | tcbNo | tcbCancel);

        const int before = f.count("SELECT COUNT(*) FROM ACORD_FORMS");
        // Yes saves one new form row, closes, and ends with a Confirmation message.
        m_messages.queueAnswer(mrYes);
        QVERIFY(editor->close());
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORMS"), before + 1);
        QCOMPARE(m_messages.requests().last().caption, QStringLiteral("Confirmation"));
    }

    void clipboardKeys()
    {
        // No data module is given, so the form opens straight from the source tree.
        FormEditorWindow::OpenRequest request;
        request.filePath = test::sourceDir() + QStringLiteral("/forms/XFDL/24.xfdl");
        request.layout.programDir = test::sourceDir() + QStringLiteral("/forms/");
        request.readPrintScale = false;
        test::ScopedMessageService scoped(&m_messages);
        auto editor = FormEditorWindow::create(request);
        QVERIFY(editor);
        auto *from = editor->findChild<QPlainTextEdit *>("NmdInsdFullNmA");
        auto *to = editor->findChild<QPlainTextEdit *>("NmdInsdMailAddrLn1A");
        from->setPlainText(QStringLiteral("Copy me"));
        from->selectAll();
        // Before the menu ever opened its commands find no field.
        editor->Copy1Click();
        QVERIFY(editor->clipboardTarget().isEmpty());
        // Ctrl+C and Ctrl+V are handled by MemoKeyDown and return true, while a plain V is not
        // handled and returns false.
        QVERIFY(editor->MemoKeyDown(from, Qt::Key_C, Qt::ControlModifier));
        QVERIFY(editor->MemoKeyDown(to, Qt::Key_V, Qt::ControlModifier));
        QCOMPARE(to->toPlainText(), QStringLiteral("Copy me"));
        QVERIFY(!editor->MemoKeyDown(to, Qt::Key_V, Qt::NoModifier));
        // Opening the popup on the target field lets Paste1Click insert at the cursor, which sits
        // after the first paste.
        editor->popupOpenedOn(to);
        editor->Paste1Click();
        QCOMPARE(to->toPlainText(), QStringLiteral("Copy meCopy me"));
    }

    // Rows cover a single umbrella policy, two umbrella policies, and the saved forms tab being
    // active.
    void certificateFills_data()
    {
        QTest::addColumn<int>("umbrellas");
        QTest::addColumn<bool>("savedTab");
        QTest::newRow("one umbrella") << 1 << false;
        QTest::newRow("two umbrellas fill nothing from them") << 2 << false;
        QTest::newRow("saved forms are not filled") << 1 << true;
    }
    // Seeds a carrier, an active workers' compensation policy and a second one with status 'D',
    // plus the chosen number of umbrella policies with ids from 401.
    void certificateFills()
    {
        QFETCH(int, umbrellas);
        QFETCH(bool, savedTab);
        QStringList rows = {
            "INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE) VALUES (5, 'Acme Mutual', '12345')",
            "INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM, EFFECTIVE, RENEWAL, CARRIER, EL_EA_ACC, EL_DISEASE_LIM, "
            "EL_DISEASE_EA_EMP) VALUES (301, 1, 'A', 'WC-1', '2024-01-01', '2025-01-01', 'ACME MUTUAL', 1000000, "
            "500000, 100000)",
            "INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM) VALUES (302, 1, 'D', 'WC-OLD')",
        };
        for (int i = 0; i < umbrellas; ++i)
            rows << QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, LIABILITY, LIABPEROCC, POLTYPE, "
                                   "CLAIM_BASIS) VALUES (%1, 1, 'A', 'UM-%1', '5 MIL', '1 MIL/2 MIL', "
                                   "'Commercial Excess', 1)")
                        .arg(401 + i);
        Fixture f(rows);
        QVERIFY(f.started);
        // The US English locale gives comma-grouped amounts and month/day/year dates; the C locale
        // is restored right after so later tests are not affected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        f.dm->SavedFormsTabActive = savedTab;
        QHash<QString, QString> fills;
        // The form number is passed with spaces and still gets fills, while form 24 gets none.
        for (const FieldFill &fill : CertificateFills(*f.dm, QStringLiteral(" 25 ")))
            fills.insert(fill.name, fill.value);
        QLocale::setDefault(QLocale::c());
        QVERIFY(CertificateFills(*f.dm, QStringLiteral("24")).isEmpty());
        // With the saved forms tab active no fills are produced at all.
        if (savedTab) {
            QVERIFY(fills.isEmpty());
            return;
        }
        QCOMPARE(fills.value("PolPolNumIdE"), QStringLiteral("WC-1"));
        QCOMPARE(fills.value("PolEffDtE"), QStringLiteral("01/01/2024"));
        // 1000000 in EL_EA_ACC comes out as "1,000,000".
        QCOMPARE(fills.value("WrkCompensationEmployersLibEmployersLibEachAccLimAmtA"), QStringLiteral("1,000,000"));
        // The NAIC code is found even though the policy's carrier is upper case and the carrier
        // row is not.
        QCOMPARE(fills.value("InsrNAICCdD"), QStringLiteral("12345"));
        QCOMPARE(fills.value("WrkCompensationEmployersLibInsrLetterCdA"), QStringLiteral("D"));
        if (umbrellas == 1) {
            // For example, "5 MIL" becomes 5,000,000, while "1 MIL/2 MIL" converts only its first
            // part, giving "1,000,000/2 MIL".
            QCOMPARE(fills.value("ExcessUmbrellaUmbrellaAggregateAmtA"), QStringLiteral("5,000,000"));
            QCOMPARE(fills.value("ExcessUmbrellaUmbrellaEachOccAmtA"), QStringLiteral("1,000,000/2 MIL"));
            QCOMPARE(fills.value("PolPolTypeExcessIndA"), QStringLiteral("Y"));
            QCOMPARE(fills.value("PolPolTypeUmbrellaIndA"), QStringLiteral("Y"));
            // CLAIM_BASIS 1 sets the claims-made box and leaves the occurrence box out.
            QCOMPARE(fills.value("ExcessUmbrellaClaimsMadeIndA"), QStringLiteral("Y"));
            QVERIFY(!fills.contains("ExcessUmbrellaOccIndA"));
        } else {
            // With two umbrella policies none of them is used, so no excess policy number is
            // filled.
            QVERIFY(!fills.contains("PolExcessLibPolNumIdA"));
        }
    }

    void fireFormCaution_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        // The caution shows for a fire policy on form 80 with no setting. A setting of NO turns it
        // off, an auto policy never shows it, and form 25 does not show it even with YES.
        QTest::newRow("fire 80") << "DETF" << "80" << "" << true;
        QTest::newRow("fire 85 turned off") << "DETF" << "85" << "NO" << false;
        QTest::newRow("auto 80") << "DETA" << "80" << "" << false;
        QTest::newRow("fire 25") << "DETF" << "25" << "YES" << false;
    }
    void fireFormCaution()
    {
        QFETCH(QString, policy);
        QFETCH(QString, form);
        QFETCH(QString, setting);
        QTEST(showsFireFormCaution(policy, form, setting), "shown");
    }

    void commandLineDiagnostic()
    {
        QCOMPARE(FormEditorWindow::commandLineText({}), QStringLiteral("No command-line parameters"));
        // Each parameter follows the header on its own CRLF-separated line.
        QCOMPARE(FormEditorWindow::commandLineText({"1", "101"}), QStringLiteral("Command-line parameters:\r\n1\r\n101"));
    }

    void radioPickerGrows_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("growth");
        // The expected growth rises by 20 for each item past five: 6 gives 20, 12 gives 140, and 5
        // gives none.
        QTest::newRow("12") << 12 << 140;
        QTest::newRow("6") << 6 << 20;
        QTest::newRow("5") << 5 << 0;
    }
    void radioPickerGrows()
    {
        QFETCH(int, items);
        QTEST(RadioButtonsDialog::heightGrowth(items), "growth");
    }

    void contactPickerColumns_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        // Width is 300 per column in every row: three columns give 900, two give 600 and one gives
        // 300.
        QTest::newRow("20") << 20 << 316 << 3 << 900;
        QTest::newRow("10") << 10 << 250 << 2 << 600;
        QTest::newRow("5") << 5 << 275 << 1 << 300;
    }
    void contactPickerColumns()
    {
        QFETCH(int, items);
        const ContactsDialog::Layout l = ContactsDialog::layoutFor(items);
        QTEST(l.height, "height");
        QTEST(l.columns, "columns");
        QTEST(l.width, "width");
        // The shown dialog must match what layoutFor computes for the same number of items.
        ContactsDialog dialog;
        for (int i = 0; i < items; ++i)
            dialog.addItem(QStringLiteral("Contact %1").arg(i));
        dialog.show();
        QTEST(dialog.columnCount(), "columns");
        QTEST(dialog.width(), "width");
    }

    void printSizeDialog()
    {
        // The registry value is written before the dialog is built, which reads it to pick item 2,
        // the "150%" entry.
        SetRegistryData(rrUser, "Run-Time Options", "EMF Scale Factor", 2, rdInteger);
        FontScaleSelectorDialog dialog;
        QCOMPARE(dialog.itemIndex(), 2);
        QCOMPARE(FontScaleSelectorDialog::sizeItems().at(2), QStringLiteral("150%"));
        // The slider works in hundredths: -35 shows as "-0.35" and gives a fine adjustment of
        // -0.35.
        dialog.tbFine->setValue(-35);
        QCOMPARE(dialog.lblScale->text(), QStringLiteral("-0.35"));
        QCOMPARE(dialog.fineAdjustment(), -0.35);
    }

    void listViewPickerChoosesTheLastRow()
    {
        ListViewSelectDialog dialog;
        for (const char *row : {"one", "two", "three"})
            new QTreeWidgetItem(dialog.ListView, QStringList{QLatin1String(row)});
        dialog.show();
        // Showing the dialog makes the last of the three rows current.
        QCOMPARE(dialog.ListView->currentItem()->text(0), QStringLiteral("three"));
    }

private:
    // Installed for each test through ScopedMessageService and cleared in init.
    test::RecordingMessageService m_messages;
};

ZQX_TEST_CLASS(TestFormsDashboard)
#include "tst_formsdashboard.moc"
