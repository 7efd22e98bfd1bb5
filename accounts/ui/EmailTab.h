#pragma once
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace zqx {
class DatasetModel;
class DatasetNavigator;
class DataModule;

namespace accounts {

// The account screen's "Email" tab: the e-mails stored for the current
// account (the data module's qEmailFiles) in the grid grdEmail, newest date
// text first. A double click opens one in the system's viewer; "Import
// email" stores a saved message file; messages dragged from a mail client
// are stored as they are dropped; "?" tells how to get e-mails out of a
// mail program.
class EmailTab : public QWidget
{
    Q_OBJECT
public:
    explicit EmailTab(DataModule &dm, QWidget *parent = nullptr);

    QTableView *view() const { return grdEmail; }
    DatasetModel *model() const { return m_model; }
    DatasetNavigator *navigator() const { return m_navigator; }
    // The column of a field in the grid; -1 when it is not shown.
    int columnOf(const QString &field) const;

    // ---- what the program or a test replaces
    // The open dialog of "Import email"; an empty path when cancelled.
    std::function<QString()> chooseImportFile;
    // Opens a file with the system's viewer; 0 or an errno value.
    std::function<int(const QString &path)> openFile;

    // "Import email".
    void btnImportEmailClick();
    // "?".
    void btnEmailHelpClick();
    // The double click: the current row's message in the system's viewer.
    void OpenSavedEmail();
    // Stores each dropped message (whole message texts); returns how many.
    int storeDroppedMessages(const QList<QByteArray> &messages);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataModule &m_dm;
    QTableView *grdEmail = nullptr;
    DatasetModel *m_model = nullptr;
    DatasetNavigator *m_navigator = nullptr;
    QLabel *m_emptyText = nullptr;
};

} // namespace accounts
} // namespace zqx
