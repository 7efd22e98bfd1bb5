#pragma once
#include <QWidget>

class QComboBox;
class QTableView;

namespace zqx {
class DatasetModel;
class DataModule;

namespace accounts {

// The account screen's "Activity Log" tab: the account's most recent
// activity-log rows (the data module's qActLogShortList), read only, with
// the choice of how many (cboRows: 10, 20, 30 or 100; 10 at start).
class ActivityLogTab : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityLogTab(DataModule &dm, QWidget *parent = nullptr);

    QTableView *view() const { return grdActLog; }
    DatasetModel *model() const { return m_model; }
    QComboBox *rowsBox() const { return cboRows; }

    // A row count chosen in cboRows: the list is read again with that many.
    void cboRowsChange(int index);

private:
    DataModule &m_dm;
    QComboBox *cboRows = nullptr;
    QTableView *grdActLog = nullptr;
    DatasetModel *m_model = nullptr;
};

} // namespace accounts
} // namespace zqx
