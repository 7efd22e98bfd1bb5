/*
 * Shows the local computer name and a read-only, non-wrapping list of the active connections, read
 * from ActiveConnectionLines for the stored connection name. The list is read again each time the
 * dialog is shown. An exception while reading becomes a single error line in the memo instead of
 * propagating out of showEvent.
 */
#include "core/ui/ConnectedUsersDialog.h"

#include "core/app/SessionList.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zqx {

ConnectedUsersDialog::ConnectedUsersDialog(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
    , m_connection(connectionName)
{
    setObjectName(QStringLiteral("dlgFBUserList"));
    setWindowTitle(QStringLiteral("Active User Connections"));
    m_computer = new QLabel(ComputerNameLine(GetComputerName()), this);
    m_computer->setObjectName(QStringLiteral("lblComputerName"));
    m_computer->setTextFormat(Qt::PlainText);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mmo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_computer);
    main->addWidget(m_memo, 1);
    resize(640, 320);
}

void ConnectedUsersDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring comes before filling, and both run on every show, so reopening the dialog reads the
    // connections again.
    CenterFormOnMainForm(this);
    fillList();
}

void ConnectedUsersDialog::fillList()
{
    QStringList lines;
    try {
        lines = ActiveConnectionLines(m_connection);
    } catch (const std::exception &e) {
        lines << QStringLiteral("Error reading connection record: ") + QString::fromUtf8(e.what());
    }
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace zqx
