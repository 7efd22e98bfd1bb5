/*
 * Keeps a picture, a colour and a style for an MDI area's workspace, and hands the area a
 * background image rendered at the viewport's size. Each setter and applySettings stores its value
 * and then calls refresh, which renders a fresh image. The viewport event filter re-renders on
 * every resize, so the background follows the viewport's size. WallpaperRect gives the
 * cover-and-centre placement that render draws the picture into.
 */
#include "shell/ui/Wallpaper.h"

#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QBrush>
#include <QEvent>
#include <QImageReader>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

namespace zqx::shell {

QRect WallpaperRect(QSize picture, QSize area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    const qint64 w = picture.width(), h = picture.height();
    const qint64 W = area.width(), H = area.height();
    // Picks the factor that makes the picture cover the area: for a 100x50 picture in a 200x200
    // area, 50*200 < 100*200, so s = 200/50 = 4, giving 400x200. The 64-bit products cannot
    // overflow for int sizes.
    const double s = h * W < w * H ? double(H) / double(h) : double(W) / double(w);
    const int dw = qRound(w * s);
    const int dh = qRound(h * s);
    // Negative offsets centre the overflow: (200 - 400) / 2 = -100 crops 100 pixels from each
    // side.
    return {int((W - dw) / 2), int((H - dh) / 2), dw, dh};
}

QColor ColorFromNumber(qint64 number)
{
    // For example, 255 gives pure red and 65280 (255 << 8) gives pure green.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

Wallpaper::Wallpaper(QMdiArea *area)
    : QObject(area)
    , m_area(area)
{
    area->viewport()->installEventFilter(this);
    refresh();
}

void Wallpaper::setPicture(const QImage &picture)
{
    // Converted once here, not on every paint.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    refresh();
}

bool Wallpaper::loadPicture(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    setPicture(image);
    return !image.isNull();
}

void Wallpaper::setStyle(BackgroundStyle style)
{
    m_style = style;
    refresh();
}

void Wallpaper::setColor(const QColor &color)
{
    // An invalid colour falls back to white rather than being stored.
    m_color = color.isValid() ? color : QColor(Qt::white);
    refresh();
}

void Wallpaper::applySettings()
{
    const QString section = QString::fromLatin1(RunTimeOptions);
    QVariant value;
    GetRegistryData(rrUser, section, QStringLiteral("BackgroundColor"), value);
    bool ok = false;
    // Only a value that exists and converts to an integer changes the colour; otherwise the
    // present one stays.
    if (const qint64 number = value.toLongLong(&ok); value.isValid() && ok)
        m_color = ColorFromNumber(number);
    value = QVariant();
    GetRegistryData(rrUser, section, QStringLiteral("Background Style"), value);
    // Any stored value but 1 means wallpaper.
    if (value.isValid())
        m_style = value.toInt() == 1 ? bsSolidColor : bsWallpaper;
    value = QVariant();
    GetRegistryData(rrUser, section, QStringLiteral("Background"), value);
    // An unreadable file clears the picture, leaving a white workspace in wallpaper style.
    if (value.isValid())
        loadPicture(value.toString()); // refreshes
    else
        refresh();
}

QImage Wallpaper::render(QSize size) const
{
    // At least 1x1 so the image is never null, while the placement below uses the real size and
    // draws nothing for an empty one.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    if (m_style == bsSolidColor) {
        image.fill(m_color);
        return image;
    }
    image.fill(Qt::white);
    const QRect target = WallpaperRect(m_picture.size(), size);
    if (!target.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }
    return image;
}

bool Wallpaper::eventFilter(QObject *watched, QEvent *event)
{
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize)
        refresh();
    // Never consumes the event, so the viewport still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void Wallpaper::refresh()
{
    // Once the area is destroyed the guarded pointer is null and nothing is rendered.
    if (!m_area)
        return;
    m_area->setBackground(QBrush(QPixmap::fromImage(render(m_area->viewport()->size()))));
}

} // namespace zqx::shell
