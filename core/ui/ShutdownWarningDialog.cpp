/*
 * Builds a borderless warning dialog that drives ShutdownCountdown and draws its state. When the
 * program shows the dialog, the countdown starts along with a repeating timer. Each tick advances
 * the countdown by the timer interval, moves the progress bar and replaces the warning text when
 * it changes. When the countdown finishes, open edits are posted, the data module's cleanup runs,
 * the companion programs are closed, ApplicationTerminate is called and a quit is queued. Clicking
 * the link label instead extends the countdown, stops the timer and closes the dialog with reject.
 */
#include "core/ui/ShutdownWarningDialog.h"

#include "core/data/Dataset.h"

#include "core/data/DataModule.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Startup.h"
#include "core/app/TraceLog.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx {

ShutdownWarningDialog::ShutdownWarningDialog(ShutdownCountdown::Clock clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_countdown(std::move(clock))
{
    setObjectName(QStringLiteral("dlgShutDownWarning"));
    // The red frame is the dialog's own background around the yellow panel.
    setAutoFillBackground(true);
    QPalette frame = palette();
    frame.setColor(QPalette::Window, QColor(200, 0, 0));
    setPalette(frame);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette yellow = Panel1->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 160));
    yellow.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(yellow);

    pnlAttention = new QLabel(QStringLiteral("ATTENTION!"), Panel1);
    pnlAttention->setObjectName(QStringLiteral("pnlAttention"));
    pnlAttention->setAlignment(Qt::AlignCenter);
    QFont big = pnlAttention->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    pnlAttention->setFont(big);
    QPalette redText = pnlAttention->palette();
    redText.setColor(QPalette::WindowText, QColor(200, 0, 0));
    pnlAttention->setPalette(redText);

    lblWarning = new QLabel(Panel1);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setWordWrap(true);
    QFont warningFont = lblWarning->font();
    warningFont.setPointSize(warningFont.pointSize() + 3);
    warningFont.setBold(true);
    lblWarning->setFont(warningFont);
    // Room for four lines is reserved so the changing countdown texts do not resize the dialog
    // while it is shown.
    lblWarning->setMinimumHeight(lblWarning->fontMetrics().lineSpacing() * 4);

    lblGetMoreTime = new QLabel(QStringLiteral("Click Here to get more time."), Panel1);
    lblGetMoreTime->setObjectName(QStringLiteral("lblGetMoreTime"));
    lblGetMoreTime->setAlignment(Qt::AlignCenter);
    lblGetMoreTime->setCursor(Qt::PointingHandCursor);
    QFont linkFont = lblGetMoreTime->font();
    linkFont.setUnderline(true);
    lblGetMoreTime->setFont(linkFont);
    QPalette blue = lblGetMoreTime->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 180));
    lblGetMoreTime->setPalette(blue);
    // QLabel has no click signal, so clicks on it are caught by eventFilter.
    lblGetMoreTime->installEventFilter(this);

    RzProgressBar1 = new QProgressBar(Panel1);
    RzProgressBar1->setObjectName(QStringLiteral("RzProgressBar1"));
    // The range is in milliseconds, so the bar fills with elapsed time.
    RzProgressBar1->setRange(0, ShutdownCountdown::TotalMs);
    RzProgressBar1->setValue(0);
    RzProgressBar1->setTextVisible(false);

    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(20, 12, 20, 16);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(pnlAttention);
    panelLayout->addWidget(lblWarning);
    panelLayout->addWidget(lblGetMoreTime);
    panelLayout->addWidget(RzProgressBar1);

    auto *outer = new QVBoxLayout(this);
    // These 6-pixel margins are the width of the red border around the yellow panel.
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(Panel1);
    setFixedWidth(440);

    ShutDownTimer = new QTimer(this);
    ShutDownTimer->setObjectName(QStringLiteral("ShutDownTimer"));
    ShutDownTimer->setInterval(ShutdownCountdown::TickMs);
    connect(ShutDownTimer, &QTimer::timeout, this, &ShutdownWarningDialog::ShutDownTimerTimer);
}

const QStringList &ShutdownWarningDialog::CompanionPrograms()
{
    static const QStringList names = {QStringLiteral("ZQX_Chromium.exe"), QStringLiteral("ZQX_WP.exe"),
                                      QStringLiteral("ZQXAcord.exe"), QStringLiteral("ZQXIMG.exe")};
    return names;
}

void ShutdownWarningDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void ShutdownWarningDialog::FormShow()
{
    // Sized before centring so CenterFormOnMainForm works with the final size.
    adjustSize();
    CenterFormOnMainForm(this);
    lblWarning->setText(m_countdown.start());
    RzProgressBar1->setValue(0);
    QApplication::beep();
    ShutDownTimer->start();
}

void ShutdownWarningDialog::ShutDownTimerTimer()
{
    const ShutdownCountdown::Tick tick = m_countdown.tick(ShutDownTimer->interval());
    // qMin keeps the bar within its range even if the elapsed time passes the total.
    RzProgressBar1->setValue(qMin(tick.elapsedMs, ShutdownCountdown::TotalMs));
    if (tick.textChanged)
        lblWarning->setText(tick.text);
    if (tick.finished) {
        // Stopped first so no further tick can re-enter closeProgram while it processes events.
        ShutDownTimer->stop();
        closeProgram();
    }
}

void ShutdownWarningDialog::closeProgram()
{
    WriteLog(QStringLiteral("Nightly close: countdown finished."));
    if (DM) {
        // Nobody is there to answer at this hour: what was typed is saved,
        // and only an edit the database refuses is given up (and traced).
        for (Dataset *ds : DM->datasets()) {
            // Only open datasets in the Edit or Insert state have something to post; null entries
            // are skipped.
            if (!ds || !ds->isActive()
                || (ds->state() != Dataset::State::Edit && ds->state() != Dataset::State::Insert))
                continue;
            try {
                ds->post();
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("Nightly close: the edit of %1 could not be saved: %2")
                             .arg(ds->objectName(), QString::fromUtf8(e.what())));
            }
        }
        if (DM->SetUSER_FLAGtoN)
            DM->SetUSER_FLAGtoN();
        DM->CancelEditsInsertsInDatamodules();
    }
    for (const QString &program : CompanionPrograms())
        CloseApplication(program);
    // Lets pending events run after the companion programs are asked to close and before
    // ApplicationTerminate.
    QCoreApplication::processEvents();
    ApplicationTerminate();
    accept();
    // The main loop ends once this dialog's own loop has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void ShutdownWarningDialog::lblGetMoreTimeClick()
{
    m_countdown.extend();
    // The timer is stopped before the modal message so no tick advances the countdown while the
    // user reads it.
    ShutDownTimer->stop();
    ZQXTaskDlg(QStringLiteral("If this isn't enough time, tomorrow is a new day. Hint: it's nearly tormorrow."),
               mtInformation, tcbOk, QStringLiteral("Time extension"), QStringLiteral("You have five more minutes"));
    reject();
}

bool ShutdownWarningDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblGetMoreTime && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        lblGetMoreTimeClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zqx
