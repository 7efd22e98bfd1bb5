#pragma once
#include "CertificateRenderer.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The frame every certificate and evidence page shares: a tool bar with
// "Print Preview", a scrolling box holding the page panel, and the printing
// of that panel through the one renderer.
namespace zqx::correspondence::ui {

class CertificatePage : public QDialog
{
    Q_OBJECT
public:
    // pageWidth in pixels at 96 per inch (787, the lender letter 764).
    CertificatePage(const QString &objectName, const QString &caption, int pageWidth, QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }
    QPushButton *printPreviewButton() const { return m_preview; }

    // The page as the renderer draws it.
    QPicture renderedPage() const;
    // Draws the page on a letter sheet in portrait.
    bool paintSheet(QPagedPaintDevice &device) const;
    // "Print Preview": the page on white, drawn and previewed; a failure is
    // reported and the window stays open for another try.
    bool printPreview();

    // Page controls at their places on the page panel.
    QLabel *addLabel(const QString &name, const QString &caption, int x, int y, int width, int height = 16,
                     int pointSize = 8, bool bold = false);
    QLineEdit *addEdit(const QString &name, int x, int y, int width, int maxLength = 0);
    void addBox(int x, int y, int width, int height);

protected:
    RenderOptions renderOptions() const;

    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_preview = nullptr;
    QLabel *m_ticked = nullptr;
    QLabel *m_empty = nullptr;
    int m_pageWidth = 787;
    double m_margins[4] = {6.35, 6.35, 6.35, 6.35}; // left, top, right, bottom in mm
};

// The company-letter edits take A to D only (typed in either case, shown in
// capitals), backspace and blank; any other key is refused with a beep.
class CompanyLetterFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zqx::correspondence::ui
