#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
class QTimer;

namespace zqx {

class Dataset;
class DatasetModel;

// The Session Manager: the rows of USER_SESSIONS, newest login first, where
// an orphaned session (another run's, not seen for two heartbeats by the
// server's clock) can be cleared by hand so its user can log in again. The
// list is read again every 10 seconds while the window is open.
class SessionManagerWindow : public QDialog
{
    Q_OBJECT
public:
    // `sessions` is the data module's qSessions; its statement is replaced
    // by the list with the rows' ages.
    explicit SessionManagerWindow(Dataset &sessions, QWidget *parent = nullptr);
    ~SessionManagerWindow() override;

    // Reads the list again and re-evaluates "Clear Session" (the timer's tick).
    void refreshList();
    // Whether the selected row may be cleared.
    bool selectedRowClearable() const;

    void btnClearSessionClick();
    void btnInformationClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateButtons();
    void updateClock();

    Dataset &m_sessions;
    DatasetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_empty = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_clock = nullptr;
    QPushButton *m_clear = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_clockTimer = nullptr;
};

} // namespace zqx
