/*
 * Hooks the task table's rules onto both task datasets and supplies the pieces those rules use.
 * install sets before-post, after-post, after-delete and the DUE_TIME text setter on qPending and
 * qPendGrid. It adds scrolling and the delete check on qPendGrid alone. Before a post, single
 * quotes become backticks, a valid due time is stored as "hh:mm:ss", and any change noted in
 * Session.TaskChangeFlags puts a HistoryLine at the head of HISTORY. After a post or a delete the
 * task lists refresh and the flags are reset, so each set of flags yields one history line.
 */
#include "TaskRules.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace zqx {

namespace {

// The class of an error as its message names it ("zqx::DatasetError").
QString errorClassName(const std::exception &e)
{
    // typeid on a reference to a polymorphic exception gives its dynamic type, so a derived error
    // shows its own class rather than std::exception.
    const char *mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates the readable name; a status other than 0 leaves the mangled name in
    // use.
    char *readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : mangled);
    // free accepts a null pointer, so the buffer is released on both outcomes.
    std::free(readable);
    return name;
}

} // namespace

TaskRules::TaskRules(DataModule &dm)
    : m_dm(dm)
{
}

void TaskRules::install()
{
    // Both datasets get the same hooks, so a task saved from the account or from the grid follows
    // one set of rules.
    for (Dataset *ds : {m_dm.qPending, m_dm.qPendGrid}) {
        ds->events.beforePost = [this](Dataset &d) { qPendingBeforePost(d); };
        ds->events.afterPost = [this](Dataset &d) { qPendingAfterPost(d); };
        // A delete also refreshes the lists and resets the change flags.
        ds->events.afterDelete = [this](Dataset &d) { qPendingAfterPost(d); };
        // A typed due time such as 9:5 is taken as 09:05:00.
        ds->fieldEvents(QStringLiteral("DUE_TIME")).setText = [](DatasetField &f, const QString &text) {
            // Blank text makes the due time null, which is how a due time is removed.
            if (text.trimmed().isEmpty()) {
                f.clear();
                return;
            }
            // Text that is no time is kept as typed; the before-post step then finds it invalid
            // again and leaves it unchanged.
            const QTime t = DueTimeFromText(text);
            if (t.isValid())
                f.setAsTime(t);
            else
                f.setAsString(text);
        };
    }
    // Only the grid fills the Notify default as the user moves through its rows.
    m_dm.qPendGrid->events.afterScroll = [this](Dataset &d) { qPendGridAfterScroll(d); };
    // A task is gone for good once deleted: only a user with the delete right,
    // and only after he said so.
    m_dm.qPendGrid->events.beforeDelete = [](Dataset &) {
        // Throwing SilentAbort from this hook stops the delete.
        if (!grUser.bDelete) {
            DeleteAccessDeniedMsg();
            throw SilentAbort();
        }
        // Anything but Yes, including closing the dialog, keeps the task.
        if (ZQXTaskDlg(QStringLiteral("Really delete this task?"), mtConfirmation, tcbYes | tcbNo, QString(),
                       QStringLiteral("Delete Task"))
            != mrYes)
            throw SilentAbort();
    };
}

// Flags for Description and Due Date give "Description & Due Date". No flags give an empty string,
// and the history line then ends in "altered ()".
QString TaskRules::ChangedItems(const TaskChanges &flags)
{
    QStringList items;
    if (flags.Description)
        items << QStringLiteral("Description");
    if (flags.ActionRequired)
        items << QStringLiteral("Action Reqd");
    if (flags.DueDate)
        items << QStringLiteral("Due Date");
    if (flags.DueTime)
        items << QStringLiteral("Due Time");
    if (flags.Producer)
        items << QStringLiteral("Producer");
    return items.join(QStringLiteral(" & "));
}

QString TaskRules::HistoryLine(const QDateTime &when, const QString &userName, const TaskChanges &flags)
{
    const QLocale locale = userLocale();
    // The long time format without the time zone some locales add.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removes a trailing run of the zone letter t and the spaces around it, so "h:mm:ss AP t"
    // becomes "h:mm:ss AP".
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*$")));
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), timeFormat) + QStringLiteral(": ") + userName
           + QStringLiteral(" altered (") + ChangedItems(flags) + QLatin1Char(')');
}

QTime TaskRules::DueTimeFromText(const QString &text)
{
    // One or two digits for hours and minutes, optional seconds, an optional AM/PM in any case,
    // with spaces allowed at either end.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ap = m.captured(4).toUpper();
    if (!ap.isEmpty()) {
        // With AM/PM only hours 1 to 12 are accepted, so "13:00 pm" is invalid.
        if (h < 1 || h > 12)
            return {};
        // 12 AM gives 0, 12 PM gives 12, and 9 PM gives 9 % 12 + 12 = 21.
        h = (h % 12) + (ap == u"PM" ? 12 : 0);
    }
    // Out-of-range parts make QTime invalid, so "25:00" or "9:75" yields no time.
    return QTime(h, min, s);
}

QString TaskRules::DueTimeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

void TaskRules::qPendingBeforePost(Dataset &ds)
{
    // An empty dataset that is not inserting has no row to prepare.
    if (ds.isEmpty() && ds.state() != Dataset::State::Insert)
        return;
    try {
        // Single quotes in these three text fields are replaced by backticks before the row is
        // written.
        for (const char *name : {"DESCRIPTION", "ACTION_REQUIRED", "PNAME"}) {
            DatasetField &f = ds.field(QString::fromLatin1(name));
            if (f.asString().contains(QLatin1Char('\'')))
                f.setAsString(f.asString().replace(QLatin1Char('\''), QLatin1Char('`')));
        }
        DatasetField &due = ds.field(QStringLiteral("DUE_TIME"));
        if (!due.isNull()) {
            // A string value is parsed as typed text; any other kind is read as a time.
            const QTime t = due.kind() == DatasetField::Kind::String ? DueTimeFromText(due.asString()) : due.asTime();
            if (t.isValid())
                due.setAsString(DueTimeText(QTime(t.hour(), t.minute(), t.second())));
        }
        const TaskChanges &flags = Session.TaskChangeFlags;
        // The newest line goes first, separated from the older history by CRLF.
        if (flags.AnyChange) {
            DatasetField &history = ds.field(QStringLiteral("HISTORY"));
            history.setAsString(HistoryLine(QDateTime::currentDateTime(), grUser.ProducerName, flags)
                                + QStringLiteral("\r\n") + history.asString());
        }
        // The stamp follows as the data module's last before-post step.
    } catch (const std::exception &e) {
        // The message names the error's class; the rethrow then makes the post fail.
        ZQXShowMessage(QStringLiteral("Error while trying to save a pending task: ") + errorClassName(e)
                           + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                       mtCustom);
        throw;
    }
}

void TaskRules::qPendingAfterPost(Dataset &)
{
    try {
        // Only open lists are refreshed; a failure skips the lists after it.
        for (Dataset *ds : {m_dm.qSchedPending, m_dm.qPendGrid, m_dm.qPending})
            if (ds->isActive())
                ds->refresh();
    } catch (const std::exception &) {
        // The lists catch up with the next refresh.
    }
    // The flags are cleared even when a refresh failed, so the next post does not repeat this
    // history line.
    Session.TaskChangeFlags = TaskChanges();
}

void TaskRules::qPendGridAfterScroll(Dataset &ds)
{
    try {
        if (ds.isEmpty())
            return;
        DatasetField &notify = ds.field(QStringLiteral("NOTIFY"));
        // A null Notify is written as "N" and posted at once; that post runs the before- and
        // after-post rules above.
        if (notify.isNull()) {
            ds.edit();
            notify.setAsString(QStringLiteral("N"));
            ds.post();
        }
        // The session keeps the current row's Notify value for other code to read.
        Session.TaskGridNotifyValue = notify.asString();
    } catch (const std::exception &) {
        // A failed edit is cancelled so that the grid is not left in edit state; the session value
        // stays as it was.
        if (ds.state() == Dataset::State::Edit)
            ds.cancel();
    }
}

} // namespace zqx
