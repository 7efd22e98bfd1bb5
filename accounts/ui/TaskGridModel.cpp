/*
 * A proxy over the task grid's DatasetModel. It shows the two Y/N columns as check boxes and makes
 * CLIENT, DATE_ENTERED and FK_ID read-only. A check-box toggle does not write the cell. Instead it
 * moves qPendGrid to the clicked row and calls TaskList::SetDone or SetFollowup. Text edits to the
 * action, due date, description and producer columns set the matching flag and AnyChange in
 * Session.TaskChangeFlags.
 */
#include "TaskGridModel.h"

#include "accounts/TaskList.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/app/SessionState.h"

namespace zqx::accounts {

namespace {

bool isCheckField(const QString &field)
{
    return field == u"ITEM_SATISFIED" || field == u"NOTIFY";
}

bool isReadOnlyField(const QString &field)
{
    return field == u"CLIENT" || field == u"DATE_ENTERED" || field == u"FK_ID";
}

} // namespace

TaskGridModel::TaskGridModel(DataModule &dm, DatasetModel *source, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_dm(dm)
    , m_source(source)
{
    setSourceModel(source);
}

QString TaskGridModel::fieldAt(int column) const
{
    // Columns are named by the source model's column list. An out-of-range column gives an empty
    // name, which matches no special field.
    const QStringList columns = m_source->columns();
    return column >= 0 && column < columns.size() ? columns.at(column) : QString();
}

QVariant TaskGridModel::data(const QModelIndex &index, int role) const
{
    if (isCheckField(fieldAt(index.column()))) {
        // "Y", after trimming, is checked; any other value, including empty, is unchecked. Display
        // and edit roles return nothing so the raw letter does not show beside the box.
        if (role == Qt::CheckStateRole)
            return QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed() == u"Y" ? Qt::Checked
                                                                                                  : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    return QIdentityProxyModel::data(index, role);
}

Qt::ItemFlags TaskGridModel::flags(const QModelIndex &index) const
{
    const QString field = fieldAt(index.column());
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    // Check columns cannot be edited as text, only toggled.
    if (isCheckField(field))
        return (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    if (isReadOnlyField(field))
        return f & ~Qt::ItemIsEditable;
    return f;
}

bool TaskGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QString field = fieldAt(index.column());
    if (role == Qt::CheckStateRole && isCheckField(field)) {
        Dataset &grid = *m_dm.qPendGrid;
        // Proxy rows are taken as zero-based and recNo as one-based: row 2 is record 3. The move
        // ensures SetDone or SetFollowup acts on the clicked row.
        if (grid.recNo() != index.row() + 1)
            grid.setRecNo(index.row() + 1);
        const bool on = value.toInt() == Qt::Checked;
        if (field == u"ITEM_SATISFIED")
            TaskList::SetDone(m_dm, on);
        else
            TaskList::SetFollowup(m_dm, on);
        // The cell is refreshed and true is returned after the TaskList call.
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (role == Qt::EditRole) {
        TaskChanges &flags = Session.TaskChangeFlags;
        // Only these four fields carry a flag. Edits to other fields pass through without marking
        // a change.
        bool *flag = field == u"ACTION_REQUIRED" ? &flags.ActionRequired
                     : field == u"DUE_DATE"      ? &flags.DueDate
                     : field == u"DESCRIPTION"   ? &flags.Description
                     : field == u"PNAME"         ? &flags.Producer
                                                 : nullptr;
        const bool changed = QIdentityProxyModel::setData(index, value, role);
        // Flags are set only when the source accepted the edit.
        if (changed && flag) {
            *flag = true;
            flags.AnyChange = true;
        }
        return changed;
    }
    // Any other role goes to the source unchanged.
    return QIdentityProxyModel::setData(index, value, role);
}

} // namespace zqx::accounts
