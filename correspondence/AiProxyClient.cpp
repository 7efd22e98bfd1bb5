/*
 * Talks to an AI proxy over HTTPS and keeps the conversation between calls. AddUserMessage grows
 * the history. SendWithHistory sends the history's last user message, with the earlier turns, as
 * JSON from BuildRequestJSON, posts it with postAndWait and hands the body to ParseResponse.
 * ParseResponse clears and then refills the token counts, option count and options. Every problem
 * ends in m_lastError, never in an exception leaving the class. An answer joins the history only
 * when the reply offers exactly one option; otherwise the history still ends with the user's
 * message.
 */
#include "correspondence/AiProxyClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

#include <limits>

namespace zqx::correspondence {

namespace {

// Thrown only by count and the checks inside ParseResponse, and always caught there, where message
// becomes part of lastError.
class ParseFailure
{
public:
    explicit ParseFailure(QString what)
        : message(std::move(what))
    {
    }
    QString message;
};

// Reads an integer field of the reply. Absent or null gives 0. A non-number, a value with a
// fraction, or a value outside qint32 throws ParseFailure.
qint32 count(const QJsonObject &reply, const char *key)
{
    const QJsonValue v = reply.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        throw ParseFailure(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    const double d = v.toDouble();
    // Casting to qint64 and back detects a fraction: 12.0 returns as 12.0 and passes, while 12.5
    // returns as 12 and is refused.
    if (d != static_cast<double>(static_cast<qint64>(d)) || d < std::numeric_limits<qint32>::min()
        || d > std::numeric_limits<qint32>::max())
        throw ParseFailure(QStringLiteral("\"%1\" is not a 32-bit whole number").arg(QLatin1String(key)));
    return static_cast<qint32>(d);
}

} // namespace

AiProxyClient::AiProxyClient(const QUrl &proxyUrl, const QString &agencyName, qint32 agencyId,
                             const QSslConfiguration &tls)
    : m_url(proxyUrl)
    , m_agencyName(agencyName)
    , m_agencyId(agencyId)
    , m_tls(tls)
{
    // These override whatever the passed configuration said: TLS 1.2 or later and a verified peer
    // certificate are always required.
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

void AiProxyClient::AddUserMessage(const QString &text)
{
    m_history.append({MessageRole::User, text});
}

void AiProxyClient::ClearHistory()
{
    m_history.clear();
}

QByteArray AiProxyClient::BuildRequestJSON(const QString &question, bool includeHistory) const
{
    QJsonObject request;
    request.insert(QStringLiteral("agency_id"), m_agencyId);
    request.insert(QStringLiteral("agency_name"), m_agencyName);
    // The last history entry is taken to be the question itself, so the loop stops before it and
    // appends `question` instead. Example: [User a, Assistant b, User c] with question c gives
    // "User: a", "Assistant: b", "User: c" joined by CR LF.
    if (includeHistory && m_history.size() > 1) {
        QString transcript;
        for (qsizetype i = 0; i + 1 < m_history.size(); ++i) {
            const ConversationMessage &m = m_history.at(i);
            transcript += (m.role == MessageRole::Assistant ? QStringLiteral("Assistant: ") : QStringLiteral("User: "))
                          + m.content + QStringLiteral("\r\n");
        }
        transcript += QStringLiteral("User: ") + question;
        request.insert(QStringLiteral("user_question"), transcript);
    } else {
        request.insert(QStringLiteral("user_question"), question);
    }
    return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

bool AiProxyClient::ParseResponse(const QByteArray &reply, QString &answer)
{
    // Everything is cleared first, so a failed parse leaves no values from an earlier reply.
    answer.clear();
    m_lastError.clear();
    m_tokensUsed = m_tokensRemaining = m_weeklyTokensUsed = 0;
    m_optionCount = 0;
    m_options = QJsonArray();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &error);
    // A body that parses but is not an object, such as an array, is refused too; only its first
    // 200 characters go into the message.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        m_lastError = QStringLiteral("Invalid response from server (not JSON): ") + QString::fromUtf8(reply).left(200);
        return false;
    }
    const QJsonObject object = doc.object();
    try {
        const QJsonValue optionsValue = object.value(QLatin1String("options"));
        // A missing or null "options" counts as an empty array; any other non-array type is an
        // error.
        if (!optionsValue.isUndefined() && !optionsValue.isNull() && !optionsValue.isArray())
            throw ParseFailure(QStringLiteral("\"options\" is not an array"));
        const QJsonArray options = optionsValue.toArray();
        // Only called when options is not empty. A missing "answer" key yields an empty string
        // rather than an error.
        auto firstAnswer = [&] {
            if (!options.first().isObject())
                throw ParseFailure(QStringLiteral("an option is not an object"));
            return options.first().toObject().value(QLatin1String("answer")).toString();
        };
        // Only a JSON true counts as success. All four counts are read before any member is set,
        // so one bad count leaves every member at the zeros set above.
        if (object.value(QLatin1String("transaction_ok")).toBool(false)) {
            const qint32 used = count(object, "tokens_used");
            const qint32 remaining = count(object, "tokens_remaining");
            const qint32 weekly = count(object, "weekly_tokens_used");
            const qint32 optionCount = count(object, "option_count");
            if (!options.isEmpty())
                answer = firstAnswer();
            m_tokensUsed = used;
            m_tokensRemaining = remaining;
            m_weeklyTokensUsed = weekly;
            m_optionCount = optionCount;
            m_options = options;
            return true;
        }
        // On a failed transaction the server's explanation travels as the first option's answer.
        m_lastError = options.isEmpty() ? QStringLiteral("Unknown server error") : firstAnswer();
        return false;
    } catch (const ParseFailure &failure) {
        // Guarantees an empty answer whenever false is returned.
        answer.clear();
        m_lastError = QStringLiteral("Error parsing response: ") + failure.message;
        return false;
    }
}

QString AiProxyClient::SendWithHistory()
{
    // The counts and options describe the last reply only, so a failure
    // leaves none of an earlier one.
    m_lastError.clear();
    m_tokensUsed = m_tokensRemaining = m_weeklyTokensUsed = 0;
    m_optionCount = 0;
    m_options = QJsonArray();
    // A send needs a pending user message. An empty history, or one ending with an assistant
    // answer, is refused before any network traffic.
    if (m_history.isEmpty()) {
        m_lastError = QStringLiteral("No message to send. Call AddUserMessage first.");
        return {};
    }
    if (m_history.last().role != MessageRole::User) {
        m_lastError = QStringLiteral("Last message was not from user");
        return {};
    }

    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setSslConfiguration(m_tls);
    // Blocks until the reply arrives or a limit in `limits` ends the wait. The question is the
    // last history entry, so the transcript ends with it exactly once.
    const HttpOutcome outcome
        = postAndWait(m_manager, request, BuildRequestJSON(m_history.last().content, true), limits);

    // Status codes are checked before the transport error, so an HTTP failure gets its own
    // message. 502 gets a friendlier one.
    if (outcome.status == 502) {
        m_lastError = QStringLiteral("The AI Assistant service is temporarily unavailable. Please try again in a few "
                                     "minutes or contact ZQX Tech Support.");
        return {};
    }
    if (outcome.status >= 400) {
        m_lastError = QStringLiteral("HTTP Error %1: %2").arg(outcome.status).arg(outcome.statusText);
        return {};
    }
    if (outcome.error != QNetworkReply::NoError) {
        m_lastError = QStringLiteral("Network error: ") + outcome.errorText;
        return {};
    }

    QString answer;
    if (!ParseResponse(outcome.body, answer)) {
        // ParseResponse normally sets lastError; this is only a fallback.
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("Failed to get valid response from server");
        return {};
    }
    // Several options wait for the user's choice; the history takes no answer.
    if (m_optionCount == 1)
        m_history.append({MessageRole::Assistant, answer});
    return answer;
}

} // namespace zqx::correspondence
