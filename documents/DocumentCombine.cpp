/*
 * Builds a multi-page TIFF from the chosen images, either under a freshly reserved name or over
 * the TIFF being rearranged, then brings the index in line. A new combination gets its name from
 * NewDocManFileName, is written with SaveMultiPageTiff and gets one row. Only after that are the
 * image rows whose files went into it deleted, and left-hand files without a row given one.
 * Rearranging with an empty right-hand list instead deletes the TIFF's own row and file. A failure
 * shows a warning and returns with ok false.
 */
#include "DocumentCombine.h"

#include "core/app/MessageService.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

namespace zqx::documents {

namespace {

// True for rows whose extension, upper-cased, is .PNG or .JPG; rows of any other type are never
// deleted as sources.
bool isImageRow(const DocumentRow &row)
{
    const QString ext = row.ext().toUpper();
    return ext == QLatin1String(".PNG") || ext == QLatin1String(".JPG");
}

// The current date in the locale's short format, a blank, then the time in its long format, used
// in the new row's caption.
QString nowText()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat);
}

} // namespace

CombineResult CombineDocuments(DocumentIndex &index, const CombineRequest &request, const TiffWriter &writer)
{
    CombineResult result;
    const bool rearranging = !request.existingTiff.isEmpty();
    QString base;
    if (rearranging) {
        // Keeps the existing name up to its last dot, so "ABC.tif" gives "ABC" and a target of
        // "ABC.TIF"; a name with no dot is kept whole.
        base = request.existingTiff.left(request.existingTiff.lastIndexOf(QLatin1Char('.')));
    } else {
        const DocManNameClock clock = request.clock ? request.clock : [] { return QDateTime::currentDateTime(); };
        try {
            const QString name = NewDocManFileName(request.folder, QStringLiteral(".TIF"),
                                                   QString::number(request.accountKey), clock);
            // Drops the four characters of ".TIF", so the target name matches the one just
            // reserved.
            base = name.left(name.size() - 4);
        } catch (const std::exception &e) {
            MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbCancel);
            return result;
        }
    }
    result.targetName = base + QStringLiteral(".TIF");
    const QString target = request.folder + result.targetName;

    // Every page was removed, so the TIFF's rows (matched case-insensitively) are deleted, and any
    // file still at the target path goes too.
    if (rearranging && request.combined.isEmpty()) {
        for (const DocumentRow &row : index.allOf(request.accountKey)) {
            if (row.imageName.compare(request.existingTiff, Qt::CaseInsensitive) == 0) {
                const QString why = index.deleteDocument(row.pk, request.folder);
                if (!why.isEmpty()) {
                    MyMessageDialog(why, mtWarning, tcbCancel);
                    return result;
                }
            }
        }
        QFile::remove(target);
        result.ok = true;
        return result;
    }

    QList<QImage> pages;
    for (const CombineItem &item : request.combined)
        pages.append(item.image);
    QString why;
    if (pages.isEmpty() || !SaveMultiPageTiff(target, pages, writer, &why)) {
        if (!rearranging)
            QFile::remove(target); // the empty file that reserved the name
        MyMessageDialog(QStringLiteral("Could not save ") + target, mtWarning, tcbCancel);
        return result;
    }

    if (!rearranging) {
        try {
            result.newPk = index.addRow(request.accountKey, request.accountName, result.targetName,
                                        QStringLiteral("Combined ") + nowText());
        } catch (const std::exception &e) {
            // The sources stay: the new TIFF has no row, so nothing may go.
            QFile::remove(target);
            MyMessageDialog(QString::fromUtf8(e.what()), mtWarning, tcbCancel);
            return result;
        }
    }

    QStringList combinedFiles;
    for (const CombineItem &item : request.combined)
        if (!item.fileName.isEmpty())
            combinedFiles.append(item.fileName);
    for (const DocumentRow &row : request.listRows) {
        if (!isImageRow(row) || !combinedFiles.contains(row.imageName, Qt::CaseInsensitive))
            continue;
        if (index.deleteDocument(row.pk, request.folder).isEmpty())
            result.removedSources.append(row.imageName);
    }

    for (const QString &file : request.leftFiles) {
        bool known = false;
        for (const DocumentRow &row : request.listRows)
            known = known || row.imageName.compare(file, Qt::CaseInsensitive) == 0;
        if (known)
            continue;
        // The caption is the name before its last dot, upper-cased: "page2.png" becomes "PAGE2".
        const QString caption = file.left(file.lastIndexOf(QLatin1Char('.'))).toUpper();
        index.addRow(request.accountKey, request.accountName, file, caption);
    }
    result.ok = true;
    return result;
}

} // namespace zqx::documents
