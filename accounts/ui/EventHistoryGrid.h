#pragma once
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace zqx {
class Dataset;
class DatasetModel;
} // namespace zqx

namespace zqx::accounts {

class EventHistoryFilterModel;

// The read-only grid of audit rows shared by the two history windows: a
// filter over one column, the columns the user shows or hides from the
// header's menu, the row count in the footer, printing and export.
class EventHistoryGrid : public QWidget
{
    Q_OBJECT
public:
    // `hidden`: the titles of the columns hidden at the start.
    EventHistoryGrid(Dataset &history, const QStringList &hidden, const QString &emptyText,
                     QWidget *parent = nullptr);
    ~EventHistoryGrid() override;

    // The grid's columns: field names and their titles, in order.
    static QStringList FieldNames();
    static QStringList Titles();

    QTableView *view() const { return m_view; }
    EventHistoryFilterModel *rows() const { return m_filter; }
    int totalRows() const;
    int visibleRows() const;
    QList<int> visibleColumns() const;
    void setColumnVisible(int column, bool visible);
    void setFilter(int column, const QString &text);

    // Exports the visible rows and columns as CSV; the file picker asks
    // where (an empty answer cancels). True when written.
    bool exportRows();
    // Hands the grid to the report layer's printing.
    void printRows(const QString &reportTitle, const QString &printTitle);

    // The report layer's grid printing; until one is set the user is told it
    // is not available yet. An empty function restores the default.
    using Printer = std::function<void(EventHistoryGrid &grid, const QString &reportTitle, const QString &printTitle)>;
    static void setPrinter(Printer printer);
    // Where to export to; by default a save-file dialog. An empty function
    // restores the default.
    using FilePicker = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setFilePicker(FilePicker picker);

signals:
    void filterChanged();

private:
    void showHeaderMenu(const QPoint &at);
    void updateFooter();

    DatasetModel *m_model = nullptr;
    EventHistoryFilterModel *m_filter = nullptr;
    QTableView *m_view = nullptr;
    QComboBox *m_filterColumn = nullptr;
    QLineEdit *m_filterText = nullptr;
    QLabel *m_footer = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace zqx::accounts
