#pragma once
#include "core/data/DatasetObserver.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace zqx {

class Dataset;

// Binds a form's controls to fields of one dataset by field name, as the
// classic data-aware controls did: each control shows its field in the current
// row and follows the dataset as it moves, is refreshed when a rule changes
// the row, and a change by the user puts the dataset into edit and writes the
// field. Typed text (line edits, editable combo boxes, date edits, memos) is
// written when the control is left, and in any case before the dataset posts
// or moves; a choice (combo box pick, check box) is written at once. Text
// goes through the fields' get-text and set-text handlers.
//
// A change the dataset refuses (read-only, an abort in before-edit, a value
// that does not fit) puts the control back to the field's value; the refusal
// goes to the error handler, except a silent abort. The dataset outlives the
// binder (the data module owns it; a form's binder goes with the form).
class DataBinder : public QObject, private DatasetObserver
{
    Q_OBJECT
public:
    explicit DataBinder(Dataset &dataset, QObject *parent = nullptr);
    ~DataBinder() override;

    Dataset &dataset() const { return m_dataset; }

    void bind(QLineEdit *edit, const QString &field);
    // Items with user data are matched and stored by their data, others by text.
    void bind(QComboBox *combo, const QString &field);
    void bind(QCheckBox *check, const QString &field, const QVariant &checkedValue = QStringLiteral("Y"),
              const QVariant &uncheckedValue = QStringLiteral("N"));
    // A null date shows blank (the edit's minimum date stands for it).
    void bind(QDateEdit *edit, const QString &field);
    void bind(QPlainTextEdit *edit, const QString &field);
    void bind(QTextEdit *edit, const QString &field); // plain text
    void unbind(QWidget *control);

    // Shows the current row in every control again, dropping typed text that
    // was not written yet.
    void refresh();
    // By default refusals are written to the log.
    void setErrorHandler(std::function<void(const std::exception &)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Control { LineEdit, ComboBox, CheckBox, DateEdit, PlainText, RichText };
    struct Binding
    {
        QPointer<QWidget> widget;
        Control control;
        QString field;
        QVariant checkedValue;
        QVariant uncheckedValue;
        bool pending = false; // typed, not yet written to the field
    };

    void add(QWidget *widget, Control control, const QString &field, const QVariant &checkedValue = {},
             const QVariant &uncheckedValue = {});
    Binding *find(QObject *widget);
    void userTyped(QObject *widget);
    void userChose(QObject *widget);
    void write(Binding &binding);
    void writePending(QObject *widget);
    void load(Binding &binding);
    bool startEditing();
    void report(const std::exception &error) const;

    void datasetReset(Dataset &) override;
    void rowChanged(Dataset &, int row) override;
    void currentChanged(Dataset &) override;
    void updateRecord(Dataset &) override;

    Dataset &m_dataset;
    QPointer<QObject> m_datasetAlive;
    std::vector<Binding> m_bindings;
    bool m_loading = false;
    std::function<void(const std::exception &)> m_errorHandler;
};

} // namespace zqx
