/*
 * Fills a rich-text letter template with one recipient's values and writes the result out.
 * loadTemplate replaces the document with the file's HTML, and mergeLetter swaps each place-holder
 * once. saveOpenDocument or savePdf then writes that same document, so loading comes before
 * merging and merging before saving.
 */
#include "correspondence/LetterMerge.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <memory>

namespace zqx::correspondence {

namespace {

QString paragraphs(const QStringList &lines)
{
    // Carriage returns become line feeds, CRLF first so that one Windows break yields one
    // paragraph, not two. QTextCursor::insertText then turns each line feed into a new block.
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void replaceFirst(QTextDocument &document, const QString &placeHolder, const QString &text)
{
    // find selects the first match. A template without the place-holder is left unchanged, and
    // insertText replaces the selection.
    QTextCursor found = document.find(placeHolder);
    if (found.isNull())
        return;
    found.insertText(text);
}

} // namespace

QStringList addressBlock(const MergeRecipient &r, const QStringList &bodyLines)
{
    QStringList block;
    block << r.entity;
    block << r.first + QLatin1Char(' ') + r.last;
    block << r.address1;
    if (!r.address2.trimmed().isEmpty())
        block << r.address2;
    block << r.city + QStringLiteral(", ") + r.state + QStringLiteral("  ") + r.zip;
    block << QString() << QStringLiteral("Dear ") + r.first + QLatin1Char(',') << QString();
    block << bodyLines;
    return block;
}

bool loadTemplate(QTextDocument &document, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    document.setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

void mergeLetter(QTextDocument &document, const MergeValues &values)
{
    // Each search starts at the top, so if an earlier value itself contained a later place-holder,
    // that inserted text is what gets replaced.
    replaceFirst(document, QStringLiteral("{DATE}"), values.date);
    replaceFirst(document, QStringLiteral("{INTERNAL ADDRESS}"), paragraphs(values.internalAddress));
    replaceFirst(document, QStringLiteral("{SUBJECT}"), values.subject);
    replaceFirst(document, QStringLiteral("{BODY}"), paragraphs(values.body));
}

bool saveOpenDocument(const QTextDocument &document, const QString &path, QString *error)
{
    QTextDocumentWriter writer(path, "odf");
    if (!writer.write(&document)) {
        if (error)
            *error = writer.device() ? writer.device()->errorString() : QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

bool savePdf(const QTextDocument &document, const QString &path, QString *error)
{
    {
        // The writer lives in its own scope so the PDF is finished and closed before the check
        // below. A clone of the document is printed on a Letter page with 20 mm margins.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Letter"));
        std::unique_ptr<QTextDocument> copy(document.clone());
        copy->print(&writer);
    }
    // The writer reports no failure itself, so success is judged by a non-empty file at the path.
    if (!QFile::exists(path) || QFile(path).size() == 0) {
        if (error)
            *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    return true;
}

} // namespace zqx::correspondence
