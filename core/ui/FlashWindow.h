#pragma once
#include <QDialog>

class QLabel;
class QTimer;

namespace zqx {

// A short message that closes itself: yellow, on top, centred on the main
// window. Its users set the caption, Label1's text and font size and the
// timer's interval before showing it.
class FlashWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FlashWindow(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QTimer *FlashTimer = nullptr; // 30000 ms unless set; runs while shown

    void setFontSize(int pointSize);
    // Closes the form (the timer fired).
    void FlashTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

// The shared one, created by the start-up once the main window stands.
extern FlashWindow *Flash;

} // namespace zqx
