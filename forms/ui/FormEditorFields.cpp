// The form editor's fields: how each text field and check box is made from
// its laid-out item, how the editor reaches them by name, their colours while
// the user moves through them, and the clipboard keys and menu.
#include "FormEditorWindow.h"

#include "forms/FormFields.h"
#include "forms/FormsDataModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>

namespace zqx::forms {

namespace {

// A form's text field holds at most this many characters (the stored value's size).
constexpr int MaxFieldLength = 2000;

QColor toQColor(const ItemColor &c)
{
    return QColor(c.red, c.green, c.blue);
}

// Copies the widget's palette, changes only the Base role (a text field's background) and sets it
// back, so a text colour set earlier on the same field is kept.
void paintField(QWidget *field, const ItemColor &color)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    field->setPalette(palette);
}

// A plain text edit that hands its focus, key, double-click and context-menu events to the editor
// window that built it, so that window decides colours, clipboard keys and fills for the field.
class FormTextField : public QPlainTextEdit
{
public:
    FormTextField(FormEditorWindow *editor, QWidget *parent)
        : QPlainTextEdit(parent)
        , m_editor(editor)
    {
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // The base handler runs first so the field already has focus when the editor paints its
        // active colour.
        QPlainTextEdit::focusInEvent(event);
        m_editor->CopyFieldName(this);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        // Focus lost to a popup (its own context menu) is not treated as leaving, so the field
        // keeps its active colour while the menu is open.
        if (event->reason() != Qt::PopupFocusReason)
            m_editor->MemoFieldExit(this);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // The editor sees the key first; when it reports the key as handled the default handling
        // is skipped, so a Ctrl+C, X or V is never acted on twice.
        if (m_editor->MemoKeyDown(this, event->key(), event->modifiers())) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        // The default double-click selection happens before the editor writes its fill for this
        // field's name.
        m_editor->LenderDblClick(this);
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // The field's name is recorded before the menu opens because the menu's Copy, Cut and
        // Paste items find their target by that name, not by focus; exec blocks until the menu
        // closes.
        m_editor->popupOpenedOn(this);
        m_editor->mnuFormPopup->exec(event->globalPos());
        event->accept();
    }

private:
    // The window that built this field; every overridden handler reaches the editor through this
    // pointer.
    FormEditorWindow *m_editor;
};

} // namespace

QWidget *FormEditorWindow::buildTextField(const FormItem &item, QWidget *canvas)
{
    auto *edit = new FormTextField(this, canvas);
    edit->setPlainText(item.text);
    // A styled form's fields are drawn without a border (they grow by the
    // border they lose); the bare layout keeps the box.
    edit->setFrameShape(m_form.styledFields ? QFrame::NoFrame : QFrame::Box);
    // A one-pixel document margin keeps the text close to the edge of the laid-out box.
    edit->document()->setDocumentMargin(1);
    // With both scroll bars off, the field shows only what fits its box.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setReadOnly(item.readOnly);
    edit->viewport()->setCursor(Qt::WhatsThisCursor);
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Centring goes on the document's default text option, so every paragraph is centred,
    // including ones typed later.
    if (item.centred) {
        QTextOption option = edit->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        edit->document()->setDefaultTextOption(option);
    }
    // Without an item colour the field keeps the palette's base until a later repaint from
    // UpdateFieldColor or focus.
    if (item.color)
        paintField(edit, *item.color);
    // Only the family changes; the size and style of the widget's font stay.
    if (!item.fontName.isEmpty()) {
        QFont font = edit->font();
        font.setFamily(item.fontName);
        edit->setFont(font);
    }
    if (item.textColor) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, toQColor(*item.textColor));
        edit->setPalette(palette);
    }
    // Runs on every change, so any edit, including the trimming below, marks the form modified.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        // Longer texts could not be kept: the field stops at the stored size.
        if (edit->document()->characterCount() - 1 > MaxFieldLength) {
            QTextCursor cursor = edit->textCursor();
            const int position = cursor.position();
            // Blocks textChanged while the text is replaced, so this handler is not re-entered by
            // its own setPlainText.
            const QSignalBlocker blocker(edit);
            edit->setPlainText(edit->toPlainText().left(MaxFieldLength));
            // setPlainText moves the cursor, so the old position is put back, capped at the new
            // end: a cursor at 2001 lands on 2000.
            cursor = edit->textCursor();
            cursor.setPosition(std::min(position, MaxFieldLength));
            edit->setTextCursor(cursor);
        }
        SetFormModified(true);
    });
    return edit;
}

QWidget *FormEditorWindow::buildCheckBox(const FormItem &item, QWidget *canvas)
{
    auto *box = new QCheckBox(canvas);
    box->setChecked(item.checked);
    // A click goes through CopyFieldName, which for a check box only marks the form modified.
    connect(box, &QCheckBox::clicked, this, [this, box] { CopyFieldName(box); });
    return box;
}

// Walks the tabs in order and, for each tab that is a scroll area with a canvas, collects the
// canvas's direct text-field and check-box children in their child order; widgets nested deeper,
// other widget types and tabs of any other kind are not found.
QList<QWidget *> FormEditorWindow::fieldsInOrder() const
{
    QList<QWidget *> fields;
    for (int p = 0; p < pgcDoc->count(); ++p) {
        auto *scroll = qobject_cast<QScrollArea *>(pgcDoc->widget(p));
        if (!scroll || !scroll->widget())
            continue;
        for (QObject *child : scroll->widget()->children()) {
            if (auto *edit = qobject_cast<QPlainTextEdit *>(child))
                fields << edit;
            else if (auto *box = qobject_cast<QCheckBox *>(child))
                fields << box;
        }
    }
    return fields;
}

QWidget *FormEditorWindow::fieldByName(const QString &name) const
{
    // An empty name returns null at once, so fields with no object name are never matched here.
    if (name.isEmpty())
        return nullptr;
    // A linear search on each call; when two fields share a name the first in tab and child order
    // is used.
    for (QWidget *field : fieldsInOrder())
        if (field->objectName() == name)
            return field;
    return nullptr;
}

// An unknown name does nothing. A check box is ticked only for "Y" in either case: "y" ticks it,
// while "Yes" or an empty value clears it.
void FormEditorWindow::UpdateFieldByName(const QString &name, const QString &value)
{
    QWidget *field = fieldByName(name);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field))
        edit->setPlainText(value);
    else if (auto *box = qobject_cast<QCheckBox *>(field))
        box->setChecked(value.toUpper() == QLatin1String("Y"));
}

// Looks only at text fields; when no field matches, value keeps what the caller passed in.
void FormEditorWindow::GetMemoFieldValue(const QString &name, QString &value) const
{
    for (QWidget *field : fieldsInOrder())
        if (auto *edit = qobject_cast<QPlainTextEdit *>(field); edit && edit->objectName() == name) {
            value = edit->toPlainText().trimmed();
            return;
        }
}

// A check box reads as "Y" or "N", the letters UpdateFieldByName accepts; an unknown name leaves
// value unchanged.
void FormEditorWindow::GetFieldValueByName(const QString &name, QString &value) const
{
    QWidget *field = fieldByName(name);
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field))
        value = edit->toPlainText().trimmed();
    else if (auto *box = qobject_cast<QCheckBox *>(field))
        value = box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void FormEditorWindow::UpdateFieldPositionByName(const QString &name, int dx, int dy)
{
    // Moves by an offset from the field's current place, so calling with (-10, 0) and then (10, 0)
    // restores it; unknown names are ignored.
    if (QWidget *field = fieldByName(name))
        field->move(field->x() + dx, field->y() + dy);
}

// Repaints the background of every text field from recolouredField, by field name and the policy
// table; check boxes are left as they are.
void FormEditorWindow::UpdateFieldColor()
{
    for (QWidget *field : fieldsInOrder())
        if (qobject_cast<QPlainTextEdit *>(field))
            paintField(field, recolouredField(field->objectName(), m_policyTable));
}

// Called when a text field gains focus and when a check box is clicked. A text field gets the
// double-click colour when turnsYellowWhenActive says so for its name, and the ordinary active
// colour otherwise.
void FormEditorWindow::CopyFieldName(QWidget *field)
{
    if (qobject_cast<QCheckBox *>(field)) {
        SetFormModified(true);
        return;
    }
    auto *edit = qobject_cast<QPlainTextEdit *>(field);
    if (!edit)
        return;
    bool workComp = false;
    // The count runs only with a data module, only when PolPolNumIdE turns yellow with the flag
    // set, and only for that field; every other field passes false.
    if (m_dm && turnsYellowWhenActive(QStringLiteral("PolPolNumIdE"), m_formNumber, true)
        && edit->objectName() == QLatin1String("PolPolNumIdE")) {
        try {
            // The shared temporary query is closed before reuse and again after, so it is left
            // closed for its next user.
            m_dm->qTemp.close();
            m_dm->qTemp.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM DETW WHERE FK_ID = :FK_ID"));
            m_dm->qTemp.setParam(QStringLiteral("FK_ID"), m_dm->AccountKey.toLongLong());
            m_dm->qTemp.open();
            // Any positive count of DETW rows for the account sets the flag.
            workComp = m_dm->qTemp.field(QStringLiteral("N")).asInteger() > 0;
            m_dm->qTemp.close();
        } catch (const std::exception &) {
            // Without the count the field takes the ordinary active colour.
        }
    }
    paintField(edit, turnsYellowWhenActive(edit->objectName(), m_formNumber, workComp) ? doubleClickColor()
                                                                                        : activeFieldColor());
}

void FormEditorWindow::MemoFieldExit(QPlainTextEdit *field)
{
    // The colour after leaving is chosen only by the field's name.
    paintField(field, colourAfterLeaving(field->objectName()));
}

bool FormEditorWindow::MemoKeyDown(QPlainTextEdit *field, int key, Qt::KeyboardModifiers modifiers)
{
    // Only Ctrl combinations are handled; everything else goes to the default handling.
    if (!(modifiers & Qt::ControlModifier))
        return false;
    switch (key) {
    case Qt::Key_C:
        field->copy();
        return true;
    case Qt::Key_X:
        // Cut and paste on a read-only field do nothing, yet true is still returned, so the base
        // class cannot change the text either.
        if (!field->isReadOnly())
            field->cut();
        return true;
    case Qt::Key_V:
        if (!field->isReadOnly())
            field->paste();
        return true;
    default:
        return false;
    }
}

void FormEditorWindow::popupOpenedOn(QPlainTextEdit *field)
{
    // Only the name is kept; the menu actions look the field up again when they run.
    m_clipboardTarget = field->objectName();
}

void FormEditorWindow::Copy1Click()
{
    // Copy works on read-only fields too; an empty or unknown target finds no field and does
    // nothing.
    if (auto *edit = qobject_cast<QPlainTextEdit *>(fieldByName(m_clipboardTarget)))
        edit->copy();
}

void FormEditorWindow::Cut1Click()
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(fieldByName(m_clipboardTarget)); edit && !edit->isReadOnly())
        edit->cut();
}

void FormEditorWindow::Paste1Click()
{
    // Names are compared trimmed on both sides, so a stored target that differs only by
    // surrounding spaces still matches.
    const QString target = m_clipboardTarget.trimmed();
    if (target.isEmpty())
        return;
    for (QWidget *field : fieldsInOrder())
        if (auto *edit = qobject_cast<QPlainTextEdit *>(field); edit && edit->objectName().trimmed() == target) {
            if (!edit->isReadOnly())
                edit->paste();
            return;
        }
}

} // namespace zqx::forms
