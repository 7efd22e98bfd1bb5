/*
 * Checks the account and user event-history windows, their shared EventHistoryGrid, the account
 * review editor and the commands that show them. All of it runs against a TestDatabase seeded with
 * two producers, three households and five history rows. Fixture builds that database, installs a
 * recording message service and opens the household dataset on a DataModule. Each test then moves
 * to an account, opens the report dataset it needs and builds the window. The grid's file picker
 * and the review printer are replaceable hooks that cleanup resets after every test, and
 * ModalDriver acts on the modal windows the command functions open.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/ui/EventHistoryFilterModel.h"
#include "accounts/ui/EventHistoryGrid.h"
#include "accounts/ui/EventHistoryOpeners.h"
#include "accounts/ui/AccountReviewEditor.h"
#include "accounts/ui/AccountEventHistoryWindow.h"
#include "accounts/ui/UserEventHistoryWindow.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;

namespace {

// Builds one history insert. The key is offset by 1000, so key 1 becomes PK_ID 1001. The other
// values are spliced in as given.
QString history(int key, int account, const char *user, const char *group, const char *text, const char *time)
{
    return QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY (PK_ID, FK_ID, USERID, EVENT_GROUP, "
                          "EVENT_DESCRIPTION, EVENT_TIMESTAMP) VALUES (%1, %2, '%3', '%4', '%5', '%6')")
        .arg(1000 + key) // clear of the keys the audit log draws from its generator
        .arg(account)
        .arg(QLatin1String(user), QLatin1String(group), QLatin1String(text), QLatin1String(time));
}

// Producers ABC and CDE let user ids show as names. Household 1 has every field and three history
// rows, household 2 only an address and one row, and household 3 only a last name and no rows. The
// account-0 row appears only in the all-users report.
const QStringList kRows = {
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'A')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('CDE', 'Carl Dean', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, CITY, "
                   "STATE, ZIP, SLIFEA, SFIREA, PHONE) VALUES (1, 'A', 'Harper', 'Alice', 'Harper Bakery', '1 Main St', "
                   "'Suite 2', 'Springfield', 'IL', '62701', '', '', '2175550100')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, ADDRESS1) VALUES (2, 'A', '9 Elm St')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (3, 'A', 'Quiet')"),
    history(1, 1, "ABC", "Account", "Opened.", "2026-03-01 09:00:00"),
    history(2, 1, "CDE", "Policy", "Changed premium, carrier.", "2026-03-01 17:30:00"),
    history(3, 1, "ABC", "Policy", "Renewed.", "2026-03-02 08:00:00"),
    history(4, 2, "ABC", "Account", "Opened.", "2026-03-03 08:00:00"),
    history(5, 0, "CDE", "Tools", "Cleaned up.", "2026-03-04 08:00:00"),
};

struct Fixture
{
    // Members are built in declaration order, so messages exists before scoped takes its address.
    // The DataModule is created in the body, once the database is open.
    Fixture()
        : db(test::TestDatabase::BaseSchema{}, kRows)
        , scoped(&messages)
    {
        dm = std::make_unique<DataModule>(db.connectionName());
        dm->qHousehold->open();
        // grUser's ProducerCode is set to ABC, one of the two seeded producer keys.
        grUser.ProducerCode = QStringLiteral("ABC");
    }
    // Returns false when no household has that key, which the tests check before going on.
    bool moveTo(int account) { return dm->qHousehold->locate(QStringLiteral("PK_ID"), account); }
    // The commands write their audit rows with group 'Report', and this counts those with the
    // given description.
    int auditRows(const QString &description)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = 'Report' "
                                        "AND EVENT_DESCRIPTION = '%1'")
                             .arg(description))
            .toInt();
    }
    test::TestDatabase db;
    test::RecordingMessageService messages;
    test::ScopedMessageService scoped;
    // Declared last, so the DataModule is destroyed before the database and the message service it
    // may use.
    std::unique_ptr<DataModule> dm;
};

// Relies on the view's columns following the order of Titles(), matching hidden indexes to titles
// by position.
QStringList hiddenTitles(EventHistoryGrid &grid)
{
    QStringList hidden;
    const QStringList titles = EventHistoryGrid::Titles();
    for (int i = 0; i < titles.size(); ++i)
        if (grid.view()->isColumnHidden(i))
            hidden << titles.at(i);
    return hidden;
}

} // namespace

class TestEventHistoryWindows : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Resets both hooks so a lambda capturing one test's locals never runs in the next test.
        EventHistoryGrid::setFilePicker({});
        setAccountReviewPrinter({});
    }

    void accountWindow_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        // Account 1 fills all six header lines: the entity, "Last, First", two address lines, then
        // city, state and zip with two spaces before the zip, and the phone.
        QTest::newRow("entity and name") << 1 << true << ""
                                         << QStringList{"Harper Bakery", "Harper, Alice", "1 Main St", "Suite 2",
                                                        "Springfield, IL  62701", "(217) 555-0100"};
        // Account 2 has history but no names. The user gets one message, and the window reports
        // nothing to show.
        QTest::newRow("no name") << 2 << false << "Unknown Account: First, Last, and Entity names are missing."
                                 << QStringList{"", "", "", "", "", ""};
        // Account 3 has no history rows, so there is nothing to show and no message either.
        QTest::newRow("no rows") << 3 << false << "" << QStringList{"", "", "", "", "", ""};
    }
    void accountWindow()
    {
        QFETCH(int, account);
        QFETCH(bool, shown);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.moveTo(account));
        f.dm->qAccountEventHistoryReport->open();
        AccountEventHistoryWindow window(*f.dm, QStringLiteral("(217) 555-0100"));
        QCOMPARE(window.nothingToShow(), !shown);
        QCOMPARE(window.accountLines(), lines);
        // The test opened the report itself, and it stays active only when the window has rows to
        // show.
        QCOMPARE(f.dm->qAccountEventHistoryReport->isActive(), shown);
        const auto shownMessages = f.messages.requests();
        QCOMPARE(shownMessages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(shownMessages.first().text, message);
        if (!shown) {
            // With nothing to show, showHistory rejects without ever making the window visible.
            QCOMPARE(window.showHistory(), int(QDialog::Rejected));
            QVERIFY(!window.isVisible());
            return;
        }
        QCOMPARE(window.grid()->totalRows(), 3);
        // Every row belongs to the one account, so the account and address columns are hidden.
        QCOMPARE(hiddenTitles(*window.grid()),
                 (QStringList{"Account", "Entity", "Address 1", "Address 2", "City", "State", "Zip", "Phone"}));
        // Read-only: no cell can be edited.
        const QModelIndex cell = window.grid()->view()->model()->index(0, 3);
        // The cell counts as read-only if either its flags or the view's edit triggers forbid
        // editing.
        QVERIFY(!(window.grid()->view()->model()->flags(cell) & Qt::ItemIsEditable)
                || window.grid()->view()->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    // The stored digits of the account's phone read as a phone.
    void theHistoryShowsPhonesFormatted()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.moveTo(1));
        f.dm->qAccountEventHistoryReport->open();
        AccountEventHistoryWindow window(*f.dm, QString());
        QAbstractItemModel *model = window.grid()->view()->model();
        // The Phone column is found by its header, so the test does not depend on column
        // positions. Account 1 stores the phone as 2175550100.
        int phone = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Phone"))
                phone = c;
        QVERIFY(phone >= 0);
        QVERIFY(model->rowCount() > 0);
        QCOMPARE(model->index(0, phone).data().toString(), QStringLiteral("(217) 555-0100"));
    }

    // A date matches the whole day; other text any part of the column.
    void userWindowFilter_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QString>("status");
        // Column 1 is the event time, and 03/01/2026 matches both the 09:00 and the 17:30 rows.
        // "carl" matches Carl Dean's two rows regardless of case.
        QTest::newRow("no filter") << 1 << "" << 5 << "5 Total Transactions (not filtered).";
        QTest::newRow("day with two times") << 1 << "03/01/2026" << 2 << "2 Transactions (filtered).";
        QTest::newRow("day without rows") << 1 << "03/09/2026" << 0 << "0 Transactions (filtered).";
        QTest::newRow("user") << 0 << "carl" << 2 << "2 Transactions (filtered).";
        QTest::newRow("details") << 3 << "opened" << 2 << "2 Transactions (filtered).";
        // "o" occurs in Account, Policy and Tools, so all 5 rows stay visible and the status reads
        // as not filtered even though a filter is set.
        QTest::newRow("matches all") << 2 << "o" << 5 << "5 Total Transactions (not filtered).";
    }
    void userWindowFilter()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, visible);
        QFETCH(QString, status);
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.dm->qUserActivityReport->open();
        UserEventHistoryWindow window(*f.dm);
        // The user window counts all five rows, including the one for account 0.
        QCOMPARE(window.statusText(), QStringLiteral("5 Total Transactions (not filtered)."));
        QCOMPARE(hiddenTitles(*window.grid()), QStringList{"Address 2"});
        window.grid()->setFilter(column, text);
        QCOMPARE(window.grid()->visibleRows(), visible);
        QCOMPARE(window.statusText(), status);
        // Clearing the filter text restores the unfiltered status.
        window.grid()->setFilter(column, QString());
        QCOMPARE(window.statusText(), QStringLiteral("5 Total Transactions (not filtered)."));
    }

    void eventTimeShowsAsMonthDayYear()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.dm->qUserActivityReport->open();
        UserEventHistoryWindow window(*f.dm);
        QAbstractItemModel *rows = window.grid()->view()->model();
        // Row 0 is CDE's event of 03/04 08:00, shown with the producer's name instead of the code.
        QCOMPARE(rows->data(rows->index(0, 1)).toString(), QStringLiteral("03/04/2026 08:00:00"));
        QCOMPARE(rows->data(rows->index(0, 0)).toString(), QStringLiteral("Carl Dean"));
    }

    // The export writes the visible columns of the visible rows, quoting
    // text with commas.
    void exportVisibleRows()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.moveTo(1));
        f.dm->qAccountEventHistoryReport->open();
        AccountEventHistoryWindow window(*f.dm, QString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.csv"));
        QString suggested;
        // The hook gets the suggested file name and returns the path to write. An empty return
        // means the user cancelled.
        EventHistoryGrid::setFilePicker([&](QWidget *, const QString &s) {
            suggested = s;
            return path;
        });
        // Filtering on Policy leaves account 1's rows from 03/01 and 03/02. Hiding column 1 drops
        // the time, leaving the user name, event type and details.
        window.grid()->setFilter(2, QStringLiteral("Policy"));
        window.grid()->setColumnVisible(1, false);
        window.btnExport->click();
        QVERIFY(suggested.endsWith(QLatin1String(".csv")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Ann Baker's 03/02 row comes before the 03/01 row, and the details containing a comma are
        // wrapped in double quotes.
        QCOMPARE(lines, (QStringList{"User Name,Event Type,Details", "Ann Baker,Policy,Renewed.",
                                     "Carl Dean,Policy,\"Changed premium, carrier.\""}));

        // A cancelled picker writes nothing.
        QVERIFY(QFile::remove(path));
        EventHistoryGrid::setFilePicker([](QWidget *, const QString &) { return QString(); });
        // A cancelled picker makes exportRows return false.
        QVERIFY(!window.grid()->exportRows());
        QVERIFY(!QFile::exists(path));
    }

    void printingIsNotAvailableYet()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.dm->qUserActivityReport->open();
        UserEventHistoryWindow window(*f.dm);
        window.btnPrint->click();
        QCOMPARE(f.messages.requests().size(), 1);
        // Print only raises one message, and the test checks just the end of its text.
        QVERIFY(f.messages.requests().first().text.endsWith(QLatin1String("is not available in this version yet.")));
    }

    // The command opens the dataset, writes its audit row, shows the window
    // and closes the dataset again; with nothing to show no window comes up.
    void accountHistoryCommand_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("windowShown");
        QTest::newRow("history") << 1 << true;
        QTest::newRow("no rows") << 3 << false;
    }
    void accountHistoryCommand()
    {
        QFETCH(int, account);
        QFETCH(bool, windowShown);
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.moveTo(account));
        QString caption;
        // Called for each modal window. It records the title and closes the window so the command
        // can return.
        test::ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            modal->close();
        });
        // Writes the "User Action History." audit row even when there is nothing to show, as
        // account 3 proves.
        ShowAccountEventHistory(*f.dm, nullptr);
        QCOMPARE(driver.acted(), windowShown);
        QVERIFY(!driver.timedOut());
        // The command closes the report dataset again in both cases.
        QVERIFY(!f.dm->qAccountEventHistoryReport->isActive());
        QCOMPARE(f.auditRows(QStringLiteral("User Action History.")), 1);
        if (windowShown)
            QCOMPARE(caption, QStringLiteral("Account Event History"));
    }

    void userHistoryCommand()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QString caption;
        test::ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            modal->close();
        });
        ShowUserEventHistory(*f.dm, nullptr);
        QVERIFY(driver.acted());
        QCOMPARE(caption, QStringLiteral("User Event History for All Users"));
        // As with the account command, the report dataset is closed once the window is gone.
        QVERIFY(!f.dm->qUserActivityReport->isActive());
    }

    void reviewEditorPlaceholder()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        AccountReviewEditor editor(*f.dm);
        // Defaults: privacy info is included, the warning is hidden and the comment is prefilled
        // with a placeholder.
        QVERIFY(editor.cbIncludePrivacyInfo->isChecked());
        QVERIFY(!editor.lblReviewWarning->isVisibleTo(&editor));
        QVERIFY(editor.clientComment().startsWith(QStringLiteral("\n\n\n\n\n\n      Leave empty")));
        // Untouched, OK drops the placeholder.
        editor.btnOK->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.clientComment(), QString());

        // What the user typed stays.
        AccountReviewEditor typed(*f.dm);
        // The placeholder is cleared before typing, so clientComment returns exactly the typed
        // words.
        typed.clearPlaceholder();
        typed.mmoClientComment->setPlainText(QStringLiteral("College next year."));
        typed.btnOK->click();
        QCOMPARE(typed.clientComment(), QStringLiteral("College next year."));
    }

    void reviewEditorSuggestions()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Adds a policy for household 1 with a property address and liability, and sets SFIREA to
        // '1'.
        QVERIFY(f.db.exec(QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, LIABILITY) "
                                         "VALUES (200, 1, 'A', 'HO-1', '1 Main St', '300000')")));
        QVERIFY(f.db.exec(QStringLiteral("UPDATE HOUSEHOLD SET SFIREA = '1' WHERE PK_ID = 1")));
        // The refresh makes the SFIREA change visible, and moveTo then returns to account 1.
        f.dm->qHousehold->refresh();
        QVERIFY(f.moveTo(1));
        AccountReviewEditor editor(*f.dm);
        editor.mmoSuggestions->setPlainText(QStringLiteral("Mine. "));
        // Checking the box adds the generated advice after the user's "Mine. " and shows the
        // warning.
        editor.chkLetZQXdoIt->setChecked(true);
        QVERIFY(editor.lblReviewWarning->isVisibleTo(&editor));
        QVERIFY(editor.suggestions().startsWith(QStringLiteral("Mine. Regarding the property at 1 Main St:")));
        QVERIFY(editor.suggestions().contains(QStringLiteral("we recommend a life insurance policy")));
        editor.chkLetZQXdoIt->setChecked(false);
        // Unchecking empties the suggestions entirely, including the user's own text.
        QCOMPARE(editor.suggestions(), QString());
        QVERIFY(!editor.lblReviewWarning->isVisibleTo(&editor));
    }

    // OK hands the choices to the printing; once printed the audit row is
    // written. Without printing the user is told and no row is written.
    void reviewCommand_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::newRow("printed") << true;
        QTest::newRow("no printing yet") << false;
    }
    void reviewCommand()
    {
        QFETCH(bool, printer);
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.moveTo(1));
        AccountReviewChoices printed;
        // The hook records the choices and reports success, standing in for real printing.
        if (printer)
            setAccountReviewPrinter([&](DataModule &, const AccountReviewChoices &choices) {
                printed = choices;
                return true;
            });
        // Any modal window other than the editor, such as the no-printing message, is just closed.
        // The editor gets text, privacy unchecked and OK.
        test::ModalDriver driver([](QWidget *modal) {
            auto *editor = qobject_cast<AccountReviewEditor *>(modal);
            if (!editor)
                return modal->close(), void();
            editor->mmoSuggestions->setPlainText(QStringLiteral("Raise limits."));
            editor->cbIncludePrivacyInfo->setChecked(false);
            editor->btnOK->click();
        });
        // ShowAccountReview returns true only when the printer hook succeeded, and only then is
        // the "Account Review." audit row written.
        QCOMPARE(ShowAccountReview(*f.dm, nullptr), printer);
        QVERIFY(driver.acted());
        QCOMPARE(f.auditRows(QStringLiteral("Account Review.")), printer ? 1 : 0);
        if (printer) {
            QCOMPARE(printed.accountKey, qint64(1));
            QCOMPARE(printed.suggestions, QStringLiteral("Raise limits."));
            // The placeholder was never touched, so the comment arrives empty.
            QCOMPARE(printed.clientComment, QString());
            QVERIFY(!printed.includePrivacyInfo);
            QCOMPARE(printed.reviewDate, QDate::currentDate());
        } else {
            QCOMPARE(f.messages.requests().size(), 1);
        }
    }
};

ZQX_TEST_CLASS(TestEventHistoryWindows)
#include "tst_eventhistorywindows.moc"
