#pragma once
#include "core/app/Money.h"
#include "core/data/DatasetObserver.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace zqx {

class Dataset;

// A date box that may stay empty: a date is typed ("1/5/2025", "01-05-2025",
// "Jan 5, 2025"), dropped or picked from the calendar button; an empty box is
// no date. A text that is no date is refused and the box shows the last date
// again.
class NullableDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget *parent = nullptr);
    QDate date() const { return m_date; }
    // Shows the date (a null date: empty) without telling anyone.
    void setDate(const QDate &date);
    // Takes the typed text; false when it is no date (the box is put back).
    bool commitText();
    // Sets the date as the user would: shown and reported.
    void pickDate(const QDate &date);

Q_SIGNALS:
    void dateEdited(const QDate &date);

private:
    void openCalendar();
    QDate m_date;
};

// A time of day, hours and minutes on a 12-hour clock ("9:05 AM"); empty is
// no time.
class NullableTimeEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NullableTimeEdit(QWidget *parent = nullptr);
    QTime time() const { return m_time; }
    void setTime(const QTime &time);
    bool commitText();
    void pickTime(const QTime &time);

Q_SIGNALS:
    void timeEdited(const QTime &time);

private:
    QTime m_time;
};

// An amount of money, shown "1234.50" and "(50.00)" for negatives; empty is
// no amount. A typed text that is no plain amount goes to `rejected`, which
// may give the amount to take instead (or none to refuse it).
class MoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);
    std::optional<Money> amount() const { return m_amount; }
    void setAmount(const std::optional<Money> &amount);
    bool commitText();
    void enterAmount(const std::optional<Money> &amount);
    // Whole dollars only ("$,0"): the face amount of a life policy.
    void setWholeDollars(bool whole);

    std::function<std::optional<Money>(const QString &text)> rejected;

    static QString format(const std::optional<Money> &amount, bool wholeDollars = false);

Q_SIGNALS:
    void amountEdited(const std::optional<Money> &amount);

private:
    std::optional<Money> m_amount;
    bool m_whole = false;
};

// Binds these boxes to fields of a dataset as the data binder binds plain
// controls: each shows its field of the current row, and a change by the
// user puts the dataset into edit and writes the field (typed text at the
// latest before the dataset posts or moves).
class NullableEditorBinder : public QObject, private DatasetObserver
{
    Q_OBJECT
public:
    explicit NullableEditorBinder(Dataset &dataset, QObject *parent = nullptr);
    ~NullableEditorBinder() override;

    void bind(NullableDateEdit *edit, const QString &field);
    void bind(NullableTimeEdit *edit, const QString &field);
    void bind(MoneyEdit *edit, const QString &field);
    void refresh();
    // Called before a row is written when the dataset has no row yet; by
    // default a new row is appended.
    std::function<void()> ensureRow;
    std::function<void(const std::exception &)> errorHandler;

private:
    struct Binding
    {
        QPointer<QLineEdit> widget;
        QString field;
        int kind;
    };
    void load(const Binding &b);
    void write(QLineEdit *widget, const QVariant &value);
    void datasetReset(Dataset &) override { refresh(); }
    void rowChanged(Dataset &, int) override;
    void currentChanged(Dataset &) override { refresh(); }
    void updateRecord(Dataset &) override;

    Dataset &m_dataset;
    QPointer<QObject> m_alive;
    std::vector<Binding> m_bindings;
    bool m_writing = false;
};

} // namespace zqx
