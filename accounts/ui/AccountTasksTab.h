#pragma once
#include "accounts/AccountTabRules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QDialog;
class QPushButton;
class QTableView;
class QToolButton;

namespace zqx {
class DatasetNavigator;
class RadioGroup;
class DataModule;
class ComboBoxDelegate;
}

namespace zqx::accounts {

class TaskGridModel;

// The account screen's task tab: the tasks of qPendGrid within the chosen
// horizon, the user's own or the office's, of the current account ("This
// Client") or of every account ("All Clients"), edited in place. Ticking
// "Done" posts at once; the completion flow (activity log, completion
// notice) runs once the grid has finished its edit.
class AccountTasksTab : public QWidget
{
    Q_OBJECT
public:
    // The event type of the deferred completion.
    static constexpr int PendingCompleteEvent = 1024 + 100;

    explicit AccountTasksTab(DataModule &dm, QWidget *parent = nullptr);
    ~AccountTasksTab() override;

    RadioGroup *rgTasksFor = nullptr;
    QComboBox *cboFutureTasks = nullptr;
    RadioGroup *rgClientFilter = nullptr;
    QTableView *grdTasks = nullptr;
    DatasetNavigator *navigator = nullptr;
    QToolButton *btnSpellCheck = nullptr;

    // The grid's column of a PENDING field, -1 when not shown.
    int columnOf(const QString &field) const;
    // The rows the grid shows (those the client filter lets through).
    int visibleRowCount() const;

    // Rebuilds qPendGrid from the horizon and owner choice; a failure is
    // shown as "Error processing pending activity".
    void ReviseTask_SQL();
    // The current account's filter (nothing: none). Applied while "This
    // Client" is chosen.
    void setClientFilter(const std::optional<ClientFilterCriterion> &filter);
    // "This Client" (0) or "All Clients" (1): the grid's filter follows and
    // the choice is stored.
    void setClientSelector(int selector);

    // Where the count of blocked select-all keys is shown.
    std::function<void(const QString &text)> statusText;
    int blockedKeys() const { return m_blockedKeys; }

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void loadChoices();
    void applyClientFilter();
    void spellCheckDescription();

public:
    // "View Task Events": the current task's change history (the caller shows and frees it).
    QDialog *taskEventsDialog();
    QPushButton *btnHistory = nullptr;

private:
    void ownerOrHorizonChosen();

    DataModule &m_dm;
    TaskGridModel *m_model = nullptr;
    ComboBoxDelegate *m_actions = nullptr;
    std::optional<ClientFilterCriterion> m_filter;
    int m_blockedKeys = 0;
    bool m_shown = false;
};

} // namespace zqx::accounts
