/*
 * A message bar that grows upward from the bottom edge of a followed area. ShowInfoBarSimple sets
 * the colours and text, measures the wrapped height, starts an expand animation and plays the
 * chime. The animation timer steps the height along an eased curve; after expanding, an auto-hide
 * timer runs unless the pointer is over the bar. Entering the bar or one of its parts stops that
 * timer, and leaving restarts it. A finished collapse hides the bar and clears its tag, while the
 * event filter keeps the bounds in step with the followed area's size, position and scroll bar.
 */
#include "shell/ui/InfoBar.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#ifdef ZQX_HAVE_MULTIMEDIA
#include <QSoundEffect>
#include <QUrl>
#endif

#include <algorithm>
#include <cmath>

namespace zqx::shell {

double EaseInOutCubic(double t)
{
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

void PlaySoundFile(const QString &file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
#ifdef ZQX_HAVE_MULTIMEDIA
    // One shared sound effect is created on first use and kept, so each new file replaces the
    // previous source. Without multimedia support, only the file check runs.
    static QSoundEffect *effect = nullptr;
    if (!effect)
        effect = new QSoundEffect;
    effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    effect->play();
#endif
}

InfoBar::InfoBar(QWidget *parent)
    : QFrame(parent)
    , m_player(PlaySoundFile)
{
    setObjectName(QStringLiteral("pnlInfoBar"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo->setTextFormat(Qt::PlainText);
    row->addWidget(lblInfo, 1);

    pnlInfoButtons = new QFrame(this);
    pnlInfoButtons->setObjectName(QStringLiteral("pnlInfoButtons"));
    pnlInfoButtons->setFixedWidth(110);
    auto *buttons = new QHBoxLayout(pnlInfoButtons);
    buttons->setContentsMargins(6, 6, 3, 6);
    btnInfoOK = new QPushButton(QStringLiteral("OK"), pnlInfoButtons);
    btnInfoOK->setObjectName(QStringLiteral("btnInfoOK"));
    btnInfoOK->setFixedHeight(25);
    btnInfoOK->hide();
    buttons->addWidget(btnInfoOK, 1, Qt::AlignTop);
    btnInfoClose = new QToolButton(pnlInfoButtons);
    btnInfoClose->setObjectName(QStringLiteral("btnInfoClose"));
    btnInfoClose->setText(QStringLiteral("X"));
    btnInfoClose->setFixedSize(25, 24);
    btnInfoClose->setAutoRaise(true);
    QFont xf = btnInfoClose->font();
    xf.setPixelSize(17);
    btnInfoClose->setFont(xf);
    btnInfoClose->setStyleSheet(QStringLiteral("QToolButton { color: black; font-weight: normal; }"
                                               "QToolButton:hover { background: red; color: white; "
                                               "font-weight: bold; }"));
    buttons->addWidget(btnInfoClose, 0, Qt::AlignRight | Qt::AlignTop);
    row->addWidget(pnlInfoButtons);
    // The hide timer is stopped first so it cannot start a second collapse while this one runs.
    connect(btnInfoClose, &QToolButton::clicked, this, [this] {
        m_hide->stop();
        DismissInfoBar();
    });
    // Filtering the bar's own parts lets Enter events on them count as hovering the bar, in
    // eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(lblInfo), static_cast<QWidget *>(pnlInfoButtons),
                       static_cast<QWidget *>(btnInfoOK), static_cast<QWidget *>(btnInfoClose)})
        w->installEventFilter(this);

    m_anim = new QTimer(this);
    m_anim->setObjectName(QStringLiteral("tmrInfoAnim"));
    // The animation timer fires every 14 ms, and each tick recomputes the height from elapsed time
    // rather than counting ticks.
    m_anim->setInterval(14);
    connect(m_anim, &QTimer::timeout, this, &InfoBar::tmrInfoAnimTimer);
    m_hide = new QTimer(this);
    m_hide->setObjectName(QStringLiteral("tmrInfoHide"));
    m_hide->setSingleShot(true);
    connect(m_hide, &QTimer::timeout, this, &InfoBar::tmrInfoHideTimer);
    hide();
}

QString InfoBar::text() const
{
    return lblInfo->text();
}

int InfoBar::CalcWrappedTextHeight(const QString &text, int width) const
{
    const QFontMetrics metrics(lblInfo->font());
    // The width is held at least 1, and the height limit of 100000 is large enough that the text
    // is never cut off while measuring.
    return metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text).height();
}

void InfoBar::ShowInfoBarSimple(const QString &text, bool /*showOk*/, int displayMs, int tag,
                                const QColor &background, const QColor &textColour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, textColour);
    setPalette(p);
    lblInfo->setPalette(p);
    // The OK button is always hidden here, whatever showOk says.
    btnInfoOK->setVisible(false);
    btnInfoClose->setVisible(true);
    // The bar's texts use "\r\n" or "\r" for their lines.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblInfo->setText(shown);
    m_tag = tag;
    UpdateInfoBarBounds();
    // The wrap width is the area width less the scroll bar, 2 pixels, the 110-pixel button panel
    // and the padding on both sides, and never below 10.
    const int wrap = std::max(10, m_area.width() - m_scrollBarWidth - 2 - pnlInfoButtons->width() - 2 * Padding);
    int h = CalcWrappedTextHeight(shown, wrap);
    // The hidden OK button still reports its fixed height of 25. Text 20 pixels high therefore
    // becomes 25, then 25 plus twice the padding, clamped to between 40 and 150.
    h = std::max(h, std::max(btnInfoOK->height(), btnInfoClose->height() + 1));
    h = std::clamp(h + 2 * Padding, 40, 150);
    m_targetH = h;
    m_autoHideMs = displayMs;
    show();
    raise();
    // The animation starts from the current height, so a new message arriving during a collapse
    // grows again from where the bar stands.
    StartInfoBarAnim(Expanding, m_targetH);
    if (m_player)
        m_player(m_chimeFile);
}

void InfoBar::StartInfoBarAnim(State state, int targetHeight)
{
    m_anim->stop();
    m_hide->stop();
    m_animStartH = m_height;
    m_animEndH = targetHeight;
    m_animClock.start();
    m_state = state;
    m_anim->start();
}

void InfoBar::tmrInfoAnimTimer()
{
    // An invalidated clock counts as finished, which is how finishAnimation forces the last step.
    const qint64 elapsed = m_animClock.isValid() ? m_animClock.elapsed() : AnimationMs;
    const double t = elapsed >= AnimationMs ? 1.0 : double(elapsed) / AnimationMs;
    const double e = EaseInOutCubic(t);
    // Starting at 0 toward 60 with t = 0.25, the eased 0.0625 gives 3.75, which rounds to 4.
    const int h = m_animStartH + int(std::lround((m_animEndH - m_animStartH) * e));
    if (h != m_height)
        applyHeight(h);
    if (t < 1.0)
        return;
    m_anim->stop();
    if (m_state == Expanding) {
        m_state = Shown;
        // When the expansion ends under the pointer, no auto-hide starts until the pointer leaves.
        if (m_autoHideMs > 0 && !m_hover)
            m_hide->start(m_autoHideMs);
    } else {
        m_state = Idle;
        hide();
        // The tag is cleared only once a collapse has fully finished.
        m_tag = 0;
    }
}

void InfoBar::finishAnimation()
{
    // Invalidating the clock makes the tick below jump straight to the target height and the end
    // state.
    m_animClock.invalidate();
    if (m_anim->isActive())
        tmrInfoAnimTimer();
}

void InfoBar::tmrInfoHideTimer()
{
    // A firing that arrives after a new expansion or collapse has begun is ignored.
    if (m_state != Shown)
        return;
    // While the pointer is over the bar, the full delay starts again instead of collapsing.
    if (m_hover) {
        if (m_autoHideMs > 0)
            m_hide->start(m_autoHideMs);
        return;
    }
    m_hide->stop();
    StartInfoBarAnim(Collapsing, 0);
}

void InfoBar::DismissInfoBar()
{
    // A bar with no height has nothing to animate, so it is hidden and reset at once.
    if (m_height <= 0) {
        HideInfoBarImmediate();
        return;
    }
    StartInfoBarAnim(Collapsing, 0);
}

void InfoBar::HideInfoBarImmediate()
{
    m_anim->stop();
    m_hide->stop();
    applyHeight(0);
    hide();
    m_state = Idle;
    m_tag = 0;
}

void InfoBar::setArea(const QRect &area, int scrollBarWidth)
{
    m_area = area;
    m_scrollBarWidth = scrollBarWidth;
    UpdateInfoBarBounds();
}

void InfoBar::applyHeight(int height)
{
    m_height = height;
    UpdateInfoBarBounds();
}

void InfoBar::UpdateInfoBarBounds()
{
    if (m_area.isEmpty())
        return;
    // The bar sits 1 pixel in from the area's left edge, clears the scroll bar, and keeps its
    // bottom on the area's bottom, so a larger height moves its top edge upward.
    const int width = m_area.width() - 2 - m_scrollBarWidth;
    setGeometry(m_area.left() + 1, m_area.bottom() - m_height, std::max(width, 10), m_height);
    UpdateInfoBarLayoutMetrics();
}

void InfoBar::UpdateInfoBarLayoutMetrics()
{
    if (QLayout *l = layout())
        l->setContentsMargins(Padding, std::min(Padding, m_height / 2), 0, 0);
}

void InfoBar::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    m_hover = true;
    m_hide->stop();
}

void InfoBar::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    // Moving onto one of the bar's own parts is not leaving it: such a move
    // gives the bar no leave event.
    m_hover = false;
    // The delay restarts only when the bar is fully shown; during an animation, the end of the
    // expansion decides.
    if (m_state == Shown && m_autoHideMs > 0)
        m_hide->start(m_autoHideMs);
}

void InfoBar::followArea(QWidget *area)
{
    m_followed = area;
    // The area and its vertical scroll bar are both filtered, so their resize, move, show and hide
    // events recompute the bounds.
    area->installEventFilter(this);
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(area))
        if (QScrollBar *bar = scroll->verticalScrollBar())
            bar->installEventFilter(this);
    areaChanged();
}

void InfoBar::areaChanged()
{
    if (!m_followed)
        return;
    int scrollWidth = 0;
    // The scroll bar's width is subtracted only while it is visible.
    if (auto *scroll = qobject_cast<QAbstractScrollArea *>(m_followed))
        if (scroll->verticalScrollBar() && scroll->verticalScrollBar()->isVisible())
            scrollWidth = scroll->verticalScrollBar()->width();
    // geometry() is in the followed area's parent coordinates, and setGeometry uses the bar's
    // parent coordinates, so the two line up when both share a parent.
    setArea(m_followed->geometry(), scrollWidth);
}

bool InfoBar::eventFilter(QObject *watched, QEvent *event)
{
    // Any filtered scroll bar counts here, not only the followed area's own.
    if (m_followed && (watched == m_followed || qobject_cast<QScrollBar *>(watched))
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
            || event->type() == QEvent::Hide)) {
        areaChanged();
        return QFrame::eventFilter(watched, event);
    }
    // Enter on the followed area or on the bar's parts sets hover; hover is cleared only by the
    // bar's own leaveEvent.
    if (event->type() == QEvent::Enter) {
        m_hover = true;
        m_hide->stop();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace zqx::shell
