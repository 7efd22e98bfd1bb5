/*
 * Line editors for a date, a time and a money amount that can each hold no value, plus a binder
 * that ties them to fields of a Dataset's current row. Each editor keeps its last accepted value
 * and rebuilds its text from it. When editing finishes, empty text means null, unparsable text is
 * reverted, and a changed value is emitted. The binder loads every bound editor on bind and when
 * the current row changes. It writes emitted values into the field, first opening the dataset,
 * adding a row or starting an edit as needed. Before the record is updated, it commits the focused
 * editor's pending text.
 */
#include "policies/ui/NullableEditors.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "policies/PolicyScreenRules.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QFocusEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Tags each binding so load() and updateRecord() can cast the stored QLineEdit back to its editor
// type; the tag must match the widget bound.
enum Kind { DateKind, TimeKind, MoneyKind };

bool editing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

// Uppercasing lets "pm" match the AP marker, and the C locale keeps AM/PM English whatever the
// system locale. Formats are tried in order and the first valid result wins: "2:30 pm" matches
// "h:mm AP" as 14:30, "14:30" fails every AP format and matches "H:mm", and "3pm" matches "hAP" as
// 15:00. An invalid QTime means nothing matched.
QTime parseTime(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    const QLocale c = QLocale::c();
    for (const char *format : {"h:mm AP", "h:mmAP", "h:mm:ss AP", "H:mm", "H:mm:ss", "h AP", "hAP"}) {
        const QTime time = c.toTime(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

// ---- date

NullableDateEdit::NullableDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setPlaceholderText(QString());
    QAction *pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("actPickDate"));
    pick->setToolTip(QStringLiteral("Pick a date"));
    setMinimumWidth(105);
    connect(pick, &QAction::triggered, this, &NullableDateEdit::openCalendar);
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
}

void NullableDateEdit::setDate(const QDate &date)
{
    // Any invalid date becomes the null QDate, so commitText's comparison treats an empty box and
    // a null value as equal.
    m_date = date.isValid() ? date : QDate();
    setText(m_date.isValid() ? m_date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
}

// Returns false only when non-empty text does not parse; the box then shows the old value again.
// Clearing the box of a set date emits dateEdited with a null date.
bool NullableDateEdit::commitText()
{
    const QString t = text().trimmed();
    const QDate typed = t.isEmpty() ? QDate() : ParseDroppedDate(t);
    if (!t.isEmpty() && !typed.isValid()) {
        setDate(m_date);
        return false;
    }
    // Same value, no signal; the text is still rewritten in MM/dd/yyyy form.
    if (typed == m_date) {
        setDate(m_date);
        return true;
    }
    pickDate(typed);
    return true;
}

void NullableDateEdit::pickDate(const QDate &date)
{
    setDate(date);
    Q_EMIT dateEdited(m_date);
}

// The popup is modal and lives on the stack, so the lambda's reference to it stays valid while
// exec() runs. Clicking a day emits the date and closes it; closing it any other way leaves the
// value as it was.
void NullableDateEdit::openCalendar()
{
    QDialog popup(this, Qt::Popup);
    auto *layout = new QVBoxLayout(&popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget(&popup);
    calendar->setObjectName(QStringLiteral("calPicker"));
    // A null value opens the calendar on today.
    calendar->setSelectedDate(m_date.isValid() ? m_date : QDate::currentDate());
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::clicked, &popup, [&popup, this](const QDate &d) {
        pickDate(d);
        popup.accept();
    });
    popup.move(mapToGlobal(QPoint(0, height())));
    popup.exec();
}

// ---- time

NullableTimeEdit::NullableTimeEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
}

void NullableTimeEdit::setTime(const QTime &time)
{
    // Seconds and milliseconds are dropped.
    m_time = time.isValid() ? QTime(time.hour(), time.minute()) : QTime();
    setText(m_time.isValid() ? QLocale::c().toString(m_time, QStringLiteral("h:mm AP")) : QString());
}

bool NullableTimeEdit::commitText()
{
    const QString t = text().trimmed();
    const QTime typed = t.isEmpty() ? QTime() : parseTime(t);
    if (!t.isEmpty() && !typed.isValid()) {
        setTime(m_time);
        return false;
    }
    // Compared before truncation, so "1:15:30 PM" against a stored 1:15 PM still emits, and emits
    // 13:15.
    if (typed == m_time) {
        setTime(m_time);
        return true;
    }
    pickTime(typed);
    return true;
}

void NullableTimeEdit::pickTime(const QTime &time)
{
    setTime(time);
    Q_EMIT timeEdited(m_time);
}

// ---- money

MoneyEdit::MoneyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMinimumWidth(80);
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(); });
}

// Whole-dollar mode truncates the cents and adds "$" with US grouping: 123456 cents gives
// "$1,234". Otherwise there is no symbol or grouping: "1234.56". Negatives are bracketed: -5 cents
// gives "(0.05)".
QString MoneyEdit::format(const std::optional<Money> &amount, bool wholeDollars)
{
    if (!amount)
        return {};
    const qint64 cents = amount->cents();
    const qint64 abs = cents < 0 ? -cents : cents;
    QString text;
    if (wholeDollars)
        text = QStringLiteral("$") + QLocale(QLocale::English, QLocale::UnitedStates).toString(abs / 100);
    else
        text = QStringLiteral("%1.%2").arg(abs / 100).arg(abs % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

// Reformats the stored amount; the cents themselves are kept.
void MoneyEdit::setWholeDollars(bool whole)
{
    m_whole = whole;
    setAmount(m_amount);
}

void MoneyEdit::setAmount(const std::optional<Money> &amount)
{
    m_amount = amount;
    setText(format(amount, m_whole));
}

bool MoneyEdit::commitText()
{
    const QString t = text().trimmed();
    // Text still as displayed is accepted without a signal, so whole-dollar display never rounds
    // away the stored cents.
    if (t == format(m_amount, m_whole))
        return true;
    std::optional<Money> typed;
    if (!t.isEmpty()) {
        QString plain = t;
        // Brackets become a leading minus, so "(12.50)" is parsed as "-12.50" and formatted text
        // parses back.
        if (plain.startsWith(QLatin1Char('(')) && plain.endsWith(QLatin1Char(')')))
            plain = QLatin1Char('-') + plain.mid(1, plain.size() - 2);
        typed = Money::parse(plain);
        if (!typed) {
            // The rejected callback receives the raw trimmed text and may supply an amount; with
            // no callback or no amount, the old value is restored.
            typed = rejected ? rejected(t) : std::nullopt;
            if (!typed) {
                setAmount(m_amount);
                return false;
            }
        }
    }
    enterAmount(typed);
    return true;
}

void MoneyEdit::enterAmount(const std::optional<Money> &amount)
{
    setAmount(amount);
    Q_EMIT amountEdited(m_amount);
}

// ---- binder

NullableEditorBinder::NullableEditorBinder(Dataset &dataset, QObject *parent)
    : QObject(parent)
    , m_dataset(dataset)
    , m_alive(&dataset)
{
    m_dataset.addObserver(this);
}

NullableEditorBinder::~NullableEditorBinder()
{
    // m_alive was set from the dataset at construction; the observer is only removed while it is
    // still set.
    if (m_alive)
        m_dataset.removeObserver(this);
}

// Loads at once, so the editor shows the current row before any notification arrives.
void NullableEditorBinder::bind(NullableDateEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, DateKind});
    // A null date becomes an invalid QVariant, which write() turns into clearing the field.
    connect(edit, &NullableDateEdit::dateEdited, this, [this, edit](const QDate &d) { write(edit, d.isValid() ? QVariant(d) : QVariant()); });
    load(m_bindings.back());
}

void NullableEditorBinder::bind(NullableTimeEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, TimeKind});
    connect(edit, &NullableTimeEdit::timeEdited, this, [this, edit](const QTime &t) { write(edit, t.isValid() ? QVariant(t) : QVariant()); });
    load(m_bindings.back());
}

void NullableEditorBinder::bind(MoneyEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, MoneyKind});
    connect(edit, &MoneyEdit::amountEdited, this, [this, edit](const std::optional<Money> &m) {
        write(edit, m ? QVariant(m->cents()) : QVariant());
    });
    load(m_bindings.back());
}

void NullableEditorBinder::load(const Binding &b)
{
    if (!b.widget)
        return;
    // A row exists when the dataset is active and either has rows or is editing or inserting.
    const bool has = m_dataset.isActive() && (!m_dataset.isEmpty() || editing(m_dataset));
    const DatasetField *f = has ? m_dataset.findField(b.field) : nullptr;
    const bool null = !f || f->isNull();
    switch (b.kind) {
    case DateKind:
        static_cast<NullableDateEdit *>(b.widget.data())->setDate(null ? QDate() : f->asDate());
        break;
    case TimeKind:
        static_cast<NullableTimeEdit *>(b.widget.data())->setTime(null ? QTime() : f->asTime());
        break;
    case MoneyKind:
        static_cast<MoneyEdit *>(b.widget.data())->setAmount(null ? std::nullopt
                                                                  : std::optional<Money>(Money::fromCents(f->asCents())));
        break;
    }
    // A missing field disables the editor when there is a row, but with no row the editor stays
    // enabled and null, so typing can create one through write().
    b.widget->setEnabled(f != nullptr || !has);
}

void NullableEditorBinder::refresh()
{
    // Setting a field during write() may notify the binder; skipping the reload keeps it from
    // rewriting editors mid-write.
    if (m_writing)
        return;
    for (const Binding &b : m_bindings)
        load(b);
}

void NullableEditorBinder::rowChanged(Dataset &ds, int row)
{
    if (row == ds.currentRow())
        refresh();
}

// Text typed but not yet finished is committed before the record is saved; commitText emits and so
// reaches write().
void NullableEditorBinder::updateRecord(Dataset &)
{
    for (const Binding &b : m_bindings) {
        if (!b.widget || !b.widget->hasFocus())
            continue;
        switch (b.kind) {
        case DateKind: static_cast<NullableDateEdit *>(b.widget.data())->commitText(); break;
        case TimeKind: static_cast<NullableTimeEdit *>(b.widget.data())->commitText(); break;
        case MoneyKind: static_cast<MoneyEdit *>(b.widget.data())->commitText(); break;
        }
    }
}

void NullableEditorBinder::write(QLineEdit *widget, const QVariant &value)
{
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [widget](const Binding &b) { return b.widget == widget; });
    if (it == m_bindings.end() || m_writing)
        return;
    const Binding b = *it;
    m_writing = true;
    try {
        // The order matters: open, then add a row when empty (ensureRow or append), then edit only
        // if the dataset is still not editing, since adding a row may already have started an
        // insert.
        if (!m_dataset.isActive())
            m_dataset.open();
        if (!editing(m_dataset)) {
            if (m_dataset.isEmpty()) {
                if (ensureRow)
                    ensureRow();
                else
                    m_dataset.append();
            }
            if (!editing(m_dataset))
                m_dataset.edit();
        }
        DatasetField &f = m_dataset.field(b.field);
        if (!value.isValid())
            f.clear();
        else if (b.kind == DateKind)
            f.kind() == DatasetField::Kind::DateTime ? f.setAsDateTime(QDateTime(value.toDate(), QTime(0, 0)))
                                                     : f.setAsDate(value.toDate());
        else if (b.kind == TimeKind)
            f.kind() == DatasetField::Kind::DateTime
                ? f.setAsDateTime(QDateTime(f.isNull() ? QDate::currentDate() : f.asDateTime().date(), value.toTime()))
                : f.setAsTime(value.toTime());
        else
            f.setAsCents(value.toLongLong());
    } catch (const std::exception &e) {
        // On failure, the error goes to errorHandler when one is set, and refresh() reloads the
        // editors from the dataset so none shows a value that was not stored.
        m_writing = false;
        if (errorHandler)
            errorHandler(e);
        refresh();
        return;
    }
    // On success there is no reload; the editor already shows the value written.
    m_writing = false;
}

} // namespace zqx
