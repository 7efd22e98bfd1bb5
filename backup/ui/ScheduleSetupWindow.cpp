/*
 * Builds the scheduled-backup setup dialog, then saves and schedules its choices. The constructor
 * takes the connection details as m_settings and fills the form from the file read by
 * ScheduleSettings::read. saveAndSchedule copies m_settings, overlays the form values, validates
 * them and writes the file. It then passes the backup program's command, hour and minute to the
 * installer callback. Results appear in the status label: red for a problem and green for success.
 */
#include "backup/ui/ScheduleSetupWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zqx {

ScheduleSetupWindow::ScheduleSetupWindow(ScheduleSettings connection, const QStringList &producers,
                                         QString settingsFile, QString backupProgram, Installer installer,
                                         QWidget *parent)
    : QDialog(parent)
    , m_settings(std::move(connection))
    , m_file(std::move(settingsFile))
    , m_program(std::move(backupProgram))
    , m_installer(std::move(installer))
{
    setObjectName(QStringLiteral("SetupForm"));
    setWindowTitle(QStringLiteral("ZQX3 Scheduled Backup Setup"));
    // stored only supplies the form's starting values; the connection line and the settings that
    // are saved start from m_settings.
    const ScheduleSettings stored = ScheduleSettings::read(m_file);

    connectionLine = new QLabel(QStringLiteral("Backing up: ") + m_settings.host + QStringLiteral("  (alias: ")
                                    + m_settings.alias + QLatin1Char(')'),
                                this);
    QFont bold = connectionLine->font();
    bold.setBold(true);
    connectionLine->setFont(bold);
    destination = new QLineEdit(stored.destination, this);
    browse = new QPushButton(QStringLiteral("Browse..."), this);
    includeDocuments = new QCheckBox(QStringLiteral("Include Document Manager files in the backup"), this);
    includeDocuments->setChecked(stored.includeDocuments);
    auto *modeBox = new QGroupBox(QStringLiteral("  Backup Mode  "), this);
    numberedMode = new QRadioButton(QStringLiteral("Keep a fixed number of backup copies (oldest is overwritten)"), modeBox);
    datedMode = new QRadioButton(QStringLiteral("Keep backups by date (dated file names, old ones auto-deleted)"), modeBox);
    numberedMode->setChecked(true);
    auto *moreInfo = new QLabel(QStringLiteral("<a href=\"#\">More Info.</a>"), modeBox);
    countLabel = new QLabel(modeBox);
    countUnit = new QLabel(modeBox);
    count = new QLineEdit(modeBox);
    count->setMaximumWidth(60);
    auto *modeLayout = new QGridLayout(modeBox);
    modeLayout->addWidget(numberedMode, 0, 0, 1, 3);
    modeLayout->addWidget(datedMode, 1, 0, 1, 3);
    modeLayout->addWidget(moreInfo, 2, 0);
    modeLayout->addWidget(countLabel, 3, 0);
    modeLayout->addWidget(count, 3, 1);
    modeLayout->addWidget(countUnit, 3, 2);
    modeLayout->addWidget(new QLabel(QStringLiteral("30 Max.   Use 1 to always replace prior backup (not recommended)."),
                                     modeBox),
                          4, 0, 1, 3);
    manager = new QComboBox(this);
    manager->addItems(producers);
    // A stored manager that is not in the producer list falls back to the first entry.
    manager->setCurrentIndex(producers.contains(stored.manager) ? producers.indexOf(stored.manager) : 0);
    errorsOnly = new QCheckBox(QStringLiteral("Notify only if the backup fails (uncheck to be notified every time)"), this);
    errorsOnly->setChecked(stored.notifyErrorsOnly);
    time = new QLineEdit(stored.time, this);
    // The validator only limits the characters to digits and colons; the HH:MM shape is left to
    // validate in saveAndSchedule.
    time->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), time));
    time->setMaximumWidth(80);
    saveButton = new QPushButton(QStringLiteral("Save && Schedule Backup"), this);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);

    auto *destinationRow = new QHBoxLayout;
    destinationRow->addWidget(destination, 1);
    destinationRow->addWidget(browse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(connectionLine);
    layout->addWidget(new QLabel(QStringLiteral("Backup destination folder:"), this));
    layout->addLayout(destinationRow);
    layout->addWidget(includeDocuments);
    layout->addWidget(modeBox);
    layout->addWidget(new QLabel(QStringLiteral("Notify this user (Buckslip) when the backup runs:"), this));
    layout->addWidget(manager);
    layout->addWidget(errorsOnly);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("Run the backup daily at (24-hour HH:MM):"), this));
    timeRow->addWidget(time);
    timeRow->addStretch();
    layout->addLayout(timeRow);
    layout->addWidget(saveButton);
    layout->addWidget(status);

    connect(numberedMode, &QRadioButton::toggled, this, [this] { modeChanged(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Select the folder where scheduled backups should be stored:"), destination->text());
        if (!dir.isEmpty())
            destination->setText(dir);
    });
    connect(moreInfo, &QLabel::linkActivated, this, [this] {
        QMessageBox::information(this, QStringLiteral("File Name Samples"),
                                 QStringLiteral("These are samples of how numbered or dated file names will look:\n\n"
                                                "SINGLE BACKUP:\n       Choosing only 1 backup copy:\n              "
                                                "ZQX3BAK.ZIP\n\nMULTIPLE BACKUPS:\n       Fixed Number File Name:\n"
                                                "              ZQX3BAK5.ZIP\n\n       Dated File Name (YYYYMMDD_HHMM):\n"
                                                "              ZQX3BAK_20260717_1604.ZIP"));
    });
    connect(saveButton, &QPushButton::clicked, this, &ScheduleSetupWindow::saveAndSchedule);
    // Order matters here. modeChanged sets the labels and a count of 14, and checking datedMode
    // toggles numberedMode off, which runs modeChanged again and resets the count. The stored
    // retention is applied last so that neither reset overwrites it.
    modeChanged();
    if (stored.dated)
        datedMode->setChecked(true);
    // Without a settings file the default count of 14 stays.
    if (QFileInfo::exists(m_file))
        count->setText(stored.retention);
}

void ScheduleSetupWindow::modeChanged()
{
    const bool dated = datedMode->isChecked();
    countLabel->setText(dated ? QStringLiteral("How many days to keep:") : QStringLiteral("How many copies to keep:"));
    countUnit->setText(dated ? QStringLiteral("(days)") : QStringLiteral("(copies)"));
    // Every mode switch resets the count to 14, discarding whatever was typed.
    count->setText(QStringLiteral("14"));
}

void ScheduleSetupWindow::showStatus(const QString &text, const char *colour)
{
    // The colour name goes straight into a style sheet; saveAndSchedule passes
    // palette(window-text) to return to the normal text colour.
    status->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
    status->setText(text);
}

QString ScheduleSetupWindow::statusText() const
{
    return status->text();
}

void ScheduleSetupWindow::saveAndSchedule()
{
    // Clears any earlier message before the new attempt.
    showStatus(QString(), "palette(window-text)");
    // Starts from the connection settings given to the constructor, so only the fields shown in
    // the form are replaced.
    ScheduleSettings s = m_settings;
    s.destination = destination->text();
    s.dated = datedMode->isChecked();
    s.retention = count->text();
    s.includeDocuments = includeDocuments->isChecked();
    s.manager = manager->currentText();
    s.notifyErrorsOnly = errorsOnly->isChecked();
    s.time = time->text();
    // An empty string means the settings passed; otherwise the text is shown in red and nothing is
    // written.
    const QString problem = s.validate();
    if (!problem.isEmpty()) {
        showStatus(problem, "red");
        return;
    }
    // Settings are written before scheduling is tried, so a scheduling failure still leaves them
    // saved, as the failure message says.
    if (!s.write(m_file)) {
        showStatus(QStringLiteral("Could not save settings to ZQX_ConsoleBackup.ini. Please contact support."), "red");
        return;
    }
    // Hour and minute are read by position from the trimmed time: 07:30 gives left(2) = 07, which
    // is 7, and mid(3) = 30, which is 30.
    const QString t = s.time.trimmed();
    QString error;
    // The installer is not called when the backup program path is not an executable file.
    if (!QFileInfo(m_program).isExecutable())
        error = QStringLiteral("Could not find %1. Make sure Setup is run from the same folder as the backup program.")
                    .arg(m_program);
    else
        error = m_installer(scheduledCommand(m_program, m_file), t.left(2).toInt(), t.mid(3).toInt());
    if (!error.isEmpty()) {
        showStatus(QStringLiteral("Settings saved, but scheduling failed: ") + error, "red");
        return;
    }
    // The reported time is the trimmed text as entered.
    showStatus(QStringLiteral("Done. Scheduled backup will run daily at ") + t + QLatin1Char('.'), "green");
}

} // namespace zqx
