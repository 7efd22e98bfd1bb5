#pragma once
#include "correspondence/QueryExport.h"
#include "correspondence/QueryResult.h"

#include <QDialog>

#include <functional>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace zqx::correspondence::ui {

class QueryResultModel;

// What the grid asks of the program around it.
struct QueryGridHooks
{
    QString connectionName;       // for the yes/no captions
    // Moves the program to the account (and, for the premium reconciliation,
    // to the policy); false when the account cannot be found.
    std::function<bool(qint64 account, const QString &polNum)> jumpToAccount;
    // Hands the merge data to the word processor (mail-merge kind).
    std::function<bool()> mailMerge;
    // Opens the text-message window over the send list.
    std::function<void(const QString &sendList, bool skippedRows)> textMessages;
    // Checks the members of the send list may be texted (opt-in, alive).
    std::function<bool(qint64 member)> mayText;
    bool textMessagesRight = true;
    bool cloudMode = false;
    QString productTitle = QStringLiteral("ZQX");
};

// The result grid: one window over the rows of one query, which it owns, so
// a window kept aside by "Jump & Return" shows the same rows, filter, sort
// and row when it comes back, whatever ran in between.
class QueryGridWindow : public QDialog
{
    Q_OBJECT
public:
    // `queryId`: the built-in query shown (0 for lists that are none).
    QueryGridWindow(QueryResultTable table, int queryId, const QString &caption, QueryGridHooks hooks,
                    QWidget *parent = nullptr);
    ~QueryGridWindow() override;

    void setJumpGroupVisible(bool visible);
    int queryId() const { return m_queryId; }

    // The rows that pass the filter, in the shown order, groups expanded,
    // with the visible columns (captions as shown).
    ExportTable visibleTable() const;
    // Export to a file by its extension, with the confirmation; true when
    // written.
    bool exportTo(const QString &fileName);
    QString statusText() const;
    int currentRow() const; // in the shown order, -1 when none

    // The commands of the ribbon.
    void printReport();
    void printLabels();
    void exportFile();
    void mailMerge();
    void textMessages();
    void chooseLabelType();
    void chooseTraversal();
    void toggleGroups();
    void jumpAndReturn();
    void jumpAndClose();

    QTreeView *view() const { return m_view; }
    QLineEdit *filterBox() const { return m_filter; }
    QComboBox *groupBox() const { return m_groupBy; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }

    static QString headerText(const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;
    // Every close: the label work file goes; a kept grid closed for good
    // (neither jump) stops being the one Ctrl+Q brings back, and frees itself.
    void done(int result) override;

private:
    bool navigateToSelectedAccount();
    void rebuildGroups();
    void updateStatus();
    QList<int> shownSourceRows() const;
    QList<int> visibleColumns() const;
    void applyColumnWidths();

    QueryResultTable m_table;
    int m_queryId = 0;
    QueryGridHooks m_hooks;
    QueryResultModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QStandardItemModel *m_groups = nullptr;
    QTreeView *m_view = nullptr;
    QLineEdit *m_filter = nullptr;
    QComboBox *m_groupBy = nullptr;
    QLabel *m_rowPanel = nullptr;
    QWidget *m_jumpGroup = nullptr;
    QToolButton *m_compress = nullptr;
    bool m_collapsed = false;
    bool m_shown = false;
};

} // namespace zqx::correspondence::ui
