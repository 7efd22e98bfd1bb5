/*
 * Prints one address label, 2.625 by 1 inch with small margins, as four text lines of equal height
 * over the printable area.
 */
#include "correspondence/LabelPrint.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>

namespace zqx::correspondence {

QPageSize addressLabelSize()
{
    return QPageSize(QSizeF(2.625, 1.0), QPageSize::Inch, QStringLiteral("Address label"));
}

bool paintLabel(QPagedPaintDevice &device, const std::array<QString, 4> &lines)
{
    device.setPageSize(addressLabelSize());
    device.setPageMargins(QMarginsF(0.1, 0.05, 0.1, 0.05), QPageLayout::Inch);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QRectF area = painter.viewport();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    painter.setFont(font);
    // Each line gets a quarter of the viewport height; an empty string leaves its band blank.
    const qreal line = area.height() / 4.0;
    for (int i = 0; i < 4; ++i)
        painter.drawText(QRectF(area.left(), area.top() + i * line, area.width(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    // The label counts as printed only if the painter ends cleanly.
    return painter.end();
}

} // namespace zqx::correspondence
