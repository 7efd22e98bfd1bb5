/*
 * Provides the account screen's lookups and date rules as free functions: picklists, producers,
 * field captions, zip validation and place lookup, review dates, renewal maintenance and tip
 * timing. Each database helper opens its own short-lived Dataset on the named connection and
 * copies the rows out, and the remaining functions are pure computations.
 */
#include "accounts/AccountScreenRules.h"

#include <QRegularExpression>

#include "core/data/Dataset.h"

namespace zqx::accounts {

// Returns the topic's values in PK_ID order, and an unknown topic gives an empty list.
QStringList VocabularyItems(const QString &connectionName, const QString &topic)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = :TOPIC ORDER BY PK_ID"));
    q.setParam(QStringLiteral("TOPIC"), topic);
    q.open();
    QStringList items;
    for (q.first(); !q.eof(); q.next())
        items << q.field(0).asString();
    return items;
}

// Returns pairs of trimmed key and name in key order.
QList<std::pair<QString, QString>> ProducerItems(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME FROM PRODUCERS ORDER BY PK_PRODUCERS"));
    q.open();
    QList<std::pair<QString, QString>> items;
    for (q.first(); !q.eof(); q.next())
        items.append({q.field(0).asString().trimmed(), q.field(1).asString().trimmed()});
    return items;
}

QHash<QString, QString> UserDefinedCaptions(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIELDNAME, CAPTION FROM USERDEFINEDCAPTIONS"));
    q.open();
    QHash<QString, QString> captions;
    // The trimmed field name is the key, and a repeated field name keeps the caption read last.
    for (q.first(); !q.eof(); q.next())
        captions.insert(q.field(0).asString().trimmed(), q.field(1).asString());
    return captions;
}

QString NormalizedZip(const QString &typed)
{
    return typed.trimmed();
}

// Accepts "62704", "627041234", "62704-1234", and "K1A 0B1" with or without the space, in either
// letter case, after trimming.
bool IsValidZip(const QString &zip)
{
    static const QRegularExpression us(QStringLiteral("^\\d{5}(-?\\d{4})?$"));
    static const QRegularExpression canada(QStringLiteral("^[A-Za-z]\\d[A-Za-z] ?\\d[A-Za-z]\\d$"));
    const QString z = NormalizedZip(zip);
    return us.match(z).hasMatch() || canada.match(z).hasMatch();
}

QString InvalidZipText(const QString &zip)
{
    return QStringLiteral("\"%1\" is not a zip or postal code. A zip has 5 or 9 digits (62704 or 62704-1234); a "
                          "postal code reads like K1A 0B1. It is kept as typed so you can correct it.")
        .arg(NormalizedZip(zip));
}

QString UnknownZipText(const QString &zip)
{
    return QStringLiteral("Zip %1 is not in the zip list: city and state were left as they are.")
        .arg(NormalizedZip(zip));
}

std::optional<ZipPlace> LookUpZip(const QString &connectionName, const QString &zip)
{
    // Only the first five characters are matched, upper-cased, as a prefix. With several matches,
    // the lowest ZIP in sort order gives the city and state.
    const QString prefix = NormalizedZip(zip).left(5);
    if (prefix.isEmpty())
        return std::nullopt;
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIRST 1 CITY, STATE FROM ZIPS WHERE UPPER(ZIP) STARTING WITH :PREFIX "
                            "ORDER BY ZIP"));
    q.setParam(QStringLiteral("PREFIX"), prefix.toUpper());
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return ZipPlace{q.field(QStringLiteral("CITY")).asString(), q.field(QStringLiteral("STATE")).asString()};
}

QDate NextReviewDate(const QDate &today)
{
    // QDate clamps the day, so 29 February 2024 gives 28 February 2025.
    return today.addMonths(12);
}

bool ReviewIsOverdue(const QDateTime &review, const QDateTime &now)
{
    // An invalid (unset) review date is not overdue.
    return review.isValid() && review < now;
}

bool RenewalMaintenanceDue(const QString &connectionName, const QDate &today)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT LASTPERFORMED FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = 'Renewal'"));
    q.open();
    // A missing row or a null date counts as due. Otherwise only the first row's date is compared.
    if (q.isEmpty() || q.field(0).isNull())
        return true;
    return q.field(0).asDate() < today;
}

QDateTime TipLastShown(const QString &text)
{
    // Formats are tried in order, then ISO. Unreadable text falls back to 1 January 1900, so
    // TipDue treats the tip as due.
    const QString trimmed = text.trimmed();
    for (const QString &format : {QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm:ss"),
                                  QStringLiteral("M/d/yyyy")}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid())
            return parsed;
    }
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

bool TipDue(const QString &lastShownText, const QDate &today)
{
    return today > TipLastShown(lastShownText).date();
}

} // namespace zqx::accounts
