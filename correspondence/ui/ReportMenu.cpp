// The Reports menu's query commands and the lender list.
#include "ReportMenu.h"

#include "CorrespondenceWindows.h"

#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/Utils.h"
#include "core/ui/FormHelpers.h"
#include "core/data/DataModule.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace zqx::correspondence::ui {

// A null right skips the check. With auditFirst the row is written before the body and the body's
// answer is ignored; otherwise the row follows only a body that answers true. The result is false
// only when the right is missing.
bool runReportCommand(const QString &connectionName, const ReportCommand &command,
                      const std::function<bool()> &body)
{
    if (command.right && !(grUser.*(command.right))) {
        taskHelperHooks().PermissionDenied();
        return false;
    }
    auto audit = [&] {
        if (!command.audit.isEmpty())
            LogUserHistory(connectionName, grUser.ProducerCode, QStringLiteral("Report"), command.audit,
                           command.accountKey);
    };
    if (command.auditFirst) {
        audit();
        body();
        return true;
    }
    if (body())
        audit();
    return true;
}

// Returns 1 to 12 from the given date; any day in March gives 3.
int menuQueryMonth(const QDate &today)
{
    // The menu once asked every query for January, which made "Account
    // Reviews Due" list January's reviews all year: today's month it is.
    return today.month();
}

int parseRenewalMonth(const QString &typed)
{
    bool ok = false;
    // Spaces around the number are allowed, so " 7 " gives 7, while "13", "0" or "abc" show the
    // message and give 0.
    const int month = typed.trimmed().toInt(&ok);
    if (ok && month >= 1 && month <= 12)
        return month;
    ZQXTaskDlg(QStringLiteral("Must be a number between 1 & 12."), mtError, tcbOk, QString(),
               QStringLiteral("Invalid Month"));
    return 0;
}

void showPredefinedQueries(CorrespondenceWindows &windows)
{
    // A kept grid is settled before a new query starts. Resume brings it back and New Query
    // discards it; Cancel, or closing the message, keeps it and shows nothing new.
    if (HiddenQueryGrid) {
        ErrorBeep();
        const int answer = MyMessageDialog(
            QStringLiteral("PREVIOUS SAVED QUERY STILL WAITING.\r\rA prior query was saved and is still available.\r"
                           "Your options: \r   \u2022 Resume prior saved query. \r   \u2022 Create New Query and "
                           "discard saved query,\r   \u2022 Cancel new query but keep saved query for later."),
            mtConfirmation, TaskDialogButtons(tcbYes) | tcbNo | tcbCancel, QString(),
            {QStringLiteral("Resume"), QStringLiteral("New Query"), QStringLiteral("Cancel")});
        if (answer == mrYes) {
            windows.RestoreHiddenQueryGrid();
            return;
        }
        if (answer != mrNo)
            return;
        // The kept grid is deleted and both last-query ids are reset to -1. No later id matches
        // -1, so the next query of any id runs with default inputs.
        delete HiddenQueryGrid.data();
        HiddenQueryGrid.clear();
        queryState().lastQueryId = -1;
        TaskGlobals.LastQueryID = -1;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the wait cursor when the function ends, even if the catalogue throws.
    struct RestoreCursor
    {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    windows.showQueryCatalogue();
}

namespace {

// One ready-made menu query: the menu text, the built-in query id, and the caption its grid shows.
struct MenuQuery
{
    const char *caption;
    int id;
    const char *queryCaption;
};
// Menu texts double the '&' because Qt reads a single one as a mnemonic. The grid caption keeps
// one, e.g. "Certificate Holders by Policy & Account".
constexpr MenuQuery MenuQueries[] = {
    {"Fire but not Auto", 9, "Fire but not Auto"},
    {"Certificate Holders by Policy && Account", 1004, "Certificate Holders by Policy & Account"},
    {"All Account Details", 302, "All Account Details"},
    {"Auto Liability Only", 11, "Auto Liability Only"},
    {"Account Reviews Due", 301, "Account Reviews Due"},
    {"Account Ranking by Premium", 326, "Account Ranking by Premium"},
    {"All Policy Details", 1000, "All Policy Details"},
    {"Auto but not fire", 601, "Auto but Not Fire"},
    {"Claims History", 2000, "Claims History"},
    {"Mortgage Protection Leads", 704, "Mortgage Protection Leads"},
};

// Every menu query runs over ages 0 to 99 for the given month.
QueryChoices menuChoices(int month)
{
    QueryChoices choices;
    choices.minAge = 0;
    choices.maxAge = 99;
    choices.month = month;
    return choices;
}

} // namespace

void addReportCommands(QMenu *reports, CorrespondenceWindows &windows, QWidget *mainWindow)
{
    if (!reports)
        return;
    CorrespondenceWindows *w = &windows;
    QPointer<QWidget> main(mainWindow);
    const QString connection = windows.connectionName();
    // Each slot is connected with its menu as context, so the connection ends when the menu is
    // destroyed.
    auto add = [&](QMenu *menu, const QString &caption, const QString &name, std::function<void()> run) {
        QAction *item = menu->addAction(caption);
        item->setObjectName(name);
        QObject::connect(item, &QAction::triggered, menu, std::move(run));
        return item;
    };

    QMenu *queries = reports->addMenu(QStringLiteral("&Queries"));
    queries->setObjectName(QStringLiteral("mnuReportQueries"));
    // The queries right is checked each time the command runs, not when the menu is built. These
    // commands carry no audit text, so no audit row is written.
    add(queries, QStringLiteral("Predefined Queries"), QStringLiteral("mnuPredefinedQueries"), [w, connection] {
        runReportCommand(connection, {&UserRecord::bQueries}, [w] {
            showPredefinedQueries(*w);
            return true;
        });
    });
    // Redo Last Query checks no right here, and Ctrl+Q triggers it.
    QAction *redo = add(queries, QStringLiteral("Redo Last Query"), QStringLiteral("mnuReplayLastQuery1"),
                        [] { ReplayLastQuery(); });
    redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    queries->addSeparator();
    int index = 0;
    for (const MenuQuery &q : MenuQueries) {
        const int id = q.id;
        const QString title = QString::fromLatin1(q.queryCaption);
        // Object names run mnuQuery1 to mnuQuery10 in table order.
        add(queries, QString::fromLatin1(q.caption), QStringLiteral("mnuQuery%1").arg(++index), [w, connection, id, title] {
            runReportCommand(connection, {&UserRecord::bQueries}, [&] {
                try {
                    // The month is read when the command runs, so a program left open across a
                    // month change asks for the new month.
                    w->showBuiltInQuery(id, menuChoices(menuQueryMonth()), title);
                } catch (const std::exception &failure) {
                    // Only Mortgage Protection Leads turns a failure into a message; any other
                    // query's exception propagates out of the slot.
                    if (id != 704)
                        throw;
                    ZQXTaskDlg(QString::fromUtf8(failure.what()), mtError, tcbOk, QString(),
                               QStringLiteral("Error showing Mortgage Protection Leads."));
                }
                return true;
            });
        });
    }
    // main is a QPointer, so a destroyed main window leaves a null dialog parent rather than a
    // dangling one.
    add(queries, QStringLiteral("All Policy Renewals"), QStringLiteral("mnuAllPolicyRenewals"), [w, main, connection] {
        runReportCommand(connection, {&UserRecord::bQueries}, [&] {
            bool ok = false;
            // Offers next month as the default. Cancelling or an invalid entry ends the command
            // with false and runs no query.
            const QString typed = QInputDialog::getText(main, QStringLiteral("Select Month"),
                                                        QStringLiteral("Enter month number (1\u201312):"),
                                                        QLineEdit::Normal, QString::number(getNextMonth()), &ok);
            if (!ok)
                return false;
            const int month = parseRenewalMonth(typed);
            if (month == 0)
                return false;
            w->showBuiltInQuery(1003, menuChoices(month), QStringLiteral("All Policy Renewals"));
            return true;
        });
    });

    add(reports, QStringLiteral("Lender List"), QStringLiteral("mnuLenderList"), [w, connection] {
        // Needs the reports-admin right, and writes its audit row for account 0 before the window
        // opens.
        runReportCommand(connection, {&UserRecord::bReportsAdmin, QStringLiteral("Lender List Report."), 0, true},
                         [w] {
                             w->showLenderList();
                             return true;
                         });
    });
}

} // namespace zqx::correspondence::ui
