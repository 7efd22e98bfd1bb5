/*
 * Tests several policy dialogs and small editors. They cover the counts table and summary, the
 * short-rate percent set by the cancel rating dialog's factor box, and the pick and lapse-alert
 * dialogs opened through PolicyScreenServices. They also cover how NullableDateEdit commits typed
 * text. Modal dialogs are answered by a ModalDriver callback while the service call blocks, and
 * cleanup fails any test that leaves a modal widget open.
 */
#include "../../tests/PolicyRulesFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "policies/ui/NullableEditors.h"
#include "policies/ui/PolicyDialogs.h"
#include "policies/ui/PolicyScreenServices.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

class TestPolicyDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // Per these checks, both listed rows show their counts with two leading spaces, whether or not
    // they count as policies. Row 14 holds the active total without padding. With zero active
    // accounts the per-household figure reads n/a.
    void countsShowTheSummary()
    {
        PolicyCounts counts;
        counts.rows << PolicyCountRow{QStringLiteral("Auto (Policies)"), QStringLiteral("DetA"), 10, 1, 2, true}
                    << PolicyCountRow{QStringLiteral("   Cars (not pols.)"), QStringLiteral("DetA_Autos"), 15, 0, 0, false};
        counts.totalActive = 10;
        counts.totalProspect = 1;
        counts.totalInactive = 2;
        counts.activeAccounts = 0;
        PolicyCountsDialog dialog(counts);
        QCOMPARE(dialog.sgCounts->item(1, 1)->text(), QStringLiteral("  10"));
        QCOMPARE(dialog.sgCounts->item(2, 1)->text(), QStringLiteral("  15"));
        QCOMPARE(dialog.sgCounts->item(14, 1)->text(), QStringLiteral("10"));
        QVERIFY(dialog.lblSummary->text().endsWith(QLatin1String("Policies / HH \tn/a")));
    }

    // The percent starts at 80. Index -1 means no factor is chosen and is expected to give 100.
    void shortRateMethods_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("percent");
        QTest::newRow("80") << 0 << 80;
        QTest::newRow("95") << 3 << 95;
        QTest::newRow("100") << 4 << 100;
        QTest::newRow("none") << -1 << 100;
    }
    void shortRateMethods()
    {
        QFETCH(int, index);
        QFETCH(int, percent);
        PolicyFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        CancelRatingDialog dialog(*f.dm);
        QCOMPARE(dialog.edtSRPercent1->value(), 80);
        dialog.cboFactor->setCurrentIndex(index);
        // The close-up handler is invoked directly after the index is set.
        dialog.cboFactorPropertiesCloseUp();
        QCOMPARE(dialog.edtSRPercent1->value(), percent);
    }

    // The services' pick dialog gives back the positions of the checked items.
    void selectPoliciesReturnsTheCheckedRows_data()
    {
        // check lists the rows to tick; the same list is what the call must return on OK.
        QTest::addColumn<QList<int>>("check");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("two, OK") << QList<int>{0, 2} << QStringLiteral("OK") << int(ServiceResult::Done);
        QTest::newRow("cancel") << QList<int>{1} << QStringLiteral("Cancel") << int(ServiceResult::Cancelled);
    }
    void selectPoliciesReturnsTheCheckedRows()
    {
        QFETCH(QList<int>, check);
        QFETCH(QString, press);
        QFETCH(int, result);
        PolicyFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreenServices services(*f.dm, nullptr);
        PolicyPickRequest request;
        request.caption = QStringLiteral("SELECT POLICIES FOR INVOICE");
        request.columns = {{QStringLiteral("Status"), 48}, {QStringLiteral("Policy No"), 105}};
        request.items = {{QStringLiteral("A"), QStringLiteral("P1")}, {QStringLiteral("A"), QStringLiteral("P2")},
                         {QStringLiteral("I"), QStringLiteral("P3")}};
        QString caption;
        ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            auto *list = modal->findChild<QTreeWidget *>(QStringLiteral("lstPols"));
            for (int row : check)
                list->topLevelItem(row)->setCheckState(0, Qt::Checked);
            ModalDriver::findButton(modal, press)->click();
        });
        // Seeded with 99 so the cancel row can prove the list is left untouched.
        QList<int> checked{99};
        QCOMPARE(int(services.selectPolicies(request, checked)), result);
        QVERIFY(!driver.timedOut());
        QCOMPARE(caption, request.caption);
        if (result == int(ServiceResult::Done))
            QCOMPARE(checked, check);
        else
            QCOMPARE(checked, QList<int>{99});
    }

    void lapseAlertReadsItsValues()
    {
        PolicyFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreenServices services(*f.dm, nullptr);
        ModalDriver driver([&](QWidget *modal) {
            // The date is picked and the amount committed before OK, so both reach the returned
            // values. The date comes back as MM/dd/yyyy text, the amount with two decimals, and
            // the untouched due date as empty text.
            modal->findChild<NullableDateEdit *>(QStringLiteral("edCanDate"))->pickDate(QDate(2025, 3, 1));
            auto *amount = modal->findChild<MoneyEdit *>(QStringLiteral("edAmtDue"));
            amount->setText(QStringLiteral("125.5"));
            amount->commitText();
            ModalDriver::findButton(modal, QStringLiteral("OK"))->click();
        });
        LapseAlertValues values;
        QCOMPARE(services.lapseAlert(values), ServiceResult::Done);
        QCOMPARE(values.cancellationDate, QStringLiteral("03/01/2025"));
        QCOMPARE(values.amountDue, QStringLiteral("125.50"));
        QVERIFY(values.dueDate.isEmpty());
    }

    void nullableDateEditTakesTypedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDate>("date");
        // An unpadded slashed date is accepted. Empty text clears to a null date. Words are
        // refused, and the date set beforehand stays.
        QTest::newRow("slashes") << QStringLiteral("2/3/2025") << true << QDate(2025, 2, 3);
        QTest::newRow("empty clears") << QString() << true << QDate();
        QTest::newRow("words refused") << QStringLiteral("someday") << false << QDate(2024, 12, 24);
    }
    void nullableDateEditTakesTypedDates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QDate, date);
        NullableDateEdit edit;
        edit.setDate(QDate(2024, 12, 24));
        QSignalSpy edited(&edit, &NullableDateEdit::dateEdited);
        edit.setText(typed);
        QCOMPARE(edit.commitText(), accepted);
        QCOMPARE(edit.date(), date);
        // dateEdited fires exactly once on acceptance and never on refusal.
        QCOMPARE(int(edited.size()), accepted ? 1 : 0);
        // After commit the text is redrawn as zero-padded MM/dd/yyyy, or is empty for a null date.
        QCOMPARE(edit.text(), date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    }
};

ZQX_TEST_CLASS(TestPolicyDialogs)
#include "tst_policydialogs.moc"
