#pragma once
#include "correspondence/WebServices.h"

#include <QJsonArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// The client of the AI proxy: keeps the conversation, sends the question (or
// the conversation as a transcript) as one JSON object, and reads the answer,
// the token counts and the offered options. No failure leaves it: every
// transport, HTTP and parsing problem ends in lastError() with an empty answer.
namespace zqx::correspondence {

enum class MessageRole { User = 0, Assistant = 1 };

struct ConversationMessage
{
    MessageRole role = MessageRole::User;
    QString content;
};

class AiProxyClient
{
public:
    AiProxyClient(const QUrl &proxyUrl, const QString &agencyName, qint32 agencyId,
                  const QSslConfiguration &tls = webServiceTls());

    void AddUserMessage(const QString &text);
    void ClearHistory();
    const QList<ConversationMessage> &history() const { return m_history; }

    // Sends the last history message, which must be the user's, with the
    // conversation before it; the answer, or empty with lastError() set.
    QString SendWithHistory();

    // The compact JSON request for `question`.
    QByteArray BuildRequestJSON(const QString &question, bool includeHistory) const;
    // Reads a reply; false with lastError() set when it is no answer.
    bool ParseResponse(const QByteArray &reply, QString &answer);

    QString lastError() const { return m_lastError; }
    qint32 tokensUsed() const { return m_tokensUsed; }
    qint32 tokensRemaining() const { return m_tokensRemaining; }
    qint32 weeklyTokensUsed() const { return m_weeklyTokensUsed; }
    qint32 optionCount() const { return m_optionCount; }
    QJsonArray options() const { return m_options; }

    // 30 s to connect, 60 s without a byte of the reply.
    HttpLimits limits;

private:
    QNetworkAccessManager m_manager;
    QUrl m_url;
    QString m_agencyName;
    qint32 m_agencyId = 0;
    QSslConfiguration m_tls;
    QString m_lastError;
    qint32 m_tokensUsed = 0;
    qint32 m_tokensRemaining = 0;
    qint32 m_weeklyTokensUsed = 0;
    qint32 m_optionCount = 0;
    QJsonArray m_options;
    QList<ConversationMessage> m_history;
};

} // namespace zqx::correspondence
