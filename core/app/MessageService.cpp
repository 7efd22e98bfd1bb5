/*
 * Routes every message through one process-wide MessageService held in an atomic pointer. The free
 * functions fetch it, answer mrCancel when there is none, and otherwise forward. The service
 * builds a complete MessageRequest (caption, icon, buttons) and hands it to the subclass's
 * present(). Task dialogs are refused on blank text, off the main thread or while one is showing,
 * and each refusal is reported to refused(). Classic dialogs use their own caption and icon tables
 * and are refused only off the main thread.
 */
#include "MessageService.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace zqx {

namespace {

// Atomic so any thread can load or replace the service; nothing here deletes it.
std::atomic<MessageService *> g_service{nullptr};

const QString kCaptionPrefix = QStringLiteral("ZQX: ");

// False before a QCoreApplication exists, so every message is refused until the application is
// built.
bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The classic message box names its window after the kind.
QString classicCaption(int kind)
{
    switch (kind) {
    case mtWarning:
        return QStringLiteral("Warning");
    case mtError:
        return QStringLiteral("Error");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Confirmation");
    // mtCustom has no case here, so it gets the application's name like an unknown kind.
    default:
        return QCoreApplication::applicationName();
    }
}

// Differs from kindIcon: confirmation gets the question icon, and mtCustom and unknown kinds get
// none.
MessageIcon classicIcon(int kind)
{
    switch (kind) {
    case mtWarning:
        return MessageIcon::Warning;
    case mtError:
        return MessageIcon::Error;
    case mtInformation:
        return MessageIcon::Information;
    case mtConfirmation:
        return MessageIcon::Question;
    default:
        return MessageIcon::None;
    }
}

// Clears the busy flag however present() ends.
class BusyGuard
{
public:
    // Holds the service's own m_busy by reference. Copying is deleted so a second guard cannot
    // clear the flag early.
    explicit BusyGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyGuard() { m_flag = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    bool &m_flag;
};

} // namespace

// Unlike classicCaption, mtCustom has its own caption, "ZQX: Attention".
QString kindCaption(int kind)
{
    switch (kind) {
    case mtWarning:
        return kCaptionPrefix + QStringLiteral("WARNING");
    case mtError:
        return kCaptionPrefix + QStringLiteral("ERROR");
    case mtInformation:
        return kCaptionPrefix + QStringLiteral("Information");
    case mtConfirmation:
        return kCaptionPrefix + QStringLiteral("Confirmation");
    case mtCustom:
        return kCaptionPrefix + QStringLiteral("Attention");
    default:
        return kCaptionPrefix + QStringLiteral("Message");
    }
}

// Confirmation shows the shield, mtCustom no icon, and an unknown kind falls back to Information.
MessageIcon kindIcon(int kind)
{
    switch (kind) {
    case mtWarning:
        return MessageIcon::Warning;
    case mtError:
        return MessageIcon::Error;
    case mtInformation:
        return MessageIcon::Information;
    case mtConfirmation:
        return MessageIcon::Shield;
    case mtCustom:
        return MessageIcon::None;
    default:
        return MessageIcon::Information;
    }
}

QList<TaskDialogButton> orderedButtons(TaskDialogButtons buttons)
{
    QList<TaskDialogButton> result;
    // The order comes from this list, not from flag values: tcbOk|tcbCancel|tcbYes gives Yes, OK,
    // Cancel.
    for (TaskDialogButton b : {tcbYes, tcbNo, tcbOk, tcbCancel, tcbRetry, tcbClose})
        if (buttons.testFlag(b))
            result << b;
    return result;
}

QString standardButtonCaption(TaskDialogButton button)
{
    switch (button) {
    case tcbOk:
        return QStringLiteral("OK");
    case tcbYes:
        return QStringLiteral("Yes");
    case tcbNo:
        return QStringLiteral("No");
    case tcbCancel:
        return QStringLiteral("Cancel");
    case tcbRetry:
        return QStringLiteral("Retry");
    case tcbClose:
        return QStringLiteral("Close");
    }
    // Reached only for a value outside the enumeration, such as a combination of flags.
    return {};
}

ModalResult buttonResult(TaskDialogButton button)
{
    switch (button) {
    case tcbOk:
        return mrOk;
    case tcbYes:
        return mrYes;
    case tcbNo:
        return mrNo;
    case tcbCancel:
        return mrCancel;
    case tcbRetry:
        return mrRetry;
    case tcbClose:
        return mrClose;
    }
    // Anything outside the enumeration answers mrCancel, like a dismissed dialog.
    return mrCancel;
}

MessageService::~MessageService()
{
    // A service that goes away must not stay reachable.
    MessageService *self = this;
    // Clears the global only while it still points here, so destroying a service that was already
    // replaced leaves the newer one in place.
    g_service.compare_exchange_strong(self, nullptr);
}

// The default reaction is none; a test service can override it to record refusals.
void MessageService::refused(const MessageRequest &, Refusal)
{
}

int MessageService::ZQXTaskDlg(const QString &text, int kind, TaskDialogButtons buttons,
                               const QString &captionSuffix, const QString &title)
{
    MessageRequest request;
    request.style = MessageStyle::TaskDialog;
    request.kind = kind;
    request.text = text;
    request.title = title;
    request.buttons = buttons;
    request.icon = kindIcon(kind);
    // A suffix of "  Saving " gives "ZQX: Saving". A blank suffix gives kindCaption, e.g. "ZQX:
    // ERROR" for mtError.
    const QString suffix = captionSuffix.trimmed();
    request.caption = suffix.isEmpty() ? kindCaption(kind) : kCaptionPrefix + suffix;
    return ShowTaskDialog(request);
}

int MessageService::ShowTaskDialog(const MessageRequest &request)
{
    // Checks run in this order, so blank text is reported as BlankText even off the main thread or
    // while busy.
    if (request.text.trimmed().isEmpty()) {
        refused(request, Refusal::BlankText);
        return mrCancel;
    }
    if (!onMainThread()) {
        refused(request, Refusal::OtherThread);
        return mrCancel;
    }
    // Read and written only after the main-thread check, so only that thread touches the plain
    // bool here.
    if (m_busy) {
        refused(request, Refusal::Busy);
        return mrCancel;
    }
    // The guard lives across present(), so a timer reaching this method during the dialog finds
    // m_busy set.
    BusyGuard busy(m_busy);
    return present(request);
}

int MessageService::MyMessageDialog(const QString &text, int kind, TaskDialogButtons buttons,
                                    const QString &caption, const QStringList &buttonCaptions)
{
    MessageRequest request;
    request.style = MessageStyle::ClassicDialog;
    request.kind = kind;
    request.text = text;
    request.buttons = buttons;
    request.icon = classicIcon(kind);
    request.caption = caption.isEmpty() ? classicCaption(kind) : caption;
    request.buttonCaptions = buttonCaptions;
    // No blank-text or busy test, and m_busy is left alone, so a classic box can be presented
    // while a task dialog is open.
    if (!onMainThread()) {
        refused(request, Refusal::OtherThread);
        return mrCancel;
    }
    return present(request);
}

int ShowTaskDialog(const MessageRequest &request)
{
    MessageService *service = messageService();
    return service ? service->ShowTaskDialog(request) : int(mrCancel);
}

MessageService *messageService()
{
    return g_service.load();
}

void setMessageService(MessageService *service)
{
    g_service.store(service);
}

int ZQXTaskDlg(const QString &text, int kind, TaskDialogButtons buttons, const QString &captionSuffix,
               const QString &title)
{
    MessageService *service = messageService();
    return service ? service->ZQXTaskDlg(text, kind, buttons, captionSuffix, title) : int(mrCancel);
}

void ZQXShowMessage(const QString &text, int kind)
{
    ZQXTaskDlg(text, kind, tcbOk);
}

void ZQXShowMessageT(const QString &text, const QString &title, const QString &kindLetter)
{
    // Only the first character counts, after upper-casing. "error" and "E" both give mtError; an
    // empty letter or "x" returns without showing anything.
    const QString letter = kindLetter.toUpper().left(1);
    int kind = -1;
    if (letter == QLatin1String("C") || letter == QLatin1String("Q"))
        kind = mtConfirmation;
    else if (letter == QLatin1String("E"))
        kind = mtError;
    else if (letter == QLatin1String("I"))
        kind = mtInformation;
    else if (letter == QLatin1String("W"))
        kind = mtWarning;
    if (kind < 0)
        return;
    ZQXTaskDlg(text, kind, tcbOk, QString(), title);
}

void MissingInfoMsg(const QString &text)
{
    ZQXTaskDlg(text, mtInformation, tcbOk, QString(), QStringLiteral("Missing information."));
}

void MissingInfoWithTitle(const QString &text, const QString &title)
{
    // Shown with the error kind and the caller's title, where MissingInfoMsg uses the information
    // kind and a fixed title.
    ZQXTaskDlg(text, mtError, tcbOk, QString(), title);
}

int DeleteAccessDeniedMsg()
{
    // Answers the service's result: mrOk when pressed, mrCancel when refused or without a service.
    return ZQXTaskDlg(QStringLiteral("You do not have delete permission. Talk to your local system administrator "
                                     "or agent. The ability to delete is controlled by the management personnel "
                                     "of your office."),
                      mtWarning, tcbOk, QString(), QStringLiteral("Permission Denied."));
}

int DupPolNumWithTempMsg()
{
    return ZQXTaskDlg(QStringLiteral("Duplicate policy numbers are not allowed. A temporary one will be used. "
                                     "You can replace it with the correct one later."),
                      mtError, tcbOk, QString(), QStringLiteral("Temporary Policy number used."));
}

int DupPolNumNotPermitted()
{
    return ZQXTaskDlg(QStringLiteral("This policy may have been rejected by the database as a duplicate. please "
                                     "check to see if it was actually saved."),
                      mtError, tcbOk, QString(), QStringLiteral("Possible posting error."));
}

void DupBelongsTo(const QString &owner)
{
    ZQXTaskDlg(QStringLiteral("This policy number belongs to ") + owner
                   + QStringLiteral(". Duplicates are not allowed. A temporary one will be assigned."),
               mtError, tcbOk, QString(), QStringLiteral("Duplicate Policy. Temporary number assigned."));
}

void CantPost(const QString &text)
{
    ZQXTaskDlg(text, mtInformation, tcbOk, QString(), QStringLiteral("Can't post."));
}

void ShowGenericErrorMessage(const QString &text, const QString &details)
{
    ZQXTaskDlg(text + details, mtError, tcbOk, QString(), QStringLiteral("Please report this to ZQX."));
}

int MyMessageDialog(const QString &text, int kind, TaskDialogButtons buttons, const QString &caption,
                    const QStringList &buttonCaptions)
{
    MessageService *service = messageService();
    return service ? service->MyMessageDialog(text, kind, buttons, caption, buttonCaptions) : int(mrCancel);
}

} // namespace zqx
