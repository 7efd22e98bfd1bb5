/*
 * Validates and performs a household split on the named database connection. check applies the
 * input rules and a phone lookup, and findZip supplies city and state from ZIPS. run draws a new
 * account key, inserts the account, then hands each checked member to MemberMove inside one
 * ScopedTransaction while building the summary notice. The document renames gathered during the
 * moves are applied only after the commit, so a split that throws renames no files.
 */
#include "accounts/HouseholdSplit.h"

#include "core/data/ChangeStamp.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyNumbers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace zqx::accounts {

namespace {

// Each query runs forward-only on the existing connection, which is not opened here (false). A
// failed prepare becomes a DatasetError carrying the caller's failure text and the driver's
// message.
QSqlQuery prepared(const QString &connection, const QString &sql, const QString &failure)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatasetError(failure, q.lastError().text());
    return q;
}

void runQuery(QSqlQuery &q, const QString &failure)
{
    if (!q.exec())
        throw DatasetError(failure, q.lastError().text());
}

} // namespace

HouseholdSplit::HouseholdSplit(const QString &connectionName)
    : m_connection(connectionName)
{
}

QString HouseholdSplit::PhoneDigits(const QString &typed)
{
    // Keeps only digit characters: "(555) 123-4567" becomes "5551234567", and text with no digits
    // gives an empty string.
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit())
            digits += c;
    return digits;
}

std::optional<HouseholdSplit::Refusal> HouseholdSplit::check(const Request &r) const
{
    if (r.residence.lastName.trimmed().isEmpty())
        return Refusal{QStringLiteral("Last Name is a required field."), {}};
    if (r.residence.state.trimmed().isEmpty())
        return Refusal{QStringLiteral("State is a required field."), {}};
    const auto checked = std::count_if(r.members.cbegin(), r.members.cend(), [](const Member &m) { return m.checked; });
    // checked is compared with the full member count, so the request must list every member of the
    // account, not only the checked ones.
    if (checked == 0)
        return Refusal{QStringLiteral("You haven't checked any members."), {}};
    if (checked == r.members.size())
        return Refusal{QStringLiteral("All members?  Really?\n\nThat's not allowed."),
                       QStringLiteral("You must be kidding.")};
    // Phones are stored as digits: the typed form is compared the same way,
    // and an empty phone is nobody's.
    const QString digits = PhoneDigits(r.residence.phone);
    if (!digits.isEmpty()) {
        const QString failure = QStringLiteral("The phone number could not be checked.");
        // With FIRST 1 and ORDER BY PK_ID, the message names the account with the lowest key when
        // several hold those digits.
        QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT FIRST 1 FIRSTNAME, LASTNAME FROM HOUSEHOLD "
                                                            "WHERE PHONE = :PHONE ORDER BY PK_ID"),
                               failure);
        q.bindValue(QStringLiteral(":PHONE"), digits);
        runQuery(q, failure);
        if (q.next())
            return Refusal{QStringLiteral("The phone number you entered belongs to the ") + q.value(0).toString().trimmed()
                               + QLatin1Char(' ') + q.value(1).toString().trimmed()
                               + QStringLiteral(" account. If this is the correct phone number, you should move the "
                                                "family members into the existing household rather than creating a "
                                                "new one."),
                           QStringLiteral("Consider this:")};
    }
    return std::nullopt;
}

std::optional<HouseholdSplit::ZipPlace> HouseholdSplit::findZip(const QString &zipText) const
{
    // An empty zip returns nothing without querying, since a prefix match on empty text would
    // accept any zip.
    if (zipText.isEmpty())
        return std::nullopt;
    const QString failure = QStringLiteral("The zip code could not be looked up.");
    // A prefix such as "123" yields the city and state of the lowest zip that starts with it.
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT FIRST 1 CITY, STATE FROM ZIPS WHERE ZIP STARTING WITH :ZIP ORDER BY ZIP"),
                           failure);
    q.bindValue(QStringLiteral(":ZIP"), zipText);
    runQuery(q, failure);
    if (!q.next())
        return std::nullopt;
    return ZipPlace{q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

HouseholdSplit::Outcome HouseholdSplit::run(const Request &r)
{
    Outcome outcome;
    QList<MemberMove::DocumentRename> renames;
    MemberMove move(m_connection);
    const QString failure = QStringLiteral("The household could not be split.");
    {
        ScopedTransaction transaction(m_connection);
        // The key is drawn before the insert so that it can be bound explicitly, reused as every
        // move's destination, and returned in the outcome.
        QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT NEXT VALUE FOR GEN_HOUSEHOLD_ID FROM RDB$DATABASE"),
                               failure);
        runQuery(q, failure);
        if (!q.next())
            throw DatasetError(failure, QStringLiteral("No key for the new account."));
        outcome.newAccountKey = q.value(0).toLongLong();
        // finish releases the result set before q is reassigned to the insert statement.
        q.finish();

        const NewResidence &n = r.residence;
        q = prepared(m_connection,
                     // The new account takes the old one's status (active when it has
                     // none): an account without one is in no account list.
                     QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, ADDRESS1, ADDRESS2, "
                                    "CITY, STATE, ZIP, PHONE, PRODUCER, USER_FOR_LOGGING) VALUES (:K, COALESCE((SELECT "
                                    "NULLIF(TRIM(STATUS), '') FROM HOUSEHOLD WHERE PK_ID = :SOURCE), 'A'), :LASTNAME, "
                                    ":FIRSTNAME, :ADDRESS1, :ADDRESS2, :CITY, :STATE, :ZIP, :PHONE, :PRODUCER, :STAMP)"),
                     failure);
        q.bindValue(QStringLiteral(":K"), outcome.newAccountKey);
        q.bindValue(QStringLiteral(":SOURCE"), r.sourceAccountKey);
        q.bindValue(QStringLiteral(":LASTNAME"), n.lastName);
        q.bindValue(QStringLiteral(":FIRSTNAME"), n.firstName);
        q.bindValue(QStringLiteral(":ADDRESS1"), n.address1);
        q.bindValue(QStringLiteral(":ADDRESS2"), n.address2);
        q.bindValue(QStringLiteral(":CITY"), n.city);
        q.bindValue(QStringLiteral(":STATE"), n.state);
        q.bindValue(QStringLiteral(":ZIP"), n.zip);
        q.bindValue(QStringLiteral(":PHONE"), PhoneDigits(n.phone));
        q.bindValue(QStringLiteral(":PRODUCER"), r.producerCode);
        // The change stamp takes the server's time rather than the workstation's.
        q.bindValue(QStringLiteral(":STAMP"), ChangeStampText(stampUserCode(), ServerTime(m_connection)));
        runQuery(q, failure);
        q.finish();

        QString &s = outcome.notice;
        s = QStringLiteral("New Account was created with ") + n.firstName + QLatin1Char(' ') + n.lastName
            + QStringLiteral(" as Head-of-Household.\n\n Members added to new account: \n");
        // Every member moved in this split shares one moment; when r.now is invalid, the policy
        // clock supplies it.
        QDateTime moment = r.now.isValid() ? r.now : policyClockNow();
        for (const Member &m : r.members) {
            if (!m.checked)
                continue;
            MemberMove::Request mr;
            mr.memberKey = m.key;
            mr.sourceAccountKey = r.sourceAccountKey;
            mr.destinationAccountKey = outcome.newAccountKey;
            mr.firstName = m.firstName;
            mr.lastName = m.lastName;
            mr.documentFolder = r.documentFolder;
            mr.producerCode = r.producerCode;
            // moveRows writes inside the open transaction and appends its document renames to
            // renames for after the commit. A throw here leaves the block before the commit.
            const MemberMove::Result moved = move.moveRows(mr, moment, renames);
            outcome.moves << moved;
            s += QLatin1Char('\t') + m.firstName + QLatin1Char(' ') + m.lastName + QLatin1Char('\n');
            if (moved.lifePolicies > 0)
                s += QString::number(moved.lifePolicies) + QStringLiteral(" Life Policies were moved.\n");
            if (moved.activityLogRows > 0)
                s += QString::number(moved.activityLogRows) + QStringLiteral(" Activity Logs were moved.\n");
            if (moved.documents > 0)
                s += QString::number(moved.documents) + QStringLiteral(" Document Manager documents were moved.\n");
            // One line is added per moved auto policy and per temporary policy, repeated as many
            // times as those lists hold entries.
            for (int i = 0; i < moved.policiesMoved.size(); ++i)
                s += QStringLiteral("Auto Policies moved where covered vehicles were driven by moved members.\n");
            for (int i = 0; i < moved.temporaryPolicies.size(); ++i)
                s += QStringLiteral("A temporary Auto Policy was created. You may need to do whatever is necessary to "
                                    "acquire a new policy or policies.\n");
        }
        // Reached only when the insert and every move succeeded.
        transaction.commit();
    }
    // The files follow the committed rows.
    MemberMove::Result renamed;
    // A failed rename does not undo the split: the rows stay committed, and the old names are
    // reported in filesNotRenamed.
    move.renameFiles(r.documentFolder, renames, renamed);
    outcome.renamedFiles = renamed.renamedFiles;
    outcome.filesNotRenamed = renamed.filesNotRenamed;
    return outcome;
}

} // namespace zqx::accounts
