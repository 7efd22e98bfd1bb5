/*
 * Binds a before-post handler to both activity-log datasets. The handler first trims DATESTAMP to
 * whole seconds and then adds the change stamp. Each step runs in its own try block, so a failure
 * in either one is only written to the log and the post still goes ahead.
 */
#include "ActivityLogRules.h"

#include "core/data/ChangeStamp.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"

namespace zqx {

void ActivityLogRules::install(DataModule &dm)
{
    for (Dataset *ds : {dm.qActLog, dm.qActLogShortList})
        ds->events.beforePost = [](Dataset &d) { qActLogBeforePost(d); };
}

QDateTime ActivityLogRules::WholeSeconds(const QDateTime &time)
{
    if (!time.isValid())
        return time;
    QDateTime whole = time;
    // Rebuilding the time from hour, minute and second drops the milliseconds; for example,
    // 10:15:30.750 becomes 10:15:30 on the same date.
    whole.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return whole;
}

void ActivityLogRules::qActLogBeforePost(Dataset &ds)
{
    try {
        DatasetField &stamp = ds.field(QStringLiteral("DATESTAMP"));
        if (!stamp.isNull()) {
            // A stamp held as a string is parsed as an ISO date-time; text that does not parse
            // gives an invalid time, and the field is then cleared.
            const QDateTime when = stamp.kind() == DatasetField::Kind::String
                ? QDateTime::fromString(stamp.asString(), Qt::ISODate)
                : stamp.asDateTime();
            if (when.isValid())
                stamp.setAsDateTime(WholeSeconds(when));
            else
                stamp.clear();
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Activity log time not tidied: ") + QString::fromUtf8(e.what()));
    }
    try {
        // Only datasets that have a USER_FOR_LOGGING field are stamped, and the current user's
        // producer code is set as the stamp user just before the stamping call.
        if (ds.findField(QStringLiteral("USER_FOR_LOGGING"))) {
            setStampUserCode(grUser.ProducerCode);
            UserEventLog_BeforePost(ds);
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Activity log row not stamped: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace zqx
