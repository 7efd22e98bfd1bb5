/*
 * Settings window for choosing where the database lives, either a local file or a path on a
 * Firebird server. It can save that choice as the connection settings or create a new database at
 * that location. The constructor builds the form and loads the stored settings. updateKind keeps
 * the host, port and browse controls enabled to match the chosen kind and the busy flag.
 * createDatabase runs DatabaseCreator::create on a separate QThread and sends progress back to the
 * window through queued calls. finishCreation then reports the outcome and emits creationFinished,
 * and closeEvent refuses to close while m_creating is set.
 */
#include "DataPathWindow.h"

#include "core/app/AppPaths.h"
#include "core/db/DatabaseCreator.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace zqx {

namespace {

// The directory string is joined without a separator, so it is expected to end with one.
QString defaultEmbeddedPath()
{
    return paths::userDataDir() + QStringLiteral("ZQX3.FDB");
}

} // namespace

DataPathWindow::DataPathWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDataPath"));
    setWindowTitle(QStringLiteral("Configure Data Path"));

    auto *kindBox = new QGroupBox(QStringLiteral("Where the database is"), this);
    m_embedded = new QRadioButton(QStringLiteral("&This computer (a database file, no server)"), kindBox);
    m_embedded->setObjectName(QStringLiteral("rbEmbedded"));
    m_server = new QRadioButton(QStringLiteral("A &Firebird server on the network"), kindBox);
    m_server->setObjectName(QStringLiteral("rbServer"));
    auto *kindGroup = new QButtonGroup(this);
    kindGroup->addButton(m_embedded);
    kindGroup->addButton(m_server);
    auto *kindLayout = new QVBoxLayout(kindBox);
    kindLayout->addWidget(m_embedded);
    kindLayout->addWidget(m_server);

    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("edtHost"));
    m_hostLabel = new QLabel(QStringLiteral("&Server:"), this);
    m_hostLabel->setBuddy(m_host);
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("edtPort"));
    m_port->setRange(1, 65535);
    // DefaultPort is parsed as Latin-1 text. If it does not parse, toInt gives 0, and the spin box
    // clamps that to its minimum of 1.
    m_port->setValue(QString::fromLatin1(DatabaseCreator::DefaultPort).toInt());
    m_portLabel = new QLabel(QStringLiteral("P&ort:"), this);
    m_portLabel->setBuddy(m_port);
    m_alias = new QLineEdit(this);
    m_alias->setObjectName(QStringLiteral("edtAlias"));
    m_alias->setMinimumWidth(380);
    m_browse = new QPushButton(QStringLiteral("&Browse..."), this);
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    // The label text depends on the kind, so updateKind sets it rather than the constructor.
    m_aliasLabel = new QLabel(this);
    m_aliasLabel->setBuddy(m_alias);
    auto *aliasRow = new QHBoxLayout;
    aliasRow->addWidget(m_alias, 1);
    aliasRow->addWidget(m_browse);

    auto *form = new QFormLayout;
    form->addRow(m_hostLabel, m_host);
    form->addRow(m_portLabel, m_port);
    form->addRow(m_aliasLabel, aliasRow);

    m_step = new QLabel(this);
    m_step->setObjectName(QStringLiteral("lblStep"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    // The bar starts at 0 of 1 and stays hidden until a creation begins.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setVisible(false);
    m_step->setVisible(false);

    m_create = new QPushButton(QStringLiteral("&Create database"), this);
    m_create->setObjectName(QStringLiteral("btnCreate"));
    m_save = new QPushButton(QStringLiteral("Save s&ettings"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_create);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addLayout(form);
    layout->addWidget(m_step);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    // The tab order follows the visual order, top to bottom and then along the button row.
    setTabOrder(m_embedded, m_server);
    setTabOrder(m_server, m_host);
    setTabOrder(m_host, m_port);
    setTabOrder(m_port, m_alias);
    setTabOrder(m_alias, m_browse);
    setTabOrder(m_browse, m_create);
    setTabOrder(m_create, m_save);
    setTabOrder(m_save, m_close);

    // Both buttons are in one exclusive group, so toggled on m_embedded fires when switching
    // either way. That means this one connection covers both kinds.
    connect(m_embedded, &QRadioButton::toggled, this, &DataPathWindow::updateKind);
    connect(m_browse, &QPushButton::clicked, this, &DataPathWindow::browse);
    connect(m_save, &QPushButton::clicked, this, &DataPathWindow::saveSettings);
    connect(m_create, &QPushButton::clicked, this, &DataPathWindow::createDatabase);
    // Closing goes through closeEvent, which refuses while a database is being created.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // loadStoredSettings also calls updateKind itself. Checking m_server while neither button is
    // checked leaves m_embedded false, so no toggled signal fires.
    loadStoredSettings();
}

DataPathWindow::~DataPathWindow() = default;

void DataPathWindow::loadStoredSettings()
{
    const DatabaseLocation stored = DatabaseCreator::storedConnectionSettings();
    // A stored location counts as a server only with a non-blank host that is also not embedded.
    // For example, a non-embedded location with a blank host loads as a local file.
    const bool server = !stored.host.trimmed().isEmpty() && !stored.isEmbedded();
    (server ? m_server : m_embedded)->setChecked(true);
    if (server)
        m_host->setText(stored.host);
    bool ok = false;
    // The stored port is used only if it parses and lies within 1 to 65535. Otherwise the default
    // port already in the spin box stays.
    const int port = stored.port.trimmed().toInt(&ok);
    if (ok && port >= 1 && port <= 65535)
        m_port->setValue(port);
    // A blank path falls back to the default file only in local mode. In server mode a blank path
    // stays blank.
    m_alias->setText(stored.path.trimmed().isEmpty() && !server ? defaultEmbeddedPath() : stored.path);
    updateKind();
}

// All text is trimmed, and the port is passed as its decimal string, e.g. 3050 becomes "3050".
DatabaseLocation DataPathWindow::location() const
{
    if (m_embedded->isChecked())
        return DatabaseLocation::embedded(m_alias->text().trimmed());
    return DatabaseLocation::server(m_host->text().trimmed(), QString::number(m_port->value()),
                                    m_alias->text().trimmed());
}

void DataPathWindow::updateKind()
{
    const bool embedded = m_embedded->isChecked();
    m_aliasLabel->setText(embedded ? QStringLiteral("Database &file:") : QStringLiteral("&Path on the server:"));
    for (QWidget *w : {static_cast<QWidget *>(m_hostLabel), static_cast<QWidget *>(m_host),
                       static_cast<QWidget *>(m_portLabel), static_cast<QWidget *>(m_port)})
        w->setEnabled(!embedded && !m_creating);
    // A file picker sees this computer only.
    m_browse->setEnabled(embedded && !m_creating);
}

void DataPathWindow::browse()
{
    // The dialog starts at the current path, or at the default file when the field is blank.
    const QString start = m_alias->text().trimmed().isEmpty() ? defaultEmbeddedPath() : m_alias->text().trimmed();
    // A save dialog lets the user name a file that does not exist yet. Overwrite confirmation is
    // turned off because picking a file does not write it.
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Database file"), start,
                                                        QStringLiteral("Firebird databases (*.fdb *.FDB);;All files (*)"),
                                                        nullptr, QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        m_alias->setText(chosen);
}

void DataPathWindow::saveSettings()
{
    try {
        // A thrown Error means nothing was saved. Its message is shown and the success dialog is
        // skipped.
        DatabaseCreator::writeConnectionSettings(location());
    } catch (const Error &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk, {}, QStringLiteral("The settings were not saved."));
        return;
    }
    // The confirmation reads the location back from the stored settings, so it shows what was
    // actually written.
    ZQXTaskDlg(QStringLiteral("The programs of this user now use the database at %1.")
                   .arg(DatabaseCreator::storedConnectionSettings().engineLocation()),
               mtInformation, tcbOk, {}, QStringLiteral("Settings saved"));
}

void DataPathWindow::createDatabase()
{
    // A second click while a creation is running is ignored.
    if (m_creating)
        return;
    setBusy(true);
    // The location is read on the GUI thread before the worker starts, and the worker captures its
    // own copy.
    const DatabaseLocation where = location();
    // The QPointer lets queued progress calls be dropped if the window is gone by the time they
    // run.
    QPointer<DataPathWindow> self(this);
    // The shared string outlives both lambdas. The worker writes it, and the finished handler
    // reads it after the thread has ended. Empty means success.
    auto error = std::make_shared<QString>();
    QThread *worker = QThread::create([where, self, error] {
        try {
            DatabaseCreator::create(where, {}, [self](const QString &step, int done, int total) {
                // The progress callback runs on the worker thread. Queuing the call with the
                // window as context moves the widget updates onto the window's thread.
                QMetaObject::invokeMethod(
                    self, [self, step, done, total] {
                        if (self)
                            self->showProgress(step, done, total);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const Error &e) {
            *error = e.message();
        } catch (const std::exception &e) {
            *error = QString::fromUtf8(e.what());
        }
    });
    // finished is delivered to this window on its own thread. deleteLater frees the QThread there
    // once control returns to the event loop.
    connect(worker, &QThread::finished, this, [this, worker, error] {
        worker->deleteLater();
        finishCreation(*error);
    });
    worker->start();
}

void DataPathWindow::showProgress(const QString &step, int done, int total)
{
    m_step->setText(step);
    // The maximum is at least 1 so that a total of 0 does not switch the bar into its busy
    // indicator. For example, step "x", 0, 0 gives a range of 0 to 1 at value 0.
    m_progress->setRange(0, std::max(total, 1));
    m_progress->setValue(done);
}

void DataPathWindow::finishCreation(const QString &error)
{
    // The controls are re-enabled before the modal dialog appears, so the window is usable again
    // after it closes.
    setBusy(false);
    if (error.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("The database was created at %1, with its report-template database beside it. "
                                  "The programs of this user now use it.")
                       .arg(DatabaseCreator::storedConnectionSettings().engineLocation()),
                   mtInformation, tcbOk, {}, QStringLiteral("Database created"));
    } else {
        ZQXTaskDlg(error, mtError, tcbOk, {}, QStringLiteral("The database was not created."));
    }
    // The signal carries true only when no error text was collected.
    Q_EMIT creationFinished(error.isEmpty());
}

void DataPathWindow::setBusy(bool busy)
{
    m_creating = busy;
    m_embedded->setEnabled(!busy);
    m_server->setEnabled(!busy);
    m_alias->setEnabled(!busy);
    m_aliasLabel->setEnabled(!busy);
    m_create->setEnabled(!busy);
    m_save->setEnabled(!busy);
    m_close->setEnabled(!busy);
    m_step->setVisible(busy);
    m_progress->setVisible(busy);
    if (busy) {
        m_step->setText(QStringLiteral("Starting"));
        // A 0 to 0 range shows a busy indicator until the first progress report sets a real range.
        m_progress->setRange(0, 0);
    }
    // Host, port and browse depend on both the kind and m_creating, so updateKind re-applies their
    // enabled state.
    updateKind();
}

void DataPathWindow::closeEvent(QCloseEvent *event)
{
    // The worker writes into a database this window is waiting for.
    if (m_creating)
        event->ignore();
    else
        event->accept();
}

} // namespace zqx
