/*
 * A tool window for running a backup by hand. It shows `BackupSettings`, loaded once in the
 * constructor, in its widgets, and copies them back into `m_settings` in `collectSettings()`
 * before a run and before closing. Start runs `BackupRun` on the UI thread until it finishes.
 * Observer callbacks put log lines into `Memo1` and progress into the gauge, processing events so
 * the window repaints while user input is held back. Settings are saved after a run and again when
 * the window closes.
 */
#include "backup/ui/BackupWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

// Builds every widget from `m_settings`, lays them out, fixes the tab order and connects the
// handlers. The two label updates at the end set the initial state, since their signals fire only
// on later changes.
BackupWindow::BackupWindow(BackupTarget target, const QStringList &producers, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_target(std::move(target))
    , m_settings(BackupSettings::load())
{
    setObjectName(QStringLiteral("frmBackupMain"));
    setWindowTitle(QStringLiteral("ZQX-3 Backup"));

    Memo1 = new QPlainTextEdit(QStringLiteral("Backup not started."), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(520, 220);

    cxBEd_DestinationPath = new QLineEdit(m_settings.destination, this);
    cxBEd_DestinationPath->setObjectName(QStringLiteral("cxBEd_DestinationPath"));
    cxBEd_DestinationPath->setToolTip(QStringLiteral("Where the backup file should be stored."));
    destinationBrowse = new QToolButton(this);
    destinationBrowse->setText(QStringLiteral("..."));
    lblDriveWarning = new QLabel(QStringLiteral("Some folders are protected (i.e. the root and system folders).  "
                                                "Don't backup there."),
                                 this);
    lblDriveWarning->setObjectName(QStringLiteral("lblDriveWarning"));
    lblDriveWarning->setStyleSheet(QStringLiteral("color: red"));

    cxCBMultipleBackups = new QCheckBox(QStringLiteral("Keep Multiple Backup Copies:"), this);
    cxCBMultipleBackups->setObjectName(QStringLiteral("cxCBMultipleBackups"));
    cxCBMultipleBackups->setToolTip(QStringLiteral("Check if you want to save multiple backups."));
    cxCBMultipleBackups->setChecked(m_settings.multiple);
    RzNumOfBackups = new QSpinBox(this);
    RzNumOfBackups->setObjectName(QStringLiteral("RzNumOfBackups"));
    // The spin box clamps a saved limit to this range, e.g. a stored 45 is shown as 30.
    RzNumOfBackups->setRange(1, 30);
    RzNumOfBackups->setValue(m_settings.limit);
    RzNumOfBackups->setToolTip(QStringLiteral("Number of backup generations."));
    // The generation count can be edited only while multiple copies are chosen.
    RzNumOfBackups->setEnabled(m_settings.multiple);

    cxchkIncludeDocs = new QCheckBox(QStringLiteral("Include Document Manager"), this);
    cxchkIncludeDocs->setObjectName(QStringLiteral("cxchkIncludeDocs"));
    cxchkIncludeDocs->setToolTip(QStringLiteral("Slower backups. Much bigger backup files."));
    cxchkIncludeDocs->setChecked(m_settings.includeDocuments);
    cxCBNotify = new QCheckBox(QStringLiteral("Notify of failed backup only"), this);
    cxCBNotify->setObjectName(QStringLiteral("cxCBNotify"));
    cxCBNotify->setToolTip(QStringLiteral("Send failure notice but not success."));
    cxCBNotify->setChecked(m_settings.notifyFailuresOnly);
    cboBackupMgr = new QComboBox(this);
    cboBackupMgr->setObjectName(QStringLiteral("cboBackupMgr"));
    cboBackupMgr->setToolTip(QStringLiteral("Who to notify of success / failure."));
    cboBackupMgr->addItems(producers);
    // The saved manager is selected only if it is among the offered producers; otherwise the combo
    // box keeps its first item.
    if (producers.contains(m_settings.manager))
        cboBackupMgr->setCurrentText(m_settings.manager);
    lblNotificationInfo = new QLabel(this);
    lblNotificationInfo->setObjectName(QStringLiteral("lblNotificationInfo"));
    lblNextFileName = new QLabel(this);
    lblNextFileName->setObjectName(QStringLiteral("lblNextFileName"));
    // Shown only after a successful run that keeps multiple copies.
    lblNextFileName->hide();

    btnStart = new QPushButton(QStringLiteral("Start"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setToolTip(QStringLiteral("Start Backup"));
    btnStart->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Quit"));
    btnF1 = new QPushButton(QStringLiteral("?"), this);
    btnF1->setObjectName(QStringLiteral("btnF1"));
    btnF1->setToolTip(QStringLiteral("Help / Info"));
    statusText = new QLabel(QStringLiteral("Ready."), this);
    gauge = new QProgressBar(this);
    gauge->setRange(0, 100);
    gauge->setValue(0);

    auto *destinationRow = new QHBoxLayout;
    destinationRow->addWidget(cxBEd_DestinationPath, 1);
    destinationRow->addWidget(destinationBrowse);
    auto *generations = new QHBoxLayout;
    generations->addWidget(cxCBMultipleBackups);
    generations->addWidget(new QLabel(QStringLiteral("Max backups to keep:"), this));
    generations->addWidget(RzNumOfBackups);
    generations->addWidget(new QLabel(QStringLiteral("Limited to 30 or."), this));
    generations->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Backup Destination:"), destinationRow);
    form->addRow(QString(), lblDriveWarning);
    form->addRow(QString(), generations);
    form->addRow(QString(), cxchkIncludeDocs);
    form->addRow(QString(), cxCBNotify);
    form->addRow(QStringLiteral("Person to notify:"), cboBackupMgr);
    form->addRow(QString(), lblNotificationInfo);
    form->addRow(QString(), lblNextFileName);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnF1);
    buttons->addStretch();
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    auto *status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Status:"), this));
    status->addWidget(statusText, 1);
    status->addWidget(gauge);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(Memo1, 1);
    main->addLayout(buttons);
    main->addLayout(status);

    setTabOrder(cxBEd_DestinationPath, destinationBrowse);
    setTabOrder(destinationBrowse, cxCBMultipleBackups);
    setTabOrder(cxCBMultipleBackups, RzNumOfBackups);
    setTabOrder(RzNumOfBackups, cxchkIncludeDocs);
    setTabOrder(cxchkIncludeDocs, cxCBNotify);
    setTabOrder(cxCBNotify, cboBackupMgr);
    setTabOrder(cboBackupMgr, btnStart);
    setTabOrder(btnStart, btnClose);

    connect(btnStart, &QPushButton::clicked, this, &BackupWindow::btnStartClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cxCBNotify, &QCheckBox::toggled, this, [this] { updateNotificationInfo(); });
    connect(cxBEd_DestinationPath, &QLineEdit::textChanged, this, [this] { updateDriveWarning(); });
    // Turning multiple copies on reloads the stored `number` and `limit` from the saved settings,
    // so a limit typed earlier and not saved is replaced. Turning it off only disables the spin
    // box; `multiple` itself is taken from the check box in `collectSettings()`.
    connect(cxCBMultipleBackups, &QCheckBox::toggled, this, [this](bool on) {
        RzNumOfBackups->setEnabled(on);
        if (on) {
            const BackupSettings stored = BackupSettings::load();
            m_settings.number = stored.number;
            m_settings.limit = stored.limit;
            RzNumOfBackups->setValue(stored.limit);
        }
    });
    // An empty result means the dialog was cancelled, so the field and tooltip keep their old
    // values.
    connect(destinationBrowse, &QToolButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Backup Destination:"),
                                                              cxBEd_DestinationPath->text());
        if (!dir.isEmpty()) {
            cxBEd_DestinationPath->setText(dir);
            cxBEd_DestinationPath->setToolTip(dir);
        }
    });
    connect(btnF1, &QPushButton::clicked, this, [this] {
        QMessageBox::information(
            this, QStringLiteral("ZQX Backup Information"),
            QStringLiteral("Backups can be scheduled and run unattended. Consult the ZQX User Manual for "
                           "instructions.\n\nYou can create generational backups by setting the number of backups "
                           "to keep. Example: if you enter \"7\". ZQX will keep seven backups. the eighth will "
                           "replace the first, the ninth replaces the 2nd and so on.\n\nBackup files can be saved "
                           "to any destination with a valid path. If there is a valid path to a remote location, "
                           "your backups will be stored off-site.\n\nUpon completion, ZQX Backup will send an ZQX "
                           "Buck Slip confirming success or failure. Make sure to enter the User ID of the person "
                           "who should be notified."));
    });
    updateNotificationInfo();
    updateDriveWarning();
}

// Refills the memo with a banner, then a line saying whether the host is this computer or a remote
// one. After that comes either the previous backup time or, when `done` still holds the
// `BackupNeverDone` value, a note that this is probably the first backup.
void BackupWindow::showStartText(const QString &host)
{
    Memo1->clear();
    Memo1->appendPlainText(QString(80, QLatin1Char('-')));
    Memo1->appendPlainText(QStringLiteral("BACKUPS CAN BE RUN UNATTENDED. USER MANUAL SHOWS HOW."));
    Memo1->appendPlainText(QString(80, QLatin1Char('-')));
    Memo1->appendPlainText(BackupRun::isLocalHost(host) ? QStringLiteral("Backing up data on this computer.")
                                                        : QStringLiteral("Backing up from host: ") + host
                                   + QLatin1Char('.'));
    Memo1->appendPlainText(m_settings.done == QLatin1String(BackupNeverDone)
                               ? QStringLiteral("No previous backup. This is probably the first one.")
                               : QStringLiteral("Previous Backup: ") + m_settings.done);
    Memo1->appendPlainText(QString());
}

// The message matches the check box, which is read at the time of the call.
void BackupWindow::updateNotificationInfo()
{
    lblNotificationInfo->setText(
        cxCBNotify->isChecked()
            ? QStringLiteral("A message will be sent to notify you ONLY if a backup fails).")
            : QStringLiteral("A message will be sent to confirm all backups (successful backups AND failed ones)."));
}

// Runs on every edit of the destination text, so the warning appears and disappears as the path
// changes.
void BackupWindow::updateDriveWarning()
{
    lblDriveWarning->setVisible(isProtectedDestination(cxBEd_DestinationPath->text()));
}

// Copies every widget into `m_settings`, trimming the destination. `number` is kept below the
// limit: with number 9 and a new limit of 7 it becomes 0, while 3 with a limit of 7 stays 3.
void BackupWindow::collectSettings()
{
    m_settings.destination = cxBEd_DestinationPath->text().trimmed();
    m_settings.multiple = cxCBMultipleBackups->isChecked();
    m_settings.limit = RzNumOfBackups->value();
    if (m_settings.number >= m_settings.limit)
        m_settings.number = 0;
    m_settings.includeDocuments = cxchkIncludeDocs->isChecked();
    m_settings.notifyFailuresOnly = cxCBNotify->isChecked();
    m_settings.manager = cboBackupMgr->currentText();
}

void BackupWindow::btnStartClick()
{
    collectSettings();
    BackupObserver observer;
    // Each line is appended, then pending events are processed so the memo repaints during the
    // blocking run; user input is not processed meanwhile.
    observer.line = [this](const QString &line) {
        Memo1->appendPlainText(line);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    observer.clear = [this] { Memo1->clear(); };
    // A new status also resets the gauge to 0, so each stage's progress starts from the left.
    observer.status = [this](const QString &text) {
        statusText->setText(text);
        gauge->setValue(0);
    };
    observer.progress = [this](int percent) {
        gauge->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // For a root destination a `BackupRun` is still built with the same observer and run, and its
    // error text is shown in a critical box. The early return leaves the buttons enabled, does not
    // set `m_ran` and does not save the settings.
    if (isRootDestination(m_settings.destination)) {
        BackupRun refused(m_target, m_settings, false, observer);
        m_outcome = refused.run();
        QMessageBox::critical(this, QStringLiteral("USER ERROR"), m_outcome.error);
        return;
    }
    // Both buttons are disabled during the run and Close becomes the default. Afterwards only
    // Close is enabled again here; Start stays disabled.
    btnStart->setEnabled(false);
    btnClose->setEnabled(false);
    btnClose->setDefault(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BackupRun run(m_target, m_settings, false, observer);
    m_outcome = run.run();
    m_ran = true;
    // The archive's file name is shown only after a successful run that keeps multiple copies.
    if (m_outcome.success && m_settings.multiple) {
        lblNextFileName->setText(QStringLiteral("File name: ") + QFileInfo(m_outcome.archive).fileName());
        lblNextFileName->show();
    }
    // Kept now, so a window that is killed later still knows the generation.
    m_settings.save();
    QApplication::restoreOverrideCursor();
    btnClose->setEnabled(true);
}

// Widget values are collected and saved on every close, even if no backup ran, and the close is
// always accepted.
void BackupWindow::closeEvent(QCloseEvent *event)
{
    collectSettings();
    m_settings.save();
    event->accept();
}

} // namespace zqx
