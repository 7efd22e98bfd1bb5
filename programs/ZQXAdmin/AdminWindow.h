#pragma once
#include "AdminUsers.h"

#include <QMainWindow>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zqx::admin {

// The users of the agency: the list, and one user's id, name, status,
// contact, rights and password. Every message goes through the message
// service.
class AdminWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `connectionName`: an open connection to the agency's database.
    explicit AdminWindow(const QString &connectionName, QWidget *parent = nullptr);

    QTableWidget *lstUsers = nullptr;
    QLineEdit *edtUserId = nullptr;
    QLineEdit *edtName = nullptr;
    QComboBox *cboStatus = nullptr;
    QLineEdit *edtCell = nullptr;
    QLineEdit *edtEmail = nullptr;
    std::array<QCheckBox *, AdminUser::RightCount> chkRights{}; // objectName "chk" + column
    QLineEdit *edtPassword = nullptr;
    QLineEdit *edtPasswordAgain = nullptr;
    QPushButton *btnNew = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnSetPassword = nullptr;

    void reload();
    void newUser();
    // Saves the editor; true when saved.
    bool saveUser();
    bool setPassword();

private:
    void showUser(int row);
    AdminUser editedUser() const;

    QString m_connection;
    QList<AdminUser> m_users;
    bool m_isNew = true;
};

} // namespace zqx::admin
