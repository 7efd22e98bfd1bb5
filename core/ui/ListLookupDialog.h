#pragma once
#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zqx {

class Dataset;
class DatasetModel;

// Picks one row of any query. The caller sets the statement of qListLookup
// and opens it, fills cboSearchFields (fillSearchFields), sets the labels and
// shows the dialog modally; on Accepted the chosen row is the current row of
// qListLookup. Each search re-reads the rows ordered by the chosen field and
// jumps to the first row whose field starts with the typed text (case-blind);
// a click on a column title orders by that column, alternating the direction.
// The caller's statement is kept as written: only its outer ORDER BY clause
// is replaced, and only by one of the statement's own columns.
class ListLookupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ListLookupDialog(const QString &connectionName, QWidget *parent = nullptr);
    ~ListLookupDialog() override;

    Dataset *qListLookup = nullptr;
    DatasetModel *dsListLookup = nullptr;
    QTableView *DBGrid1 = nullptr;
    QComboBox *cboSearchFields = nullptr;
    QLineEdit *edSearchValue = nullptr;
    QLabel *Info = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Comments = nullptr;
    QLabel *lblBottom = nullptr;
    QLabel *Image1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *Button1 = nullptr;

    // Shows every field of the open query as a grid column, titled in words
    // (ReadableCaption of its name).
    void rebuildColumns();
    // A column name as a title: known names in their words ("CSZ" gives
    // "City, State, Zip", "ADDRESS1" "Address 1"), others in capitals split
    // at "_" and written as words ("MAIL_FROM" gives "Mail From").
    static QString ReadableCaption(const QString &fieldName);
    // Lists the open query's field names as search fields, without the first
    // (the key) when skipKey, and selects `selected` when it is among them.
    void fillSearchFields(bool skipKey = true, const QString &selected = {});

    // The search: re-reads ordered by the chosen field, then jumps to the
    // first row that starts with the search text. Only while the search
    // fields are on screen: a caller filling them before showing the dialog
    // does not read the rows each time.
    void search();
    // Orders by the column with that title (a field of the query).
    void sortByTitle(const QString &title);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reopen(const QString &sql);
    void gotoSearchValue();
    QStringList textFields() const;
    QStringList knownFields() const;
    void headerClicked(int section);

    QStringList m_fields; // result columns of the statement, once known
    QStringList m_textFields;
};

// The shared instance the main program creates at start-up; callers may also
// create their own. Its statement stays between uses, so callers set it anew.
extern QPointer<ListLookupDialog> dlgListLookup;

} // namespace zqx
