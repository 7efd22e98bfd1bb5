/*
 * Tests the auto policy screen that CreatePolicyScreen returns for ptAuto. It checks the vehicle
 * tabs and caption against DETA_AUTOS rows, year completion, adding and deleting vehicles, picking
 * the rated driver, and the state-specific card entries in the print menu. AutoFixture seeds the
 * rows, moves to the first auto policy, then builds, sizes and shows the screen. It processes
 * events so tabs and editors exist before any check.
 */
#include "../../tests/PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "core/app/SessionState.h"
#include "policies/ui/AutoScreen.h"
#include "policies/ui/PolicyLineScreens.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::test;

namespace {

// One active auto policy, key 10, in household 1.
const QString AutoPolicy = QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) "
                                          "VALUES (10, 1, 'A', 'PA-10', 'Acme Mutual')");

// A null pointer becomes SQL NULL, and any other text is quoted. For example, status nullptr gives
// NULL and year "" gives ''.
QString vehicle(int key, const char *status, const char *year, const char *make, const char *model)
{
    const auto quoted = [](const char *s) { return s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
    return QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, BI, PD, PREMIUM) "
                          "VALUES (%1, 10, %2, %3, %4, %5, 'VIN%1', '100/300', '50', 100)")
        .arg(key)
        .arg(quoted(status), quoted(year), quoted(make), quoted(model));
}

struct AutoFixture : PolicyRulesFixture
{
    explicit AutoFixture(const QStringList &rows)
        : PolicyRulesFixture(rows)
    {
        policies(ptAuto).first();
        // The cast relies on CreatePolicyScreen returning an AutoScreen for ptAuto, which the
        // first test confirms with qobject_cast. The fixture owns the screen.
        screen.reset(static_cast<AutoScreen *>(CreatePolicyScreen(*dm, ptAuto)));
        screen->resize(1100, 760);
        screen->show();
        QCoreApplication::processEvents();
    }
    QStringList tabs() const
    {
        QStringList texts;
        for (int i = 0; i < screen->vehicleTabs()->count(); ++i)
            texts << screen->vehicleTabs()->tabText(i);
        return texts;
    }
    std::unique_ptr<AutoScreen> screen;
};

} // namespace

class TestAutoScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theAutoLineOpensItsOwnScreen()
    {
        AutoFixture f({AutoPolicy});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QVERIFY(qobject_cast<AutoScreen *>(f.screen.get()));
        QCOMPARE(f.screen->objectName(), QStringLiteral("frmAuto"));
    }

    // With no vehicles, the screen shows a single "New Car" tab and an empty caption.
    void aPolicyWithoutVehiclesShowsNewCar()
    {
        AutoFixture f({AutoPolicy});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(f.tabs(), QStringList{QStringLiteral("New Car")});
        QVERIFY(f.screen->captionPanel()->text().isEmpty());
    }

    // Vehicle 11 has a NULL status and gets no tab. Vehicle 12 has a status but no year, make or
    // model, and shows "Vehicle missing". Status 'P' still counts. Choosing tab 2 must move qVeh
    // to key 14 and update both the caption and the make box.
    void tabsFollowTheVehiclesWithAStatus()
    {
        AutoFixture f({AutoPolicy, vehicle(11, nullptr, "2019", "Kia", "Rio"), vehicle(12, "A", "", "", ""),
                       vehicle(13, "A", "2020", "Ford", "Focus"), vehicle(14, "P", "2018", "Honda", "Civic")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(f.tabs(), (QStringList{QStringLiteral("Vehicle missing"), QStringLiteral("2020 Ford Focus"),
                                        QStringLiteral("2018 Honda Civic")}));
        QCOMPARE(f.screen->captionPanel()->text(), QStringLiteral("Vehicle missing"));
        f.screen->vehicleTabs()->setCurrentIndex(2);
        QCOMPARE(f.dm->qVeh->field(QStringLiteral("PK_ID")).asInteger(), 14);
        QCOMPARE(f.screen->captionPanel()->text(), QStringLiteral("2018 Honda Civic"));
        auto *make = qobject_cast<QComboBox *>(f.screen->vehicleEditor(QStringLiteral("VEHMAKE")));
        QVERIFY(make);
        QCOMPARE(make->currentText(), QStringLiteral("Honda"));
    }

    // One digit gains 200 ("5" gives "2005"), two digits gain 19 ("99" gives "1999"), and three
    // digits are kept as typed.
    void aTypedYearIsCompletedAndRenamesTheTab_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("5") << "5" << "2005";
        QTest::newRow("99") << "99" << "1999";
        QTest::newRow("150") << "150" << "150";
    }
    void aTypedYearIsCompletedAndRenamesTheTab()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        AutoFixture f({AutoPolicy, vehicle(13, "A", "2020", "Ford", "Focus")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        auto *year = qobject_cast<QLineEdit *>(f.screen->vehicleEditor(QStringLiteral("CARYEAR")));
        QVERIFY(year);
        year->setFocus();
        year->selectAll();
        QTest::keyClicks(year, typed);
        // Calls the exit handler directly, as leaving the year field would, so the completed year
        // reaches the record and the tab text.
        f.screen->carYearExit();
        QCOMPARE(f.dm->qVeh->field(QStringLiteral("CARYEAR")).asString(), stored);
        QCOMPARE(f.tabs(), QStringList{stored + QStringLiteral(" Ford Focus")});
        f.dm->qVeh->post();
        QCOMPARE(f.value(QStringLiteral("SELECT TRIM(CARYEAR) FROM DETA_AUTOS WHERE PK_ID = 13")).toString(), stored);
    }

    void addingAVehicleSelectsItsTab()
    {
        AutoFixture f({AutoPolicy, vehicle(13, "A", "2020", "Ford", "Focus")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The new vehicle's tab reads " New Car" with a leading space for the empty year, becomes
        // current, and has VEHMAKE "New".
        f.screen->addVehicle();
        QCOMPARE(f.tabs(), (QStringList{QStringLiteral("2020 Ford Focus"), QStringLiteral(" New Car")}));
        QCOMPARE(f.screen->vehicleTabs()->currentIndex(), 1);
        QCOMPARE(f.dm->qVeh->field(QStringLiteral("VEHMAKE")).asString(), QStringLiteral("New"));
    }

    void deletingAVehicleHidesItAndItsTab()
    {
        AutoFixture f({AutoPolicy, vehicle(13, "A", "2020", "Ford", "Focus"), vehicle(14, "P", "2018", "Honda", "Civic")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.screen->vehicleTabs()->setCurrentIndex(0);
        // Deleting the current vehicle drops its tab and leaves the row in the table with STATUS
        // 'D'.
        f.screen->deleteVehicle();
        QCOMPARE(f.tabs(), QStringList{QStringLiteral("2018 Honda Civic")});
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE PK_ID = 13 AND STATUS = 'D'")), 1);
    }

    void pickingTheRatedDriverFillsTheVehicle()
    {
        AutoFixture f({AutoPolicy, vehicle(13, "A", "2020", "Ford", "Focus"),
                       QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE, POINTS) "
                                      "VALUES (21, 1, 'Bob', 'Harper', 36, 2)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The household has one family member, so the rated driver box holds one entry. Picking it
        // must fill the name, and after posting, DRIVERID 21 and DRIVERAGE 36.
        QComboBox *drivers = f.screen->ratedDriverBox();
        QCOMPARE(drivers->count(), 1);
        f.screen->ratedDriverPicked(0);
        auto *last = qobject_cast<QLineEdit *>(f.screen->vehicleEditor(QStringLiteral("LASTNAME")));
        QVERIFY(last);
        QCOMPARE(last->text(), QStringLiteral("Harper"));
        f.dm->qVeh->post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE PK_ID = 13 AND DRIVERID = 21 AND DRIVERAGE = 36")), 1);
    }

    void stateCardsShowForTheAgencyState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("texas");
        QTest::addColumn<bool>("arizona");
        // " tx " is expected to select Texas, so the state is matched after trimming and
        // regardless of case.
        QTest::newRow("texas") << " tx " << true << false;
        QTest::newRow("arizona") << "AZ" << false << true;
        QTest::newRow("elsewhere") << "CA" << false << false;
    }
    void stateCardsShowForTheAgencyState()
    {
        QFETCH(QString, state);
        QFETCH(bool, texas);
        QFETCH(bool, arizona);
        const QString before = grAgent.State;
        grAgent.State = state;
        AutoFixture f({AutoPolicy});
        // The agency state is restored as soon as the screen is built, so the menu visibility
        // checked below must be fixed during construction.
        grAgent.State = before;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QMenu *print = f.screen->lineMenu()->findChild<QMenu *>(QStringLiteral("Print1"));
        QVERIFY(print);
        QAction *tx = print->findChild<QAction *>(QStringLiteral("mnuTexasCard"));
        QAction *az = print->findChild<QAction *>(QStringLiteral("mnuADOTCard"));
        QVERIFY(tx && az);
        QCOMPARE(tx->isVisible(), texas);
        QCOMPARE(az->isVisible(), arizona);
        // The evidence entry exists whatever the agency state.
        QVERIFY(print->findChild<QAction *>(QStringLiteral("mnuEvidence")));
    }

    void screenshotWithThreeVehicles()
    {
        AutoFixture f({AutoPolicy, vehicle(12, "A", "2021", "Toyota", "Camry"), vehicle(13, "A", "2020", "Ford", "Focus"),
                       vehicle(14, "P", "2018", "Honda", "Civic")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(f.tabs().size(), 3);
        // Saves a screenshot only when the directory variable is set.
        const QString path = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!path.isEmpty())
            QVERIFY(f.screen->grab().save(path + QStringLiteral("/auto-screen.png")));
    }
};

ZQX_TEST_CLASS(TestAutoScreen)
#include "tst_autoscreen.moc"
