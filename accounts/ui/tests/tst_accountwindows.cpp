/*
 * Drives the household split dialog, the phone call log, the calendar and the card file windows
 * against a database that TaskFixture seeds. Each test does three things: it acts on the windows,
 * checks the messages collected in f.messages, and reads the resulting rows back through
 * f.db.scalar. Modal dialogs opened by a command are handled by a ModalDriver callback, which
 * receives the modal widget while it is up. Each test then checks driver.acted(), because a
 * QCOMPARE inside the callback only returns from the lambda, and a dialog that never appeared
 * would leave nothing checked. usePhoneLookup must be installed before a call-log search.
 * keepPicture only saves images when a folder is set.
 */
#include "accounts/tests/TaskFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "accounts/AccountNavigation.h"
#include "accounts/ui/CalendarWindow.h"
#include "accounts/ui/CallLogWindow.h"
#include "accounts/ui/CardFileWindow.h"
#include "accounts/ui/HouseholdSplitDialog.h"
#include "core/app/AppPaths.h"
#include "core/ui/SelectMemberDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::ModalDriver;
using zqx::test::TaskFixture;

namespace {

// Pictures of the windows for a reviewer, only when asked for.
void keepPicture(QWidget &window, const char *name)
{
    // With ZQX_SCREENSHOT_DIR unset or empty nothing is saved; otherwise "call-log" becomes
    // <folder>/call-log.png.
    const QString folder = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Installs the phone lookup loader on the data module so searches read from the fixture's own
// connection; the lambda keeps a reference to f, so it is only valid while that fixture lives.
void usePhoneLookup(TaskFixture &f)
{
    f.dm->LoadPhoneLookup = [&f] {
        f.dm->PhoneLookupList = AccountNavigation::ReadPhoneLookup(f.db.connectionName());
        // Marks the list as filled, once the rows are read, so the flag never claims a list that
        // is not there.
        f.dm->PhoneLookupLoaded = true;
    };
}

} // namespace

// The household split dialog, the phone call log and the calendar over a real
// database.
class TestAccountWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Zed moves out of the Harper household (account 1): the account list
    // ends on the new account and the audit row is written.
    void splitMovesTheCheckedMember()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // Opens the members query so the split dialog can list the current household's members;
        // the test expects two of them.
        f.dm->qMembers->open();
        // Restarting the generator makes the new household key distinguishable from the seeded
        // ones, which is what the check that created > 100 relies on.
        QVERIFY(f.db.exec(QStringLiteral("ALTER SEQUENCE GEN_HOUSEHOLD_ID RESTART WITH 100")));
        ModalDriver driver([](QWidget *modal) {
            auto *dialog = qobject_cast<HouseholdSplitDialog *>(modal);
            // Any other modal widget is ignored, so only the split dialog is driven.
            if (!dialog)
                return;
            QCOMPARE(dialog->MemberList->count(), 2);
            // Row of Zed's item, or -1 when he is not listed, so the QVERIFY below fails instead
            // of dereferencing an empty list.
            const int zed = dialog->MemberList->findItems(QStringLiteral("Zed Harper"), Qt::MatchExactly)
                                .isEmpty() ? -1 : dialog->MemberList->row(dialog->MemberList->findItems(
                                                      QStringLiteral("Zed Harper"), Qt::MatchExactly).first());
            QVERIFY(zed >= 0);
            dialog->MemberList->item(zed)->setCheckState(Qt::Checked);
            // Checking him filled the new residence's names.
            QCOMPARE(dialog->LastName->text(), QStringLiteral("Harper"));
            QCOMPARE(dialog->FirstName->text(), QStringLiteral("Zed"));
            dialog->Address1->setText(QStringLiteral("5 Oak Lane"));
            dialog->City->setText(QStringLiteral("Salem"));
            keepPicture(*dialog, "split-household");
            // Without a state the split is refused and the dialog stays.
            dialog->btnOK->click();
            QVERIFY(dialog->isVisible());
            dialog->St->setText(QStringLiteral("OR"));
            dialog->btnOK->click();
        });
        // Runs the split with no parent; the ModalDriver callback fills and confirms the dialog
        // while the command waits on it.
        SplitHouseholdCommand(*f.dm, nullptr);
        QVERIFY(driver.acted());
        QStringList texts;
        for (const MessageRequest &r : f.messages.requests())
            texts << r.text;
        QCOMPARE(texts.first(), QStringLiteral("State is a required field."));
        QVERIFY(texts.last().startsWith(QStringLiteral("New Account was created with Zed Harper")));
        // The household query is expected to sit on the new account, so its key is the one the
        // moved member and the audit row must point at.
        const qint64 created = f.dm->qHousehold->field(QStringLiteral("PK_ID")).asInteger();
        QVERIFY(created > 100);
        // Member 15 (Zed) now belongs to the new household, while member 11 stays with account 1.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 15")).toLongLong(), created);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 11")).toInt(), 1);
        // Exactly one 'Split Household.' event in the 'Tools' group, keyed to the new household.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = 'Tools' "
                                            "AND EVENT_DESCRIPTION = 'Split Household.' AND FK_ID = ")
                             + QString::number(created))
                     .toInt(),
                 1);
    }

    // A cancelled split writes nothing, not even the audit row.
    void cancelledSplitWritesNothing()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        f.dm->qMembers->open();
        ModalDriver driver([](QWidget *modal) {
            if (auto *dialog = qobject_cast<HouseholdSplitDialog *>(modal))
                dialog->btnCancel->click();
        });
        SplitHouseholdCommand(*f.dm, nullptr);
        QVERIFY(driver.acted());
        // Five households is the seeded count, so no household was added.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM HOUSEHOLD")).toInt(), 5);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt(), 0);
    }

    // The caller's cell number finds Kate; "Log Call" with a follow-up for
    // Carl writes one call, one entry linked to her and one task for him.
    void logCallFromTheWindow()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // Gives member 13 (Kate) a cell number whose prefix "555999" is what the search types.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE FAMILYMEMBERS SET CELLPHONE = '5559998888' WHERE PK_ID = 13")));
        usePhoneLookup(f);
        CallLogWindow window(*f.dm);
        // The window lives on the stack, so deleting it on close would free a stack object; the
        // attribute is turned off before logging closes it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.edSearch->setText(QStringLiteral("555999"));
        window.runSearch();
        QCOMPARE(window.grdLookup->rowCount(), 1);
        // Column 3 of the lookup grid holds the first name.
        QCOMPARE(window.grdLookup->item(0, 3)->text(), QStringLiteral("Kate"));
        // Choosing the row fills the contact name and the account number (account 2) from the
        // match.
        window.chooseLookupRow(0);
        QCOMPARE(window.edContactName->text(), QStringLiteral("Kate Smithers"));
        QCOMPARE(window.edAccntNumber->text(), QStringLiteral("2"));
        window.rbIncoming->click();
        window.mmoDescription->setPlainText(QStringLiteral("Kate asked for a certificate."));
        // CSR entries read "initials  |  name"; requiring an index above 0 rules out both a
        // missing entry (-1) and the first entry.
        const int carl = window.cboCSR->findText(QStringLiteral("CDE  |  Carl Dean"));
        QVERIFY(carl > 0);
        window.cboCSR->setCurrentIndex(carl);
        // setCurrentIndex does not emit activated, so the follow-up handler is called by hand; it
        // is what enables the follow-up memo.
        window.followUpChosen(carl);
        QVERIFY(window.AddictSpellMemo1->isEnabled());
        window.cboDueDate->setDate(QDate::currentDate().addDays(2));
        // Copy puts the call summary into the follow-up memo.
        window.btnCopy->click();
        QCOMPARE(window.AddictSpellMemo1->toPlainText(), QStringLiteral("Kate asked for a certificate."));
        keepPicture(window, "call-log");
        // Logging hides the window and writes three rows: one CALL_LOG row for account 2, one
        // ACTIVITYLOG row for member 13, and one PENDING task named for Carl.
        window.btnLogCallClick();
        QVERIFY(!window.isVisible());
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM CALL_LOG WHERE FK_ID = 2")).toInt(), 1);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG WHERE FK_MEMBER_ID = 13 "
                                            "AND LOGTYPE = 'Phone Call (from Phone Log)'"))
                     .toInt(),
                 1);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT PNAME FROM PENDING WHERE FK_ID = 2")).toString(),
                 QStringLiteral("Carl Dean"));
    }

    // Missing parts are listed and nothing is written; the window stays.
    void incompleteCallIsRefused()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLogWindow window(*f.dm);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // Nothing is filled in, so the message lists each of the three missing parts on its own
        // indented line.
        window.btnLogCallClick();
        QVERIFY(window.isVisible());
        QCOMPARE(f.messages.requests().last().text,
                 QStringLiteral("Required:\n   Call Direction (incoming/outgoing).\n   Contact name & Accnt #.\n"
                                "   Call Summary.\n"));
        // The refusal writes no call row.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM CALL_LOG")).toInt(), 0);
    }

    // A "Main" number of an account without members offers the account's
    // names as its member, and writes no member unless the call is logged.
    void accountWithoutMembersGetsNoMemberUntilLogged()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // Account 3 gets a main phone; it has no members, which the final count of 0 relies on.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE HOUSEHOLD SET PHONE = '5553334444' WHERE PK_ID = 3")));
        usePhoneLookup(f);
        // Heap-allocated and left to close(), unlike the stack windows above that turn
        // delete-on-close off.
        auto *window = new CallLogWindow(*f.dm);
        window->edSearch->setText(QStringLiteral("5553334444"));
        window->runSearch();
        QCOMPARE(window->grdLookup->rowCount(), 1);
        ModalDriver driver([](QWidget *modal) {
            if (auto *dialog = qobject_cast<SelectMemberDialog *>(modal)) {
                // With no members, the offered member is built from the account's own names.
                QCOMPARE(dialog->cboSelect->currentText(), QStringLiteral("Jane Harrison"));
                dialog->accept();
            }
        });
        window->chooseLookupRow(0);
        QVERIFY(driver.acted());
        // Closing without logging the call must leave account 3 with no member rows.
        window->close();
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE FK_ID = 3")).toInt(), 0);
    }

    // The week view shows only the owner's calendar (ABC). Export writes just the selected event.
    // Showing both calendars in the timeline adds the colleague's event.
    void calendarWeekViewShowsTheSeries()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        QTemporaryDir data;
        // Points user data at a temporary folder so the export file lands there; it is cleared
        // again at the end of the test.
        paths::setUserDataDir(data.path());
        // Monday of the current week, because dayOfWeek runs from 1 (Monday) to 7; on a Thursday
        // (4) this is addDays(-3).
        const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
        CalendarEvent meeting;
        meeting.type = CalendarEvent::Pattern;
        meeting.start = QDateTime(monday, QTime(9, 0));
        meeting.finish = QDateTime(monday, QTime(10, 30));
        meeting.caption = QStringLiteral("Staff meeting");
        meeting.location = QStringLiteral("Front office");
        // Weekly on Monday and Wednesday, so the shown week holds two occurrences of the meeting.
        meeting.rule = QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE");
        meeting.resourceId = QStringLiteral("ABC");
        CalendarEvents events(f.db.connectionName());
        events.Save(meeting, QStringLiteral("ABC"));
        CalendarEvent visit;
        visit.start = QDateTime(monday.addDays(1), QTime(13, 0));
        visit.finish = QDateTime(monday.addDays(1), QTime(14, 0));
        visit.caption = QStringLiteral("Alice Harper: renewal");
        visit.resourceId = QStringLiteral("ABC");
        events.Save(visit, QStringLiteral("ABC"));
        // Same time as the visit, but on resource CDE, so it stays hidden until CDE's calendar is
        // shown.
        CalendarEvent colleague = visit;
        colleague.caption = QStringLiteral("Carl's visit");
        colleague.resourceId = QStringLiteral("CDE");
        events.Save(colleague, QStringLiteral("CDE"));

        CalendarWindow window(*f.dm);
        window.emptyCaption = [] { return QStringLiteral("Alice Harper"); };
        window.resize(1100, 700);
        window.show();
        window.goToDate(monday);
        window.showView(CalendarView::Week);
        // Only the owner's calendar: Monday's and Wednesday's meeting and the
        // visit; the colleague's event is not shown.
        QCOMPARE(window.scheduler()->occurrences().size(), 3);
        keepPicture(window, "calendar-week");

        // Nothing selected: the export says so.
        window.btnICALexportClick();
        QCOMPARE(f.messages.requests().last().text,
                 QStringLiteral("Please select the event, or events, you wish to export."));
        // The visit selected (Tuesday 13:00 in the week from Sunday): the
        // file is written.
        CalendarView *view = window.scheduler();
        // The day column width is the view width less a 56 px time gutter, split over 7 days, with
        // a minimum of 40 px.
        const int column = qMax(40, (view->width() - 56) / 7);
        // x is 10 px into the third day column (Tuesday, counting from Sunday). y is two 22 px
        // header bands, 26 rows of 20 px, and 6 px more, which this test expects to fall inside
        // the 13:00 visit. The click misses if the view's geometry changes.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(56 + 2 * column + 10, 22 + 22 + 26 * 20 + 6));
        QCOMPARE(view->selected().size(), 1);
        window.btnICALexportClick();
        QCOMPARE(f.messages.requests().last().title, QStringLiteral("Success."));
        QFile file(window.exportFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("SUMMARY:Alice Harper: renewal")));
        QVERIFY(!text.contains(QStringLiteral("Staff meeting")));
        // The export also writes one history row in the 'ZQX Calendar' group.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                                            "'ZQX Calendar'")).toInt(), 1);
        window.showView(CalendarView::Timeline);
        window.setShownCalendars({QStringLiteral("ABC"), QStringLiteral("CDE")});
        // With CDE shown as well, the colleague's event makes four.
        QCOMPARE(window.scheduler()->occurrences().size(), 4);
        keepPicture(window, "calendar-timeline");
        window.showView(CalendarView::Month);
        keepPicture(window, "calendar-month");
        // Settings and the data folder are process-wide, so each test puts them back before it
        // returns.
        paths::setUserDataDir(QString());
    }

    void calendarRemoveOldEventsAsksAndReports()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // Manual deletion for all users with 14 days kept; Settings are global, so auto-delete is
        // reset to "NO" at the end.
        Settings.CalendarAutoDelete = QStringLiteral("NO");
        Settings.CalendarDeleteUser = QStringLiteral("All Users");
        Settings.CalendarRetentionDays = 14;
        // Two old events, the second with a yearly rule; the report expects one deleted and one
        // remaining of the two.
        QVERIFY(f.db.exec(QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID) "
                                         "VALUES (1, 0, '2020-01-01 10:00', 'ABC')")));
        QVERIFY(f.db.exec(QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, "
                                         "RECURRENCEINFO) VALUES (2, 1, '2020-01-01 10:00', 'ABC', 'FREQ=YEARLY')")));
        CalendarWindow window(*f.dm);
        // The queued Yes answers the confirmation, which is the second-to-last message, before the
        // results report.
        f.messages.queueAnswer(mrYes);
        window.Removeoldevents1Click();
        const auto requests = f.messages.requests();
        QCOMPARE(requests.at(requests.size() - 2).title, QStringLiteral("Deleting events for all users"));
        QCOMPARE(requests.last().title, QStringLiteral("Delete Results"));
        QCOMPARE(requests.last().text, QStringLiteral("Event count before: \t2\nEvents deleted:      \t1\n\n"
                                                      "Events remaining:    \t1"));
        // With auto-delete on it refuses.
        Settings.CalendarAutoDelete = QStringLiteral("YES");
        // With auto-delete on, the manual removal is refused with its own title.
        window.Removeoldevents1Click();
        QCOMPARE(f.messages.requests().last().title, QStringLiteral("AUTO-DELETE IS ON"));
        Settings.CalendarAutoDelete = QStringLiteral("NO");
    }

    // Typing in the search box with "Business" chosen finds the card, in both
    // views; a card without e-mail only says so.
    void cardFileSearchByBusiness()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        for (const char *row :
             {"INSERT INTO CARDS (PK_ID, BUSINESS, LASTNAME, FIRSTNAME, ADDRESS1, ADDRESS3, PHONE1, EMAIL, GROUPCOL) "
              "VALUES (1, 'Acme Labs', 'Zimmer', 'Al', '1 Main St', 'Salem, OR 97301', '5551110000', "
              "'al@acmelabs.com', 'Vendors')",
              "INSERT INTO CARDS (PK_ID, BUSINESS, LASTNAME, FIRSTNAME, ADDRESS1, PHONE1) VALUES "
              "(2, 'Bright Roofing', 'Adams', 'Beth', '22 Elm St', '5552220000')"})
            QVERIFY(f.db.exec(QLatin1String(row)));
        CardFileWindow window(*f.dm);
        window.show();
        window.resize(900, 420);
        // Searching by the Business field; keyClicks types one key at a time, so the search runs
        // as the text is typed.
        window.cboSearchField->setCurrentIndex(window.cboSearchField->findText(QStringLiteral("Business")));
        QTest::keyClicks(window.edSearchValue, QStringLiteral("brig"));
        // "brig" lands on "Bright Roofing" and "ACME" on "Acme Labs", so the match ignores case.
        QCOMPARE(f.dm->qCards->field(QStringLiteral("PK_ID")).asInteger(), qint64(2));
        keepPicture(window, "card-file-grid");
        // Page 1 is the card view; the same search box works there.
        window.cxTCCardFile->setCurrentIndex(1);
        window.edSearchValue->clear();
        QTest::keyClicks(window.edSearchValue, QStringLiteral("ACME"));
        QCOMPARE(f.dm->qCards->field(QStringLiteral("PK_ID")).asInteger(), qint64(1));
        keepPicture(window, "card-file-card");
        window.cxTCCardFile->setCurrentIndex(0);
        window.edSearchValue->clear();
        QTest::keyClicks(window.edSearchValue, QStringLiteral("Bright"));
        // Card 2 has no EMAIL, so the button only reports that.
        window.tlBtnEmailClick();
        QCOMPARE(f.messages.requests().last().text, QStringLiteral("E-mail address is not available."));
        window.close();
    }
};

ZQX_TEST_CLASS(TestAccountWindows)
#include "tst_accountwindows.moc"
