/*
 * Tests for AutoReferenceLists, the helper that fills vehicle make and model fields, searches and
 * saves the make/model list, and applies or edits auto coverage profiles. Each slot builds a
 * PolicyRulesFixture from SQL rows, usually opens the auto policies with f.policies(ptAuto), and
 * then drives AutoReferenceLists against the fixture's data module f.dm. Results are checked
 * through the datasets' state and fields, through SQL counts and values read back with f.count and
 * f.value, and through the message requests recorded in f.messages. The global grUser flag is set
 * by the permission test.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "policies/AutoReferenceLists.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Four rows of the make/model list. Rows 901 and 904 are both Ford Focus, so the Ford model list
// must show Focus only once. Honda has only Civic, so a Honda search for a model starting with
// "Mu" has nothing to find.
const QStringList Models = {
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (901, 'Ford', 'Focus')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (902, 'Ford', 'Mustang')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (903, 'Honda', 'Civic')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (904, 'Ford', 'Focus')"),
};
// Active auto policy 10 on account 1, which is the account the profile tests count policies for.
const QString AutoPolicy = QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-10')");
// Vehicle 11 on policy 10, used wherever a test needs an existing current vehicle.
const QString FordFocus = QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL) "
                                         "VALUES (11, 10, 'A', '2020', 'Ford', 'Focus')");

} // namespace

class TestAutoReferenceLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows: whether policy 10 already has a vehicle, and the make chosen for it. The third row
    // shows that choosing a make on a policy without vehicles starts a new one.
    void choosingAMakeClearsTheModel_data()
    {
        QTest::addColumn<bool>("hasVehicle");
        QTest::addColumn<QString>("make");
        QTest::newRow("the same make again") << true << "Ford";
        QTest::newRow("another make") << true << "Honda";
        QTest::newRow("a policy without vehicles gets one") << false << "Ford";
    }
    void choosingAMakeClearsTheModel()
    {
        QFETCH(bool, hasVehicle);
        QFETCH(QString, make);
        // The list rows must be loaded too, because the policy alone has no makes or models.
        QStringList rows = Models + QStringList{AutoPolicy};
        if (hasVehicle)
            rows << FordFocus;
        PolicyRulesFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        AutoReferenceLists lists(*f.dm);
        lists.makeChosen(make);
        Dataset &veh = *f.dm->qVeh;
        // An existing vehicle is edited in place (Edit); without one, choosing a make starts an
        // insert.
        QCOMPARE(veh.state(), hasVehicle ? Dataset::State::Edit : Dataset::State::Insert);
        QCOMPARE(veh.field(QStringLiteral("VEHMAKE")).asString(), make);
        QVERIFY(veh.field(QStringLiteral("VEHMODEL")).isNull());
        // After the post, exactly one vehicle row of policy 10 has the chosen make and a null
        // model. For "Ford" this also shows that the existing row was updated rather than a second
        // row added.
        veh.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 10 AND VEHMAKE = '%1' "
                                        "AND VEHMODEL IS NULL")
                             .arg(make)),
                 1);
    }

    void modelsFollowTheTypedMake_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QStringList>("models");
        // With 901 and 904 both Ford Focus, the expected list Focus, Mustang has one entry per
        // model, in that order.
        QTest::newRow("listed make, duplicates once") << "Ford" << QStringList{"Focus", "Mustang"};
        // A make that is not in the list gives an empty model list rather than an error.
        QTest::newRow("make not in the list") << "Zastava" << QStringList{};
    }
    void modelsFollowTheTypedMake()
    {
        QFETCH(QString, make);
        QFETCH(QStringList, models);
        PolicyRulesFixture f(Models + QStringList{AutoPolicy, FordFocus});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        AutoReferenceLists lists(*f.dm);
        // makeChosen runs first so the current vehicle already holds the typed make and is being
        // edited when the model is typed below.
        lists.makeChosen(make);
        lists.modelsFor(make);
        QStringList listed;
        Dataset &list = *f.dm->qModels;
        for (list.first(); !list.eof(); list.next())
            listed << list.field(QStringLiteral("MODEL")).asString();
        QCOMPARE(listed, models);
        // A model typed that is not in the list is kept with the typed make.
        Dataset &veh = *f.dm->qVeh;
        // The model is written straight into the vehicle field, as if typed freely. The check
        // below shows that "Zastava" is kept as well, even though the list has no such make.
        veh.field(QStringLiteral("VEHMODEL")).setAsString(QStringLiteral("Typed Model"));
        veh.post();
        QCOMPARE(f.value(QStringLiteral("SELECT VEHMAKE || '/' || VEHMODEL FROM DETA_AUTOS WHERE PK_ID = 11")).toString(),
                 make + QStringLiteral("/Typed Model"));
    }

    void locatingMovesToTheFirstMatch_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("row");
        // Rows: make prefix, model prefix (empty means search by make only), whether a match is
        // expected, and the "MAKE MODEL" text of the row expected afterwards. A search matches the
        // start of the text in any case: "fo" finds Ford Focus and "HONDA" finds Honda Civic. Both
        // failing rows expect Ford Focus, so a miss leaves the list on that row.
        QTest::newRow("make start, any case") << "fo" << "" << true << "Ford Focus";
        QTest::newRow("whole make in capitals") << "HONDA" << "" << true << "Honda Civic";
        QTest::newRow("make and model starts") << "ford" << "mu" << true << "Ford Mustang";
        QTest::newRow("no such make") << "Zz" << "" << false << "Ford Focus";
        QTest::newRow("no such model of the make") << "Honda" << "Mu" << false << "Ford Focus";
    }
    void locatingMovesToTheFirstMatch()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(bool, found);
        QFETCH(QString, row);
        PolicyRulesFixture f(Models);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        AutoReferenceLists lists(*f.dm);
        QVERIFY(lists.openMakeModelList());
        // An empty model string chooses the make-only search.
        const bool located = model.isEmpty() ? lists.locateMake(make) : lists.locateMakeModel(make, model);
        QCOMPARE(located, found);
        Dataset &list = *f.dm->qMakeModel4Editing;
        QCOMPARE(list.field(QStringLiteral("MAKE")).asString() + QLatin1Char(' ')
                     + list.field(QStringLiteral("MODEL")).asString(),
                 row);
    }

    // Adding Kia Soul in the editor and closing it must save the row without any message. It must
    // also refresh the makes drop-down, which gains exactly one entry because Kia is a new make.
    void closingTheEditorSavesAndRefreshesTheDropDowns()
    {
        PolicyRulesFixture f(Models);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // qMakes is opened before the editor so its count is a baseline for the refresh after
        // closing.
        f.dm->qMakes->open();
        const int makesBefore = f.dm->qMakes->recordCount();
        AutoReferenceLists lists(*f.dm);
        QVERIFY(lists.openMakeModelList());
        Dataset &list = *f.dm->qMakeModel4Editing;
        // The appended row is never posted here, so closing the editor has to post it.
        list.append();
        list.field(QStringLiteral("MAKE")).setAsString(QStringLiteral("Kia"));
        list.field(QStringLiteral("MODEL")).setAsString(QStringLiteral("Soul"));
        lists.closeMakeModelList();
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM MODELS WHERE MAKE = 'Kia' AND MODEL = 'Soul'")), 1);
        QCOMPARE(f.dm->qMakes->recordCount(), makesBefore + 1);
        QVERIFY(f.dm->qMakes->locate(QStringLiteral("MAKE"), QStringLiteral("Kia")));
    }

    // When the database rejects a pending edit, closing still shows one warning and leaves the
    // list in Browse instead of in Edit.
    void aRefusedEditIsToldAndTheEditorStillCloses()
    {
        PolicyRulesFixture f(Models);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        AutoReferenceLists lists(*f.dm);
        QVERIFY(lists.openMakeModelList());
        Dataset &list = *f.dm->qMakeModel4Editing;
        list.edit();
        // Longer than the column holds: the database refuses the row.
        list.field(QStringLiteral("MAKE")).setAsString(QString(40, QLatin1Char('M')));
        lists.closeMakeModelList();
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Changes might not have been saved."));
        QCOMPARE(list.state(), Dataset::State::Browse);
    }

    // The fixture starts with no policy rows, so the profile has to create both the auto policy
    // for account 1 and its first vehicle.
    void aProfileOnAnAccountWithoutAutosMakesPolicyAndVehicle()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        QVERIFY(f.dm->qAuto->isEmpty());
        AutoReferenceLists lists(*f.dm);
        const QVariantMap profile{{QStringLiteral("NAME"), QStringLiteral("State minimum")},
                                  {QStringLiteral("BI"), QStringLiteral("15/30")},
                                  {QStringLiteral("PD"), QStringLiteral("5")},
                                  {QStringLiteral("UM"), QStringLiteral("15/30")},
                                  {QStringLiteral("UIM"), QVariant()},
                                  {QStringLiteral("UMPD"), QStringLiteral("3.5")},
                                  {QStringLiteral("COMP"), QStringLiteral("500")},
                                  {QStringLiteral("COLL"), QStringLiteral("1000")},
                                  {QStringLiteral("MED"), QStringLiteral("1")},
                                  {QStringLiteral("PIP"), QStringLiteral("None")},
                                  {QStringLiteral("TOW"), QStringLiteral("50")},
                                  {QStringLiteral("RENT"), QStringLiteral("30/900")}};
        // The map keys name the coverages. TOW and RENT land in the TOWING and RENTAL_CAR columns,
        // and the null UIM value stays null, which COALESCE prints as "-" below.
        lists.applyCoverageProfile(profile);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE FK_ID = 1")), 1);
        Dataset &veh = *f.dm->qVeh;
        // The new vehicle is left in insert state, so the test posts it before reading the
        // coverages back.
        QCOMPARE(veh.state(), Dataset::State::Insert);
        veh.post();
        QCOMPARE(f.value(QStringLiteral("SELECT BI || '|' || PD || '|' || UM || '|' || COALESCE(UIM, '-') || '|' || UMPD "
                                        "|| '|' || COMP || '|' || COLL || '|' || MED || '|' || PIP || '|' || TOWING "
                                        "|| '|' || RENTAL_CAR FROM DETA_AUTOS A JOIN DETA P ON P.PK_ID = A.FK_ID "
                                        "WHERE P.FK_ID = 1"))
                     .toString(),
                 QStringLiteral("15/30|5|15/30|-|3.5|500|1000|1|None|50|30/900"));
    }

    // With policy 10 and vehicle 11 already present, the profile is put on that vehicle: no second
    // policy is made, VEHMODEL stays Focus, and the lowercase key "bi" still sets BI.
    void aProfileGoesOnTheCurrentVehicle()
    {
        PolicyRulesFixture f({AutoPolicy, FordFocus});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        AutoReferenceLists lists(*f.dm);
        lists.applyCoverageProfile({{QStringLiteral("bi"), QStringLiteral("100/300")},
                                    {QStringLiteral("TOW"), QStringLiteral("75")}});
        Dataset &veh = *f.dm->qVeh;
        QCOMPARE(veh.state(), Dataset::State::Edit);
        veh.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA")), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT BI || '|' || TOWING || '|' || VEHMODEL FROM DETA_AUTOS")).toString(),
                 QStringLiteral("100/300|75|Focus"));
    }

    // The same check is run once as a global administrator and once as any other user.
    void onlyGlobalAdministratorsEditProfiles_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("global administrator") << true;
        QTest::newRow("other user") << false;
    }
    void onlyGlobalAdministratorsEditProfiles()
    {
        QFETCH(bool, admin);
        // Two profiles whose names differ in case are loaded. The permission check is expected to
        // succeed or fail on the global administrator flag whatever rows exist.
        PolicyRulesFixture f({QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI) VALUES (901, 'zeta', '50/100')"),
                              QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI) VALUES (902, 'Alpha', '15/30')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // grUser is global, so each row sets the flag before asking.
        grUser.bGlobalAdmin = admin;
        QCOMPARE(AutoReferenceLists::mayEditCoverageProfiles(), admin);
        if (admin) {
            QVERIFY(f.messages.requests().isEmpty());
            return;
        }
        // A refusal must show exactly one "Permission Denied" message before returning false.
        QCOMPARE(f.messages.requests().size(), 1);
        const MessageRequest request = f.messages.requests().first();
        QCOMPARE(request.title, QStringLiteral("Permission Denied"));
        QVERIFY(request.text.startsWith(QStringLiteral("Your office administrator did not give you permission")));
        QVERIFY(request.text.endsWith(QStringLiteral("This permission is defined by them and not ZQX.")));
    }

    // Opening the profiles, adding one, and finishing must save the row, close the dataset, and
    // write one audit row naming the edit and the fixture's user id JS.
    void editingProfilesSavesAndWritesItsAuditRow()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI) VALUES (901, 'zeta', '50/100')"),
                              QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI) VALUES (902, 'Alpha', '15/30')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        AutoReferenceLists lists(*f.dm);
        // The returned object is used through ->, and it is also passed by reference to
        // finishCoverageProfiles.
        auto profiles = lists.openCoverageProfiles();
        // Ordered by name whatever its case.
        QCOMPARE(profiles->field(QStringLiteral("NAME")).asString(), QStringLiteral("Alpha"));
        profiles->append();
        profiles->field(QStringLiteral("NAME")).setAsString(QStringLiteral("Full cover"));
        profiles->field(QStringLiteral("COLL")).setAsString(QStringLiteral("250"));
        // Finishing must both post the appended row and close the dataset; the next line checks
        // that it is closed.
        lists.finishCoverageProfiles(*profiles);
        QVERIFY(!profiles->isActive());
        QCOMPARE(f.value(QStringLiteral("SELECT COLL FROM AUTODEFAULTS WHERE NAME = 'Full cover'")).toString(),
                 QStringLiteral("250"));
        QCOMPARE(f.value(QStringLiteral("SELECT EVENT_GROUP || '=' || EVENT_DESCRIPTION || '=' || USERID FROM "
                                        "DATABASE_EVENT_HISTORY"))
                     .toString(),
                 QStringLiteral("Edit=Auto default coverages.=JS"));
    }
};

// Hands the class to the macro from TestRegistry.h. The moc include that follows supplies the
// meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
ZQX_TEST_CLASS(TestAutoReferenceLists)
#include "tst_autoreferencelists.moc"
