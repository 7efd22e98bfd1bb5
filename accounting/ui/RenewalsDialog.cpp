/*
 * A dialog that asks the user to confirm the system date before the daily policy maintenance runs.
 * It then runs that maintenance with live progress. "Renew Policies" calls RunDailyMaintenance
 * with callbacks that write lines to the log box and move the progress bar, then records the
 * report's details in the trace log and shows any policy errors. "Don't Renew" clears the user
 * flag and rejects. After a run, Close or a 20-second single-shot timer accepts the dialog.
 */
#include "accounting/ui/RenewalsDialog.h"

#include "core/app/MessageService.h"
#include "core/app/SessionTracker.h"
#include "core/app/TraceLog.h"
#include "core/data/DatasetError.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx {

// The window flags leave only a title bar, with no close button. The dialog can only be left
// through its own buttons or the timer.
RenewalsDialog::RenewalsDialog(const QString &connectionName, const QDate &today, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_connection(connectionName),
      m_today(today)
{
    setObjectName(QStringLiteral("dlgRenewalsForm"));
    setWindowTitle(QStringLiteral("Automatic Data Maintenance"));
    WriteLog(QStringLiteral("Renewal Dialog:  OnCreate "));

    m_caution = new QLabel(QStringLiteral("This date is used to update policy renewals."), this);
    m_caution->setObjectName(QStringLiteral("lblCaution"));
    // Formats with the C locale, so day and month names are English whatever the system locale is.
    m_date = new QLabel(QLocale::c().toString(today, QStringLiteral("'  'dddd',  'MMMM d, yyyy' ?'")), this);
    m_date->setObjectName(QStringLiteral("lblDate"));
    QFont big = m_date->font();
    big.setPointSize(14);
    big.setBold(true);
    m_date->setFont(big);
    m_progress = new QPlainTextEdit(this);
    m_progress->setObjectName(QStringLiteral("mmoProgress"));
    m_progress->setReadOnly(true);
    m_progress->setPlainText(QStringLiteral("If this is not today, click \"Don't Renew\" and \nfix your computer's date.\n\n"
                                            "If you cliick \"Renew Policies\" with the \nwrong date, all policies will "
                                            "be incorrect."));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("RzProgressBar1"));
    m_bar->setValue(0);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Close stays disabled until a renewal run finishes, so the only way out before that is "Don't
    // Renew".
    m_close->setEnabled(false);
    m_stopButton = new QPushButton(QStringLiteral("Don't Renew"), this);
    m_stopButton->setObjectName(QStringLiteral("btnStop"));
    m_renew = new QPushButton(QStringLiteral("&Renew Policies"), this);
    m_renew->setObjectName(QStringLiteral("btnRenew"));
    m_info = new QPushButton(QStringLiteral("More Info"), this);
    m_info->setObjectName(QStringLiteral("btnInfo"));
    // The default button is "More Info", so pressing Enter never starts a renewal by accident.
    m_info->setDefault(true);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("CloseTimer"));
    // 20000 ms means the dialog accepts itself 20 seconds after renew() starts the timer. Nothing
    // starts it before then.
    m_closeTimer->setInterval(20000);
    m_closeTimer->setSingleShot(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_info);
    buttons->addStretch();
    buttons->addWidget(m_renew);
    buttons->addWidget(m_stopButton);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caution);
    layout->addWidget(m_date);
    layout->addWidget(m_progress, 1);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    resize(520, 380);
    setTabOrder(m_info, m_renew);
    setTabOrder(m_renew, m_stopButton);
    setTabOrder(m_stopButton, m_close);

    connect(m_info, &QPushButton::clicked, this, &RenewalsDialog::showMoreInfo);
    connect(m_renew, &QPushButton::clicked, this, &RenewalsDialog::renew);
    connect(m_stopButton, &QPushButton::clicked, this, &RenewalsDialog::dontRenew);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
}

void RenewalsDialog::showMoreInfo()
{
    ZQXTaskDlg(QStringLiteral("It's rare, but several things can cause the System Date to be wrong. This window allows "
                              "you to catch an incorrect date before it does harm, so pay attention!\r\rPolicy Renewal "
                              "Dates are compared to the computer's date to see if they need to be updated. If so, the "
                              "computer's date is used to calculate the new dates, both Effective and Renewal. ZQX does "
                              "this to remove that tidious task from you."),
               mtInformation, tcbOk, QStringLiteral("More Info"),
               QStringLiteral("The System Date is important. Read why: "));
}

void RenewalsDialog::dontRenew()
{
    // Marks the dialog as stopped before clearing the user flag. Any failure while clearing the
    // flag is swallowed, so the dialog is rejected regardless.
    m_stop = true;
    try {
        SetUSER_FLAGtoN(m_connection);
    } catch (const std::exception &) {
        // The program ends all the same; the session row ages out.
    }
    reject();
}

void RenewalsDialog::renew()
{
    m_caution->setText(QStringLiteral("Renewal/Cancellation:"));
    QFont font = m_caution->font();
    font.setPointSize(14);
    m_caution->setFont(font);
    m_date->hide();
    m_progress->clear();
    QPalette palette = m_progress->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    m_progress->setPalette(palette);
    // Every button is disabled while maintenance runs, because the callbacks below pump the event
    // loop.
    for (QPushButton *b : {m_close, m_stopButton, m_renew, m_info})
        b->setEnabled(false);

    MaintenanceProgress progress;
    // Each progress line is appended, then events are processed without user input, so the log
    // repaints mid-run while clicks and keys stay out.
    progress.line = [this](const QString &text) {
        m_progress->appendPlainText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.step = [this](int done, int total) {
        // Keeps the maximum at least 1. When total is 0, the range is 0..1 with value 0 and the
        // text hidden, rather than a 0..0 range.
        m_bar->setMaximum(qMax(total, 1));
        m_bar->setValue(done);
        m_bar->setTextVisible(total > 0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        m_report = RunDailyMaintenance(m_connection, m_today, progress);
        // A false ran means the maintenance did not run here; the message attributes it to another
        // workstation.
        if (!m_report.ran)
            m_progress->appendPlainText(QStringLiteral("Another workstation has already run today's maintenance."));
    } catch (const DatasetError &e) {
        m_progress->appendPlainText(QStringLiteral("An error occured while starting the maintenance.\n\nMessage:")
                                    + e.message());
    }
    // Runs even after an exception, over whatever details m_report holds.
    for (const QString &detail : m_report.details)
        WriteLog(QStringLiteral("Renewal Dialog: ") + detail);
    // Scrolls to the end so the last lines of the run are in view.
    m_progress->verticalScrollBar()->setValue(m_progress->verticalScrollBar()->maximum());
    m_caution->setText(QStringLiteral("Renewal/Cancellation Finished"));

    m_close->setEnabled(true);
    if (!m_report.errors.isEmpty())
        ZQXTaskDlg(QStringLiteral("Errors were found in the policies listed below. Look for apostrophes in text fields, "
                                  "or invalid dates. \rHint: replace apostrophes with an accent character (leftmost key "
                                  "of the number row).\r\r")
                       + m_report.errors.join(QLatin1Char('\r')),
                   mtError, tcbOk, {}, QStringLiteral("ZQX policy renewals not done"));
    m_close->setFocus();
    // Started last, after any error message has been handled, so the 20 seconds count from this
    // point unless Close is pressed first.
    m_closeTimer->start();
}

} // namespace zqx
