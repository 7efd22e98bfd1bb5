/*
 * Tests each line's PolicyScreen, built by CreatePolicyScreen over a PolicyRulesFixture. A fixed
 * policy clock makes date shortcuts predictable. Each test seeds rows with SQL, opens the line
 * through ScreenFixture, and then acts on the screen. It does this through editors found by
 * column, handlers called directly, or modal dialogs answered by a ModalDriver. Results are read
 * two ways: field values on the line's dataset, which may still be unposted, and SQL queries on
 * the database, which see only what was saved. ScreenFixture owns the screen and tears it down
 * before it restores the clock and the StatusChangesPremium switch.
 */
#include "../../tests/PolicyRulesFixture.h"
#include "ModalDriver.h"
#include "core/ui/ListLookupDialog.h"
#include "TestRegistry.h"
#include "policies/PolicyNumbers.h"
#include "policies/ui/NullableEditors.h"
#include "policies/ui/PolicyFeeModel.h"
#include "policies/ui/PolicyLineScreens.h"
#include "shell/ShellGlobals.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::test;

Q_DECLARE_METATYPE(zqx::PolicyType)

namespace {

// Builds a policy number carrying HiddenNumberPrefix, as the deleted and purgeable rows are
// seeded. Undelete is expected to strip the prefix again.
QString hidden(const QString &number)
{
    return QChar(HiddenNumberPrefix) + number;
}

// The screen of a line over the fixture's data module, on a fixed day.
struct ScreenFixture : PolicyRulesFixture
{
    explicit ScreenFixture(const QStringList &rows = {}, QDate day = QDate(2025, 1, 31))
        : PolicyRulesFixture(rows)
    {
        // Every clock read gives the fixture's day at 10:30, which
        // inceptionDoubleClickSetsAllDates checks as EFFECTIVETIME.
        setPolicyClock([day] { return QDateTime(day, QTime(10, 30)); });
    }
    ~ScreenFixture()
    {
        // The screen is destroyed first, while the clock is still set. Then the global clock and
        // the switch, which inactiveZeroesThePremiumUnderTheSwitch changes, are put back for later
        // tests.
        screen.reset();
        setPolicyClock({});
        Shell.StatusChangesPremium = true;
    }
    PolicyScreen &open(PolicyType line)
    {
        // Moves the line's dataset to its first row before the screen is built over it.
        policies(line).first();
        screen.reset(CreatePolicyScreen(*dm, line));
        return *screen;
    }
    // Reads the dataset's current field, including unsaved edits. f.value instead queries the
    // database.
    QVariant column(PolicyType line, const char *name)
    {
        return policies(line).field(QLatin1String(name)).value();
    }
    std::unique_ptr<PolicyScreen> screen;
};

// Gathers the column of every field in the description's own groups and tabs, plus each memo tab's
// column. Header fields are not included; callers add them from CommonHeaderFields.
QStringList ownColumns(const PolicyScreenDescription &d)
{
    QStringList columns;
    for (const ScreenGroup &g : d.ownGroups)
        for (const ScreenField &f : g.fields)
            columns << f.column;
    for (const ScreenTab &t : d.tabs) {
        for (const ScreenGroup &g : t.groups)
            for (const ScreenField &f : g.fields)
                columns << f.column;
        if (t.kind == ScreenTab::Memo)
            columns << t.memo.column;
    }
    return columns;
}

} // namespace

class TestPolicyScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // For each line: whether an effective-time editor and a billing editor exist, and the item
    // data of the term box's last entry. -1 means the line has no term box.
    void headerOfEveryLine_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<bool>("time");
        QTest::addColumn<bool>("billing");
        QTest::addColumn<int>("longestTerm");
        QTest::newRow("auto") << ptAuto << true << true << 36;
        QTest::newRow("boat") << ptBoat << true << true << 36;
        QTest::newRow("commercial") << ptCommercial << false << true << 60;
        QTest::newRow("earthquake") << ptEarthQuake << true << true << 36;
        QTest::newRow("fire") << ptFire << true << true << 36;
        QTest::newRow("flood") << ptFlood << false << false << 36;
        QTest::newRow("health") << ptHealth << true << false << 36;
        QTest::newRow("life") << ptLife << false << false << 36;
        QTest::newRow("surplus") << ptSurplus << true << true << 36;
        QTest::newRow("umbrella") << ptUmbrella << false << true << 12;
        QTest::newRow("workers comp") << ptWorkComp << false << true << 36;
        QTest::newRow("financial") << ptFin << false << false << -1;
    }
    // Every control is bound to a column the line's table has.
    void headerOfEveryLine()
    {
        QFETCH(PolicyType, line);
        QFETCH(bool, time);
        QFETCH(bool, billing);
        QFETCH(int, longestTerm);
        ScreenFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(line);
        QCOMPARE(s.editorOf(QStringLiteral("EFFECTIVETIME")) != nullptr, time);
        QCOMPARE(s.editorOf(QStringLiteral("BILLING")) != nullptr, billing);
        auto *term = qobject_cast<QComboBox *>(s.editorOf(QStringLiteral("POLPERIOD")));
        // A missing term box is expected exactly when longestTerm is -1.
        QCOMPARE(term != nullptr, longestTerm > 0);
        if (term)
            QCOMPARE(term->itemData(term->count() - 1).toInt(), longestTerm);
        const Dataset &ds = policyLine(line).datasetOf(*f.dm);
        QStringList columns = ownColumns(s.description());
        for (const HeaderField &h : CommonHeaderFields(policyLine(line)))
            columns << h.column;
        // Each failure names the column that the line's table lacks.
        for (const QString &c : columns)
            QVERIFY2(ds.findField(c), qPrintable(c));
        QVERIFY(s.editorOf(QLatin1String(policyLine(line).numberColumn)));
        // The fee grid is found by the name "grd" plus the description's prefix plus "Fees".
        QVERIFY(s.findChild<QTableView *>(QStringLiteral("grd") + s.description().prefix + QStringLiteral("Fees")));
    }

    // On the fixed day, a missing effective date becomes today and renewal is today plus the term.
    // A term of 0 counts as 12 months. A month-end start plus one month lands on the next month's
    // last day. An auto policy with no term adds 6 months.
    void renewalDoubleClick_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<QString>("effective"); // empty: none
        QTest::addColumn<int>("term");          // -1: none
        QTest::addColumn<QDate>("newEffective");
        QTest::addColumn<QDate>("renewal");
        const QDate today(2025, 1, 31);
        QTest::newRow("no effective: today and + term") << ptSurplus << QString() << 6 << today << QDate(2025, 7, 31);
        QTest::newRow("term 0 gives 12 months") << ptSurplus << QStringLiteral("2025-03-15") << 0 << QDate(2025, 3, 15)
                                                << QDate(2026, 3, 15);
        QTest::newRow("31 Jan + 1 month") << ptLife << QStringLiteral("2025-01-31") << 1 << QDate(2025, 1, 31)
                                          << QDate(2025, 2, 28);
        QTest::newRow("auto without term adds 6") << ptAuto << QStringLiteral("2025-01-31") << -1 << QDate(2025, 1, 31)
                                                  << QDate(2025, 7, 31);
    }
    void renewalDoubleClick()
    {
        QFETCH(PolicyType, line);
        QFETCH(QString, effective);
        QFETCH(int, term);
        QFETCH(QDate, newEffective);
        QFETCH(QDate, renewal);
        const QString table = QLatin1String(policyLine(line).table);
        // A missing effective date or term is seeded as SQL NULL; otherwise the value is quoted or
        // written as a number.
        ScreenFixture f({QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, POLNUM, EFFECTIVE, POLPERIOD) VALUES (5, 1, 'A', 'N-5', %2, %3)")
                             .arg(table, effective.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + effective + QLatin1Char('\''),
                                  term < 0 ? QStringLiteral("NULL") : QString::number(term))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(line);
        QTest::mouseDClick(s.editorOf(QStringLiteral("RENEWAL")), Qt::LeftButton);
        QCOMPARE(f.column(line, "EFFECTIVE").toDate(), newEffective);
        QCOMPARE(f.column(line, "RENEWAL").toDate(), renewal);
        QCOMPARE(static_cast<NullableDateEdit *>(s.editorOf(QStringLiteral("RENEWAL")))->date(), renewal);
        // The shortcut does not post.
        QCOMPARE(f.policies(line).state(), Dataset::State::Edit);
        // The database still holds a null renewal, so the new dates exist only in the unposted
        // row.
        QVERIFY(f.value(QStringLiteral("SELECT RENEWAL FROM %1 WHERE PK_ID = 5").arg(table)).isNull());
    }

    // With a term of 1, a double-click on inception sets inception and effective to today and
    // renewal one month later. The time part comes from the clock.
    void inceptionDoubleClickSetsAllDates()
    {
        ScreenFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, POLPERIOD) VALUES (5, 1, 'A', 'S-5', 1)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        QTest::mouseDClick(s.editorOf(QStringLiteral("INCEPTION")), Qt::LeftButton);
        QCOMPARE(f.column(ptSurplus, "INCEPTION").toDate(), QDate(2025, 1, 31));
        QCOMPARE(f.column(ptSurplus, "EFFECTIVE").toDate(), QDate(2025, 1, 31));
        QCOMPARE(f.column(ptSurplus, "RENEWAL").toDate(), QDate(2025, 2, 28));
        QCOMPARE(f.column(ptSurplus, "EFFECTIVETIME").toDateTime().time(), QTime(10, 30));
    }

    // Dollar signs and commas are stripped with one warning, so 1,200.50 gives 120050 cents. A
    // leading minus stays negative. A plain number gives no message.
    void premiumRepair_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<int>("messages");
        QTest::newRow("dollar and comma") << QStringLiteral("$1,200.50") << qint64(120050) << 1;
        QTest::newRow("negative") << QStringLiteral("-$50") << qint64(-5000) << 1;
        QTest::newRow("plain") << QStringLiteral("75.25") << qint64(7525) << 0;
    }
    void premiumRepair()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        QFETCH(int, messages);
        ScreenFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (5, 1, 'A', 'S-5', 10)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        // Drops any messages from opening, so only those from the commit are counted.
        f.messages.clear();
        auto *premium = qobject_cast<MoneyEdit *>(s.editorOf(QStringLiteral("PREMIUM")));
        QVERIFY(premium);
        premium->setText(typed);
        // The commit is taken even when it warns.
        QVERIFY(premium->commitText());
        QCOMPARE(f.policies(ptSurplus).field(QStringLiteral("PREMIUM")).asCents(), cents);
        QCOMPARE(int(f.messages.requests().size()), messages);
        if (messages)
            QVERIFY(f.messages.requests().first().text.startsWith(QLatin1String("Do not enter dollar signs")));
    }

    // With the switch on, setting the status to inactive is expected to zero the premium. With it
    // off, the seeded 500 stays as 50000 cents.
    void inactiveZeroesThePremiumUnderTheSwitch_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("on") << true << qint64(0);
        QTest::newRow("off") << false << qint64(50000);
    }
    void inactiveZeroesThePremiumUnderTheSwitch()
    {
        QFETCH(bool, switchOn);
        QFETCH(qint64, cents);
        ScreenFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (5, 1, 'A', 'S-5', 500)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Shell.StatusChangesPremium = switchOn;
        PolicyScreen &s = f.open(ptSurplus);
        auto *status = qobject_cast<QComboBox *>(s.editorOf(QStringLiteral("STATUS")));
        status->setCurrentIndex(status->findData(QStringLiteral("I")));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand.
        Q_EMIT status->activated(status->currentIndex());
        QCOMPARE(f.policies(ptSurplus).field(QStringLiteral("STATUS")).asString().trimmed(), QStringLiteral("I"));
        QCOMPARE(f.policies(ptSurplus).field(QStringLiteral("PREMIUM")).asCents(), cents);
    }

    // stored is the expected database value, and empty means the column stays null. A refused drop
    // leaves the seeded value, such as S-5 or 10.00.
    void droppedValues_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("stored");
        QTest::newRow("date with points") << QStringLiteral("EFFECTIVE") << QStringLiteral("01.15.2025") << true
                                          << QStringLiteral("2025-01-15");
        QTest::newRow("not a date") << QStringLiteral("CANCEL") << QStringLiteral("soon") << false << QString();
        QTest::newRow("number") << QStringLiteral("POLNUM") << QStringLiteral(" NEW-77 ") << true << QStringLiteral("NEW-77");
        QTest::newRow("duplicate number") << QStringLiteral("POLNUM") << QStringLiteral("OTHER-1") << false
                                          << QStringLiteral("S-5");
        QTest::newRow("date as number") << QStringLiteral("POLNUM") << QStringLiteral("12/05/2024") << false
                                        << QStringLiteral("S-5");
        QTest::newRow("premium") << QStringLiteral("PREMIUM") << QStringLiteral("$1,234.56") << true
                                 << QStringLiteral("1234.56");
        QTest::newRow("premium word") << QStringLiteral("PREMIUM") << QStringLiteral("lots") << false
                                      << QStringLiteral("10.00");
    }
    void droppedValues()
    {
        QFETCH(QString, target);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, stored);
        // The number OTHER-1 belongs to another account's auto policy, so dropping it here is
        // expected to be refused as a duplicate across lines.
        ScreenFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (5, 1, 'A', 'S-5', 10)"),
                         QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (6, 2, 'A', 'OTHER-1')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        f.messages.clear();
        bool result = false;
        // Number and premium drops have their own handlers; every other target goes to the date
        // handler with its column name.
        if (target == QLatin1String("POLNUM"))
            result = s.DMTgtPolNumDrop(text);
        else if (target == QLatin1String("PREMIUM"))
            result = s.DMPremiumTargetDrop(text);
        else
            result = s.DBDateTargetDrop(target, text);
        QCOMPARE(result, taken);
        // A refusal says why; a taken value says nothing of the drop.
        bool refusal = false;
        // A refusal is recognised only by these message wordings. Taken drops must produce none of
        // them.
        for (const MessageRequest &r : f.messages.requests())
            refusal = refusal || r.text.contains(QLatin1String("drop"), Qt::CaseInsensitive)
                      || r.text.startsWith(QLatin1String("Valid date formats"))
                      || r.text.startsWith(QLatin1String("Dates are not valid"))
                      || r.text.startsWith(QLatin1String("Numbers only"));
        QCOMPARE(refusal, !taken);
        const QVariant v = f.value(QStringLiteral("SELECT %1 FROM DETS WHERE PK_ID = 5").arg(target));
        // Premiums are compared after Money::parse, so the stored text's format does not matter.
        if (stored.isEmpty())
            QVERIFY(v.isNull());
        else if (target == QLatin1String("EFFECTIVE"))
            QCOMPARE(v.toDate(), QDate::fromString(stored, Qt::ISODate));
        else if (target == QLatin1String("PREMIUM"))
            QCOMPARE(Money::parse(v.toString())->toString(), stored);
        else
            QCOMPARE(v.toString().trimmed(), stored);
    }

    void undeleteFromTheScreen()
    {
        // Status F with a hidden number is expected to be the only row listed for undelete.
        ScreenFixture f({QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (7, 1, 'F', '%1')").arg(hidden(QStringLiteral("123")))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        int listed = -1;
        ModalDriver driver([&](QWidget *modal) {
            auto *list = modal->findChild<QTreeWidget *>(QStringLiteral("lstPols"));
            listed = list->topLevelItemCount();
            list->topLevelItem(0)->setCheckState(0, Qt::Checked);
            ModalDriver::findButton(modal, QStringLiteral("Undelete"))->click();
        });
        s.mnuUndeletePolicyClick();
        QVERIFY(!driver.timedOut());
        QCOMPARE(listed, 1);
        // Undelete sets status P and strips the hidden prefix. The dataset's one record shows the
        // policy is back on the screen.
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETS WHERE PK_ID = 7")).toString().trimmed(), QStringLiteral("P"));
        QCOMPARE(f.value(QStringLiteral("SELECT POLNUM FROM DETS WHERE PK_ID = 7")).toString().trimmed(), QStringLiteral("123"));
        QCOMPARE(f.policies(ptSurplus).recordCount(), 1);
    }

    // Yes removes both hidden policies along with their holder and fee rows. No keeps everything
    // and adds a second message.
    void purgeAsksOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("policiesLeft");
        QTest::newRow("yes") << int(mrYes) << 0;
        QTest::newRow("no") << int(mrNo) << 2;
    }
    void purgeAsksOnce()
    {
        QFETCH(int, answer);
        QFETCH(int, policiesLeft);
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM) VALUES (7, 1, 'D', '%1')").arg(hidden(QStringLiteral("U-7"))),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM) VALUES (8, 1, 'E', '%1')").arg(hidden(QStringLiteral("U-8"))),
            QStringLiteral("INSERT INTO DETU_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (9, 7, 'Bank')"),
            QStringLiteral("INSERT INTO DETU_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (10, 8, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptUmbrella);
        f.messages.clear();
        f.messages.setDefaultAnswer(answer);
        ModalDriver driver([&](QWidget *modal) {
            auto *list = modal->findChild<QTreeWidget *>(QStringLiteral("lstPols"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
            ModalDriver::findButton(modal, QStringLiteral("Purge"))->click();
        });
        s.mnuUndeletePolicyClick();
        QVERIFY(!driver.timedOut());
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Permanently delete your selection?"));
        // The purge question is asked once; the No answer adds one more message after it.
        QCOMPARE(int(f.messages.requests().size()), answer == mrYes ? 1 : 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU")), policiesLeft);
        // Each seeded policy has exactly one child row, so the child count must equal the policies
        // left.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_HOLDERS")) + f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_FEES")),
                 policiesLeft);
    }

    // A chosen account moves the policy and its fee row. Cancelling keeps it on account 1.
    void reassignFromTheScreen_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void reassignFromTheScreen()
    {
        QFETCH(bool, choose);
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (5, 1, 'A', 'S-5')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (6, 5, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        QString caption;
        ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            auto *dialog = qobject_cast<ListLookupDialog *>(modal);
            // If account 2 cannot be located, the dialog is closed instead, and the FK_ID check
            // then fails.
            if (choose && dialog && dialog->qListLookup->locate(QStringLiteral("PK_ID"), 2))
                dialog->btnOK->click();
            else
                modal->close();
        });
        s.MovetonewAccount1Click();
        QVERIFY(!driver.timedOut());
        QCOMPARE(caption, QStringLiteral("Browse Accounts"));
        // After the move, account 1 has no surplus policy left, so the dataset is expected to be
        // empty.
        QCOMPARE(f.value(QStringLiteral("SELECT FK_ID FROM DETS WHERE PK_ID = 5")).toInt(), choose ? 2 : 1);
        QCOMPARE(f.policies(ptSurplus).isEmpty(), choose);
    }

    // The expected wordings differ by line, down to a missing final period for the umbrella move.
    // An empty copy text means the line has no copy action and no copy message.
    void nothingToMoveOrCopy_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("copy");
        QTest::newRow("surplus") << ptSurplus << QStringLiteral("No Surplus policies. Nothing to move.")
                                 << QStringLiteral("No Surplus/Miscellenous policies. Nothing to copy.");
        QTest::newRow("umbrella") << ptUmbrella << QStringLiteral("No Umbrella policies. Nothing to move")
                                  << QStringLiteral("No Umbrella policies. Nothing to copy.");
        QTest::newRow("financial") << ptFin << QStringLiteral("No Financial records. Nothing to move.") << QString();
    }
    void nothingToMoveOrCopy()
    {
        QFETCH(PolicyType, line);
        QFETCH(QString, move);
        QFETCH(QString, copy);
        ScreenFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(line);
        f.messages.clear();
        s.MovetonewAccount1Click();
        s.RewriteCopythispolicy1Click();
        QStringList texts;
        for (const MessageRequest &r : f.messages.requests())
            texts << r.text;
        const QStringList expected = copy.isEmpty() ? QStringList{move} : QStringList{move, copy};
        QCOMPARE(texts, expected);
        // The copy action exists on the line menu only for lines that have a copy message.
        QCOMPARE(s.lineMenu()->findChild<QAction *>(QStringLiteral("RewriteCopythispolicy1")) != nullptr, !copy.isEmpty());
    }

    // The policy name is filled only when it is empty and exactly one setup row matches the
    // carrier. The carrier with two setup rows stays empty even though one of them spells the risk
    // class in lower case, so case does not split them.
    void carrierExitFillsAnEmptyPolicyName_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("name");
        QTest::newRow("one setup row") << QString() << QStringLiteral("Acme Mutual") << QStringLiteral("Surplus Std");
        QTest::newRow("name kept") << QStringLiteral("Mine") << QStringLiteral("Acme Mutual") << QStringLiteral("Mine");
        QTest::newRow("two setup rows") << QString() << QStringLiteral("Beta Ins") << QString();
    }
    void carrierExitFillsAnEmptyPolicyName()
    {
        QFETCH(QString, existing);
        QFETCH(QString, carrier);
        QFETCH(QString, name);
        ScreenFixture f({
            QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (42, 'Beta Ins')"),
            QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) VALUES (2, 'Acme Mutual', 'SURPLUS (MISC.)', 'Surplus Std')"),
            QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) VALUES (3, 'Beta Ins', 'surplus (misc.)', 'B1')"),
            QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) VALUES (4, 'Beta Ins', 'SURPLUS (MISC.)', 'B2')"),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, POLICYNAME) VALUES (5, 1, 'A', 'S-5', %1)")
                .arg(existing.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + existing + QLatin1Char('\'')),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        auto *box = qobject_cast<QComboBox *>(s.editorOf(QStringLiteral("CARRIER")));
        QVERIFY(box && box->isEditable());
        // The text is set and the exit handler is called directly, as leaving the box would do.
        box->setEditText(carrier);
        s.cboCarrierExit();
        QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(POLICYNAME, '') FROM DETS WHERE PK_ID = 5")).toString().trimmed(), name);
    }

    // The financial line starts with no record. A double-click on the closing date inserts one and
    // sets today, and the opening date stays null.
    void financialDatesTakeToday()
    {
        ScreenFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptFin);
        QVERIFY(f.policies(ptFin).isEmpty());
        QTest::mouseDClick(s.editorOf(QStringLiteral("DATE_CLOSED")), Qt::LeftButton);
        QCOMPARE(f.policies(ptFin).state(), Dataset::State::Insert);
        QCOMPARE(f.policies(ptFin).field(QStringLiteral("DATE_CLOSED")).asDate(), QDate(2025, 1, 31));
        QVERIFY(f.policies(ptFin).field(QStringLiteral("DATE_OPEN")).isNull());
    }

    // Rewriting marks the original inactive and leaves the dataset on a new copy numbered TEMP.
    // The copy's fee is unposted even though the original's was posted.
    void rewriteFromTheScreen()
    {
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (5, 1, 'A', 'S-5', 'Acme Mutual')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (6, 5, 'Agency Fee', 20, 'Y')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        s.lineMenu()->findChild<QAction *>(QStringLiteral("RewriteCopythispolicy1"))->trigger();
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETS WHERE PK_ID = 5")).toString().trimmed(), QStringLiteral("I"));
        const qint64 copy = f.policies(ptSurplus).field(QStringLiteral("PK_ID")).asInteger();
        QVERIFY(copy != 5);
        QVERIFY(f.policies(ptSurplus).field(QStringLiteral("POLNUM")).asString().startsWith(QLatin1String("TEMP")));
        QCOMPARE(f.value(QStringLiteral("SELECT POSTED FROM DETS_FEES WHERE FK_ID = %1").arg(copy)).toString().trimmed(),
                 QStringLiteral("N"));
    }

    // A posted fee's amount is locked, and the posted column is never editable. The post button is
    // enabled only on an unposted fee.
    void feeGridLocksPostedFees()
    {
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (5, 1, 'A', 'S-5')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (6, 5, 'Agency Fee', 20, 'Y')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (7, 5, 'Broker Fee', 30, 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        auto *model = qobject_cast<PolicyFeeModel *>(s.feeGrid()->model());
        QCOMPARE(model->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const bool posted = model->isPostedRow(row);
            QCOMPARE(bool(model->flags(model->index(row, PolicyFeeModel::Amount)) & Qt::ItemIsEditable), !posted);
            QVERIFY(!(model->flags(model->index(row, PolicyFeeModel::Posted)) & Qt::ItemIsEditable));
            // setRecNo counts from 1, so grid row 0 is record 1. updatePostButton is called by
            // hand after each move.
            f.dm->qSFee->setRecNo(row + 1);
            s.updatePostButton();
            QCOMPARE(s.postButton()->isEnabled(), !posted);
        }
    }

    // Closing the screen saves what is still being typed, the fees' too.
    void closingSavesPendingEdits()
    {
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (5, 1, 'A', 'S-5')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (6, 5, 'Agency Fee', 20, 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptSurplus);
        Dataset &fees = *f.dm->qSFee;
        QCOMPARE(fees.recordCount(), 1);
        // Both edits are left pending on their datasets: the fee at 4500 cents and the policy type
        // on the policy.
        fees.edit();
        fees.field(QStringLiteral("AMOUNT")).setAsCents(4500);
        auto *type = qobject_cast<QLineEdit *>(s.findChild<QWidget *>(QStringLiteral("edPolicyType")));
        f.policies(ptSurplus).edit();
        f.policies(ptSurplus).field(QStringLiteral("POLICYTYPE")).setAsString(QStringLiteral("Event"));
        QVERIFY(type);
        // close() must return true and post both pending edits to the database.
        QVERIFY(s.close());
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT AMOUNT FROM DETS_FEES WHERE PK_ID = 6")).toString())->cents(),
                 qint64(4500));
        QCOMPARE(f.value(QStringLiteral("SELECT POLICYTYPE FROM DETS WHERE PK_ID = 5")).toString().trimmed(), QStringLiteral("Event"));
    }

    // The financial post button is enabled for an unposted fee, but posting reports an unknown fee
    // dataset. The fee stays unposted and no AR row is written.
    void financialFeesAreNeverPosted()
    {
        ScreenFixture f({
            QStringLiteral("INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM) VALUES (5, 1, 'A', 'C-5')"),
            QStringLiteral("INSERT INTO DETINVEST_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, COMMISSION, PRODUCER, POSTED) "
                           "VALUES (6, 5, 'Agency Fee', 20, 25, 'JS', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(ptFin);
        f.messages.clear();
        s.updatePostButton();
        QVERIFY(s.postButton()->isEnabled());
        s.btnPostFeesClick();
        bool unknown = false;
        for (const MessageRequest &r : f.messages.requests())
            unknown = unknown || r.text.contains(QLatin1String("Unknown fee dataset."));
        QVERIFY(unknown);
        QCOMPARE(f.value(QStringLiteral("SELECT POSTED FROM DETINVEST_FEES WHERE PK_ID = 6")).toString().trimmed(), QStringLiteral("N"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), 0);
    }

    void healthPremiumTaxCredit()
    {
        ScreenFixture f({QStringLiteral("INSERT INTO DETHLTH (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (5, 1, 'A', 'H-5', 350)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        auto &s = static_cast<HealthScreen &>(f.open(ptHealth));
        auto *aptc = qobject_cast<QCheckBox *>(s.editorOf(QStringLiteral("APTC")));
        // Checking APTC moves the 350 premium into PREMBEFOREAPTC, nulls PREMIUM, disables its
        // editor and enables the credit editor.
        aptc->click();
        QVERIFY(f.policies(ptHealth).field(QStringLiteral("PREMIUM")).isNull());
        QCOMPARE(f.policies(ptHealth).field(QStringLiteral("PREMBEFOREAPTC")).asCents(), qint64(35000));
        QVERIFY(!s.editorOf(QStringLiteral("PREMIUM"))->isEnabled());
        QVERIFY(s.editorOf(QStringLiteral("APTCREDIT"))->isEnabled());

        auto *credit = qobject_cast<MoneyEdit *>(s.editorOf(QStringLiteral("APTCREDIT")));
        f.messages.clear();
        credit->setText(QStringLiteral("400"));
        credit->commitText();
        // A credit of 400 is more than the 350 premium, so it is refused and no remainder is set.
        s.aptcAmountExit();
        QCOMPARE(int(f.messages.requests().size()), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Credit greater than the policy premium is not valid."));
        QVERIFY(f.policies(ptHealth).field(QStringLiteral("APTCREMAINDER")).isNull());
        credit->setText(QStringLiteral("300"));
        credit->commitText();
        s.aptcAmountExit();
        // 350 - 300 = 50, stored as 5000 cents.
        QCOMPARE(f.policies(ptHealth).field(QStringLiteral("APTCREMAINDER")).asCents(), qint64(5000));

        // Unchecking restores the premium from the saved amount, clears credit and remainder, and
        // enables the premium editor again.
        aptc->click();
        QCOMPARE(f.policies(ptHealth).field(QStringLiteral("PREMIUM")).asCents(), qint64(35000));
        QVERIFY(f.policies(ptHealth).field(QStringLiteral("APTCREDIT")).isNull());
        QVERIFY(f.policies(ptHealth).field(QStringLiteral("APTCREMAINDER")).isNull());
        QVERIFY(s.editorOf(QStringLiteral("PREMIUM"))->isEnabled());
    }

    // OK with the first and third members checked writes their names on separate lines. Cancel
    // leaves the old list.
    void healthCoveredMembers_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("dependants");
        QTest::newRow("two chosen") << true << QStringLiteral("Ann Harper\nZed Harper");
        QTest::newRow("cancelled") << false << QStringLiteral("Old list");
    }
    void healthCoveredMembers()
    {
        QFETCH(bool, ok);
        QFETCH(QString, dependants);
        ScreenFixture f({
            QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE) VALUES (31, 1, 'Ann', 'Harper', 40)"),
            QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE) VALUES (32, 1, 'Bo', 'Harper', 9)"),
            QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE) VALUES (33, 1, 'Zed', 'Harper', 44)"),
            QStringLiteral("INSERT INTO DETHLTH (PK_ID, FK_ID, STATUS, POLNUM, DEPENDANTS) VALUES (5, 1, 'A', 'H-5', 'Old list')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        auto &s = static_cast<HealthScreen &>(f.open(ptHealth));
        QStringList offered;
        ModalDriver driver([&](QWidget *modal) {
            auto *list = modal->findChild<QListWidget *>(QStringLiteral("CheckBoxes"));
            for (int i = 0; list && i < list->count(); ++i)
                offered << list->item(i)->text();
            if (!ok) {
                ModalDriver::findButton(modal, QStringLiteral("Cancel"))->click();
                return;
            }
            list->item(0)->setCheckState(Qt::Checked);
            list->item(2)->setCheckState(Qt::Checked);
            ModalDriver::findButton(modal, QStringLiteral("OK"))->click();
        });
        s.btnAddMembersClick();
        QVERIFY(!driver.timedOut());
        QCOMPARE(offered.size(), 3);
        // Each entry shows the member's name padded before the age in parentheses.
        QCOMPARE(offered.first(), QStringLiteral("Ann Harper      (40)"));
        QCOMPARE(f.value(QStringLiteral("SELECT DEPENDANTS FROM DETHLTH WHERE PK_ID = 5")).toString(), dependants);
    }

    // pick is a row in the insured box. -1 leaves the seeded name and age, while picking row 1
    // fills name, age and first name from that member.
    void lifeInsuredIsFoundByKey_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("insured");
        QTest::addColumn<int>("age");
        QTest::newRow("second member") << 1 << QStringLiteral("Zed Harper") << 44;
        QTest::newRow("no pick") << -1 << QStringLiteral("Old Name") << 70;
    }
    void lifeInsuredIsFoundByKey()
    {
        QFETCH(int, pick);
        QFETCH(QString, insured);
        QFETCH(int, age);
        ScreenFixture f({
            QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE) VALUES (31, 1, 'Ann', 'Harper', 40)"),
            QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE) VALUES (32, 1, 'Zed', 'Harper', 44)"),
            QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, INSURED, AGE) VALUES (5, 1, 'A', 'L-5', 'Old Name', 70)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        auto &s = static_cast<LifeScreen &>(f.open(ptLife));
        auto *box = qobject_cast<QComboBox *>(s.editorOf(QStringLiteral("INSURED")));
        QCOMPARE(box->count(), 2);
        s.insuredPicked(pick);
        QCOMPARE(f.policies(ptLife).field(QStringLiteral("INSURED")).asString(), insured);
        QCOMPARE(int(f.policies(ptLife).field(QStringLiteral("AGE")).asInteger()), age);
        if (pick >= 0)
            QCOMPARE(f.policies(ptLife).field(QStringLiteral("FIRSTNAME")).asString(), QStringLiteral("Zed"));
    }

    // Pictures of the surplus and health screens at their design size: every
    // caption shows whole and every box can be seen.
    void screensShowEveryFieldWhole_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::newRow("surplus") << ptSurplus;
        QTest::newRow("health") << ptHealth;
        QTest::newRow("life") << ptLife;
        QTest::newRow("umbrella") << ptUmbrella;
        QTest::newRow("financial") << ptFin;
    }
    void screensShowEveryFieldWhole()
    {
        QFETCH(PolicyType, line);
        // Every line gets one seeded row, built from its table and number column.
        ScreenFixture f({QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, %2) VALUES (5, 1, 'A', 'P-5')")
                             .arg(QLatin1String(policyLine(line).table), QLatin1String(policyLine(line).numberColumn))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PolicyScreen &s = f.open(line);
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // When this variable names a directory, a picture of the screen is saved there under the
        // screen's object name.
        const QString dir = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            s.grab().save(dir + QLatin1Char('/') + s.objectName() + QStringLiteral(".png"));
        const QList<HeaderField> header = CommonHeaderFields(policyLine(line));
        for (const HeaderField &h : header) {
            QWidget *box = s.editorOf(h.column);
            QVERIFY2(box && box->isVisible(), qPrintable(h.column));
            QVERIFY2(box->width() >= 40, qPrintable(h.column));
            // The visible region equals the whole rect only when nothing clips the box.
            QVERIFY2(box->visibleRegion().boundingRect() == box->rect(), qPrintable(h.column));
            if (QLabel *label = s.captionOf(h.column))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(h.column));
        }
        for (const ScreenGroup &g : s.description().ownGroups)
            for (const ScreenField &field : g.fields) {
                QWidget *box = s.findChild<QWidget *>(field.objectName);
                QVERIFY2(box && box->isVisible(), qPrintable(field.objectName));
                QVERIFY2(box->visibleRegion().boundingRect() == box->rect(), qPrintable(field.objectName));
                // Flags are exempt from the minimum width.
                if (field.kind != ScreenField::Flag)
                    QVERIFY2(box->width() >= 60, qPrintable(field.objectName));
            }
        // Tab goes through the header in reading order.
        const auto nextStop = [](QWidget *from) {
            QWidget *w = from->nextInFocusChain();
            while (w != from && (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled()))
                w = w->nextInFocusChain();
            return w;
        };
        // Only the first five header fields are checked.
        for (int i = 0; i + 1 < header.size() && i < 4; ++i) {
            QWidget *from = s.editorOf(header[i].column);
            QWidget *to = s.editorOf(header[i + 1].column);
            QWidget *next = nextStop(from);
            // The next stop may be the following editor, a child of it, or a child of the current
            // editor whose own next stop is the following editor.
            QVERIFY2(next == to || (to && to->isAncestorOf(next)) || (from && from->isAncestorOf(next) && nextStop(next) == to),
                     qPrintable(header[i].column + QStringLiteral(" -> ") + header[i + 1].column));
        }
        // Everything fits the screen's design size.
        QCOMPARE(s.size(), s.description().designSize);
        // The page control must keep at least 140 pixels of height at the design size.
        QVERIFY(s.pageControl()->height() >= 140);
    }
};

ZQX_TEST_CLASS(TestPolicyScreen)
#include "tst_policyscreen.moc"
