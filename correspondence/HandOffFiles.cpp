/*
 * Writes and reads the text files a letter hands off: CSV merge data, CR LF line files, whole-file
 * writes, and one folder per hand-off. mergeDataFile and parseMergeData form a pair, as do
 * linesText and textLines, so what one writes the other reads back. SaveIt joins linesText,
 * writeWholeFile and bodyFilePath, and shows an error dialog when the write fails.
 */
#include "correspondence/HandOffFiles.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace zqx::correspondence {

QStringList MergeRecipient::values() const
{
    // The order must match mergeDataHeader column by column.
    return {first, mid, last, salutation, address1, address2, city, state, zip, entity};
}

QStringList mergeDataHeader()
{
    return {QStringLiteral("First"),    QStringLiteral("Mid"),  QStringLiteral("Last"),
            QStringLiteral("Salutation"), QStringLiteral("Address1"), QStringLiteral("Address2"),
            QStringLiteral("City"),     QStringLiteral("State"), QStringLiteral("Zip"),
            QStringLiteral("Entity")};
}

QByteArray csvLine(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    // The loop variable is a copy, so replace leaves the caller's list untouched.
    for (QString v : values)
        quoted << QLatin1Char('"') + v.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    // {a"b, c} becomes "a""b","c" followed by CR LF.
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QByteArray mergeDataFile(const QList<MergeRecipient> &recipients)
{
    QByteArray data = csvLine(mergeDataHeader());
    for (const MergeRecipient &r : recipients)
        data += csvLine(r.values());
    return data;
}

QList<QStringList> parseMergeData(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    QList<QStringList> rows;
    QStringList row;
    QString value;
    bool quoted = false;
    // Marks that the line held a quote or comma, so a line holding only "" still counts as a row
    // while a truly empty line is skipped.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted value becomes one quote; a single quote closes
                // the value.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    value += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                value += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << value;
            value.clear();
            any = true;
        } else if (c == QLatin1Char('\r')) {
            // A CR is dropped only outside quotes; inside quotes the branch above keeps it.
            continue;
        } else if (c == QLatin1Char('\n')) {
            if (any || !value.isEmpty()) {
                row << value;
                rows << row;
            }
            row.clear();
            value.clear();
            any = false;
        } else {
            value += c;
            any = true;
        }
    }
    // A last line without a trailing newline is still kept.
    if (any || !value.isEmpty()) {
        row << value;
        rows << row;
    }
    if (!rows.isEmpty())
        rows.removeFirst(); // the header
    return rows;
}

QByteArray linesText(const QStringList &lines)
{
    QByteArray data;
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    return data;
}

QStringList textLines(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Removes only the one empty entry left after the final CR LF: "a\r\nb\r\n" gives ["a", "b"].
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString bodyFilePath()
{
    return paths::userDataDir() + QLatin1String(BodyFileName);
}

bool SaveIt(const QStringList &lines)
{
    QString error;
    if (!writeWholeFile(bodyFilePath(), linesText(lines), &error)) {
        // Shows the reason from writeWholeFile under the fixed message.
        ZQXTaskDlg(QStringLiteral("Unable to save the letter file.\n") + error, mtError, tcbOk);
        return false;
    }
    return true;
}

QString newHandOffFolder()
{
    const QString parent = paths::userDataDir() + QStringLiteral("HandOff");
    if (!QDir().mkpath(parent))
        return QString();
    // The folders of letters handed over a week ago have long been read.
    const QDateTime weekAgo = QDateTime::currentDateTime().addDays(-7);
    // Each call deletes subfolders last modified more than seven days ago.
    for (const QFileInfo &old : QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (old.lastModified() < weekAgo)
            QDir(old.absoluteFilePath()).removeRecursively();
    // QTemporaryDir replaces the XXXXXX with random characters, so two hand-offs started in the
    // same second still get separate folders.
    QTemporaryDir dir(parent + QStringLiteral("/")
                      + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-"))
                      + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        return QString();
    // Keeps the folder on disk after dir goes out of scope.
    dir.setAutoRemove(false);
    // The trailing slash lets callers append file names directly.
    return dir.path() + QLatin1Char('/');
}

} // namespace zqx::correspondence
