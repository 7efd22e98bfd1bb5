#pragma once
#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zqx {

class Dataset;
class DatasetModel;
class DataModule;

// Edits one table of the data module in place: Insert adds a row, the cells
// edit as usual, Ctrl+Delete deletes the current row after a confirmation.
// The caller sets the caption, Info, the grid's dataset (setDataSource),
// SearchField and the "Tag" property of btnOK, and shows it modally; OK
// posts the pending row of the dataset that the tag names (see
// ListEditorTarget) and, for the drop-down vocabularies, calls
// refreshVocabularies. A post the database refuses is reported through the
// message service and the dialog still closes with Accepted.
class ListEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListEditorDialog(DataModule &dm, QWidget *parent = nullptr);
    ~ListEditorDialog() override;

    // For the callers; the dialog reads only SearchField (empty: no search).
    QString TableName;
    QString SearchField;
    QStringList FieldNames;
    int iFormType = 0;

    QLabel *Info = nullptr;
    QLabel *lblSearch = nullptr;
    QLineEdit *cxEdSearch = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnOK = nullptr;

    // The grid's dataset and the fields shown (empty: every field).
    void setDataSource(Dataset *dataset, const QStringList &columns = {});
    Dataset *dataSource() const { return m_dataset; }
    DatasetModel *model() const { return m_model; }

    // Re-reads the drop-down vocabularies after a change of Z_LISTS.
    std::function<void()> refreshVocabularies;

    // Orders the grid's rows by that field: ascending, or descending when
    // they are ordered ascending now. Pending changes are posted first.
    void sortByField(const QString &field);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchChanged(const QString &text);
    void okClicked();
    void deleteCurrent();

    DataModule &m_dm;
    Dataset *m_dataset = nullptr;
    DatasetModel *m_model = nullptr;
};

} // namespace zqx
