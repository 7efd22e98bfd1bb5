#pragma once
#include <QPicture>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QFont;
class QPagedPaintDevice;
class QPainter;
class QWidget;

// The one renderer of the certificate, evidence and lender pages: the page
// panel's controls drawn one by one into a vector picture, which then fills
// a portrait letter sheet.
namespace zqx::correspondence::ui {

// Whether `text` must be drawn as the rows put into `rows` (filled only when
// true): a text with line feeds is cut at them; a text wider than `width`
// is broken greedily after the longest blank-ended prefix that fits. A word
// wider than the width is kept whole on its own row and the wrapping goes on
// after it.
bool NeedsWordwrap(const QString &text, int width, QStringList &rows, const QFont &font);

struct RenderOptions
{
    QPixmap ticked; // stamped for a ticked check box
    QPixmap empty;  // stamped for an unticked one
    int memoRowExtra = 0; // extra pixels between memo rows (the lender page: 3)
};

// Draws the direct children of `page` (in child order) into a picture in
// the page's pixel coordinates. A label captioned exactly "Version:" is left
// out; a label whose name holds "VERTICAL" is drawn turned upwards.
QPicture RenderPage(QWidget *page, const RenderOptions &options);
// The same drawing on any painter, in page pixels.
void RenderPageOn(QPainter &painter, QWidget *page, const RenderOptions &options);

// Fills one portrait letter page of `device` with the page, scaled to the
// printable area (the page `pagePixels` wide) within the margins in mm.
bool PaintPageOnSheet(QPagedPaintDevice &device, QWidget *page, const RenderOptions &options, int pagePixels,
                      double leftMm, double topMm, double rightMm, double bottomMm);

} // namespace zqx::correspondence::ui
