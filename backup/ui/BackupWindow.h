#pragma once
#include "backup/BackupRun.h"
#include "backup/BackupSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace zqx {

// The backup window (form frmBackupMain): the destination and generations,
// the documents switch, who is told, the log, and Start. One run per window.
class BackupWindow : public QWidget
{
    Q_OBJECT
public:
    BackupWindow(BackupTarget target, const QStringList &producers, QWidget *parent = nullptr);

    // The log's opening lines (manual run) and "Previous Backup: ...".
    void showStartText(const QString &host);
    const BackupOutcome &outcome() const { return m_outcome; }

    QPlainTextEdit *Memo1;
    QLineEdit *cxBEd_DestinationPath;
    QToolButton *destinationBrowse;
    QLabel *lblDriveWarning;
    QCheckBox *cxCBMultipleBackups;
    QSpinBox *RzNumOfBackups;
    QCheckBox *cxchkIncludeDocs;
    QCheckBox *cxCBNotify;
    QComboBox *cboBackupMgr;
    QLabel *lblNotificationInfo;
    QLabel *lblNextFileName;
    QPushButton *btnStart;
    QPushButton *btnClose;
    QPushButton *btnF1;
    QLabel *statusText;
    QProgressBar *gauge;

public Q_SLOTS:
    void btnStartClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void collectSettings();
    void updateNotificationInfo();
    void updateDriveWarning();

    BackupTarget m_target;
    BackupSettings m_settings;
    BackupOutcome m_outcome;
    bool m_ran = false;
};

} // namespace zqx
