/*
 * Builds the account block, title, status text and date check of the history windows, from plain
 * values or from the current row of a history dataset. SourceFromRow reads the named fields, and
 * CheckAccount passes the result to CheckSource. AccountBlockLines puts together the cleaned name,
 * the address, the city line with the formatted zip, and the formatted phone.
 */
#include "accounts/EventHistoryRules.h"
#include "core/app/Utils.h"

#include "core/data/Dataset.h"

namespace zqx::accounts {

namespace {
QString text(Dataset &data, const char *name)
{
    // A field the dataset lacks reads as empty text instead of failing, so a query without
    // ENTITYNAME still yields a source.
    const DatasetField *field = data.findField(QString::fromLatin1(name));
    return field ? field->asString() : QString();
}
} // namespace

AccountBlockSource EventHistoryRules::SourceFromRow(Dataset &history, const QString &phone)
{
    AccountBlockSource source;
    source.accountName = text(history, "ACCOUNTNAME");
    source.entityName = text(history, "ENTITYNAME");
    source.address1 = text(history, "ADDRESS1");
    source.address2 = text(history, "ADDRESS2");
    source.city = text(history, "CITY");
    source.state = text(history, "STATE");
    source.zip = text(history, "ZIP");
    source.phone = phone;
    return source;
}

EventHistoryRules::Check EventHistoryRules::CheckAccount(Dataset &history)
{
    const bool hasRows = history.isActive() && !history.isEmpty();
    // When there are no rows, the current row is never read.
    return CheckSource(hasRows, hasRows ? SourceFromRow(history, {}) : AccountBlockSource{});
}

EventHistoryRules::Check EventHistoryRules::CheckSource(bool hasRows, const AccountBlockSource &source)
{
    if (!hasRows)
        return Check::NoRows;
    // An account name of only blanks or a bare comma, with no entity name, makes the account
    // unknown: ", " cleans to empty.
    if (CleanAccountName(source.accountName).isEmpty() && source.entityName.trimmed().isEmpty())
        return Check::UnknownAccount;
    return Check::Show;
}

QString EventHistoryRules::FormatZip(const QString &zip)
{
    // Only the length is checked: "123456789" becomes "12345-6789", while a five-digit or already
    // dashed zip passes through unchanged.
    if (zip.size() == 9)
        return zip.left(5) + QLatin1Char('-') + zip.right(4);
    return zip;
}

QString EventHistoryRules::CityLine(const QString &city, const QString &state, const QString &zip)
{
    return city + QStringLiteral(", ") + state + QStringLiteral("  ") + FormatZip(zip);
}

QString EventHistoryRules::CleanAccountName(const QString &accountName)
{
    QString name = accountName.trimmed();
    if (name.startsWith(QLatin1Char(',')))
        name = name.mid(1).trimmed();
    return name;
}

QStringList EventHistoryRules::AccountBlockLines(const AccountBlockSource &source)
{
    const QString name = CleanAccountName(source.accountName);
    const QString entity = source.entityName.trimmed();
    const QString address2 = source.address2.trimmed();
    QStringList lines;
    if (!entity.isEmpty())
        lines << entity;
    if (!name.isEmpty())
        lines << name;
    lines << source.address1;
    if (!address2.isEmpty())
        lines << address2;
    lines << CityLine(source.city, source.state, source.zip) << GetProperPhoneFormat(source.phone);
    while (lines.size() < 6)
        lines << QString();
    return lines;
}

QString EventHistoryRules::AccountHistoryTitle(const QStringList &blockLines)
{
    return QStringLiteral("Account Change History for: \n") + blockLines.join(QLatin1Char('\n'));
}

QString EventHistoryRules::TransactionsText(int visibleRows, int totalRows)
{
    // A visible count equal to or above the total reads as unfiltered: 12 of 12 gives "12 Total
    // Transactions (not filtered).", and 5 of 12 gives "5 Transactions (filtered).".
    if (visibleRows >= totalRows)
        return QString::number(totalRows) + QStringLiteral(" Total Transactions (not filtered).");
    return QString::number(visibleRows) + QStringLiteral(" Transactions (filtered).");
}

bool EventHistoryRules::SameDay(const QDateTime &eventTime, const QDate &filterDate)
{
    return eventTime.isValid() && filterDate.isValid() && eventTime.date() == filterDate;
}

} // namespace zqx::accounts
