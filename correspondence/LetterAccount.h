#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What letters read of the current account: its name and address, whether it
// has autos, and its policy summary.
namespace zqx::correspondence {

struct LetterAccount
{
    qint64 key = 0;
    QString firstName, middleName, lastName, salutation, entityName;
    QString address1, address2, city, state, zip, phone;
    QString sAutoA; // not blank when the account has live autos

    bool hasAutos() const { return !sAutoA.trimmed().isEmpty(); }
};

// The HOUSEHOLD row of `key`, each text trimmed; a missing row gives an
// account with only its key. Raises zqx::Error when the query fails.
LetterAccount loadLetterAccount(const QString &connectionName, qint64 key);

// One row of the account's policy summary.
struct SummaryRow
{
    QString stat, lob, polNum, risk;
    // Stat + " - Policy " + PolNum + ": " + Risk
    QString pickItem() const;
};

// The live policies of the account (status A, I, P or none), in the order the
// policy summary shows them. Raises zqx::Error when the query fails.
QList<SummaryRow> loadPolicySummary(const QString &connectionName, qint64 accountKey);

// A pick item as a letter lists it: three blanks and the item from its fourth
// character on (status letter and " -" dropped).
QString listedItem(const QString &pickItem);

// "mmmm d, yyyy": "March 5, 2026", with English month names whatever the locale.
QString letterDate(const QDate &date);

// A typed amount with a leading "$" unless it has one already; trimmed.
QString dollarText(const QString &amount);

} // namespace zqx::correspondence
