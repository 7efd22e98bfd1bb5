/*
 * Sends e-mail for the current account and its members. The account field's buttons send either a
 * blank message or a canned letter chosen from a menu built from kLetterItems.
 * CreateBodyOfEmailMessage dispatches on the chosen item's tag, either straight to compose or to
 * helpers that first gather values such as lapse dates, ticked policies, an amount due or a fire
 * policy. A written letter is read back and wrapped with the account salutation. The message goes
 * to the desktop client through sendMailMAPI when the sender setting is "Default", otherwise to
 * SendZQX_eMail, and each successful handoff ends in logContact.
 */
#include "accounts/ui/AccountEmail.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/PromptService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "core/app/TraceLog.h"
#include "correspondence/CorrespondenceServices.h"
#include "policies/PolicyServices.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

namespace zqx::accounts {

namespace {

// One entry of the letters menu; `&` in the text marks the keyboard accelerator.
struct LetterItem
{
    // CreateBodyOfEmailMessage switches on this value, and it also forms the action's object name
    // "mnuLetterN" that letterAction looks up.
    int tag;
    const char *text;
    const char *group; // the submenu, or null
};

// Table order is menu order, and each group's submenu is added when its first item is met. So the
// five submenus follow the fifteen top-level items in first-seen order: Auto, Fire, Life,
// Commercial, Boat.
const LetterItem kLetterItems[] = {
    {1, "&Account Review Request", nullptr},
    {2, "Cance&llation Warning  -  Monthly or Standard Bill with Amt. Due", nullptr},
    {3, "&Cancellation Warning  -  Specific Policy(ies)", nullptr},
    {4, "Cancellation - Monthly Pay Reinstate Instructions with Amt. Due", nullptr},
    {5, "Cancellation - Standard Bill Reinstate Instructions with Amt. Due", nullptr},
    {6, "Claim Acknowledgment Letter", nullptr},
    {7, "Con&firm Their Request to Cancel", nullptr},
    {8, "Policy &Dec Page   -   Agent Mailed", nullptr},
    {9, "Policy D&ec Page   -  Company Mailed", nullptr},
    {10, "P&olicy Issued - Agent Mailed", nullptr},
    {11, "&Policy Issued - Company Mailed", nullptr},
    {12, "Policy &Wrong - Company Mailed", nullptr},
    {13, "Referral Ac&knowledgment", nullptr},
    {14, "Welcome &New Client", nullptr},
    {15, "Welcome &Transfer Client", nullptr},
    {16, "Missing Info/Inspection", "Auto Specific Letters"},
    {17, "Confirm Temporary Dual Coverage", "Auto Specific Letters"},
    {18, "Confirm Prefered Eligibility", "Auto Specific Letters"},
    {19, "Fire Policy Cover Letter / Summary", "Fire Specific Letters"},
    {20, "Lienholder Payment Instructions", "Fire Specific Letters"},
    {21, "Physical exam has been scheduled", "Life Specific Letters"},
    {22, "&Audit must be done", "Commercial Specific Letters"},
    {23, "Audit &Questionnaire", "Commercial Specific Letters"},
    {24, "&Proposal Letter", "Commercial Specific Letters"},
    {25, "Inspection Required", "Boat Specific Letters"},
};

// Shared by the desktop-client failure paths of both the account and the member sends.
const char kNoMailProgram[] = "An error occured while trying to launch your email program.";

// Nothing was sent, so nothing is logged as sent.
void reportProgramNotStarted(int error)
{
    // The log keeps the raw error number, while the dialog shows its qt_error_string text.
    WriteLog(QStringLiteral("ZQX_eMail not started: error %1").arg(error));
    ZQXTaskDlg(QStringLiteral("The e-mail program could not be started: ") + qt_error_string(error)
                   + QStringLiteral("\n\nNothing was sent."),
               mtError, tcbOk, QString(), QStringLiteral("Can't send."));
}

// Trims first, so whitespace-only text also yields the fallback; e.g. "  " with "it lapses," gives
// "it lapses,".
QString trimmedOr(const QString &text, const QString &fallback)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? fallback : t;
}

} // namespace

// The menu is built before the hooks are set. startProgram gets no default here, so a caller must
// set it before the non-default sender path is used.
AccountEmail::AccountEmail(DataModule &dm, QWidget *menuParent)
    : QObject(menuParent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("AccountEmail"));
    buildLettersMenu(menuParent);
    // Blocks in exec at the mouse position; the result is the triggered action, or null when the
    // menu is closed.
    popupLetters = [](QMenu &menu) { return menu.exec(QCursor::pos()); };
    sendMailMAPI = [](const QString &subject, const QString &body, const QString &address, const QString &name) {
        return SendMailMAPI(subject, body, QString(), address, name, QString(), QString());
    };
    // A local loop quits after `ms`. Timers and painting keep running, but user input is not
    // processed during the wait.
    pause = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    };
    // The dialog is parented to menuParent. The bool result, not `answer`, is what tells OK from
    // cancel.
    inputBox = [menuParent](const QString &caption, const QString &prompt, QString &answer) {
        bool ok = false;
        answer = QInputDialog::getText(menuParent, caption, prompt, QLineEdit::Normal, QString(), &ok);
        return ok;
    };
}

AccountEmail::~AccountEmail()
{
    delete m_letters;
}

void AccountEmail::buildLettersMenu(QWidget *parent)
{
    // Parented to the constructor's widget, but the destructor deletes it explicitly.
    m_letters = new QMenu(parent);
    m_letters->setObjectName(QStringLiteral("mnuLetters"));
    // Maps a group name to its submenu so that each distinct group gets exactly one submenu.
    QMap<QString, QMenu *> groups;
    for (const LetterItem &item : kLetterItems) {
        QMenu *menu = m_letters;
        if (item.group) {
            const QString group = QLatin1String(item.group);
            menu = groups.value(group);
            if (!menu) {
                menu = m_letters->addMenu(group);
                groups.insert(group, menu);
            }
        }
        // Each action belongs to its menu or submenu, and all submenus are children of m_letters.
        QAction *action = menu->addAction(QLatin1String(item.text));
        // The click handler reads this data back; a triggered action with no valid data is
        // ignored.
        action->setData(item.tag);
        action->setObjectName(QStringLiteral("mnuLetter%1").arg(item.tag));
    }
}

QAction *AccountEmail::letterAction(int tag) const
{
    // findChild searches recursively by default, so actions inside submenus are found too. Tags
    // not in the table give null.
    return m_letters->findChild<QAction *>(QStringLiteral("mnuLetter%1").arg(tag));
}

QString AccountEmail::accountKey() const
{
    // The household row's PK_ID as decimal text; this becomes Session.CurrentAccountKey.
    return QString::number(m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger());
}

QString AccountEmail::accountText(const char *field) const
{
    // A missing field yields an empty string rather than failing.
    const DatasetField *f = m_dm.qHousehold->findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

void AccountEmail::logContact(const QString &member, const QString &event)
{
    // Carries the current note and event into the log request and also stores the event in Session
    // before the dialog opens. `member` is empty for account-level sends.
    ActivityLogRequest request;
    request.notes = TaskGlobals.ActivityLogNote;
    request.member = member;
    request.event = event;
    Session.ActivityLogEvent = event;
    taskHelperHooks().openActivityLog(request);
}

void AccountEmail::cxBtnEdEmailPropertiesButtonClick(int button, const QString &recipient)
{
    // Set before anything else, and later passed as the account key to SendZQX_eMail.
    Session.CurrentAccountKey = accountKey();
    const QString subject = AccountEmailRules::AccountSubject();
    TaskGlobals.ActivityLogContext = QStringLiteral("EMAIL");
    // A blank e-mail never carries the note of an earlier letter.
    TaskGlobals.ActivityLogNote.clear();

    // A single space is the body of a blank e-mail; any button other than 1 sends one.
    QString body = QStringLiteral(" ");
    if (button == 1) {
        // With no popup hook set, the result counts as no choice.
        QAction *chosen = popupLetters ? popupLetters(*m_letters) : nullptr;
        // The menu is gone before the letter's own dialogs come up.
        QApplication::processEvents();
        // Closing the menu or triggering an action without data returns before anything is sent or
        // logged.
        if (!chosen || !chosen->data().isValid())
            return;
        const LetterOutcome outcome = CreateBodyOfEmailMessage(chosen->data().toInt());
        if (outcome == LetterOutcome::Stopped)
            return;
        // Only Written reads the body file; NoLetter passes an empty letter, so the body comes
        // from the salutation alone.
        const QString letter = outcome == LetterOutcome::Written ? AccountEmailRules::ReadBodyFile() : QString();
        body = AccountEmailRules::LetterEmailBody(accountText("SALUTATION"), letter);
    }

    // The setting must equal "Default" exactly; any other value uses the outside program.
    if (Settings.EmailSenderSetting == QLatin1String("Default")) {
        if (sendMailMAPI(subject, body, recipient, QString()) != SUCCESS_SUCCESS) {
            ZQXTaskDlg(QLatin1String(kNoMailProgram), mtError, tcbOk);
            return;
        }
        // Both paths wait before opening the activity log: 2700 ms here, 3500 ms for the outside
        // program.
        pause(2700);
    } else {
        const int error = AccountEmailRules::SendZQX_eMail(Session.CurrentAccountKey, recipient, body, QString(),
                                                           subject, startProgram);
        // A nonzero code means the program was not started, so the error is reported and no
        // contact is logged.
        if (error != 0) {
            reportProgramNotStarted(error);
            return;
        }
        pause(3500);
    }
    // Reached only after a successful handoff.
    logContact(QString(), QStringLiteral("e-mail Letter sent"));
}

AccountEmail::LetterOutcome AccountEmail::compose(CannedLetter letter, const LetterArguments &arguments)
{
    // Any service result other than Done becomes Stopped, so nothing is sent.
    return correspondenceServices().composeLetter(letter, arguments) == ServiceResult::Done ? LetterOutcome::Written
                                                                                            : LetterOutcome::Stopped;
}

AccountEmail::LetterOutcome AccountEmail::lapseLetter(int tag)
{
    LapseAlertValues values;
    if (policyServices().lapseAlert(values) != ServiceResult::Done)
        return LetterOutcome::Stopped;
    // An empty amount stops silently with a beep; no message is shown.
    if (values.amountDue.trimmed().isEmpty()) {
        QApplication::beep();
        return LetterOutcome::Stopped;
    }
    LetterArguments arguments;
    // Tag 2 replaces blank dates with fallback phrases and passes the amount untrimmed. Tag 4
    // trims all three values, so blanks stay empty.
    if (tag == 2) {
        arguments.cancellationText = trimmedOr(values.cancellationDate, QStringLiteral("on the expiration date"));
        arguments.dueText = trimmedOr(values.dueDate, QStringLiteral("it lapses,"));
        arguments.amountText = values.amountDue;
        return compose(CannedLetter::MonthlyAccountLapsAlert, arguments);
    }
    arguments.cancellationText = values.cancellationDate.trimmed();
    arguments.dueText = values.dueDate.trimmed();
    arguments.amountText = values.amountDue.trimmed();
    return compose(CannedLetter::MonthlyPayReinstate, arguments);
}

AccountEmail::LetterOutcome AccountEmail::pickedPolicyLetter(int tag)
{
    // The ticked indices refer to this list, built from the active policies in qPolSum.
    const QStringList lines = AccountEmailRules::PolicyPickLines(AccountEmailRules::ActivePolicies(*m_dm.qPolSum));
    ChoiceRequest request;
    request.caption = QStringLiteral("Cancellation Warning.");
    // The caption stays the same for tags 3, 5 and 7; only the prompt differs.
    request.prompt = tag == 3 ? QStringLiteral("Check the cancelling policies to include in this letter.")
                              : QStringLiteral("Check the policies to try and reinstate.");
    request.items = lines;
    request.multiple = true;
    const ChoiceAnswer answer = SelectChoice(request);
    if (answer.result != mrOk)
        return LetterOutcome::Stopped;
    LetterArguments arguments;
    // Ticked indices outside the list are dropped rather than trusted.
    for (int i : answer.ticked)
        if (i >= 0 && i < lines.size())
            arguments.policies << lines.at(i);
    // Tag 7 needs no amount, so it composes right after the policy pick.
    if (tag == 7)
        return compose(CannedLetter::CanRequest, arguments);

    QString typed;
    // A missing hook or a cancelled box is treated as an empty entry.
    if (!inputBox || !inputBox(QStringLiteral("Enter Amount Due"), QStringLiteral("Amount Due (ie: 450.24)"), typed))
        typed.clear();
    arguments.amountText = AccountEmailRules::AmountDueText(typed);
    // An unusable amount stops the letter; only tag 3 tells the user, while tag 5 stops without a
    // message.
    if (arguments.amountText.isEmpty()) {
        if (tag == 3)
            ZQXShowMessage(QStringLiteral("Amount due missing."), mtInformation);
        return LetterOutcome::Stopped;
    }
    return compose(tag == 3 ? CannedLetter::TIMEFLIES : CannedLetter::LapseReinstate, arguments);
}

AccountEmail::LetterOutcome AccountEmail::fireLetter()
{
    // Two separate checks give two different messages: no fire policy at all, or none listed in
    // the summary.
    const qint64 key = m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger();
    if (!AccountEmailRules::HasFirePolicy(m_dm.IBCConnection1, key)) {
        ZQXShowMessage(QStringLiteral("No Fire policies."), mtInformation);
        return LetterOutcome::Stopped;
    }
    const QList<SummaryPolicy> policies = AccountEmailRules::FirePolicies(m_dm.IBCConnection1, key);
    if (policies.isEmpty()) {
        ZQXShowMessage(QStringLiteral("No fire policies have been entered for this account."), mtInformation);
        return LetterOutcome::Stopped;
    }
    ChoiceRequest request;
    request.caption = QStringLiteral("Fire policy cover letter.");
    request.prompt = QStringLiteral("Please select.");
    for (const SummaryPolicy &p : policies)
        request.items << p.risk + QStringLiteral("  =  Policy: ") + p.polNum;
    const ChoiceAnswer answer = SelectChoice(request);
    // The selected index is checked against the list before use.
    if (answer.result != mrOk || answer.selected < 0 || answer.selected >= policies.size())
        return LetterOutcome::Stopped;
    LetterArguments arguments;
    arguments.policyNumber = policies.at(answer.selected).polNum;
    return compose(CannedLetter::FirePolCover, arguments);
}

AccountEmail::LetterOutcome AccountEmail::CreateBodyOfEmailMessage(int tag)
{
    // An exception from any letter routine is shown in an error dialog and turned into Stopped.
    try {
        LetterArguments arguments;
        // Tags 17, 20 and 24 have no letter routine and return NoLetter; any tag not listed
        // returns Stopped.
        switch (tag) {
        case 1:
            return compose(CannedLetter::AskForReview, arguments);
        case 2:
        case 4:
            return lapseLetter(tag);
        case 3:
        case 5:
        case 7:
            return pickedPolicyLetter(tag);
        case 6:
            return compose(CannedLetter::BCONotified, arguments);
        case 8:
        case 9:
            // Tags 8 and 10 pick the agent as mailer, and tags 9 and 11 the company.
            arguments.mailer = tag == 8 ? QStringLiteral("AGENT") : QStringLiteral("COMPANY");
            return compose(CannedLetter::NewDecPage, arguments);
        case 10:
        case 11: {
            arguments.mailer = tag == 10 ? QStringLiteral("AGENT") : QStringLiteral("COMPANY");
            QStringList risks;
            for (const SummaryPolicy &p : AccountEmailRules::ActivePolicies(*m_dm.qPolSum))
                risks << p.risk;
            // The risks of the active policies, one per line.
            arguments.risks = risks.join(QLatin1Char('\n'));
            return compose(CannedLetter::NewPolicy, arguments);
        }
        case 12:
            arguments.vehicleConcerned =
                AccountEmailRules::MentionsVehicle(AccountEmailRules::ActivePolicies(*m_dm.qPolSum));
            return compose(CannedLetter::IssuedWrong, arguments);
        case 13:
            return compose(CannedLetter::REFERRAL, arguments);
        case 14:
            arguments.firstName = accountText("FIRSTNAME");
            return compose(CannedLetter::WelcomeNewClient, arguments);
        case 15:
            return compose(CannedLetter::WelcomeTransfer, arguments);
        case 16:
            // Only tag 16 checks for an auto policy first; tags 17 and 18 do not.
            if (!AccountEmailRules::HasAutoPolicy(m_dm.IBCConnection1,
                                                  m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger())) {
                ZQXShowMessage(QStringLiteral("No autos."), mtInformation);
                return LetterOutcome::Stopped;
            }
            return compose(CannedLetter::Auto_MissingInfo, arguments);
        case 18:
            return compose(CannedLetter::ConfirmPreferedOK, arguments);
        case 19:
            return fireLetter();
        case 21:
            return compose(CannedLetter::PhysicalExam, arguments);
        case 22:
            return compose(CannedLetter::CommercialAuditRequired, arguments);
        case 23:
            return compose(CannedLetter::CommercialAuditQuestionnaire, arguments);
        case 25:
            return compose(CannedLetter::BoatInspection, arguments);
        case 17:
        case 20:
        case 24:
            return LetterOutcome::NoLetter;
        default:
            return LetterOutcome::Stopped;
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return LetterOutcome::Stopped;
    }
}

void AccountEmail::memberEmailClick(int memberRow)
{
    Dataset &members = *m_dm.qMembers;
    Session.CurrentAccountKey = accountKey();
    // Returns empty when the field is missing or the row is outside the fetched rows.
    auto textAt = [&](const char *name) {
        const DatasetField *f = members.findField(QLatin1String(name));
        return f && memberRow >= 0 && memberRow < members.fetchedRowCount()
                   ? members.valueAt(memberRow, f->index()).toString()
                   : QString();
    };
    const QString address = textAt("EMAIL").trimmed();
    // A blank address stops before any note is cleared or anything is sent.
    if (address.isEmpty()) {
        ZQXShowMessage(QStringLiteral("No e-mail address."), mtInformation);
        return;
    }
    // Built even when parts are missing, so it can be just a single space.
    const QString name = textAt("FIRSTNAME") + QLatin1Char(' ') + textAt("LASTNAME");
    TaskGlobals.ActivityLogNote.clear();
    // The outside program gets an empty body and the account subject, and no pause comes before
    // the log.
    if (Settings.EmailSenderSetting != QLatin1String("Default")) {
        const int error = AccountEmailRules::SendZQX_eMail(Session.CurrentAccountKey, address, QString(), QString(),
                                                           AccountEmailRules::AccountSubject(), startProgram);
        if (error != 0) {
            reportProgramNotStarted(error);
            return;
        }
        logContact(name, QStringLiteral("Email sent"));
        return;
    }
    // The desktop client gets the member subject, a one-space body and the member's name, then
    // waits 2500 ms before the log.
    if (sendMailMAPI(AccountEmailRules::MemberMailSubject(), QStringLiteral(" "), address, name) != SUCCESS_SUCCESS) {
        ZQXTaskDlg(QLatin1String(kNoMailProgram), mtError, tcbOk, QString(), QStringLiteral("Can't send."));
        return;
    }
    pause(2500);
    logContact(name, QStringLiteral("Email sent"));
}

} // namespace zqx::accounts
