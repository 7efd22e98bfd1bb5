/*
 * Builds the forms folder paths and resolves a form file name to a full path that stays inside the
 * forms folder or its obsolete subfolder. findFormFile first rejects anything but a plain name.
 * findIn then searches the main folder and, failing that, the obsolete one. It prefers an exact
 * match over a case-insensitive one and refuses a file whose resolved path leaves the folder
 * searched.
 */
#include "FormFiles.h"

#include <QDir>
#include <QFileInfo>

namespace zqx::forms {

QString xfdlFolder(const QString &programDir)
{
    QString dir = programDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("XFDL/");
}

QString obsoleteFolderName()
{
    return QStringLiteral("Obsolete");
}

QString blankFormFileName(const QString &formNumber)
{
    return formNumber.trimmed() + QStringLiteral(".XFDL");
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

namespace {

QString findIn(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    const QString canonicalFolder = dir.canonicalPath();
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    QString match;
    // The first exact match ends the loop. Otherwise the first entry that is equal ignoring case
    // is kept, so for the name "25.xfdl" the file "25.xfdl" wins over "25.XFDL" whatever the
    // listing order.
    for (const QString &entry : entries) {
        if (entry == fileName) {
            match = entry;
            break;
        }
        if (match.isEmpty() && entry.compare(fileName, Qt::CaseInsensitive) == 0)
            match = entry;
    }
    if (match.isEmpty())
        return {};
    const QFileInfo info(dir.filePath(match));
    // A link in the forms folder must not lead elsewhere.
    if (QFileInfo(info.canonicalFilePath()).absolutePath() != canonicalFolder)
        return {};
    return info.absoluteFilePath();
}

} // namespace

QString findFormFile(const QString &folder, const QString &fileName)
{
    if (!isPlainFileName(fileName))
        return {};
    QString found = findIn(folder, fileName);
    if (found.isEmpty())
        found = findIn(QDir(folder).filePath(obsoleteFolderName()), fileName);
    return found;
}

} // namespace zqx::forms
