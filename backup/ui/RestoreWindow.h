#pragma once
#include "backup/BackupArchive.h"
#include "backup/RestoreRun.h"

#include <QDialog>
#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zqx {

// Where the chosen entries go (form ExtractDlg).
class ExtractDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExtractDialog(QWidget *parent = nullptr);
    QLineEdit *destination;
    QRadioButton *selectedFiles;
    QRadioButton *allFiles;
    QPushButton *ok;
};

// The restore window (form VCLZipForm): opens an archive, lists its entries
// and puts all or the chosen ones back, the database last of all checks.
class RestoreWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `databaseFile`: the live database; its folder is the data folder.
    RestoreWindow(FirebirdLogin admin, QString databaseFile, QString archiveFolder, QWidget *parent = nullptr);

    // Opens an archive and lists it; false (the user told) when it is not one.
    bool openArchive(const QString &path);
    // Begin: the extract dialog, the checks and the restore.
    void begin(bool verbose = false);
    const RestoreOutcome &lastOutcome() const { return m_outcome; }

    QPushButton *btnFind;
    QPushButton *btnBegin;
    QPushButton *btnExit;
    QTreeWidget *entryList;
    QPlainTextEdit *infoLog;
    QLabel *pathLabel;
    QLabel *sizeLabel;
    QProgressBar *gauge;
    ExtractDialog *extractDialog;

private:
    void find();
    void testArchive();

    FirebirdLogin m_admin;
    QString m_databaseFile;
    QString m_archiveFolder;
    ArchiveReader m_reader;
    RestoreOutcome m_outcome;
};

} // namespace zqx
