/*
 * Wraps a fee dataset as a table model of seven columns and shows the three Y/N flag columns as
 * check boxes. data gives flags only a check state, greys the text of posted rows and paints
 * backgrounds white; setData stores a ticked box as "Y" or "N"; flags decides what may be edited.
 * Posted rows and the Posted column are read-only, tested through isPostedRow on each call.
 */
#include "policies/ui/PolicyFeeModel.h"

#include "core/data/Dataset.h"

#include <QBrush>
#include <QColor>

namespace zqx {

namespace {

bool isFlag(int column)
{
    // True for the three flag columns, which show a check box instead of text.
    return column == PolicyFeeModel::Recurring || column == PolicyFeeModel::Posted || column == PolicyFeeModel::Retained;
}

} // namespace

PolicyFeeModel::PolicyFeeModel(Dataset &fees, QObject *parent)
    : DatasetModel(fees, parent)
{
    // The order must match the Column enum, whose values are used as column numbers.
    setColumns({QStringLiteral("FEE_TYPE"), QStringLiteral("AMOUNT"), QStringLiteral("COMMISSION"),
                QStringLiteral("PRODUCER"), QStringLiteral("RECURRING"), QStringLiteral("POSTED"),
                QStringLiteral("RETAINED")});
    const QStringList captions = {QStringLiteral(" Fee Type"), QStringLiteral("Fee Amount ($)"),
                                  QStringLiteral("Commission %"), QStringLiteral(" Producer"),
                                  QStringLiteral("Recurring"), QStringLiteral("Posted"), QStringLiteral("Retained")};
    for (int i = 0; i < captions.size(); ++i)
        setHeaderData(i, Qt::Horizontal, captions[i]);
}

bool PolicyFeeModel::isPostedRow(int row) const
{
    // A row counts as posted only when its POSTED value, trimmed, is exactly "Y"; with no POSTED
    // field the index is negative and no row is posted.
    const int posted = fieldIndex(Posted);
    return posted >= 0 && dataset().valueAt(row, posted).toString().trimmed() == QLatin1String("Y");
}

QVariant PolicyFeeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::ForegroundRole)
        return QBrush(isPostedRow(index.row()) ? QColor(Qt::gray) : QColor(Qt::black));
    if (role == Qt::BackgroundRole)
        return QBrush(Qt::white);
    if (isFlag(index.column())) {
        if (role == Qt::CheckStateRole) {
            // Anything other than "Y" after trimming, such as null, "N" or "y", shows unchecked.
            const QString v = DatasetModel::data(index, Qt::EditRole).toString().trimmed();
            return v == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    return DatasetModel::data(index, role);
}

bool PolicyFeeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Tested first, so a disabled cell refuses any write.
    if (!(flags(index) & Qt::ItemIsEnabled))
        return false;
    if (isFlag(index.column())) {
        // Flags accept only check-state writes; Posted is never set here and a posted row's flags
        // are locked. Example: ticking Recurring on an unposted row stores "Y".
        if (role != Qt::CheckStateRole || index.column() == Posted || isPostedRow(index.row()))
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        return DatasetModel::setData(index, checked ? QStringLiteral("Y") : QStringLiteral("N"), Qt::EditRole);
    }
    if (isPostedRow(index.row()))
        return false;
    return DatasetModel::setData(index, value, role);
}

Qt::ItemFlags PolicyFeeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = DatasetModel::flags(index);
    if (!index.isValid())
        return f;
    // Posted is neither editable, checkable nor selectable in any row, yet data still shows its
    // box.
    if (index.column() == Posted)
        return (f & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) & ~Qt::ItemIsSelectable;
    if (isPostedRow(index.row()))
        return f & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    if (isFlag(index.column()))
        return (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    return f;
}

} // namespace zqx
