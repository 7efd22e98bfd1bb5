#pragma once
#include <QDateTime>

namespace zqx {

class Dataset;
class DataModule;

// The rule of the account's activity-log datasets (qActLog, and the
// read-only qActLogShortList, which never posts): the entry's time is kept
// to whole seconds and the row carries the writer's stamp. The diary must
// never refuse an entry over its stamp, so nothing in the rule stops a post.
class ActivityLogRules
{
public:
    // Binds qActLogBeforePost to both datasets. The data module calls it
    // with its other rules; the rule does the stamping itself.
    static void install(DataModule &dm);

    // DATESTAMP read back and written again without its fraction of a
    // second; a value that is no date and time is cleared. Then the change
    // stamp. Any error inside is swallowed and the post goes on.
    static void qActLogBeforePost(Dataset &ds);

    // The time without its milliseconds; an invalid time stays invalid.
    static QDateTime WholeSeconds(const QDateTime &time);
};

} // namespace zqx
