#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// Who changed a row, and when by the server's clock: the stamp written into
// the USER_FOR_LOGGING column of a logged table just before the row is saved
// or deleted. The database's change-log triggers copy it into IBE$LOG_TABLES.
// Also the display rules for stored phone numbers and postal codes.
namespace zqx {

class Dataset;

// The user code the stamps carry: the current user's code, set at login and
// cleared at logout. Empty until set.
void setStampUserCode(const QString &userCode);
QString stampUserCode();

// The server's current time ("select current_timestamp from rdb$database") on
// its own short-lived query. Throws DatasetError when it cannot be read.
QDateTime ServerTime(const QString &connectionName);

// userCode + "@" + the time as yyyyMMddhhmmsszzz, e.g. "JS@20240131143005123".
QString ChangeStampText(const QString &userCode, const QDateTime &time);

// Last step of the before-post rules of a logged table: a row in insert or
// edit state gets the stamp; a row in any other state is left alone. A
// server time that cannot be read throws and so stops the post.
void UserEventLog_BeforePost(Dataset &dataset);

// Before-delete rule of a logged table: stamps the row and posts it (putting
// it into edit first when needed), so the delete that follows is credited to
// the user. Falls back to this computer's clock when the server time cannot
// be read.
void UserEventLog_BeforeDelete(Dataset &dataset);

// 7 characters: "555-1234"; 10 characters: "(800) 555-1234"; any other length
// (empty included) unchanged. The stored text is taken as it is, not trimmed.
QString FormatPhoneNumber(const QString &text);

// Blanks and '-' removed and upper-cased: 6 characters give "K1A 0B1", 9
// give "12345 6789" (a blank, not a dash); any other length leaves the stored
// text unchanged.
QString FormatPostalCode(const QString &text);

// Field display handlers: the named fields of `dataset` show (and edit)
// through FormatPhoneNumber, respectively FormatPostalCode. They replace any
// get-text handler the fields had.
void installPhoneNumberDisplay(Dataset &dataset, const QStringList &fieldNames);
void installPostalCodeDisplay(Dataset &dataset, const QStringList &fieldNames);

} // namespace zqx
