/*
 * Checks how filled form fields are saved to the database and read back, and checks the page and
 * reminder texts for forms whose rows overflow. Each database test builds its own Fixture, which
 * creates a test database seeded with kRows, points the registry's data connection at it and
 * starts a FormsDataModule over a named connection. The saving tests call SaveFormValues with a
 * FormHeaderInfo and a list of FormFieldValue, then count or query the saved form, field and claim
 * tables directly. The reading tests go through GetSavedTextValue, GetSavedCheckValue and
 * LocateSavedValue. The supplement and reminder checks need no database.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/Errors.h"
#include "core/app/Registry.h"
#include "core/db/DatabaseConnection.h"
#include "forms/FormsDataModule.h"
#include "forms/SavedForms.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// The seed holds one household (id 1) with one active policy, AUTO-101 (id 101), list entries for
// forms 25 and 2, and one saved form 25 (id 60) for that household holding a text field and a
// ticked box. The failure test counts against these rows, and the read test edits row 602.
const QStringList kRows = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1, 'A', 'Baker', 'Ann')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'A', 'AUTO-101')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
    "VALUES ('0025', '25', 'Certificate of Liability Cover', 'Y', 'Y')",
    "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
    "VALUES ('0002', '2', 'Automobile Loss Notice', 'Y', 'Y')",
    "INSERT INTO ACORD_FORMS (PK_ID, FORM_NAME, FORM_NUMBER, ZQX_CLIENT_ID, TIME_CREATED) "
    "VALUES (60, 'Old', '25', 1, CURRENT_TIMESTAMP)",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE, BOOLEAN_VALUE) "
    "VALUES (601, 60, 'NmdInsdFullNmA', 'Ann Baker', NULL)",
    "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE, BOOLEAN_VALUE) "
    "VALUES (602, 60, 'GenLibOccIndA', NULL, 'Y')",
};

struct Fixture
{
    Fixture()
        : db(TestDatabase::BaseSchema{}, kRows)
    {
        // The registry entries aim the data connection at the test database file through an
        // embedded host.
        SetRegistryData(rrUser, "Data Connection", "Host", QStringLiteral("EMBEDDED"), rdString);
        SetRegistryData(rrUser, "Data Connection", "Alias", db.filePath(), rdString);
        SetRegistryData(rrUser, "Data Connection", "Port", QStringLiteral("3050"), rdString);
        addFirebirdConnection(connection);
        test::writeInstallSettings(QStringLiteral("a"), QStringLiteral("p"));
        paths::setProgramDir(programDir.path());
        // The font and temp-folder hooks are set before the module is built, because startUp
        // receives this platform.
        platform.installedFonts = [] { return QStringList{"DejaVu Sans"}; };
        platform.tempRoot = temp.path();
        dm = std::make_unique<FormsDataModule>(connection);
        started = dm->startUp({"1", "101", " ", "DETA", "ABC", "ZQX3.INI", "7", db.filePath()}, platform);
        // startUp's result goes into started, which each test checks before it uses the module;
        // the households table is opened only after a successful start.
        if (started)
            dm->IBCtHouseholds.open();
    }
    // The module is released first so that nothing built on the named connection is still open
    // when that connection is closed and removed.
    ~Fixture()
    {
        dm.reset();
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
        // The program dir is reset because the temporary folder it names is deleted along with
        // this fixture.
        paths::setProgramDir({});
    }
    // Reads a COUNT(*) or similar single-value query as an int for the assertions.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
    // The constructor and the destructor share this name for the database connection.
    QString connection = QStringLiteral("saved_forms");
    TestDatabase db;
    test::ScopedUserDataDir data;
    QTemporaryDir programDir;
    QTemporaryDir temp;
    FormsDataModule::Platform platform;
    std::unique_ptr<FormsDataModule> dm;
    bool started = false;
};

// Builds a text entry for the save list; box below differs only in passing true in the second
// slot, an empty text and its tick.
FormFieldValue text(const char *name, const QString &value)
{
    return {QLatin1String(name), false, value, false};
}
FormFieldValue box(const char *name, bool checked)
{
    return {QLatin1String(name), true, {}, checked};
}

// Only the file name, title and version are set; the save fills in the form id, number and name,
// which the tests read back.
FormHeaderInfo header(const char *file)
{
    FormHeaderInfo h;
    h.fileName = QLatin1String(file);
    h.title = QStringLiteral("Title");
    h.version = QStringLiteral("2016/03");
    return h;
}

} // namespace

// Lets a list of field values serve as a column type in claimRows_data.
Q_DECLARE_METATYPE(QList<zqx::forms::FormFieldValue>)

class TestSavedForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One header and rows only for ticked boxes and fields holding text;
    // a second save gives a second saved form.
    void savesOnlyFilledFields()
    {
        Fixture f;
        QVERIFY(f.started);
        // Of these six entries only three should be stored: the named text, the ticked box and the
        // holder name. The all-blank text, the unticked box and the entry with no name are
        // skipped.
        const QList<FormFieldValue> fields = {
            text("NmdInsdFullNmA", QStringLiteral("O'Brien ")), text("NmdInsdMailAddrLn1A", QStringLiteral("   ")),
            box("GenLibOccIndA", true), box("GenLibClaimsMadeIndA", false),
            text("CertificateHolderFullNmA", QStringLiteral("First Bank")), text("", QStringLiteral("no name")),
        };
        FormHeaderInfo h = header("25.XFDL");
        QString error;
        QVERIFY2(SaveFormValues(*f.dm, h, fields, error), qPrintable(error));
        // The new form gets a fresh id, not the seeded 60.
        QVERIFY(h.formId > 0 && h.formId != 60);
        QCOMPARE(h.formNumber, QStringLiteral("25"));
        // The name is the listed form name for 25 joined to the certificate holder by a carriage
        // return.
        QCOMPARE(h.formName, QStringLiteral("Certificate of Liability Cover\rFirst Bank"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ACORD_DATA WHERE FK_ID = %1").arg(h.formId)), 3);
        QSqlQuery q(f.db.database());
        QVERIFY(q.exec(QStringLiteral("SELECT D_ACORD_FORM_FIELD_NAME, D_ACORD_FORM_FIELD_TYPE, BOOLEAN_VALUE, STR_VALUE, "
                                      "IS_NULL FROM ACORD_DATA WHERE FK_ID = %1 ORDER BY PK_ID")
                           .arg(h.formId)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("NmdInsdFullNmA"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("CHAR"));
        QVERIFY(q.value(2).isNull());
        QCOMPARE(q.value(3).toString(), QStringLiteral("O'Brien ")); // as typed, untrimmed
        // Fixed-width flag columns may come back padded, so they are trimmed before comparing.
        QCOMPARE(q.value(4).toString().trimmed(), QStringLiteral("N"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("GenLibOccIndA"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("BOOL"));
        QCOMPARE(q.value(2).toString().trimmed(), QStringLiteral("Y"));
        QVERIFY(q.value(3).isNull());
        // Saving form 25 adds no claim row.
        QCOMPARE(f.count("SELECT COUNT(*) FROM CLAIMREC"), 0);

        FormHeaderInfo again = header("25.XFDL");
        QVERIFY(SaveFormValues(*f.dm, again, fields, error));
        QVERIFY(again.formId != h.formId);
        // The seeded form plus two saves make three.
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORMS WHERE FORM_NUMBER = '25' AND ZQX_CLIENT_ID = 1"), 3);

        // Reading back: the stored text whole, missing rows empty and unticked.
        QCOMPARE(GetSavedTextValue(*f.dm, h.formId, "NmdInsdFullNmA"), QStringLiteral("O'Brien "));
        // A blank text was never stored, so reading it gives an empty string.
        QCOMPARE(GetSavedTextValue(*f.dm, h.formId, "NmdInsdMailAddrLn1A"), QString());
        QVERIFY(GetSavedCheckValue(*f.dm, h.formId, "GenLibOccIndA"));
        // An unticked box has no row and reads as unticked.
        QVERIFY(!GetSavedCheckValue(*f.dm, h.formId, "GenLibClaimsMadeIndA"));
    }

    // A failure part way leaves nothing behind: no header, no row, no claim.
    void failedSaveLeavesNothing()
    {
        Fixture f;
        QVERIFY(f.started);
        const QList<FormFieldValue> fields = {
            text("VehModYearA", QStringLiteral("2019")), text("InsrFullNmA", QStringLiteral("Acme Mutual")),
            text("LossIncdtDescA", QString(2001, QLatin1Char('x'))), // longer than the column holds
        };
        FormHeaderInfo h = header("2.XFDL");
        QString error;
        // Two short fields come before the long one, yet afterwards the counts still equal the
        // seed: one form, two data rows and no claim.
        QVERIFY(!SaveFormValues(*f.dm, h, fields, error));
        QVERIFY(!error.isEmpty());
        // On failure the header keeps form id 0.
        QCOMPARE(h.formId, 0);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_FORMS"), 1);
        QCOMPARE(f.count("SELECT COUNT(*) FROM ACORD_DATA"), 2);
        QCOMPARE(f.count("SELECT COUNT(*) FROM CLAIMREC"), 0);
    }

    void claimRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<FormFieldValue>>("fields");
        QTest::addColumn<QString>("policyType");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("lossDate");
        // Hail and wind are both ticked; wind comes later in the list and becomes the policy type.
        // The date 03/15/2024 is read month first under the US locale that claimRows sets.
        QTest::newRow("property: the later ticked kind wins")
            << "1.XFDL"
            << QList<FormFieldValue>{box("LossKindHailIndA", true), box("LossKindTheftIndA", false),
                                     box("LossKindWindIndA", true), text("LossLossAndDmgDescA", "Roof torn"),
                                     text("InsrFullNmA", "Acme Mutual"), text("LossIncdtDtA", "03/15/2024"),
                                     text("LossProbEntireLossAmtA", "2500")}
            << "Wind" << "Roof torn" << QVariant(2500.0) << QVariant(QDate(2024, 3, 15));
        // The description is built as Veh: year make model - Dmg: damage - Desc: loss text. The
        // amount $1,500.00 is read as 1500 despite its sign and grouping, and with no loss date
        // the column stays NULL.
        QTest::newRow("automobile: vehicle and damage in the description")
            << "2.XFDL"
            << QList<FormFieldValue>{text("LossIncdtDescA", "Rear-ended"), text("InsrFullNmA", "Acme Mutual"),
                                     text("PolTypeDescA", "Personal Auto"), text("VehModYearA", "2019"),
                                     text("VehManNmA", "Ford"), text("VehModNmA", "F150"),
                                     text("LossPropDmgDescA", "Bumper"), text("LossPropEstDmgAmtA", "$1,500.00")}
            << "Personal Auto" << "Veh: 2019 Ford F150 - Dmg: Bumper - Desc: Rear-ended" << QVariant(1500.0)
            << QVariant();
        // The policy type gains Injury and Property because both the injury extent and the
        // property description are filled; a text that is not a date and the amount lots store
        // NULL.
        QTest::newRow("liability: injury and property appended")
            << "3.XFDL"
            << QList<FormFieldValue>{text("PolTypeDescA", "General"), text("LossInjPtyExtentOfInjA", "Sprain"),
                                     text("LossPropPropDescA", "Fence"), text("LossLossDescA", "Slip on ice"),
                                     text("LossIncdtDtA", "not a date"), text("LossPropEstDmgAmtA", "lots")}
            << "General Injury Property" << "Slip on ice" << QVariant() << QVariant();
    }
    void claimRows()
    {
        QFETCH(QString, file);
        QFETCH(QList<FormFieldValue>, fields);
        // The default locale is set before the fixture so that amounts and dates are read in US
        // form, and it is set back to C at the end.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Fixture f;
        QVERIFY(f.started);
        FormHeaderInfo h = header(file.toLatin1().constData());
        QString error;
        QVERIFY2(SaveFormValues(*f.dm, h, fields, error), qPrintable(error));
        QCOMPARE(f.count("SELECT COUNT(*) FROM CLAIMREC"), 1);
        QSqlQuery q(f.db.database());
        QVERIFY(q.exec("SELECT FK_ID, POLTYPE, POLNUM, LOSSDESCRIPTION, PROB_LOSS_AMT, LOSSDATE FROM CLAIMREC"));
        QVERIFY(q.next());
        // The claim belongs to household 1 and takes its policy number from the seeded policy.
        QCOMPARE(q.value(0).toLongLong(), 1);
        QTEST(q.value(1).toString(), "policyType");
        QCOMPARE(q.value(2).toString(), QStringLiteral("AUTO-101"));
        QTEST(q.value(3).toString(), "description");
        QFETCH(QVariant, amount);
        // An invalid expected variant means the column must be NULL.
        if (amount.isValid())
            QCOMPARE(q.value(4).toDouble(), amount.toDouble());
        else
            QVERIFY(q.value(4).isNull());
        QFETCH(QVariant, lossDate);
        if (lossDate.isValid())
            QCOMPARE(q.value(5).toDate(), lossDate.toDate());
        else
            QVERIFY(q.value(5).isNull());
        QLocale::setDefault(QLocale::c());
    }

    void storedFlagsReadBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("N") << "N" << false;
    }
    void storedFlagsReadBack()
    {
        QFETCH(QString, stored);
        Fixture f;
        QVERIFY(f.started);
        // Rewrites the seeded box's flag so that both Y and N are read back.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE ACORD_DATA SET BOOLEAN_VALUE = '%1' WHERE PK_ID = 602").arg(stored)));
        QTEST(GetSavedCheckValue(*f.dm, 60, "GenLibOccIndA"), "ticked");
        QCOMPARE(GetSavedTextValue(*f.dm, 60, "NmdInsdFullNmA"), QStringLiteral("Ann Baker"));
        // Form id 0 or an empty name gives empty text or unticked from the Get functions, while
        // LocateSavedValue throws Error for the same input.
        QCOMPARE(GetSavedTextValue(*f.dm, 0, "NmdInsdFullNmA"), QString());
        QVERIFY(!GetSavedCheckValue(*f.dm, 60, ""));
        QVERIFY_THROWS_EXCEPTION(Error, LocateSavedValue(*f.dm, 0, "NmdInsdFullNmA"));
        QVERIFY_THROWS_EXCEPTION(Error, LocateSavedValue(*f.dm, 60, ""));
    }

    void supplementPages_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("third");
        QTest::newRow("driver list page 3") << "163" << 2 << 48 << "Page 3  (Next 24 drivers.)";
        QTest::newRow("premises page 2") << "823" << 1 << 9 << "Page 3 (Next 10 locations)";
        QTest::newRow("vehicles") << "129" << 4 << 4 << "Page 3  (Next five vehicles.)";
    }
    void supplementPages()
    {
        QFETCH(QString, form);
        QFETCH(int, page);
        const SupplementPageTexts t = supplementPageTexts(form);
        // Each form in the rows has 40 page texts, and the third one names page 3.
        QCOMPARE(t.items.size(), 40);
        QTEST(t.items.at(2), "third");
        // For form 163, with 24 drivers a page, page 2 starts at 48 = 2 × 24.
        QTEST(supplementStartFor(form, page), "start");
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("vehicles");
        QTest::addColumn<int>("drivers");
        QTest::addColumn<int>("locations");
        QTest::addColumn<QString>("text");
        // For form 127 these rows imply room for 4 vehicles and 13 drivers: 20 drivers leave 7,
        // while 6 vehicles and 14 drivers leave 2 and 1. The locations count plays no part for
        // 127.
        QTest::newRow("127 drivers only") << "127" << 4 << 20 << 9
                                          << "You have 7 more driver(s) that should go on Form 163.";
        QTest::newRow("127 both") << "127" << 6 << 14 << 0
                                  << "You have 2 more vehicle(s) that should go on Form 129.\r\rYou also have 1 more "
                                     "driver(s) that should go on Form 163.";
        // Form 125 warns only when there are more than four locations; exactly four gives an empty
        // text.
        QTest::newRow("125 locations") << "125" << 9 << 30 << 6
                                       << "Only four locations fit on Form 125. The remainder go on Form 823.";
        QTest::newRow("125 four locations") << "125" << 0 << 0 << 4 << "";
    }
    void reminders()
    {
        QFETCH(QString, form);
        QFETCH(int, vehicles);
        QFETCH(int, drivers);
        QFETCH(int, locations);
        QTEST(rowsLeftOverReminder(form, vehicles, drivers, locations), "text");
    }
};

ZQX_TEST_CLASS(TestSavedForms)
#include "tst_savedforms.moc"
