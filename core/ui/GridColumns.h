#pragma once
#include "core/data/DatasetModel.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <span>

namespace zqx {

// One column of a grid over a dataset: the dataset's field, its caption and
// its width at design size (0 keeps the view's default).
struct GridColumn
{
    const char *field;
    const char *caption;
    int width;
};

// The model shows `columns` of its dataset in this order, captioned.
inline void SetModelColumns(DatasetModel &model, std::span<const GridColumn> columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << QLatin1String(c.field);
    model.setColumns(fields);
    for (int i = 0; i < int(columns.size()); ++i)
        model.setHeaderData(i, Qt::Horizontal, QLatin1String(columns[i].caption));
}

// The design widths of `columns`, once the view has its model.
inline void SetColumnWidths(QTableView &view, std::span<const GridColumn> columns)
{
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].width > 0)
            view.setColumnWidth(i, columns[i].width);
}

// The position of `field` among `columns`, whatever its letter case; -1
// when it is not shown.
inline int GridColumnIndex(std::span<const GridColumn> columns, const QString &field)
{
    for (int i = 0; i < int(columns.size()); ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace zqx
