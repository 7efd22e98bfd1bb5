#pragma once
#include <QString>
#include <QStringList>

// Sizes, export, sending and deleting of documents.
namespace zqx::documents {

// "1024 Bytes", "1.5 KB", "1 KB" for 1,025 ...: the largest power of 1,024
// below the count, two decimals at most.
QString ConvertBytes(qint64 count);

// The save dialog's filter description for a document's extension.
QString ExportDescription(const QString &extension);
// "ZQX_DocMan_Exported" + extension.
QString ExportFileName(const QString &extension);
// The first free name for an export over an existing file: "name copy.ext",
// "name copy 2.ext", ...
QString ExportCopyPath(const QString &chosenPath);
// Copies the document to `chosenPath`, or beside it as a "copy" when the
// path exists (the existing file is kept). Empty on failure, else the path
// written.
QString ExportDocument(const QString &documentPath, const QString &chosenPath);

// The delete question: for a TIFF of two or more pages the page-count
// question ("both", "all three" ... "all ten", "all 11"), else "Really
// delete" + the caption in quotes + "?".
QString DeleteQuestion(bool isTiff, int pageCount, const QString &caption);

// The e-mail hand-off: writes `bodyFolder` + "Body.Txt" and starts the
// e-mail program with the account key, recipients, subject and attachment
// as four separate arguments (no command line is ever built from text).
// Empty on success, otherwise why it did not start.
QString SendThroughEmailProgram(const QString &program, const QString &bodyFolder, const QString &accountKey,
                                const QString &recipients, const QString &subject, const QString &message,
                                const QString &attachment);

// "The attached document(s) are concerning the " + name + " account."
QString SendConcerningLine(const QString &accountName);

} // namespace zqx::documents
