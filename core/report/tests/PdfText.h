#pragma once
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>

namespace zqx::test {

// What a PDF file says, read back with Qt PDF: one text per page.
struct PdfText
{
    bool loaded = false;
    QStringList pages;

    int pageCount() const { return int(pages.size()); }
    QString all() const { return pages.join(QLatin1Char('\n')); }
};

inline PdfText readPdf(const QString &path)
{
    PdfText result;
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return result;
    result.loaded = true;
    for (int i = 0; i < document.pageCount(); ++i)
        result.pages.append(document.getAllText(i).text());
    return result;
}

// The text with every run of white space made one blank, so texts compare
// however the PDF reader breaks its lines.
inline QString squeezed(const QString &text)
{
    return text.simplified();
}

} // namespace zqx::test
