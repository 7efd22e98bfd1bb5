/*
 * Tests the auto print commands: the Texas vehicle pick dialog, the Texas liability card with its
 * activity-log note, and the auto schedule shown in a print preview. Modal dialogs are answered
 * through ModalDriver callbacks, and cleanup fails any test that leaves a modal widget open. The
 * card and schedule tests share one seeded household, auto policy and vehicles.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "accounts/TaskHelpers.h"
#include "core/ui/ReportPreview.h"
#include "policies/AutoSchedule.h"
#include "policies/PolicyLine.h"
#include "policies/tests/PolicyRulesFixture.h"
#include "policies/tests/RecordingReportOutput.h"
#include "policies/ui/AutoPrintCommands.h"

#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Builds a vehicle row on policy 10 whose key also forms the year and VIN. For example, key 11
// gives CARYEAR '2011' and VIN 'VIN11'.
QString vehicle(int key, const QString &first)
{
    return QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, FIRSTNAME, "
                          "LASTNAME, BI, PREMIUM) VALUES (%1, 10, 'A', '20%1', 'Ford', 'Focus', 'VIN%1', '%2', "
                          "'Harper', '100/300', 100.5)")
        .arg(key)
        .arg(first);
}

// Household 1 gets a name and address, policy 10 is an active auto policy, and three vehicles
// follow: Alice on keys 11 and 13, and Bob on key 12.
const QStringList Rows = {
    QStringLiteral("UPDATE HOUSEHOLD SET ENTITYNAME = 'Harper Family', ADDRESS1 = '12 Elm St', CITY = 'Austin', "
                   "STATE = 'TX', ZIP = '73301' WHERE PK_ID = 1"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, RENEWAL, PREMIUM) "
                   "VALUES (10, 1, 'A', 'PA-10', 'Acme Mutual', '2026-01-15', '2026-07-15', 523.17)"),
    vehicle(11, QStringLiteral("Alice")),
    vehicle(12, QStringLiteral("Bob")),
    vehicle(13, QStringLiteral("Alice")),
};

} // namespace

class TestAutoPrintCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // Clicks are row indexes clicked in order, and a second click on a row unchecks it. The
    // returned rows are expected in ascending order: {2, 0} gives {0, 2}, and {1, 2, 1} gives {2}.
    // Cancel gives no value even with a row checked.
    void texasPickListReturnsTheCheckedRows_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("two lines clicked") << QList<int>{2, 0} << "btnOk" << true << QList<int>{0, 2};
        QTest::newRow("a second click unchecks") << QList<int>{1, 2, 1} << "btnOk" << true << QList<int>{2};
        QTest::newRow("nothing checked") << QList<int>{} << "btnOk" << true << QList<int>{};
        QTest::newRow("cancelled") << QList<int>{0} << "btnCancel" << false << QList<int>{};
    }
    void texasPickListReturnsTheCheckedRows()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, press);
        QFETCH(bool, chosen);
        QFETCH(QList<int>, rows);
        QString note;
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<TexasCarsDialog *>(modal);
            QVERIFY(dialog);
            note = dialog->findChild<QLabel *>(QStringLiteral("lblNote"))->text();
            for (int row : clicks) {
                QListWidgetItem *item = dialog->lstVehicles->item(row);
                const QRect rect = dialog->lstVehicles->visualItemRect(item);
                // Clicks the center of the item on the viewport, so checking goes through the
                // list's own mouse handling.
                QTest::mouseClick(dialog->lstVehicles->viewport(), Qt::LeftButton, {}, rect.center());
            }
            const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
            if (!shots.isEmpty() && clicks.size() == 2)
                dialog->grab().save(shots + QStringLiteral("/texas-cars-dialog.png"));
            dialog->findChild<QPushButton *>(press)->click();
        });
        // Three vehicle descriptions are offered. The result is empty only when the dialog is
        // cancelled.
        const auto result = PickTexasVehicles({QStringLiteral("2011 / Ford / Focus / V1"),
                                               QStringLiteral("2012 / Kia / Rio / V2"),
                                               QStringLiteral("2013 / Honda / Civic / V3")},
                                              nullptr);
        QVERIFY(!driver.timedOut());
        QCOMPARE(note, QStringLiteral("Select up to five vehicles."));
        QCOMPARE(result.has_value(), chosen);
        if (chosen)
            QCOMPARE(*result, rows);
    }

    void texasCardCommandHandsItsNoteToTheActivityLog()
    {
        PolicyRulesFixture f(Rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The household is refreshed and located, then auto policies and vehicles are opened, so
        // the card command reads policy 10 and its vehicles.
        f.dm->qHousehold->refresh();
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        f.policies(ptAuto);
        f.dm->qVeh->open();
        RecordingReportOutput output;
        // Clears the task globals so the context and note checked below come only from this
        // command.
        ResetTaskGlobals();
        ModalDriver driver([](QWidget *modal) {
            auto *dialog = qobject_cast<TexasCarsDialog *>(modal);
            QVERIFY(dialog);
            // Rows 0 and 2 are checked directly, which are keys 11 and 13, both Alice.
            dialog->lstVehicles->item(0)->setCheckState(Qt::Checked);
            dialog->lstVehicles->item(2)->setCheckState(Qt::Checked);
            dialog->btnOk->click();
        });
        PrintTexasLiabilityCard(*f.dm, nullptr);
        QVERIFY(!driver.timedOut());
        QCOMPARE(output.shown.size(), 1);
        // Both picked vehicles belong to Alice, yet her name must appear only once in the shown
        // card.
        QCOMPARE(output.shown.first().text.count(QStringLiteral("Alice Harper")), 1);
        QCOMPARE(TaskGlobals.ActivityLogContext, QStringLiteral("Texas Liability Card"));
        // The note lists each picked vehicle as year/make/model/VIN on its own line.
        QVERIFY(TaskGlobals.ActivityLogNote.startsWith(QStringLiteral("Liability Card printed for: \n2011/Ford/Focus/VIN11\n"
                                                                      "2013/Ford/Focus/VIN13\nXXXX")));
        QCOMPARE(Session.ActivityLogEvent, QStringLiteral("Texas Liability Card"));
    }

    void scheduleOpensInThePreview()
    {
        PolicyRulesFixture f(Rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.dm->qHousehold->refresh();
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        // Builds the schedule for household 1 and policy 10, then shows it in a preview titled
        // "Auto Schedule".
        report::ReportDocument document = autoprint::buildAutoSchedule(*f.dm, 1, 10);
        QPrinter printer(QPrinter::HighResolution);
        std::unique_ptr<QPrintPreviewDialog> preview(
            ReportPreview::create(document, {QStringLiteral("Auto Schedule"), true}, printer, nullptr));
        preview->show();
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        widget->updatePreview();
        // Waits until the preview has laid out as many pages as the document holds. The printer's
        // document name must be the preview title.
        QTRY_COMPARE(widget->pageCount(), document.pageCount());
        QCOMPARE(printer.docName(), QStringLiteral("Auto Schedule"));
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            preview->grab().save(shots + QStringLiteral("/auto-schedule-preview.png"));
    }
};

ZQX_TEST_CLASS(TestAutoPrintCommands)
#include "tst_autoprintcommands.moc"
