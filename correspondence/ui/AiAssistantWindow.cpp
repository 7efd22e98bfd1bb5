/*
 * Chat dialog for the AI assistant. A scroll area holds ChatBubble widgets and action buttons
 * placed by hand, a panel below takes input, and a status bar shows token use. btnAskClick first
 * treats a number as a pick from the options last offered and answers pleasantries and trust
 * questions on the spot. Anything else goes to AiAssistantSession, and the answer is shaped into a
 * draft, an error or a plain reply. m_selected, m_lastOptions and m_draft carry state from an
 * answer to its buttons, and ExecuteResourceAction acts on it through the AssistantResourceActions
 * callbacks.
 */
#include "correspondence/ui/AiAssistantWindow.h"

#include "correspondence/ui/ChatBubble.h"

#include "accounts/TaskHelpers.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// Type strings compared with the type of a chosen option, and passed to ExecuteResourceAction by
// the action buttons.
const QString kLetter = QStringLiteral("LETTER");
const QString kQuery = QStringLiteral("QUERY");

// Shows text in a task dialog with just an OK button.
void say(const QString &text)
{
    ZQXTaskDlg(text, mtCustom, tcbOk);
}

} // namespace

// Builds every widget in code, wires the Ask button and the Return key to the same slot, and shows
// the opening greeting. A session is made only when a client is given; without one, btnAskClick
// refuses every request. LoadTokenStatus runs before the session exists, filling zeros, and again
// after it, picking up the session's weekly count.
AiAssistantWindow::AiAssistantWindow(std::unique_ptr<AiProxyClient> client, AssistantResourceActions actions,
                                     QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("AIAssistantForm"));
    setWindowTitle(QStringLiteral("ZQX AI Assistant"));
    setSizeGripEnabled(true);
    setStyleSheet(QStringLiteral("QDialog#AIAssistantForm { background: white; }"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable: relayout sizes m_content to fit the bubbles placed by hand, rather than the
    // scroll area stretching it.
    ScrollBox1->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("transcript"));
    m_content->setAutoFillBackground(true);
    QPalette grey = m_content->palette();
    grey.setColor(QPalette::Window, QColor(240, 240, 240));
    m_content->setPalette(grey);
    ScrollBox1->setWidget(m_content);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->viewport()->setPalette(grey);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, QColor(249, 249, 249));
    Panel1->setPalette(panel);
    lblQuestion = new QLabel(QStringLiteral("How can I help you?"), Panel1);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setStyleSheet(QStringLiteral("color: #00008B; font-weight: bold;"));
    EditInput = new QLineEdit(Panel1);
    EditInput->setObjectName(QStringLiteral("EditInput"));
    QFont inputFont(QStringLiteral("Tahoma"));
    inputFont.setPixelSize(16);
    EditInput->setFont(inputFont);
    EditInput->setMinimumHeight(30);
    btnAsk = new QPushButton(Panel1);
    btnAsk->setObjectName(QStringLiteral("btnAsk"));
    btnAsk->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    btnAsk->setToolTip(QStringLiteral("Send"));
    btnAsk->setMinimumHeight(30);
    btnNewChat = new QPushButton(QStringLiteral("New Chat"), Panel1);
    btnNewChat->setObjectName(QStringLiteral("btnNewChat"));
    btnVoice = new QPushButton(QStringLiteral("Voice?"), Panel1);
    btnVoice->setObjectName(QStringLiteral("btnVoice"));
    lblDisclaimer = new QLabel(
        QStringLiteral("ZQX AI Assistant can make mistakes. Verify the results before using the information."), Panel1);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setStyleSheet(QStringLiteral("color: maroon;"));
    auto *inputRow = new QHBoxLayout;
    inputRow->addWidget(EditInput, 1);
    inputRow->addWidget(btnAsk);
    inputRow->addWidget(btnNewChat);
    inputRow->addWidget(btnVoice);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(16, 8, 16, 8);
    panelLayout->addWidget(lblQuestion);
    panelLayout->addLayout(inputRow);
    panelLayout->addWidget(lblDisclaimer);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Adds a stretched label to the status bar and returns it, so each pane can be updated later.
    auto pane = [this](const char *name, const QString &text) {
        auto *label = new QLabel(text, StatusBar1);
        label->setObjectName(QLatin1String(name));
        StatusBar1->addWidget(label, 1);
        return label;
    };
    RzStatusPane1 = pane("RzStatusPane1", QStringLiteral("Ready"));
    rzspSessionTokens = pane("rzspSessionTokens", QString());
    rzspTokensUsed = pane("rzspTokensUsed", QString());
    rzspTokensRemaining = pane("rzspTokensRemaining", QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar1);
    resize(760, 640);

    connect(btnAsk, &QPushButton::clicked, this, &AiAssistantWindow::btnAskClick);
    connect(EditInput, &QLineEdit::returnPressed, this, &AiAssistantWindow::btnAskClick);
    connect(btnNewChat, &QPushButton::clicked, this, &AiAssistantWindow::btnNewChatClick);
    connect(btnVoice, &QPushButton::clicked, this, &AiAssistantWindow::btnVoiceClick);
    setTabOrder(EditInput, btnAsk);
    setTabOrder(btnAsk, btnNewChat);
    setTabOrder(btnNewChat, btnVoice);

    // FormCreate
    LoadTokenStatus();
    AddMessageToUI(QLatin1String(OpeningGreeting), false);
    // The date picks the starting point in the thanks list; each pleasantry then moves one step
    // on.
    iThanksIndex = thanksStartIndex(QDate::currentDate());
    if (client)
        m_session = std::make_unique<AiAssistantSession>(std::move(client), grUser.ProducerCode, grAgent.Agency);
    LoadTokenStatus();
}

AiAssistantWindow::~AiAssistantWindow() = default;

void AiAssistantWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditInput->setFocus();
}

// Keeps the user bubbles against the new right edge and refits the content height.
void AiAssistantWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    relayout();
}

int AiAssistantWindow::transcriptWidth() const
{
    // Before the window is first shown its viewport has no size yet; the
    // window's own width stands in for it.
    if (!isVisible())
        return qMax(ScrollBox1->viewport()->width(), width() - ScrollBox1->verticalScrollBar()->sizeHint().width());
    return ScrollBox1->viewport()->width();
}

void AiAssistantWindow::relayout()
{
    // Bubbles keep their size; the user's stay at the right edge.
    const int width = transcriptWidth();
    int bottom = 0;
    for (QWidget *w : std::as_const(m_transcript)) {
        if (auto *bubble = qobject_cast<ChatBubble *>(w); bubble && bubble->IsUserMessage())
            w->move(width - w->width() - 20, w->y());
        // bottom ends at the lowest edge of any transcript widget. The content is made 10 px
        // taller than that, or as tall as the viewport if that is larger, so a short transcript
        // still fills the grey area.
        bottom = qMax(bottom, w->y() + w->height());
    }
    m_content->resize(width, qMax(bottom + 10, ScrollBox1->viewport()->height()));
}

// Runs relayout first so the content has its new height. processEvents then lets the scroll bar's
// range update before its maximum is read.
void AiAssistantWindow::scrollToBottom()
{
    relayout();
    QApplication::processEvents();
    ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->maximum());
}

// Each bubble goes 10 px below the last transcript widget, at 10 for the first. User bubbles take
// 30% of the width (at least 120) at the right edge. Assistant bubbles take 70% less 24 (at least
// 200) at x 20. A width of 700 gives 210 and 466. The text is also kept in m_messages, which
// CUSTOM_LETTER reads.
void AiAssistantWindow::AddMessageToUI(const QString &text, bool fromUser)
{
    const int top = m_transcript.isEmpty() ? 10 : m_transcript.last()->y() + m_transcript.last()->height() + 10;
    const int width = transcriptWidth();
    const int boxWidth = fromUser ? qMax(120, int(width * 0.3)) : qMax(200, int(width * 0.7) - 24);
    auto *bubble = new ChatBubble(text, fromUser, boxWidth, m_content);
    bubble->move(fromUser ? width - bubble->width() - 20 : 20, top);
    bubble->show();
    m_transcript << bubble;
    if (!fromUser)
        m_lastAssistantBubble = bubble;
    m_messages << ChatMessage{text, fromUser, QDateTime::currentDateTime()};
    scrollToBottom();
}

// Places a fixed 200x32 button 10 px under the latest assistant bubble, not under the last widget,
// and does nothing if there is none. The type is captured by value, but m_selected is read when
// the button is clicked. Adding the button to m_transcript puts the next bubble below it.
void AiAssistantWindow::AddActionButton(const QString &caption, const QString &type)
{
    if (!m_lastAssistantBubble)
        return;
    auto *button = new QPushButton(caption, m_content);
    button->setObjectName(QStringLiteral("btnResource"));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setFixedSize(200, 32);
    button->move(40, m_lastAssistantBubble->y() + m_lastAssistantBubble->height() + 10);
    button->show();
    connect(button, &QPushButton::clicked, this, [this, type] { ExecuteResourceAction(type); });
    m_transcript << button;
    scrollToBottom();
}

// Deletes every bubble and button and forgets the messages. Resetting m_lastAssistantBubble stops
// AddActionButton from anchoring to a deleted widget. The next prompt and greeting each cycle
// through their list with their own counter.
void AiAssistantWindow::ClearChat()
{
    qDeleteAll(m_transcript);
    m_transcript.clear();
    m_messages.clear();
    m_lastAssistantBubble = nullptr;
    lblQuestion->setText(assistantPrompts().at(iUserQuestionIndex++ % assistantPrompts().size()));
    AddMessageToUI(assistantGreetings().at(iUserPromptIndex++ % assistantGreetings().size()), false);
}

// Resets the selection and options, so a number typed next is not taken as a pick from the old
// answer. The client's history is cleared only when a session exists.
void AiAssistantWindow::btnNewChatClick()
{
    ClearChat();
    m_selected = {};
    m_lastOptionCount = 0;
    m_lastOptions = {};
    RzStatusPane1->setText(QStringLiteral("Ready"));
    EditInput->clear();
    ClearChat();
    if (m_session)
        m_session->client()->ClearHistory();
}

void AiAssistantWindow::btnVoiceClick()
{
    if (Session.CloudMode) {
        ZQXTaskDlg(QStringLiteral("ZQX is running in the cloud, so it can't hear you."), mtInformation, tcbOk, {},
                   QStringLiteral("Dictation Not Available"));
        return;
    }
    // The desktop's own dictation types into the focused box.
    EditInput->setFocus();
}

// The weekly pane shows the session's total, or 0 without a session, with English grouping: 12345
// shows as 12,345. The remaining and this-chat panes reset to 0 until RefreshTokenStatus runs.
void AiAssistantWindow::LoadTokenStatus()
{
    const qint32 weekly = m_session ? m_session->weeklyTokensUsed() : 0;
    rzspTokensUsed->setText(QStringLiteral("Weekly Used: ") + QLocale(QLocale::English).toString(weekly));
    rzspTokensRemaining->setText(QStringLiteral("Remaining: 0"));
    rzspSessionTokens->setText(QStringLiteral("This Chat: 0"));
}

// Dereferences m_session, so it runs only after a successful ask. The weekly total comes from the
// client; the remaining and this-chat texts come from the session.
void AiAssistantWindow::RefreshTokenStatus()
{
    rzspTokensUsed->setText(QStringLiteral("Weekly Used: ")
                            + QLocale(QLocale::English).toString(m_session->client()->weeklyTokensUsed()));
    rzspTokensRemaining->setText(m_session->remainingText());
    rzspSessionTokens->setText(m_session->sessionText());
}

void AiAssistantWindow::btnAskClick()
{
    if (!m_session) {
        say(QStringLiteral("AI Assistant is not available. Please close and reopen this window."));
        return;
    }
    const QString input = EditInput->text().trimmed();
    if (input.isEmpty()) {
        say(QStringLiteral("Please enter a request."));
        EditInput->setFocus();
        return;
    }
    // After an answer with more than one option, the input is first tried as a pick, bounded by
    // both the reported count and the options actually received. A result above 0 is a 1-based
    // pick. FAQ and REPORT choices show their description; any other type runs at once.
    if (m_lastOptionCount > 1) {
        const int n = pickedOption(input, qMin<int>(m_lastOptionCount, int(m_lastOptions.size())));
        if (n > 0) {
            m_selected = resourceOf(m_lastOptions.at(n - 1).toObject());
            AddMessageToUI(input, true);
            EditInput->clear();
            if (m_selected.type == QLatin1String("FAQ") || m_selected.type == QLatin1String("REPORT"))
                AddMessageToUI(m_selected.description, false);
            else
                ExecuteResourceAction(m_selected.type);
            return;
        }
    }

    // The user's text is shown and the box cleared before the local checks. Pleasantries and trust
    // questions are answered without calling the session.
    AddMessageToUI(input, true);
    EditInput->clear();
    if (IsPleasantry(input)) {
        AddMessageToUI(assistantThanks().at(iThanksIndex++ % assistantThanks().size()), false);
        return;
    }
    const QString trust = TryHandleTrustQuestion(input);
    if (!trust.isEmpty()) {
        AddMessageToUI(trust, false);
        return;
    }

    // The ask blocks until it returns. The button is disabled and a wait cursor shown meanwhile,
    // and both are restored afterwards.
    btnAsk->setEnabled(false);
    m_selected = {};
    RzStatusPane1->setText(QStringLiteral("Thinking..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString answer = m_session->ask(input);
    QApplication::restoreOverrideCursor();
    AiProxyClient *client = m_session->client();
    // Options are replaced after every ask, so a number typed later is matched against this
    // answer's options.
    m_lastOptionCount = client->optionCount();
    m_lastOptions = client->options();
    // The token panes update only when the ask left no client error and returned text.
    if (client->lastError().isEmpty() && !answer.isEmpty())
        RefreshTokenStatus();

    // A Draft keeps the letter body in m_draft and selects the DraftedLetterIndex marker, so its
    // Open Letter button opens that draft. A Plain answer with exactly one option selects it. A
    // button is offered only when that option is a QUERY or a LETTER.
    const ShapedAnswer shaped = shapeAnswer(answer, m_lastOptionCount);
    switch (shaped.kind) {
    case ShapedAnswer::Kind::Draft:
        m_draft = shaped.draft;
        AddMessageToUI(shaped.shown, false);
        m_selected = {DraftedLetterIndex, kLetter, QStringLiteral("Custom Letter"), {}};
        AddActionButton(QStringLiteral("Open Letter"), kLetter);
        break;
    case ShapedAnswer::Kind::Error:
        AddMessageToUI(shaped.shown, false);
        break;
    case ShapedAnswer::Kind::Plain:
        AddMessageToUI(shaped.shown, false);
        if (m_lastOptionCount == 1 && !m_lastOptions.isEmpty()) {
            m_selected = resourceOf(m_lastOptions.first().toObject());
            if (m_selected.type == kQuery)
                AddActionButton(QStringLiteral("Open Results"), kQuery);
            else if (m_selected.type == kLetter)
                AddActionButton(QStringLiteral("Open Letter"), kLetter);
        }
        break;
    }
    btnAsk->setEnabled(true);
    EditInput->setFocus();
    RzStatusPane1->setText(QStringLiteral("Ready"));
}

// Stops at once if the writeBody callback is missing or fails. The activity note is set before the
// handoff, so it is in place when the handoff runs.
void AiAssistantWindow::openLetter(const QString &body, const QString &note, const QString &auditText)
{
    if (!m_actions.writeBody || !m_actions.writeBody(body))
        return;
    TaskGlobals.ActivityLogNote = note;
    // The audit row tells of a letter that was handed over, never of one refused.
    if (m_actions.handOff && m_actions.handOff(1) == ServiceResult::Done) {
        if (m_actions.audit)
            m_actions.audit(QStringLiteral("Letter"), auditText);
        accept();
    }
}

// QUERY needs query permission and a positive index, then calls openQuery. LETTER opens the draft
// for DraftedLetterIndex and otherwise builds a catalog letter by index. CUSTOM_LETTER opens the
// text of the latest assistant message. Exceptions derived from std::exception in the letter paths
// are shown in a dialog, not passed on from the slot.
void AiAssistantWindow::ExecuteResourceAction(const QString &type)
{
    if (type == kQuery) {
        // Without query permission the click does nothing and shows no message.
        if (!grUser.bQueries)
            return;
        if (m_selected.index <= 0) {
            say(QStringLiteral("This resource does not support direct execution. Try following the instructions in "
                               "the response above."));
            return;
        }
        if (m_actions.openQuery)
            m_actions.openQuery(m_selected.index, m_selected.name);
        return;
    }
    if (type == kLetter) {
        if (m_selected.index <= 0) {
            say(QStringLiteral("This letter cannot be opened automatically. Please use the menu path shown in the "
                               "response above."));
            return;
        }
        try {
            if (m_selected.index == DraftedLetterIndex) {
                if (m_draft.isEmpty()) {
                    say(QStringLiteral("No draft letter body available. Please ask AI to draft the letter again."));
                    return;
                }
                openLetter(m_draft, QStringLiteral("AI custom drafted letter"),
                           QStringLiteral("Opened AI custom drafted letter"));
                return;
            }
            // A missing buildCannedLetter callback is treated the same as a failed build.
            if (!m_actions.buildCannedLetter || !m_actions.buildCannedLetter(m_selected.index)) {
                say(QStringLiteral("Unable to open letter. Please use the menu: \r\nFile > Print > [Navigate to letter]"));
                return;
            }
            TaskGlobals.ActivityLogNote = QStringLiteral("Opened catalog letter via AI Assistant");
            if (m_actions.handOff && m_actions.handOff(1) == ServiceResult::Done) {
                if (m_actions.audit)
                    m_actions.audit(QStringLiteral("Letter"), QStringLiteral("Opened letter"));
                accept();
            }
        } catch (const std::exception &e) {
            say(QStringLiteral("Error opening letter: ") + QString::fromUtf8(e.what()));
        }
        return;
    }
    if (type == QLatin1String("CUSTOM_LETTER")) {
        try {
            // After the loop, last holds the latest assistant message, or stays empty if there is
            // none.
            QString last;
            for (const ChatMessage &m : std::as_const(m_messages))
                if (!m.IsUser)
                    last = m.MessageText;
            openLetter(last, QStringLiteral("AI-generated custom letter"), QStringLiteral("AI-generated custom letter"));
        } catch (const std::exception &e) {
            say(QStringLiteral("Error generating letter: ") + QString::fromUtf8(e.what()));
        }
    }
}

} // namespace zqx::correspondence::ui
