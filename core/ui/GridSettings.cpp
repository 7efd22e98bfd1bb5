/*
 * Stores a view's column-header state as a binary blob, together with its column count, in one
 * settings section per view name. Restoring needs both entries, each of the expected kind, and a
 * matching count. The view overloads find the header of a table or tree view and use the view's
 * objectName; the header overloads do the work.
 */
#include "GridSettings.h"

#include "platform/SettingsStore.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace zqx {

using platform::SettingsStore;
using platform::StoredValue;
using platform::ValueKind;

namespace {

const QString kGridSettings = QStringLiteral("Grid Settings");
const QString kHeaderState = QStringLiteral("HeaderState");
const QString kColumns = QStringLiteral("Columns");

QHeaderView *columnHeader(QAbstractItemView *view)
{
    // Other view kinds give null, which the header overloads ignore.
    if (auto *table = qobject_cast<QTableView *>(view))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(view))
        return tree->header();
    return nullptr;
}

QString sectionFor(const QString &viewName)
{
    // Example: a view named "gridOrders" maps to "Grid Settings\\gridOrders".
    return kGridSettings + QLatin1Char('\\') + viewName;
}

} // namespace

void SaveGridSettings(QAbstractItemView *view)
{
    if (view)
        SaveGridSettings(columnHeader(view), view->objectName());
}

void SaveGridSettings(QHeaderView *header, const QString &viewName)
{
    // An unnamed view has no section of its own.
    if (!header || viewName.isEmpty())
        return;
    SettingsStore store;
    const QString section = sectionFor(viewName);
    store.write(section, kColumns, {ValueKind::Integer, QVariant::fromValue<qint32>(header->count())});
    store.write(section, kHeaderState, {ValueKind::Binary, header->saveState()});
}

bool RestoreGridSettings(QAbstractItemView *view)
{
    return view && RestoreGridSettings(columnHeader(view), view->objectName());
}

bool RestoreGridSettings(QHeaderView *header, const QString &viewName)
{
    if (!header || viewName.isEmpty())
        return false;
    const SettingsStore store;
    const QString section = sectionFor(viewName);
    const std::optional<StoredValue> columns = store.read(section, kColumns);
    const std::optional<StoredValue> state = store.read(section, kHeaderState);
    if (!columns || columns->kind != ValueKind::Integer || !state || state->kind != ValueKind::Binary)
        return false;
    // A layout saved before columns were added or removed would shift every
    // width and position onto the wrong column.
    if (columns->value.toInt() != header->count())
        return false;
    // restoreState's own result is passed on, so a blob it rejects also gives false.
    return header->restoreState(state->value.toByteArray());
}

} // namespace zqx
