/*
 * Edits the agency's users in one window: a table of every user on the left, and on the right an
 * editor for one user's fields, rights and password. The table's current row drives showUser(),
 * which fills the editor and clears m_isNew. newUser() empties the editor and sets m_isNew, and
 * that flag decides whether saveUser() inserts or updates and which password checks apply.
 * m_users, filled by reload(), is the copy the table rows index into, so each write is followed by
 * reload() and a reselection. Database work goes through AdminUsers on the named connection;
 * prompts and errors go to the message service.
 */
#include "AdminWindow.h"

#include "core/app/MessageService.h"
#include "core/db/ScopedTransaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace zqx::admin {

namespace {

void showError(const std::exception &e)
{
    // Used for both save and password failures, so both show this one title with the "E" kind.
    ZQXShowMessageT(QString::fromUtf8(e.what()), QStringLiteral("User not saved"), QStringLiteral("E"));
}

} // namespace

AdminWindow::AdminWindow(const QString &connectionName, QWidget *parent)
    : QMainWindow(parent)
    , m_connection(connectionName)
{
    setObjectName(QStringLiteral("AdminWindow"));
    setWindowTitle(QStringLiteral("ZQX Administration - Users"));

    lstUsers = new QTableWidget(0, 4);
    lstUsers->setObjectName(QStringLiteral("lstUsers"));
    lstUsers->setHorizontalHeaderLabels({QStringLiteral("User id"), QStringLiteral("Name"),
                                         QStringLiteral("Status"), QStringLiteral("Password")});
    lstUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    lstUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstUsers->verticalHeader()->hide();
    lstUsers->horizontalHeader()->setStretchLastSection(true);
    lstUsers->setMinimumWidth(320);
    // The lambda passes on only the new current row. A row of -1 (no current cell) is ignored by
    // showUser().
    connect(lstUsers, &QTableWidget::currentCellChanged, this, [this](int row) { showUser(row); });

    edtUserId = new QLineEdit;
    edtUserId->setObjectName(QStringLiteral("edtUserId"));
    // Matches the one-to-three-character rule of AdminUsers::normalizedId.
    edtUserId->setMaxLength(3);
    edtName = new QLineEdit;
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(62);
    cboStatus = new QComboBox;
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    for (const auto &[code, text] : AdminUsers::statuses())
        cboStatus->addItem(text, code);
    edtCell = new QLineEdit;
    edtCell->setObjectName(QStringLiteral("edtCell"));
    edtCell->setMaxLength(20);
    edtEmail = new QLineEdit;
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtEmail->setMaxLength(100);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("User id"), edtUserId);
    form->addRow(QStringLiteral("Name"), edtName);
    form->addRow(QStringLiteral("Status"), cboStatus);
    form->addRow(QStringLiteral("Cell phone"), edtCell);
    form->addRow(QStringLiteral("E-mail"), edtEmail);

    auto *rightsBox = new QGroupBox(QStringLiteral("Rights"));
    auto *rightsGrid = new QGridLayout(rightsBox);
    for (int i = 0; i < AdminUser::RightCount; ++i) {
        const RightColumn &r = AdminUsers::rightColumns()[i];
        // Box i stands for right i of rightColumns(), the same index AdminUser::rights uses.
        chkRights[i] = new QCheckBox(QString::fromLatin1(r.label));
        chkRights[i]->setObjectName(QStringLiteral("chk") + QLatin1String(r.column));
        // Two boxes per grid row: with 24 rights, i / 2 gives rows 0 to 11 and i % 2 the column.
        rightsGrid->addWidget(chkRights[i], i / 2, i % 2);
    }
    // Read once at construction. A box whose column the database lacks is disabled, because save()
    // would not write it and its tick would be lost.
    const QStringList present = AdminUsers::presentRightColumns(QSqlDatabase::database(m_connection));
    for (int i = 0; i < AdminUser::RightCount; ++i)
        if (!present.contains(QLatin1String(AdminUsers::rightColumns()[i].column))) {
            chkRights[i]->setEnabled(false);
            chkRights[i]->setToolTip(QStringLiteral("This database does not keep this right yet."));
        }

    btnNew = new QPushButton(QStringLiteral("New user"));
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnSave = new QPushButton(QStringLiteral("Save"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    connect(btnNew, &QPushButton::clicked, this, &AdminWindow::newUser);
    connect(btnSave, &QPushButton::clicked, this, &AdminWindow::saveUser);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNew);
    buttons->addStretch();
    buttons->addWidget(btnSave);

    auto *passwordBox = new QGroupBox(QStringLiteral("Password"));
    edtPassword = new QLineEdit;
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPasswordAgain = new QLineEdit;
    edtPasswordAgain->setObjectName(QStringLiteral("edtPasswordAgain"));
    edtPasswordAgain->setEchoMode(QLineEdit::Password);
    btnSetPassword = new QPushButton(QStringLiteral("Set password"));
    btnSetPassword->setObjectName(QStringLiteral("btnSetPassword"));
    connect(btnSetPassword, &QPushButton::clicked, this, &AdminWindow::setPassword);
    auto *passwordForm = new QFormLayout(passwordBox);
    passwordForm->addRow(QStringLiteral("New password"), edtPassword);
    passwordForm->addRow(QStringLiteral("Repeat"), edtPasswordAgain);
    passwordForm->addRow(QString(), btnSetPassword);

    auto *editor = new QVBoxLayout;
    editor->addLayout(form);
    editor->addWidget(rightsBox);
    editor->addLayout(buttons);
    editor->addWidget(passwordBox);
    editor->addStretch();

    auto *central = new QWidget;
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(16);
    layout->addWidget(lstUsers, 1);
    layout->addLayout(editor);
    setCentralWidget(central);

    reload();
    // With no users yet, the editor starts ready for the first one.
    if (m_users.isEmpty())
        newUser();
}

void AdminWindow::reload()
{
    try {
        m_users = AdminUsers::list(QSqlDatabase::database(m_connection));
    } catch (const std::exception &e) {
        // On a read failure the table is emptied instead of keeping rows that no longer match
        // m_users.
        m_users.clear();
        ZQXShowMessageT(QString::fromUtf8(e.what()), QStringLiteral("Users not read"), QStringLiteral("E"));
    }
    // Blocks currentCellChanged while the rows are rebuilt, so showUser() is not called during the
    // refill. saveUser() and setPassword() reselect a row afterwards.
    const QSignalBlocker block(lstUsers);
    lstUsers->setRowCount(int(m_users.size()));
    for (int row = 0; row < m_users.size(); ++row) {
        const AdminUser &u = m_users.at(row);
        lstUsers->setItem(row, 0, new QTableWidgetItem(u.id));
        lstUsers->setItem(row, 1, new QTableWidgetItem(u.name));
        lstUsers->setItem(row, 2, new QTableWidgetItem(u.status));
        // Shows only whether a password exists, never the hash.
        lstUsers->setItem(row, 3, new QTableWidgetItem(u.hasPassword ? QStringLiteral("set")
                                                                     : QStringLiteral("none")));
    }
    lstUsers->resizeColumnsToContents();
}

void AdminWindow::newUser()
{
    // The next Save becomes an insert and must come with a password.
    m_isNew = true;
    lstUsers->clearSelection();
    edtUserId->clear();
    // The id can be typed again here; showUser() locks it for saved users.
    edtUserId->setReadOnly(false);
    edtName->clear();
    // Index 0 is "F", the first entry of statuses().
    cboStatus->setCurrentIndex(0);
    edtCell->clear();
    edtEmail->clear();
    for (QCheckBox *c : chkRights)
        c->setChecked(false);
    edtPassword->clear();
    edtPasswordAgain->clear();
    edtUserId->setFocus();
}

void AdminWindow::showUser(int row)
{
    // Guards against the -1 row sent when the current cell is cleared, and against any row beyond
    // m_users.
    if (row < 0 || row >= m_users.size())
        return;
    const AdminUser &u = m_users.at(row);
    // From here on, Save updates this id, and an empty password pair keeps the stored password.
    m_isNew = false;
    edtUserId->setText(u.id);
    edtUserId->setReadOnly(true); // the id is the key other tables refer to
    edtName->setText(u.name);
    const int status = cboStatus->findData(u.status);
    // A status that is not in the combo, such as a blank one, shows as the first entry, and saving
    // then writes that entry's code.
    cboStatus->setCurrentIndex(status >= 0 ? status : 0);
    edtCell->setText(u.cell);
    edtEmail->setText(u.email);
    for (int i = 0; i < AdminUser::RightCount; ++i)
        chkRights[i]->setChecked(u.rights[i]);
    // The password fields are cleared on every switch, so a password typed for one user is not
    // saved with another.
    edtPassword->clear();
    edtPasswordAgain->clear();
}

AdminUser AdminWindow::editedUser() const
{
    AdminUser u;
    // The id is passed as typed; AdminUsers trims and upper-cases it.
    u.id = edtUserId->text();
    u.name = edtName->text();
    u.status = cboStatus->currentData().toString();
    u.cell = edtCell->text();
    u.email = edtEmail->text();
    for (int i = 0; i < AdminUser::RightCount; ++i)
        u.rights[i] = chkRights[i]->isChecked();
    return u;
}

bool AdminWindow::saveUser()
{
    const AdminUser u = editedUser();
    // A new user is saved with his password or not at all: a user without
    // one could not log in, or anyone could.
    if (m_isNew && (edtPassword->text().isEmpty() || edtPassword->text() != edtPasswordAgain->text())) {
        MissingInfoWithTitle(QStringLiteral("Type the new user's password in both password fields."),
                             QStringLiteral("Password needed"));
        return false;
    }
    // A password typed for a known user goes with the save rather than being
    // dropped; two different entries stop the save until they agree.
    const bool passwordTyped = !edtPassword->text().isEmpty() || !edtPasswordAgain->text().isEmpty();
    if (!m_isNew && passwordTyped && edtPassword->text() != edtPasswordAgain->text()) {
        MissingInfoWithTitle(QStringLiteral("Type the same new password in both fields, or empty both to keep "
                                            "the password."),
                             QStringLiteral("Passwords differ"));
        return false;
    }
    try {
        QSqlDatabase db = QSqlDatabase::database(m_connection);
        // The row and its password are written in one transaction. commit is reached only after
        // both statements succeed, so a new user whose password fails is not committed.
        ScopedTransaction transaction(m_connection);
        AdminUsers::save(db, u, m_isNew);
        // For a saved user with both fields empty, setPassword is skipped and the stored hash
        // stays.
        if (m_isNew || passwordTyped)
            AdminUsers::setPassword(db, u.id, edtPassword->text());
        transaction.commit();
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
    edtPassword->clear();
    edtPasswordAgain->clear();
    // Normalized so that "jd" as typed finds the stored "JD" in the reloaded list.
    const QString id = AdminUsers::normalizedId(u.id);
    reload();
    for (int row = 0; row < m_users.size(); ++row)
        if (m_users.at(row).id == id)
            lstUsers->setCurrentCell(row, 0);
    return true;
}

bool AdminWindow::setPassword()
{
    // A new user's password goes in with saveUser(); this button only changes the password of a
    // saved user.
    if (m_isNew) {
        MissingInfoWithTitle(QStringLiteral("Save the user first, then set the password."),
                             QStringLiteral("No user chosen"));
        return false;
    }
    if (edtPassword->text().isEmpty() || edtPassword->text() != edtPasswordAgain->text()) {
        MissingInfoWithTitle(QStringLiteral("Type the same new password in both fields."),
                             QStringLiteral("Passwords differ"));
        return false;
    }
    try {
        // Uses the id shown in the editor, which showUser() filled from the list.
        AdminUsers::setPassword(QSqlDatabase::database(m_connection), edtUserId->text(), edtPassword->text());
    } catch (const std::exception &e) {
        showError(e);
        return false;
    }
    edtPassword->clear();
    edtPasswordAgain->clear();
    // The row is taken before reload() and made current again after it, so the same user stays
    // selected.
    const int row = lstUsers->currentRow();
    reload();
    lstUsers->setCurrentCell(row, 0);
    // edtUserId still names the user whose password was just set, whether or not the reselection
    // refilled the editor.
    ZQXShowMessageT(QStringLiteral("The password of %1 is set.").arg(edtUserId->text()),
                    QStringLiteral("Password set"), QStringLiteral("I"));
    return true;
}

} // namespace zqx::admin
