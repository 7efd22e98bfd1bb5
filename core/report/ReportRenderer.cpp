/*
 * Turns the millimetre page model into painter calls. renderDocument fills the page numbers,
 * applies the document's layout unless told not to, starts one painter on the device, and calls
 * renderPage once per page with the device's units per millimetre. renderPage scales each item's
 * millimetre geometry by that factor and hands it to the text, shape or image helper for its kind.
 * writePdf wraps renderDocument around a PDF writer, then checks that a non-empty file exists.
 */
#include "core/report/ReportRenderer.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace zqx::report {

namespace {

// Multiplies position and size by k. At 1200 dpi k is about 47.24, so a rect 10 mm wide becomes
// about 472 device units.
QRectF scaled(const QRectF &mm, qreal k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

QPen penFor(const PageItem &item, qreal k)
{
    // A width of zero or less gives no pen, so a box or ellipse with penWidth 0 shows only its
    // fill.
    if (item.penWidth <= 0)
        return Qt::NoPen;
    QPen pen(item.color);
    pen.setWidthF(item.penWidth * k);
    pen.setStyle(item.penStyle);
    return pen;
}

void drawText(QPainter &painter, const PageItem &item, qreal k)
{
    painter.setFont(item.font);
    painter.setPen(item.color);
    // A rotated item is drawn in a system moved to its scaled top-left corner, so its rect starts
    // at the origin and only its size is scaled. Qt turns clockwise for positive angles, hence the
    // negated rotation for counter-clockwise degrees.
    const QRectF rect = item.rotation == 0 ? scaled(item.rect, k) : QRectF(QPointF(0, 0), item.rect.size() * k);
    if (item.rotation != 0) {
        painter.save();
        painter.translate(item.rect.topLeft() * k);
        painter.rotate(-item.rotation);
    }
    // Vertical alignment is worked out by hand from the line count. With a 20 mm rect, three lines
    // of 5 mm and AlignVCenter, the first line starts 2.5 mm down (times k).
    if (item.flags & Qt::TextWordWrap) {
        // Broken here exactly as the layout measured it, so a band's height
        // and the drawn lines agree.
        const QStringList lines = wrapLines(item.text, item.font, item.rect.width());
        const qreal step = lineHeight(item.font) * k;
        // Each line gets only the horizontal alignment, since y already holds its vertical place.
        const int horizontal = item.flags & Qt::AlignHorizontal_Mask;
        qreal y = rect.top();
        if (item.flags & Qt::AlignVCenter)
            y += (rect.height() - step * lines.size()) / 2;
        else if (item.flags & Qt::AlignBottom)
            y += rect.height() - step * lines.size();
        for (const QString &line : lines) {
            painter.drawText(QRectF(rect.left(), y, rect.width(), step), horizontal | Qt::AlignTop, line);
            y += step;
        }
    } else {
        // TextDontClip lets text that is too long run past the rect instead of being cut off.
        painter.drawText(rect, item.flags | Qt::TextDontClip, item.text);
    }
    if (item.rotation != 0)
        painter.restore();
}

void drawImage(QPainter &painter, const PageItem &item, qreal k)
{
    if (item.image.isNull())
        return;
    QRectF target = scaled(item.rect, k);
    // Fits the image inside the rect and centres it. A 200×100 image in a 50×50 mm rect becomes
    // 50×25 mm, starting 12.5 mm down.
    if (item.keepAspect) {
        QSizeF size = QSizeF(item.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    painter.drawImage(target, item.image);
}

} // namespace

void renderPage(QPainter &painter, const Page &page, qreal k)
{
    for (const PageItem &item : page.items()) {
        // Each item is drawn between save and restore, so one item's pen, brush, font or rotation
        // never carries over to the next.
        painter.save();
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, item, k);
            break;
        case PageItem::Kind::Line:
            painter.setPen(penFor(item, k));
            painter.drawLine(item.rect.topLeft() * k, item.rect.bottomRight() * k);
            break;
        case PageItem::Kind::Box:
        case PageItem::Kind::Ellipse:
            painter.setPen(penFor(item, k));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == PageItem::Kind::Box)
                painter.drawRect(scaled(item.rect, k));
            else
                painter.drawEllipse(scaled(item.rect, k));
            break;
        case PageItem::Kind::Image:
            drawImage(painter, item, k);
            break;
        }
        painter.restore();
    }
}

bool renderDocument(ReportDocument &document, QPagedPaintDevice &device, bool applyLayout)
{
    // Runs before any drawing, so the "{page}" and "{pages}" tokens are already replaced.
    document.resolvePageNumbers();
    if (applyLayout)
        device.setPageLayout(document.setup().layout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // One factor from the horizontal logical dpi scales both axes.
    const qreal unitsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < document.pageCount(); ++i) {
        // The device starts with its first page when the painter begins, so only later pages need
        // newPage.
        if (i > 0)
            device.newPage();
        renderPage(painter, document.page(i), unitsPerMm);
    }
    return painter.end();
}

bool writePdf(ReportDocument &document, const QString &path, QString *error)
{
    // An empty document is refused before any writer is made.
    if (document.pageCount() == 0) {
        if (error)
            *error = QStringLiteral("The document has no page.");
        return false;
    }
    bool ok = false;
    {
        QPdfWriter writer(path);
        writer.setTitle(document.setup().documentName);
        writer.setCreator(QStringLiteral("ZQX"));
        ok = renderDocument(document, writer);
    }
    // Even when the painter ends cleanly, a missing or zero-byte file counts as failure.
    if (ok && (!QFileInfo::exists(path) || QFileInfo(path).size() == 0))
        ok = false;
    if (!ok && error)
        *error = QStringLiteral("Could not write the file \"%1\".").arg(path);
    return ok;
}

} // namespace zqx::report
