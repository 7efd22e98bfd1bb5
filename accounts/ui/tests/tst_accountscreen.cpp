/*
 * Drives the account screen through its widgets over a fixture database, then checks what reached
 * account 4's HOUSEHOLD row, the user settings and the fixture's message recorder. Each screen
 * test builds a ScreenFixture, which resets session state, seeds two zip rows, gives account 4 a
 * city and state that no zip row carries, and then creates and shows the screen. The helpers type
 * and stored let a test enter text as a user would and read back the posted column. Tests post the
 * household dataset before reading the row. A few slots call rule functions directly, without a
 * screen.
 */
#include "accounts/tests/AccountsFixture.h"
#include "TestRegistry.h"
#include "accounts/AccountScreenRules.h"
#include "accounts/ui/AccountScreen.h"
#include "core/app/Registry.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/app/SessionState.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;

namespace {

// Settings section for every registry read and write in these tests; each one goes under the user
// root.
const QString Options = QString::fromLatin1(RunTimeOptions);

// The fixture agency with a zip table, the account screen over it on the
// account of Bob O`Neil (key 4), shown.
struct ScreenFixture : AccountsFixture
{
    // Each SQL result is combined into ok with && after the exec, so every statement still runs
    // and one failure leaves ok false. If dm is null the constructor returns early with no screen,
    // so each test checks ok and dm before it touches the screen.
    ScreenFixture()
    {
        ResetSessionState();
        if (!dm)
            return;
        // DM is set for the screen's lifetime and cleared by the destructor only after the screen
        // is gone.
        DM = dm.get();
        // Account 4's city and state of Oldtown and ZZ match neither zip row, so a lookup that
        // writes city and state is always visible in the stored row.
        for (const char *sql : {"INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (1, '62704', 'Springfield', 'IL')",
                                "INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (2, 'K1A 0B1', 'Ottawa', 'ON')",
                                "UPDATE HOUSEHOLD SET CITY = 'Oldtown', STATE = 'ZZ' WHERE PK_ID = 4"})
            ok = db.exec(QString::fromLatin1(sql)) && ok;
        // The rows were written through db, bypassing the dataset, so the dataset is refreshed
        // before the screen binds to it.
        dm->qHousehold->refresh();
        screen = std::make_unique<AccountScreen>(*dm);
        // The first paint's dialogs are not this fixture's subject.
        screen->showRenewals = [] {};
        screen->showTipOfTheDay = [] {};
        // Shown, because the close test asserts visibility and the paint tests rely on a shown
        // window.
        screen->show();
    }
    ~ScreenFixture()
    {
        // The screen is destroyed while DM still points at the manager, and DM is cleared
        // afterwards.
        screen.reset();
        DM = nullptr;
    }
    template <typename T>
    T *child(const char *name) const
    {
        // findChild matches on objectName and returns null when nothing matches; callers
        // dereference the result unchecked, so a renamed widget crashes the test rather than
        // failing it.
        return screen->findChild<T *>(QString::fromLatin1(name));
    }
    // Replaces the line edit's text by typing, then leaves it with Return.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = child<QLineEdit>(name);
        edit->setFocus();
        // Select-all followed by Delete empties the field, so the typed text replaces the old
        // value rather than being appended to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QVariant stored(const QString &column)
    {
        // Reads the database directly rather than the dataset, so only values that were actually
        // posted appear here. The column name is spliced into the SQL unquoted.
        return db.scalar(QStringLiteral("SELECT %1 FROM HOUSEHOLD WHERE PK_ID = 4").arg(column));
    }

    std::unique_ptr<AccountScreen> screen;
};

void removeSetting(const char *name)
{
    // Deletes one value under Options in the user settings, so a test starts as if it had never
    // been stored.
    platform::SettingsStore(platform::SettingsRoot::User).remove(Options, QLatin1String(name));
}

} // namespace

// The account screen over a real account list: what typing, leaving and
// double-clicking its fields store, how it follows the account, its tabs,
// its size and its refusal to close.
class TestAccountScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The stored zip is the typed text trimmed, with case kept. City and state come from the zip
    // table whenever the leading digits match a row, so both 627041234 and 62704-1234 resolve
    // through 62704. The lower-case postal code still finds K1A 0B1. 99501 matches nothing, so
    // Oldtown and ZZ stay as they were.
    void leavingTheZipStoresItTrimmedAndFillsThePlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("state");
        QTest::newRow("nine digits, trailing blank") << "627041234 " << "627041234" << "Springfield" << "IL";
        QTest::newRow("five digits, leading blank") << " 62704" << "62704" << "Springfield" << "IL";
        QTest::newRow("postal code in lower case") << "k1a 0b1" << "k1a 0b1" << "Ottawa" << "ON";
        QTest::newRow("zip not in the table") << "99501 " << "99501" << "Oldtown" << "ZZ";
        QTest::newRow("zip+4 with a dash") << "62704-1234" << "62704-1234" << "Springfield" << "IL";
    }
    void leavingTheZipStoresItTrimmedAndFillsThePlace()
    {
        QFETCH(QString, typed);
        QFETCH(QString, zip);
        QFETCH(QString, city);
        QFETCH(QString, state);
        // A fresh fixture for each row, because each row posts to the same account 4.
        ScreenFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.type("edZip", typed);
        f.dm->qHousehold->post();
        QCOMPARE(f.stored("ZIP").toString(), zip);
        QCOMPARE(f.stored("CITY").toString(), city);
        QCOMPARE(f.stored("STATE").toString(), state);
        // None of these rows raises a message, including the zip that is missing from the table.
        QVERIFY(f.messages.requests().isEmpty());
        // A zip missing from the zip list is said so at the field.
        const bool known = city != QLatin1String("Oldtown");
        QCOMPARE(f.child<QLineEdit>("edZip")->toolTip().isEmpty(), known);
        if (!known)
            QVERIFY(f.child<QLineEdit>("edZip")->toolTip().contains(zip));
    }

    // A zip that is no zip is not taken silently: the user is told, and what
    // was typed stays for correcting; city and state are left alone.
    void aZipThatIsNoZipIsSaidSo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abcde";
        QTest::newRow("four digits") << "6270";
        QTest::newRow("six digits") << "627041";
        QTest::newRow("postal code with a letter short") << "K1A 0B";
    }
    // The stored zip is exactly what was typed, since none of these rows has blanks to trim. The
    // city stays Oldtown. Exactly one message is raised, and it quotes the typed text.
    void aZipThatIsNoZipIsSaidSo()
    {
        QFETCH(QString, typed);
        ScreenFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        f.type("edZip", typed);
        f.dm->qHousehold->post();
        QCOMPARE(f.stored("ZIP").toString(), typed);
        QCOMPARE(f.stored("CITY").toString(), QStringLiteral("Oldtown"));
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.contains(typed));
    }

    // The comparison is strict: a review a minute in the past is overdue, one at exactly now is
    // not, and a null date-time never is.
    void reviewIsOverdueOnlyWhenSetAndPast_data()
    {
        QTest::addColumn<QDateTime>("review");
        QTest::addColumn<bool>("overdue");
        const QDateTime now(QDate(2024, 5, 10), QTime(14, 30));
        QTest::newRow("empty") << QDateTime() << false;
        QTest::newRow("a minute ago") << now.addSecs(-60) << true;
        QTest::newRow("exactly now") << now << false;
        QTest::newRow("tomorrow") << now.addDays(1) << false;
    }
    void reviewIsOverdueOnlyWhenSetAndPast()
    {
        QFETCH(QDateTime, review);
        QFETCH(bool, overdue);
        // The current moment is passed in as an argument rather than read from the clock, so the
        // result is the same on every run.
        QCOMPARE(ReviewIsOverdue(review, QDateTime(QDate(2024, 5, 10), QTime(14, 30))), overdue);
    }

    // 9999 is a sentinel meaning the column is NULL. Any date that is not past paints yellow on
    // black, and a past date paints white on red.
    void reviewDateIsPaintedByItsDate_data()
    {
        QTest::addColumn<int>("daysFromToday"); // 9999: no date
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("no review date") << 9999 << QColor(Qt::yellow) << QColor(Qt::black);
        QTest::newRow("yesterday") << -1 << QColor(Qt::red) << QColor(Qt::white);
        QTest::newRow("next month") << 30 << QColor(Qt::yellow) << QColor(Qt::black);
    }
    void reviewDateIsPaintedByItsDate()
    {
        QFETCH(int, daysFromToday);
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        Dataset &account = *f.dm->qHousehold;
        // Another account first, so the screen paints on arriving at this one.
        QVERIFY(account.locate(QStringLiteral("PK_ID"), 1));
        // Written to the database while the dataset sits on account 1, then refreshed. Moving to
        // account 4 afterwards makes the screen paint from the new value. The dates are relative
        // to today, so the rows hold on any day.
        QVERIFY(f.db.exec(daysFromToday == 9999
                              ? QStringLiteral("UPDATE HOUSEHOLD SET DATELAST = NULL WHERE PK_ID = 4")
                              : QStringLiteral("UPDATE HOUSEHOLD SET DATELAST = '%1' WHERE PK_ID = 4")
                                    .arg(QDate::currentDate().addDays(daysFromToday).toString(Qt::ISODate))));
        account.refresh();
        QVERIFY(account.locate(QStringLiteral("PK_ID"), 4));
        auto *review = f.child<QDateEdit>("cboReviewDate");
        QCOMPARE(review->palette().color(QPalette::Base), base);
        QCOMPARE(review->palette().color(QPalette::Text), text);
    }

    void doubleClickOnTheReviewDateSetsNextYearsReview_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("review");
        QTest::newRow("leap day") << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        QTest::newRow("ordinary day") << QDate(2023, 6, 15) << QDate(2024, 6, 15);
        QTest::newRow("new year's eve") << QDate(2024, 12, 31) << QDate(2025, 12, 31);
    }
    // The screen's today hook is replaced, so next year's date is derived from the row's day
    // rather than from the clock. Starting from an old DATELAST, a double-click must move the date
    // forward one year. Where that day does not exist, as with a leap day, it lands on the 28th of
    // February. The field then paints yellow because the new date is not overdue.
    void doubleClickOnTheReviewDateSetsNextYearsReview()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, review);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        f.screen->today = [today] { return today; };
        QVERIFY(f.db.exec(QStringLiteral("UPDATE HOUSEHOLD SET DATELAST = '2001-01-01' WHERE PK_ID = 4")));
        f.dm->qHousehold->refreshRecord();
        // The double-click goes to the date edit's inner line edit, which is the widget that
        // receives mouse events.
        auto *inner = f.child<QDateEdit>("cboReviewDate")->findChild<QLineEdit *>();
        QVERIFY(inner);
        QTest::mouseDClick(inner, Qt::LeftButton);
        f.dm->qHousehold->post();
        QCOMPARE(f.stored("DATELAST").toDate(), review);
        QCOMPARE(f.child<QDateEdit>("cboReviewDate")->palette().color(QPalette::Base), QColor(Qt::yellow));
    }

    // Each straight apostrophe the user types is stored as U+2019. The entity row shows that every
    // occurrence is replaced, including one that opens a quotation.
    void typedApostropheIsStoredTypographic_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("last name") << QByteArray("edLastName") << "LASTNAME" << "O'Hara" << QStringLiteral("O\u2019Hara");
        QTest::newRow("two in the entity name") << QByteArray("edEntity") << "ENTITYNAME" << "Bob's 'Best' Cafe"
                                                << QStringLiteral("Bob\u2019s \u2019Best\u2019 Cafe");
    }
    void typedApostropheIsStoredTypographic()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        f.type(field.constData(), typed);
        f.dm->qHousehold->post();
        QCOMPARE(f.stored(column).toString(), stored);
    }

    // With the rules' post-error handler in place, the message shown is titled Can't post. With
    // the handler set to null, the screen shows its own Account not saved message. Either way the
    // text names MAILING_LIST, whose value X the post refuses.
    void deactivationPostsOrShowsWhyItCouldNot_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("rulesReport"); // the account rules' own post-error message
        QTest::addColumn<QString>("shownTitle"); // empty: saved, nothing shown
        QTest::newRow("a good edit is saved") << "LASTNAME" << "Newman" << true << QString();
        QTest::newRow("a refusal the rules report") << "MAILING_LIST" << "X" << true << "Can't post.";
        QTest::newRow("a refusal nobody else reports") << "MAILING_LIST" << "X" << false << "Account not saved";
    }
    // On success, FormDeactivate leaves the dataset in Browse with the value stored and no
    // message. On refusal, the dataset stays in Edit, the field keeps the value and the database
    // does not.
    void deactivationPostsOrShowsWhyItCouldNot()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, rulesReport);
        QFETCH(QString, shownTitle);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        Dataset &account = *f.dm->qHousehold;
        if (!rulesReport)
            account.events.onPostError = nullptr;
        account.edit();
        account.field(column).setValue(value);
        f.screen->FormDeactivate();
        if (shownTitle.isEmpty()) {
            QCOMPARE(account.state(), Dataset::State::Browse);
            QCOMPARE(f.stored(column).toString(), value);
            QVERIFY(f.messages.requests().isEmpty());
        } else {
            // Told once, and still there to be corrected.
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().title, shownTitle);
            QVERIFY(f.messages.requests().first().text.contains(QLatin1String("MAILING_LIST")));
            QCOMPARE(account.state(), Dataset::State::Edit);
            QCOMPARE(account.field(column).asString(), value);
            QVERIFY(f.stored(column).toString() != value);
            // Discards the unsaved edit that the refused post left behind.
            account.cancel();
        }
    }

    void closeIsRefused()
    {
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        // close returns false and the window stays visible, so the screen cannot be closed this
        // way.
        QVERIFY(!f.screen->close());
        QVERIFY(f.screen->isVisible());
        // Ctrl+Shift+P asks for the call log, which is not built.
        QTest::keyClick(f.child<QLineEdit>("edCity"), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, NotAvailableText(QStringLiteral("Call Log")));
        QCOMPARE(f.child<QLineEdit>("edCity")->text(), QStringLiteral("Oldtown"));
    }

    // The top tab's index is also the index of the matching page in PageControl1; index 0 means no
    // panel is moved.
    void topTabMovesItsPanelBesideTheAccount_data()
    {
        QTest::addColumn<int>("topTab");
        QTest::addColumn<QString>("panel");
        QTest::newRow("members") << 1 << "pnlMembers";
        QTest::newRow("comments") << 2 << "pnlComments";
        QTest::newRow("activity log") << 6 << "pnlActivityLog";
        QTest::newRow("e-mail") << 8 << "pnlEmail";
    }
    void topTabMovesItsPanelBesideTheAccount()
    {
        QFETCH(int, topTab);
        QFETCH(QString, panel);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        auto *top = f.child<QTabBar>("TabSetTop");
        auto *pages = f.child<QTabWidget>("PageControl1");
        auto *host = f.child<QWidget>("pnlAccntSubContainer");
        auto *moved = f.child<QWidget>(panel.toLatin1().constData());
        // The page is captured before switching tabs, because it is the original parent the panel
        // must return to.
        QWidget *sheet = pages->widget(topTab);
        // Widened first. QTRY_COMPARE waits until the window system has applied the new size.
        f.screen->resize(1200, 600);
        QTRY_COMPARE(f.screen->width(), 1200);

        top->setCurrentIndex(topTab);
        QCOMPARE(moved->parentWidget(), host);
        // While its panel sits in the host, the panel's own page is hidden and the tab
        // instructions label is gone.
        QVERIFY(!pages->isTabVisible(topTab));
        QVERIFY(!f.child<QLabel>("lblTabInstructions")->isVisible());

        // "Clear" gives it back.
        top->setCurrentIndex(0);
        QCOMPARE(moved->parentWidget(), sheet);
        QVERIFY(pages->isTabVisible(topTab));
        QVERIFY(f.child<QLabel>("lblTabInstructions")->isVisible());

        // So does narrowing the screen to its minimum width plus five.
        top->setCurrentIndex(topTab);
        QCOMPARE(moved->parentWidget(), host);
        // Narrowing to DesignWidth plus 5 resets the top tab to 0, which hands the panel back
        // exactly as choosing Clear does.
        f.screen->resize(AccountScreen::DesignWidth + 5, 600);
        QTRY_COMPARE(f.screen->width(), AccountScreen::DesignWidth + 5);
        QCOMPARE(top->currentIndex(), 0);
        QCOMPARE(moved->parentWidget(), sheet);
        QVERIFY(pages->isTabVisible(topTab));
    }

    // A width of 0 and a tab of -1 mean nothing is stored; with nothing stored the screen opens at
    // 730 by 582 on tab 0. A stored tab 3 is kept at 1100 wide but dropped to 0 at 733 wide. A
    // height larger than the default is kept as stored.
    void firstPaintRestoresTheSizeAndCloseQueryStoresIt_data()
    {
        QTest::addColumn<int>("width");  // 0: not stored
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("topTab"); // -1: not stored
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("shownTab");
        QTest::newRow("nothing stored") << 0 << 0 << -1 << QSize(730, 582) << 0;
        QTest::newRow("stored, wide, with a top tab") << 1100 << 700 << 3 << QSize(1100, 700) << 3;
        QTest::newRow("top tab on the narrow screen") << 733 << 600 << 3 << QSize(733, 600) << 0;
        QTest::newRow("taller than the design") << 900 << 950 << 0 << QSize(900, 950) << 0;
    }
    void firstPaintRestoresTheSizeAndCloseQueryStoresIt()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, topTab);
        QFETCH(QSize, shown);
        QFETCH(int, shownTab);
        // All five keys are removed first, so no row sees values written by an earlier row or
        // test.
        for (const char *name : {"Account Width", "Account Height", "Top Tab Index", "Account Top", "Account Left"})
            removeSetting(name);
        if (width > 0) {
            SetRegistryData(rrUser, Options, QStringLiteral("Account Width"), width, rdInteger);
            SetRegistryData(rrUser, Options, QStringLiteral("Account Height"), height, rdInteger);
        }
        if (topTab >= 0)
            SetRegistryData(rrUser, Options, QStringLiteral("Top Tab Index"), topTab, rdInteger);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        // FormPaint is called directly, so the restore happens at a known point rather than
        // whenever the window system paints.
        f.screen->FormPaint();
        QTRY_COMPARE(f.screen->size(), shown);
        QCOMPARE(f.child<QTabBar>("TabSetTop")->currentIndex(), shownTab);
        QVERIFY(f.screen->painted());

        // New size and tab values are set, so that the values FormCloseQuery writes can be told
        // apart from the restored ones. FormCloseQuery also writes the two position keys.
        f.screen->resize(1000, 640);
        QTRY_COMPARE(f.screen->size(), QSize(1000, 640));
        f.child<QTabBar>("TabSetTop")->setCurrentIndex(5);
        f.screen->FormCloseQuery();
        QVariant w, h, tab;
        GetRegistryData(rrUser, Options, QStringLiteral("Account Width"), w);
        GetRegistryData(rrUser, Options, QStringLiteral("Account Height"), h);
        GetRegistryData(rrUser, Options, QStringLiteral("Top Tab Index"), tab);
        QCOMPARE(w.toInt(), 1000);
        QCOMPARE(h.toInt(), 640);
        QCOMPARE(tab.toInt(), 5);
        QVERIFY(RegistryValueExists(Options, QStringLiteral("Account Top")));
        QVERIFY(RegistryValueExists(Options, QStringLiteral("Account Left")));
    }

    // An empty lastRenewal means no MAINTENANCERECORD row. The tip date is stored in M/d/yyyy
    // form, and an unreadable value counts as not shown today. With tips off, no tip is shown
    // whatever is stored.
    void firstPaintOffersTheDueDailyWork_data()
    {
        QTest::addColumn<QString>("lastRenewal"); // empty: no row
        QTest::addColumn<bool>("tips");
        QTest::addColumn<QString>("lastShown");   // empty: not stored
        QTest::addColumn<bool>("renewals");
        QTest::addColumn<bool>("tipShown");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        QTest::newRow("nothing recorded, tips on") << QString() << true << QString() << true << true;
        QTest::newRow("done today, tip shown today") << today << true
                                                     << QDate::currentDate().toString(QStringLiteral("M/d/yyyy"))
                                                     << false << false;
        QTest::newRow("done yesterday, tip date unreadable") << yesterday << true << "not a date" << true << true;
        QTest::newRow("tips off") << today << false << QString() << false << false;
    }
    void firstPaintOffersTheDueDailyWork()
    {
        QFETCH(QString, lastRenewal);
        QFETCH(bool, tips);
        QFETCH(QString, lastShown);
        QFETCH(bool, renewals);
        QFETCH(bool, tipShown);
        removeSetting("LastShown");
        if (!lastShown.isEmpty())
            SetRegistryData(rrUser, Options, QStringLiteral("LastShown"), lastShown, rdString);
        // ShowTipsAtStartup is global, so it is put back to false at the end to keep later tests
        // unaffected.
        ShowTipsAtStartup = tips;
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        // The maintenance row is inserted after the fixture is built but before FormPaint, which
        // is where the renewal check happens.
        if (!lastRenewal.isEmpty())
            QVERIFY(f.db.exec(QStringLiteral("INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                                             "VALUES (1, 'Renewal', '%1')")
                                  .arg(lastRenewal)));
        int renewalRuns = 0;
        int tipRuns = 0;
        // Counting hooks replace the fixture's no-op ones, so each offer can be counted.
        f.screen->showRenewals = [&] { ++renewalRuns; };
        f.screen->showTipOfTheDay = [&] { ++tipRuns; };
        f.screen->FormPaint();
        f.screen->FormPaint(); // once per showing
        QCOMPARE(renewalRuns, renewals ? 1 : 0);
        QCOMPARE(tipRuns, tipShown ? 1 : 0);
        ShowTipsAtStartup = false;
    }

    // Key 3 is an inactive household with an empty entity name, key 2 a business and key 4 a
    // prospect.
    void screenFollowsTheAccountList_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("status");
        QTest::newRow("a business") << qint64(2) << "Harris" << "ABC Roofing" << "Active";
        QTest::newRow("an inactive household") << qint64(3) << "Harrison" << "" << "Inactive";
        QTest::newRow("a prospect") << qint64(4) << "O`Neil" << "" << "Prospect";
    }
    void screenFollowsTheAccountList()
    {
        QFETCH(qint64, account);
        QFETCH(QString, lastName);
        QFETCH(QString, entity);
        QFETCH(QString, status);
        ScreenFixture f;
        QVERIFY(f.ok && f.dm);
        // Starting on account 1 makes every row a real move, including key 4, which is where the
        // fixture starts.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        QCOMPARE(f.child<QLineEdit>("edLastName")->text(), QStringLiteral("Harper"));
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), account));
        QCOMPARE(f.child<QLineEdit>("edLastName")->text(), lastName);
        QCOMPARE(f.child<QLineEdit>("edEntity")->text(), entity);
        QCOMPARE(f.child<QComboBox>("cboAccntStatus")->currentText(), status);
        // The account number label shows the record key as a plain decimal.
        QCOMPARE(f.child<QLabel>("lblDBAccntNo")->text(), QString::number(account));
    }
};

ZQX_TEST_CLASS(TestAccountScreen)
#include "tst_accountscreen.moc"
