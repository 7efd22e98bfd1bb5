/*
 * Provides the page model that reports draw into and the text measurements their layout relies on.
 * PageSetup turns a page size, orientation and millimetre margins into a QPageLayout. Page
 * collects positioned PageItems, and ReportDocument holds the pages and fills in page-number
 * tokens once all pages exist. Widths, line heights and word wrapping are measured in millimetres
 * against a fixed 1200 dpi image, so the layout does not depend on the screen.
 */
#include "core/report/ReportPage.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace zqx::report {

QPageLayout PageSetup::layout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

QSizeF PageSetup::contentSize() const
{
    // The paint rectangle is the page less its margins in the chosen orientation; report widths
    // and page heights come from here.
    return layout().paintRect(QPageLayout::Millimeter).size();
}

PageItem &Page::text(const QRectF &rect, const QString &text, const QFont &font, int flags)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.flags = flags;
    m_items.append(item);
    // The returned reference points into m_items and holds only until another item is added, since
    // appending may reallocate the list.
    return m_items.last();
}

PageItem &Page::verticalText(const QPointF &bottomLeft, qreal length, qreal thickness, const QString &text,
                             const QFont &font)
{
    // Drawn in a rectangle turned about its top-left corner: the rectangle
    // starts at the bottom and runs upwards for `length`.
    PageItem &item = this->text(QRectF(bottomLeft, QSizeF(length, thickness)), text, font,
                                Qt::AlignLeft | Qt::AlignVCenter);
    item.rotation = 90;
    return item;
}

PageItem &Page::pageNumberText(const QRectF &rect, const QString &format, const QFont &font, int flags)
{
    PageItem &item = text(rect, format, font, flags);
    item.pageNumbers = true;
    return item;
}

PageItem &Page::line(const QPointF &from, const QPointF &to, qreal width)
{
    PageItem item;
    item.kind = PageItem::Kind::Line;
    // A line is kept as the rectangle from one end to the other, so its width or height may be
    // negative.
    item.rect = QRectF(from, to);
    item.penWidth = width;
    m_items.append(item);
    return m_items.last();
}

PageItem &Page::box(const QRectF &rect, qreal penWidth, const QColor &fill)
{
    PageItem item;
    item.kind = PageItem::Kind::Box;
    item.rect = rect;
    item.penWidth = penWidth;
    item.fill = fill;
    m_items.append(item);
    return m_items.last();
}

PageItem &Page::ellipse(const QRectF &rect, qreal penWidth, const QColor &fill)
{
    PageItem &item = box(rect, penWidth, fill);
    item.kind = PageItem::Kind::Ellipse;
    return item;
}

PageItem &Page::image(const QRectF &rect, const QImage &image, bool keepAspect)
{
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.rect = rect;
    item.image = image;
    item.keepAspect = keepAspect;
    m_items.append(item);
    return m_items.last();
}

void Page::checkBox(const QPointF &topLeft, qreal size, bool checked)
{
    const QRectF square(topLeft, QSizeF(size, size));
    box(square, 0.25);
    if (checked) {
        // The cross is inset a fifth of the size on each side: a 5 mm box gets a 3 mm cross
        // starting 1 mm in.
        const qreal inset = size * 0.2;
        const QRectF inner = square.adjusted(inset, inset, -inset, -inset);
        line(inner.topLeft(), inner.bottomRight(), 0.35);
        line(inner.bottomLeft(), inner.topRight(), 0.35);
    }
}

QStringList Page::texts() const
{
    QStringList result;
    for (const PageItem &item : m_items)
        if (item.kind == PageItem::Kind::Text)
            result.append(item.text);
    return result;
}

Page &ReportDocument::addPage()
{
    m_pages.append(Page());
    return m_pages.last();
}

void ReportDocument::resolvePageNumbers()
{
    const QString count = QString::number(m_pages.size());
    for (int i = 0; i < m_pages.size(); ++i) {
        for (PageItem &item : m_pages[i].items()) {
            if (!item.pageNumbers)
                continue;
            // Numbers are 1-based and the count is the number of pages at the time of the call, so
            // it has to run after the last page is added; clearing the flag keeps a second call
            // from touching the item again.
            item.text.replace(QLatin1String(PageNumberToken), QString::number(i + 1));
            item.text.replace(QLatin1String(PageCountToken), count);
            item.pageNumbers = false;
        }
    }
}

namespace {

// Metrics taken at a fixed printer resolution, so a layout made on one
// computer is the layout printed on another.
constexpr qreal MeasureDpi = 1200.0;

const QImage &measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // Dots per metre is dpi divided by 0.0254 metres per inch, about 47244 at 1200 dpi.
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

qreal toMm(qreal deviceUnits)
{
    // 1200 device units make one inch, 25.4 mm.
    return deviceUnits * 25.4 / MeasureDpi;
}

} // namespace

qreal textWidth(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font, &measureDevice());
    return toMm(metrics.horizontalAdvance(text));
}

qreal lineHeight(const QFont &font)
{
    const QFontMetricsF metrics(font, &measureDevice());
    return toMm(metrics.lineSpacing());
}

QStringList wrapLines(const QString &text, const QFont &font, qreal width)
{
    QStringList lines;
    QString normalized = text;
    // Carriage returns are dropped so "\r\n" line ends split like plain newlines.
    normalized.remove(QLatin1Char('\r'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(blanks, Qt::SkipEmptyParts);
        // An empty or blank paragraph still takes one empty line, so an empty text wraps to one
        // line and wrappedHeight gives one line height.
        if (words.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QString current;
        for (const QString &word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // Greedy fill: a word joins the line while the joined text fits; the first word always
            // goes in, so a word wider than width stands alone on its line.
            if (current.isEmpty() || textWidth(candidate, font) <= width) {
                current = candidate;
            } else {
                lines.append(current);
                current = word;
            }
        }
        lines.append(current);
    }
    return lines;
}

qreal wrappedHeight(const QString &text, const QFont &font, qreal width)
{
    return wrapLines(text, font, width).size() * lineHeight(font);
}

} // namespace zqx::report
