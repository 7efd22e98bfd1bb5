/*
 * Edits the pay-period list in two ways. A start date and a payday schedule give a prepared list
 * from PreparePayPeriods, which SAVE writes through SavePayPeriods. Cells of the grid of saved
 * periods are written one row at a time through SavePayPeriodRow as soon as they change. The grid
 * always ends with one blank row for new periods, so its row count minus one is the saved count,
 * and that count picks the opening schedule. m_filling keeps the dialog's own grid fills from
 * saving rows, m_loading keeps prepare idle during construction, and m_changed drives SAVE and the
 * close prompt.
 */
#include "accounting/ui/PayPeriodDialog.h"

#include "core/app/MessageService.h"
#include "core/data/DatasetError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

namespace {
// The index of each schedule here is its radio button id. The constructor and setSchedule use
// int(schedule) as that id, so this order has to match the enum's values.
const PaySchedule kOrder[4] = {PaySchedule::Monthly, PaySchedule::SemiMonthly, PaySchedule::BiWeekly,
                               PaySchedule::Weekly};
const char *const kCaptions[4] = {"Monthly  -  12 paydays a year.", "Semi-Monthly (twice month)  -  24 a year.",
                                  "Bi-weekly (every other week)  -  26 a year.", "Weekly  -  52 per year."};
// The dates of a period are typed as two digits, "/", two digits.
class DayMonthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        // An editor left empty under this mask gives "/" as its text, which saveGridRow treats as
        // no date.
        editor->setInputMask(QStringLiteral("99/99;_"));
        return editor;
    }
};

} // namespace

PayPeriodDialog::PayPeriodDialog(const QString &connectionName, const QDate &today, QWidget *parent)
    : QDialog(parent), m_connection(connectionName)
{
    setObjectName(QStringLiteral("dlgPayPeriodWizard"));
    setWindowTitle(QStringLiteral("Pay Period Utility"));

    auto *intro = new QLabel(QStringLiteral("Establish pay periods for commissioned employees. Beginning and ending "
                                            "dates must not include the year (enter as mm/dd). To keep things simple, "
                                            "they should probably match periods used for hourly or salaried workers. "),
                             this);
    intro->setWordWrap(true);
    m_start = new QDateEdit(today, this);
    m_start->setObjectName(QStringLiteral("dePayPeriodStart"));
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto *todayButton = new QToolButton(this);
    todayButton->setText(QStringLiteral("Today"));
    // today is captured at construction, so the button restores that date, not the clock's date at
    // the click.
    connect(todayButton, &QToolButton::clicked, this, [this, today] { m_start->setDate(today); });
    auto *startLabel = new QLabel(QStringLiteral("Pay Period Start Date:"), this);
    startLabel->setBuddy(m_start);

    auto *group = new QGroupBox(QStringLiteral(" Payday Schedule "), this);
    group->setObjectName(QStringLiteral("rgSchedule"));
    auto *groupLayout = new QGridLayout(group);
    m_schedules = new QButtonGroup(this);
    // Ids 0..3 index kOrder. The grid is filled column by column: Monthly and Semi-Monthly in the
    // first column, Bi-weekly and Weekly in the second.
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(kCaptions[i]), group);
        m_schedules->addButton(radio, i);
        groupLayout->addWidget(radio, i % 2, i / 2);
    }
    auto *note = new QLabel(QStringLiteral("NOTE:    Pay Period list is created/refreshed only after it is saved, not "
                                           "before."),
                            this);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("grdPeriods"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Period"), QStringLiteral("Period Start"),
                                       QStringLiteral("Period End")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setItemDelegateForColumn(1, new DayMonthDelegate(m_grid));
    m_grid->setItemDelegateForColumn(2, new DayMonthDelegate(m_grid));
    // Column 0 is read-only. m_filling skips the changes the dialog makes itself, so only typed
    // edits reach saveGridRow.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() > 0)
            saveGridRow(item->row());
    });
    m_save = new QPushButton(QStringLiteral("SAVE"), this);
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setDefault(true);
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));

    auto *startRow = new QHBoxLayout;
    startRow->addWidget(startLabel);
    startRow->addWidget(m_start);
    startRow->addWidget(todayButton);
    startRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(startRow);
    layout->addWidget(group);
    layout->addWidget(note);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(560, 520);

    connect(m_save, &QPushButton::clicked, this, &PayPeriodDialog::save);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    // idClicked comes only from user clicks, while dateChanged comes from any setDate, including
    // setStartDate and the semi-monthly correction.
    connect(m_schedules, &QButtonGroup::idClicked, this, [this] { prepare(); });
    connect(m_start, &QDateEdit::dateChanged, this, [this] { prepare(); });

    // Opening: the schedule of the saved list, Monthly when it matches none.
    showSaved();
    // Checking a button here emits no idClicked, and prepare returns early until m_loading is
    // cleared on the next line.
    const std::optional<PaySchedule> saved = ScheduleForCount(savedCount());
    m_schedules->button(saved ? int(*saved) : 0)->setChecked(true);
    m_loading = false;
    // With no saved list, a Monthly list is prepared from the start date. SAVE stays disabled
    // until the schedule or the date changes.
    if (savedCount() == 0)
        m_prepared = PreparePayPeriods(PaySchedule::Monthly, m_start->date());
    setChanged(false);
}

PaySchedule PayPeriodDialog::schedule() const
{
    const int id = m_schedules->checkedId();
    // With no button checked, Monthly is the fallback.
    return id >= 0 && id < 4 ? kOrder[id] : PaySchedule::Monthly;
}

void PayPeriodDialog::setSchedule(PaySchedule schedule)
{
    // A button checked in code emits no idClicked, so prepare is called here.
    m_schedules->button(int(schedule))->setChecked(true);
    prepare();
}

void PayPeriodDialog::setStartDate(const QDate &date)
{
    m_start->setDate(date);
}

void PayPeriodDialog::prepare()
{
    if (m_loading)
        return;
    // A semi-monthly start after the 15th is replaced by SemiMonthlyStart's date. The dateChanged
    // that follows runs prepare again with the new date, so this call prepares nothing.
    if (schedule() == PaySchedule::SemiMonthly && m_start->date().day() > 15) {
        QApplication::beep();
        m_start->setDate(SemiMonthlyStart(m_start->date())); // comes back here
        return;
    }
    m_prepared = PreparePayPeriods(schedule(), m_start->date());
    setChanged(true);
}

bool PayPeriodDialog::save()
{
    // Checked again because prepare skips its correction while m_loading is set, so the date in
    // the edit can still be past the 15th.
    if (schedule() == PaySchedule::SemiMonthly && m_start->date().day() > 15) {
        ZQXTaskDlg(QStringLiteral("Please select a date on, or before, the 15th."), mtError, tcbOk, {},
                   QStringLiteral("Date Not Allowed."));
        return false;
    }
    // The list is prepared again from the current schedule and date, not taken from m_prepared,
    // since prepare may not have run.
    m_prepared = PreparePayPeriods(schedule(), m_start->date());
    bool saved = true;
    try {
        SavePayPeriods(m_connection, m_prepared);
    } catch (const DatasetError &e) {
        saved = false;
        ZQXTaskDlg(QStringLiteral("Pay periods could not be saved.\r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Save Failed."));
    }
    // The grid is reloaded and SAVE disabled even after a failure, so the grid shows what is
    // stored. The false return keeps closeEvent from closing.
    showSaved();
    m_grid->setCurrentCell(0, 0);
    setChanged(false);
    return saved;
}

void PayPeriodDialog::showSaved()
{
    QList<SavedPayPeriod> rows;
    try {
        rows = LoadPayPeriodRows(m_connection);
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
    }
    // m_filling covers the whole fill, so the itemChanged signals from these setItem calls save
    // nothing.
    m_filling = true;
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto *number = new QTableWidgetItem(QString::number(rows[r].period));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        // The stored period number is kept in UserRole; saveGridRow reads it to tell a saved row
        // from the blank one.
        number->setData(Qt::UserRole, rows[r].period);
        m_grid->setItem(r, 0, number);
        m_grid->setItem(r, 1, new QTableWidgetItem(rows[r].start));
        m_grid->setItem(r, 2, new QTableWidgetItem(rows[r].end));
    }
    m_filling = false;
    addBlankRow();
}

void PayPeriodDialog::addBlankRow()
{
    // Rows are appended at the end only: the last row is a blank one to type into.
    m_filling = true;
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    auto *number = new QTableWidgetItem;
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    // UserRole 0 marks the blank row as not yet stored.
    number->setData(Qt::UserRole, qint64(0));
    m_grid->setItem(r, 0, number);
    m_grid->setItem(r, 1, new QTableWidgetItem);
    m_grid->setItem(r, 2, new QTableWidgetItem);
    m_filling = false;
}

int PayPeriodDialog::savedCount() const
{
    // The trailing blank row is not counted.
    return m_grid->rowCount() - 1;
}

bool PayPeriodDialog::saveGridRow(int row)
{
    const qint64 period = m_grid->item(row, 0)->data(Qt::UserRole).toLongLong();
    const QString start = m_grid->item(row, 1)->text().trimmed();
    const QString end = m_grid->item(row, 2)->text().trimmed();
    // A new row is written once both of its dates are there.
    if (period == 0 && (start.isEmpty() || start == QLatin1String("/") || end.isEmpty() || end == QLatin1String("/")))
        return true;
    try {
        // A new row (period 0) gets the returned number, shown and kept in UserRole, and a fresh
        // blank row is added after it.
        const qint64 saved = SavePayPeriodRow(m_connection, period, start, end);
        if (period == 0) {
            m_filling = true;
            m_grid->item(row, 0)->setText(QString::number(saved));
            m_grid->item(row, 0)->setData(Qt::UserRole, saved);
            m_filling = false;
            addBlankRow();
        }
        return true;
    } catch (const DatasetError &e) {
        ZQXTaskDlg(QStringLiteral("Pay periods could not be saved.\r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Save Failed."));
    }
    // On failure the grid is reloaded from the store, which drops the rejected edit. The cursor
    // goes back to the same row, kept within the grid, in column 1. For example, row 5 with 4
    // saved rows gives 5 rows after the reload, so the cursor lands on row 4.
    const int current = m_grid->currentRow();
    showSaved();
    m_grid->setCurrentCell(qMin(current, m_grid->rowCount() - 1), 1);
    return false;
}

void PayPeriodDialog::setChanged(bool changed)
{
    m_changed = changed;
    // Only prepared schedule changes set this; grid edits are written at once and leave SAVE as it
    // is.
    m_save->setEnabled(changed);
}

void PayPeriodDialog::closeEvent(QCloseEvent *event)
{
    // A cell still being typed in is saved first.
    // (leaving its cell commits the editor).
    m_grid->setCurrentIndex(QModelIndex());
    if (m_changed) {
        const int answer = ZQXTaskDlg(
            QStringLiteral("If you click \"YES\" your changes will be saved.\rIf you click \"NO\" your changes will be "
                           "lost.\rIf you click \"CANCEL\" you will stay here to finish.\r\rDo you want to save your "
                           "changes?"),
            mtConfirmation, tcbYes | tcbNo | tcbCancel, {}, QStringLiteral("Changes have been made."));
        // Cancel, or a Yes whose save fails, keeps the dialog open; No closes it without saving
        // the prepared list.
        if (answer == mrCancel || (answer == mrYes && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace zqx
