/*
 * Shows one tip per line of the program folder's tip file, starting after the stored last tip and
 * wrapping with Next and Prior. The constructor reads the stored index and the file, and falls
 * back to a single message when either fails. done() records the index, the day and the startup
 * switch exactly once, and also mirrors the switch into the main window's menu check.
 */
#include "shell/ui/TipOfTheDayDialog.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace zqx::shell {

const QString TipOfTheDayDialog::MissingTipsText =
    QStringLiteral("Tip-Of-The-Day data file is missing. Please install the current update.");
const QString TipOfTheDayDialog::DamagedTipsText =
    QStringLiteral("Tip-Of-The-Day data file is damaged or incomplete. Please install the current update.");

namespace {

void showOpenError(const std::exception &e, const QString &step)
{
    ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {},
               QStringLiteral("Error opening Tip of the Day while ") + step + QLatin1Char('.'));
}

} // namespace

TipOfTheDayDialog::TipOfTheDayDialog(QWidget *parent)
    : QDialog(parent)
    , m_today(QDate::currentDate())
{
    setObjectName(QStringLiteral("dlgTipForm"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    auto *heading = new QLabel(QStringLiteral("Did you know..."), this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("lblTipNumber"));
    auto *top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(m_number, 0, Qt::AlignRight | Qt::AlignBottom);

    m_tipBox = new QPlainTextEdit(this);
    m_tipBox->setObjectName(QStringLiteral("memTip"));
    m_tipBox->setReadOnly(true);
    m_tipBox->setMinimumSize(420, 140);
    m_tipBox->setFocusPolicy(Qt::NoFocus);

    m_showTips = new QCheckBox(QStringLiteral("Show tips at startup"), this);
    m_showTips->setObjectName(QStringLiteral("chkShowTips"));
    m_showTips->setChecked(true);

    auto *prior = new QPushButton(QStringLiteral("&Prior Tip"), this);
    prior->setObjectName(QStringLiteral("btnPriorTip"));
    auto *next = new QPushButton(QStringLiteral("&Next Tip"), this);
    next->setObjectName(QStringLiteral("btnNextTip"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    connect(prior, &QPushButton::clicked, this, &TipOfTheDayDialog::PriorTip);
    connect(next, &QPushButton::clicked, this, &TipOfTheDayDialog::NextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_showTips, 1);
    buttons->addWidget(prior);
    buttons->addWidget(next);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tipBox, 1);
    layout->addLayout(buttons);

    // step names the phase under way, so the error message says where opening failed.
    QString step = QStringLiteral("getting the last tip shown from registry");
    try {
        QVariant lastTip;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("LastTip"), lastTip);
        step = QStringLiteral("loading the tip file");
        m_tips = LoadTips(paths::programDir() + QString::fromLatin1(TipFileName));
        step = QStringLiteral("getting the next tip to show");
        m_index = FirstTipIndex(lastTip, int(m_tips.size()));
    } catch (const std::exception &e) {
        showOpenError(e, step);
        // A failure while reading the registry leaves no tips loaded. The damaged-file text then
        // keeps the list non-empty for NextTip and PriorTip to wrap over.
        if (m_tips.isEmpty())
            m_tips << DamagedTipsText;
        m_index = 0;
    }
    showTip();
}

QStringList TipOfTheDayDialog::LoadTips(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {MissingTipsText};
    // Windows line ends are handled by splitting on \n and dropping a trailing \r. For example,
    // "A\r\nB\r\n\r\n" gives "A", "B", "" and "", and the end trim below leaves "A" and "B". Blank
    // lines between tips stay as tips.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return {DamagedTipsText};
    return lines;
}

int TipOfTheDayDialog::FirstTipIndex(const QVariant &lastTip, int tipCount)
{
    bool whole = false;
    // An unset value converts to an empty string, so it is no number and the result is tip 0.
    const qlonglong last = lastTip.toString().trimmed().toLongLong(&whole);
    if (!whole)
        return 0;
    const qlonglong index = last + 1;
    // With 5 tips, a stored 2 starts at 3, a stored 4 wraps to 0, and a negative value falls back
    // to 0.
    return index >= 0 && index < tipCount ? int(index) : 0;
}

void TipOfTheDayDialog::NextTip()
{
    // With 3 tips, 2 becomes 0 here, and 0 becomes 2 in PriorTip.
    m_index = m_index + 1 >= m_tips.size() ? 0 : m_index + 1;
    showTip();
}

void TipOfTheDayDialog::PriorTip()
{
    m_index = m_index - 1 < 0 ? int(m_tips.size()) - 1 : m_index - 1;
    showTip();
}

QString TipOfTheDayDialog::LastShownText(const QDate &day)
{
    // Month and day have no leading zeros, and the year has four digits.
    return day.toString(QStringLiteral("M/d/yyyy"));
}

void TipOfTheDayDialog::showTip()
{
    m_tipBox->setPlainText(m_tips.value(m_index));
    // The number shown is the zero-based index, the same value stored as LastTip.
    m_number->setText(QStringLiteral("Tip ") + QString::number(m_index));
}

void TipOfTheDayDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterFormOnMainForm(this);
}

void TipOfTheDayDialog::done(int result)
{
    // Saving here covers every way of closing (Close, Escape, the title bar) before the dialog
    // ends.
    SaveTipState();
    QDialog::done(result);
}

void TipOfTheDayDialog::SaveTipState()
{
    // m_saved stops a second done() from writing or showing the message again.
    if (m_saved)
        return;
    m_saved = true;
    // The global and the menu check are set before the registry writes, so they hold even when a
    // write fails.
    ShowTipsAtStartup = m_showTips->isChecked();
    // Setting the check does not trigger the menu switch, so the tip is not
    // shown a second time from here.
    if (MainForm)
        if (QAction *item = MainForm->menuItem(QStringLiteral("ShowTipOfTheDayAtStartup1")))
            item->setChecked(ShowTipsAtStartup);
    const QString section = QString::fromLatin1(RunTimeOptions);
    try {
        // The writes run in order. The first one that throws skips the rest, and only an
        // information message is shown.
        SetRegistryData(rrUser, section, QStringLiteral("LastTip"), m_index, rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("LastShown"), LastShownText(m_today), rdString);
        SetRegistryData(rrUser, section, QStringLiteral("ShowTips"),
                        ShowTipsAtStartup ? QStringLiteral("True") : QStringLiteral("False"), rdString);
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("I couldn't record the tip you just viewed. You might see the same tip the next "
                                      "time you open ZQX Orvello. Nothing to worry about."),
                       mtInformation);
    }
}

void ShowTipOfTheDay(QWidget *parent)
{
    // The dialog lives on the stack, and exec blocks until it is closed.
    TipOfTheDayDialog dialog(parent);
    dialog.exec();
}

} // namespace zqx::shell
