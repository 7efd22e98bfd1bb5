/*
 * Prints an HTML report page by page with a footer on each page, and wraps that printing in a
 * print preview. PreviewReport sets up a high-resolution, letter-size, landscape printer and
 * connects PrintReport to the preview's page request, so the preview and the real print share one
 * layout routine. PrintReport lays the whole document out once at the printer's resolution. For
 * each page it then shifts the painter to that page's slice of the document and draws the footer
 * in the strip kept free below it.
 */
#include "accounting/ui/ReportPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace zqx {

int PrintReport(QPrinter &printer, const QString &html, const QDate &printed)
{
    QPainter painter;
    // If the printer cannot be opened, nothing is printed and the page count returned is zero.
    if (!painter.begin(&printer))
        return 0;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Resolution is in dots per inch, so the footer strip is 0.4 inch tall at any printer
    // resolution.
    const qreal footerHeight = printer.resolution() * 0.4;
    QTextDocument document;
    // Laid out at the printer's resolution, so the page width is the paper's.
    document.documentLayout()->setPaintDevice(&printer);
    document.setHtml(html);
    // The document's page height leaves out the footer strip, so text breaks before it reaches the
    // footer.
    document.setPageSize(QSizeF(page.width(), page.height() - footerHeight));
    // An empty document still yields one page, which carries the footer.
    const int pages = qMax(1, document.pageCount());
    QFont footerFont = document.defaultFont();
    footerFont.setPointSizeF(8);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer.newPage();
        painter.save();
        // Each page shows the next slice of the long document. With a 1000-pixel page and a
        // 120-pixel footer, page 2 (p = 1) starts at document y 880.
        const qreal top = p * (page.height() - footerHeight);
        painter.translate(0, -top);
        const QRectF clip(0, top, page.width(), page.height() - footerHeight);
        document.drawContents(&painter, clip);
        // The painter is restored before the footer is drawn, so the footer uses page coordinates
        // and is not shifted by the translation.
        painter.restore();
        painter.setFont(footerFont);
        const QRectF footer(0, page.height() - footerHeight, page.width(), footerHeight);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Printed ") + printed.toString(QStringLiteral("M/d/yyyy")));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
    }
    painter.end();
    return pages;
}

void PreviewReport(QWidget *parent, const QString &title, const QString &html)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    // The date is taken once, so every repaint of the preview shows the same printed day.
    const QDate today = QDate::currentDate();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [html, today](QPrinter *target) { PrintReport(*target, html, today); });
    preview.exec();
}

} // namespace zqx
