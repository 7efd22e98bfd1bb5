/*
 * Displays one document at a time in a stacked widget whose pages are a blank widget, an image
 * page (thumbnail list beside an ImageView), a PDF view and a red notice for files opened in an
 * external application. Each show call first runs clearAll, which empties the pages, thumbnails,
 * image and PDF and returns to the blank page, then picks a page and records the kind shown in
 * m_shown. ImageView scales its stored image by a percentage zoom into a label inside a scroll
 * area, and turns a dragged rubber band into a rectangle in image pixels. Paging through TIFF
 * thumbnails and replacing the current image both restore the zoom that was in effect before.
 */
#include "DocumentViewer.h"

#include "documents/TiffFile.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QRubberBand>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

namespace zqx::documents::ui {

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_label(new QLabel)
    , m_band(nullptr)
{
    setObjectName(QStringLiteral("ImageEnView1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_label->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_label);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    QPalette p = m_scroll->palette();
    p.setColor(QPalette::Dark, QColor(192, 192, 192)); // silver
    m_scroll->setPalette(p);
    m_band = new QRubberBand(QRubberBand::Rectangle, m_label);
    m_label->installEventFilter(this);
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    clearSelection();
    render();
}

void ImageView::clear()
{
    m_image = QImage();
    clearSelection();
    render();
}

void ImageView::setZoom(double percent)
{
    // Zoom is held between 1 and 5000 percent, so the fit methods below can never produce a zero
    // or runaway scale.
    m_zoom = qBound(1.0, percent, 5000.0);
    render();
}

void ImageView::fitBest()
{
    if (m_image.isNull())
        return;
    const QSize view = m_scroll->viewport()->size();
    // The smaller ratio wins so the whole page fits: a 1600x2400 image in an 800x600 viewport
    // gives 50 and 25, so the zoom is 25 percent.
    setZoom(qMin(view.width() * 100.0 / m_image.width(), view.height() * 100.0 / m_image.height()));
}

void ImageView::fitWidth()
{
    if (!m_image.isNull())
        setZoom(m_scroll->viewport()->width() * 100.0 / m_image.width());
}

void ImageView::fitHeight()
{
    if (!m_image.isNull())
        setZoom(m_scroll->viewport()->height() * 100.0 / m_image.height());
}

void ImageView::setSmooth(bool on)
{
    m_smooth = on;
    render();
}

bool ImageView::hasSelection() const
{
    // A plain click leaves a band of about zero size; bands of 2 pixels or less in either
    // direction count as no selection.
    return m_band->isVisible() && m_band->width() > 2 && m_band->height() > 2;
}

QRect ImageView::selection() const
{
    if (!hasSelection())
        return {};
    // The band lives in zoomed label pixels, so dividing by the zoom factor maps it back to image
    // pixels: at 200 percent a band at (100,50) sized 40x20 becomes (50,25) sized 20x10, then it
    // is clipped to the image.
    const double f = m_zoom / 100.0;
    const QRect r = m_band->geometry();
    return QRect(int(r.x() / f), int(r.y() / f), int(r.width() / f), int(r.height() / f)).intersected(m_image.rect());
}

void ImageView::clearSelection()
{
    // The signal fires only when a visible band is hidden, so clearing with no selection stays
    // silent.
    if (m_band->isVisible()) {
        m_band->hide();
        Q_EMIT selectionChanged();
    }
}

void ImageView::render()
{
    if (m_image.isNull()) {
        m_label->setPixmap(QPixmap());
        m_label->resize(0, 0);
        return;
    }
    // Each side is at least one pixel: a 3-pixel-wide image at 10 percent gives 0.3, truncated to
    // 0, raised to 1.
    const QSize size(qMax(1, int(m_image.width() * m_zoom / 100.0)), qMax(1, int(m_image.height() * m_zoom / 100.0)));
    // Scaling always starts from the full-size m_image, so repeated zoom changes do not compound
    // quality loss.
    m_label->setPixmap(QPixmap::fromImage(
        m_image.scaled(size, Qt::IgnoreAspectRatio, m_smooth ? Qt::SmoothTransformation : Qt::FastTransformation)));
    m_label->resize(size);
}

bool ImageView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false in every case lets the label still receive the mouse events after the band
    // is updated.
    if (watched != m_label || m_image.isNull())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_origin = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_band->setGeometry(QRect(m_origin, QSize()));
        m_band->show();
    } else if (event->type() == QEvent::MouseMove && m_band->isVisible()) {
        m_band->setGeometry(QRect(m_origin, static_cast<QMouseEvent *>(event)->position().toPoint()).normalized());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A release with too small a band hides it but still emits selectionChanged, so listeners
        // learn the selection is gone.
        if (!hasSelection())
            m_band->hide();
        Q_EMIT selectionChanged();
    }
    return false;
}

DocumentViewer::DocumentViewer(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedWidget(this))
    , m_imagePage(new QWidget)
    , m_thumbs(new QListWidget)
    , m_image(new ImageView)
    , m_pdfView(new QPdfView)
    , m_pdf(new QPdfDocument(this))
    , m_external(new QLabel(QStringLiteral("Display in external application")))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_thumbs->setObjectName(QStringLiteral("iemvPageThumbs"));
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setFlow(QListView::TopToBottom);
    m_thumbs->setIconSize(QSize(100, 120));
    m_thumbs->setFixedWidth(120);
    m_thumbs->setMovement(QListView::Static);
    auto *imageLayout = new QHBoxLayout(m_imagePage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addWidget(m_thumbs);
    imageLayout->addWidget(m_image, 1);
    m_pdfView->setObjectName(QStringLiteral("pnlViewPDF"));
    m_pdfView->setDocument(m_pdf);
    m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_external->setObjectName(QStringLiteral("lblExternalAppWarning"));
    m_external->setAlignment(Qt::AlignCenter);
    m_external->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Index 0 is the blank page that clearAll returns to with setCurrentIndex(0).
    m_stack->addWidget(new QWidget);
    m_stack->addWidget(m_imagePage);
    m_stack->addWidget(m_pdfView);
    m_stack->addWidget(m_external);
    connect(m_thumbs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_pages.size())
            return;
        // Paging keeps the zoom the user chose.
        const double zoom = m_image->zoom();
        m_image->setImage(m_pages.at(row));
        m_image->setZoom(zoom);
    });
    clearAll();
}

void DocumentViewer::clearAll()
{
    m_pages.clear();
    m_thumbs->clear();
    m_thumbs->hide();
    m_image->clear();
    m_pdf->close();
    m_stack->setCurrentIndex(0);
    m_shown = Shown::Nothing;
}

bool DocumentViewer::showImage(const QString &path)
{
    clearAll();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The image page and Shown::Image are set before checking the read, so a file that fails to
    // decode still shows an empty image page and the call returns false.
    m_stack->setCurrentWidget(m_imagePage);
    m_shown = Shown::Image;
    if (image.isNull())
        return false;
    m_pages = {image};
    const double zoom = m_image->zoom();
    m_image->setImage(image);
    m_image->setZoom(zoom);
    return true;
}

bool DocumentViewer::showTiff(const QString &path)
{
    clearAll();
    m_stack->setCurrentWidget(m_imagePage);
    m_shown = Shown::Tiff;
    QString error;
    m_pages = ReadTiffPages(path, &error);
    // With no pages the image page stays empty, thumbnails stay hidden and m_shown remains Tiff.
    if (m_pages.isEmpty())
        return false;
    for (int i = 0; i < m_pages.size(); ++i) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(m_pages.at(i).scaled(100, 120, Qt::KeepAspectRatio,
                                                                                        Qt::SmoothTransformation))),
                                         QString::number(i + 1));
        m_thumbs->addItem(item);
    }
    m_thumbs->show();
    const double zoom = m_image->zoom();
    // Selecting row 0 fires the currentRowChanged handler above, which loads the first page into
    // the image view.
    m_thumbs->setCurrentRow(0);
    m_image->setZoom(zoom);
    return true;
}

bool DocumentViewer::showPdf(const QString &path)
{
    clearAll();
    m_shown = Shown::Pdf;
    // Shown straight from the document folder: no copy lands in a shared
    // temporary folder, and no stale copy of another file is ever shown.
    const bool ok = m_pdf->load(path) == QPdfDocument::Error::None;
    // The PDF page is shown whether or not the load succeeded; the result is only reported.
    m_stack->setCurrentWidget(m_pdfView);
    return ok;
}

void DocumentViewer::showExternal()
{
    clearAll();
    m_shown = Shown::External;
    m_stack->setCurrentWidget(m_external);
}

// m_shown stays Nothing here, so currentPage returns 0 and selectPage does nothing.
void DocumentViewer::showEmptyImage()
{
    clearAll();
    m_stack->setCurrentWidget(m_imagePage);
}

int DocumentViewer::currentPage() const
{
    // For a TIFF this is the thumbnail row, which can be -1 when no row is selected; every other
    // kind reports page 0.
    return m_shown == Shown::Tiff ? m_thumbs->currentRow() : 0;
}

void DocumentViewer::selectPage(int page)
{
    if (m_shown == Shown::Tiff)
        m_thumbs->setCurrentRow(page);
}

QImage DocumentViewer::currentImage() const
{
    return m_image->image();
}

void DocumentViewer::replaceCurrentImage(const QImage &image)
{
    const int page = currentPage();
    // For a single image this replaces page 0; with no stored pages nothing is kept, yet the view
    // still shows the new image.
    if (page >= 0 && page < m_pages.size())
        m_pages[page] = image;
    const double zoom = m_image->zoom();
    m_image->setImage(image);
    m_image->setZoom(zoom);
    // The thumbnail is rebuilt at the same 100x120 bound used when the TIFF was loaded.
    if (m_shown == Shown::Tiff && m_thumbs->item(page))
        m_thumbs->item(page)->setIcon(
            QIcon(QPixmap::fromImage(image.scaled(100, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    // Emitted on every call, including when no page was stored.
    Q_EMIT imageChanged();
}

} // namespace zqx::documents::ui
