#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace zqx::shell {

// The main window's notice bar: it slides up from the bottom of the
// workspace, stays for the notice's display time (longer while the mouse
// rests on it), and slides away; a chime plays when a notice comes up. A new
// notice replaces the present one, growing or shrinking from the height
// reached. The owner places it with setArea() (the workspace's rectangle in
// the bar's parent) whenever that changes.
class InfoBar : public QFrame
{
    Q_OBJECT
public:
    enum State { Idle, Expanding, Shown, Collapsing };

    explicit InfoBar(QWidget *parent);

    // Shows or replaces the notice; `displayMs` <= 0 keeps it until closed.
    // The OK button is never shown (the bar has no prompts).
    void ShowInfoBarSimple(const QString &text, bool showOk = false, int displayMs = 5000, int tag = 0,
                           const QColor &background = QColor(255, 255, 225),
                           const QColor &textColour = QColor(Qt::black));
    void HideInfoBarImmediate();
    // Collapses the bar as the close button does.
    void DismissInfoBar();

    // The workspace rectangle (in the parent's coordinates) the bar sits at
    // the bottom of; `scrollBarWidth` is left free on the right.
    void setArea(const QRect &area, int scrollBarWidth = 0);
    // Keeps the bar at the bottom of `area` (a sibling in the same parent)
    // as it moves and resizes; a workspace's vertical scroll bar is left free.
    void followArea(QWidget *area);

    State state() const { return m_state; }
    int targetHeight() const { return m_targetH; }
    int displayMs() const { return m_autoHideMs; }
    bool hovered() const { return m_hover; }
    QString text() const;
    int tag() const { return m_tag; }

    // The file played when a notice comes up; empty plays nothing.
    void setChimeFile(const QString &file) { m_chimeFile = file; }
    QString chimeFile() const { return m_chimeFile; }
    // How the chime is played; by default through the sound device when the
    // program has one, else nothing. Tests record the calls.
    void setChimePlayer(std::function<void(const QString &file)> player) { m_player = std::move(player); }

    // The height of `text` wrapped at `width` in the bar's font.
    int CalcWrappedTextHeight(const QString &text, int width) const;

    // Timer handlers, callable by a test to step the bar without waiting.
    void tmrInfoAnimTimer();
    void tmrInfoHideTimer();
    // Runs the animation to its end at once.
    void finishAnimation();
    // The timers, so a test can check what runs.
    QTimer *animationTimer() const { return m_anim; }
    QTimer *hideTimer() const { return m_hide; }

    QLabel *lblInfo = nullptr;
    QFrame *pnlInfoButtons = nullptr;
    QToolButton *btnInfoClose = nullptr;
    QPushButton *btnInfoOK = nullptr;

    static constexpr int AnimationMs = 450;
    static constexpr int Padding = 10;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartInfoBarAnim(State state, int targetHeight);
    void UpdateInfoBarBounds();
    void UpdateInfoBarLayoutMetrics();
    void applyHeight(int height);

    State m_state = Idle;
    int m_targetH = 0;
    int m_autoHideMs = 5000;
    bool m_hover = false;
    int m_tag = 0;
    int m_animStartH = 0;
    int m_animEndH = 0;
    int m_height = 0;
    QElapsedTimer m_animClock;
    QRect m_area;
    QWidget *m_followed = nullptr;
    void areaChanged();
    int m_scrollBarWidth = 0;
    QTimer *m_anim = nullptr;
    QTimer *m_hide = nullptr;
    QString m_chimeFile;
    std::function<void(const QString &)> m_player;
};

// Cubic ease in and out of t in [0, 1].
double EaseInOutCubic(double t);

// Plays a sound file without waiting; nothing when the file is missing or
// the program has no sound device.
void PlaySoundFile(const QString &file);

} // namespace zqx::shell
