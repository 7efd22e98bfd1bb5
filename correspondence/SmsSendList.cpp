/*
 * Builds, stores and checks the recipient lists for text messages. clientSendList and
 * employeeSendList build the main window's lists from FAMILYMEMBERS or PRODUCERS through runQuery.
 * writeSendList flattens a list to one line per recipient, and readSendList parses it back with
 * ParseRecipientList, which formats each phone with FormatPhoneNumber. withoutOptedOutMembers
 * checks each member key of a list against the database again, one memberMayBeTexted query per
 * row. Database failures in any of these queries surface as zqx::Error thrown by runQuery.
 */
#include "correspondence/SmsSendList.h"

#include "core/app/AppPaths.h"
#include "core/app/Errors.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::correspondence {

namespace {

// A longer text after the last bar is cut to its first 99 characters, not rejected.
constexpr int kMaxMemberIdLength = 99;

// The connection must already be open, because database(name, false) does not open it. The key is
// bound as :KEY only when it is valid, so a statement without a parameter gets a default QVariant.
// A failed prepare or exec is thrown as Error with the driver's text. The returned query is
// forward only and sits before its first row, so callers walk it once with next().
QSqlQuery runQuery(const QString &connectionName, const QString &sql, const QVariant &key = {})
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    if (key.isValid())
        q.bindValue(QStringLiteral(":KEY"), key);
    if (!q.exec())
        throw Error(q.lastError().text());
    return q;
}

// Replaces CR, LF and "|" one for one, so the length stays the same: "Ann\r\nLee|x" becomes "Ann
// Lee x". Commas are kept because the reader splits at the last comma, so any commas in a name end
// up on the name side.
QString oneLine(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('|'))
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString sendListPath()
{
    return paths::userDataDir() + QStringLiteral("SendList.txt");
}

// Every non-digit, a leading "+" included, is dropped before the digits are counted. "(555)
// 123-4567" gives "5551234567", ten digits, so the result is "+15551234567". "1-555-123-4567" is
// eleven digits starting with 1 and gives the same result. A twelve-digit foreign number gives
// empty. A phone that is already formatted comes out unchanged, so a phone read back from the list
// can pass through send() again.
QString FormatPhoneNumber(const QString &phone)
{
    QString digits;
    for (const QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.size() == 10)
        return QStringLiteral("+1") + digits;
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        return QStringLiteral("+") + digits;
    return QString();
}

QList<SmsRecipient> ParseRecipientList(const QString &text)
{
    QList<SmsRecipient> result;
    QString normalized = text;
    // CRLF is replaced before lone CR. Otherwise each CRLF would become two breaks, with an empty
    // line between them (skipped later, having no comma).
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : normalized.split(QLatin1Char('\n'))) {
        // "Lee, Ann,555-123-4567|42" traces as follows: the head is everything before the bar, the
        // last comma leaves the name "Lee, Ann", the phone becomes "+15551234567" and memberId
        // becomes "42". A line without a bar is all head and leaves memberId empty.
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        const QString head = bar >= 0 ? line.left(bar) : line;
        const qsizetype comma = head.lastIndexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        SmsRecipient r;
        r.name = head.left(comma).trimmed();
        r.phone = FormatPhoneNumber(head.mid(comma + 1));
        // Dropping unformattable phones here means a list read back never holds a row that send()
        // would mark "INVALID".
        if (r.phone.isEmpty())
            continue;
        if (bar >= 0)
            r.memberId = line.mid(bar + 1).trimmed().left(kMaxMemberIdLength);
        result << r;
    }
    return result;
}

void writeSendList(const QList<SmsRecipient> &recipients, const QString &path)
{
    QString text;
    // The phone is written as stored and formatted only when read back. The newline after the last
    // line makes an empty final split, which the parser skips.
    for (const SmsRecipient &r : recipients)
        text += oneLine(r.name) + QLatin1Char(',') + oneLine(r.phone) + QLatin1Char('|') + oneLine(r.memberId)
                + QLatin1Char('\n');
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // open, write or commit therefore leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("The send list \"%1\" could not be written: %2").arg(path, file.errorString()));
}

bool readSendList(QList<SmsRecipient> &recipients, const QString &path)
{
    // The list is cleared first, so a missing file leaves the caller with an empty list, not a
    // stale one. A file with no usable line still returns true, with an empty list.
    recipients.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    recipients = ParseRecipientList(QString::fromUtf8(file.readAll()));
    return true;
}

QList<SmsRecipient> textableMembers(const QString &connectionName, qint64 accountKey)
{
    // In SQL a NULL in DEAD or SMSOPTIN fails its "<>" test, so such rows are left out too. PK_ID
    // order keeps the list stable. The name joins the trimmed first and last names with one blank,
    // so a missing first name leaves a leading blank. The key text is what memberMayBeTexted and
    // LogSentMessage parse back later.
    QSqlQuery q = runQuery(connectionName,
                           QStringLiteral("SELECT PK_ID, FIRSTNAME, LASTNAME, CELLPHONE FROM FAMILYMEMBERS "
                                          "WHERE FK_ID = :KEY AND DEAD <> 'Y' AND SMSOPTIN <> 'N' ORDER BY PK_ID"),
                           accountKey);
    QList<SmsRecipient> result;
    while (q.next())
        result << SmsRecipient{q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed(),
                               q.value(3).toString().trimmed(), q.value(0).toString()};
    return result;
}

QList<SmsRecipient> employeesWithCellPhones(const QString &connectionName)
{
    // The WHERE clause already drops NULL and blank cells, so employeeSendList needs no phone
    // filter of its own. Each row gets the EmployeeRecipient word as its key, which
    // withoutOptedOutMembers keeps and LogSentMessage does not log.
    QSqlQuery q = runQuery(connectionName,
                           QStringLiteral("SELECT PRODUCERNAME, PHONE_CELL FROM PRODUCERS "
                                          "WHERE PHONE_CELL IS NOT NULL AND TRIM(PHONE_CELL) <> '' "
                                          "ORDER BY PRODUCERNAME"));
    QList<SmsRecipient> result;
    while (q.next())
        result << SmsRecipient{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                               QLatin1String(EmployeeRecipient)};
    return result;
}

QString sendListProblemText(SendListProblem problem)
{
    switch (problem) {
    case SendListProblem::NoMembers:
        return QStringLiteral("No members have been entered for this account.Please complete  the information on the "
                              "members tab, including cell phone numbers.");
    case SendListProblem::NoCellPhones:
        return QStringLiteral("Cell phone numbers are blank for all members of this account. Please complete the "
                              "information on the members tab.");
    case SendListProblem::NoEmployees:
        return QStringLiteral("No employees with Cell phone numbers were found. Please add cell numbers on the Human "
                              "Resources tab in the ZQX Admin program.");
    case SendListProblem::None:
        break;
    }
    return {};
}

SendListProblem clientSendList(const QString &connectionName, qint64 accountKey, QList<SmsRecipient> &recipients)
{
    // Only blankness is tested, so a stored phone that will not format stays in the list and
    // becomes "INVALID" at send time. For example, three members with two blank phones give one
    // recipient and None.
    recipients.clear();
    const QList<SmsRecipient> members = textableMembers(connectionName, accountKey);
    if (members.isEmpty())
        return SendListProblem::NoMembers;
    for (const SmsRecipient &m : members)
        if (!m.phone.trimmed().isEmpty())
            recipients << m;
    return recipients.isEmpty() ? SendListProblem::NoCellPhones : SendListProblem::None;
}

SendListProblem employeeSendList(const QString &connectionName, QList<SmsRecipient> &recipients)
{
    // Assigning replaces whatever the caller's list held, whether or not employees are found.
    recipients = employeesWithCellPhones(connectionName);
    return recipients.isEmpty() ? SendListProblem::NoEmployees : SendListProblem::None;
}

bool memberMayBeTexted(const QString &connectionName, const QString &memberId)
{
    bool ok = false;
    // A key that does not parse as a whole number, such as "Employee" or "12a", returns false
    // without a query. Blanks around it are trimmed first.
    const qint64 key = memberId.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    QSqlQuery q = runQuery(connectionName,
                           QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS "
                                          "WHERE PK_ID = :KEY AND DEAD <> 'Y' AND SMSOPTIN <> 'N'"),
                           key);
    // COUNT(*) always gives one row. A count above zero means the key exists and passes both the
    // DEAD and SMSOPTIN filters.
    return q.next() && q.value(0).toInt() > 0;
}

// Makes one database query per member row and keeps the input order. An Error from any lookup
// propagates, so no partial list is returned. A key of only blanks counts as empty, and its row is
// kept.
QList<SmsRecipient> withoutOptedOutMembers(const QString &connectionName, const QList<SmsRecipient> &recipients)
{
    QList<SmsRecipient> kept;
    for (const SmsRecipient &r : recipients) {
        const QString id = r.memberId.trimmed();
        if (id.isEmpty() || id == QLatin1String(EmployeeRecipient) || memberMayBeTexted(connectionName, id))
            kept << r;
    }
    return kept;
}

} // namespace zqx::correspondence
