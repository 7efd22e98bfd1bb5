#pragma once
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace zqx::accounts {

// A date field that may be empty: the date is typed as text (in the user's
// short format, a two-digit year allowed), with a button that clears it and
// one that puts in today. `left` is emitted when the typing is done (the
// field loses the focus or Return is pressed) so its owner can check it.
class MemberDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit MemberDateEdit(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    // Shows the date in the user's short format with a four-digit year; an
    // invalid date empties the field.
    void setDate(const QDate &date);
    // The typed date; invalid when the field is empty or holds no date.
    QDate date() const;
    void clear();

Q_SIGNALS:
    void left();

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_today = nullptr;
};

} // namespace zqx::accounts
