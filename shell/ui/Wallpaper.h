#pragma once
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class QMdiArea;

// The workspace behind the screens: a wallpaper picture or a solid colour.
//
// The picture is scaled, keeping its aspect, until it covers the whole
// workspace and centred, so a workspace wider than the picture crops its top
// and bottom equally and a taller one its sides. The workspace's background
// is rendered once per size or picture change and handed to the area as its
// background, so painting never converts or rescales the picture.
namespace zqx::shell {

enum BackgroundStyle : int {
    bsWallpaper = 0,  // "Background Style" 0
    bsSolidColor = 1, // "Background Style" 1: "BackgroundColor" fills the workspace
};

// The rectangle the picture is drawn into inside a workspace of `area`:
// scale s = H / h when h * W < w * H, else W / w; offsets halved toward zero.
// Empty when either size is empty.
QRect WallpaperRect(QSize picture, QSize area);

// A stored colour number (red in the low byte, then green, then blue).
QColor ColorFromNumber(qint64 number);

class Wallpaper : public QObject
{
public:
    explicit Wallpaper(QMdiArea *area);

    // The picture; a null image leaves the workspace white.
    void setPicture(const QImage &picture);
    // Loads the picture from a file; false (and no picture) when it cannot be read.
    bool loadPicture(const QString &path);
    void setStyle(BackgroundStyle style);
    void setColor(const QColor &color);

    BackgroundStyle style() const { return m_style; }
    QColor color() const { return m_color; }
    const QImage &picture() const { return m_picture; }

    // "Background Style", "Background" and "BackgroundColor" of
    // "Run-Time Options"; missing values keep the present ones.
    void applySettings();

    // The workspace's background as it is painted, for a workspace of `size`.
    QImage render(QSize size) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    QPointer<QMdiArea> m_area;
    QImage m_picture;
    BackgroundStyle m_style = bsWallpaper;
    QColor m_color = Qt::white;
};

} // namespace zqx::shell
