/*
 * Holds the account tabs' rules that need no window. The live-spelling switch is read from and
 * written to the user registry under "Run-Time Options". The claim grid's drop-down lists are
 * built from a fixed list and from the carrier dataset. The recent-activity statement is built
 * only from the allowed row counts and swapped into its dataset. The task grid's client filter is
 * derived from the current account key and then tested per task row.
 */
#include "accounts/AccountTabRules.h"

#include "core/data/Dataset.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

namespace zqx::accounts {

namespace {

const QString LiveSpellValue = QStringLiteral("LiveSpellComments");

} // namespace

std::optional<bool> LiveSpellCommentsSetting()
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), LiveSpellValue, value);
    // An absent value gives nothing, so callers can tell "never set" apart from "off".
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value that does not read as an integer, or any integer other than 1, counts as off.
    return ok && number == 1;
}

void SetLiveSpellCommentsSetting(bool on)
{
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), LiveSpellValue, on ? 1 : 0, rdInteger);
}

QStringList ClaimLossTypes()
{
    return {QStringLiteral("Auto: Coll."),
            QStringLiteral("Auto: Comp."),
            QStringLiteral("Auto: Liability"),
            QStringLiteral("Auto: UM/UIM"),
            QStringLiteral("Boat: Property"),
            QStringLiteral("Boat: Liability"),
            QStringLiteral("Commercial Property"),
            QStringLiteral("Commercial Liability"),
            QStringLiteral("Earthquake"),
            QStringLiteral("Fire: Property"),
            QStringLiteral("Fire: Liability"),
            QStringLiteral("Fire: Medical"),
            QStringLiteral("Flood"),
            QStringLiteral("Health"),
            QStringLiteral("Life"),
            QStringLiteral("Personal Injury"),
            QStringLiteral("Surplus"),
            QStringLiteral("Theft"),
            QStringLiteral("Umbrella"),
            QStringLiteral("Water"),
            QStringLiteral("Workers Comp"),
            QStringLiteral("Towing/Road Service"),
            QStringLiteral("Other")};
}

QStringList ClaimCarrierItems(Dataset &carriers)
{
    if (!carriers.isActive())
        carriers.open();
    QStringList items;
    // A lookup dataset without a CARRIER column gives an empty list instead of failing.
    const int column = carriers.fieldNames().indexOf(QStringLiteral("CARRIER"));
    if (column < 0)
        return items;
    // Read by position, so the carrier lookup's current row (which other
    // screens follow) does not move.
    while (!carriers.allFetched())
        if (carriers.fetchMore(500) == 0)
            break;
    for (int row = 0; row < carriers.fetchedRowCount(); ++row)
        items << carriers.valueAt(row, column).toString();
    return items;
}

QList<int> ActivityRowChoices()
{
    return {10, 20, 30, 100};
}

std::optional<QString> ActivityShortListSql(int rows)
{
    // The row count is spliced into the FIRST clause as text, so only the four listed counts are
    // let through; for example, 50 gives nothing.
    if (!ActivityRowChoices().contains(rows))
        return std::nullopt;
    return QStringLiteral("SELECT FIRST %1 PK_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, NOTES, PNAME FROM ACTIVITYLOG "
                          "WHERE FK_ID = :PK_ID ORDER BY DATESTAMP DESC")
        .arg(rows);
}

bool SetActivityRowCount(Dataset &shortList, int rows)
{
    const std::optional<QString> sql = ActivityShortListSql(rows);
    // The check happens before close(), so a rejected count leaves the dataset open with its old
    // statement.
    if (!sql)
        return false;
    shortList.close();
    shortList.setSql(*sql);
    shortList.open();
    return true;
}

std::optional<ClientFilterCriterion> PendingGridClientFilter(bool addingAccount, const Dataset &account)
{
    if (addingAccount || !account.isActive() || account.isEmpty())
        return std::nullopt;
    const DatasetField *key = account.findField(QStringLiteral("PK_ID"));
    if (!key || key->isNull())
        return std::nullopt;
    // The key is sent as decimal text, for example 1234 as "1234", and is used for both the
    // compared value and the shown text.
    const QString text = QString::number(key->asInteger());
    return ClientFilterCriterion{QStringLiteral("FK_ID"), QStringLiteral("Account#"), text, text};
}

bool ClientFilterAccepts(const ClientFilterCriterion &criterion, const QVariant &accountKey)
{
    if (!accountKey.isValid() || accountKey.isNull())
        return false;
    // The row's key is trimmed text, so " 1234" passes a criterion whose value is "1234". A null
    // or invalid key never passes.
    return accountKey.toString().trimmed() == criterion.value.toString();
}

} // namespace zqx::accounts
