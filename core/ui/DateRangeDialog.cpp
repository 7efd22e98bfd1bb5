/*
 * Builds the reporting-period dialog and keeps its two dates and four shortcut boxes consistent.
 * Any change to the beginning recomputes the ending through ReportingPeriod::endingFor. Ticking a
 * shortcut first saves the current dates, then sets new ones. Unticking it restores the saved
 * pair. Every show issued by the application resets the dates from today(). done copies both dates
 * into MinDate and MaxDate as start-of-day times.
 */
#include "core/ui/DateRangeDialog.h"

#include "core/app/ReportingPeriod.h"
#include "core/ui/FormHelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zqx {

DateRangeDialog::DateRangeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDateRangeSelect"));
    setWindowTitle(QStringLiteral("Period"));
    setMinimumWidth(360);

    Label1 = new QLabel(QStringLiteral("Select the begining and ending dates for the reporting period."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    // Both date edits share a popup calendar and a month/day/year display.
    auto dateEdit = [this](const char *name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        return edit;
    };
    BeginningDate = dateEdit("BeginningDate");
    EndingDate = dateEdit("EndingDate");
    auto check = [this](const QString &text, const char *name) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        // The connection uses clicked rather than toggled, so only a user click reaches
        // shortcutClicked. The setChecked calls elsewhere in this class therefore never re-enter
        // it or trigger a restore.
        connect(box, &QCheckBox::clicked, this, [this, box](bool checked) { shortcutClicked(box, checked); });
        return box;
    };
    ckToday = check(QStringLiteral("Today"), "ckToday");
    ckLastMonth = check(QStringLiteral("Last Month"), "ckLastMonth");
    ckThisMonth = check(QStringLiteral("This Month"), "ckThisMonth");
    ckNextMonth = check(QStringLiteral("Next Month"), "ckNextMonth");
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *dates = new QFormLayout;
    dates->addRow(QStringLiteral("Begining"), BeginningDate);
    dates->addRow(QStringLiteral("Ending"), EndingDate);
    auto *shortcuts = new QVBoxLayout;
    shortcuts->addWidget(ckToday);
    shortcuts->addWidget(ckLastMonth);
    shortcuts->addWidget(ckThisMonth);
    shortcuts->addWidget(ckNextMonth);
    auto *middle = new QHBoxLayout;
    middle->addLayout(dates, 1);
    middle->addSpacing(16);
    middle->addLayout(shortcuts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    setTabOrder(BeginningDate, EndingDate);
    setTabOrder(EndingDate, ckToday);
    setTabOrder(ckToday, ckLastMonth);
    setTabOrder(ckLastMonth, ckThisMonth);
    setTabOrder(ckThisMonth, ckNextMonth);
    setTabOrder(ckNextMonth, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // dateChanged also fires for programmatic setDate calls, so every setDate on the beginning
    // also rewrites the ending.
    connect(BeginningDate, &QDateEdit::dateChanged, this, &DateRangeDialog::beginningChanged);
    connect(EndingDate, &QDateEdit::dateChanged, this, &DateRangeDialog::endingChanged);
    // Both leaving the field and picking a day in its popup calendar run beginningLeft.
    connect(BeginningDate, &QDateEdit::editingFinished, this, &DateRangeDialog::beginningLeft);
    connect(BeginningDate->calendarWidget(), &QCalendarWidget::clicked, this, &DateRangeDialog::beginningLeft);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QDate DateRangeDialog::today() const
{
    // m_today is an invalid QDate until setToday is called, and then the current date is used.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void DateRangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing. Returning
    // here keeps the user's dates in that case, and only shows issued by the application reset
    // them.
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    const QDate now = today();
    // This triggers beginningChanged, which sets the ending from endingFor, and the next line then
    // sets the ending to today. The saved pair below holds today and endingFor(today).
    BeginningDate->setDate(now);
    EndingDate->setDate(now);
    saveBeginningDate = now;
    saveEndingDate = ReportingPeriod::endingFor(now);
}

void DateRangeDialog::beginningChanged(const QDate &date)
{
    EndingDate->setDate(ReportingPeriod::endingFor(date));
    // setChecked does not emit clicked, so clearing Today here does not restore any saved dates.
    if (date != today())
        ckToday->setChecked(false);
}

void DateRangeDialog::endingChanged(const QDate &date)
{
    if (date != today())
        ckToday->setChecked(false);
}

void DateRangeDialog::shortcutClicked(QCheckBox *box, bool checked)
{
    // Unticking puts back the dates saved when the box was ticked, or those saved at show time.
    if (!checked) {
        BeginningDate->setDate(saveBeginningDate);
        EndingDate->setDate(saveEndingDate);
        OKBtn->setFocus();
        return;
    }
    // Only one shortcut stays ticked at a time.
    for (QCheckBox *other : {ckToday, ckLastMonth, ckThisMonth, ckNextMonth}) {
        if (other != box)
            other->setChecked(false);
    }
    // The dates are saved before they change so that unticking can restore them.
    saveBeginningDate = BeginningDate->date();
    saveEndingDate = EndingDate->date();
    const QDate now = today();
    // Today keeps the beginning at today's date. The other three boxes replace it with the
    // matching month's start.
    QDate beginning = now;
    if (box == ckThisMonth)
        beginning = ReportingPeriod::thisMonth(now);
    else if (box == ckNextMonth)
        beginning = ReportingPeriod::nextMonth(now);
    else if (box == ckLastMonth)
        beginning = ReportingPeriod::lastMonth(now);
    BeginningDate->setDate(beginning);
    // Set as well when the beginning did not change, so the ending never
    // keeps a value from before.
    EndingDate->setDate(box == ckToday ? now : ReportingPeriod::endingFor(beginning));
    // The ending passes through other dates on the way (Today's ending
    // follows the beginning first), which clears Today; the ticked box stays.
    box->setChecked(true);
    // Focus moves to the default OK button, so Enter accepts the dialog.
    OKBtn->setFocus();
}

void DateRangeDialog::beginningLeft()
{
    const QDate now = today();
    // Leaving the beginning on a date other than the month start clears This Month or Next Month.
    // Last Month is not checked here, and Today is cleared by the change handlers.
    if (BeginningDate->date() != ReportingPeriod::thisMonth(now))
        ckThisMonth->setChecked(false);
    if (BeginningDate->date() != ReportingPeriod::nextMonth(now))
        ckNextMonth->setChecked(false);
}

void DateRangeDialog::done(int result)
{
    // done runs for both OK and Cancel, so MinDate and MaxDate are filled either way, and callers
    // must check the result.
    MinDate = BeginningDate->date().startOfDay();
    MaxDate = EndingDate->date().startOfDay();
    QDialog::done(result);
}

} // namespace zqx
