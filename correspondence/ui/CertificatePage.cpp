// The frame of the certificate pages: tool bar, page panel and printing.
#include "CertificatePage.h"

#include "PrintOutput.h"

#include "core/app/MessageService.h"
#include "core/app/Utils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// Draws the 16-pixel check-box stamps: a white square with a one-pixel black box from (1,1) to
// (14,14) and, when ticked, a two-pixel tick from (4,8) down to (7,11) and up to (12,4).
QPixmap checkPicture(bool ticked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(1, 1, 13, 13);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    return pixmap;
}

} // namespace

// The two stamp labels sit hidden on the tool bar, not on the page panel, so they are never drawn
// as page controls; they only carry the pixmaps that renderOptions hands to the renderer.
CertificatePage::CertificatePage(const QString &objectName, const QString &caption, int pageWidth, QWidget *parent)
    : QDialog(parent)
    , m_pageWidth(pageWidth)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("pnlToolBar"));
    auto *bar = new QHBoxLayout(toolBar);
    m_preview = new QPushButton(QStringLiteral("Print Preview"), toolBar);
    m_preview->setObjectName(QStringLiteral("btnPrintPreview"));
    bar->addWidget(m_preview);
    m_ticked = new QLabel(toolBar);
    m_ticked->setObjectName(QStringLiteral("imgChkTRUE"));
    m_ticked->setPixmap(checkPicture(true));
    m_ticked->hide();
    m_empty = new QLabel(toolBar);
    m_empty->setObjectName(QStringLiteral("imgChkFalse"));
    m_empty->setPixmap(checkPicture(false));
    m_empty->hide();
    bar->addStretch();
    layout->addWidget(toolBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("pnlPage"));
    // The panel is fixed at 1056 pixels high, eleven inches at 96 per inch, and tinted light blue
    // on screen.
    m_page->setFixedSize(pageWidth, 1056);
    m_page->setAutoFillBackground(true);
    QPalette light = m_page->palette();
    light.setColor(QPalette::Window, QColor(0xF4, 0xF8, 0xFF));
    m_page->setPalette(light);
    m_scroll->setWidget(m_page);
    layout->addWidget(m_scroll, 1);
    // The window is 40 pixels wider than the page, so a 787-pixel page opens in an 827-pixel
    // window.
    resize(pageWidth + 40, 760);
    connect(m_preview, &QPushButton::clicked, this, [this] { printPreview(); });
}

RenderOptions CertificatePage::renderOptions() const
{
    RenderOptions o;
    o.ticked = m_ticked->pixmap();
    o.empty = m_empty->pixmap();
    return o;
}

QPicture CertificatePage::renderedPage() const
{
    return RenderPage(m_page, renderOptions());
}

bool CertificatePage::paintSheet(QPagedPaintDevice &device) const
{
    // The four margins go in left, top, right, bottom order, each 6.35 mm by default.
    return PaintPageOnSheet(device, m_page, renderOptions(), m_pageWidth, m_margins[0], m_margins[1], m_margins[2],
                            m_margins[3]);
}

bool CertificatePage::printPreview()
{
    // The palette is switched to white for the preview and put back on every path, a thrown
    // failure included, so the screen keeps its tint.
    const QPalette before = m_page->palette();
    QPalette white = before;
    white.setColor(QPalette::Window, Qt::white);
    m_page->setPalette(white);
    bool printed = false;
    try {
        printed = printOutput().preview(this, windowTitle(),
                                        [this](QPagedPaintDevice &device) { return paintSheet(device); });
    } catch (const std::exception &failure) {
        // A std::exception from the preview is shown to the user, and the method returns false
        // without the second message below.
        ZQXTaskDlg(QString::fromUtf8(failure.what()), mtError, tcbOk);
        m_page->setPalette(before);
        return false;
    }
    m_page->setPalette(before);
    // Once dropped without a word; now the user learns the page did not print.
    if (!printed)
        ZQXTaskDlg(QStringLiteral("The page could not be printed."), mtError, tcbOk);
    return printed;
}

QLabel *CertificatePage::addLabel(const QString &name, const QString &caption, int x, int y, int width, int height,
                                  int pointSize, bool bold)
{
    auto *label = new QLabel(caption, m_page);
    label->setObjectName(name);
    label->setGeometry(x, y, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLineEdit *CertificatePage::addEdit(const QString &name, int x, int y, int width, int maxLength)
{
    auto *edit = new QLineEdit(m_page);
    edit->setObjectName(name);
    // Edits are always 20 pixels high with an 8-point font; a maxLength of 0 or less keeps the
    // line edit's default limit.
    edit->setGeometry(x, y, width, 20);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    QFont font = edit->font();
    font.setPointSize(8);
    edit->setFont(font);
    return edit;
}

void CertificatePage::addBox(int x, int y, int width, int height)
{
    auto *box = new QFrame(m_page);
    box->setFrameShape(QFrame::Box);
    box->setGeometry(x, y, width, height);
    // lower() stacks the box beneath the controls already on the panel so it does not hide them on
    // screen.
    box->lower();
}

bool CompanyLetterFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The typed text is compared in capitals, so 'b' is accepted and inserted as 'B'.
    const QString text = key->text().toUpper();
    // Backspace, keys that give no text and Ctrl shortcuts return false so the edit handles them
    // as usual.
    if (key->key() == Qt::Key_Backspace || text.isEmpty() || key->modifiers().testFlag(Qt::ControlModifier))
        return false;
    if (text == QLatin1String(" "))
        return false;
    // The filter inserts the letter itself, in capitals, and consumes the event so the edit does
    // not add the lowercase original too; on a watched object that is not a line edit the key
    // passes through.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('A') && text.at(0) <= QLatin1Char('D')) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            edit->insert(text);
            return true;
        }
        return false;
    }
    // Any other key, digits and punctuation included, beeps and is swallowed.
    ErrorBeep();
    return true;
}

} // namespace zqx::correspondence::ui
