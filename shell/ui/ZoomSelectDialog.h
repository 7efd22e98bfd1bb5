#pragma once
#include <QDialog>
#include <QPoint>

#include <optional>

class QButtonGroup;

namespace zqx::shell {

// "Zoom Selector": the three zoom factors as a radio group, OK and Cancel.
class ZoomSelectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ZoomSelectDialog(QWidget *parent = nullptr);

    // 0, 1 or 2 for 100, 125 or 150 percent.
    int itemIndex() const;
    void setItemIndex(int index);
    // The chosen factor: 100, 125 or 150.
    int zoomFactor() const;

    // Shown with its right edge 10 pixels left of `mouse` and its bottom 10
    // pixels above it.
    void placeBeside(const QPoint &mouse);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QButtonGroup *m_choices;
    std::optional<QPoint> m_mouse;
};

// The zoom panel's click: asks for a factor with `current` (normalized)
// selected, the dialog's right edge 10 pixels left of `mouse` and its bottom
// 10 pixels above it. The chosen factor after OK, nothing after Cancel.
std::optional<int> ChooseZoomFactor(QWidget *parent, int current, const QPoint &mouse);

} // namespace zqx::shell
