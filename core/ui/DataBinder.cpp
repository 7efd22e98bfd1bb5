/*
 * Binds widgets to fields of one Dataset, by field name and in both directions. Each binding holds
 * a guarded widget pointer, the control kind, the upper-cased field name, the two check box values
 * and a pending flag. Dataset notifications load the widgets from the fields, and while the
 * dataset is editing they skip widgets with pending input. User signals mark a binding pending and
 * put the dataset into edit. A focus-out, editingFinished, a pick, or updateRecord before a post
 * then writes the value. m_loading mutes the user handlers while load changes widget contents.
 */
#include "DataBinder.h"

#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zqx {

Q_LOGGING_CATEGORY(lcDataBinder, "zqx.databinder")

namespace {

// If any item has valid data, the combo is matched by item data instead of by text, both when
// loading and when writing.
bool hasItemData(const QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid())
            return true;
    return false;
}

} // namespace

DataBinder::DataBinder(Dataset &dataset, QObject *parent)
    : QObject(parent), m_dataset(dataset), m_datasetAlive(&dataset)
{
    // Registers for the dataset notifications handled at the end of this file. The destructor
    // unregisters only while m_datasetAlive is still non-null.
    m_dataset.addObserver(this);
}

DataBinder::~DataBinder()
{
    if (m_datasetAlive)
        m_dataset.removeObserver(this);
}

void DataBinder::setErrorHandler(std::function<void(const std::exception &)> handler)
{
    m_errorHandler = std::move(handler);
}

// A handler, once set, replaces the logged warning.
void DataBinder::report(const std::exception &error) const
{
    if (m_errorHandler)
        m_errorHandler(error);
    else
        qCWarning(lcDataBinder) << error.what();
}

// Binding a widget again first drops its old binding, so each widget has at most one. The widget
// is loaded at once, so it shows the current value as soon as it is bound.
void DataBinder::add(QWidget *widget, Control control, const QString &field, const QVariant &checkedValue,
                     const QVariant &uncheckedValue)
{
    unbind(widget);
    m_bindings.push_back(Binding{widget, control, field.toUpper(), checkedValue, uncheckedValue, false});
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, [this](QObject *gone) {
        // Also erases any binding whose guarded widget has already become null.
        std::erase_if(m_bindings, [gone](const Binding &b) { return !b.widget || b.widget == gone; });
    });
    load(m_bindings.back());
}

void DataBinder::bind(QLineEdit *edit, const QString &field)
{
    add(edit, Control::LineEdit, field);
    // textEdited fires only for user input, not for setText, so loads do not count as typing.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { userTyped(edit); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { writePending(edit); });
}

void DataBinder::bind(QComboBox *combo, const QString &field)
{
    add(combo, Control::ComboBox, field);
    // activated fires only for a user's pick, which is written at once through userChose.
    connect(combo, &QComboBox::activated, this, [this, combo] { userChose(combo); });
    if (QLineEdit *line = combo->lineEdit()) {
        connect(line, &QLineEdit::textEdited, this, [this, combo] { userTyped(combo); });
        connect(line, &QLineEdit::editingFinished, this, [this, combo] { writePending(combo); });
    }
}

void DataBinder::bind(QCheckBox *check, const QString &field, const QVariant &checkedValue,
                      const QVariant &uncheckedValue)
{
    add(check, Control::CheckBox, field, checkedValue, uncheckedValue);
    connect(check, &QCheckBox::clicked, this, [this, check] { userChose(check); });
}

void DataBinder::bind(QDateEdit *edit, const QString &field)
{
    // With a blank special value text, the minimum date appears empty; load and write both use the
    // minimum date to stand for a null field.
    edit->setSpecialValueText(QStringLiteral(" "));
    add(edit, Control::DateEdit, field);
    connect(edit, &QDateEdit::dateChanged, this, [this, edit] { userTyped(edit); });
    connect(edit, &QDateEdit::editingFinished, this, [this, edit] { writePending(edit); });
}

void DataBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    add(edit, Control::PlainText, field);
    // Text edits have no editingFinished signal; they are written on focus-out through
    // eventFilter, or by updateRecord.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] { userTyped(edit); });
}

void DataBinder::bind(QTextEdit *edit, const QString &field)
{
    edit->setAcceptRichText(false);
    add(edit, Control::RichText, field);
    connect(edit, &QTextEdit::textChanged, this, [this, edit] { userTyped(edit); });
}

// Removes the event filter and every connection from the widget, and from a combo's line edit, to
// this binder, including the destroyed handler.
void DataBinder::unbind(QWidget *control)
{
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                                 [control](const Binding &b) { return b.widget == control; });
    if (it == m_bindings.end())
        return;
    m_bindings.erase(it);
    control->removeEventFilter(this);
    disconnect(control, nullptr, this, nullptr);
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        disconnect(combo->lineEdit(), nullptr, this, nullptr);
}

DataBinder::Binding *DataBinder::find(QObject *widget)
{
    for (Binding &b : m_bindings)
        if (b.widget == widget)
            return &b;
    return nullptr;
}

// Returns true if the dataset is already in Edit or Insert. Otherwise it calls edit(): a
// SilentAbort returns false without a report, and other errors are reported. The state is checked
// again afterwards, in case edit() returned without entering edit.
bool DataBinder::startEditing()
{
    const auto state = m_dataset.state();
    if (state == Dataset::State::Edit || state == Dataset::State::Insert)
        return true;
    try {
        m_dataset.edit();
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        report(e);
        return false;
    }
    return m_dataset.state() == Dataset::State::Edit || m_dataset.state() == Dataset::State::Insert;
}

// Once a binding is pending, later keystrokes return at once. If edit cannot start, the binding is
// found again, because the calls made while starting edit may have changed m_bindings. It is then
// reloaded, which removes the typed text.
void DataBinder::userTyped(QObject *widget)
{
    if (m_loading)
        return;
    Binding *b = find(widget);
    if (!b || b->pending)
        return;
    // Marked before the dataset enters edit, so the refresh that follows
    // leaves the typed text alone.
    b->pending = true;
    if (!startEditing()) {
        b = find(widget);
        if (b) {
            b->pending = false;
            load(*b);
        }
    }
}

// Unlike userTyped, this runs even when the binding is already pending, and it writes at once once
// editing has started.
void DataBinder::userChose(QObject *widget)
{
    if (m_loading)
        return;
    Binding *b = find(widget);
    if (!b)
        return;
    b->pending = true;
    if (!startEditing()) {
        b = find(widget);
        if (b) {
            b->pending = false;
            load(*b);
        }
        return;
    }
    writePending(widget);
}

// A SilentAbort puts the field's value back into the widget. After other errors, write has already
// restored the pending flag.
void DataBinder::writePending(QObject *widget)
{
    Binding *b = find(widget);
    if (!b || !b->pending)
        return;
    try {
        write(*b);
    } catch (const SilentAbort &) {
        if ((b = find(widget)))
            load(*b);
    } catch (const std::exception &e) {
        // The typed text stays, so the post refuses until it is corrected.
        report(e);
    }
}

// Writes only while a field exists and the dataset is in Edit or Insert; otherwise the pending
// input is dropped. The flag is cleared and the widget copied before the field is set, so a reload
// that the assignment sets off treats this widget as written. If setting the field throws, the
// flag is restored and the exception is rethrown.
void DataBinder::write(Binding &b)
{
    if (!b.pending || !b.widget)
        return;
    DatasetField *f = m_dataset.isActive() ? m_dataset.findField(b.field) : nullptr;
    const auto state = m_dataset.state();
    if (!f || (state != Dataset::State::Edit && state != Dataset::State::Insert)) {
        b.pending = false;
        return;
    }
    QWidget *widget = b.widget;
    b.pending = false;
    try {
        switch (b.control) {
        case Control::LineEdit:
            f->setText(static_cast<QLineEdit *>(widget)->text());
            break;
        case Control::ComboBox: {
            auto *combo = static_cast<QComboBox *>(widget);
            const int index = combo->currentIndex();
            // Item data is written only while the shown text still equals the selected item's
            // text. For items "Yes"/1 with the text "Yes", the value 1 is written; if the text was
            // typed over to "Yess", the text "Yess" is written.
            if (hasItemData(combo) && index >= 0 && combo->currentText() == combo->itemText(index))
                f->setValue(combo->itemData(index));
            else
                f->setText(combo->currentText());
            break;
        }
        case Control::CheckBox:
            f->setValue(static_cast<QCheckBox *>(widget)->isChecked() ? b.checkedValue : b.uncheckedValue);
            break;
        case Control::DateEdit: {
            auto *edit = static_cast<QDateEdit *>(widget);
            const QDate date = edit->date();
            // The minimum date means blank, so the field is cleared.
            if (date == edit->minimumDate())
                f->clear();
            else if (f->kind() == DatasetField::Kind::DateTime && !f->isNull())
                f->setAsDateTime(QDateTime(date, f->asDateTime().time())); // keeps the time of day
            else
                f->setAsDate(date);
            break;
        }
        case Control::PlainText:
            f->setText(static_cast<QPlainTextEdit *>(widget)->toPlainText());
            break;
        case Control::RichText:
            f->setText(static_cast<QTextEdit *>(widget)->toPlainText());
            break;
        }
    } catch (...) {
        if (Binding *again = find(widget))
            again->pending = true;
        throw;
    }
}

// Sets m_loading so the signals fired by setText and similar calls are not taken as user input.
// Line, date and text edits are made read-only unless the field exists, the dataset is writable
// and the field is not calculated. Combo boxes and check boxes are not changed this way.
void DataBinder::load(Binding &b)
{
    if (!b.widget)
        return;
    DatasetField *f = m_dataset.isActive() ? m_dataset.findField(b.field) : nullptr;
    const bool editable = f && !m_dataset.isReadOnly() && !f->isCalculated();
    m_loading = true;
    try {
        switch (b.control) {
        case Control::LineEdit: {
            auto *edit = static_cast<QLineEdit *>(b.widget.data());
            // The maximum length is applied only to string fields with a positive size.
            if (f && f->kind() == DatasetField::Kind::String && f->size() > 0)
                edit->setMaxLength(f->size());
            // A focused edit shows the field's edit text, and an unfocused one its display text.
            edit->setText(f ? (edit->hasFocus() ? f->text() : f->displayText()) : QString());
            edit->setReadOnly(!editable);
            break;
        }
        case Control::ComboBox: {
            auto *combo = static_cast<QComboBox *>(b.widget.data());
            int index = -1;
            if (f && !f->isNull())
                index = hasItemData(combo) ? combo->findData(f->value()) : combo->findText(f->text());
            combo->setCurrentIndex(index);
            if (combo->isEditable() && index < 0)
                combo->setEditText(f ? f->text() : QString());
            break;
        }
        case Control::CheckBox: {
            auto *check = static_cast<QCheckBox *>(b.widget.data());
            bool checked = false;
            // For a Boolean field, the value is compared with checkedValue as a bool; other fields
            // use a case-insensitive text comparison, so a checkedValue of "Y" checks the box for
            // "y". A null field leaves the box unchecked.
            if (f && !f->isNull())
                checked = f->kind() == DatasetField::Kind::Boolean
                              ? f->asBoolean() == QVariant(b.checkedValue).toBool()
                              : f->asString().compare(b.checkedValue.toString(), Qt::CaseInsensitive) == 0;
            check->setChecked(checked);
            break;
        }
        case Control::DateEdit: {
            auto *edit = static_cast<QDateEdit *>(b.widget.data());
            edit->setDate(f && !f->isNull() ? f->asDate() : edit->minimumDate());
            edit->setReadOnly(!editable);
            break;
        }
        case Control::PlainText: {
            auto *edit = static_cast<QPlainTextEdit *>(b.widget.data());
            edit->setPlainText(f ? f->text() : QString());
            edit->setReadOnly(!editable);
            break;
        }
        case Control::RichText: {
            auto *edit = static_cast<QTextEdit *>(b.widget.data());
            edit->setPlainText(f ? f->text() : QString());
            edit->setReadOnly(!editable);
            break;
        }
        }
    } catch (const std::exception &e) {
        report(e);
    }
    m_loading = false;
}

// Drops all pending input and reloads every widget.
void DataBinder::refresh()
{
    for (Binding &b : m_bindings) {
        b.pending = false;
        load(b);
    }
}

bool DataBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        // The focus-out write comes first. If it fails, the binding stays pending and the text
        // swap below is skipped, so the wrong text stays visible.
        if (event->type() == QEvent::FocusOut)
            writePending(watched);
        // A line edit shows the field's edit text while it has the focus and
        // its display text otherwise.
        Binding *b = find(watched);
        if (b && b->control == Control::LineEdit && !b->pending) {
            DatasetField *f = m_dataset.isActive() ? m_dataset.findField(b->field) : nullptr;
            if (f) {
                m_loading = true;
                try {
                    static_cast<QLineEdit *>(b->widget.data())
                        ->setText(event->type() == QEvent::FocusIn ? f->text() : f->displayText());
                } catch (const std::exception &e) {
                    report(e);
                }
                m_loading = false;
            }
        }
    }
    // Always returns the base class result, so no event is stopped here.
    return QObject::eventFilter(watched, event);
}

void DataBinder::datasetReset(Dataset &)
{
    refresh();
}

// While editing, pending widgets keep their typed text and the rest are reloaded.
void DataBinder::currentChanged(Dataset &)
{
    const auto state = m_dataset.state();
    if (state != Dataset::State::Edit && state != Dataset::State::Insert) {
        refresh(); // moved, posted or cancelled: typed text not written is dropped
        return;
    }
    for (Binding &b : m_bindings)
        if (!b.pending)
            load(b);
}

void DataBinder::rowChanged(Dataset &, int row)
{
    // Changes to rows other than the current one do not affect the bound widgets.
    if (row != m_dataset.currentRow())
        return;
    for (Binding &b : m_bindings)
        if (!b.pending)
            load(b);
}

// An exception from write leaves the loop, so the remaining bindings are not written. The failing
// binding stays pending because write restores its flag.
void DataBinder::updateRecord(Dataset &)
{
    // Failures go to the dataset, which then does not post or move.
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].pending)
            write(m_bindings[i]);
}

} // namespace zqx
