#pragma once
#include "correspondence/SmsCredentials.h"
#include "correspondence/WebServices.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>

// Sending text messages through the SMS web service: one POST per recipient
// with an empty body and the values in the query, in the order phone,
// username, password, message; and the activity-log row of a message sent to
// a member.
namespace zqx::correspondence {

// "Pending", "Sent", "NOT SENT", "ERROR", and "INVALID" for a row whose phone
// is not a number that can be texted (it is never sent).
inline constexpr char SmsPending[] = "Pending";
inline constexpr char SmsSent[] = "Sent";
inline constexpr char SmsNotSent[] = "NOT SENT";
inline constexpr char SmsError[] = "ERROR";
inline constexpr char SmsInvalid[] = "INVALID";

// The message as sent: trimmed (blanks become "+" on the wire).
QString FormatMsg(const QString &message);

// The optional add-on text: appended after a line break unless a line of the
// message already equals it; removed with two line breaks before it, then one,
// then bare, wherever it occurs.
QString withAddOnText(const QString &message, const QString &addOn);
QString withoutAddOnText(const QString &message, const QString &addOn);

// The query of one request, fully percent-encoded ("+" in the phone and the
// password as "%2B", "&", "=", "#", "%" always encoded) with the message's
// blanks as "+".
QByteArray smsRequestQuery(const QString &phone, const QString &userName, const QString &password,
                           const QString &message);

// The service's success: a reply whose first word is "OK" ("OK", "OK: 123").
// "NOT OK" or an error page that merely contains "OK" is no success.
bool isSmsSuccessReply(const QByteArray &reply);

class SmsSender
{
public:
    SmsSender(const QUrl &sendAddress, const QSslConfiguration &tls, const SmsCredentialValues &credentials);

    // A new batch: the socket-error count starts at 0.
    void startBatch() { m_socketErrors = 0; }
    int socketErrors() const { return m_socketErrors; }

    // MessageMediaHTTPsend: sends one message and returns the row's status.
    // A socket error adds one to the batch's count; below 3 the row is sent
    // again after a pause, from 3 on it is "ERROR" at once. A reply that is
    // not a success is "NOT SENT"; a phone that does not format is "INVALID".
    QString send(const QString &phone, const QString &message);

    // How a pause is made; by default the event loop runs for that long.
    std::function<void(int ms)> pause;
    int retryPauseMs = 500;
    HttpLimits limits;

private:
    QNetworkAccessManager m_manager;
    QUrl m_address;
    QSslConfiguration m_tls;
    SmsCredentialValues m_credentials;
    int m_socketErrors = 0;
};

// LogSentMessage: the "Text Message sent" row in the activity log of the
// member with this key; true when written. Employees, empty keys and unknown
// members write nothing and give false, as does a failing insert.
bool LogSentMessage(const QString &connectionName, const QString &memberId, const QString &recipientName,
                    const QString &message, const QString &producerName);

struct SmsRowResult
{
    QString status;
    bool logged = false;
};

// The closing note of a batch and how long it stays (ms).
struct SmsBatchSummary
{
    QString text;
    int milliseconds = 0;
};
SmsBatchSummary summarizeBatch(const QList<SmsRowResult> &rows);

} // namespace zqx::correspondence
