/*
 * Tests the report menu built by addReportCommands and the helpers around it. It covers rights
 * checks on menu items, the audit row written when a report opens, month defaults for menu
 * queries, renewal-month parsing, and the prompt about a kept query grid before the catalogue
 * opens. grUser is a global, so init gives each test a fresh user with a producer code and cleanup
 * resets it again. cleanup also deletes any grid left in HiddenQueryGrid. auditRows flattens the
 * event history into one string, so each test can compare it in a single comparison.
 */
#include "../../tests/QueryFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "accounts/TaskHelpers.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/ui/FormHelpers.h"
#include "correspondence/ui/CorrespondenceWindows.h"
#include "correspondence/ui/QueryGridWindow.h"
#include "correspondence/ui/ReportMenu.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::ModalDriver;
using zqx::test::QueryFixture;

namespace {

// Rows are joined in PK_ID order with ";", and an empty table gives an empty string. Under SQL's
// || a NULL field makes that row's value NULL, which toString turns into an empty entry.
QString auditRows(QueryFixture &f)
{
    QStringList rows;
    QSqlQuery q(f.db.database());
    q.exec(QStringLiteral("SELECT EVENT_GROUP || '|' || EVENT_DESCRIPTION || '|' || FK_ID FROM "
                          "DATABASE_EVENT_HISTORY ORDER BY PK_ID"));
    while (q.next())
        rows << q.value(0).toString();
    return rows.join(QLatin1Char(';'));
}

// Menu items are looked up by object name among the menu's children. The result is null when no
// such action exists.
QAction *findItem(QMenu &menu, const QString &name)
{
    return menu.findChild<QAction *>(name);
}

} // namespace

class TestReportMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        grUser = UserRecord();
        grUser.ProducerCode = QStringLiteral("PAT");
    }
    void cleanup()
    {
        grUser = UserRecord();
        delete HiddenQueryGrid.data();
        HiddenQueryGrid.clear();
    }

    void commandNeedsItsRight_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("audit");
        QTest::newRow("without the right") << false << QString();
        QTest::newRow("with the right") << true << QStringLiteral("Report|Lender List Report.|0");
    }
    // Rights are set after the commands are added, so the check happens when the item is
    // triggered. Without bReportsAdmin the result must be a Permission Denied message and no audit
    // row. With it, the Lender List dialog opens (the driver rejects it) and exactly one Report
    // audit row is written.
    void commandNeedsItsRight()
    {
        QFETCH(bool, granted);
        QFETCH(QString, audit);
        QueryFixture f;
        DataModule dm(f.db.connectionName());
        CorrespondenceWindows windows(dm, nullptr);
        QMenu reports;
        addReportCommands(&reports, windows, nullptr);
        grUser.bReportsAdmin = granted;
        grUser.ProducerCode = QStringLiteral("PAT");
        QString shownTitle;
        ModalDriver driver([&](QWidget *w) {
            shownTitle = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        QAction *item = findItem(reports, QStringLiteral("mnuLenderList"));
        QVERIFY(item);
        item->trigger();
        QCOMPARE(auditRows(f), audit);
        if (granted) {
            QVERIFY(driver.acted());
            QCOMPARE(shownTitle, QStringLiteral("Lender List"));
            QVERIFY(f.messages.requests().isEmpty());
        } else {
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
        }
    }

    // Both last-query ids are set to -1 first, so any change by the denied command would show.
    void menuQueriesNeedTheQueriesRight()
    {
        QueryFixture f;
        DataModule dm(f.db.connectionName());
        CorrespondenceWindows windows(dm, nullptr);
        QMenu reports;
        addReportCommands(&reports, windows, nullptr);
        TaskGlobals.LastQueryID = -1;
        queryState().lastQueryId = -1;
        findItem(reports, QStringLiteral("mnuQuery5"))->trigger(); // "Account Reviews Due"
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
        QCOMPARE(queryState().lastQueryId, -1);
    }

    // With bQueries, the item must open a modal whose title names the query. It must record query
    // 301 with the current month and the full 0 to 99 age range.
    void reviewsDueAskForThisMonth()
    {
        QueryFixture f;
        DataModule dm(f.db.connectionName());
        CorrespondenceWindows windows(dm, nullptr);
        QMenu reports;
        addReportCommands(&reports, windows, nullptr);
        grUser.bQueries = true;
        QString title;
        ModalDriver driver([&](QWidget *w) {
            title = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        QAction *item = findItem(reports, QStringLiteral("mnuQuery5"));
        QCOMPARE(item->text(), QStringLiteral("Account Reviews Due"));
        item->trigger();
        QVERIFY(driver.acted());
        QVERIFY(title.contains(QStringLiteral("Account Reviews Due")));
        QCOMPARE(queryState().lastQueryId, 301);
        QCOMPARE(queryState().lastChoices.month, QDate::currentDate().month());
        QCOMPARE(queryState().lastChoices.minAge, 0);
        QCOMPARE(queryState().lastChoices.maxAge, 99);
    }

    // menuQueryMonth must return the passed date's own month at the start, middle and end of a
    // year.
    void menuQueryMonthIsToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("month");
        QTest::newRow("january") << QDate(2026, 1, 31) << 1;
        QTest::newRow("june") << QDate(2026, 6, 1) << 6;
        QTest::newRow("december") << QDate(2026, 12, 31) << 12;
    }
    void menuQueryMonthIsToday()
    {
        QFETCH(QDate, today);
        QFETCH(int, month);
        QCOMPARE(menuQueryMonth(today), month);
    }

    // Surrounding blanks are accepted, and only 1 to 12 are valid. Anything else returns 0.
    void renewalMonthIsChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("month");
        QTest::newRow("one") << QStringLiteral("1") << 1;
        QTest::newRow("twelve with blanks") << QStringLiteral(" 12 ") << 12;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("thirteen") << QStringLiteral("13") << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << 0;
        QTest::newRow("text") << QStringLiteral("May") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void renewalMonthIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(int, month);
        // The fixture is created so that the Invalid Month message is captured. That message is
        // expected exactly once for every rejected input and never for a valid one.
        QueryFixture f;
        QCOMPARE(parseRenewalMonth(typed), month);
        if (month == 0) {
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().text, QStringLiteral("Must be a number between 1 & 12."));
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Invalid Month"));
        } else {
            QVERIFY(f.messages.requests().isEmpty());
        }
    }

    // Answering No drops the kept grid and opens the catalogue. Cancel keeps the grid and opens
    // nothing.
    void keptGridIsOfferedBeforeTheCatalogue_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("gridKept");
        QTest::addColumn<bool>("catalogueShown");
        QTest::newRow("new query") << int(mrNo) << false << true;
        QTest::newRow("cancel") << int(mrCancel) << true << false;
    }
    // A plain QDialog serves as the kept grid, and LastQueryID 301 marks a saved query.
    // showPredefinedQueries must ask once. The catalogue is recognised by object name or by title.
    // LastQueryID is cleared only when the grid is dropped, and no override cursor may remain on
    // either path.
    void keptGridIsOfferedBeforeTheCatalogue()
    {
        QFETCH(int, answer);
        QFETCH(bool, gridKept);
        QFETCH(bool, catalogueShown);
        QueryFixture f;
        f.messages.setDefaultAnswer(answer);
        DataModule dm(f.db.connectionName());
        CorrespondenceWindows windows(dm, nullptr);
        grUser.bQueries = true;
        HiddenQueryGrid = new QDialog;
        TaskGlobals.LastQueryID = 301;
        bool shown = false;
        ModalDriver driver([&](QWidget *w) {
            shown = w->objectName() == QStringLiteral("dlgQueries") || w->windowTitle() == QStringLiteral("Queries");
            static_cast<QDialog *>(w)->reject();
        });
        showPredefinedQueries(windows);
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith(QStringLiteral("PREVIOUS SAVED QUERY STILL WAITING.")));
        QCOMPARE(!HiddenQueryGrid.isNull(), gridKept);
        QCOMPARE(shown, catalogueShown);
        QCOMPARE(TaskGlobals.LastQueryID, gridKept ? 301 : -1);
        QVERIFY(!QApplication::overrideCursor());
    }
};

ZQX_TEST_CLASS(TestReportMenu)
#include "tst_reportmenu.moc"
