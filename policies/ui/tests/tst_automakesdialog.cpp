/*
 * Tests the auto makes and models dialog and the coverage profile commands, each on a
 * PolicyRulesFixture seeded with SQL rows. They check that the dialog's locate boxes move both its
 * grid and qMakeModel4Editing, and that closing the dialog saves a row added in the grid. They
 * also check that the default-coverage lookup applies a picked profile only on OK, and that
 * editing profiles without global admin is refused with one message. Modal dialogs are answered by
 * a ModalDriver callback, which inspects them and presses a button.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/ui/ListLookupDialog.h"
#include "policies/PolicyLine.h"
#include "core/data/Dataset.h"
#include "policies/tests/PolicyRulesFixture.h"
#include "policies/ui/AutoMakesDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Four models under three makes. The "make cleared" case expects Ford/Focus as the first row of
// the editing dataset.
const QStringList Models = {
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (901, 'Ford', 'Focus')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (902, 'Ford', 'Mustang')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (903, 'Honda', 'Civic')"),
    QStringLiteral("INSERT INTO MODELS (PK_ID, MAKE, MODEL) VALUES (904, 'Toyota', 'Corolla')"),
};

} // namespace

class TestAutoMakesDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a typed make, an optional typed model, whether the model box should then be
    // enabled, and the expected current MAKE/MODEL. "FORD" against "Ford" expects the make locate
    // to ignore case, and the model box is expected to be enabled only while the make box has
    // text.
    void locateBoxesMoveTheGrid_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("modelEnabled");
        QTest::addColumn<QString>("current");
        QTest::newRow("make typed") << "ho" << "" << true << "Honda/Civic";
        QTest::newRow("make and model typed") << "FORD" << "mus" << true << "Ford/Mustang";
        QTest::newRow("make cleared") << "" << "" << false << "Ford/Focus";
    }
    void locateBoxesMoveTheGrid()
    {
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(bool, modelEnabled);
        QFETCH(QString, current);
        PolicyRulesFixture f(Models);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        AutoMakesDialog dialog(*f.dm);
        QVERIFY(dialog.isReady());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Auto Makes & Models"));
        QVERIFY(!dialog.edLocateModel->isEnabled());
        dialog.show();
        // One character is typed first so the box holds text. The empty case then reaches empty
        // through a backspace edit, and the other cases retype the make from an empty box.
        QTest::keyClicks(dialog.edLocateMake, QStringLiteral("t"));
        if (make.isEmpty())
            QTest::keyClick(dialog.edLocateMake, Qt::Key_Backspace);
        else {
            dialog.edLocateMake->clear();
            QTest::keyClicks(dialog.edLocateMake, make);
        }
        QCOMPARE(dialog.edLocateModel->isEnabled(), modelEnabled);
        QCOMPARE(dialog.lblLocateModel->isEnabled(), modelEnabled);
        if (!model.isEmpty())
            QTest::keyClicks(dialog.edLocateModel, model);
        // With no make typed nothing is located, so the test moves the dataset to its first row
        // before comparing.
        if (make.isEmpty())
            f.dm->qMakeModel4Editing->first();
        Dataset &list = *f.dm->qMakeModel4Editing;
        QCOMPARE(list.field(QStringLiteral("MAKE")).asString() + QLatin1Char('/')
                     + list.field(QStringLiteral("MODEL")).asString(),
                 current);
        // The grid's current row must track the dataset's current row.
        QCOMPARE(dialog.DBGrid1->currentIndex().row(), list.currentRow());
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        // A screenshot is saved only when the directory variable is set, and only for the
        // make-and-model row.
        if (!shots.isEmpty() && modelEnabled && !model.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/auto-makes-dialog.png"));
        dialog.reject();
    }

    void closingSavesTheRowAddedInTheGrid()
    {
        PolicyRulesFixture f(Models);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // qMakes is opened first so that the later locate shows it picked up the new make after
        // the dialog closed.
        f.dm->qMakes->open();
        {
            AutoMakesDialog dialog(*f.dm);
            dialog.show();
            dialog.btnAddRow->click();
            Dataset &list = *f.dm->qMakeModel4Editing;
            QCOMPARE(list.state(), Dataset::State::Insert);
            list.field(QStringLiteral("MAKE")).setAsString(QStringLiteral("Kia"));
            list.field(QStringLiteral("MODEL")).setAsString(QStringLiteral("Rio"));
            // The dialog's scope ends after Close, so the row count and the qMakes locate are
            // checked after it is destroyed.
            dialog.btnClose->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM MODELS WHERE MAKE = 'Kia' AND MODEL = 'Rio'")), 1);
        QVERIFY(f.dm->qMakes->locate(QStringLiteral("MAKE"), QStringLiteral("Kia")));
        QVERIFY(f.messages.requests().isEmpty());
    }

    // btnOK should apply the located profile, and Button1 should cancel without applying.
    void applyingAPickedProfile_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("applied");
        QTest::newRow("second profile, OK") << "btnOK" << true;
        QTest::newRow("cancelled") << "Button1" << false;
    }
    void applyingAPickedProfile()
    {
        QFETCH(QString, press);
        QFETCH(bool, applied);
        // Two profiles. The test expects the TOW value to arrive in the vehicle's TOWING column.
        PolicyRulesFixture f({QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI, TOW) VALUES (901, 'basic', "
                                             "'15/30', '25')"),
                              QStringLiteral("INSERT INTO AUTODEFAULTS (PK_ID, NAME, BI, TOW) VALUES (902, 'Premier', "
                                             "'250/500', '100')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        QString title;
        QList<bool> hidden;
        // Records the lookup's title and the hidden flag of every column, locates "Premier", then
        // presses the requested button.
        ModalDriver driver([&](QWidget *modal) {
            auto *lookup = qobject_cast<ListLookupDialog *>(modal);
            QVERIFY(lookup);
            title = lookup->windowTitle();
            for (int c = 0; c < lookup->qListLookup->fieldCount(); ++c)
                hidden << lookup->DBGrid1->isColumnHidden(c);
            lookup->qListLookup->locate(QStringLiteral("NAME"), QStringLiteral("Premier"));
            lookup->findChild<QPushButton *>(press)->click();
        });
        QCOMPARE(ApplyCoverageProfile(*f.dm, nullptr), applied);
        QVERIFY(!driver.timedOut());
        QCOMPARE(title, QStringLiteral("Select Default Coverage"));
        // Exactly one column is visible, and it is the first.
        QVERIFY(!hidden.isEmpty());
        QCOMPARE(hidden.first(), false);
        QCOMPARE(hidden.count(false), 1);
        // A cancelled pick must leave no DETA row. An applied one must leave, once qVeh is posted,
        // a vehicle row with Premier's BI and TOW values.
        if (!applied) {
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA")), 0);
            return;
        }
        f.dm->qVeh->post();
        QCOMPARE(f.value(QStringLiteral("SELECT BI || '|' || TOWING FROM DETA_AUTOS")).toString(),
                 QStringLiteral("250/500|100"));
    }

    void profilesAreNotOpenedWithoutTheRight()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Clearing global admin must produce a single "Permission Denied" message and write no
        // event history row.
        grUser.bGlobalAdmin = false;
        EditCoverageProfiles(*f.dm, nullptr);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")), 0);
    }
};

ZQX_TEST_CLASS(TestAutoMakesDialog)
#include "tst_automakesdialog.moc"
