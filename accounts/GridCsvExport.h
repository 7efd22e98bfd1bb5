#pragma once
#include <QList>
#include <QString>

class QAbstractItemModel;

namespace zqx::accounts {

// A grid's rows as comma-separated text: the header row, then every row of
// the model, the given columns in order, the text as the grid shows it.
// Fields holding a comma, a quote or a line break are quoted, quotes doubled.
class GridCsvExport
{
public:
    static QString Text(const QAbstractItemModel &model, const QList<int> &columns);
    // Writes Text() as UTF-8 to `path`; false with `error` set on failure.
    static bool Write(const QAbstractItemModel &model, const QList<int> &columns, const QString &path,
                      QString *error = nullptr);
};

} // namespace zqx::accounts
