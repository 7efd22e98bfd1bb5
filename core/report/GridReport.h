#pragma once
#include "core/report/BandReport.h"

class QAbstractItemModel;

namespace zqx::report {

// A grid printed as it is shown: its column titles and rows, landscape,
// shrunk to the page width when the columns are wider than the page.
struct GridPrintOptions
{
    QString title;
    QString footerLeft;
    QString footerCenter; // may hold "{page}" and "{pages}"
    QString footerRight;
    QFont font = QFont(QStringLiteral("Sans Serif"), 9);
    PageSetup setup = [] {
        PageSetup s;
        s.orientation = QPageLayout::Landscape;
        s.margins = QMarginsF(10, 10, 10, 10);
        return s;
    }();
    // Columns printed, by model column; empty: every column.
    QList<int> columns;
    // Widest a column may be before its texts wrap, in millimetres.
    qreal maxColumnWidth = 90;
};

// The column widths (millimetres) and the font size factor the grid prints
// with: widths from the longest text of each column, all shrunk by the factor
// (at most 1) that fits them in `pageWidth`.
struct GridColumns
{
    QList<qreal> widths;
    qreal factor = 1.0;
};
GridColumns fitGridColumns(const ReportRows &rows, const QList<int> &columns, const QFont &font, qreal pageWidth,
                           qreal maxColumnWidth);

ReportDocument buildGridReport(const QAbstractItemModel &model, const GridPrintOptions &options);

} // namespace zqx::report
