/*
 * Checks the workspace wallpaper. WallpaperRect works out where a picture is drawn so that it
 * covers the area and stays centred. A Wallpaper attached to a QMdiArea paints either that picture
 * or a solid colour into the viewport. Its style, colour and picture file are taken from the
 * registry when applySettings runs.
 */
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "shell/ui/Wallpaper.h"

#include <QMdiArea>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;

namespace {

// Left half red, right half blue; top row green, so cropping shows.
QImage twoColourPicture(QSize size)
{
    // Blue is the fill, red is painted over the left half, then green over the top row. This order
    // keeps the green row across both halves.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    p.fillRect(0, 0, size.width(), 1, Qt::green);
    return image;
}

} // namespace

class TestWallpaper : public QObject
{
    Q_OBJECT

private slots:
    void pictureCoversTheWorkspaceCentred_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QRect>("target");
        // The aspect ratios match, so the picture simply doubles and fills the area exactly.
        QTest::newRow("same aspect") << QSize(200, 100) << QSize(400, 200) << QRect(0, 0, 400, 200);
        // Cover scale is max(400/200, 400/100) = 4, giving 800×400. The x offset is (400 − 800) /
        // 2 = −200.
        QTest::newRow("taller workspace crops the sides") << QSize(200, 100) << QSize(400, 400)
                                                           << QRect(-200, 0, 800, 400);
        // Cover scale is max(300/100, 100/100) = 3, giving 300×300. The y offset is (100 − 300) /
        // 2 = −100.
        QTest::newRow("wider workspace crops top and bottom") << QSize(100, 100) << QSize(300, 100)
                                                              << QRect(0, -100, 300, 300);
        // Scale 1.01 gives 101×101, and (100 − 101) / 2 truncates to 0 instead of −1.
        QTest::newRow("odd offset halved toward zero") << QSize(100, 100) << QSize(101, 100)
                                                       << QRect(0, 0, 101, 101);
        // An empty picture size yields an empty rectangle, meaning nothing to draw.
        QTest::newRow("no picture") << QSize() << QSize(300, 100) << QRect();
    }

    void pictureCoversTheWorkspaceCentred()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QRect, target);
        QCOMPARE(WallpaperRect(picture, area), target);
    }

    void workspacePaintsThePictureOrTheSolidColour()
    {
        QMdiArea area;
        area.resize(400, 400);
        Wallpaper wallpaper(&area);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Checks are made in viewport coordinates, since the wallpaper paints the viewport and not
        // the area's frame.
        const QSize size = area.viewport()->size();

        // Nothing loaded: white.
        QCOMPARE(area.viewport()->grab().toImage().pixel(5, 5), qRgb(255, 255, 255));

        wallpaper.setPicture(twoColourPicture({200, 100}));
        QImage shown = area.viewport()->grab().toImage();
        const int middle = size.width() / 2;
        // The picture is centred, so its red/blue seam falls on the viewport's middle: 10 pixels
        // either side must show each colour.
        QCOMPARE(QColor(shown.pixel(middle - 10, size.height() / 2)), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(middle + 10, size.height() / 2)), QColor(Qt::blue));

        // The solid style fills the workspace with the colour, picture or not.
        wallpaper.setColor(ColorFromNumber(15780518));
        wallpaper.setStyle(bsSolidColor);
        shown = area.viewport()->grab().toImage();
        // Both the centre and a corner must be the colour, so the loaded picture no longer shows
        // anywhere.
        QCOMPARE(QColor(shown.pixel(middle, size.height() / 2)), QColor(0xA6, 0xCA, 0xF0));
        QCOMPARE(QColor(shown.pixel(1, 1)), QColor(0xA6, 0xCA, 0xF0));
    }

    void settingsChooseStyleColourAndPicture()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ZQXPIC01.bmp"));
        QVERIFY(twoColourPicture({64, 64}).save(file));
        const QString section = QString::fromLatin1(RunTimeOptions);
        SetRegistryData(rrUser, section, QStringLiteral("Background"), file, rdString);
        // Style 1 selects the solid colour even though a picture file is also named.
        SetRegistryData(rrUser, section, QStringLiteral("Background Style"), 1, rdInteger);
        // The colour is stored as text, and the comparison below expects it to read back as pure
        // red.
        SetRegistryData(rrUser, section, QStringLiteral("BackgroundColor"), QStringLiteral("255"), rdString);

        QMdiArea area;
        area.resize(300, 300);
        Wallpaper wallpaper(&area);
        wallpaper.applySettings();
        QCOMPARE(wallpaper.style(), bsSolidColor);
        QCOMPARE(wallpaper.color(), QColor(Qt::red));
        // The picture is still loaded while the solid style is in force, so switching style later
        // needs no reload.
        QCOMPARE(wallpaper.picture().size(), QSize(64, 64));
        QCOMPARE(QColor(wallpaper.render({50, 50}).pixel(25, 25)), QColor(Qt::red));

        SetRegistryData(rrUser, section, QStringLiteral("Background Style"), 0, rdInteger);
        wallpaper.applySettings();
        // Rendering at the picture's own size means scale 1 and no crop, so pixels land where they
        // were painted.
        const QImage picture = wallpaper.render({64, 64});
        QCOMPARE(QColor(picture.pixel(60, 30)), QColor(Qt::blue));
        // The green top row at y = 0 proves that nothing was cropped off or shifted vertically.
        QCOMPARE(QColor(picture.pixel(30, 0)), QColor(Qt::green));
    }
};

ZQX_TEST_CLASS(TestWallpaper)
#include "tst_wallpaper.moc"
