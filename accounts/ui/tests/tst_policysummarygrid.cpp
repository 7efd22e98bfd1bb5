/*
 * Tests the policy summary grid over a TestDatabase built once per class. initTestCase creates the
 * base schema, upgrades it with ModifyDatabaseIfNeeded and inserts three households: 100 with auto
 * and fire policies plus a hidden policy and a removed vehicle, 200 with none, and 300 with four
 * fire-table policies of set premium and period. It also inserts two carriers. Each test builds
 * its own DataModule, locates a household, opens qPolSum and constructs the grid over it. One
 * recording message service spans the class, and init clears it and the session state before every
 * test.
 */
#include "ArgEcho.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/ui/PolicySummaryGrid.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/data/DatasetModel.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "shell/ui/ScreenOpener.h"

#include <QAction>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::ArgEcho;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

// The grid on the account's policies: what it lists, a double click opening
// the line's screen on that policy, and the carrier web-site menus.
class TestPolicySummaryGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // A single recorder for all tests. Its scope is installed first in initTestCase and removed
    // last in cleanupTestCase.
    RecordingMessageService m_messages;
    std::unique_ptr<ScopedMessageService> m_scope;

private Q_SLOTS:
    void initTestCase()
    {
        m_scope = std::make_unique<ScopedMessageService>(&m_messages);
        // The base schema is upgraded before any insert so the tables have the columns the rows
        // name.
        m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{});
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        QSqlDatabase conn = m_db->database();
        ModifyDatabaseIfNeeded(conn);
        // Auto policy 11 has a live vehicle and a 'D' vehicle, and fire policy 21 has status 'H'.
        // The listing test expects one row each for A-1, A-2 and F-1 only.
        for (const char *row : {
                 "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (100, 'A', 'Baker')",
                 "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (200, 'A', 'Carter')",
                 "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (300, 'A', 'Dunne')",
                 "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (10, 100, 'A', 'A-1', 'Acme')",
                 "INSERT INTO DETA_AUTOS (FK_ID, STATUS, PREMIUM) VALUES (10, 'A', 300)",
                 "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (11, 100, 'A', 'A-2')",
                 "INSERT INTO DETA_AUTOS (FK_ID, STATUS, PREMIUM) VALUES (11, 'A', 100)",
                 "INSERT INTO DETA_AUTOS (FK_ID, STATUS, PREMIUM) VALUES (11, 'D', 100)",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (20, 100, 'A', 'F-1')",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (21, 100, 'H', 'F-hidden')",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (30, 300, 'A', 'M-1', "
                 "2304.45, 12)",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (31, 300, 'A', 'M-2', "
                 "100.10, 6)",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (32, 300, 'A', 'M-3', "
                 "0, 12)",
                 "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (33, 300, 'A', 'M-4', "
                 "1234567.8, 12)",
                 "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Zeta', 'z.example')",
                 "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (2, 'Acme & Co', ' a.example ')",
             })
            QVERIFY2(m_db->exec(QString::fromLatin1(row)), qPrintable(m_db->lastError()));
    }
    void cleanupTestCase()
    {
        m_db.reset();
        m_scope.reset();
    }
    void init()
    {
        // Session state is global, so it is reset before each test.
        ResetSessionState();
        m_messages.clear();
    }

    // The amounts are the ones stored, in one money format for both columns.
    void moneyColumnsShowTheStoredAmount_data()
    {
        // Annual premium scales the stored premium to twelve months. M-2's 100.10 over 6 months
        // shows 200.20, while the 12-month rows repeat their premium. Zero is shown as "$.00".
        QTest::addColumn<QString>("polNum");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<QString>("annual");
        QTest::newRow("dollars and cents") << "M-1" << "$2,304.45" << "$2,304.45";
        QTest::newRow("six-month term") << "M-2" << "$100.10" << "$200.20";
        QTest::newRow("zero") << "M-3" << "$.00" << "$.00";
        QTest::newRow("millions") << "M-4" << "$1,234,567.80" << "$1,234,567.80";
    }
    void moneyColumnsShowTheStoredAmount()
    {
        QFETCH(QString, polNum);
        QFETCH(QString, premium);
        QFETCH(QString, annual);
        DataModule dm(m_db->connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 300));
        dm.qPolSum->open();
        PolicySummaryGrid grid(dm, nullptr);
        int row = -1;
        // In these tests column 4 holds the policy number, possibly padded, so it is trimmed
        // before comparison.
        for (int r = 0; r < grid.model()->rowCount() && row < 0; ++r)
            if (grid.model()->index(r, 4).data().toString().trimmed() == polNum)
                row = r;
        QVERIFY(row >= 0);
        const auto column = [&grid](const char *caption) {
            for (int c = 0; c < grid.model()->columnCount(); ++c)
                if (grid.model()->headerData(c, Qt::Horizontal).toString() == QLatin1String(caption))
                    return c;
            return -1;
        };
        // shownText is compared, so the check covers the formatting the grid applies, not the raw
        // value.
        QCOMPARE(grid.shownText(row, column("Premium")), premium);
        QCOMPARE(grid.shownText(row, column("Ann. Prem.")), annual);
    }

    void doubleClickOpensTheLinesScreenOnThePolicy_data()
    {
        QTest::addColumn<QString>("polNum");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("dataset");
        QTest::newRow("second auto policy") << "A-2" << "frmAuto" << "qAuto";
        QTest::newRow("fire policy") << "F-1" << "frmFire" << "qFire";
    }
    void doubleClickOpensTheLinesScreenOnThePolicy()
    {
        QFETCH(QString, polNum);
        QFETCH(QString, screenName);
        QFETCH(QString, dataset);
        DataModule dm(m_db->connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 100));
        dm.qPolSum->open();
        QMdiArea area;
        area.resize(1000, 700);
        // The opener places opened screens as sub-windows of this MDI area.
        shell::ScreenOpener opener(&area, [] { return 100; });
        PolicySummaryGrid grid(dm, &opener);
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        // Hidden policies and removed vehicles are left out.
        QStringList listed;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            listed << grid.model()->index(row, 4).data().toString().trimmed();
        listed.sort();
        QCOMPARE(listed, (QStringList{"A-1", "A-2", "F-1"}));

        int row = -1;
        for (int r = 0; r < grid.model()->rowCount() && row < 0; ++r)
            if (grid.model()->index(r, 4).data().toString().trimmed() == polNum)
                row = r;
        QVERIFY(row >= 0);
        const QModelIndex cell = grid.model()->index(row, 1);
        grid.view()->scrollTo(cell);
        const QPoint at = grid.view()->visualRect(cell).center();
        // A plain click on the row comes before the double click on the same point.
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, at);

        // The opened screen is found by its object name among the area's sub-windows.
        QWidget *screen = nullptr;
        for (QMdiSubWindow *sub : area.subWindowList())
            if (sub->widget() && sub->widget()->objectName() == screenName)
                screen = sub->widget();
        QVERIFY2(screen, qPrintable(screenName));
        // The line's dataset must be positioned on the clicked policy.
        QCOMPARE(dm.dataset(dataset)->field(QStringLiteral("POLNUM")).asString(), polNum);
        QVERIFY(m_messages.requests().isEmpty());

        // Copies the current row's policy number to the clipboard.
        grid.mnuCopyPolicyNumberClick();
        QCOMPARE(QGuiApplication::clipboard()->text(), polNum);
    }

    // Ctrl with a click opens the row carrier's site, whatever the letter case
    // of its name in the carrier list, and opens no policy screen.
    void ctrlClickOpensTheCarriersSite()
    {
        // Adds 'ACME' with a padded address while the row's carrier is 'Acme', so the match must
        // ignore case and the address must be trimmed. The guard removes the row so the
        // carrier-menu tests still see two carriers.
        QVERIFY(m_db->exec(QStringLiteral(
            "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (3, 'ACME', ' https://acme.example ')")));
        auto removeCarrier = qScopeGuard([this] { m_db->exec(QStringLiteral("DELETE FROM CARRIERS WHERE PK_ID = 3")); });
        DataModule dm(m_db->connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 100));
        dm.qPolSum->open();
        QMdiArea area;
        shell::ScreenOpener opener(&area, [] { return 100; });
        PolicySummaryGrid grid(dm, &opener);
        QStringList opened;
        // URLs are collected here instead of being launched.
        grid.setUrlOpener([&](const QString &url) {
            opened << url;
            return 0;
        });
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int row = -1;
        for (int r = 0; r < grid.model()->rowCount() && row < 0; ++r)
            if (grid.model()->index(r, 4).data().toString().trimmed() == QLatin1String("A-1"))
                row = r;
        QVERIFY(row >= 0);
        const QPoint at = grid.view()->visualRect(grid.model()->index(row, 1)).center();
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(opened, QStringList{"https://acme.example"});
        // A Ctrl double click opens no policy screen.
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QVERIFY(area.subWindowList().isEmpty());
        QVERIFY(m_messages.requests().isEmpty());
    }

    void rowsArePaintedByTheirRules()
    {
        DataModule dm(m_db->connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 100));
        dm.qPolSum->open();
        // Moves to the first row, which is then drawn selected.
        dm.qPolSum->first();
        PolicySummaryGrid grid(dm, nullptr);
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The active fire policy has no premium: light green. The first row
        // is the current one and so drawn selected; the fire row is not.
        int fireRow = -1;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            if (grid.model()->index(r, 4).data().toString().trimmed() == QLatin1String("F-1"))
                fireRow = r;
        // fireRow must be past 0 so the sampled row is not the selected one.
        QVERIFY(fireRow > 0);
        const QModelIndex cell = grid.model()->index(fireRow, 4);
        // The test relies on column 15 being empty on the fire row.
        QCOMPARE(grid.model()->index(fireRow, 15).data().toString(), QString());
        const QImage image = grid.view()->viewport()->grab().toImage();
        const QRect rect = grid.view()->visualRect(cell);
        // The grab is in device pixels, so the logical point is scaled by the ratio.
        const qreal ratio = image.devicePixelRatio();
        QCOMPARE(image.pixelColor(QPoint(rect.left() + 2, rect.top() + 2) * ratio), QColor(138, 255, 197));
    }

    // Household 200 has no policies, so the grid shows no rows and a visible empty label.
    void emptyAccountSaysSo()
    {
        DataModule dm(m_db->connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 200));
        dm.qPolSum->open();
        PolicySummaryGrid grid(dm, nullptr);
        QCOMPARE(grid.model()->rowCount(), 0);
        auto *label = grid.findChild<QLabel *>(QStringLiteral("lblPolSumEmpty"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("<No policies to display>"));
        QVERIFY(!label->isHidden());
    }

    // The stale entry must be dropped. Both menus list carriers by name, '&' is doubled to show
    // literally, and the status tip keeps the stored address with its blanks.
    void carrierMenus()
    {
        QMenu webs, urls;
        webs.addAction(QStringLiteral("stale"));
        GetWebAddressList(&webs, &urls, m_db->database());
        for (QMenu *menu : {&webs, &urls}) {
            QStringList items;
            for (QAction *action : menu->actions())
                items << action->text() + QLatin1Char('|') + action->statusTip();
            QCOMPARE(items, (QStringList{"Acme && Co| a.example ", "Zeta|z.example"}));
        }
        // A click opens the carrier's address with the desktop's browser.
        QTemporaryDir dir;
        // ArgEcho writes the arguments it receives to record.json. ZQX_XDG_OPEN names the program
        // the menu launches.
        ArgEcho echo(dir.filePath(QStringLiteral("record.json")));
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(ArgEcho::program()));
        urls.actions().first()->trigger();
        const QStringList args = echo.waitForArgs();
        // Unset at once so no later test launches ArgEcho.
        qunsetenv("ZQX_XDG_OPEN");
        // The address is trimmed before launch: " a.example " becomes "a.example".
        QCOMPARE(args, QStringList{"a.example"});
    }

    // With no carriers, each menu holds one instruction item, and triggering it opens nothing.
    void carrierMenusWithoutAddresses()
    {
        TestDatabase empty{TestDatabase::BaseSchema{}};
        QVERIFY2(empty.isOpen(), qPrintable(empty.lastError()));
        QMenu webs, urls;
        QStringList opened;
        GetWebAddressList(&webs, &urls, empty.database(), [&](const QString &url) {
            opened << url;
            return 0;
        });
        for (QMenu *menu : {&webs, &urls}) {
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().first()->text(), QStringLiteral("Enter Web Address under Edit > Carriers."));
            menu->actions().first()->trigger();
        }
        QVERIFY(opened.isEmpty());
    }
};

ZQX_TEST_CLASS(TestPolicySummaryGrid)
#include "tst_policysummarygrid.moc"
