#pragma once
#include "correspondence/AiAssistantRules.h"
#include "correspondence/CorrespondenceServices.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonArray>
#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QWidget;

// "ZQX AI Assistant": the chat with the AI proxy. Courtesies and questions
// about trust are answered here; everything else goes to the proxy with the
// conversation so far. An answer may point to a resource that a button runs:
// a built-in query, a canned letter, or a letter the AI drafted.
namespace zqx::correspondence::ui {

// What the resource buttons do, supplied by the program (the query grid and
// the letter hand-off live elsewhere); tests record the calls.
struct AssistantResourceActions
{
    // A built-in query by id, shown in the result grid with this caption.
    std::function<ServiceResult(int queryId, const QString &caption)> openQuery;
    // A canned letter of the letter library into the body file; true when written.
    std::function<bool(int letterCode)> buildCannedLetter;
    // A letter body into the body file; true when written.
    std::function<bool(const QString &text)> writeBody;
    // The hand-off to the word processor (kind 1).
    std::function<ServiceResult(int kind)> handOff;
    // One audit row for the current account.
    std::function<void(const QString &group, const QString &description)> audit;
};

struct ChatMessage
{
    QString MessageText;
    bool IsUser = false;
    QDateTime Timestamp;
};

class AiAssistantWindow : public QDialog
{
    Q_OBJECT
public:
    // `client` may be null (no proxy set up): asking then says so.
    AiAssistantWindow(std::unique_ptr<AiProxyClient> client, AssistantResourceActions actions,
                      QWidget *parent = nullptr);
    ~AiAssistantWindow() override;

    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *lblQuestion = nullptr;
    QLineEdit *EditInput = nullptr;
    QPushButton *btnAsk = nullptr;
    QPushButton *btnNewChat = nullptr;
    QPushButton *btnVoice = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *RzStatusPane1 = nullptr;
    QLabel *rzspSessionTokens = nullptr;
    QLabel *rzspTokensUsed = nullptr;
    QLabel *rzspTokensRemaining = nullptr;

    void btnAskClick();
    void btnNewChatClick();
    void btnVoiceClick();
    void ExecuteResourceAction(const QString &type);

    const QList<ChatMessage> &messages() const { return m_messages; }
    AssistantResource selectedResource() const { return m_selected; }
    QString draftLetterBody() const { return m_draft; }
    // The session (token counts, usage log); null without a client.
    AiAssistantSession *session() const { return m_session.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void AddMessageToUI(const QString &text, bool fromUser);
    void AddActionButton(const QString &caption, const QString &type);
    void ClearChat();
    void LoadTokenStatus();
    void RefreshTokenStatus();
    void scrollToBottom();
    void relayout();
    int transcriptWidth() const;
    void openLetter(const QString &body, const QString &note, const QString &auditText);

    std::unique_ptr<AiAssistantSession> m_session;
    AssistantResourceActions m_actions;
    AssistantResource m_selected;
    QString m_draft;
    QWidget *m_content = nullptr;
    QWidget *m_lastAssistantBubble = nullptr;
    QList<QWidget *> m_transcript; // bubbles and buttons, in order
    QList<ChatMessage> m_messages;
    int m_lastOptionCount = 0;
    QJsonArray m_lastOptions;
    int iUserPromptIndex = 0;
    int iUserQuestionIndex = 0;
    int iThanksIndex = 0;
};

} // namespace zqx::correspondence::ui
