#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the account screen reads from the database and decides without a
// window: its fixed item lists, the zip lookup, the review date, the daily
// maintenance and tip-of-the-day checks. Every statement takes its values as
// parameters.
namespace zqx::accounts {

// ITEM_VALUE of the Z_LISTS rows of a topic, in table order.
QStringList VocabularyItems(const QString &connectionName, const QString &topic);

// The users as the CSR box lists them: (PK_PRODUCERS, PRODUCERNAME) by id.
QList<std::pair<QString, QString>> ProducerItems(const QString &connectionName);

// The user-defined captions of the account's user fields: FIELDNAME ->
// CAPTION for "bUser1".."bUser5" and "sUser1".."sUser5" (any case; keys as
// stored).
QHash<QString, QString> UserDefinedCaptions(const QString &connectionName);

struct ZipPlace
{
    QString city;
    QString state;
};

// The zip as it is stored: trimmed.
QString NormalizedZip(const QString &typed);
// A US zip (five digits, or nine with or without a "-" after the fifth) or a
// Canadian postal code ("K1A 0B1", the blank optional, any letter case).
bool IsValidZip(const QString &zip);
// What the user is told about a zip that is not a zip.
QString InvalidZipText(const QString &zip);
// What the status bar says when a zip is not in the zip table.
QString UnknownZipText(const QString &zip);

// The place of the first zip (in zip order) that starts with the first five
// characters of `zip`, letter case ignored; nothing for an empty zip or one
// not in the zip table.
std::optional<ZipPlace> LookUpZip(const QString &connectionName, const QString &zip);

// The next review: today plus twelve months, same day of the month where the
// month has it (29 February gives 28 February).
QDate NextReviewDate(const QDate &today);
// A review date that is set and lies before `now` is overdue.
bool ReviewIsOverdue(const QDateTime &review, const QDateTime &now);

// The daily maintenance is due when the 'Renewal' row of MAINTENANCERECORD
// is missing, holds no date or a date before today.
bool RenewalMaintenanceDue(const QString &connectionName, const QDate &today);

// "LastShown" as the tip of the day reads it: a date-time text; anything
// unreadable (or nothing) counts as 1 January 1900.
QDateTime TipLastShown(const QString &text);
// The tip is due when today is after the day it was last shown.
bool TipDue(const QString &lastShownText, const QDate &today);

} // namespace zqx::accounts
