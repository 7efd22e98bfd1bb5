/*
 * Cancels the pending edits and inserts of many datasets at once and reads the size of a members
 * row's photo. The cancel helpers walk each dataset's master chain to find its depth, order the
 * datasets deepest first, and cancel only those in edit or insert state. A cancel that throws is
 * written to the trace log and the loop goes on to the next dataset.
 */
#include "DatasetHelpers.h"

#include "Dataset.h"
#include "core/app/TraceLog.h"

#include <QObject>

#include <algorithm>
#include <exception>

namespace zqx {

namespace {

int masterDepth(const Dataset *dataset)
{
    int depth = 0;
    for (const Dataset *m = dataset->master(); m; m = m->master())
        ++depth;
    return depth;
}

} // namespace

void CancelEditsInserts(const QList<Dataset *> &datasets)
{
    QList<Dataset *> ordered = datasets;
    // Descending depth puts a detail of a detail (depth 2) before its master (1) and that one's
    // master (0); stable_sort keeps datasets of equal depth in the order given.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Dataset *a, const Dataset *b) { return masterDepth(a) > masterDepth(b); });
    for (Dataset *dataset : ordered) {
        if (dataset->state() != Dataset::State::Edit && dataset->state() != Dataset::State::Insert)
            continue;
        try {
            dataset->cancel();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Cancel of pending changes failed for %1: %2")
                         .arg(dataset->objectName(), QString::fromUtf8(e.what())));
        }
    }
}

void CancelEditsInsertsInDatamodules(const QList<QObject *> &dataModules)
{
    QList<Dataset *> datasets;
    for (QObject *module : dataModules) {
        if (module)
            datasets += module->findChildren<Dataset *>();
    }
    CancelEditsInserts(datasets);
}

qint64 GetPhotoSize(const Dataset &members)
{
    // A row being inserted into an empty list is still a current row.
    if (!members.isActive() || (members.isEmpty() && members.state() != Dataset::State::Insert))
        return 0;
    // field() throws DatasetError when the dataset has no PHOTO field, so a dataset without one
    // must not be passed here.
    const DatasetField &photo = members.field(QStringLiteral("PHOTO"));
    return photo.isNull() ? 0 : photo.asBytes().size();
}

} // namespace zqx
