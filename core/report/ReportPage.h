#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

// The page model of every printed page of the suite: a document is a list of
// pages, a page a list of items placed in millimetres from the top-left corner
// of its printable area (inside the margins). Nothing here needs a window, so
// the rules libraries build their prints as documents and hand them to the
// renderer (PDF) or to the preview of core/ui (printer, screen).
namespace zqx::report {

// Paper, orientation and margins of a document.
struct PageSetup
{
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(12.7, 12.7, 12.7, 12.7); // millimetres
    QString documentName;

    QPageLayout layout() const;
    // The printable area's size in millimetres (the page less its margins).
    QSizeF contentSize() const;
};

// The texts of page numbers, filled when the document's pages are all known.
inline constexpr char PageNumberToken[] = "{page}";
inline constexpr char PageCountToken[] = "{pages}";

struct PageItem
{
    enum class Kind { Text, Line, Box, Ellipse, Image };
    Kind kind = Kind::Text;
    QRectF rect;              // millimetres; a line runs from topLeft to bottomRight
    QString text;
    QFont font;
    int flags = Qt::AlignLeft | Qt::AlignTop; // Qt::Alignment | Qt::TextWordWrap
    QColor color = Qt::black; // text and lines
    qreal penWidth = 0.25;    // millimetres; 0 draws no outline
    QColor fill;              // invalid: no fill
    Qt::PenStyle penStyle = Qt::SolidLine;
    qreal rotation = 0;       // degrees counter-clockwise, about the rect's top-left
    QImage image;
    bool keepAspect = true;
    bool pageNumbers = false; // text holds PageNumberToken / PageCountToken
};

class Page
{
public:
    // Text in a rectangle; `flags` are Qt alignment flags, with
    // Qt::TextWordWrap to break at blanks inside the rectangle's width.
    PageItem &text(const QRectF &rect, const QString &text, const QFont &font,
                   int flags = Qt::AlignLeft | Qt::AlignTop);
    // Text reading upwards (rotated 90 degrees counter-clockwise) whose
    // baseline starts at `bottomLeft`; `length` is the room along the text.
    PageItem &verticalText(const QPointF &bottomLeft, qreal length, qreal thickness, const QString &text,
                           const QFont &font);
    // Text whose "{page}" and "{pages}" become the page's number and the
    // document's page count.
    PageItem &pageNumberText(const QRectF &rect, const QString &format, const QFont &font,
                             int flags = Qt::AlignLeft | Qt::AlignTop);
    PageItem &line(const QPointF &from, const QPointF &to, qreal width = 0.25);
    PageItem &box(const QRectF &rect, qreal penWidth = 0.25, const QColor &fill = QColor());
    PageItem &ellipse(const QRectF &rect, qreal penWidth = 0.25, const QColor &fill = QColor());
    PageItem &image(const QRectF &rect, const QImage &image, bool keepAspect = true);
    // A check box of the paper forms: a square, crossed when checked.
    void checkBox(const QPointF &topLeft, qreal size, bool checked);

    void add(const PageItem &item) { m_items.append(item); }
    const QList<PageItem> &items() const { return m_items; }
    QList<PageItem> &items() { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // The texts of the page's text items in their order, for the callers that
    // check what a page says.
    QStringList texts() const;

private:
    QList<PageItem> m_items;
};

class ReportDocument
{
public:
    ReportDocument() = default;
    explicit ReportDocument(const PageSetup &setup) : m_setup(setup) {}

    PageSetup &setup() { return m_setup; }
    const PageSetup &setup() const { return m_setup; }

    Page &addPage();
    int pageCount() const { return int(m_pages.size()); }
    Page &page(int index) { return m_pages[index]; }
    const Page &page(int index) const { return m_pages.at(index); }
    const QList<Page> &pages() const { return m_pages; }

    // Fills the page-number texts of every page (called by the renderer; a
    // caller may call it to read the final texts).
    void resolvePageNumbers();

private:
    PageSetup m_setup;
    QList<Page> m_pages;
};

// Measuring text as the renderer will draw it, in millimetres; the same on
// every computer (it does not depend on the screen).
qreal textWidth(const QString &text, const QFont &font);
qreal lineHeight(const QFont &font);
// The height the text takes when broken at blanks into lines no wider than
// `width` (a word longer than the width keeps a line of its own).
qreal wrappedHeight(const QString &text, const QFont &font, qreal width);
// The lines the text breaks into at `width`: at its line breaks, then at
// blanks; a word wider than the width stays whole on its own line.
QStringList wrapLines(const QString &text, const QFont &font, qreal width);

// Conversions for callers that lay out in points or in 96-dpi screen pixels.
constexpr qreal mmPerPoint = 25.4 / 72.0;
constexpr qreal mmPerPixel96 = 25.4 / 96.0;

} // namespace zqx::report
