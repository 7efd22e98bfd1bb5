#pragma once
#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPdfDocument;
class QPdfView;
class QRubberBand;
class QScrollArea;
class QStackedWidget;

namespace zqx::documents::ui {

// The image view: one image at a zoom in percent, a selection drawn with the
// mouse (for cropping and "To Selection").
class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image); // keeps the zoom
    QImage image() const { return m_image; }
    void clear();

    double zoom() const { return m_zoom; }
    void setZoom(double percent);
    void fitBest();
    void fitWidth();
    void fitHeight();
    void setSmooth(bool on);
    bool smooth() const { return m_smooth; }

    bool hasSelection() const;
    QRect selection() const; // in image pixels
    void clearSelection();

Q_SIGNALS:
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    QScrollArea *m_scroll;
    QLabel *m_label;
    QRubberBand *m_band;
    QPoint m_origin;
    QImage m_image;
    double m_zoom = 100;
    bool m_smooth = true;
};

// The centre of the window: exactly one of the image view (with the page
// thumbnails of a TIFF beside it), the PDF view, or the note that the
// document is shown by an outside program.
class DocumentViewer : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { Nothing, Image, Tiff, Pdf, External };

    explicit DocumentViewer(QWidget *parent = nullptr);

    void clearAll();
    bool showImage(const QString &path);
    bool showTiff(const QString &path);
    bool showPdf(const QString &path);
    void showExternal();
    void showEmptyImage();

    Shown shown() const { return m_shown; }
    ImageView *imageView() const { return m_image; }
    QListWidget *pageThumbs() const { return m_thumbs; }
    QPdfDocument *pdfDocument() const { return m_pdf; }
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const;
    void selectPage(int page);
    // The page being shown (an image's only page).
    QImage currentImage() const;
    // Replaces the shown page after an edit.
    void replaceCurrentImage(const QImage &image);
    const QList<QImage> &pages() const { return m_pages; }

Q_SIGNALS:
    void imageChanged();

private:
    QStackedWidget *m_stack;
    QWidget *m_imagePage;
    QListWidget *m_thumbs;
    ImageView *m_image;
    QPdfView *m_pdfView;
    QPdfDocument *m_pdf;
    QLabel *m_external;
    QList<QImage> m_pages;
    Shown m_shown = Shown::Nothing;
};

} // namespace zqx::documents::ui
