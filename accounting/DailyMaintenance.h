#pragma once
#include "core/app/Money.h"
#include "policies/PolicyType.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The daily data maintenance: ages, renewals by whole terms with their
// receivables, scheduled cancellations, the log of the run and the day it ran.
namespace zqx {

// The line words of the renewal passes, in the order they run.
struct RenewalLine
{
    PolicyType type;
    const char *table;
    int defaultTermMonths;   // 0: a policy without a term is not renewed
    bool hasEffectiveTime;
    const char *logType;     // MaintLog.POLTYPE and the error label
    const char *progress;    // "Renewing auto policies."
    const char *step;        // "renewing auto policies."
};
const QList<RenewalLine> &RenewalLines();

// The scheduled-cancel passes in their order (vehicles come second).
struct CancelPass
{
    const char *table;
    const char *logType;
    const char *progress;
    const char *step;
};
const QList<CancelPass> &CancelPasses();

// The dates of a policy rolled by whole terms from its anchor day, the old
// renewal date: the new renewal is old + k * term months for the smallest k
// that passes today, the effective date one term before it (old + (k-1) *
// term). `termStarts` are the starts of the k terms rolled over.
struct RolledDates
{
    QDate renewal;
    QDate effective;
    QList<QDate> termStarts;
};
RolledDates RollRenewal(const QDate &renewal, int termMonths, const QDate &today);

// Completed years on `today` (a birthday counts on the day itself).
int CompletedYears(const QDate &birth, const QDate &today);

// True when the maintenance has not run today (a missing record counts as earlier).
bool MaintenanceDue(const QString &connectionName, const QDate &today);

// Takes the day for this workstation: true only for the one caller that
// moves LASTPERFORMED of "Renewal" from before today to today.
bool ClaimMaintenanceDay(const QString &connectionName, const QDate &today);

// The notes of a renewal receivable ("Premium is missing or incorrect, and
// ... . Manual correction required."), or a single blank.
QString RenewalReceivableNotes(Money premium, const QString &carrier, const QString &policyName, Money commission);

struct MaintenanceReport
{
    bool ran = false;        // false: another run had the day already
    bool ended = false;      // an error ended the run early
    QStringList memo;        // progress and error lines as shown
    QStringList errors;      // per-policy errors ("Boat:   \tBT-1")
    QStringList details;     // the database's words for each of them, for the trace log
    int renewed = 0;
    int cancelled = 0;
};

struct MaintenanceProgress
{
    std::function<void(const QString &)> line;      // a memo line
    std::function<void(int done, int total)> step;  // the progress bar; also lets the window breathe
};

// The whole run for `today` on the connection. Claims the day first; each
// policy's renewal, its receivables and its log row are one transaction.
MaintenanceReport RunDailyMaintenance(const QString &connectionName, const QDate &today,
                                      const MaintenanceProgress &progress = {});

} // namespace zqx
