#pragma once
#include "correspondence/AiProxyClient.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What the AI assistant window decides without a window: the answers given
// locally (courtesies and questions about trust), the choice of an offered
// option by number, the shape of an answer (a drafted letter, an error), the
// rotations of greetings, prompts and thanks, and the exchange with the proxy
// with its token counts and usage log.
namespace zqx::correspondence {

inline constexpr int DraftedLetterIndex = 10999;

// A courtesy ("thanks", "ok", "got it", ...), after trimming, lower-casing and
// dropping trailing "!", ",", "." and "?".
bool IsPleasantry(const QString &input);

// The fixed answer to a question about trusting the assistant, or empty.
QString TryHandleTrustQuestion(const QString &input);

// The option the input picks: its first run of digits when that is a whole
// number from 1 to `optionCount`, else 0.
int pickedOption(const QString &input, int optionCount);

// A failure's text turned into words for the user (rate limit, key, service
// down, time-out, connection, anything else).
QString failureMessage(const QString &text);

// The rotations: six prompts, six greetings, five thanks.
const QStringList &assistantPrompts();
const QStringList &assistantGreetings();
const QStringList &assistantThanks();
// Where the thanks start on this day (Sunday 4, Monday 0 ... Friday 4, Saturday 0).
int thanksStartIndex(const QDate &day);
inline constexpr char OpeningGreeting[] = "Hello! I can help you analyze your data, print letters, and even answer "
                                          "questions about using ZQX. What would you like to know?";

// One line of a chat bubble.
struct BubbleLine
{
    QString text;
    bool bold = false;
};
// The bubble's lines: a line with "**OPTION" is bold; when it also holds
// ":**" the part up to it is the bold line and the rest (trimmed) the next
// plain line.
QList<BubbleLine> bubbleLines(const QString &text);

// What an answer of the proxy becomes.
struct ShapedAnswer
{
    enum class Kind { Plain, Draft, Error };
    Kind kind = Kind::Plain;
    QString shown; // the bubble's text
    QString draft; // Draft: the letter body
};
ShapedAnswer shapeAnswer(const QString &answer, int optionCount);

// The resource an answer or option points to.
struct AssistantResource
{
    int index = -1;
    QString type;
    QString name;
    QString description;
};
AssistantResource resourceOf(const QJsonObject &option);

// The usage log "AI_Token_Usage.log" in the per-user folder. A question may
// hold a client's personal data, so the log keeps a short fingerprint of it,
// not its words; past 1 MB the log is moved aside to ".1" and begun anew.
QString usageLogPath();
void appendUsageLog(const QDateTime &when, const QString &userCode, const QString &agencyName,
                    const QString &question, qint32 tokensUsed, const QString &path = usageLogPath());

// The exchange with the proxy (AskAIForGuidance) and the counts the status
// bar shows.
class AiAssistantSession
{
public:
    AiAssistantSession(std::unique_ptr<AiProxyClient> client, QString userCode, QString agencyName);

    AiProxyClient *client() const { return m_client.get(); }

    // Appends the question to the history, sends, and returns the answer:
    // "Error: " + the client's error, "No response received from AI server."
    // for an empty answer, or the words of an unexpected failure.
    QString ask(const QString &question);

    qint64 sessionTokens() const { return m_sessionTokens; }
    qint32 weeklyTokensUsed() const { return m_weeklyTokensUsed; }
    qint32 tokensRemaining() const { return m_tokensRemaining; }
    // "Weekly Used: 1,234", "Remaining: 0", "This Chat: 0".
    QString weeklyText() const;
    QString remainingText() const;
    QString sessionText() const;

    QString usageLog = usageLogPath();

private:
    std::unique_ptr<AiProxyClient> m_client;
    QString m_userCode;
    QString m_agencyName;
    qint64 m_sessionTokens = 0;
    qint32 m_weeklyTokensUsed = 0;
    qint32 m_tokensRemaining = 0;
};

} // namespace zqx::correspondence

namespace zqx::correspondence {
// The agency's AI id: the CONFIG item "AI_AGENCY_ID" as a whole number, 0 when
// missing or not a number.
qint32 agencyAiId(const QString &connectionName);
} // namespace zqx::correspondence
