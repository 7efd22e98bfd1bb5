#pragma once
#include "accounts/MemberMove.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zqx::accounts {

// Splitting a household: some members move out to a new residence, so a new
// account is made for them and they move there with their life policies,
// activity-log entries, documents and the auto policies or vehicles they are
// rated on (as a member move does, one member after the other).
//
// The new account and every member's move are one transaction: either the
// whole split happened or nothing changed. Document files are renamed only
// after the commit.
class HouseholdSplit
{
public:
    struct Member
    {
        qint64 key = 0;
        QString firstName;
        QString lastName;
        bool checked = false;
    };

    struct NewResidence
    {
        QString firstName;
        QString lastName;
        QString address1;
        QString address2;
        QString city;
        QString state;
        QString zip;
        QString phone; // as typed
    };

    struct Request
    {
        qint64 sourceAccountKey = 0;
        QList<Member> members; // every member of the account, in list order
        NewResidence residence;
        QString documentFolder; // getDocManPath(); empty: no file is renamed
        QString producerCode;   // the new account's and temporary policies' producer
        QDateTime now;          // inception of the temporary policies
    };

    // Why the split cannot go ahead: the information message and its title.
    struct Refusal
    {
        QString text;
        QString title;
    };

    struct Outcome
    {
        qint64 newAccountKey = 0;
        QString notice; // the summary shown afterwards
        QList<MemberMove::Result> moves;
        QStringList renamedFiles;    // document files renamed after the commit
        QStringList filesNotRenamed; // old names kept
    };

    explicit HouseholdSplit(const QString &connectionName);

    // The phone as stored: digits only.
    static QString PhoneDigits(const QString &typed);

    // The checks before anything is written, in their order: last name,
    // state, some member checked, not every member, the phone not already an
    // account's. Throws DatasetError when the phone cannot be looked up.
    std::optional<Refusal> check(const Request &request) const;

    // City and state of the first zip code starting with the text; nothing
    // when none does.
    struct ZipPlace
    {
        QString city;
        QString state;
    };
    std::optional<ZipPlace> findZip(const QString &zipText) const;

    // Makes the new account and moves the checked members. Throws
    // (DatasetError, zqx::Error) when the database refuses a step; then
    // nothing was changed.
    Outcome run(const Request &request);

private:
    QString m_connection;
};

} // namespace zqx::accounts
