/*
 * Helpers behind a document's export, e-mailing and deletion: a readable size, a save-dialog
 * description and default name, a copy that never overwrites, the delete prompt, and the hand-off
 * of a message to an external e-mail program. Each function stands alone, except that
 * ExportDocument calls ExportCopyPath when the chosen target already exists.
 */
#include "DocumentOutput.h"

#include "DocumentAdding.h"

#include "platform/ProcessLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace zqx::documents {

QString ConvertBytes(qint64 count)
{
    static const char *units[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int e = 0;
    double scaled = double(count);
    // The unit is the largest power of 1,024 strictly below the count, capped at index 8: 1,536
    // gives e = 1 and 1.5, shown as "1.5 KB", while exactly 1,024 stays "1024 Bytes"; a negative
    // count stays in Bytes.
    while (e < 8 && std::pow(1024.0, e + 1) < double(count))
        ++e;
    scaled = double(count) / std::pow(1024.0, e);
    QString text = QString::number(scaled, 'f', 2);
    // Trailing zeros and then a bare point are stripped, so "1.00" shows as "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char(' ') + QLatin1String(units[e]);
}

QString ExportDescription(const QString &extension)
{
    const QString ext = extension.trimmed().toUpper();
    if (ext == QLatin1String(".TIF"))
        return QStringLiteral("Tagged Information File Format");
    if (ext == QLatin1String(".PDF"))
        return QStringLiteral("Adobe Portable Document Format");
    if (ext == QLatin1String(".JPG"))
        return QStringLiteral("Joint Photographic Experts Group");
    if (ext == QLatin1String(".PNG"))
        return QStringLiteral("Portable Network Graphic");
    if (ext == QLatin1String(".DOC") || ext == QLatin1String(".DOCX"))
        return QStringLiteral("Microsoft Word Document");
    if (ext == QLatin1String(".XLS") || ext == QLatin1String(".XLSX"))
        return QStringLiteral("Microsoft Excel Spreadsheet");
    // Any other extension shows as itself without its first character, at most five characters, in
    // capitals: ".heic" gives "HEIC"; an empty extension gives an empty description.
    return ext.mid(1).left(5);
}

QString ExportFileName(const QString &extension)
{
    return QStringLiteral("ZQX_DocMan_Exported") + extension;
}

QString ExportCopyPath(const QString &chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString ext = ExtensionOf(chosenPath);
    // The stem is the file name less as many trailing characters as the extension has.
    const QString stem = info.fileName().left(info.fileName().size() - ext.size());
    // There is no upper bound: the loop runs until a name is free, "scan copy.pdf", then "scan
    // copy 2.pdf", and so on.
    for (int n = 1;; ++n) {
        const QString name = stem + (n == 1 ? QStringLiteral(" copy") : QStringLiteral(" copy %1").arg(n)) + ext;
        const QString path = info.absolutePath() + QLatin1Char('/') + name;
        if (!QFile::exists(path))
            return path;
    }
}

QString ExportDocument(const QString &documentPath, const QString &chosenPath)
{
    const QString target = QFile::exists(chosenPath) ? ExportCopyPath(chosenPath) : chosenPath;
    return QFile::copy(documentPath, target) ? target : QString();
}

QString DeleteQuestion(bool isTiff, int pageCount, const QString &caption)
{
    if (isTiff && pageCount >= 2) {
        static const char *words[] = {"both", "all three", "all four", "all five", "all six",
                                      "all seven", "all eight", "all nine", "all ten"};
        // The words start at two pages: pageCount 2 picks index 0, "both", and 10 picks "all ten";
        // from 11 on, the number is written out.
        const QString count = pageCount <= 10 ? QString::fromLatin1(words[pageCount - 2])
                                              : QStringLiteral("all %1").arg(pageCount);
        return QStringLiteral("This will delete ") + count + QStringLiteral(" pages, not just the one you are viewing.\r\r")
            + QStringLiteral("Do you still want to delete the entire document?");
    }
    return QStringLiteral("Really delete \"") + caption + QStringLiteral("\"?");
}

QString SendConcerningLine(const QString &accountName)
{
    return QStringLiteral("The attached document(s) are concerning the ") + accountName + QStringLiteral(" account.");
}

QString SendThroughEmailProgram(const QString &program, const QString &bodyFolder, const QString &accountKey,
                                const QString &recipients, const QString &subject, const QString &message,
                                const QString &attachment)
{
    // QSaveFile writes to a temporary file and replaces Body.Txt only on commit, so a failed write
    // leaves no half-written body; each send overwrites the previous one.
    QSaveFile body(bodyFolder + QStringLiteral("Body.Txt"));
    if (!body.open(QIODevice::WriteOnly) || body.write(message.toUtf8()) < 0 || !body.commit())
        return QStringLiteral("The message text could not be written: ") + bodyFolder + QStringLiteral("Body.Txt");
    const auto blankIfEmpty = [](const QString &v) { return v.isEmpty() ? QStringLiteral(" ") : v; };
    const platform::StartResult started = platform::ProcessLauncher::startDetached(
        program, {accountKey, blankIfEmpty(recipients), subject, blankIfEmpty(attachment)});
    if (started.error != 0)
        return QStringLiteral("The e-mail program could not be started: ") + program;
    return {};
}

} // namespace zqx::documents
