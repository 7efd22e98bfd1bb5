/*
 * Turns a list of rows into a paginated ReportDocument by running a BandReport's draw functions.
 * ReportRows is filled from a Dataset or an item model, with dataset numerics turned into exact
 * decimal text. BandContext gives each band its row, its row range and the page number, and sums
 * money over that range. Each band draws into its own BandCanvas, whose items the local Layout
 * copies onto the current page at a running y offset, opening a new page when a band would reach
 * the page footer. build() walks the rows once: group headers open before a row's detail and
 * sub-report, and group footers close after them.
 */
#include "core/report/BandReport.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"

#include <QAbstractItemModel>
#include <QLocale>

#include <optional>

namespace zqx::report {

// ---- rows

namespace {

// A dataset keeps a numeric column as a whole number of its smallest unit;
// the report reads it as the exact decimal text ("523.17").
QString scaledText(qint64 stored, int scale)
{
    // A scale of zero or less means the stored number is already whole, so it is printed as it is.
    if (scale <= 0)
        return QString::number(stored);
    qint64 unit = 1;
    for (int i = 0; i < scale; ++i)
        unit *= 10;
    // The magnitude is taken as -(stored + 1) + 1 in unsigned arithmetic so the smallest qint64,
    // which has no positive counterpart, is never negated.
    const quint64 magnitude = stored < 0 ? quint64(-(stored + 1)) + 1 : quint64(stored);
    // Whole part, a point, then the remainder left-padded with zeros to scale digits: stored
    // -52317 at scale 2 gives unit 100 and "-523.17", and stored 5 gives "0.05".
    return (stored < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / quint64(unit))
           + QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % quint64(unit), scale, 10, QLatin1Char('0'));
}

} // namespace

ReportRows ReportRows::fromDataset(Dataset &dataset)
{
    ReportRows rows(dataset.fieldNames());
    if (!dataset.isActive())
        return rows;
    // Pulls the remaining rows in batches of 500; a batch that adds no row ends the loop even if
    // allFetched stays false.
    while (!dataset.allFetched())
        if (dataset.fetchMore(500) == 0)
            break;
    const int fields = dataset.fieldCount();
    for (int r = 0; r < dataset.fetchedRowCount(); ++r) {
        QVariantList values;
        values.reserve(fields);
        for (int f = 0; f < fields; ++f) {
            const QVariant stored = dataset.valueAt(r, f);
            const DatasetField &field = dataset.field(f);
            // Only non-null numeric values are converted; nulls and all other kinds keep the
            // dataset's own variants.
            if (field.kind() == DatasetField::Kind::Numeric && stored.isValid() && !stored.isNull())
                values.append(scaledText(stored.toLongLong(), field.scale()));
            else
                values.append(stored);
        }
        rows.append(values);
    }
    return rows;
}

ReportRows ReportRows::fromModel(const QAbstractItemModel &model)
{
    QStringList columns;
    for (int c = 0; c < model.columnCount(); ++c)
        columns.append(model.headerData(c, Qt::Horizontal).toString());
    ReportRows rows(columns);
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < model.columnCount(); ++c)
            values.append(model.index(r, c).data(Qt::DisplayRole).toString());
        rows.append(values);
    }
    return rows;
}

int ReportRows::columnIndex(const QString &column) const
{
    // Linear, case-insensitive search; when two columns share a title the first wins, and -1 means
    // no match.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportRows::value(int row, const QString &column) const
{
    const int index = columnIndex(column);
    // An unknown column, a row out of range or a row shorter than the columns gives an invalid
    // QVariant.
    if (index < 0 || row < 0 || row >= m_rows.size() || index >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(index);
}

QString ReportRows::text(int row, const QString &column) const
{
    const QVariant v = value(row, column);
    // Dates and date-times get fixed month/day/year formats whatever the locale; other values use
    // QVariant's own string conversion.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("M/d/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm AP"));
    return v.toString();
}

// ---- money

std::optional<Money> moneyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QString text;
    // Doubles are written with six fixed decimals so Money::parse receives plain digits, not
    // exponent notation.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        text = QString::number(value.toDouble(), 'f', 6);
    else
        text = value.toString();
    // Dollar signs and thousands separators are stripped, so display text such as "$1,234.50" is
    // read as 1234.50.
    text.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    return Money::parse(text);
}

QString formatDollars(Money amount, bool thousands)
{
    const qint64 cents = amount.cents();
    // The sign is kept apart: whole and part come from the absolute cent count, so -123450 cents
    // gives whole 1234 and part 50.
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const qint64 part = (cents < 0 ? -cents : cents) % 100;
    QString digits = QString::number(whole);
    if (thousands)
        for (int i = int(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    return (cents < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits + QLatin1Char('.')
           + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

// ---- context

QVariant BandContext::value(const QString &column) const
{
    return rows ? rows->value(row, column) : QVariant();
}

QString BandContext::text(const QString &column) const
{
    return rows ? rows->text(row, column) : QString();
}

Money BandContext::sum(const QString &column) const
{
    Money total;
    if (!rows)
        return total;
    // The range is inclusive; when last is below first, as in a report without rows, the sum stays
    // zero.
    for (int r = first; r <= last; ++r)
        if (const auto amount = moneyValue(rows->value(r, column)))
            total += *amount;
    return total;
}

// ---- canvas

qreal BandCanvas::height() const
{
    qreal bottom = m_minHeight;
    for (const PageItem &item : m_items.items())
        bottom = std::max(bottom, std::max(item.rect.top(), item.rect.bottom()));
    return bottom;
}

PageItem &BandCanvas::text(const QRectF &rect, const QString &text, const QFont &font, int flags)
{
    return m_items.text(rect, text, font, flags);
}

qreal BandCanvas::memo(const QRectF &rect, const QString &text, const QFont &font, int alignment)
{
    const qreal needed = std::max(rect.height(), wrappedHeight(text, font, rect.width()));
    m_items.text(QRectF(rect.topLeft(), QSizeF(rect.width(), needed)), text, font,
                 alignment | Qt::AlignTop | Qt::TextWordWrap);
    return needed;
}

PageItem &BandCanvas::pageNumberText(const QRectF &rect, const QString &format, const QFont &font, int flags)
{
    return m_items.pageNumberText(rect, format, font, flags);
}

PageItem &BandCanvas::line(const QPointF &from, const QPointF &to, qreal width)
{
    return m_items.line(from, to, width);
}

PageItem &BandCanvas::box(const QRectF &rect, qreal penWidth, const QColor &fill)
{
    return m_items.box(rect, penWidth, fill);
}

PageItem &BandCanvas::image(const QRectF &rect, const QImage &image, bool keepAspect)
{
    return m_items.image(rect, image, keepAspect);
}

// ---- layout

namespace {

// Holds the page being filled and the running y on it; m_bottom is where the page footer starts
// and m_pageStart where the body starts below the page header.
class Layout
{
public:
    Layout(const BandReport &report, ReportDocument &document)
        : m_report(report)
        , m_document(document)
        , m_size(report.setup.contentSize())
    {
    }

    void newPage()
    {
        // The previous page's footer is put before the new page opens, since m_footer only ever
        // holds the current page's footer.
        finishPage();
        m_page = &m_document.addPage();
        ++m_pageNumber;
        m_y = 0;
        m_bottom = m_size.height();
        if (m_report.pageFooter.isSet()) {
            BandContext context;
            context.pageNumber = m_pageNumber;
            // The footer is drawn up front with this page's number, so its height can shorten the
            // body area before any band is placed.
            m_footer = BandCanvas(m_size.width(), m_report.pageFooter.height);
            m_report.pageFooter.draw(*m_footer, context);
            m_bottom = m_size.height() - m_footer->height();
        }
        if (m_report.pageHeader.isSet()) {
            BandContext context;
            context.pageNumber = m_pageNumber;
            // Placed without breaking; a header that did not fit would otherwise call newPage from
            // inside newPage.
            place(m_report.pageHeader, context, false);
        }
        // Marks where the body begins so pageHasBody can tell a page that holds only its header
        // from one with content.
        m_pageStart = m_y;
    }

    bool pageHasBody() const { return m_page && m_y > m_pageStart; }

    // Draws the band and puts it at the current position, on a new page when
    // it does not fit the rest of this one.
    void place(const Band &band, BandContext context, bool mayBreak = true)
    {
        if (!band.isSet())
            return;
        if (!m_page)
            newPage();
        context.pageNumber = m_pageNumber;
        BandCanvas canvas(m_size.width(), band.height);
        band.draw(canvas, context);
        qreal height = canvas.height();
        if (height <= 0)
            return;
        // Breaking only when the page already has body content moves a band at most once, so a
        // band taller than a whole body area does not open page after page.
        if (mayBreak && m_y + height > m_bottom && pageHasBody()) {
            newPage();
            // Drawn again: the band may show the page's number.
            context.pageNumber = m_pageNumber;
            canvas = BandCanvas(m_size.width(), band.height);
            band.draw(canvas, context);
            height = canvas.height();
        }
        put(canvas, m_y);
        m_y += height;
    }

    void put(const BandCanvas &canvas, qreal top)
    {
        // Items are copied and shifted down by top; the canvas keeps its band-relative
        // coordinates.
        for (PageItem item : canvas.items().items()) {
            item.rect.translate(0, top);
            m_page->add(item);
        }
    }

    // The footer goes on last, so the page reads from top to bottom.
    void finishPage()
    {
        // m_bottom was set from this footer's height, so the footer ends at the foot of the
        // content area.
        if (m_page && m_footer)
            put(*m_footer, m_bottom);
        m_footer.reset();
    }

    int pageNumber() const { return m_pageNumber; }
    bool started() const { return m_page != nullptr; }

private:
    const BandReport &m_report;
    ReportDocument &m_document;
    QSizeF m_size;
    Page *m_page = nullptr;
    int m_pageNumber = 0;
    qreal m_y = 0;
    qreal m_bottom = 0;
    qreal m_pageStart = 0;
    std::optional<BandCanvas> m_footer;
};

QString groupKey(const Group &group, const ReportRows &rows, int row)
{
    BandContext context;
    context.rows = &rows;
    context.row = row;
    if (group.key)
        return group.key(context);
    return rows.text(row, group.column);
}

// Whether rows a and b are in the same group at every level up to `level`.
bool sameGroup(const QList<Group> &groups, const ReportRows &rows, int a, int b, int level)
{
    // Checking every outer level means an inner group also ends when an enclosing group changes:
    // rows (NY, Albany) and (TX, Albany) are in different city groups.
    for (int l = 0; l <= level; ++l)
        if (groupKey(groups.at(l), rows, a) != groupKey(groups.at(l), rows, b))
            return false;
    return true;
}

} // namespace

ReportDocument BandReport::build(const ReportRows &rows) const
{
    ReportDocument document(setup);
    Layout layout(*this, document);

    // A report without rows but with a no-data text gets one page holding only that text, two
    // lines tall, with no title, page bands or summary.
    if (rows.isEmpty() && !noDataText.isEmpty()) {
        Page &page = document.addPage();
        const QSizeF size = setup.contentSize();
        page.text(QRectF(0, 0, size.width(), lineHeight(noDataFont) * 2), noDataText, noDataFont,
                  Qt::AlignHCenter | Qt::AlignTop);
        return document;
    }

    layout.newPage();
    BandContext whole;
    whole.rows = &rows;
    whole.first = 0;
    // For an empty report without no-data text, last is -1, so count() is 0 and every sum is zero.
    whole.last = rows.count() - 1;
    layout.place(title, whole);

    const int levels = int(groups.size());
    QList<int> groupFirst(levels, 0);
    for (int r = 0; r < rows.count(); ++r) {
        // Opens the groups that start at this row, outermost first.
        int changed = levels;
        // changed becomes the outermost level whose key differs from the previous row; row 0 opens
        // every level, and changed == levels opens none.
        for (int l = 0; l < levels; ++l)
            if (r == 0 || !sameGroup(groups, rows, r - 1, r, l)) {
                changed = l;
                break;
            }
        // Every level inside the changed one opens too: with groups [state, city], (NY, Albany) to
        // (NY, Buffalo) opens only the city, while (NY, Buffalo) to (TX, Austin) opens both.
        for (int l = changed; l < levels; ++l) {
            int end = r;
            // Scans ahead to the group's last row so the header's first..last range covers the
            // whole group for sums and counts.
            while (end + 1 < rows.count() && sameGroup(groups, rows, r, end + 1, l))
                ++end;
            groupFirst[l] = r;
            // No forced break on the first row or on a page that has no body yet, which would
            // leave a page without body content.
            if (groups.at(l).startOnNewPage && r > 0 && layout.pageHasBody())
                layout.newPage();
            BandContext context;
            context.rows = &rows;
            context.row = r;
            context.first = r;
            context.last = end;
            layout.place(groups.at(l).header, context);
        }

        BandContext context;
        context.rows = &rows;
        context.row = r;
        // The detail band's range is the whole report, so sums drawn in it run over all rows.
        context.first = 0;
        context.last = rows.count() - 1;
        layout.place(detail, context);
        if (sub.rows) {
            const ReportRows subRows = sub.rows(context);
            BandContext subContext;
            subContext.rows = &subRows;
            subContext.first = 0;
            subContext.last = subRows.count() - 1;
            // master points at this row's detail context, which stays in scope through the
            // sub-report's bands.
            subContext.master = &context;
            // Sub-report header and footer appear only when this detail row has sub-rows; the
            // footer gets row -1, as the other bands without a row do.
            if (!subRows.isEmpty())
                layout.place(sub.header, subContext);
            for (int s = 0; s < subRows.count(); ++s) {
                subContext.row = s;
                layout.place(sub.detail, subContext);
            }
            subContext.row = -1;
            if (!subRows.isEmpty())
                layout.place(sub.footer, subContext);
        }

        // Closes the groups that end at this row, innermost first.
        for (int l = levels - 1; l >= 0; --l) {
            // A level ends at the last row or where the next row leaves it, which by sameGroup
            // also happens whenever an outer level changes.
            const bool ends = r + 1 >= rows.count() || !sameGroup(groups, rows, r, r + 1, l);
            if (!ends)
                continue;
            BandContext footer;
            footer.rows = &rows;
            footer.row = r;
            // groupFirst holds the row where this level last opened, so the footer's sums cover
            // exactly the group's rows.
            footer.first = groupFirst.at(l);
            footer.last = r;
            layout.place(groups.at(l).footer, footer);
        }
    }

    if (summary.isSet()) {
        if (summaryOnNewPage && layout.pageHasBody())
            layout.newPage();
        layout.place(summary, whole);
    }
    // Puts the last page's footer, which no later newPage call would place.
    layout.finishPage();
    return document;
}

} // namespace zqx::report
