#pragma once
#include "backup/BackupSchedule.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zqx {

// The schedule setup (form SetupForm): the unattended backup's settings and
// its daily time; "Save & Schedule Backup" writes the settings file and
// registers the daily job.
class ScheduleSetupWindow : public QDialog
{
    Q_OBJECT
public:
    using Installer = std::function<QString(const QStringList &command, int hour, int minute)>;

    // `connection`: host, alias, data path, client library and port of the
    // database; `backupProgram`: the program the job runs.
    ScheduleSetupWindow(ScheduleSettings connection, const QStringList &producers, QString settingsFile,
                        QString backupProgram, Installer installer, QWidget *parent = nullptr);

    void saveAndSchedule();
    QString statusText() const;

    QLabel *connectionLine;
    QLineEdit *destination;
    QPushButton *browse;
    QCheckBox *includeDocuments;
    QRadioButton *numberedMode;
    QRadioButton *datedMode;
    QLabel *countLabel;
    QLabel *countUnit;
    QLineEdit *count;
    QComboBox *manager;
    QCheckBox *errorsOnly;
    QLineEdit *time;
    QPushButton *saveButton;
    QLabel *status;

private:
    void modeChanged();
    void showStatus(const QString &text, const char *colour);

    ScheduleSettings m_settings;
    QString m_file;
    QString m_program;
    Installer m_installer;
};

} // namespace zqx
