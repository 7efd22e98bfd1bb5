/*
 * Shows a window that connects to the companion database the first time it is shown, runs a
 * FormListUpdater and adds a list row for each merged form line, then reports the outcome in the
 * top and status labels. The merge is moved from showEvent onto a zero-delay timer so the window
 * can paint first. DoUpdate guards itself with m_done, so any later show or call only returns the
 * stored result. When the merge started by showing cannot connect, it reports an error and emits
 * failed(). The named Qt SQL connection is closed and removed when the window is destroyed.
 */
#include "FormsUpdateWindow.h"

#include "forms/CompanionConnection.h"
#include "forms/FormListUpdater.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/MessageService.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSqlDatabase>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx::forms {

FormsUpdateWindow::FormsUpdateWindow(const QString &programDir, const QStringList &arguments, QWidget *parent)
    : QWidget(parent)
    , m_programDir(programDir)
    , m_arguments(arguments)
    , m_connection(QStringLiteral("Quillet"))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ACORD Form Update"));
    auto *layout = new QVBoxLayout(this);

    pnlTop = new QLabel(QStringLiteral("Updating or Adding new ACORD forms."), this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setMinimumHeight(36);
    layout->addWidget(pnlTop);

    lvForms = new QTreeWidget(this);
    lvForms->setObjectName(QStringLiteral("lvForms"));
    lvForms->setRootIsDecorated(false);
    lvForms->setHeaderLabels({QStringLiteral("Form#"), QStringLiteral("Form Name"), QStringLiteral("Exists")});
    lvForms->setColumnWidth(0, 56);
    lvForms->setColumnWidth(1, 371);
    lvForms->header()->setStretchLastSection(true);
    lvForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(lvForms, 1);

    pnlStatus = new QLabel(QStringLiteral("Ready"), this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(pnlStatus);
    resize(560, 420);
}

FormsUpdateWindow::~FormsUpdateWindow()
{
    // database(name, false) fetches the connection without opening it, so closing works even when
    // it was never opened; removeDatabase then drops the name.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void FormsUpdateWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Showing the window again after the merge has run does not start it a second time.
    if (m_done)
        return;
    // The zero-delay single shot lets the show finish and the window appear before the blocking
    // merge begins; failed() is emitted only from here, never from a direct DoUpdate call.
    QTimer::singleShot(0, this, [this] {
        DoUpdate();
        if (m_connectFailed)
            emit failed();
    });
}

bool FormsUpdateWindow::DoUpdate()
{
    // A second call returns the result of the first run instead of merging again.
    if (m_done)
        return m_clean;
    m_done = true;
    // Handles pending events so the newly shown window paints before the long merge starts.
    QCoreApplication::processEvents();

    // Reuses a connection already registered under this name, otherwise registers a new Firebird
    // connection under it.
    QSqlDatabase db = QSqlDatabase::contains(m_connection) ? QSqlDatabase::database(m_connection, false)
                                                           : addFirebirdConnection(m_connection);
    // With one argument or none, no alias is passed.
    const std::optional<QString> alias =
        m_arguments.size() > 1 ? std::optional<QString>(m_arguments.at(1)) : std::nullopt;
    const CompanionConnectionInfo info = ConnectCompanion(db, alias);
    // A non-empty errorText means the connection failed; m_clean stays false and nothing is
    // merged.
    if (!info.errorText.isEmpty()) {
        MyMessageDialog(info.errorText, mtError, tcbOk, QStringLiteral("Error"));
        m_connectFailed = true;
        return false;
    }

    FormListUpdater updater(m_connection, m_programDir);
    // The updater calls this once for each line it processes; each call appends a row and scrolls
    // to it, so the list follows the progress.
    updater.onLine = [this](const FormListLine &line, bool exists) {
        auto *row = new QTreeWidgetItem(lvForms);
        row->setText(0, line.number);
        row->setText(1, line.name);
        row->setText(2, exists ? QStringLiteral("Yes") : QStringLiteral("No"));
        lvForms->scrollToItem(row);
    };
    const FormListUpdateResult result = updater.run();
    // The database is closed before the result is shown, so it is not held open during the message
    // dialogs.
    db.close();

    // The top text turns red for every outcome, success included.
    QPalette palette = pnlTop->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    pnlTop->setPalette(palette);
    m_clean = result.clean();
    // An updater error takes the top text ahead of the clean and failure cases, but the status
    // line still shows the counts.
    if (!result.error.isEmpty()) {
        pnlTop->setText(QStringLiteral("The ACORD forms were not updated."));
        MyMessageDialog(result.error, mtError, tcbOk, QStringLiteral("Error"));
    } else if (m_clean) {
        pnlTop->setText(QStringLiteral("ACORD forms have been updated. Exit anytime you wish."));
    } else {
        // Example: result.failures of 3 gives "3 of the ACORD forms could not be updated. The
        // update runs again at the next start."
        pnlTop->setText(QStringLiteral("%1 of the ACORD forms could not be updated. The update runs again at the "
                                       "next start.")
                            .arg(result.failures));
    }
    pnlStatus->setText(QStringLiteral("%1 forms merged, %2 failed.").arg(result.linesMerged).arg(result.failures));
    // The extra message appears only when the count of new forms is positive.
    if (result.newForms > 0)
        MyMessageDialog(QString::number(result.newForms) + QStringLiteral(" new forms were added. "),
                        mtInformation, tcbOk, QStringLiteral("FYI"));
    return m_clean;
}

} // namespace zqx::forms
