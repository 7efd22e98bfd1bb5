/*
 * Turns a task's due date and the clock into the overdue text and escalation of the reminder
 * pop-up, opens the data module's shared datasets on the next overdue task or unread buck slip,
 * and marks them handled with one-row updates. The birthday part derives a week or month window
 * from a start date and turns it into a month-and-day condition. Callers place that condition in a
 * statement, then fill its parameters with BindBirthdayWindow before opening. The window start
 * comes from per-user registry data, and the next one is computed from the preferences' frequency,
 * weekday and lead days.
 */
#include "shell/ReminderRules.h"

#include "accounts/TaskHelpers.h"
#include "core/app/PluralU.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QLocale>

#include <cmath>

namespace zqx::shell {

namespace {

QString longDate(const QDate &date)
{
    // The locale is fixed to English, so month names never follow the desktop's language.
    return QLocale(QLocale::English).toString(date, QStringLiteral("MMMM d, yyyy"));
}

// Whole calendar months from `from` to `to` (0 when `to` is earlier).
int wholeMonths(const QDate &from, const QDate &to)
{
    // Counts calendar months, then drops one when the day of the month is not yet reached: Jan 31
    // to Mar 1 gives 2, but Jan 31 plus 2 months is Mar 31, which is after Mar 1, so the result is
    // 1.
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    if (months > 0 && from.addMonths(months) > to)
        --months;
    return std::max(0, months);
}

// The values bind by position to :P1, :P2, … in order, so each statement must name its parameters
// that way. The statement is executed without opening a result set.
void execute(const QString &connectionName, const QString &sql, const QVariantList &values)
{
    Dataset query(connectionName);
    query.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        query.setParam(QStringLiteral("P%1").arg(i + 1), values.at(i));
    query.execute();
}

} // namespace

double DaysOverdue(const QDate &due, const QDateTime &now)
{
    // The milliseconds from midnight of the due date to now, divided by a day's milliseconds. A
    // task due yesterday, checked at noon today, gives 1.5. The result is negative while the due
    // date is still ahead.
    return QDateTime(due, QTime(0, 0)).msecsTo(now) / 86400000.0;
}

QString OverdueText(const QDate &due, const QDateTime &now)
{
    const double d = DaysOverdue(due, now);
    const QString dueText = QStringLiteral("Due date: ") + longDate(due) + QStringLiteral(".");
    // Above 731 days the text gives whole years, as whole months divided by 12. For example, 26
    // months gives "2 YEARS". Above 61 days it gives whole months. Otherwise it gives rounded
    // days, so 1.5 becomes "2 days". At 730 days the text reads "24 Months overdue".
    if (d > 731)
        return QString::number(wholeMonths(due, now.date()) / 12) + QStringLiteral(" YEARS overdue. ") + dueText;
    if (d > 61)
        return QString::number(wholeMonths(due, now.date())) + QStringLiteral(" Months overdue. ") + dueText;
    return QString::number(std::lround(d)) + QStringLiteral(" days overdue. ") + dueText;
}

// The tiers, from the count of earlier reminders: 10 or more cancels the task for good with tag
// 100; 7 to 9 is red; 4 to 6 is navy; below 4 a label appears only past 14 days overdue. The
// overdue text is appended only past 10 days. Below 4 reminders and at most 14 days, the default
// comes back: label hidden, text empty.
ReminderEscalation EscalationFor(int n, double d, const QString &t)
{
    ReminderEscalation e;
    if (n >= 10) {
        e.cancelForGood = true;
        e.tag = 100;
        e.labelVisible = true;
        e.text = d > 10 ? QStringLiteral("REMINDER CANCELLED. IGNORED TEN OR MORE TIMES AND IS ") + t
                        : QStringLiteral("REMINDER CANCELLED. IGNORED TEN OR MORE TIMES.");
    } else if (n >= 7) {
        e.labelVisible = true;
        e.look = ReminderEscalation::Red;
        e.text = d > 10 ? QStringLiteral("Over %1 reminders given. Is ").arg(n) + t
                              + QStringLiteral(" Cancellation pending.")
                        : QStringLiteral("Over %1 reminders given. This task ").arg(n)
                              + QStringLiteral("will be automatically cancelled soon if not handled.");
    } else if (n >= 4) {
        e.labelVisible = true;
        e.look = ReminderEscalation::Navy;
        e.text = d > 10 ? QStringLiteral("This reminder has popped up %1 Times and is ").arg(n) + t
                        : QStringLiteral("This reminder has popped up %1 Times.").arg(n);
    } else if (d > 14) {
        e.labelVisible = true;
        e.text = QStringLiteral("This task is ") + t;
    }
    // This overrides the tiers' look: 8 and 9 turn from Red to WhiteOnRed, and 10 or more, which
    // is otherwise Plain, turns WhiteOnRed as well. At 7 the look stays Red.
    if (n > 7)
        e.look = ReminderEscalation::WhiteOnRed;
    return e;
}

QString TaskReminderSql(bool ownOnly, const QString &extraCondition)
{
    // Tasks whose time is midnight ('00:00:00') never pop up. Sorting by date, time and then key
    // gives a fixed first row, and OpenTaskReminder tests that row's owner.
    QString sql = QStringLiteral("SELECT * FROM PENDING WHERE DUE_TIME <> '00:00:00' "
                                 "AND COALESCE(ITEM_SATISFIED, 'N') <> 'Y' AND (DUE_DATE + DUE_TIME) < :NOW");
    if (ownOnly)
        sql += QStringLiteral(" AND ") + QString::fromLatin1(TaskOwnerCondition);
    // The parentheses keep an OR inside the extra condition, such as the one OpenTaskReminder
    // builds, from escaping the ANDs before it.
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + extraCondition + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY DUE_DATE, DUE_TIME, PK_ID");
}

// Runs two passes over the one shared dataset. The first, unfiltered, finds the oldest overdue
// task and its owner. The second applies the filter that owner calls for. The second pass can come
// back empty even when the first did not.
bool OpenTaskReminder(DataModule &dm, const QString &userName, bool ownOnly, const QDateTime &now)
{
    Dataset &q = *dm.qPendRemind;
    // Closes the dataset before replacing the statement, then binds the parameters again each
    // time, because setting the statement anew needs them set again.
    auto openWith = [&](const QString &extra) {
        q.close();
        q.setSql(TaskReminderSql(ownOnly, extra));
        q.setParam(QStringLiteral("NOW"), now);
        if (ownOnly)
            q.setParam(QStringLiteral("TASK_OWNER"), userName);
        q.open();
    };
    openWith({});
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    // The owner is compared trimmed and without regard to case.
    const QString firstOwner = q.field(QStringLiteral("PNAME")).asString().trimmed().toUpper();
    QString extra;
    // With own tasks only, the filter drops tasks whose reminder was stopped. When the oldest task
    // belongs to someone else, it drops tasks with ALARM 'Y'. When it is the user's own, it keeps
    // a task unless both flags are 'Y'. Whichever filter is chosen then applies to every row.
    if (ownOnly)
        extra = QStringLiteral("COALESCE(REMINDERGIVEN, 'N') <> 'Y'");
    else if (firstOwner != userName.trimmed().toUpper())
        extra = QStringLiteral("COALESCE(ALARM, 'N') <> 'Y'");
    else
        extra = QStringLiteral("COALESCE(ALARM, 'N') <> 'Y' OR COALESCE(REMINDERGIVEN, 'N') <> 'Y'");
    openWith(extra);
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    return true;
}

void MarkReminderCancelled(const QString &connectionName, qint64 taskKey)
{
    execute(connectionName, QStringLiteral("UPDATE PENDING SET REMINDERGIVEN = 'Y' WHERE PK_ID = :P1"), {taskKey});
}

void SetReminderCount(const QString &connectionName, qint64 taskKey, int count)
{
    execute(connectionName, QStringLiteral("UPDATE PENDING SET REMINDERCOUNT = :P1 WHERE PK_ID = :P2"),
            {count, taskKey});
}

bool OpenNextBuckSlip(DataModule &dm, const QString &userCode)
{
    // The dataset's statement comes from the data module, and only :TOCOL is bound here.
    Dataset &q = *dm.qbuckPopup;
    q.close();
    q.setParam(QStringLiteral("TOCOL"), userCode);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    return true;
}

void MarkBuckSlipRead(const QString &connectionName, qint64 slipKey)
{
    execute(connectionName, QStringLiteral("UPDATE BUCKSLIPS SET MSGREAD = 'Y' WHERE PK_ID = :P1"), {slipKey});
}

// ---- birthdays

BirthdayWindow BirthdayWindowFor(const QDate &start, int frequency)
{
    // A zero frequency gives seven days: start to start + 6. Any other gives a month less a day.
    // Jan 15 gives Feb 14. Jan 31 becomes Feb 28 (or 29) under Qt's month clamping, then Feb 27.
    return {start, frequency != 0 ? start.addMonths(1).addDays(-1) : start.addDays(6)};
}

QDate StoredBirthdayBatchStart()
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Birthday Reminder Batch Begins"),
                    value);
    // A missing value gives an invalid date.
    if (!value.isValid())
        return {};
    const QString text = value.toString().trimmed();
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    // Older versions wrote the date in the desktop's short format; the
    // common ones are tried once and the value is stored anew as ISO, so a
    // later change of the desktop's language does not stop the reminder.
    for (const QString &format : {QLocale().dateFormat(QLocale::ShortFormat), QStringLiteral("M/d/yyyy"),
                                  QStringLiteral("M/d/yy"), QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        date = QDate::fromString(text, format);
        if (date.isValid()) {
            // Qt reads "yy" as 19yy, so 1/5/24 gives 1924 and is moved to 2024. Any parsed year
            // before 1950 moves ahead a century. The desktop format is tried first, so ambiguous
            // text such as 3/4/2020 follows it. Failing that, M/d wins over d/M.
            if (date.year() < 1950)
                date = date.addYears(100);
            // If the ISO write-back throws, the parsed date is still returned.
            try {
                SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions),
                                QStringLiteral("Birthday Reminder Batch Begins"), date.toString(Qt::ISODate),
                                rdString);
            } catch (const std::exception &) {
                // Read again next time.
            }
            return date;
        }
    }
    return {};
}

int StoredBirthdayFrequency()
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Birthday Reminder Frequency"), value);
    // A missing value reads as 0, which means weekly.
    return value.toInt();
}

QString BirthdayCondition(const BirthdayWindow &window)
{
    // A window inside one month uses one range of days. Otherwise it splits at the month's end:
    // Jan 29–Feb 4 becomes month 1 from day 29, or month 2 up to day 4. Years play no part, so Dec
    // 29–Jan 4 works too. Windows from BirthdayWindowFor never span more than two months.
    if (window.start.month() == window.end.month())
        return QStringLiteral("(EXTRACT(MONTH FROM F.DOB) = :M1 AND EXTRACT(DAY FROM F.DOB) BETWEEN :D1 AND :D2)");
    return QStringLiteral("((EXTRACT(MONTH FROM F.DOB) = :M1 AND EXTRACT(DAY FROM F.DOB) >= :D1) "
                          "OR (EXTRACT(MONTH FROM F.DOB) = :M2 AND EXTRACT(DAY FROM F.DOB) <= :D2))");
}

void BindBirthdayWindow(Dataset &query, const BirthdayWindow &window)
{
    query.setParam(QStringLiteral("M1"), window.start.month());
    query.setParam(QStringLiteral("D1"), window.start.day());
    // Binds :M2 only under the same test BirthdayCondition uses to name it.
    if (window.start.month() != window.end.month())
        query.setParam(QStringLiteral("M2"), window.end.month());
    query.setParam(QStringLiteral("D2"), window.end.day());
}

int CountBirthdays(const QString &connectionName, const BirthdayWindow &window)
{
    Dataset query(connectionName);
    query.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM FAMILYMEMBERS F JOIN HOUSEHOLD H ON F.FK_ID = H.PK_ID "
                                "WHERE COALESCE(F.DEAD, 'N') <> 'Y' AND F.DOB IS NOT NULL "
                                "AND H.STATUS IN ('A', 'I', 'P') AND ")
                 + BirthdayCondition(window));
    BindBirthdayWindow(query, window);
    query.open();
    // COUNT always returns one row, so the field is read without checking for emptiness.
    const int n = int(query.field(QStringLiteral("N")).asInteger());
    query.close();
    return n;
}

QString BirthdayNoticeText(int count, const BirthdayWindow &window)
{
    const QLocale english(QLocale::English);
    // The dates use English month abbreviations, as in "Jan-5-2024". The '\r' splits the notice
    // into two lines.
    return QStringLiteral("There are at least ") + IntToWords(count) + QLatin1Char(' ')
        + PluralEN(count, QStringLiteral("person")) + QStringLiteral(" with birthdays between ")
        + english.toString(window.start, QStringLiteral("MMM-d-yyyy")) + QStringLiteral(" and ")
        + english.toString(window.end, QStringLiteral("MMM-d-yyyy")) + QStringLiteral(". ") + QLatin1Char('\r')
        + QStringLiteral("Generate the report from the Reports menu (Reports > Pending Birthdays).");
}

namespace {
QString phoneSql(const QString &column)
{
    // Formats ten-character values in SQL as "(123) 456 7890", the same form FormatReportPhone
    // makes. Other lengths pass unchanged, and NULL stays NULL.
    return QStringLiteral("CASE WHEN CHAR_LENGTH(%1) = 10 THEN '(' || SUBSTRING(%1 FROM 1 FOR 3) || ') ' || "
                          "SUBSTRING(%1 FROM 4 FOR 3) || ' ' || SUBSTRING(%1 FROM 7 FOR 4) ELSE %1 END")
        .arg(column);
}
} // namespace

QString BirthdayReportSql(const BirthdayWindow &window)
{
    // The "Code" column is the day, a dot, and the year without its century: a 1985-03-07 birth
    // date gives "7.85" and 2003-03-07 gives "7.3". Rows are sorted by month and day only.
    return QStringLiteral("SELECT H.STATUS AS \"AS\", H.PK_ID AS \"Accnt. No.\", F.PK_ID AS \"Mmbr ID\", "
                          "TRIM(F.FIRSTNAME) || ' ' || TRIM(F.LASTNAME) AS \"Birthday Person\", "
                          "'Dear ' || TRIM(F.FIRSTNAME) AS \"Salutation\", F.FIRSTNAME AS \"First\", "
                          "F.LASTNAME AS \"Last\", F.DOB, F.AGE, F.GENDER, F.OCCUPATION, F.MARITALSTATUS, "
                          "TRIM(H.LASTNAME) || ', ' || TRIM(H.FIRSTNAME) AS \"Account\", H.ADDRESS1, H.ADDRESS2, "
                          "H.CITY, H.STATE, H.ZIP, H.AREACODE, ")
        + phoneSql(QStringLiteral("H.PHONE")) + QStringLiteral(" AS \"Home\", ")
        + phoneSql(QStringLiteral("F.CELLPHONE")) + QStringLiteral(" AS \"CellPhone\", ")
        + phoneSql(QStringLiteral("F.WORKPHONE")) + QStringLiteral(" AS \"Work_Num\", ")
        + phoneSql(QStringLiteral("F.PAGER"))
        + QStringLiteral(" AS \"Pager\", F.EMAIL, H.MAILING_LIST, F.POINTS, F.RELATIONSHIP, F.DEAD AS \"Deceased\", "
                         "H.PRODUCER AS \"CSR\", EXTRACT(DAY FROM F.DOB) || '.' || "
                         "(CASE WHEN EXTRACT(YEAR FROM F.DOB) > 1999 THEN EXTRACT(YEAR FROM F.DOB) - 2000 "
                         "ELSE EXTRACT(YEAR FROM F.DOB) - 1900 END) AS \"Code\" "
                         "FROM HOUSEHOLD H JOIN FAMILYMEMBERS F ON F.FK_ID = H.PK_ID "
                         "WHERE H.STATUS IN ('A', 'I', 'P') AND F.DOB IS NOT NULL AND COALESCE(F.DEAD, 'N') <> 'Y' "
                         "AND ")
        + BirthdayCondition(window)
        + QStringLiteral(" ORDER BY EXTRACT(MONTH FROM F.DOB), EXTRACT(DAY FROM F.DOB)");
}

QString FormatReportPhone(const QString &value)
{
    // The length is checked but not the characters, so any ten characters are formatted.
    if (value.size() != 10)
        return value;
    return QLatin1Char('(') + value.left(3) + QStringLiteral(") ") + value.mid(3, 3) + QLatin1Char(' ')
        + value.mid(6);
}

// Weekly: starts at this week's Monday and steps to the chosen weekday, so Sunday (1) falls at the
// week's end. If today plus lead passes that day, it moves ahead by weeks, at most six times. For
// example, on a Wednesday with Monday (2) and lead 3, this Monday is passed, so the result is next
// Monday.
QDate GetNextBirthdayBatchStartDate(int frequency, int weekday, int lead, const QDate &today)
{
    if (frequency == 0) {
        // weekday 1 = Sunday; Qt's dayOfWeek has Monday 1 .. Sunday 7.
        auto weekdayOf = [](const QDate &d) { return d.dayOfWeek() % 7 + 1; };
        QDate x = today.addDays(1 - today.dayOfWeek()); // this week's Monday
        for (int i = 0; i < 7 && weekdayOf(x) != weekday; ++i)
            x = x.addDays(1);
        if (today.addDays(lead) > x) {
            for (int i = 0; i < 6; ++i) {
                x = x.addDays(7);
                if (x.addDays(-lead) >= today)
                    break;
            }
        }
        return x;
    }
    // Monthly: the first of next month, or the month after that when the lead reaches past it. Jan
    // 28 with lead 5 reaches Feb 2, so the result is Mar 1. A lead landing exactly on the first
    // keeps it.
    if (frequency == 1) {
        QDate x = QDate(today.year(), today.month(), 1).addMonths(1);
        if (today.addDays(lead) > x)
            x = x.addMonths(1);
        return x;
    }
    return today.addMonths(1);
}

} // namespace zqx::shell
