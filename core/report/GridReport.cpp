/*
 * Prints an item model as a table. fitGridColumns sizes each chosen column to its widest text,
 * capped and padded, and shrinks all widths by one factor when they overflow the page width.
 * buildGridReport then builds a BandReport whose page header repeats the column titles, whose
 * detail band wraps each cell within its column, and whose optional footer carries three texts;
 * body fonts are scaled by the same factor.
 */
#include "core/report/GridReport.h"

#include <QAbstractItemModel>

namespace zqx::report {

namespace {

constexpr qreal CellPadding = 1.5; // millimetres each side

QFont scaledFont(const QFont &font, qreal factor)
{
    QFont result = font;
    // Text shrinks with the columns but never below 3 points.
    result.setPointSizeF(std::max(3.0, font.pointSizeF() * factor));
    return result;
}

} // namespace

GridColumns fitGridColumns(const ReportRows &rows, const QList<int> &columns, const QFont &font, qreal pageWidth,
                           qreal maxColumnWidth)
{
    GridColumns result;
    QFont bold = font;
    bold.setBold(true);
    qreal total = 0;
    for (int column : columns) {
        const QString name = rows.columns().value(column);
        qreal width = textWidth(name, bold);
        for (int r = 0; r < rows.count(); ++r)
            width = std::max(width, textWidth(rows.text(r, name), font));
        // The cap applies before padding: a 120 mm text with a 90 mm cap becomes 90 + 3 = 93 mm,
        // and its text wraps inside the cell.
        width = std::min(width, maxColumnWidth) + 2 * CellPadding;
        result.widths.append(width);
        total += width;
    }
    if (total > pageWidth && total > 0) {
        // One factor for all columns keeps their proportions: widths totalling 300 mm on a 270 mm
        // page give factor 0.9, so a 150 mm column becomes 135 mm.
        result.factor = pageWidth / total;
        for (qreal &width : result.widths)
            width *= result.factor;
    }
    return result;
}

ReportDocument buildGridReport(const QAbstractItemModel &model, const GridPrintOptions &options)
{
    const ReportRows rows = ReportRows::fromModel(model);
    QList<int> columns = options.columns;
    if (columns.isEmpty())
        for (int c = 0; c < rows.columns().size(); ++c)
            columns.append(c);
    const qreal pageWidth = options.setup.contentSize().width();
    const GridColumns fit = fitGridColumns(rows, columns, options.font, pageWidth, options.maxColumnWidth);
    const QFont font = scaledFont(options.font, fit.factor);
    QFont bold = font;
    bold.setBold(true);
    QFont titleFont = options.font;
    titleFont.setPointSizeF(options.font.pointSizeF() + 4);
    titleFont.setBold(true);

    BandReport report;
    report.setup = options.setup;
    if (!options.title.isEmpty())
        report.title.draw = [=](BandCanvas &canvas, const BandContext &) {
            // The memo starts at zero height and grows with the title's lines; 3 mm more leaves a
            // gap before the rows.
            canvas.memo(QRectF(0, 0, canvas.width(), 0), options.title, titleFont, Qt::AlignHCenter);
            canvas.setHeight(canvas.height() + 3);
        };
    // The column titles head every page.
    report.pageHeader.draw = [=](BandCanvas &canvas, const BandContext &) {
        qreal x = 0;
        qreal bottom = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const qreal w = fit.widths.at(i);
            // Padding is scaled like the widths, so each title wraps within its cell less padding
            // on both sides; the tallest title sets where the rule goes.
            const qreal h = canvas.memo(QRectF(x + CellPadding * fit.factor, 0, w - 2 * CellPadding * fit.factor, 0),
                                        rows.columns().value(columns.at(i)), bold);
            bottom = std::max(bottom, h);
            x += w;
        }
        canvas.line(QPointF(0, bottom + 0.5), QPointF(x, bottom + 0.5), 0.3);
        // The band ends 1 mm below the 0.3 mm rule drawn 0.5 mm under the titles.
        canvas.setHeight(bottom + 1.5);
    };
    report.detail.draw = [=](BandCanvas &canvas, const BandContext &context) {
        qreal x = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const qreal w = fit.widths.at(i);
            // Cells are read by column title through ReportRows::text, so dates get its fixed
            // formats.
            canvas.memo(QRectF(x + CellPadding * fit.factor, 0, w - 2 * CellPadding * fit.factor, 0),
                        context.rows->text(context.row, rows.columns().value(columns.at(i))), font);
            x += w;
        }
        // 0.8 mm of space follows the row's tallest cell.
        canvas.setHeight(canvas.height() + 0.8);
    };
    const bool footer = !options.footerLeft.isEmpty() || !options.footerCenter.isEmpty()
                        || !options.footerRight.isEmpty();
    if (footer) {
        QFont footerFont = options.font;
        footerFont.setPointSizeF(std::max(6.0, options.font.pointSizeF() - 1));
        report.pageFooter.draw = [=](BandCanvas &canvas, const BandContext &) {
            const qreal h = lineHeight(footerFont);
            canvas.line(QPointF(0, 1), QPointF(canvas.width(), 1), 0.2);
            const QRectF row(0, 2, canvas.width(), h);
            canvas.text(row, options.footerLeft, footerFont, Qt::AlignLeft | Qt::AlignTop);
            // Only the centre text is marked for page numbers, so tokens in the left and right
            // texts are printed as written.
            canvas.pageNumberText(row, options.footerCenter, footerFont, Qt::AlignHCenter | Qt::AlignTop);
            canvas.text(row, options.footerRight, footerFont, Qt::AlignRight | Qt::AlignTop);
        };
    }
    return report.build(rows);
}

} // namespace zqx::report
