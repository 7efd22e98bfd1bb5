/*
 * Implements the assistant's local chat rules. Courtesies, trust questions and numbered picks are
 * recognised without the proxy, and failures and proxy answers are turned into bubble text. It
 * also supplies the rotating phrase lists, keeps the token usage log, and reads the agency's AI id
 * from the database. AiAssistantSession owns an AiProxyClient: each ask sends through it, writes
 * one log entry on success, and then copies the client's token counts into the session.
 */
#include "correspondence/AiAssistantRules.h"

#include "core/app/AppPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace zqx::correspondence {

namespace {

// 1 MB is 1,048,576 bytes; the size is checked before each append, so the file can pass the limit
// by one entry before it is moved aside.
constexpr qint64 kUsageLogLimit = 1024 * 1024;
// Dollar prices per million tokens, printed in a new log's header with three decimals and used for
// each entry's cost.
constexpr double kInputPricePerMillion = 0.075;
constexpr double kOutputPricePerMillion = 0.3;

// A fixed English locale gives comma grouping whatever the system locale is, e.g. 1234567 becomes
// "1,234,567".
QString grouped(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

bool IsPleasantry(const QString &input)
{
    // The whole remaining string must equal a list entry, so "thanks!!" matches but "thanks a lot"
    // and empty input do not.
    QString s = input.toLower().trimmed();
    static const QString trailing = QStringLiteral("!,.?");
    // Only trailing punctuation is dropped, so "ok, thanks" keeps its comma and does not match.
    while (!s.isEmpty() && trailing.contains(s.back()))
        s.chop(1);
    static const QStringList courtesies{
        QStringLiteral("thank you"), QStringLiteral("thanks"),  QStringLiteral("tnx"),       QStringLiteral("ok"),
        QStringLiteral("okay"),      QStringLiteral("great"),   QStringLiteral("perfect"),   QStringLiteral("awesome"),
        QStringLiteral("fantastic"), QStringLiteral("gracious"), QStringLiteral("cool"),     QStringLiteral("got it"),
    };
    return courtesies.contains(s);
}

QString TryHandleTrustQuestion(const QString &input)
{
    const QString s = input.trimmed().toLower();
    // Plain substring tests, so "ai" also matches inside words such as "email" or "said".
    auto has = [&](const char *word) { return s.contains(QLatin1String(word)); };
    // Branch order decides overlaps: "Is my data accurate?" gets the accuracy answer because that
    // test comes before the data test.
    if ((has("ai") || has("zqx")) && has("trust"))
        return QStringLiteral(
            "You can trust ZQX AI as a helper, but not as a final decision-maker. ZQX AI is designed to save time by "
            "assisting with specific tasks, not to replace human judgment. Like any AI system, it can occasionally "
            "produce incomplete or incorrect results, so all AI-assisted output should be reviewed before use. Your "
            "agency remains fully in control of decisions, and ZQX AI does not share your data with third-party "
            "generative AI services.");
    if (has("accurate") || has("accuracy"))
        return QStringLiteral(
            "ZQX AI is generally reliable for the tasks it supports, but accuracy is not guaranteed. That\u2019s why we "
            "recommend reviewing AI-assisted content the same way you would review work prepared by a staff member or "
            "draft template.");
    if (has("wrong") || has("advice"))
        return QStringLiteral(
            "ZQX AI does not provide legal, insurance, underwriting, or compliance advice. It assists with drafting "
            "and automation only. Any decisions based on AI-assisted content should always be reviewed and approved "
            "by your agency.");
    if (has("data") || has("share") || has("sent out"))
        return QStringLiteral(
            "ZQX AI does not share your agency\u2019s data with third-party generative AI services. Only limited text "
            "required for specific functions is processed, and personal or contact information is excluded where "
            "applicable.");
    return {};
}

int pickedOption(const QString &input, int optionCount)
{
    // Only the first run of digits counts: "2 or 3" picks 2, "12" with three options gives 0, and
    // "0" gives 0.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch m = digits.match(input);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    // A run too long for an int fails the conversion, leaving ok false and the result 0.
    const int n = m.captured().toInt(&ok);
    return ok && n >= 1 && n <= optionCount ? n : 0;
}

QString failureMessage(const QString &text)
{
    const QString lower = text.toLower();
    // The status codes are searched on the raw text before the keywords, so "503 connection
    // refused" gets the service-unavailable message; any "500" substring counts, even "1500 ms
    // timeout".
    if (text.contains(QLatin1String("429")))
        return QStringLiteral("Rate limit reached. The AI service has received too many requests. Please wait a minute "
                              "and try again. If this continues, contact your administrator.");
    if (text.contains(QLatin1String("401")))
        return QStringLiteral("Authentication error. The AI service API key may be invalid or expired. Please contact "
                              "your administrator.");
    if (text.contains(QLatin1String("403")))
        return QStringLiteral("Access denied. The AI service API key does not have permission for this operation. "
                              "Please contact your administrator.");
    if (text.contains(QLatin1String("500")) || text.contains(QLatin1String("502")) || text.contains(QLatin1String("503")))
        return QStringLiteral("The AI service is temporarily unavailable. This is usually a temporary issue. Please "
                              "try again in a few moments.");
    if (lower.contains(QLatin1String("timeout")) || lower.contains(QLatin1String("timed out")))
        return QStringLiteral("Request timed out. The AI service took too long to respond. Please try again with a "
                              "simpler request.");
    if (lower.contains(QLatin1String("connection")) || lower.contains(QLatin1String("host"))
        || lower.contains(QLatin1String("network")))
        return QStringLiteral("Cannot connect to AI service. Please check your internet connection and try again.");
    // Unrecognised failures keep the raw text, separated from the advice by CRLF pairs.
    return QStringLiteral("An error occurred while contacting the AI service: ") + text
           + QStringLiteral("\r\n\r\nPlease try again. If the problem persists, contact your administrator.");
}

const QStringList &assistantPrompts()
{
    static const QStringList prompts{
        QStringLiteral("Tell me what you need?"),
        QStringLiteral("How can I help you?"),
        QStringLiteral("Do you have a question?"),
        QStringLiteral("I'm here for you. What's next?"),
        QStringLiteral("Tell me what you'd like to know or do."),
        QStringLiteral("I'm here to help. What would you like?"),
    };
    return prompts;
}

const QStringList &assistantGreetings()
{
    static const QStringList greetings{
        QStringLiteral("Hello! I can help you with queries, letters, and answers to ZQX related questions. What's on "
                       "your mind?"),
        QStringLiteral("Hi. I'm you ZQX AI assistant, and I want to help. How can I assist you?"),
        QStringLiteral("What's on your mind? I can answer just about any ZQX related questions."),
        QStringLiteral("Is there something else?  How can I help you?"),
        QStringLiteral("I'm here to help with any ZQX question. What would you like?"),
        QStringLiteral("Tell me what you'd like to know or do."),
    };
    return greetings;
}

const QStringList &assistantThanks()
{
    static const QStringList thanks{
        QStringLiteral("You're welcome!  I'm here if you need me."),
        QStringLiteral("Sure thing. Come back any time."),
        QStringLiteral("Absolutely. I' here to help."),
        QStringLiteral("You bet! Any time."),
        QStringLiteral("Glad I could help. I'm always here."),
    };
    return thanks;
}

int thanksStartIndex(const QDate &day)
{
    // Qt counts Monday 1 .. Sunday 7.
    static const int byDay[] = {0, 0, 1, 2, 3, 4, 0, 4};
    return byDay[day.dayOfWeek()];
}

QList<BubbleLine> bubbleLines(const QString &text)
{
    QList<BubbleLine> lines;
    QString normalized = text.trimmed();
    // CRLF is replaced before lone CR, so "\r\n" becomes one newline rather than two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only wholly blank text gives no lines; blank lines inside the text become empty plain
    // entries.
    if (normalized.isEmpty())
        return lines;
    for (const QString &line : normalized.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("**OPTION"))) {
            lines.append({line, false});
            continue;
        }
        const qsizetype end = line.indexOf(QLatin1String(":**"));
        if (end < 0) {
            lines.append({line, true});
        } else {
            // The 3 is the length of ":**": "**OPTION 1:** Send it" becomes bold "**OPTION 1:**"
            // and plain "Send it". Nothing after the marker still adds an empty plain line.
            lines.append({line.left(end + 3), true});
            lines.append({line.mid(end + 3).trimmed(), false});
        }
    }
    return lines;
}

ShapedAnswer shapeAnswer(const QString &answer, int optionCount)
{
    QString text = answer;
    // With a single option the marker is removed anywhere, in any case, and the text is trimmed so
    // a following "Body:" can be seen. With other counts the case-sensitive prefix tests see the
    // text untrimmed.
    if (optionCount == 1)
        text = text.remove(QStringLiteral("**OPTION 1:**"), Qt::CaseInsensitive).trimmed();
    ShapedAnswer shaped;
    if (text.startsWith(QLatin1String("Body:"))) {
        shaped.kind = ShapedAnswer::Kind::Draft;
        // The 5 skips "Body:". The bubble keeps the closing question, but the draft is cut before
        // it.
        shaped.shown = text.mid(5).trimmed();
        shaped.draft = shaped.shown;
        const qsizetype question = shaped.draft.indexOf(QLatin1String("Is this what you had in mind"));
        if (question >= 0)
            shaped.draft = shaped.draft.left(question).trimmed();
    } else if (text.startsWith(QLatin1String("Error:"))) {
        shaped.kind = ShapedAnswer::Kind::Error;
        // The 6 skips "Error:". "AI service error 500: down" is shown as "down"; without a colon
        // indexOf gives -1, so mid(0) keeps the whole text.
        shaped.shown = text.mid(6).trimmed();
        if (shaped.shown.startsWith(QLatin1String("AI service error")))
            shaped.shown = shaped.shown.mid(shaped.shown.indexOf(QLatin1Char(':')) + 1).trimmed();
    } else {
        shaped.shown = text;
    }
    return shaped;
}

AssistantResource resourceOf(const QJsonObject &option)
{
    AssistantResource r;
    r.type = option.value(QLatin1String("resource_type")).toString();
    // A missing index gives -1, the same as the struct's default; missing strings stay empty.
    r.index = option.value(QLatin1String("resource_index")).toInt(-1);
    r.name = option.value(QLatin1String("resource_name")).toString();
    r.description = option.value(QLatin1String("description")).toString();
    return r;
}

QString usageLogPath()
{
    // No separator is inserted between the folder and the file name.
    return paths::userDataDir() + QStringLiteral("AI_Token_Usage.log");
}

void appendUsageLog(const QDateTime &when, const QString &userCode, const QString &agencyName,
                    const QString &question, qint32 tokensUsed, const QString &path)
{
    // A missing file has size 0, so it is never rotated. The old ".1" is removed first because
    // QFile::rename does not overwrite an existing target.
    if (QFileInfo(path).size() > kUsageLogLimit) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    // Existence is checked before open because opening for append creates the file; only a new
    // file gets the header.
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return; // the log is a convenience: a failure to write it is ignored
    QString text;
    if (isNew)
        text += QStringLiteral("=== ZQX AI Assistant Token Usage Log ===\n")
                + QStringLiteral("Model: %1\n").arg(QStringLiteral("Gemini 2.5 Flash Lite"))
                + QStringLiteral("Pricing: Input $%1/1M tokens, Output $%2/1M tokens\n")
                      .arg(kInputPricePerMillion, 0, 'f', 3)
                      .arg(kOutputPricePerMillion, 0, 'f', 3)
                + QStringLiteral("\n");
    // The first 16 hex digits of the SHA-256 (64 bits) identify a question without storing its
    // words.
    const QString fingerprint = QString::fromLatin1(
        QCryptographicHash::hash(question.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    const qint32 input = tokensUsed;
    const qint32 output = 0;
    // All tokens are counted as input, e.g. 2000 tokens cost 2000 × 0.075 / 1,000,000 = 0.00015,
    // written as "$0.000150".
    const double cost = input * kInputPricePerMillion / 1000000.0 + output * kOutputPricePerMillion / 1000000.0;
    text += QStringLiteral("%1 | User: %2 | Agency: %3 | Question: #%4 | Input: %5 | Output: %6 | Total: %7 | Cost: $%8\n")
                .arg(when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), userCode, agencyName, fingerprint)
                .arg(input)
                .arg(output)
                .arg(input + output)
                .arg(cost, 0, 'f', 6);
    file.write(text.toUtf8());
}

// The session takes sole ownership of the client; client() lends a raw pointer that is valid only
// while the session lives.
AiAssistantSession::AiAssistantSession(std::unique_ptr<AiProxyClient> client, QString userCode, QString agencyName)
    : m_client(std::move(client))
    , m_userCode(std::move(userCode))
    , m_agencyName(std::move(agencyName))
{
}

QString AiAssistantSession::ask(const QString &question)
{
    try {
        m_client->AddUserMessage(question);
        const QString answer = m_client->SendWithHistory();
        // The client's error is checked before the answer, so a failed send never writes a log
        // entry or changes the counts.
        if (!m_client->lastError().isEmpty())
            return QStringLiteral("Error: ") + m_client->lastError();
        if (answer.isEmpty())
            return QStringLiteral("No response received from AI server.");
        // Each entry is written with the client's tokensUsed() after this exchange, and the same
        // value is added to the chat total.
        appendUsageLog(QDateTime::currentDateTime(), m_userCode, m_agencyName, question, m_client->tokensUsed(),
                       usageLog);
        m_sessionTokens += m_client->tokensUsed();
        // A weekly count of 0 leaves the earlier value in place; the remaining count is always
        // overwritten, even with 0.
        if (m_client->weeklyTokensUsed() > 0)
            m_weeklyTokensUsed = m_client->weeklyTokensUsed();
        m_tokensRemaining = m_client->tokensRemaining();
        return answer;
    } catch (const std::exception &e) {
        // Only std::exception-derived failures are turned into user text; anything else propagates
        // to the caller.
        return failureMessage(QString::fromUtf8(e.what()));
    }
}

QString AiAssistantSession::weeklyText() const
{
    // An unset count shows as "Weekly Used: 0".
    return QStringLiteral("Weekly Used: ") + grouped(m_weeklyTokensUsed);
}

QString AiAssistantSession::remainingText() const
{
    return QStringLiteral("Remaining: ") + grouped(m_tokensRemaining);
}

QString AiAssistantSession::sessionText() const
{
    return QStringLiteral("This Chat: ") + grouped(m_sessionTokens);
}

} // namespace zqx::correspondence

#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::correspondence {

qint32 agencyAiId(const QString &connectionName)
{
    // The false argument does not open the connection; if it is closed, prepare or exec fails and
    // 0 is returned.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    // The item name is matched case-insensitively, and only the first row returned is used.
    if (!q.prepare(QStringLiteral("SELECT ITEM_VALUE FROM CONFIG WHERE UPPER(ITEM_NAME) = 'AI_AGENCY_ID'")) || !q.exec()
        || !q.next())
        return 0;
    bool ok = false;
    // The value is trimmed before conversion, so " 42 " gives 42 while "abc" or an empty value
    // gives 0.
    const qint32 id = q.value(0).toString().trimmed().toInt(&ok);
    return ok ? id : 0;
}

} // namespace zqx::correspondence
