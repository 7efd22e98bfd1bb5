/*
 * Files a new document from an imported, pasted, dropped or scanned file. Each entry point checks
 * the source and its extension, records the base name in AddContext and hands over to
 * AddDocumentFile. That routine claims a unique file name in the folder, copies the file into it
 * in blocks and adds an index row with a caption. It removes the file again if the copy or the row
 * fails. Extensions are compared upper-cased with their dot, and failures are reported to the user
 * through message dialogs.
 */
#include "DocumentAdding.h"

#include "DocumentIndex.h"

#include "core/app/MessageService.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace zqx::documents {

namespace {

const QString CR = QStringLiteral("\r");

QString supportedList()
{
    return QStringLiteral("JPG, PNG, BMP, TIF, PDF, DOC, DOCX, XLS or XSLX");
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

// Each list is upper-case with the leading dot, matching what StoredExtension returns; scanning
// accepts only JPG, PNG and PDF.
QStringList AcceptedExtensions(AddWay way)
{
    switch (way) {
    case AddWay::Import:
        return {".BMP", ".JPEG", ".JPG", ".PNG", ".PDF", ".TIF", ".TIFF", ".DOC", ".DOCX", ".XLS", ".XLSX"};
    case AddWay::Paste:
    case AddWay::Drop:
        return {".JPG", ".JPEG", ".PNG", ".BMP", ".TIF", ".TIFF", ".DOC", ".DOCX", ".PDF", ".XLS", ".XLSX"};
    case AddWay::Scan:
        return {".JPG", ".PNG", ".PDF"};
    }
    return {};
}

QString StoredExtension(AddWay way, const QString &sourceExtension)
{
    const QString ext = sourceExtension.trimmed().toUpper();
    // Only paste and drop fold ".JPEG" to ".JPG"; an import keeps ".JPEG" as the stored extension.
    if ((way == AddWay::Paste || way == AddWay::Drop) && ext == QLatin1String(".JPEG"))
        return QStringLiteral(".JPG");
    return ext;
}

QString CaptionWord(AddWay way)
{
    switch (way) {
    case AddWay::Import: return QStringLiteral("Imported");
    case AddWay::Paste: return QStringLiteral("Pasted");
    case AddWay::Drop: return QStringLiteral("Drag-Drop");
    case AddWay::Scan: return QStringLiteral("Scanned");
    }
    return {};
}

QString ExtensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0, or no dot at all, gives an empty extension: "report.final.pdf" gives
    // ".pdf", while ".profile" and "README" give "".
    return dot <= 0 ? QString() : name.mid(dot);
}

bool CopyFileInBlocks(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Each read takes 1 MiB. The loop ends on the first read shorter than a block, so a source of
    // exactly 2 MiB takes a third, empty read that writes nothing and ends it. An empty read with
    // an error set counts as a read failure.
    constexpr qint64 block = 1048576;
    for (;;) {
        const QByteArray bytes = in.read(block);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(bytes) != bytes.size())
            return false;
        if (bytes.size() < block)
            break;
    }
    return out.flush();
}

QString NewDocumentCaption(AddWay way, const AddContext &context)
{
    // The import, paste and drop entry points set originalName before this runs.
    if (context.captionFromFileName)
        return context.originalName;
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // Otherwise the caption is the way's word plus the current date in the locale's short format
    // and the time in its long format.
    return CaptionWord(way) + QLatin1Char(' ') + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat);
}

AddOutcome AddDocumentFile(DocumentIndex &index, AddContext &context, AddWay way, const QString &source)
{
    AddOutcome outcome;
    const QString ext = StoredExtension(way, ExtensionOf(source));
    // An AddContext without a clock falls back to the wall clock.
    const DocManNameClock clock = context.clock ? context.clock : [] { return QDateTime::currentDateTime(); };
    QString name;
    const auto copyFailed = [&] {
        switch (way) {
        case AddWay::Import:
            MyMessageDialog(QStringLiteral("Could not import \"") + QFileInfo(source).fileName() + QStringLiteral("\"."),
                            mtError, tcbOk, QStringLiteral("Import Failed"));
            break;
        case AddWay::Paste:
            MyMessageDialog(QFileInfo(source).fileName() + QStringLiteral(" was not pasted."), mtWarning, tcbOk,
                            QStringLiteral("COULD NOT PASTE"));
            break;
        case AddWay::Drop:
            // A failed drop used to say nothing: the user believed it filed.
            MyMessageDialog(QFileInfo(source).fileName() + QStringLiteral(" was not added: the file could not be copied."),
                            mtError, tcbOk, QStringLiteral("DROP FAILED"));
            break;
        case AddWay::Scan:
            MyMessageDialog(QStringLiteral("Unable to copy scanned file to storage path."), mtError, tcbOk,
                            QStringLiteral("File Error"));
            break;
        }
    };
    try {
        // The name is claimed by creating the file before copying, so the copy writes into a file
        // no other adder can take.
        name = NewDocManFileName(context.folder, ext, QString::number(context.accountKey), clock);
    } catch (const std::exception &) {
        copyFailed();
        return outcome;
    }
    // A failed copy removes the claimed file, which may be empty or partly written.
    if (!CopyFileInBlocks(source, context.folder + name)) {
        QFile::remove(context.folder + name);
        copyFailed();
        return outcome;
    }
    try {
        // The index row is added only after the bytes are in place. If it throws, the copied file
        // is removed so no unindexed file stays, and pk -1 marks this case apart from the earlier
        // failures.
        outcome.pk = index.addRow(context.accountKey, context.accountName, name, NewDocumentCaption(way, context));
        outcome.fileName = name;
    } catch (const std::exception &e) {
        QFile::remove(context.folder + name);
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
        outcome.pk = -1;
    }
    return outcome;
}

AddOutcome ImportDocument(DocumentIndex &index, AddContext &context, const QString &source)
{
    context.originalName = baseName(source);
    const QFileInfo info(source);
    // The size check runs only for an existing file and before the extension check, so a tiny
    // unsupported file is asked about and then refused without a message.
    if (info.exists() && info.size() < 1024) {
        const int answer = MyMessageDialog(
            QStringLiteral("This file is less than 1 KB in size. It might not be a valid document file.") + CR + CR
                + QStringLiteral("Do you still want to acquire it and see?"),
            mtConfirmation, tcbYes | tcbNo, QStringLiteral("IMPORT FILE ERROR"));
        if (answer != mrYes)
            return {};
    }
    if (!AcceptedExtensions(AddWay::Import).contains(ExtensionOf(source).trimmed().toUpper()))
        return {};
    return AddDocumentFile(index, context, AddWay::Import, source);
}

AddOutcome PasteDocument(DocumentIndex &index, AddContext &context, bool hasText, const QString &source)
{
    if (hasText) {
        MyMessageDialog(QStringLiteral("Pasting plain text is not currently supported. Please paste only supported files:")
                            + CR + supportedList() + QStringLiteral("."),
                        mtWarning, tcbOk, QStringLiteral("Text not supported."));
        return {};
    }
    // With no file on the clipboard the placeholder has no dot, so ExtensionOf gives "" and the
    // user sees the "figure out" message.
    const QString from = source.isEmpty() ? QStringLiteral("NO CF_HDROP") : source;
    context.originalName = baseName(from);
    const QString ext = StoredExtension(AddWay::Paste, ExtensionOf(from));
    if (ext.isEmpty()) {
        MyMessageDialog(QStringLiteral("Sorry, I was not able to figure out what kind of document you tried to paste."),
                        mtWarning, tcbOk, QStringLiteral("PASTE FAILED"));
        return {};
    }
    if (!AcceptedExtensions(AddWay::Paste).contains(ext)) {
        MyMessageDialog(QStringLiteral("This document file type is not currently supported. Please paste only supported files:")
                            + CR + supportedList() + QStringLiteral("."),
                        mtWarning, tcbOk, QStringLiteral("Document not supported."));
        return {};
    }
    return AddDocumentFile(index, context, AddWay::Paste, from);
}

AddOutcome DropDocument(DocumentIndex &index, AddContext &context, const QString &source)
{
    context.originalName = baseName(source);
    // These are the same checks as for pasting, minus the plain-text case; a ".jpeg" drop passes
    // and is stored as ".JPG".
    const QString ext = StoredExtension(AddWay::Drop, ExtensionOf(source));
    if (ext.isEmpty()) {
        MyMessageDialog(QStringLiteral("Sorry, I was not able to figure out what kind of document you tried to drop."),
                        mtWarning, tcbOk, QStringLiteral("DROP FAILED"));
        return {};
    }
    if (!AcceptedExtensions(AddWay::Drop).contains(ext)) {
        MyMessageDialog(QStringLiteral("This document type is not supported. Please drag & drop only supported files:") + CR
                            + QStringLiteral("JPG, JPEG, PNG, BMP, TIF, PDF, DOC, DOCX, XLS, OR XLSX") + QStringLiteral("."),
                        mtWarning, tcbOk, QStringLiteral("Document not supported."));
        return {};
    }
    return AddDocumentFile(index, context, AddWay::Drop, source);
}

} // namespace zqx::documents
