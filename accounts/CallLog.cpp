/*
 * Logs a phone call into the database and supplies the lists and SQL texts that the call-logging
 * form reads. The static helpers parse and check the form's input: account numbers, assignee
 * entries, durations and the list of missing fields. The local exec and nextKey helpers run each
 * statement on the named connection. log then writes a CALL_LOG row, plus, for a client call, an
 * optional new family member, an ACTIVITYLOG row and a PENDING follow-up with its audit row, all
 * inside one ScopedTransaction. Statement failures surface as DatasetError and a bad account
 * number as Error.
 */
#include "accounts/CallLog.h"

#include "core/app/AuditLog.h"
#include "core/app/Errors.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zqx::accounts {

namespace {

// Default failure text for exec and nextKey when a caller gives none.
const QString kFailure = QStringLiteral("The call could not be logged.");

// One named parameter: the name is written without its leading colon, which exec adds.
struct Binding
{
    const char *name;
    QVariant value;
};

// Prepares on the named connection without asking QSqlDatabase to open it, binds each value as
// ":name", and executes. A failed prepare or exec throws DatasetError with the driver's message.
// The forward-only query is returned positioned before its first row.
QSqlQuery exec(const QString &connection, const QString &sql, std::initializer_list<Binding> values,
               const QString &failure = kFailure)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatasetError(failure, q.lastError().text());
    for (const Binding &b : values)
        q.bindValue(QLatin1Char(':') + QLatin1String(b.name), b.value);
    if (!q.exec())
        throw DatasetError(failure, q.lastError().text());
    return q;
}

// Reads the next value of a database sequence in a single-row select. The generator name is pasted
// into the SQL text rather than bound, so callers pass only fixed names; no row throws.
qint64 nextKey(const QString &connection, const char *generator)
{
    QSqlQuery q = exec(connection,
                       QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(generator)), {});
    if (!q.next())
        throw DatasetError(kFailure, QStringLiteral("No key from ") + QLatin1String(generator));
    return q.value(0).toLongLong();
}

// Keeps only characters QChar::isDigit accepts, e.g. "+1 (20) 30-40" becomes "1203040".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

CallLog::CallLog(const QString &connectionName)
    : m_connection(connectionName)
{
}

// Negative input counts as 0, and hours wrap at 24. For example, 125 gives "02:05", 3725 gives
// "01:02:05", and 90000 (25 hours) gives "01:00:00".
QString CallLog::DurationText(qint64 elapsedSeconds)
{
    const qint64 s = elapsedSeconds < 0 ? 0 : elapsedSeconds;
    const qint64 h = (s / 3600) % 24;
    const qint64 m = (s / 60) % 60;
    const qint64 sec = s % 60;
    if (h == 0)
        return QString::asprintf("%.2lld:%.2lld", m, sec);
    return QString::asprintf("%.2lld:%.2lld:%.2lld", h, m, sec);
}

// Takes the text after the first '|' (at most 99 characters, trimmed), so "P7  |  Sales Desk"
// gives "Sales Desk"; text without a bar, such as "NO FOLLOWUP", is cut to 99 characters and
// trimmed.
QString CallLog::AssigneeName(const QString &entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return entry.left(99).trimmed();
    return entry.mid(bar + 1, 99).trimmed();
}

// Builds one indented, newline-ended line per missing item and returns an empty string when
// nothing is missing. Follow-up details are checked only for a client call with followUpIndex
// above 0, and a due date before `today` counts as missing.
QString CallLog::MissingParts(const Call &c, const QDate &today)
{
    QString lines;
    if (c.direction < 0)
        lines += QStringLiteral("   Call Direction (incoming/outgoing).\n");
    if (c.contactName.trimmed().isEmpty())
        lines += QStringLiteral("   Contact name & Accnt #.\n");
    if (c.summary.trimmed().isEmpty())
        lines += QStringLiteral("   Call Summary.\n");
    if (!c.nonClient && c.followUpIndex > 0
        && (!c.dueDate.isValid() || c.dueDate < today || c.action.trimmed().isEmpty() || c.client.trimmed().isEmpty()
            || c.description.trimmed().isEmpty()))
        lines += QStringLiteral("   Missing Follow-up info for ") + AssigneeName(c.followUpEntry) + QStringLiteral(".\n");
    return lines;
}

// The whole trimmed text must parse as an integer: " 42 " gives 42, while "42a" and "" give
// nothing.
std::optional<qint64> CallLog::AccountKey(const QString &text)
{
    bool ok = false;
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return key;
}

// Replaces each straight apostrophe with U+2019 (right single quotation mark); all other text is
// unchanged.
QString CallLog::TaskText(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QChar(0x2019));
    return out;
}

// "NO FOLLOWUP" is always entry 0; the users follow by name as "code  |  name", the form
// AssigneeName splits.
QStringList CallLog::AssigneeEntries() const
{
    QStringList entries{QStringLiteral("NO FOLLOWUP")};
    QSqlQuery q = exec(m_connection, QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME FROM PRODUCERS ORDER BY PRODUCERNAME"),
                       {}, QStringLiteral("The users could not be read."));
    while (q.next())
        entries << q.value(0).toString().trimmed() + QStringLiteral("  |  ") + q.value(1).toString().trimmed();
    return entries;
}

// Task actions are the Z_LISTS values under topic 'Pending', in key order.
QStringList CallLog::PendingActions() const
{
    QStringList actions;
    QSqlQuery q = exec(m_connection,
                       QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'Pending' ORDER BY PK_ID"), {},
                       QStringLiteral("The task actions could not be read."));
    while (q.next())
        actions << q.value(0).toString();
    return actions;
}

// Each member is returned as its key and its trimmed "first last" name, in key order.
QList<CallLog::MemberEntry> CallLog::Members(qint64 accountKey) const
{
    QList<MemberEntry> members;
    QSqlQuery q = exec(m_connection,
                       QStringLiteral("SELECT PK_ID, FIRSTNAME, LASTNAME FROM FAMILYMEMBERS WHERE FK_ID = :K ORDER BY PK_ID"),
                       {{"K", accountKey}}, QStringLiteral("error in member list"));
    while (q.next())
        members.append({q.value(0).toLongLong(),
                        q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()});
    return members;
}

// Returns a pair of empty strings when no household has this key.
std::pair<QString, QString> CallLog::AccountNames(qint64 accountKey) const
{
    QSqlQuery q = exec(m_connection, QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM HOUSEHOLD WHERE PK_ID = :K"),
                       {{"K", accountKey}}, QStringLiteral("The account could not be read."));
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

// Each SQL getter leaves :ACCOUNT unbound for the caller; prior calls come newest first, with ties
// broken by key.
QString CallLog::PriorCallsSql()
{
    return QStringLiteral("SELECT CALL_DIRECTION AS DIR, FULLNAME AS CONTACT, CALL_DATE, DURATION AS \"Len.\", "
                          "PRODUCER_NAME AS CSR, SUMMARY FROM CALL_LOG WHERE FK_ID = :ACCOUNT "
                          "ORDER BY CALL_DATE DESC, PK_ID DESC");
}

QString CallLog::ActivityLogSql()
{
    return QStringLiteral("SELECT COALESCE(H.ENTITYNAME, H.FIRSTNAME || ' ' || H.LASTNAME) AS ACCOUNT, "
                          "A.MEMBERNAME AS CONTACT, A.DATESTAMP, A.NOTES, A.PNAME AS CSR FROM ACTIVITYLOG A "
                          "JOIN HOUSEHOLD H ON H.PK_ID = A.FK_ID WHERE A.FK_ID = :ACCOUNT ORDER BY A.DATESTAMP DESC");
}

// Tasks come latest due first, by date and then time.
QString CallLog::TasksSql()
{
    return QStringLiteral("SELECT CLIENT, DUE_DATE, DUE_TIME, ITEM_SATISFIED, ACTION_REQUIRED || ': ' || DESCRIPTION "
                          "AS TASK, PNAME AS CSR FROM PENDING WHERE FK_ID = :ACCOUNT "
                          "ORDER BY DUE_DATE DESC, DUE_TIME DESC");
}

// A client call needs a parsable account number, or Error is thrown before any database work. A
// non-client call uses one if it parses, and 0 otherwise.
CallLog::Written CallLog::log(const Call &c, const QString &userCode, const QString &userName)
{
    Written written;
    const QDateTime now = c.now.isValid() ? c.now : QDateTime::currentDateTime();
    qint64 account = 0;
    if (!c.nonClient) {
        const auto key = AccountKey(c.accountNumber);
        if (!key)
            throw Error(QStringLiteral("Invalid Account Number"));
        account = *key;
    } else if (const auto key = AccountKey(c.accountNumber)) {
        account = *key;
    }

    ScopedTransaction transaction(m_connection);
    // Server time stamps the change text and the task's entry date, while CALL_DATE comes from
    // `now`.
    const QDateTime serverTime = ServerTime(m_connection);
    const QString stamp = ChangeStampText(userCode, serverTime);
    // The call key is drawn before the branch, so both kinds of call get one.
    written.callKey = nextKey(m_connection, "GEN_CALL_ID");
    // A non-client call writes only its CALL_LOG row, with status 'I' and no follow-up fields,
    // then commits; the returned Written carries just callKey.
    if (c.nonClient) {
        exec(m_connection,
             QStringLiteral("INSERT INTO CALL_LOG (PK_ID, FK_ID, CALL_DIRECTION, CALL_DATE, PHONE, LOCATION, STATUS, "
                            "LASTNAME, FIRSTNAME, FULLNAME, EMAIL, SUBJECT, SUMMARY, START_TIME, DURATION, "
                            "PRODUCER_CODE, PRODUCER_NAME) VALUES (:K, :ACCOUNT, :DIR, :CALLDATE, :PHONE, '', 'I', "
                            "'', '', :FULLNAME, '', 'Phone Call', :SUMMARY, :START, :DURATION, :CODE, :NAME)"),
             {{"K", written.callKey}, {"ACCOUNT", account},
              {"DIR", c.direction == 1 ? QStringLiteral("Out") : QStringLiteral("In")}, {"CALLDATE", now.date()},
              {"PHONE", digitsOf(c.phone)}, {"FULLNAME", c.contactName}, {"SUMMARY", c.summary},
              {"START", c.startTime}, {"DURATION", c.duration}, {"CODE", userCode}, {"NAME", userName}});
        transaction.commit();
        return written;
    }

    // The household's status and email are copied into the call row; when no row is found both
    // stay empty. finish releases the result before the next statements.
    QSqlQuery q = exec(m_connection, QStringLiteral("SELECT STATUS, HH_EMAIL FROM HOUSEHOLD WHERE PK_ID = :K"),
                       {{"K", account}});
    QString status;
    QString email;
    if (q.next()) {
        status = q.value(0).toString();
        email = q.value(1).toString();
    }
    q.finish();

    // The member can be created only when the form gave no member key but did give a last name for
    // a new one.
    qint64 member = c.memberKey;
    bool membersExist = c.membersExist;
    if (member == 0 && !c.newMemberLastName.isEmpty()) {
        // The account had no member: the caller agreed to one made from the
        // account's names, made now that the call is really logged.
        member = nextKey(m_connection, "GEN_FAMILYMEMBERS_ID");
        exec(m_connection,
             QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, USER_FOR_LOGGING) "
                            "VALUES (:K, :ACCOUNT, :FIRST, :LAST, :STAMP)"),
             {{"K", member}, {"ACCOUNT", account}, {"FIRST", c.newMemberFirstName},
              {"LAST", c.newMemberLastName}, {"STAMP", stamp}});
        written.newMemberKey = member;
        membersExist = true;
    }

    const bool followUp = c.followUpIndex > 0;
    // The follow-up's moment: its due date at the reminder time (midnight
    // without one), so neither is lost.
    QVariant followUpMoment(QMetaType(QMetaType::QDateTime));
    if (followUp && c.dueDate.isValid())
        followUpMoment = QDateTime(c.dueDate, c.remind && c.remindAt.isValid() ? c.remindAt : QTime(0, 0));
    // Direction 1 is stored as "Out"; any other value, including -1, is stored as "In".
    exec(m_connection,
         QStringLiteral("INSERT INTO CALL_LOG (PK_ID, FK_ID, CALL_DIRECTION, CALL_DATE, PHONE, LOCATION, STATUS, "
                        "LASTNAME, FIRSTNAME, FULLNAME, EMAIL, SUBJECT, SUMMARY, START_TIME, DURATION, PRODUCER_CODE, "
                        "PRODUCER_NAME, FOLLOW_UP, FOLLOW_UP_MEMBERNAME, FOLLOW_UP_DATESTAMP, FOLLOW_UP_NOTES) "
                        "VALUES (:K, :ACCOUNT, :DIR, :CALLDATE, :PHONE, :LOCATION, :STATUS, :LAST, :FIRST, :FULLNAME, "
                        ":EMAIL, 'Phone Call', :SUMMARY, :START, :DURATION, :CODE, :NAME, :FOLLOWUP, :FUMEMBER, "
                        ":FUMOMENT, :FUNOTES)"),
         {{"K", written.callKey}, {"ACCOUNT", account},
          {"DIR", c.direction == 1 ? QStringLiteral("Out") : QStringLiteral("In")}, {"CALLDATE", now.date()},
          {"PHONE", digitsOf(c.phone)}, {"LOCATION", c.phoneType}, {"STATUS", status}, {"LAST", c.lastName},
          {"FIRST", c.firstName}, {"FULLNAME", c.contactName}, {"EMAIL", email}, {"SUMMARY", c.summary},
          {"START", c.startTime}, {"DURATION", c.duration}, {"CODE", userCode}, {"NAME", userName},
          {"FOLLOWUP", followUp ? QStringLiteral("Y") : QStringLiteral("N")}, {"FUMEMBER", c.client},
          {"FUMOMENT", followUpMoment}, {"FUNOTES", c.description}});

    // An activity row is written only when the account has members or one was just made; its time
    // is cut to whole seconds.
    if (membersExist) {
        written.activityLogKey = nextKey(m_connection, "GEN_ACTIVITYLOG_ID");
        exec(m_connection,
             QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_MEMBER_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, "
                            "NOTES, PNAME, USER_FOR_LOGGING) VALUES (:K, :MEMBER, :ACCOUNT, :MEMBERNAME, :STAMPED, "
                            "'Phone Call (from Phone Log)', :NOTES, :PNAME, :STAMP)"),
             {{"K", written.activityLogKey}, {"MEMBER", member}, {"ACCOUNT", account},
              {"MEMBERNAME", c.contactName}, {"STAMPED", QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()))},
              {"NOTES", c.summary}, {"PNAME", userName}, {"STAMP", stamp}});
    }

    // The task's action is cut to 30 characters and then trimmed. DUE_TIME is NULL unless a
    // reminder with a valid time was asked for, and apostrophes in the text fields go through
    // TaskText.
    if (followUp) {
        const QString assignee = TaskText(AssigneeName(c.followUpEntry));
        written.taskKey = nextKey(m_connection, "GEN_PENDING_ID");
        exec(m_connection,
             QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, ACTION_REQUIRED, DUE_DATE, "
                            "DATE_ENTERED, CLIENT, PNAME, DESCRIPTION, ALARM, DUE_TIME, USER_FOR_LOGGING) VALUES "
                            "(:K, :ACCOUNT, 'N', :ACTION, :DUE, :ENTERED, :CLIENT, :PNAME, :DESCRIPTION, :ALARM, "
                            ":DUETIME, :STAMP)"),
             {{"K", written.taskKey}, {"ACCOUNT", account}, {"ACTION", c.action.left(30).trimmed()},
              {"DUE", c.dueDate}, {"ENTERED", serverTime.date()}, {"CLIENT", TaskText(c.client)},
              {"PNAME", assignee}, {"DESCRIPTION", TaskText(c.description)},
              {"ALARM", c.remind ? QStringLiteral("Y") : QStringLiteral("N")},
              {"DUETIME", c.remind && c.remindAt.isValid() ? QVariant(c.remindAt) : QVariant(QMetaType(QMetaType::QTime))},
              {"STAMP", stamp}});
        // A false return from LogUserHistory throws before the commit below, so the follow-up is
        // not committed without its audit row.
        if (!LogUserHistory(m_connection, userCode, QStringLiteral("New Pending from Call Log"),
                            QStringLiteral("Accnt: ") + c.client + QStringLiteral("» Assign To: ") + assignee
                                + QStringLiteral("» Description: ") + c.description,
                            account))
            throw DatasetError(kFailure, QStringLiteral("The audit row of the follow-up could not be written."));
    }
    // Commits only after every row of a client call has been written.
    transaction.commit();
    return written;
}

} // namespace zqx::accounts
