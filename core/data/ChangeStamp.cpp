/*
 * Writes the who-and-when stamp into the USER_FOR_LOGGING column before a row is saved or deleted,
 * and installs display handlers for phone numbers and postal codes. The user code lives in a
 * function-local static set by setStampUserCode. ServerTime reads the time through a short query
 * on the named connection, and ChangeStampText joins the code and the time. The before-post
 * handler throws when the server time cannot be read; the before-delete handler falls back to the
 * local clock and posts the stamped row itself.
 */
#include "ChangeStamp.h"

#include "core/app/Utils.h"

#include "Dataset.h"
#include "DatasetError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx {

namespace {

QString &userCodeStore()
{
    static QString code;
    return code;
}

const QString kStampColumn = QStringLiteral("USER_FOR_LOGGING");

} // namespace

void setStampUserCode(const QString &userCode)
{
    userCodeStore() = userCode;
}

QString stampUserCode()
{
    return userCodeStore();
}

QDateTime ServerTime(const QString &connectionName)
{
    // The false argument tells Qt not to open the connection, so it must already be open under
    // that name.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    if (!q.exec(QStringLiteral("select current_timestamp from rdb$database")) || !q.next())
        throw DatasetError(QStringLiteral("The server's time could not be read."), q.lastError().text());
    const QDateTime time = q.value(0).toDateTime();
    // A NULL or unconvertible value gives an invalid QDateTime, which is treated like a failed
    // read.
    if (!time.isValid())
        throw DatasetError(QStringLiteral("The server's time could not be read."));
    return time;
}

QString ChangeStampText(const QString &userCode, const QDateTime &time)
{
    // The fixed-width time part, milliseconds included, keeps one user's stamps in time order when
    // they are compared as text.
    return userCode + u'@' + time.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

void UserEventLog_BeforePost(Dataset &dataset)
{
    const QDateTime now = ServerTime(dataset.connectionName());
    const Dataset::State state = dataset.state();
    if (state == Dataset::State::Insert || state == Dataset::State::Edit)
        dataset.field(kStampColumn).setAsString(ChangeStampText(stampUserCode(), now));
}

void UserEventLog_BeforeDelete(Dataset &dataset)
{
    QDateTime now;
    try {
        now = ServerTime(dataset.connectionName());
    } catch (const DatasetError &) {
        // Who deleted matters more than a clock that may be a little off.
        now = QDateTime::currentDateTime();
    }
    const Dataset::State state = dataset.state();
    // A field can be written only in insert or edit state, so a browsed row is put into edit
    // first; post saves the stamp before the delete runs.
    if (state != Dataset::State::Insert && state != Dataset::State::Edit)
        dataset.edit();
    dataset.field(kStampColumn).setAsString(ChangeStampText(stampUserCode(), now));
    dataset.post();
}

QString FormatPhoneNumber(const QString &text)
{
    // The stored text as it is: grouped by length only, never cleaned first.
    return ReFormatPhone(text);
}

QString FormatPostalCode(const QString &text)
{
    QString code = text;
    // "k1a-0b1" becomes "K1A0B1", six characters, shown as "K1A 0B1"; "123456789" is shown as
    // "12345 6789".
    code.remove(u' ').remove(u'-');
    code = code.toUpper();
    if (code.size() == 6)
        return code.left(3) + u' ' + code.mid(3);
    if (code.size() == 9)
        return code.left(5) + u' ' + code.mid(5);
    // Any other length returns the stored text, not the cleaned one.
    return text;
}

void installPhoneNumberDisplay(Dataset &dataset, const QStringList &fieldNames)
{
    for (const QString &name : fieldNames)
        dataset.fieldEvents(name).getText = [](DatasetField &, QString &text, bool) {
            text = FormatPhoneNumber(text);
        };
}

void installPostalCodeDisplay(Dataset &dataset, const QStringList &fieldNames)
{
    for (const QString &name : fieldNames)
        dataset.fieldEvents(name).getText = [](DatasetField &, QString &text, bool) {
            text = FormatPostalCode(text);
        };
}

} // namespace zqx
