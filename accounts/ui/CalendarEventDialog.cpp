/*
 * Edits one calendar event in a modal form and converts the recurrence controls to and from a rule
 * string. The constructor fills the widgets from the given event and reads FREQ, INTERVAL, BYDAY,
 * UNTIL and COUNT out of its rule. repeatChanged enables only the controls that matter for the
 * chosen repeat kind, and accept refuses an end before the start. event() copies the original
 * event, overwrites it with the widgets' values and builds a fresh rule through
 * CalendarEvents::BuildRule. The Delete button accepts the dialog with a flag set, so the caller
 * checks deleteRequested before using event().
 */
#include "accounts/ui/CalendarEventDialog.h"

#include "core/app/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// Indexed like the cboRepeat items. Index 0 ("Does not repeat") has no frequency, and 1 to 4 are
// the FREQ values that the rule parser compares and event() passes to BuildRule. A new repeat kind
// must go into both lists in the same order.
const char *const kFrequencies[] = {"", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};

} // namespace

CalendarEventDialog::CalendarEventDialog(const CalendarEvent &event, const QList<CalendarResource> &resources,
                                         const QString &emptyCaption, QWidget *parent)
    : QDialog(parent)
    , m_event(event)
{
    setObjectName(QStringLiteral("dlgEventEditor"));
    // An id of 0 marks an event that has not been stored yet. The same test hides the Delete
    // button further down.
    setWindowTitle(event.id == 0 ? QStringLiteral("New Event") : QStringLiteral("Event"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edCaption = new QLineEdit(this);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    edCaption->setText(event.caption.isEmpty() ? emptyCaption : event.caption);
    edLocation = new QLineEdit(event.location, this);
    edLocation->setObjectName(QStringLiteral("edLocation"));
    edStart = new QDateTimeEdit(event.start, this);
    edStart->setObjectName(QStringLiteral("edStart"));
    edStart->setCalendarPopup(true);
    edStart->setDisplayFormat(QStringLiteral("M/d/yyyy h:mm AP"));
    // With no valid finish, the end defaults to half an hour after the start, so a 9:00 AM start
    // gives a 9:30 AM end.
    edFinish = new QDateTimeEdit(event.finish.isValid() ? event.finish : event.start.addSecs(1800), this);
    edFinish->setObjectName(QStringLiteral("edFinish"));
    edFinish->setCalendarPopup(true);
    edFinish->setDisplayFormat(QStringLiteral("M/d/yyyy h:mm AP"));
    cbAllDay = new QCheckBox(QStringLiteral("All day event"), this);
    cbAllDay->setObjectName(QStringLiteral("cbAllDay"));
    cbAllDay->setChecked(event.allDay());
    cboResource = new QComboBox(this);
    cboResource->setObjectName(QStringLiteral("cboResource"));
    for (const CalendarResource &r : resources)
        cboResource->addItem(r.name, r.id);
    // findData returns -1 when the event's resource id is not in the list, which leaves the combo
    // with no selection. MatchFixedString compares the stored ids without regard to case.
    cboResource->setCurrentIndex(cboResource->findData(event.resourceId, Qt::UserRole, Qt::MatchFixedString));
    mmoMessage = new QPlainTextEdit(event.message, this);
    mmoMessage->setObjectName(QStringLiteral("mmoMessage"));
    form->addRow(QStringLiteral("Subject:"), edCaption);
    form->addRow(QStringLiteral("Location:"), edLocation);
    auto *times = new QHBoxLayout;
    times->addWidget(edStart, 1);
    times->addWidget(new QLabel(QStringLiteral("End:"), this));
    times->addWidget(edFinish, 1);
    times->addWidget(cbAllDay);
    form->addRow(QStringLiteral("Start:"), times);
    form->addRow(QStringLiteral("Calendar:"), cboResource);
    form->addRow(QStringLiteral("Notes:"), mmoMessage);
    layout->addLayout(form);

    auto *recurrence = new QGroupBox(QStringLiteral("Recurrence"), this);
    recurrence->setObjectName(QStringLiteral("grpRecurrence"));
    auto *rl = new QFormLayout(recurrence);
    cboRepeat = new QComboBox(recurrence);
    cboRepeat->setObjectName(QStringLiteral("cboRepeat"));
    cboRepeat->addItems({QStringLiteral("Does not repeat"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
                         QStringLiteral("Monthly"), QStringLiteral("Yearly")});
    spnInterval = new QSpinBox(recurrence);
    spnInterval->setObjectName(QStringLiteral("spnInterval"));
    spnInterval->setRange(1, 99);
    auto *days = new QHBoxLayout;
    const QStringList dayNames{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                               QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    for (int d = 0; d < 7; ++d) {
        auto *box = new QCheckBox(dayNames.at(d), recurrence);
        // cbDay1 is Monday through cbDay7 Sunday, the same numbering as QDate::dayOfWeek.
        // repeatChanged and event() rely on that numbering.
        box->setObjectName(QStringLiteral("cbDay%1").arg(d + 1));
        cbDays << box;
        days->addWidget(box);
    }
    rbNoEnd = new QRadioButton(QStringLiteral("No end date"), recurrence);
    rbNoEnd->setObjectName(QStringLiteral("rbNoEnd"));
    rbEndBy = new QRadioButton(QStringLiteral("End by:"), recurrence);
    rbEndBy->setObjectName(QStringLiteral("rbEndBy"));
    rbEndAfter = new QRadioButton(QStringLiteral("End after:"), recurrence);
    rbEndAfter->setObjectName(QStringLiteral("rbEndAfter"));
    // Defaults to one month after the start date and only counts when End by is chosen.
    edEndBy = new QDateEdit(event.start.date().addMonths(1), recurrence);
    edEndBy->setObjectName(QStringLiteral("edEndBy"));
    edEndBy->setCalendarPopup(true);
    spnCount = new QSpinBox(recurrence);
    spnCount->setObjectName(QStringLiteral("spnCount"));
    spnCount->setRange(1, 999);
    spnCount->setValue(10);
    spnCount->setSuffix(QStringLiteral(" occurrences"));
    auto *end = new QHBoxLayout;
    end->addWidget(rbNoEnd);
    end->addWidget(rbEndBy);
    end->addWidget(edEndBy);
    end->addWidget(rbEndAfter);
    end->addWidget(spnCount);
    end->addStretch(1);
    rl->addRow(QStringLiteral("Repeats:"), cboRepeat);
    rl->addRow(QStringLiteral("Every:"), spnInterval);
    rl->addRow(QStringLiteral("On:"), days);
    rl->addRow(QStringLiteral("Ends:"), end);
    layout->addWidget(recurrence);

    // The stored rule back into the controls.
    rbNoEnd->setChecked(true);
    // No end date stays checked unless the rule carries UNTIL or COUNT. When both are present,
    // UNTIL wins.
    if (event.recurring()) {
        // Upper-casing lets rule text in lower case match the upper-case part names and day codes
        // below.
        const QString rule = event.rule.toUpper();
        // Returns the text after NAME= up to the next semicolon, or an empty string when the part
        // is absent. For example, with FREQ=WEEKLY;INTERVAL=2, part("INTERVAL") is "2".
        const auto part = [&rule](const char *name) {
            const QRegularExpression re(QLatin1String(name) + QStringLiteral("=([^;]*)"));
            const auto m = re.match(rule);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        // Starts at 1 because index 0 has no FREQ value. An unrecognised FREQ leaves the combo on
        // "Does not repeat".
        for (int i = 1; i < 5; ++i)
            if (part("FREQ") == QLatin1String(kFrequencies[i]))
                cboRepeat->setCurrentIndex(i);
        // A missing or non-numeric INTERVAL converts to 0 and is raised to 1.
        spnInterval->setValue(qMax(1, part("INTERVAL").toInt()));
        const QStringList byDay = part("BYDAY").split(QLatin1Char(','), Qt::SkipEmptyParts);
        static const QStringList names{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                       QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                       QStringLiteral("SU")};
        for (int d = 0; d < 7; ++d)
            cbDays.at(d)->setChecked(byDay.contains(names.at(d)));
        if (!part("UNTIL").isEmpty()) {
            rbEndBy->setChecked(true);
            // Only the first eight characters, the yyyyMMdd date, are read, so any time part that
            // follows is dropped.
            edEndBy->setDate(QDate::fromString(part("UNTIL").left(8), QStringLiteral("yyyyMMdd")));
        } else if (!part("COUNT").isEmpty()) {
            rbEndAfter->setChecked(true);
            spnCount->setValue(part("COUNT").toInt());
        }
    }
    // The index was set before this connection existed, so no signal fired. The explicit call then
    // makes the enabled state match the loaded rule.
    connect(cboRepeat, &QComboBox::currentIndexChanged, this, &CalendarEventDialog::repeatChanged);
    repeatChanged();

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnDelete = buttons->addButton(QStringLiteral("&Delete"), QDialogButtonBox::DestructiveRole);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setVisible(event.id != 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &CalendarEventDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Calls QDialog::accept directly, skipping the date checks in accept(), so invalid dates never
    // block a deletion.
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        m_delete = true;
        QDialog::accept();
    });
    resize(620, 480);
}

// Interval and end controls are enabled for any repeat kind, but the weekday boxes only for Weekly
// (index 2). Switching to Weekly with no day ticked ticks the start date's weekday: a Wednesday
// start (dayOfWeek 3) ticks cbDays[2].
void CalendarEventDialog::repeatChanged()
{
    const int kind = cboRepeat->currentIndex();
    spnInterval->setEnabled(kind > 0);
    for (QCheckBox *box : std::as_const(cbDays))
        box->setEnabled(kind == 2);
    for (QWidget *w : {static_cast<QWidget *>(rbNoEnd), static_cast<QWidget *>(rbEndBy),
                       static_cast<QWidget *>(rbEndAfter), static_cast<QWidget *>(edEndBy),
                       static_cast<QWidget *>(spnCount)})
        w->setEnabled(kind > 0);
    if (kind == 2) {
        bool any = false;
        for (QCheckBox *box : std::as_const(cbDays))
            any = any || box->isChecked();
        if (!any)
            cbDays.at(edStart->date().dayOfWeek() - 1)->setChecked(true);
    }
}

// Starting from the constructor's event lets fields the dialog does not show, such as the id, pass
// through unchanged.
CalendarEvent CalendarEventDialog::event() const
{
    CalendarEvent e = m_event;
    e.caption = edCaption->text();
    e.location = edLocation->text();
    e.message = mmoMessage->toPlainText();
    e.resourceId = cboResource->currentData().toString();
    // Becomes 3 when All day is ticked and 0 otherwise, replacing whatever options the event
    // carried.
    e.options = cbAllDay->isChecked() ? 3 : 0;
    e.start = edStart->dateTime();
    e.finish = edFinish->dateTime();
    // An all-day event is widened to whole days: from midnight of the start date to midnight after
    // the later of the two dates. A start and finish both on day D give D 00:00 to D+1 00:00.
    if (e.allDay()) {
        e.start = QDateTime(e.start.date(), QTime(0, 0));
        e.finish = QDateTime(qMax(e.finish.date(), e.start.date()).addDays(1), QTime(0, 0));
    }
    const int kind = cboRepeat->currentIndex();
    if (kind == 0) {
        e.type = CalendarEvent::Single;
        e.rule.clear();
    } else {
        QList<int> days;
        // Ticked boxes become day numbers, 1 for Monday through 7 for Sunday.
        for (int d = 0; d < 7; ++d)
            if (cbDays.at(d)->isChecked())
                days << d + 1;
        e.type = CalendarEvent::Pattern;
        // The end date goes in only when End by is chosen and the count only when End after is.
        // Otherwise an invalid QDate and 0 are passed.
        e.rule = CalendarEvents::BuildRule(QLatin1String(kFrequencies[kind]), spnInterval->value(), days,
                                           rbEndBy->isChecked() ? edEndBy->date() : QDate(),
                                           rbEndAfter->isChecked() ? spnCount->value() : 0);
    }
    return e;
}

void CalendarEventDialog::accept()
{
    // All-day events skip this check because event() rebuilds their times from the dates.
    // Returning without QDialog::accept keeps the dialog open for correction.
    if (!cbAllDay->isChecked() && edFinish->dateTime() < edStart->dateTime()) {
        ZQXTaskDlg(QStringLiteral("The event cannot end before it starts."), mtInformation, tcbOk);
        return;
    }
    // Compares dates only, so an end-by date on the start day itself is allowed.
    if (cboRepeat->currentIndex() > 0 && rbEndBy->isChecked() && edEndBy->date() < edStart->date()) {
        ZQXTaskDlg(QStringLiteral("The repetition cannot end before the event starts."), mtInformation, tcbOk);
        return;
    }
    QDialog::accept();
}

} // namespace zqx::accounts
