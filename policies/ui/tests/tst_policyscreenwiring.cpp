/*
 * Qt Test cases drive the policy screens the way the main program does. A PolicyRulesFixture
 * supplies the database, a ScreenOpener hosts the screens in a QMdiArea, and PolicyScreenServices
 * and WirePolicyScreens connect the rules to that opener. The tests then check which screen opens
 * and which record it sits on. They also check what the rules write into the screen, that leaving
 * a screen posts its edit, and that counting policies needs the query right.
 */
#include "../../tests/PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "accounts/PolicySummaryRules.h"
#include "core/app/ScreenIds.h"
#include "policies/ui/PolicyLineScreens.h"
#include "policies/ui/PolicyScreenServices.h"
#include "shell/ui/ScreenOpener.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

// The built screens as the main program opens them: through the screen
// opener, from the policy summary, with what the rules write into them.
class TestPolicyScreenWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls cleanup after every test function. Setting each of the five policy screen
    // factories back to an empty one means screens wired by one test are not built in the next.
    void cleanup()
    {
        for (shell::ScreenId id : {shell::fmSurplus, shell::fmLife, shell::fmHealth, shell::fmFin, shell::fmUmbrella})
            shell::setScreenFactory(id, {});
    }

    // Each row gives the line of business as the summary passes it, the policy number to open, and
    // the object name of the screen expected to open.
    void summaryOpensTheScreenOnThePolicy_data()
    {
        QTest::addColumn<QString>("lob");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("form");
        // The line-of-business text is kept exactly as written, trailing space included.
        QTest::newRow("surplus") << QStringLiteral("Misc/Surplus ") << QStringLiteral("S-2") << QStringLiteral("frmSurp");
        QTest::newRow("life") << QStringLiteral("Life") << QStringLiteral("L-2") << QStringLiteral("frmLife");
    }
    void summaryOpensTheScreenOnThePolicy()
    {
        QFETCH(QString, lob);
        QFETCH(QString, number);
        QFETCH(QString, form);
        // Each line gets two active policies, so the test fails if the screen lands on the first
        // record instead of the one asked for. The rows pick the second one.
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (5, 1, 'A', 'S-1')"),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (6, 1, 'A', 'S-2')"),
            QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (7, 1, 'A', 'L-1')"),
            QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (8, 1, 'A', 'L-2')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QMdiArea area;
        area.resize(1100, 800);
        shell::ScreenOpener opener(&area, [] { return 100; });
        PolicyScreenServices services(*f.dm, &opener);
        WirePolicyScreens(*f.dm, nullptr);
        area.show();
        // The callback opens the screen that ViewPolicyDetails chooses through the opener, as the
        // summary does in the program.
        const accounts::ViewPolicyResult result = accounts::ViewPolicyDetails(
            *f.dm, number, lob, [&opener](shell::ScreenId screen) { opener.CreateMDIchildren(screen); });
        QCOMPARE(result, accounts::ViewPolicyResult::Opened);
        QMdiSubWindow *sub = area.activeSubWindow();
        QVERIFY(sub);
        auto *screen = qobject_cast<PolicyScreen *>(sub->widget());
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), form);
        QCOMPARE(screen->policies().field(QStringLiteral("POLNUM")).asString(), number);
        // The services must see the screen as open under its own line type, or later rules would
        // not reach it.
        QVERIFY(services.isPolicyScreenOpen(screen->line().type));
        // The rules write the count panel of the open screen.
        PolicyDataRules::of(*f.dm).UpdatePolicyStatusBarPolicyCounts(screen->line().type);
        // Both rows insert two active records for their line, so the panel reads "2 of 2 Policies"
        // in each case.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("pnlPolCounts"))->text(), QStringLiteral("2 of 2 Policies"));
    }

    // Going to another screen saves the policy being edited.
    void leavingTheScreenSavesTheEdit()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (5, 1, 'A', 'S-1')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QMdiArea area;
        area.resize(1100, 800);
        shell::ScreenOpener opener(&area, [] { return 100; });
        PolicyScreenServices services(*f.dm, &opener);
        WirePolicyScreens(*f.dm, nullptr);
        area.show();
        // The surplus screen is opened first so its dataset can be put into edit state before the
        // switch.
        QCOMPARE(services.openPolicyScreen(ptSurplus), ServiceResult::Done);
        Dataset &surplus = f.policies(ptSurplus);
        surplus.edit();
        surplus.field(QStringLiteral("POLICYTYPE")).setAsString(QStringLiteral("Event cover"));
        // Opening a different screen while surplus is in edit state is what must post the edit.
        QCOMPARE(services.openPolicyScreen(ptFin), ServiceResult::Done);
        QCOMPARE(qobject_cast<PolicyScreen *>(area.activeSubWindow()->widget())->line().type, ptFin);
        // Browse state shows that the edit was posted and not cancelled. The query below shows
        // that it reached DETS.
        QCOMPARE(surplus.state(), Dataset::State::Browse);
        // The stored value is trimmed so that padding in the column does not fail the comparison.
        QCOMPARE(f.value(QStringLiteral("SELECT POLICYTYPE FROM DETS WHERE PK_ID = 5")).toString().trimmed(),
                 QStringLiteral("Event cover"));
    }

    void policyCountsNeedTheQueryRight()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Turning off the user's query right should make ShowPolicyCounts refuse. The message list
        // is cleared first so only its dialog is counted.
        grUser.bQueries = false;
        f.messages.clear();
        ShowPolicyCounts(*f.dm, nullptr);
        // Exactly one dialog is expected, titled "Permission Denied".
        QCOMPARE(int(f.messages.requests().size()), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
    }
};

ZQX_TEST_CLASS(TestPolicyScreenWiring)
#include "tst_policyscreenwiring.moc"
