#pragma once
#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace zqx {

// The main window's status bar: eight fixed panels that the whole program
// writes to, and the zoom factor every screen scales itself by.
//
// Panels: 0 position in the list, 1 active screen, 2 progress bar, 3 comment
// flag, 4 pending-task flag, 5 general message line (stretches), 6 zoom,
// 7 version.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 8;
    static constexpr int ZoomPanel = 6;

    explicit MainStatusBar(QWidget *parent = nullptr);

    // The panel's label (nullptr outside 0..7). Panel 2 holds the progress bar.
    QLabel *Panels(int index) const;
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    QProgressBar *cxProgressBar1() const { return m_progress; }

    // The zoom factor in percent (100, 125 or 150); 0 reads as 100.
    int Tag() const { return m_tag == 0 ? 100 : m_tag; }
    void setTag(int zoomPercent) { m_tag = zoomPercent; }

signals:
    // A click on the zoom panel: the zoom choice attaches here.
    void zoomPanelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_panels[PanelCount] = {};
    QProgressBar *m_progress = nullptr;
    int m_tag = 100;
};

} // namespace zqx
