/*
 * Drives the activity-log report selector and the mass activity-log dialog against a fresh
 * ActivityLogFixture in every test, so no state carries between rows. Results are checked through
 * the rows of the report query, the messages recorded by the fixture, and the SQL text and active
 * state of qRptActLog. The selector tests set the radio groups, call rgCriteriaClick, fill the
 * date, phrase and user fields and click OK; reportNotes then reads what the query selected. One
 * test replaces the printer with a hook and answers the modal selector through a ModalDriver, so
 * RunActivityLogReportSelector runs end to end; the mass-dialog tests read back its event, user
 * and notes.
 */
#include "accounts/tests/ActivityLogFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "accounts/ActivityLogReport.h"
#include "accounts/ui/ActivityLogReportDialog.h"
#include "accounts/ui/MassActivityLogDialog.h"
#include "core/ui/RadioGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::ActivityLogFixture;

namespace {

// The entries of the report query, by their text, in the report's order.
QStringList reportNotes(DataModule &dm)
{
    // Opens qRptActLog with whatever statement the selector left in it and collects NOTES from
    // every row, from first to eof; a query with no rows gives an empty list. It closes the query
    // again after reading.
    Dataset &report = *dm.qRptActLog;
    report.open();
    QStringList notes;
    for (report.first(); !report.eof(); report.next())
        notes << report.field(QStringLiteral("NOTES")).asString();
    report.close();
    return notes;
}

} // namespace

// The report selector's statements run against the fixture's diary, and the
// mass-entry dialog's choices.
class TestActivityLogReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The criterion and sort columns are indexes into rgCriteria and rgSortOrder, and expected
    // holds the NOTES in report order. Each row picks one criterion, and the row name says which
    // rule of that criterion it proves.
    void theSelectorFindsTheChosenEntries_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("expected");
        const QDate jan1(2024, 1, 1), feb1(2024, 2, 1), feb29(2024, 2, 29);
        QTest::newRow("date range keeps whole end days")
            << 1 << 0 << jan1 << feb29 << "" << ""
            << QStringList{"Renewal quote sent", "Claim 100% paid", "called about renewal"};
        // A range of Feb 1 to Feb 1 still returns that day's entry, so a one-day range covers the
        // day from midnight onward.
        QTest::newRow("one day from midnight") << 1 << 0 << feb1 << feb1 << "" << ""
                                               << QStringList{"called about renewal"};
        // These rows use the phrase criterion with dates of Jan 1 to Jan 1 and still find the Feb
        // 1 entry "called about renewal", so the dates do not limit a phrase search. "Renewal" and
        // "renewal" each match a different entry, which shows the match is case-sensitive.
        QTest::newRow("phrase is case-sensitive, capital") << 2 << 0 << jan1 << jan1 << "Renewal" << ""
                                                           << QStringList{"Renewal quote sent"};
        QTest::newRow("phrase is case-sensitive, small") << 2 << 0 << jan1 << jan1 << "renewal" << ""
                                                         << QStringList{"called about renewal"};
        // The phrase holds a quote and an SQL comment but must match literally and find nothing,
        // which shows it goes into the statement as a bound value.
        QTest::newRow("phrase with a quote is a value") << 2 << 0 << jan1 << jan1 << "x' OR 1=1 --" << ""
                                                        << QStringList{};
        // Criterion 3 returns all four entries whatever the dates. Sort 0 orders them by account
        // name; sort 1 orders them by entity name with blanks first, which moves "Left message" up
        // to second place.
        QTest::newRow("all entries by account name")
            << 3 << 0 << jan1 << jan1 << "" << ""
            << QStringList{"Renewal quote sent", "Claim 100% paid", "called about renewal", "Left message"};
        QTest::newRow("all entries by entity name, blanks first")
            << 3 << 1 << jan1 << jan1 << "" << ""
            << QStringList{"Renewal quote sent", "Left message", "Claim 100% paid", "called about renewal"};
        // Criterion 4 filters by user inside the date range, and Ann Baker has two entries between
        // Dec 1 and Feb 29. The next row inverts the range for Carl Dean: it finds nothing, yet
        // the dialog is still accepted with no message, unlike criterion 1.
        QTest::newRow("by user within the dates") << 4 << 0 << QDate(2023, 12, 1) << feb29 << "" << "Ann Baker"
                                                  << QStringList{"Renewal quote sent", "Claim 100% paid"};
        QTest::newRow("by user, inverted dates find nothing") << 4 << 0 << feb29 << QDate(2023, 12, 1) << ""
                                                              << "Carl Dean" << QStringList{};
    }
    void theSelectorFindsTheChosenEntries()
    {
        QFETCH(int, criterion);
        QFETCH(int, sort);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, phrase);
        QFETCH(QString, user);
        QFETCH(QStringList, expected);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogReportDialog selector(*f.dm);
        // rgCriteriaClick runs before the other fields are filled, so any value it resets cannot
        // overwrite the choices of the row.
        selector.rgCriteria->setItemIndex(criterion);
        selector.rgCriteriaClick();
        selector.rgSortOrder->setItemIndex(sort);
        // Layout 1 is used on every row, and the check below expects it to turn on
        // pageBreakOnAccount.
        selector.rgReportLayout->setItemIndex(1);
        selector.dtpFrom->setDate(from);
        selector.dtpTo->setDate(to);
        selector.edPhrase->setText(phrase);
        // For an empty user name findText returns -1, which leaves the combo with no current item.
        selector.cboUserName->setCurrentIndex(selector.cboUserName->findText(user));
        selector.btnOK->click();
        QCOMPARE(selector.result(), int(QDialog::Accepted));
        QVERIFY(selector.pageBreakOnAccount());
        // An accepted selection must raise no message at all.
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(reportNotes(*f.dm), expected);
    }

    // Every row starts from the inverted range Mar 2 to Mar 1, which the test sets. Criterion 0
    // hands over to viewCurrentAccountLog and rejects without a message. Criterion 1 shows the
    // date message, and its result stays 0 because the dialog never closed. Criterion 2 with an
    // empty phrase shows a prompt and then rejects.
    void theSelectorRefusesOrHandsOver_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("viewed");
        QTest::newRow("this account prints at once") << 0 << "" << int(QDialog::Rejected) << "" << true;
        QTest::newRow("inverted date range stays open") << 1 << "" << 0
                                                        << "\"From Date\" can't be after the \"To Date\"." << false;
        QTest::newRow("empty phrase closes") << 2 << "" << int(QDialog::Rejected)
                                             << "Please enter the phrase you wish to find." << false;
    }
    void theSelectorRefusesOrHandsOver()
    {
        QFETCH(int, criterion);
        QFETCH(QString, phrase);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(bool, viewed);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // The statement is saved before the dialog exists, so the last comparison proves that none
        // of these paths rewrote the SQL of qRptActLog.
        const QString before = f.dm->qRptActLog->sql();
        ActivityLogReportDialog selector(*f.dm);
        bool printed = false;
        // Replacing the callback with a flag lets the test see the hand-over without printing
        // anything.
        selector.viewCurrentAccountLog = [&] { printed = true; };
        selector.rgCriteria->setItemIndex(criterion);
        selector.rgCriteriaClick();
        selector.dtpFrom->setDate(QDate(2024, 3, 2));
        selector.dtpTo->setDate(QDate(2024, 3, 1));
        selector.edPhrase->setText(phrase);
        selector.btnOK->click();
        QCOMPARE(selector.result(), result);
        QCOMPARE(printed, viewed);
        // Exactly one message is expected when the row names one, and none otherwise.
        QCOMPARE(f.messages.requests().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(f.messages.requests().at(0).text, message);
        QCOMPARE(f.dm->qRptActLog->sql(), before);
    }

    // Criterion 3 is chosen and layout and sort are changed, then criterion 0 is chosen again.
    // rgCriteriaClick must reset both to 0, disable the layout group, set From to 365 days before
    // today and select Ann Baker.
    void thisAccountOnlyFixesLayoutAndOrder()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        ActivityLogReportDialog selector(*f.dm);
        selector.rgCriteria->setItemIndex(3);
        selector.rgCriteriaClick();
        selector.rgReportLayout->setItemIndex(1);
        selector.rgSortOrder->setItemIndex(1);
        selector.rgCriteria->setItemIndex(0);
        selector.rgCriteriaClick();
        QCOMPARE(selector.rgReportLayout->itemIndex(), 0);
        QCOMPARE(selector.rgSortOrder->itemIndex(), 0);
        QVERIFY(!selector.rgReportLayout->isEnabled());
        QCOMPARE(selector.dtpFrom->date(), QDate::currentDate().addDays(-365));
        QCOMPARE(selector.cboUserName->currentText(), QStringLiteral("Ann Baker"));
    }

    void theReportGoesToThePrinterAndTheAuditLog()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QStringList printed;
        bool pageBreak = true;
        // The hook records the ACCOUNT of each printed row and the page-break flag it gets.
        // pageBreak starts as true, so the later false check proves the flag really reached the
        // hook.
        ActivityLogReport::setPrinter([&](Dataset &report, bool breaks) {
            pageBreak = breaks;
            for (report.first(); !report.eof(); report.next())
                printed << report.field(QStringLiteral("ACCOUNT")).asString();
        });
        // The driver gets the modal widget and ignores anything that is not the selector. For the
        // selector it picks the phrase criterion, searches for "100%" and accepts.
        zqx::test::ModalDriver driver([](QWidget *modal) {
            auto *selector = qobject_cast<ActivityLogReportDialog *>(modal);
            if (!selector)
                return;
            selector->rgCriteria->setItemIndex(2);
            selector->rgCriteriaClick();
            selector->edPhrase->setText(QStringLiteral("100%"));
            selector->btnOK->click();
        });
        RunActivityLogReportSelector(*f.dm, nullptr, {});
        // The printer is restored at once, so that later tests do not print into this hook.
        ActivityLogReport::setPrinter({});
        QVERIFY(driver.acted());
        // Only the entry "Claim 100% paid" contains the phrase, so exactly one account line is
        // printed.
        QCOMPARE(printed, QStringList{QStringLiteral("Harris, John  \u2014  Account 2")});
        QVERIFY(!pageBreak);
        // After printing, the report query must be closed, and exactly one 'Report' event must be
        // in DATABASE_EVENT_HISTORY.
        QVERIFY(!f.dm->qRptActLog->isActive());
        QSqlQuery q(f.db.database());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = 'Report'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // The last row has an event made only of spaces and empty notes. It must be refused with one
    // "Incomplete" message that names both gaps, joined by a carriage return.
    void theMassDialogReturnsItsChoices_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << "Spring mailing" << "Letter mailed April 1, 2024." << "";
        QTest::newRow("no event") << "" << "Letter mailed." << "";
        QTest::newRow("blank event and entry") << "   " << "" << "Event information is missing,\rand log entry is "
                                                                    "missing.";
    }
    void theMassDialogReturnsItsChoices()
    {
        QFETCH(QString, event);
        QFETCH(QString, notes);
        QFETCH(QString, message);
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        MassActivityLogDialog dialog(*f.dm);
        dialog.edEvent->setText(event);
        dialog.mmoNotes->setPlainText(notes);
        // FormShow is called directly so that the defaults it fills can be read right after.
        dialog.FormShow();
        // An empty event takes the user's default.
        const QString expectedEvent = event.isEmpty() ? QStringLiteral("Phone Conversation") : event;
        QCOMPARE(dialog.event(), expectedEvent);
        QCOMPARE(dialog.user(), QStringLiteral("Ann Baker"));
        // The user is changed before logging, so an accepted dialog must report Carl Dean rather
        // than the default.
        dialog.cboUser->setCurrentIndex(dialog.cboUser->findText(QStringLiteral("Carl Dean")));
        dialog.btnLog->click();
        if (message.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.user(), QStringLiteral("Carl Dean"));
            QCOMPARE(dialog.notes(), notes);
            QVERIFY(f.messages.requests().isEmpty());
        } else {
            // Result 0 means the refused dialog stayed open.
            QCOMPARE(dialog.result(), 0);
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().at(0).text, message);
            QCOMPARE(f.messages.requests().at(0).title, QStringLiteral("Incomplete"));
        }
        // The dialog writes no rows either way; it only hands back the choices made in it.
        QVERIFY(f.newRows().isEmpty());
    }

    void theMassEntryKeepsWithinItsLimit()
    {
        ActivityLogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        MassActivityLogDialog dialog(*f.dm);
        // 1100 characters are pasted, and notes() must hold exactly MaxNotesLength of them, so the
        // text is cut at the limit and not refused.
        dialog.mmoNotes->setPlainText(QString(1100, QLatin1Char('x')));
        QCOMPARE(dialog.notes().size(), MassActivityLogDialog::MaxNotesLength);
    }
};

ZQX_TEST_CLASS(TestActivityLogReport)
#include "tst_activitylogreport.moc"
