/*
 * Checks the account screen's lower tabs over a fixture database: the comments memo's live
 * spelling and its setting, the claims grid, the activity log's row count, the client filter,
 * tasks, user fields and premium finance. TabsFixture runs the caller's SQL, refreshes the
 * household and opens five related datasets. It creates the screen only in showScreen, so a test
 * can first seed rows and settings that the screen reads when it appears. Free helpers write and
 * read the LiveSpellComments setting, build activity rows, and inspect spelling underlines and the
 * navigator's state. Two slots test rule functions with no screen at all.
 */
#include "accounts/AccountDataRules.h"
#include "accounts/tests/AccountsFixture.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "accounts/TaskReminders.h"
#include "accounts/ui/AccountTasksTab.h"
#include "accounts/AccountTabRules.h"
#include "accounts/ui/ActivityLogTab.h"
#include "accounts/ui/ClaimsTab.h"
#include "accounts/ui/CommentsTab.h"
#include "accounts/ui/PremiumFinanceTab.h"
#include "accounts/ui/AccountScreen.h"
#include "core/data/DatasetModel.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/tests/RecordingAccountView.h"
#include "core/ui/LiveSpelling.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextLayout>
#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;

namespace {

// Settings section under which the live spelling value is written and read.
const QString Options = QString::fromLatin1(RunTimeOptions);

// The fixture agency with the account's data open as the main window opens
// it, and the account screen over it on Bob O`Neil (key 4), shown.
struct TabsFixture : AccountsFixture
{
    // The caller's statements run before the dm check and before the refresh, so updates to
    // HOUSEHOLD are visible to the dataset. Each result is combined into ok with &&, so one
    // failure leaves ok false.
    explicit TabsFixture(const QStringList &rows = {})
    {
        ResetSessionState();
        for (const QString &sql : rows)
            ok = db.exec(sql) && ok;
        if (!dm)
            return;
        DM = dm.get();
        dm->qHousehold->refresh();
        for (Dataset *ds : {dm->qClaims, dm->qActLogShortList, dm->qPremFin, dm->qPremFinPols, dm->qPolSum})
            ds->open();
    }
    ~TabsFixture()
    {
        screen.reset();
        DM = nullptr;
    }
    // The first paint's renewal and tip hooks are replaced with no-ops before the screen is shown.
    void showScreen()
    {
        screen = std::make_unique<AccountScreen>(*dm);
        screen->showRenewals = [] {};
        screen->showTipOfTheDay = [] {};
        screen->show();
    }
    template <typename T>
    T *child(const char *name) const
    {
        // Returns null when no child has that objectName.
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    QVariant stored(const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM HOUSEHOLD WHERE PK_ID = 4").arg(column));
    }

    std::unique_ptr<AccountScreen> screen;
};

// An invalid QVariant removes the value; anything else is written as an integer. The store object
// is used only by the remove branch.
void setLiveSpell(const QVariant &value)
{
    platform::SettingsStore store(platform::SettingsRoot::User);
    if (value.isValid())
        SetRegistryData(rrUser, Options, QStringLiteral("LiveSpellComments"), value, rdInteger);
    else
        store.remove(Options, QStringLiteral("LiveSpellComments"));
}

// Reads the setting back into a QVariant that starts out invalid.
QVariant liveSpellStored()
{
    QVariant value;
    GetRegistryData(rrUser, Options, QStringLiteral("LiveSpellComments"), value);
    return value;
}

// Whether the memo's first line carries the misspelling underline anywhere.
bool underlined(QPlainTextEdit *memo)
{
    const QTextBlock block = memo->document()->firstBlock();
    // Reads the format ranges of the first block's layout, so only the memo's first line is
    // examined and the seeded text must fit on it.
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            return true;
    return false;
}

// Builds one ACTIVITYLOG row for the given key and account, stamped at 08 hours plus the minute
// padded to two digits; minute 5 gives 08:05:00. The note text is Note followed by the key, and
// the minute must stay between 0 and 59.
QString activityRow(int key, int account, int minute)
{
    return QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, DATESTAMP, LOGTYPE, NOTES, PNAME) "
                          "VALUES (%1, %2, '2024-05-10 08:%3:00', 'Call', 'Note %1', 'Pat')")
        .arg(key)
        .arg(account)
        .arg(minute, 2, 10, QLatin1Char('0'));
}

bool navigatorEnabled(QWidget *tab)
{
    // False when the tab has no child named cxDBNavigator1, as well as when it has one that is
    // disabled.
    QWidget *navigator = tab->findChild<QWidget *>(QStringLiteral("cxDBNavigator1"));
    return navigator && navigator->isEnabled();
}

} // namespace

// The account screen's comments, claims, user-field, recent-activity and
// premium-finance tabs over a real agency database.
class TestAccountTabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spellSwitchStoresItsState_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("stored");
        QTest::newRow("on") << true << 1;
        QTest::newRow("off") << false << 0;
    }
    // The setting is first written as the opposite of the target state, so the box starts the
    // other way round and a single click must flip it. The click must also switch the memo's live
    // spelling and store 1 or 0.
    void spellSwitchStoresItsState()
    {
        QFETCH(bool, checked);
        QFETCH(int, stored);
        test::ScopedUserDataDir data;
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        setLiveSpell(checked ? 0 : 1);
        f.showScreen();
        auto *box = f.child<QCheckBox>("chkSpellCheckSwitch");
        QVERIFY(box);
        // The tooltip is the failure text, since it can say why the box is disabled.
        QVERIFY2(box->isEnabled(), qPrintable(box->toolTip()));
        QCOMPARE(box->isChecked(), !checked);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(f.screen->commentsTab()->liveSpelling()->isEnabled(), checked);
        QCOMPARE(liveSpellStored().toInt(), stored);
    }

    // Only the value 1 turns live spelling on; 0, 2 and an absent value all leave it off.
    void showRestoresLiveSpelling_data()
    {
        QTest::addColumn<QVariant>("setting"); // invalid: absent
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("2 is not on") << QVariant(2) << false;
        QTest::newRow("absent") << QVariant() << false;
    }
    void showRestoresLiveSpelling()
    {
        QFETCH(QVariant, setting);
        QFETCH(bool, on);
        test::ScopedUserDataDir data;
        // The memo holds a word that is not in any dictionary, so the underline appears exactly
        // when live spelling is on.
        TabsFixture f({QStringLiteral("UPDATE HOUSEHOLD SET HH_MEMO = 'Wants a qwzxv discount' WHERE PK_ID = 4")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        setLiveSpell(setting);
        f.showScreen();
        auto *memo = f.child<QPlainTextEdit>("AddictSpellDBMemo1");
        QCOMPARE(memo->toPlainText(), QStringLiteral("Wants a qwzxv discount"));
        QCOMPARE(f.child<QCheckBox>("chkSpellCheckSwitch")->isChecked(), on);
        QCOMPARE(underlined(memo), on);
        // Showing reads the setting; it writes nothing.
        QCOMPARE(liveSpellStored(), setting.isValid() ? setting : QVariant());
    }

    void cautionInTheCommentsReachesTheAccountRules()
    {
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        test::RecordingAccountView view;
        // The recording view captures the panel texts and calls made on it. It is detached at the
        // end so the data module keeps no pointer to this local object.
        setAccountView(*f.dm, &view);
        f.showScreen();
        auto *memo = f.child<QPlainTextEdit>("AddictSpellDBMemo1");
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("CAUTION: dog in yard"));
        // Leaving the account saves the comment; coming back shows it hot.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        QCOMPARE(f.stored("HH_MEMO").toString(), QStringLiteral("CAUTION: dog in yard"));
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 4));
        // Panel 3 reads HOT COMMENTS once the stored memo starts with CAUTION, and the comments
        // were shown.
        QCOMPARE(view.panels.value(3).text, QStringLiteral("HOT COMMENTS"));
        QVERIFY(view.calls.contains(QStringLiteral("showComments")));
        setAccountView(*f.dm, nullptr);
    }

    void claimGridShowsTheColumnsAndDropDowns()
    {
        // The carriers are inserted with Zenith under the lower key, so a drop-down listing Acme
        // first shows the list is not in key order. The description contains a line break.
        TabsFixture f({QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (1, 'Zenith Mutual')"),
                       QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (2, 'Acme Insurance')"),
                       QStringLiteral("INSERT INTO CLAIMREC (PK_ID, FK_ID, POLTYPE, LOSSDATE, LOSSDESCRIPTION) "
                                      "VALUES (50, 4, 'Theft', '2023-04-01', 'Bike taken\nfrom garage')")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        ClaimsTab *tab = f.screen->claimsTab();
        QTableView *grid = f.child<QTableView>("grdClaimHistory");
        QVERIFY(grid && grid == tab->view());
        QStringList captions;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            captions << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions, QStringList({"Loss Type", "Policy Number", "Loss Date", "Edit Description via button above",
                                        "Claim Number", "Adjuster", "Prob. Loss Amt", "Insurance Carrier"}));
        // The loss-type drop-down offers exactly the 23 fixed types, from Auto: Coll. to Other.
        // The policy number column has no drop-down items.
        QCOMPARE(tab->dropDownItems(QStringLiteral("POLTYPE")), ClaimLossTypes());
        QCOMPARE(ClaimLossTypes().size(), 23);
        QCOMPARE(ClaimLossTypes().first(), QStringLiteral("Auto: Coll."));
        QCOMPARE(ClaimLossTypes().last(), QStringLiteral("Other"));
        // The carrier list in the carrier lookup's order, filled by the show.
        QCOMPARE(tab->dropDownItems(QStringLiteral("CARRIER")),
                 QStringList({QStringLiteral("Acme Insurance"), QStringLiteral("Zenith Mutual")}));
        QVERIFY(tab->dropDownItems(QStringLiteral("POLNUM")).isEmpty());

        // A pick from the loss-type drop-down is the claim's.
        const QModelIndex lossType = grid->model()->index(0, tab->columnOf(QStringLiteral("POLTYPE")));
        grid->setCurrentIndex(lossType);
        grid->edit(lossType);
        auto *combo = grid->findChild<QComboBox *>(QStringLiteral("cellComboBox"));
        QVERIFY(combo);
        const int water = combo->findText(QStringLiteral("Water"));
        QVERIFY(water >= 0);
        combo->setCurrentIndex(water);
        // activated is emitted by hand because setCurrentIndex alone never emits it, and the pick
        // is taken from that signal.
        emit combo->activated(water);
        f.dm->qClaims->post();
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT POLTYPE FROM CLAIMREC WHERE PK_ID = 50")).toString(),
                 QStringLiteral("Water"));

        // The description cannot be edited in the grid.
        const QModelIndex description = grid->model()->index(0, tab->columnOf(QStringLiteral("LOSSDESCRIPTION")));
        grid->setCurrentIndex(description);
        grid->edit(description);
        // Asking for an editor on the description column creates neither a line edit nor a plain
        // text edit.
        QVERIFY(!grid->findChild<QLineEdit *>());
        QVERIFY(!grid->findChild<QPlainTextEdit *>());
    }

    // Account 4 has only 15 rows, so choosing 20 or 30 still shows 15.
    void rowCountChoiceChangesTheRowsShown_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("shown");
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("20") << "20" << 15;
        QTest::newRow("30") << "30" << 15;
    }
    void rowCountChoiceChangesTheRowsShown()
    {
        QFETCH(QString, choice);
        QFETCH(int, shown);
        QStringList rows;
        // Keys 500 to 514 at minutes 0 to 14 belong to account 4. The row for account 1 at minute
        // 59 is the newest overall, and it must never appear on account 4.
        for (int i = 0; i < 15; ++i)
            rows << activityRow(500 + i, 4, i);
        rows << activityRow(600, 1, 59); // another account's
        TabsFixture f(rows);
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        auto *box = f.child<QComboBox>("cboRows");
        QTableView *grid = f.screen->activityLogTab()->view();
        QCOMPARE(box->currentText(), QStringLiteral("10"));
        QCOMPARE(grid->model()->rowCount(), 10);
        // Go to the chosen count from a larger one, so each row really changes it.
        f.screen->activityLogTab()->cboRowsChange(box->findText(QStringLiteral("100")));
        QCOMPARE(grid->model()->rowCount(), 15);
        const int index = box->findText(choice);
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCOMPARE(grid->model()->rowCount(), shown);
        // Newest first, and it still follows the account.
        QCOMPARE(grid->model()->index(0, 3).data().toString(), QStringLiteral("Note 514"));
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        QCOMPARE(grid->model()->rowCount(), 1);
    }

    void activityStatementTakesOnlyTheListedCounts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10") << 10 << true;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("15 is not offered") << 15 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("negative") << -10 << false;
    }
    void activityStatementTakesOnlyTheListedCounts()
    {
        QFETCH(int, rows);
        QFETCH(bool, accepted);
        // Counts the combo box does not offer, including 15, zero and negatives, give no statement
        // at all. An accepted count opens the statement with SELECT FIRST and that count.
        const std::optional<QString> sql = ActivityShortListSql(rows);
        QCOMPARE(sql.has_value(), accepted);
        if (sql)
            QVERIFY(sql->startsWith(QStringLiteral("SELECT FIRST %1 PK_ID,").arg(rows)));
    }

    void clientFilterFollowsTheAccount()
    {
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        // Showing the screen leaves a pending filter on FK_ID for account 4. The filter rejects a
        // null value as well as other accounts.
        QVERIFY(f.screen->pendingClientFilter());
        QCOMPARE(f.screen->pendingClientFilter()->column, QStringLiteral("FK_ID"));
        QCOMPARE(f.screen->pendingClientFilter()->caption, QStringLiteral("Account#"));
        QCOMPARE(f.screen->pendingClientFilter()->displayText, QStringLiteral("4"));
        QVERIFY(ClientFilterAccepts(*f.screen->pendingClientFilter(), 4));
        QVERIFY(!ClientFilterAccepts(*f.screen->pendingClientFilter(), 1));
        QVERIFY(!ClientFilterAccepts(*f.screen->pendingClientFilter(), QVariant()));
        // While an account is being added the filter is left as it was.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2));
        // Session.AddingAccount is global. While it is true, running the pending filter keeps the
        // old account, and PendingGridClientFilter gives nothing. It is set back to false, after
        // which the filter follows to account 2.
        Session.AddingAccount = true;
        f.screen->RunPendingGridClientFilter();
        QCOMPARE(f.screen->pendingClientFilter()->displayText, QStringLiteral("4"));
        QVERIFY(!PendingGridClientFilter(true, *f.dm->qHousehold));
        Session.AddingAccount = false;
        f.screen->RunPendingGridClientFilter();
        QCOMPARE(f.screen->pendingClientFilter()->displayText, QStringLiteral("2"));
    }

    // "View Task Events" lists the task's history, or says there is none.
    void taskEventsShowTheHistory()
    {
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        auto *tab = f.screen->findChild<AccountTasksTab *>();
        QVERIFY(tab);
        // The dialog returned is owned here. The fixture has no task events, so the list holds one
        // placeholder line.
        std::unique_ptr<QDialog> dialog(tab->taskEventsDialog());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Changes made after task creation."));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("lstChanges"));
        QVERIFY(list);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Changes made:"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("No changes found for this task."));
    }

    // "This Client" hides the client column; "All Clients" shows it second.
    void clientColumnFollowsTheSelector()
    {
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        auto *tab = f.screen->findChild<AccountTasksTab *>();
        QVERIFY(tab);
        // columnOf gives the logical column; visualIndex then checks that column sits second on
        // screen when shown.
        const int client = tab->columnOf(QStringLiteral("CLIENT"));
        tab->setClientSelector(ThisClient);
        QVERIFY(tab->grdTasks->isColumnHidden(client));
        tab->setClientSelector(AllClients);
        QVERIFY(!tab->grdTasks->isColumnHidden(client));
        QCOMPARE(tab->grdTasks->horizontalHeader()->visualIndex(client), 1);
        tab->setClientSelector(ThisClient);
        QVERIFY(tab->grdTasks->isColumnHidden(client));
    }

    void userFieldsCarryTheAgencysCaptionsAndStoreTheirColumns()
    {
        // The caption for bUser2 lands on ckUserDefined1 and the one for sUser3 on
        // lblUserDefined2. A label whose caption was not changed keeps its default text.
        TabsFixture f({QStringLiteral("UPDATE USERDEFINEDCAPTIONS SET CAPTION = 'Pet owner' WHERE FIELDNAME = 'bUser2'"),
                       QStringLiteral("UPDATE USERDEFINEDCAPTIONS SET CAPTION = 'Referred by' WHERE FIELDNAME = 'sUser3'")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        QCOMPARE(f.child<QCheckBox>("ckUserDefined1")->text(), QStringLiteral("Pet owner"));
        QCOMPARE(f.child<QLabel>("lblUserDefined2")->text(), QStringLiteral("Referred by"));
        QCOMPARE(f.child<QLabel>("lblUserDefined0")->text(), QStringLiteral("User Defined Text 1"));
        auto *edit = f.child<QLineEdit>("edUser3");
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Dr. Lee"));
        QTest::mouseClick(f.child<QCheckBox>("ckUserDefined1"), Qt::LeftButton);
        f.dm->qHousehold->post();
        // edUser3 stores into SUSERDEFINED2. The checkbox stores Y, compared trimmed in case the
        // column pads it.
        QCOMPARE(f.stored("SUSERDEFINED2").toString(), QStringLiteral("Dr. Lee"));
        QCOMPARE(f.stored("BUSERDEFINED1").toString().trimmed(), QStringLiteral("Y"));
    }

    void financedPoliciesAreEnabledExactlyWithAFinanceAccount()
    {
        TabsFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.showScreen();
        PremFinanceTab *tab = f.screen->premFinanceTab();
        const auto enabled = [tab] {
            return tab->addPolicyButton()->isEnabled() && tab->policiesView()->isEnabled()
                   && navigatorEnabled(tab);
        };
        // Bob O`Neil has one.
        QVERIFY(enabled());
        // Harper has none: off, until one is posted.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        // Account 1 has no finance account, so adding policies is disabled there.
        QVERIFY(!tab->addPolicyButton()->isEnabled());
        QVERIFY(!tab->policiesView()->isEnabled());
        Dataset &finance = *f.dm->qPremFin;
        finance.append();
        finance.field(QStringLiteral("ACCOUNTNUM")).setAsString(QStringLiteral("PF-6000"));
        // Appending a record and setting its number is not enough; only the post enables the
        // policy controls.
        QVERIFY(!tab->addPolicyButton()->isEnabled());
        finance.post();
        QVERIFY(enabled());
        // The posted record carries account 1's key, so the append took the current account's key.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREMFINANCE WHERE FK_ID = 1")).toInt(), 1);
    }
};

ZQX_TEST_CLASS(TestAccountTabs)
#include "tst_accounttabs.moc"
