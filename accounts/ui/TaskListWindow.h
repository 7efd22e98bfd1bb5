#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace zqx {
class DatasetModel;
class DatasetNavigator;
class RadioGroup;
class DataModule;
class ComboBoxDelegate;
}

namespace zqx::accounts {

class TaskGridModel;

// "Task List": every task due within the chosen horizon, the user's own or
// the whole office's, edited in place over the data module's qPendGrid.
// Ticking "Done" runs the completion flow; only a task's notice recipient
// may change its "Follow-up set". The choices are stored when it closes and
// taken up again when it opens. An MDI screen of the main window.
class TaskListWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TaskListWindow(DataModule &dm, QWidget *parent = nullptr);
    ~TaskListWindow() override;

    QComboBox *cboFutureTasks = nullptr;
    RadioGroup *rgTasksFor = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnViewEvents = nullptr;
    QTableView *grdTasks = nullptr;
    DatasetNavigator *navigator = nullptr;
    QToolButton *btnSpellCheck = nullptr;
    // The grid's column filter (case-insensitive, the rows whose cell in the
    // chosen column contains the text) and its incremental search (the
    // first shown row whose cell starts with the text).
    QComboBox *cboFilterColumn = nullptr;
    QLineEdit *edFilter = nullptr;
    QLineEdit *edFind = nullptr;
    void applyFilter();
    void incrementalSearch(const QString &text);
    void spellCheckDescription();

    // The grid's column of a PENDING field, -1 when not shown.
    int columnOf(const QString &field) const;

    // Rebuilds the grid's rows from the horizon and owner choice.
    void ReviseTask_SQL();
    // The first showing's work (the show event runs it once).
    void FormShow();
    // What closing saves: a pending edit, the choices, the layout.
    void FormClose();
    // A row's double click: to the task's account, closing the list.
    void grdTasksDblClick();
    void btnViewEventsClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();

    DataModule &m_dm;
    TaskGridModel *m_model = nullptr;
    ComboBoxDelegate *m_actions = nullptr;
    QLabel *m_emptyText = nullptr;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace zqx::accounts
