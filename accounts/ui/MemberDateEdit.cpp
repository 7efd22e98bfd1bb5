/*
 * A line edit with Clear and Today buttons for a date that may be empty. Dates are written back
 * with a four-digit year through fullYearFormat and read through MemberEditRules::ReadDate. Every
 * way of finishing, whether editingFinished, Clear or Today, emits left so the owner can check the
 * value.
 */
#include "accounts/ui/MemberDateEdit.h"

#include "accounts/MemberEditRules.h"

#include "core/app/Utils.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QLineEdit>
#include <QToolButton>

namespace zqx::accounts {

namespace {

// The user's short date format with the year written in full, so that a date
// shown is read back as the same date.
QString fullYearFormat()
{
    // For example, a short format "M/d/yy" becomes "M/d/yyyy", while a format already holding
    // "yyyy" is kept as it is.
    QString format = userLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
    return format;
}

} // namespace

MemberDateEdit::MemberDateEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edDate"));
    // Lowercased for display, so "M/d/yyyy" shows as "m/d/yyyy".
    m_edit->setPlaceholderText(fullYearFormat().toLower());
    layout->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("btnClear"));
    m_clear->setText(QStringLiteral("x"));
    m_clear->setToolTip(QStringLiteral("Clear"));
    // NoFocus keeps a click from taking the focus away from the edit. Because editingFinished then
    // need not fire, both lambdas emit left themselves.
    m_clear->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_clear);
    m_today = new QToolButton(this);
    m_today->setObjectName(QStringLiteral("btnToday"));
    m_today->setText(QStringLiteral("T"));
    m_today->setToolTip(QStringLiteral("Today"));
    m_today->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_today);
    // Focus given to the whole widget goes to the line edit.
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::editingFinished, this, &MemberDateEdit::left);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        clear();
        emit left();
    });
    connect(m_today, &QToolButton::clicked, this, [this] {
        setDate(QDate::currentDate());
        emit left();
    });
}

QString MemberDateEdit::text() const
{
    return m_edit->text();
}

void MemberDateEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void MemberDateEdit::setDate(const QDate &date)
{
    // The date is formatted with the same full-year format that date() reads back.
    m_edit->setText(date.isValid() ? userLocale().toString(date, fullYearFormat()) : QString());
}

QDate MemberDateEdit::date() const
{
    return MemberEditRules::ReadDate(m_edit->text());
}

void MemberDateEdit::clear()
{
    m_edit->clear();
}

} // namespace zqx::accounts
