/*
 * Builds the restore window and its extract dialog, and drives a restore from them. The user
 * locates a ZIP archive, and openArchive loads it through the ArchiveReader m_reader and fills the
 * entry list; testArchive can then check every entry. begin gathers the selected entries, asks for
 * a destination through the shared ExtractDialog, and confirms the destination and whether a
 * database is already there. It then hands a RestoreRequest to RestoreRun, whose log lines and
 * progress flow back into infoLog and the gauge. An archive must be open before begin or
 * testArchive does anything.
 */
#include "backup/ui/RestoreWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx {

ExtractDialog::ExtractDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ExtractDlg"));
    setWindowTitle(QStringLiteral("Extract Files"));
    destination = new QLineEdit(this);
    auto *browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    selectedFiles = new QRadioButton(QStringLiteral("Selected Files"), this);
    allFiles = new QRadioButton(QStringLiteral("All Files"), this);
    // All Files is the default, and begin switches the choice to Selected Files itself when rows
    // are selected in the list.
    allFiles->setChecked(true);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // Kept so the destination field can disable OK, which means a blank destination cannot be
    // accepted.
    ok = box->button(QDialogButtonBox::Ok);
    auto *row = new QHBoxLayout;
    row->addWidget(destination, 1);
    row->addWidget(browse);
    auto *files = new QGroupBox(QStringLiteral("Files To Restore"), this);
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(selectedFiles);
    filesLayout->addWidget(allFiles);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Destination Drive / Folder"), this));
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Note: Do not select the database folder. Select only the folder it "
                                                "is in."),
                                 this));
    layout->addWidget(files);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK follows the field: text that is only whitespace counts as empty and disables it.
    connect(destination, &QLineEdit::textChanged, this,
            [this](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    connect(browse, &QToolButton::clicked, this, [this] {
        // The browser opens at the current destination; a cancelled dialog returns an empty string
        // and leaves the field as it was.
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Extract Files"), destination->text());
        if (!dir.isEmpty())
            destination->setText(dir);
    });
    connect(box, &QDialogButtonBox::helpRequested, this, [this] {
        QMessageBox::information(this, QStringLiteral("Extract Files"),
                                 QStringLiteral("Do not include the folder where the database is located. The backup "
                                                "system inserts that part of the path for you. For example, if the "
                                                "data is to go into /srv/zqx/Data then just select /srv/zqx; the "
                                                "rest of the path will be inserted.\n\nFiles to restore can be All "
                                                "Files (the default), or the files selected in the list."));
    });
}

RestoreWindow::RestoreWindow(FirebirdLogin admin, QString databaseFile, QString archiveFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_admin(std::move(admin))
    , m_databaseFile(std::move(databaseFile))
    , m_archiveFolder(std::move(archiveFolder))
{
    setObjectName(QStringLiteral("VCLZipForm"));
    setWindowTitle(QStringLiteral("ZQX3 Data Restore"));
    auto *central = new QWidget(this);
    btnFind = new QPushButton(QStringLiteral("Find"), central);
    btnFind->setToolTip(QStringLiteral("Locate your backup file."));
    btnBegin = new QPushButton(QStringLiteral("Begin"), central);
    btnBegin->setToolTip(QStringLiteral("Restore Files..."));
    btnExit = new QPushButton(QStringLiteral("Exit"), central);
    auto *note = new QLabel(QStringLiteral("FYI: ZQXBACKUP.FBK is a compressed version of your database. That file will "
                                           "be restored and then expanded into your actual database."),
                            central);
    note->setWordWrap(true);
    entryList = new QTreeWidget(central);
    entryList->setObjectName(QStringLiteral("entryList"));
    entryList->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Date"), QStringLiteral("Time"),
                                QStringLiteral("Size"), QStringLiteral("Packed"), QStringLiteral("Rate"),
                                QStringLiteral("Method"), QStringLiteral("Path")});
    entryList->setRootIsDecorated(false);
    // Extended selection lets several rows be picked, and begin reads that selection as the
    // Selected Files set.
    entryList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    entryList->header()->setSortIndicator(-1, Qt::AscendingOrder); // "No Sort" until a column is chosen
    entryList->setSortingEnabled(true);
    infoLog = new QPlainTextEdit(central);
    infoLog->setReadOnly(true);
    auto *splitter = new QSplitter(Qt::Vertical, central);
    splitter->addWidget(entryList);
    splitter->addWidget(infoLog);
    auto *top = new QHBoxLayout;
    top->addWidget(btnFind);
    top->addWidget(btnBegin);
    top->addWidget(btnExit);
    top->addWidget(note, 1);
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    pathLabel = new QLabel(central);
    sizeLabel = new QLabel(central);
    gauge = new QProgressBar(central);
    gauge->setRange(0, 100);
    statusBar()->addWidget(pathLabel, 1);
    statusBar()->addWidget(new QLabel(QStringLiteral("Zip Size:"), central));
    statusBar()->addWidget(sizeLabel);
    statusBar()->addWidget(new QLabel(QStringLiteral("Restore %"), central));
    statusBar()->addWidget(gauge);
    // Shows the data folder at first; a successful openArchive replaces this with the entry count,
    // and a finished restore replaces it with Finished.
    pathLabel->setText(QStringLiteral("Data Path: ") + QFileInfo(m_databaseFile).absolutePath());

    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("&Locate Backup file"), this, [this] { find(); });
    file->addAction(QStringLiteral("Test Zip File"), this, [this] { testArchive(); });
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    QMenu *action = menuBar()->addMenu(QStringLiteral("Action"));
    action->addAction(QStringLiteral("Select All"), entryList, &QTreeWidget::selectAll);
    action->addAction(QStringLiteral("&Extract File(s)"), this, [this] { begin(); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("&About The Program"), this, [this] {
        QMessageBox::information(this, QStringLiteral("ZQX3 Data Restore Utility"),
                                 QStringLiteral("This program will restore your database, and documents from the ZQX3\n"
                                                "Document Manager programs.\n\nIf the Firebird database file is being "
                                                "restored, there will be a slight \npause after all selected files have "
                                                "been processed. During that pause, a \ncompressed version of your "
                                                "database will be expanded, and the actual \ndatabase will be restored "
                                                "using that expanded version."));
    });
    // One dialog is created here and reused by every begin call, which resets its destination and
    // radio choice each time.
    extractDialog = new ExtractDialog(this);
    connect(btnFind, &QPushButton::clicked, this, [this] { find(); });
    // Holding Ctrl while clicking Begin asks for a verbose restore; the Extract File(s) menu item
    // always runs the plain one.
    connect(btnBegin, &QPushButton::clicked, this, [this] {
        begin(QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    resize(820, 520);
}

void RestoreWindow::find()
{
    // Starts in m_archiveFolder, which openArchive moves to the folder of the last archive opened;
    // cancelling gives an empty path and nothing is opened.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Locate Backup file"), m_archiveFolder,
                                                      QStringLiteral("Backup archives (*.ZIP *.zip)"));
    if (!path.isEmpty())
        openArchive(path);
}

bool RestoreWindow::openArchive(const QString &path)
{
    // The list and size are cleared before any check, so a rejected or unreadable archive leaves
    // an empty list rather than the previous archive's entries.
    entryList->clear();
    sizeLabel->setText(QStringLiteral("0"));
    if (path.isEmpty())
        return false;
    // Only the file name is checked, case-sensitively, for ZQX3; closing the reader makes begin
    // and testArchive see no archive.
    if (!QFileInfo(path).fileName().contains(QLatin1String("ZQX3"))) {
        QMessageBox::critical(this, QStringLiteral("INCORRECT SELECTION"),
                              QStringLiteral("\"ZQX3BAK\u2026.ZIP\" is the correct backup file for ZQX version 3. "
                                             "Please click the \"Find\" button and try again."));
        m_reader.close();
        return false;
    }
    // An empty string from open means success; any other text is shown to the user below the
    // warning.
    const QString error = m_reader.open(path);
    if (!error.isEmpty()) {
        setWindowTitle(QStringLiteral("UnZip Utility"));
        QMessageBox::critical(this, QStringLiteral("Incomplete ZIp FIle!"),
                              QStringLiteral("This may be a corrupt or incomplete backup, and you should try a "
                                             "different backup set.\n\n")
                                  + error);
        return false;
    }
    const QLocale english(QLocale::English);
    for (const ArchiveEntry &e : m_reader.entries()) {
        auto *item = new QTreeWidgetItem(entryList);
        // p is the packed size as a rounded percentage of the full size, capped at 100, and the
        // Rate column shows the saving as 100 - p. For example, size 1000 and packed 250 give p =
        // int(25.0 + 0.5) = 25 and a rate of 75%. Packed at or above size gives 0%, and size 0
        // gives p = 0 and 100%.
        const int p = e.size == 0 ? 0 : (e.packed >= e.size ? 100 : int((e.packed * 100.0) / e.size + 0.5));
        item->setText(0, e.fileName.toLower());
        item->setText(1, e.modified.date().toString(QStringLiteral("M-d-yyyy")));
        // The English locale keeps the am/pm suffix in English whatever the system locale is.
        item->setText(2, english.toString(e.modified.time(), QStringLiteral("h:mmap")));
        item->setText(3, QString::number(e.size));
        item->setText(4, QString::number(e.packed));
        item->setText(5, QString::number(100 - p) + QLatin1Char('%'));
        item->setText(6, QStringLiteral("ZIP"));
        item->setText(7, e.path);
        // The archive's own entry index is kept on the row because sorting reorders rows, and
        // begin maps selected rows back to entries through this value.
        item->setData(0, Qt::UserRole, e.index);
        // Columns 1 to 5 (date, time, size, packed, rate) are right aligned; file, method and path
        // stay left aligned.
        for (int c = 1; c <= 5; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int c = 0; c < entryList->columnCount(); ++c)
        entryList->resizeColumnToContents(c);
    pathLabel->setText(QString::number(m_reader.entries().size()) + QStringLiteral(" Files"));
    // Remembered so the next Find starts in this folder.
    m_archiveFolder = QFileInfo(path).absolutePath();
    sizeLabel->setText(QString::number(QFileInfo(path).size()));
    // Entries the reader refuses are only reported in the log; the archive still opens and every
    // entry stays listed.
    const QStringList refusals = m_reader.refusals();
    if (!refusals.isEmpty())
        infoLog->appendPlainText(QStringLiteral("This archive holds entries that will not be restored:\n")
                                 + refusals.join(QLatin1Char('\n')));
    return true;
}

void RestoreWindow::testArchive()
{
    // Does nothing when no archive is open, including after a name that was rejected.
    if (!m_reader.isOpen())
        return;
    infoLog->appendPlainText(QStringLiteral("Beginning integrity test for %1 files for %2")
                                 .arg(m_reader.entries().size())
                                 .arg(m_reader.path()));
    bool ok = true;
    for (const ArchiveEntry &e : m_reader.entries()) {
        // Each entry is tested in turn, and a failure is logged while the loop carries on, so one
        // bad entry does not hide others.
        const QString error = m_reader.test(e.index);
        if (!error.isEmpty()) {
            ok = false;
            infoLog->appendPlainText(QStringLiteral("...") + e.storedName + QStringLiteral(" may be corrupt."));
        }
        // Lets the log repaint between entries while user input waits, so nothing can be clicked
        // during the test.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    infoLog->appendPlainText(ok ? QStringLiteral("All Files OK") : QStringLiteral("File(s) may be corrupted"));
}

void RestoreWindow::begin(bool verbose)
{
    // The log is cleared at the start of every attempt, even one that is then cancelled.
    infoLog->clear();
    if (!m_reader.isOpen() || m_reader.entries().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("FYI"), QStringLiteral("Nothing to restore."));
        return;
    }
    // The three paths come from the database file: /srv/zqx/Data/x.fdb gives dataFolder
    // /srv/zqx/Data, targetFolder /srv/zqx and folderName Data. The dialog is offered the parent
    // folder, matching its help text.
    const QString dataFolder = QFileInfo(m_databaseFile).absolutePath();
    const QString targetFolder = QFileInfo(dataFolder).absolutePath();
    const QString folderName = QFileInfo(dataFolder).fileName();
    QList<int> chosen;
    // Collects the stored archive indices of the selected rows, not row positions, so the list's
    // sort order does not matter.
    for (QTreeWidgetItem *item : entryList->selectedItems())
        chosen << item->data(0, Qt::UserRole).toInt();
    extractDialog->destination->setText(targetFolder);
    (chosen.isEmpty() ? extractDialog->allFiles : extractDialog->selectedFiles)->setChecked(true);
    if (extractDialog->exec() != QDialog::Accepted)
        return;
    if (extractDialog->allFiles->isChecked())
        chosen.clear();
    // Both sides go through cleanPath, so a trailing slash or a doubled separator alone does not
    // trigger the mismatch question.
    const QString destination = QDir::cleanPath(extractDialog->destination->text().trimmed());
    if (destination != QDir::cleanPath(targetFolder)) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Confirmation"),
            QStringLiteral("The Destination folder doesn't match your data path. \n\nDestination:  \t\"") + destination
                + QStringLiteral("\"\nYour Data Path:\t\"") + targetFolder + QStringLiteral("\"\n\nContinue?"));
        if (answer != QMessageBox::Yes)
            return;
    }
    // Looks for the database file name inside destination/folderName only to choose the wording of
    // the next question; either way the user must answer Yes to go on.
    const bool exists = QFileInfo::exists(destination + QLatin1Char('/') + folderName + QLatin1Char('/')
                                          + QFileInfo(m_databaseFile).fileName());
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Confirmation"),
        exists ? QStringLiteral("A database file is already at that location.  Do you wish to replace it?")
               : QStringLiteral("A prior database was NOT found at that location.\n\nDo you want to continue?"));
    if (answer != QMessageBox::Yes)
        return;

    // Begin stays disabled and a wait cursor shows while the run executes synchronously below;
    // both are undone after it returns.
    btnBegin->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RestoreRequest request;
    request.archive = m_reader.path();
    request.entries = chosen;
    request.destination = destination;
    request.databaseFile = m_databaseFile;
    request.admin = m_admin;
    request.verbose = verbose;
    RestoreObserver observer;
    // Each log line is shown at once and events are processed without user input, so the log
    // updates during the run but no clicks are handled.
    observer.line = [this](const QString &line) {
        infoLog->appendPlainText(line);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    observer.progress = [this](int p) { gauge->setValue(p); };
    // The result is kept in m_outcome, both for lastOutcome and for the summary lines below.
    m_outcome = RestoreRun(request, observer).run();
    QApplication::restoreOverrideCursor();
    gauge->setValue(0);
    QApplication::beep();
    infoLog->appendPlainText(m_outcome.databaseReplaced ? QStringLiteral(">>>>>    Database was replaced     <<<<<")
                                                        : QStringLiteral("##### DATABASE NOT REPLACED #####"));
    // The count picks the wording: 1 is singular, above 1 is plural, and 0 or less gives the NO
    // FILES line.
    if (m_outcome.filesRestored == 1)
        infoLog->appendPlainText(QStringLiteral(">>>>>    1 File was Restored    <<<<<"));
    else if (m_outcome.filesRestored > 1)
        infoLog->appendPlainText(QStringLiteral(">>>>>    %1 Files were Restored    <<<<<").arg(m_outcome.filesRestored));
    else
        infoLog->appendPlainText(QStringLiteral("##### NO FILES WERE RESTORED #####"));
    pathLabel->setText(QStringLiteral("Finished"));
    sizeLabel->clear();
    // A message box appears only when the outcome carries a message; its title is FYI when the
    // restore was refused and Restore Failed otherwise.
    if (!m_outcome.message.isEmpty())
        QMessageBox::information(this, m_outcome.refused ? QStringLiteral("FYI") : QStringLiteral("Restore Failed"),
                                 m_outcome.message);
    btnBegin->setEnabled(true);
}

} // namespace zqx
