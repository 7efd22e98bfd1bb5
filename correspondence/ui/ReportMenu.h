#pragma once
#include "core/app/SessionState.h"

#include <QDate>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The report and query commands of the main window's Reports menu: the
// ready-made queries, the query catalogue, "Redo Last Query" and the lender
// list. Each command checks one right of the current user first and leaves
// one "Report" row in the audit log when it has one to write.
namespace zqx::correspondence::ui {

class CorrespondenceWindows;

// What one command runs under: its right, and the audit description written
// when the command ran (empty: the command writes none).
struct ReportCommand
{
    ReportCommand(bool UserRecord::*needed, QString description = {}, qint64 account = 0, bool first = false)
        : right(needed)
        , audit(std::move(description))
        , accountKey(account)
        , auditFirst(first)
    {
    }
    bool UserRecord::*right = nullptr; // null: no right needed
    QString audit;
    qint64 accountKey = 0;
    // Written before the command's window shows rather than after it ran.
    bool auditFirst = false;
};

// Runs `body` under the command's right: without it only the permission
// message shows and nothing is written. The audit row follows a body that
// answers true (or comes first, for auditFirst). Answers whether it ran.
bool runReportCommand(const QString &connectionName, const ReportCommand &command,
                      const std::function<bool()> &body);

// The month a ready-made query of the menu is asked for: today's.
int menuQueryMonth(const QDate &today = QDate::currentDate());

// "All Policy Renewals": the month typed (1..12), or 0 after the "Invalid
// Month" message for anything else.
int parseRenewalMonth(const QString &typed);

// Adds the commands to the Reports menu; the objects live as long as it.
void addReportCommands(QMenu *reports, CorrespondenceWindows &windows, QWidget *mainWindow);

// "Predefined Queries": first asks about a grid kept aside, then shows the
// catalogue modally.
void showPredefinedQueries(CorrespondenceWindows &windows);

} // namespace zqx::correspondence::ui
