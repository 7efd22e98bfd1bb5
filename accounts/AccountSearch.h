#pragma once
#include <QList>
#include <QString>

namespace zqx {

class Dataset;

// One account found by a search: its key and what the pick list or the
// result message says about the hit.
struct AccountHit
{
    qint64 key = 0;
    QString name;   // member or account name, where the search gives one
    QString source; // mode-specific: " (Member)", the policy number, ...
    QString line;   // the pick-list line, for searches that may give several
};

// Which phone column answered a phone search.
enum class PhoneColumn { Main, Other, Work, Cell };

struct PhoneHit
{
    qint64 key = 0;
    PhoneColumn column = PhoneColumn::Main;
    QString name; // the member's "First Last" for work and cell numbers
};

struct VinHit
{
    qint64 key = 0;
    QString polNum;
    bool commercial = false;
};

// The searches of the account finder, without any window: each one reads the
// database over one connection with the search text bound as a parameter and
// answers the accounts it found, in the order the database returns them.
// GUI thread only, like the connection.
class AccountSearch
{
public:
    explicit AccountSearch(QString connectionName);

    QList<AccountHit> byDbaName(const QString &text) const;
    // Members whose last (first) name contains the text; pick-list lines
    // "<member last>, <member first>:  <account last> accnt.".
    QList<AccountHit> byMemberLastName(const QString &text) const;
    QList<AccountHit> byMemberFirstName(const QString &text) const;
    // Members whose identity number holds the typed one, however either was
    // typed (dashes, blanks); the stored numbers are unscrambled here, so the
    // clear number never travels to the server.
    QList<AccountHit> byIdentityNumber(const QString &text) const;
    // Policies with exactly this number (trimmed) whose status is A, I or P.
    QList<AccountHit> byPolicyNumber(const QString &text) const;
    QList<AccountHit> byMonthlyPayNumber(const QString &text) const;
    // The digits of PhoneDigits; main, other, work, cell phone in turn. A
    // stored number matches when it ends with the digits, however it was typed.
    QList<PhoneHit> byPhone(const QString &digits) const;
    // Personal autos first, then commercial scheduled vehicles.
    QList<VinHit> byVin(const QString &text) const;
    QList<AccountHit> byPremiumFinanceNumber(const QString &text) const;
    // Live accounts holding the address as a member's or the account's
    // e-mail, compared in lower case; lines "<name>: <source>".
    QList<AccountHit> byEmail(const QString &text) const;

    // The text without "-", " ", "(" and ")"; valid when 7 or 10 long.
    static QString PhoneDigits(const QString &text);
    static bool IsPhoneLengthValid(const QString &digits);
    // "@" at the second position or later and a "." anywhere.
    static bool IsEmailAcceptable(const QString &text);
    // Upper-case letters and digits only: the form identity numbers are
    // compared in.
    static QString NormalisedIdentity(const QString &text);

    // Name searches over the live accounts (prefix, any case, an exact
    // name first, then the account list's order). "last" alone, or "last,
    // first"; when nothing matches the straight apostrophes become
    // back-quotes and it is tried once more.
    QList<AccountHit> byLastName(const QString &text) const;
    QList<AccountHit> byEntityName(const QString &text) const;
    // Live accounts with exactly this agency id (case counts).
    QList<AccountHit> byAgencyId(const QString &text) const;

private:
    QList<AccountHit> keys(const QString &sql, const QVariant &value) const;
    QList<AccountHit> members(const QString &condition, const QString &order, const QString &text) const;
    QList<AccountHit> byNamePrefix(const QString &column, const QString &text, const QString &firstName) const;

    QString m_connection;
};

} // namespace zqx
