#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace zqx {

// "Active User Connections": one line per attachment the database server
// reports, naming who and from which computer.
class ConnectedUsersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectedUsersDialog(const QString &connectionName, QWidget *parent = nullptr);

    // Reads the attachments into the memo (done when the window is shown).
    void fillList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_connection;
    QLabel *m_computer = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

} // namespace zqx
