/*
 * Paints a table as a report on a paged device, in landscape letter format. Column widths are
 * measured from captions and early rows, then scaled down if the table is wider than the page.
 * Rows are drawn one per line, and a new page starts whenever the next row would reach the footer
 * band. The header and footer lambdas share the painter, fonts and page number; header also resets
 * the running y for each page.
 */
#include "GridReport.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace zqx::correspondence {

bool paintGridReport(QPagedPaintDevice &device, const QString &title, const QString &printTitle,
                     const ExportTable &table, const QDate &printed)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                     QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
    QPainter p;
    // Returns false without drawing when the painter cannot start on the device.
    if (!p.begin(&device))
        return false;
    // Device units per millimetre, used for padding and the footer height.
    const double mm = device.logicalDpiX() / 25.4;
    const QRectF page(0, 0, p.viewport().width(), p.viewport().height());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    QFont bold = font;
    bold.setBold(true);
    QFont titleFont = font;
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    const double footerHeight = 5.08 * mm; // 0.2 inch
    const double lineHeight = QFontMetricsF(font, &device).height() * 1.3;

    // Column widths by content (at most 25 rows looked at), scaled to the page.
    const int n = int(table.captions.size());
    QList<double> widths(n, 0.0);
    QFontMetricsF fm(font, &device);
    for (int c = 0; c < n; ++c) {
        widths[c] = QFontMetricsF(bold, &device).horizontalAdvance(table.captions.at(c));
        // Only the first 25 rows are measured, so a wider value further down is not allowed for.
        for (int r = 0; r < std::min<int>(25, int(table.rows.size())); ++r)
            widths[c] = std::max(widths[c], fm.horizontalAdvance(exportText(table.rows.at(r).value(c))));
        // Two millimetres of padding per column.
        widths[c] += 2 * mm;
    }
    double total = 0;
    for (double w : widths)
        total += w;
    // Scaling is proportional and only shrinks: columns totalling 300 units on a 250-unit page are
    // each multiplied by about 0.83; narrower tables keep their natural widths.
    if (total > page.width())
        for (double &w : widths)
            w *= page.width() / total;

    int pageNo = 1;
    auto header = [&](double &y) {
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, page.width(), lineHeight * 1.6), Qt::AlignHCenter | Qt::AlignVCenter, title);
        // Rows begin two line heights down, below the title band.
        y = lineHeight * 2;
        p.setFont(bold);
        double x = 0;
        for (int c = 0; c < n; ++c) {
            p.drawText(QRectF(x, y, widths[c], lineHeight), Qt::AlignLeft | Qt::AlignVCenter, table.captions.at(c));
            x += widths[c];
        }
        y += lineHeight;
        p.drawLine(QPointF(0, y), QPointF(page.width(), y));
        p.setFont(font);
    };
    auto footer = [&]() {
        p.setFont(font);
        const QRectF r(0, page.height() - footerHeight, page.width(), footerHeight);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, printTitle);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNo));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Printed ") + printed.toString(QStringLiteral("M/d/yyyy")));
    };
    double y = 0;
    header(y);
    for (const QVariantList &row : table.rows) {
        // Checked before each row is drawn, so a row never overlaps the footer; the current page
        // gets its footer, then a new page and header follow.
        if (y + lineHeight > page.height() - footerHeight) {
            footer();
            device.newPage();
            ++pageNo;
            header(y);
        }
        double x = 0;
        for (int c = 0; c < n; ++c) {
            p.drawText(QRectF(x, y, widths[c], lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       exportText(row.value(c)));
            x += widths[c];
        }
        y += lineHeight;
    }
    // The last page always gets its footer; an empty table still prints one page with header and
    // footer.
    footer();
    p.end();
    return true;
}

} // namespace zqx::correspondence
