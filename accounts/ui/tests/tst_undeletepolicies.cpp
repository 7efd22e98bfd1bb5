/*
 * Tests restoring an account's hidden policies. MainWindow::UndeletePolicies offers one table's
 * hidden rows in a RadioOrCheckDialog check list and restores the ticked ones, writing one audit
 * row. It does nothing outside the deleted-accounts view and restores nothing on cancel. Another
 * test walks the account screen into the deleted view, reactivates the account through its status
 * box and returns to the live view, and the last test expects non-policy table names to be
 * rejected. Each test builds an AccountsFixture, adds the DELETED_ALONE column, and most seed
 * HiddenRows and point the global DM at the fixture's data module, clearing it at the end.
 */
#include "accounts/tests/AccountsFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "policies/PolicyUndelete.h"
#include "core/app/SessionState.h"
#include "accounts/ui/AccountScreen.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ScreenOpener.h"

#include <QComboBox>
#include <QMdiArea>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::AccountsFixture;
using zqx::test::ModalDriver;

namespace {

// Account 2 (ABC Roofing) with hidden policies in three tables: an auto
// policy with a removed and a hidden inactive vehicle, a financial contract
// and an inland-marine policy, besides its live auto policy.
const QStringList HiddenRows = {
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (102, 2, 'D', '\u00BBPA-200', 'Acme')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (120, 102, 'D')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (121, 102, 'E')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (122, 102, 'X')"),
    QStringLiteral("INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM, PRODUCTPROVIDER) "
                   "VALUES (400, 2, 'E', '\u00BBFN-9', 'Northfield Funds')"),
    QStringLiteral("INSERT INTO DETFLTR (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (500, 2, 'F', '\u00BBIM-1', 'Harbor')"),
};

// The vehicles' deleted-on-their-own mark comes with the schema upgrade,
// which the accounts fixture does not run.
bool addUpgradedColumns(AccountsFixture &f)
{
    // Returns false when the ALTER fails, which the callers' QVERIFY turns into a test failure.
    return f.db.exec(QStringLiteral("ALTER TABLE DETA_AUTOS ADD DELETED_ALONE CHAR(1)"));
}

} // namespace

// Restoring an account's hidden policies through the main window's check
// list, for every policy table, and only in the deleted-accounts view.
class TestUndeletePolicies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each restore row expects the stored status to change (D to A, E to I, F to P) and the
    // leading » to be dropped from the number. The financial row passes its table name in lower
    // case and still expects the restore to work. In the last row no dialog appears, and the
    // contract keeps its E status and » prefix.
    void hiddenPoliciesAreOfferedAndRestored_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("deletedShown");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("query");    // the restored row afterwards
        QTest::addColumn<QString>("restored"); // status|number
        // The bracketed letter in each offered entry matches the status that row is expected to
        // have after restoring.
        QTest::newRow("auto") << "DETA" << true << QStringList{QStringLiteral("Policy \u00BBPA-200: [A] - Acme")}
                              << "SELECT STATUS || '|' || POLNUM FROM DETA WHERE PK_ID = 102" << "A|PA-200";
        QTest::newRow("financial") << "detinvest" << true
                                   << QStringList{QStringLiteral("Policy \u00BBFN-9: [I] - Northfield Funds")}
                                   << "SELECT STATUS || '|' || CONTRACT_NUM FROM DETINVEST WHERE PK_ID = 400"
                                   << "I|FN-9";
        QTest::newRow("inland marine") << "DETFLTR" << true
                                       << QStringList{QStringLiteral("Policy \u00BBIM-1: [P] - Harbor")}
                                       << "SELECT STATUS || '|' || POLNUM FROM DETFLTR WHERE PK_ID = 500" << "P|IM-1";
        QTest::newRow("not in the deleted-accounts view") << "DETINVEST" << false << QStringList()
                                                          << "SELECT STATUS || '|' || CONTRACT_NUM FROM DETINVEST "
                                                             "WHERE PK_ID = 400"
                                                          << QStringLiteral("E|\u00BBFN-9");
    }
    void hiddenPoliciesAreOfferedAndRestored()
    {
        QFETCH(QString, table);
        QFETCH(bool, deletedShown);
        QFETCH(QStringList, offered);
        QFETCH(QString, query);
        QFETCH(QString, restored);
        // Session globals are reset so a previous test's view or flags do not carry over.
        ResetSessionState();
        AccountsFixture f;
        QVERIFY(f.ok && f.dm);
        QVERIFY(addUpgradedColumns(f));
        for (const QString &sql : HiddenRows)
            QVERIFY2(f.db.exec(sql), qPrintable(f.db.lastError()));
        // The code under test reads the global DM, so it points at this fixture until the end of
        // the test.
        DM = f.dm.get();
        grUser.ProducerCode = QStringLiteral("HSH");
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2));
        MainWindow form(*f.dm);
        Session.DeletedAccountsShown = deletedShown;

        QStringList shown;
        QString caption;
        // Ticks every offered entry and records its text and the dialog caption before clicking
        // OK.
        ModalDriver tickAll([&](QWidget *modal) {
            auto *dialog = qobject_cast<RadioOrCheckDialog *>(modal);
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            for (int i = 0; i < dialog->CheckBoxes->count(); ++i) {
                shown << dialog->CheckBoxes->item(i)->text();
                dialog->CheckBoxes->item(i)->setCheckState(Qt::Checked);
            }
            dialog->btnOK->click();
        });
        form.UndeletePolicies(table);
        // The driver must not time out even in the row where no dialog is expected.
        QVERIFY(!tickAll.timedOut());
        QCOMPARE(tickAll.acted(), deletedShown);
        QCOMPARE(shown, offered);
        QCOMPARE(f.db.scalar(query).toString(), restored);
        const int audits = f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt();
        // One audit row for a restore, and none when nothing was offered.
        QCOMPARE(audits, deletedShown ? 1 : 0);
        if (deletedShown)
            QCOMPARE(caption, PolicyLineWord(table) + QStringLiteral(" Policies"));
        // Vehicle statuses by key: 120 goes from D to A, 121 from E to I, and 122 stays X.
        if (table == QLatin1String("DETA")) {
            // Removed vehicles come back with the policy; others keep their status.
            QCOMPARE(f.db.scalar(QStringLiteral("SELECT LIST(STATUS, ',') FROM (SELECT STATUS FROM DETA_AUTOS "
                                                "WHERE FK_ID = 102 ORDER BY PK_ID)"))
                         .toString(),
                     QStringLiteral("A,I,X"));
        }
        // No error or information message may be raised along the way.
        QVERIFY(f.messages.requests().isEmpty());
        DM = nullptr;
    }

    void cancelRestoresNothing()
    {
        ResetSessionState();
        AccountsFixture f;
        QVERIFY(f.ok && f.dm);
        QVERIFY(addUpgradedColumns(f));
        for (const QString &sql : HiddenRows)
            QVERIFY(f.db.exec(sql));
        DM = f.dm.get();
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2));
        MainWindow form(*f.dm);
        Session.DeletedAccountsShown = true;
        // Ticks the first entry, then cancels, so the ticked policy must not be restored.
        ModalDriver cancel([](QWidget *modal) {
            if (auto *dialog = qobject_cast<RadioOrCheckDialog *>(modal)) {
                dialog->CheckBoxes->item(0)->setCheckState(Qt::Checked);
                dialog->btnCancel->click();
            }
        });
        form.UndeletePolicies(QStringLiteral("DETA"));
        QVERIFY(cancel.acted());
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS FROM DETA WHERE PK_ID = 102")).toString(), QStringLiteral("D"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt(), 0);
        DM = nullptr;
    }

    // The whole road: the deleted view turns the account screen red with the
    // deleted statuses; making the account active again there offers its
    // hidden policies of every line, the financial one included; the live
    // view brings the screen back.
    void deletedViewUndeletesThroughTheStatusBox()
    {
        ResetSessionState();
        AccountsFixture f;
        QVERIFY(f.ok && f.dm);
        QVERIFY(addUpgradedColumns(f));
        // A hidden financial contract for account 5, the account the deleted view moves to.
        QVERIFY(f.db.exec(QStringLiteral("INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM, PRODUCTPROVIDER) "
                                         "VALUES (401, 5, 'E', '\u00BBFN-5', 'Northfield Funds')")));
        DM = f.dm.get();
        MainWindow form(*f.dm);
        shell::ScreenOpener opener(form.mdiArea(), [] { return 100; });
        accounts::AccountScreen *screen = accounts::CreateAccountScreen(*f.dm, form, opener);
        QVERIFY(screen);
        auto *status = screen->findChild<QComboBox *>(QStringLiteral("cboAccntStatus"));
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("pnlMain"));
        // The live view offers three account statuses and the deleted view six.
        QCOMPARE(status->count(), 3);

        // The first click switches to the deleted view and moves the household to account 5. It
        // also retitles the screen, gives its panel the deleted colour and sets the status box to
        // Deleted Active.
        form.mnuUndeleteClick();
        QVERIFY(Session.DeletedAccountsShown);
        QCOMPARE(f.dm->qHousehold->field(QStringLiteral("PK_ID")).asInteger(), 5);
        QCOMPARE(screen->windowTitle(), QStringLiteral("DELETED ACCOUNT"));
        QCOMPARE(panel->palette().color(QPalette::Window), MainWindow::deletedPanelColour());
        QCOMPARE(status->count(), 6);
        QCOMPARE(status->currentText(), QStringLiteral("Deleted Active"));

        QStringList offered;
        ModalDriver tickAll(
            ModalDriver::EveryModal, [&](QWidget *modal) {
                auto *dialog = qobject_cast<RadioOrCheckDialog *>(modal);
                if (!dialog)
                    return;
                for (int i = 0; i < dialog->CheckBoxes->count(); ++i) {
                    offered << dialog->CheckBoxes->item(i)->text();
                    dialog->CheckBoxes->item(i)->setCheckState(Qt::Checked);
                }
                dialog->btnOK->click();
            });
        // activated is emitted by hand because setCurrentIndex alone does not emit it; together
        // the two calls act like a user's choice.
        status->setCurrentIndex(0);
        emit status->activated(0);
        // Reactivating the account brings up one check list for the auto line and one for the
        // financial line, each answered by the EveryModal driver.
        QCOMPARE(tickAll.times(), 2);
        QCOMPARE(offered, (QStringList{QStringLiteral("Policy PA-DEAD: [A] - "),
                                       QStringLiteral("Policy \u00BBFN-5: [I] - Northfield Funds")}));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 5")).toString(), QStringLiteral("A"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS || '|' || POLNUM FROM DETA WHERE PK_ID = 101")).toString(),
                 QStringLiteral("A|PA-DEAD"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS || '|' || CONTRACT_NUM FROM DETINVEST WHERE PK_ID = 401"))
                     .toString(),
                 QStringLiteral("I|FN-5"));

        // The second click returns to the live view: ordinary title, live panel colour and three
        // statuses again.
        form.mnuUndeleteClick();
        QVERIFY(!Session.DeletedAccountsShown);
        QCOMPARE(screen->windowTitle(), QStringLiteral("ACCOUNT"));
        QCOMPARE(panel->palette().color(QPalette::Window), MainWindow::livePanelColour());
        QCOMPARE(status->count(), 3);
        // The screen is deleted here, while the fixture and form it was built on still exist.
        delete screen;
        DM = nullptr;
    }

    // One row names a table that is not a policy table, and the other appends extra SQL to a
    // policy table's name.
    void onlyPolicyTablesAreRead_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("another table") << "HOUSEHOLD";
        QTest::newRow("a statement") << "DETA WHERE 1=1; --";
    }
    void onlyPolicyTablesAreRead()
    {
        QFETCH(QString, table);
        AccountsFixture f;
        QVERIFY(f.ok && f.dm);
        QVERIFY(addUpgradedColumns(f));
        // HiddenPolicies is expected to throw zqx::Error for either name.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, HiddenPolicies(f.db.connectionName(), table, 2));
    }
};

ZQX_TEST_CLASS(TestUndeletePolicies)
#include "tst_undeletepolicies.moc"
