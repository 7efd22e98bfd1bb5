#pragma once
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Every user message of the programs goes through one message service. The
// core only describes a message (a MessageRequest) and asks the current
// service to present it; the service with windows lives in core/ui, the one
// the tests use records each request and answers with the button the test
// chose, so no rule ever needs a widget and no test ever waits on a dialog.
namespace zqx {

// Kind of message, with the values of the classic dialog-type enumeration.
// Callers may pass any int; unknown kinds get the neutral caption and icon.
enum MsgDlgType : int {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4,
};

enum TaskDialogButton : int {
    tcbOk = 0x01,
    tcbYes = 0x02,
    tcbNo = 0x04,
    tcbCancel = 0x08,
    tcbRetry = 0x10,
    tcbClose = 0x20,
};
Q_DECLARE_FLAGS(TaskDialogButtons, TaskDialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TaskDialogButtons)

// The identifier of the pressed button. mrCancel also stands for "nothing was
// shown" and "dismissed": a caller that asks a question treats it as "no".
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrRetry = 4,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};

enum class MessageIcon { None, Warning, Error, Information, Question, Shield };

enum class MessageStyle {
    TaskDialog,    // caption, bold title, text, icon, common buttons
    ClassicDialog, // the older message box: custom caption and button texts
};

// Everything a service needs to present one message; the service must not
// compute any of it again, so every implementation shows the same thing.
struct MessageRequest
{
    MessageStyle style = MessageStyle::TaskDialog;
    int kind = mtInformation;
    QString caption; // the window's caption, final
    QString title;   // bold main instruction; may be empty
    QString text;    // the message body
    MessageIcon icon = MessageIcon::Information;
    TaskDialogButtons buttons = tcbOk;
    // Classic dialog only: replaces the texts of the buttons in the order of
    // orderedButtons(), as far as there are texts.
    QStringList buttonCaptions;

    // Task dialog only. Buttons of the caller's own, in this order, in place
    // of the standard ones; each ends the dialog with its result.
    struct CustomButton
    {
        QString caption; // "&&" shows as one ampersand
        int result = mrNone;
    };
    QList<CustomButton> customButtons;
    // A check box under the text (none when empty); each click reports the
    // new state to onVerificationClicked.
    QString verificationText;
    std::function<void(bool checked)> onVerificationClicked;
    // A note at the foot of the dialog (none when empty).
    QString footer;
};

enum class Refusal {
    BlankText,   // nothing to say
    OtherThread, // only the main thread may show a window
    Busy,        // a task dialog is already on screen
};

// "ZQX: WARNING", "ZQX: ERROR", ... by kind; "ZQX: Message" for an unknown kind.
QString kindCaption(int kind);
MessageIcon kindIcon(int kind);

// The order in which a dialog creates its buttons: Yes, No, OK, Cancel,
// Retry, Close. Custom button captions follow this order.
QList<TaskDialogButton> orderedButtons(TaskDialogButtons buttons);
QString standardButtonCaption(TaskDialogButton button);
ModalResult buttonResult(TaskDialogButton button);

class MessageService
{
public:
    MessageService() = default;
    MessageService(const MessageService &) = delete;
    MessageService &operator=(const MessageService &) = delete;
    virtual ~MessageService();

    // Shows a task dialog and answers the pressed button. Answers mrCancel at
    // once, showing nothing, when the trimmed text is empty, when called from
    // any thread but the application's main thread, or while another task
    // dialog of this service is on screen (a timer firing during a message
    // must not stack a second one on it). The caption is "ZQX: " + the trimmed
    // suffix when there is one, else the kind's caption.
    int ZQXTaskDlg(const QString &text, int kind, TaskDialogButtons buttons, const QString &captionSuffix,
                   const QString &title);

    // The classic message box: the caption replaces the kind's classic caption
    // when given; buttonCaptions rename the buttons in orderedButtons() order.
    // Refused (mrCancel) only from another thread.
    int MyMessageDialog(const QString &text, int kind, TaskDialogButtons buttons, const QString &caption,
                        const QStringList &buttonCaptions);

    // A task dialog described in full by the caller (own buttons, check box,
    // footer): the request is presented as it is, refused as ZQXTaskDlg is.
    int ShowTaskDialog(const MessageRequest &request);

    bool isBusy() const { return m_busy; }

protected:
    // Shows the request modally and returns the pressed button's result
    // (mrCancel for Esc or the close box). May throw; the busy flag is cleared
    // all the same.
    virtual int present(const MessageRequest &request) = 0;

    // Told of every call that was answered mrCancel without presenting.
    // May be called from any thread.
    virtual void refused(const MessageRequest &request, Refusal reason);

private:
    bool m_busy = false;
};

// The process-wide service; not owned. Without one every message answers
// mrCancel and shows nothing.
MessageService *messageService();
void setMessageService(MessageService *service);

int ZQXTaskDlg(const QString &text, int kind, TaskDialogButtons buttons, const QString &captionSuffix = {},
               const QString &title = {});
void ZQXShowMessage(const QString &text, int kind);
// kindLetter: "C" or "Q" confirmation, "E" error, "I" information,
// "W" warning (either case); anything else shows nothing.
void ZQXShowMessageT(const QString &text, const QString &title, const QString &kindLetter);

void MissingInfoMsg(const QString &text);
void MissingInfoWithTitle(const QString &text, const QString &title);
int DeleteAccessDeniedMsg();
int DupPolNumWithTempMsg();
int DupPolNumNotPermitted();
void DupBelongsTo(const QString &owner);
void CantPost(const QString &text);
// text is usually the exception's message, details a stack or location line;
// they are joined as given.
void ShowGenericErrorMessage(const QString &text, const QString &details);

int MyMessageDialog(const QString &text, int kind, TaskDialogButtons buttons, const QString &caption = {},
                    const QStringList &buttonCaptions = {});

// MessageService::ShowTaskDialog on the process-wide service; mrCancel
// without one.
int ShowTaskDialog(const MessageRequest &request);

} // namespace zqx
