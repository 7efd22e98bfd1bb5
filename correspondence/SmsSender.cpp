/*
 * Sends one message per call to the text-message service and turns the reply into a row status.
 * SmsSender::send formats the phone and builds the query with smsRequestQuery. It posts through
 * postAndWait and retries connection failures while the sender's socket-error count stays under
 * the limit. That count is shared by every send() of a batch until startBatch resets it.
 * LogSentMessage writes the activity-log row of a member's sent message, and summarizeBatch turns
 * the rows' outcomes into the closing note. withAddOnText and withoutAddOnText edit the message
 * text beforehand.
 */
#include "correspondence/SmsSender.h"

#include "correspondence/SmsSendList.h"

#include "core/app/Utils.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace zqx::correspondence {

namespace {

// The limit applies per batch, not per row. Suppose row one fails once and then succeeds (count
// 1), and row two fails once and is retried (count 2). The first socket error of row three then
// reaches 3 and gives "ERROR" with no retry, and so does every later socket error in the batch.
constexpr int kSocketErrorLimit = 3;

QByteArray encoded(const QString &value)
{
    // toPercentEncoding leaves only letters, digits and "-", ".", "_", "~" as they are. A "+"
    // becomes "%2B", and "&", "=", "%" and a blank are encoded as well.
    return QUrl::toPercentEncoding(value);
}

QByteArray encodedMessage(const QString &message)
{
    QByteArray out;
    // Splitting on single blanks turns each blank into "+". "Hi  Ann" gives an empty word between
    // the two blanks, so it becomes "Hi++Ann". Line breaks stay inside the words and are
    // percent-encoded as "%0A", and a literal "+" in a word becomes "%2B".
    const QStringList words = message.split(QLatin1Char(' '));
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out += '+';
        out += encoded(words.at(i));
    }
    return out;
}

} // namespace

QString FormatMsg(const QString &message)
{
    // Only the ends are trimmed; inner line breaks and repeated blanks are sent as they are.
    return message.trimmed();
}

QString withAddOnText(const QString &message, const QString &addOn)
{
    QString normalized = message;
    // CRLF becomes LF only for the comparison. Whole lines are compared, so an add-on that is part
    // of a longer line is still appended. The original message is returned or extended, keeping
    // its own line endings, and the appended break is always LF.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (addOn.isEmpty() || normalized.split(QLatin1Char('\n')).contains(addOn))
        return message;
    return message + QLatin1Char('\n') + addOn;
}

QString withoutAddOnText(const QString &message, const QString &addOn)
{
    if (addOn.isEmpty())
        return message;
    QString text = message;
    // The longest separator is removed first, so "\r\n\r\nX" goes as a whole instead of leaving
    // its breaks behind. The final empty separator removes any remaining bare occurrence, even one
    // inside a line. remove() takes away every occurrence of each pattern.
    for (const QString &breaks : {QStringLiteral("\r\n\r\n"), QStringLiteral("\n\n"), QStringLiteral("\r\n"),
                                  QStringLiteral("\n"), QString()})
        text.remove(breaks + addOn);
    return text;
}

QByteArray smsRequestQuery(const QString &phone, const QString &userName, const QString &password,
                           const QString &message)
{
    return "phone=" + encoded(phone) + "&username=" + encoded(userName) + "&password=" + encoded(password)
           + "&message=" + encodedMessage(message);
}

bool isSmsSuccessReply(const QByteArray &reply)
{
    // Leading whitespace is allowed. "OK" must then be followed by a non-word character or by the
    // end, so "OK: 123" matches, while "OKAY", "ok" (the match is case-sensitive) and "NOT OK" do
    // not.
    static const QRegularExpression ok(QStringLiteral("^\\s*OK(\\W|$)"));
    return ok.match(QString::fromUtf8(reply)).hasMatch();
}

SmsSender::SmsSender(const QUrl &sendAddress, const QSslConfiguration &tls, const SmsCredentialValues &credentials)
    : m_address(sendAddress)
    , m_tls(tls)
    , m_credentials(credentials)
{
    // The default pause runs a local event loop, so timers and network events keep going while
    // clicks and keys wait. Replacing pause changes only how the wait before a retry is made.
    pause = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
}

QString SmsSender::send(const QString &phone, const QString &message)
{
    const QString formattedPhone = FormatPhoneNumber(phone);
    // An unformattable phone returns before any request, so it never counts toward the
    // socket-error limit.
    if (formattedPhone.isEmpty())
        return QLatin1String(SmsInvalid);
    // The whole address is built encoded, so nothing re-encodes or decodes
    // the values on the way.
    const QUrl url = QUrl::fromEncoded(m_address.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment) + '?'
                                           + smsRequestQuery(formattedPhone, m_credentials.userName,
                                                             m_credentials.password, FormatMsg(message)),
                                       QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "*/*");
    request.setSslConfiguration(m_tls);
    // The loop ends only by a return, and every retry reuses the same request. The count goes up
    // before the comparison, so the third socket error of a batch is not retried.
    for (;;) {
        const HttpOutcome outcome = postAndWait(m_manager, request, QByteArray(), limits);
        if (isSocketError(outcome)) {
            ++m_socketErrors;
            if (m_socketErrors < kSocketErrorLimit) {
                pause(retryPauseMs);
                continue;
            }
            return QLatin1String(SmsError);
        }
        // Any other failure leaves the reply empty: not sent.
        const QByteArray body = outcome.error == QNetworkReply::NoError ? outcome.body : QByteArray();
        return QLatin1String(isSmsSuccessReply(body) ? SmsSent : SmsNotSent);
    }
}

// The log row belongs to the account that owns the member, so the member's FK_ID is looked up
// first. Unlike the send-list queries, every prepare or exec failure here gives false instead of
// throwing.
bool LogSentMessage(const QString &connectionName, const QString &memberId, const QString &recipientName,
                    const QString &message, const QString &producerName)
{
    const QString id = memberId.trimmed();
    if (id.isEmpty() || id == QLatin1String(EmployeeRecipient))
        return false;
    bool numeric = false;
    const qint64 key = id.toLongLong(&numeric);
    if (!numeric)
        return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery member(db);
    member.setForwardOnly(true);
    if (!member.prepare(QStringLiteral("SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = :KEY")))
        return false;
    member.bindValue(QStringLiteral(":KEY"), key);
    if (!member.exec() || !member.next())
        return false;
    const qint64 account = member.value(0).toLongLong();
    // Releases the SELECT's result set before the INSERT runs on the same connection.
    member.finish();

    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, MEMBERNAME, DATESTAMP, "
                                       "LOGTYPE, NOTES, PNAME) VALUES (NEXT VALUE FOR GEN_ACTIVITYLOG_ID, :ACCOUNT, "
                                       ":MEMBER, :NAME, :STAMP, :LOGTYPE, :NOTES, :PNAME)")))
        return false;
    insert.bindValue(QStringLiteral(":ACCOUNT"), account);
    insert.bindValue(QStringLiteral(":MEMBER"), key);
    insert.bindValue(QStringLiteral(":NAME"), recipientName);
    // Whole seconds, as the log shows them.
    const QDateTime now = QDateTime::currentDateTime();
    // Subtracting the milliseconds turns 10:15:42.731 into 10:15:42.000.
    insert.bindValue(QStringLiteral(":STAMP"), now.addMSecs(-now.time().msec()));
    insert.bindValue(QStringLiteral(":LOGTYPE"), QStringLiteral("Text Message sent"));
    // The note is stored trimmed, as FormatMsg sends it.
    insert.bindValue(QStringLiteral(":NOTES"), message.trimmed());
    insert.bindValue(QStringLiteral(":PNAME"), producerName);
    return insert.exec();
}

// Every status other than "Sent" counts as failed, "INVALID" and "Pending" included. An empty list
// gives the success note (3600 ms). For example, one sent and logged row, one sent but unlogged
// row and one "NOT SENT" row give two lines of text and 6000 ms.
SmsBatchSummary summarizeBatch(const QList<SmsRowResult> &rows)
{
    int sentNotLogged = 0;
    int failed = 0;
    for (const SmsRowResult &r : rows) {
        if (r.status == QLatin1String(SmsSent)) {
            if (!r.logged)
                ++sentNotLogged;
        } else {
            ++failed;
        }
    }
    const QString br = QStringLiteral("\n");
    if (failed == 0 && sentNotLogged == 0)
        return {br + QStringLiteral("Message(s) sent and logged in the Activity Log."), 3600};
    QString text;
    if (sentNotLogged > 0)
        text += br + QStringLiteral("Messages were sent but ") + IntToWords(sentNotLogged)
                + (sentNotLogged == 1 ? QStringLiteral(" message was") : QStringLiteral(" messages were"))
                + QStringLiteral(" not logged in the Activity Log.");
    if (failed > 0) {
        QString count = IntToWords(failed);
        // The failed count starts its own sentence, so its first letter is raised. The unlogged
        // count sits mid-sentence and is left as IntToWords gives it.
        count[0] = count[0].toUpper();
        text += br + count
                + (failed == 1 ? QStringLiteral(" message was not sent.") : QStringLiteral(" messages were not sent."));
    }
    return {text, 6000};
}

} // namespace zqx::correspondence
