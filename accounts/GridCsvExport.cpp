/*
 * Turns a model's header row and data rows into CSV text and saves it. Text passes every cell
 * through quoted. Write hands the UTF-8 bytes to QSaveFile, which replaces the target file only on
 * commit.
 */
#include "accounts/GridCsvExport.h"

#include <QAbstractItemModel>
#include <QSaveFile>
#include <QStringList>

namespace zqx::accounts {

namespace {
QString quoted(const QString &text)
{
    // A cell with no comma, quote, CR or LF goes out as it is; say "hi" becomes "say ""hi""" with
    // the outer quotes added.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}
} // namespace

QString GridCsvExport::Text(const QAbstractItemModel &model, const QList<int> &columns)
{
    QStringList lines;
    QStringList cells;
    for (int column : columns)
        cells << quoted(model.headerData(column, Qt::Horizontal).toString());
    lines << cells.join(QLatin1Char(','));
    for (int row = 0; row < model.rowCount(); ++row) {
        cells.clear();
        for (int column : columns)
            cells << quoted(model.data(model.index(row, column)).toString());
        lines << cells.join(QLatin1Char(','));
    }
    // Lines are separated by CRLF, and the text ends with one more CRLF, even when the model has
    // no rows.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool GridCsvExport::Write(const QAbstractItemModel &model, const QList<int> &columns, const QString &path,
                          QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(Text(model, columns).toUtf8());
    // A failed write shows up here, because commit then fails and any existing file at path is
    // left untouched.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zqx::accounts
