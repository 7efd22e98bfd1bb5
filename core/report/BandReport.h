#pragma once
#include "core/app/Money.h"
#include "core/report/ReportPage.h"

#include <QVariant>

#include <functional>

class QAbstractItemModel;

namespace zqx {
class Dataset;
}

namespace zqx::report {

// The rows a band report runs over: named columns, one list of values a row.
class ReportRows
{
public:
    ReportRows() = default;
    explicit ReportRows(const QStringList &columns) : m_columns(columns) {}

    // Every row and field of an open dataset (its position is kept).
    static ReportRows fromDataset(Dataset &dataset);
    // The display texts of a model's rows, its columns named by their titles.
    static ReportRows fromModel(const QAbstractItemModel &model);

    const QStringList &columns() const { return m_columns; }
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void append(const QVariantList &values) { m_rows.append(values); }
    // A column's value (case-blind name); invalid for an unknown column.
    QVariant value(int row, const QString &column) const;
    QString text(int row, const QString &column) const;
    int columnIndex(const QString &column) const;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// A band being drawn: items placed in millimetres from the band's top-left
// corner. The band is as tall as its declared height or its lowest item.
class BandCanvas
{
public:
    BandCanvas(qreal width, qreal height) : m_width(width), m_minHeight(height) {}

    qreal width() const { return m_width; }
    qreal height() const;
    // A band drawn with height 0 and no item takes no room (a band hidden
    // for this row).
    void setHeight(qreal height) { m_minHeight = height; }

    PageItem &text(const QRectF &rect, const QString &text, const QFont &font,
                   int flags = Qt::AlignLeft | Qt::AlignTop);
    // Word-wrapped text that grows downwards from `rect`'s top as far as its
    // lines need (never less than `rect`'s height); returns the height used.
    qreal memo(const QRectF &rect, const QString &text, const QFont &font, int alignment = Qt::AlignLeft);
    PageItem &pageNumberText(const QRectF &rect, const QString &format, const QFont &font,
                             int flags = Qt::AlignLeft | Qt::AlignTop);
    PageItem &line(const QPointF &from, const QPointF &to, qreal width = 0.25);
    PageItem &box(const QRectF &rect, qreal penWidth = 0.25, const QColor &fill = QColor());
    PageItem &image(const QRectF &rect, const QImage &image, bool keepAspect = true);

    const Page &items() const { return m_items; }

private:
    qreal m_width;
    qreal m_minHeight;
    Page m_items;
};

// What a band is drawn for: the rows, the current row (-1 in title, page and
// summary bands) and the rows of the current group (the whole report outside
// groups), over which the sums run.
struct BandContext
{
    const ReportRows *rows = nullptr;
    int row = -1;
    int first = 0;
    int last = -1;
    int pageNumber = 0;
    const BandContext *master = nullptr; // for the bands of a sub-report

    QVariant value(const QString &column) const;
    QString text(const QString &column) const;
    int count() const { return last - first + 1; }
    // Exact sum of a money column over the range (unreadable values count 0).
    Money sum(const QString &column) const;
};

using BandFunction = std::function<void(BandCanvas &, const BandContext &)>;

struct Band
{
    qreal height = 0;
    BandFunction draw;
    bool isSet() const { return bool(draw); }
};

// Rows are grouped while `column`'s text (or `key`, when set) stays the same;
// the caller orders the rows by the groups.
struct Group
{
    QString column;
    std::function<QString(const BandContext &)> key;
    Band header;
    Band footer;
    bool startOnNewPage = false;
};

// Rows printed under each detail row (the vehicles under their policy).
struct SubReport
{
    std::function<ReportRows(const BandContext &)> rows;
    Band header;
    Band detail;
    Band footer;
};

// A list report: the title band on the first page, the page header and
// footer on every page, group headers and footers, one detail band a row
// (with its sub-report), the summary at the end. A band that does not fit the
// rest of a page starts the next one.
class BandReport
{
public:
    PageSetup setup;
    Band title;
    Band pageHeader;
    Band pageFooter;     // drawn at the foot of every page
    QList<Group> groups; // outermost first
    Band detail;
    SubReport sub;
    Band summary;
    bool summaryOnNewPage = false;
    // Printed alone on the one page of a report without rows.
    QString noDataText;
    QFont noDataFont = QFont(QStringLiteral("Sans Serif"), 12);

    ReportDocument build(const ReportRows &rows) const;
};

// Money as the reports print it: "$1,234.50" ("-$5.00" for a credit).
QString formatDollars(Money amount, bool thousands = true);
// A value of a money column read exactly (text or number); nothing when it
// is empty or no amount.
std::optional<Money> moneyValue(const QVariant &value);

} // namespace zqx::report
