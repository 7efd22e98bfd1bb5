// Draws a certificate page control by control, the way it looks on screen,
// into a vector picture that prints sharp at any resolution.
#include "CertificateRenderer.h"

#include "core/ui/FormHelpers.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace zqx::correspondence::ui {

namespace {

int textWidth(const QFontMetrics &metrics, const QString &text)
{
    return metrics.horizontalAdvance(text);
}

} // namespace

bool NeedsWordwrap(const QString &text, int width, QStringList &rows, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int measured = textWidth(metrics, text);
    QString rest = text.trimmed();
    if (rest.contains(QLatin1Char('\n'))) {
        rows.clear();
        for (QString row : rest.split(QLatin1Char('\n')))
            rows << row.remove(QLatin1Char('\r'));
        return true;
    }
    if (measured <= width)
        return false;
    rows.clear();
    qsizetype n = rest.size();
    while (n > 0) {
        // The longest prefix ending in a blank that fits, blank included.
        if (rest.at(n - 1) == QLatin1Char(' ') && textWidth(metrics, rest.left(n)) < width) {
            rows << rest.left(n).trimmed();
            rest = rest.mid(n - 1).trimmed();
            n = rest.size();
            continue;
        }
        --n;
        if (n == 0 && !rest.isEmpty()) {
            // Not even the first word fits: it goes whole on a row of its
            // own and the wrapping goes on after it, instead of leaving the
            // rest of the text on one overflowing row.
            qsizetype blank = rest.indexOf(QLatin1Char(' '));
            if (blank < 0)
                break;
            rows << rest.left(blank);
            rest = rest.mid(blank).trimmed();
            n = rest.size();
        }
    }
    if (!rest.isEmpty()) {
        if (!rows.isEmpty()) {
            const QString joined = rows.last().trimmed() + QLatin1Char(' ') + rest;
            if (textWidth(metrics, joined) < width) {
                rows.last() = joined;
                return true;
            }
        }
        rows << rest;
    }
    return true;
}

namespace {

// The indent of a control's text: half its font size in points.
int indentOf(const QFont &font)
{
    const int points = font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
    return points / 2;
}

// The font sized in page pixels, so that any printer's resolution leaves
// the text exactly as large as on the page panel.
QFont pageFont(const QFont &font)
{
    QFont sized = font;
    sized.setPixelSize(QFontInfo(font).pixelSize());
    return sized;
}

void drawText(QPainter &p, const QString &text, const QFont &font, int x, int y, int width, int rowExtra)
{
    p.setFont(pageFont(font));
    const QFontMetrics metrics(font);
    const int left = x + indentOf(font);
    QStringList rows;
    if (NeedsWordwrap(text, width, rows, font)) {
        int top = y;
        for (const QString &row : rows) {
            p.drawText(left, top + metrics.ascent(), row);
            top += qAbs(metrics.height()) + rowExtra;
        }
    } else {
        p.drawText(left, y + metrics.ascent(), text);
    }
}

} // namespace

QPicture RenderPage(QWidget *page, const RenderOptions &options)
{
    QPicture picture;
    if (!page)
        return picture;
    QPainter p(&picture);
    RenderPageOn(p, page, options);
    p.end();
    return picture;
}

void RenderPageOn(QPainter &p, QWidget *page, const RenderOptions &options)
{
    // Shown from the top whatever the user scrolled to.
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            area->verticalScrollBar()->setValue(0);
            area->horizontalScrollBar()->setValue(0);
            break;
        }
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    for (QObject *child : page->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        const int y = w->y();
        const int x = w->x() + 4;
        if (auto *check = qobject_cast<QCheckBox *>(w)) {
            p.drawPixmap(x, y, check->isChecked() ? options.ticked : options.empty);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (!label->pixmap().isNull()) {
                p.drawPixmap(label->geometry(), label->pixmap());
                continue;
            }
            const QString caption = label->text();
            if (caption == QLatin1String("Version:"))
                continue;
            if (label->objectName().toUpper().contains(QLatin1String("VERTICAL"))) {
                p.setFont(pageFont(label->font()));
                AngleTextOut(p, caption, x, 90, w->y() + w->height());
                continue;
            }
            if (label->frameShape() == QFrame::Box && caption.isEmpty()) {
                p.drawRect(x, y, w->width(), w->height());
                continue;
            }
            drawText(p, caption, label->font(), x, y, w->width(), 0);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            drawText(p, memo->toPlainText(), memo->font(), x, y, w->width(), options.memoRowExtra);
        } else if (auto *rich = qobject_cast<QTextEdit *>(w)) {
            drawText(p, rich->toPlainText(), rich->font(), x, y, w->width(), options.memoRowExtra);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            drawText(p, edit->text(), edit->font(), x, y, w->width(), 0);
        } else if (auto *frame = qobject_cast<QFrame *>(w); frame && frame->frameShape() == QFrame::Box) {
            p.drawRect(x, y, w->width(), w->height());
        }
    }
    p.restore();
}

bool PaintPageOnSheet(QPagedPaintDevice &device, QWidget *page, const RenderOptions &options, int pagePixels,
                      double leftMm,
                      double topMm, double rightMm, double bottomMm)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(leftMm, topMm, rightMm, bottomMm), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&device))
        return false;
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int sourceWidth = qMax(pagePixels, page->width());
    const int sourceHeight = qMax(1, page->height());
    // The whole page on the sheet, its aspect kept.
    const double scale = qMin(double(printable.width()) / sourceWidth, double(printable.height()) / sourceHeight);
    p.scale(scale, scale);
    RenderPageOn(p, page, options);
    return p.end();
}

} // namespace zqx::correspondence::ui
