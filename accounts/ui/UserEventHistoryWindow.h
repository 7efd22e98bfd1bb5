#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

class EventHistoryGrid;

// Every user's audit rows, newest first. Its opener opens
// qUserActivityReport first, sets the caption and closes the dataset
// afterwards. The status line counts the rows, filtered or not.
class UserEventHistoryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UserEventHistoryWindow(DataModule &dm, QWidget *parent = nullptr);

    EventHistoryGrid *grid() const { return m_grid; }
    QString statusText() const;
    int showHistory();

    QLabel *StatusBar1 = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void updateStatus();

    EventHistoryGrid *m_grid = nullptr;
};

} // namespace zqx::accounts
