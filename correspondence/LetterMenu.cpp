/*
 * Defines the Print menu's items and carries out one chosen item for the current account.
 * printMenuItems holds the table once, findPrintMenuItem maps a menu object name back to its row,
 * and PrintMenuRunner::run dispatches on the row's kind. Letter, blank-letter and memo runs save a
 * body first. handOver then packs that state with the context into a hand-off request, and an
 * audit entry is written only after the hand-off reports done. The lender page and the single
 * label leave through the caller's callbacks instead.
 */
#include "correspondence/LetterMenu.h"

#include "correspondence/HandOffFiles.h"

#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"

namespace zqx::correspondence {

namespace {

using K = PrintItemKind;

// Submenu captions: items that share one of these texts are grouped under it, while an empty
// string puts an item on the Print menu itself.
const char kCancellation[] = "Cancellation Letters";
const char kCover[] = "Policy / Dec Page Cover Letters";
const char kWelcome[] = "Welcome Letters";
const char kAuto[] = "Auto Policy Letters";
const char kFire[] = "Fire Policy Letters";
const char kLife[] = "Life Policy Letters";
const char kCommercial[] = "Commercial Policy Letters";
const char kBoat[] = "Boat Policy Letters";

} // namespace

const QList<PrintMenuItem> &printMenuItems()
{
    // Built once on first call and kept for the program's lifetime, so findPrintMenuItem can hand
    // out pointers into it. Fields run objectName, caption, submenu, kind, code, history, hint. An
    // empty history, as for 10017, 10018 and 10024, means run writes no audit entry. Code is 0 for
    // every item that is not a letter or the lender page.
    static const QList<PrintMenuItem> items{
        {"mnuFilePrintInterOfficeMemo1", "Inter-Office &Memo", "", K::Memo, 0, "Memo", ""},
        {"mnuFilePrintBlankLetter1", "&Blank Letter to this client", "", K::BlankLetter, 0, "Created blank letter.", ""},
        {"mnuFilePrintAccountReviewRequestLetter1", "&Account Review Request Letter", "", K::Letter, 10012,
         "Asked for account review.", ""},
        {"mnuProspectInitialContactFollowup", "Initial Prospect Contact Follow up", "", K::Letter, 10014,
         "Initial prospect follow up letter.", ""},
        {"CancellationAlertmonthlypay1", "Cance&llation Warning  - No policy list", kCancellation, K::Letter, 10005,
         "Cancellation Alert, monthly pay.", ""},
        {"CancellationAlert1", "&Cancellation Warning  -  Include policy Listed", kCancellation, K::Letter, 10007,
         "Cancellation Alert.", ""},
        {"mnuFilePrintReinstatementInstructions", "Reinstatment Instructions (Monthly Pay)", kCancellation, K::Letter,
         10006, "Non-pay reinstatement instructions.", ""},
        {"mnuFilePrintConfirmRequesttoCancel1", "Con&firm Customer Request to Cancel)", kCancellation, K::Letter,
         10019, "Confirm client's cancellation request.", ""},
        {"DecPageCoverAgentMailed1", "Policy &Dec Page   -   Agent Mailed", kCover, K::Letter, 10017, "", ""},
        {"PolicyDecPageCompanyMailed1", "Policy D&ec Page   -  Company Mailed", kCover, K::Letter, 10018, "", ""},
        {"PolicyCoverAgentMailed1", "P&olicy Issued - Agent Mailed", kCover, K::Letter, 10015,
         "Policy Cover letter - Agent mailed.", ""},
        {"PolicyThanksCompanyMailed1", "&Policy Issued - Company Mailed", kCover, K::Letter, 10016,
         "New policy cover letter.", ""},
        {"IssuedWrongWarning1", "Policy &Wrong - Company Mailed", kCover, K::Letter, 10013,
         "Notice of policy issued wrong.", ""},
        {"mnuFilePrintWelcomeNewClient1", "Welcome &New Client", kWelcome, K::Letter, 10010, "Welcome new client.", ""},
        {"mnuFilePrintTransferClientWelcomeLetter1", "Welcome &Transfer Client", kWelcome, K::Letter, 10009,
         "Welcome transfer client.", ""},
        {"QuoteCoverLetter1", "Quote Cover Letter", "", K::Letter, 10024, "", ""},
        {"mnuFilePrintClaimAcknowledgmentLetter1", "Claim Acknowledgment Letter", "", K::Letter, 10021,
         "Claim Fault Confirmation.", ""},
        {"mnuFilePrintReferralAcknowledgment1", "Referral Thank you letter", "", K::Letter, 10003,
         "Referral acknowledgment letter.", ""},
        {"MissingInfoInspection1", "Missing Info/Inspection", kAuto, K::Letter, 10002,
         "Auto inspection requested. Missing Info.", ""},
        {"ConfirmPreferedEligibility1", "Confirm Prefered Eligibility", kAuto, K::Letter, 10011,
         "Confirm preferred driver eligibility.", ""},
        {"FirePolicyCoverLetterSummary1", "Fire Policy Cover Letter / Summary", kFire, K::Letter, 10001,
         "Fire policy cover letter.", ""},
        {"LienholderPaymentInstructions1", "Lienholder Payment Instructions", kFire, K::LenderPage, 10025, "",
         "Your customer should send this to his/her lender."},
        {"Physicalexamhasbeenscheduled1", "Physical exam has been scheduled", kLife, K::Letter, 10020,
         "Physical exam has been scheduled.", ""},
        {"Auditmustbedone1", "&Audit must be done", kCommercial, K::Letter, 10022, "Commercial audit must be done.", ""},
        {"AuditQuestionnaire2", "Audit &Questionnaire", kCommercial, K::Letter, 10023, "Commercial Audit Questionnaire.",
         ""},
        {"CoastGuardInspectionRequired1", "Inspection Required", kBoat, K::Letter, 10004,
         "Coast Guard Inspection Required.", ""},
        {"mnuFilePrintSingleLabel1", "&Single Label", "", K::SingleLabel, 0, "", ""},
    };
    return items;
}

const PrintMenuItem *findPrintMenuItem(const QString &objectName)
{
    // Linear search on the exact, case-sensitive object name. The returned pointer stays valid
    // because the list is static, and nullptr means no item has that name.
    for (const PrintMenuItem &item : printMenuItems())
        if (objectName == QLatin1String(item.objectName))
            return &item;
    return nullptr;
}

std::array<QString, 4> squeezeLabel(const LetterAccount &a)
{
    // Five candidates in print order. Each part is trimmed, and so is the joined name, so a
    // missing first name leaves just the last name.
    QString l[5] = {a.entityName.trimmed(), (a.firstName.trimmed() + QLatin1Char(' ') + a.lastName.trimmed()).trimmed(),
                    a.address1.trimmed(), a.address2.trimmed(),
                    (a.city.trimmed() + QStringLiteral(", ") + a.state.trimmed() + QStringLiteral("   ")
                     + a.zip.trimmed())
                        .trimmed()};
    // With entity, name and Address1 all present, five lines would compete for four, so Address2
    // is folded onto the Address1 line and its own slot is cleared. Example: Acme / Jo Lee / 1
    // Main / Ste 2 / Tulsa, OK   74101 prints as Acme, Jo Lee, 1 Main Ste 2, then the city line.
    if (!l[0].isEmpty() && !l[1].isEmpty() && !l[2].isEmpty()) {
        if (!l[3].isEmpty())
            l[2] += QLatin1Char(' ') + l[3];
        l[3].clear();
    }
    // Close up from an empty line: every later line moves up one place and
    // the last is emptied, so nothing is printed twice; a line with nothing
    // after it stays empty.
    auto anyAfter = [&](int from) {
        for (int i = from + 1; i < 5; ++i)
            if (!l[i].isEmpty())
                return true;
        return false;
    };
    // Only the first three slots are closed up here; an empty fourth slot takes the fifth just
    // below. Example with no entity and no Address2: Jo Lee, 1 Main and the city line end in slots
    // 0 to 2, and slot 3 stays empty.
    for (int from = 0; from < 3; ++from)
        while (l[from].isEmpty() && anyAfter(from)) {
            for (int i = from; i < 4; ++i)
                l[i] = l[i + 1];
            l[4].clear();
        }
    if (l[3].isEmpty())
        l[3] = l[4];
    if (l[3] == l[4])
        l[4].clear();
    // A fourth line that merely repeats the third is blanked. Only slots 0 to 3 are returned, so
    // the fifth serves just as the source for the fourth.
    if (l[2] == l[3])
        l[3].clear();
    return {l[0], l[1], l[2], l[3]};
}

PrintMenuRunner::PrintMenuRunner(PrintMenuContext context)
    : m_context(std::move(context))
{
}

// Reads TaskGlobals.ActivityLogNote, so the note must already be set when this runs. The whole
// result is kept in lastHandOff, and only its done flag is returned.
bool PrintMenuRunner::handOver(int kind)
{
    HandOffRequest request;
    request.kind = kind;
    request.account = m_context.letters.account;
    request.note = TaskGlobals.ActivityLogNote;
    request.dataPath = m_context.dataPath;
    request.dbHost = m_context.dbHost;
    request.lettersRight = m_context.lettersRight;
    request.today = m_context.letters.today;
    lastHandOff = handOff.SetWPCommands(request);
    return lastHandOff.done;
}

void PrintMenuRunner::audit(const QString &group, const QString &description)
{
    if (description.isEmpty())
        return;
    LogUserHistory(m_context.letters.connectionName, m_context.userCode, group, description,
                   m_context.letters.account.key);
}

bool PrintMenuRunner::run(const PrintMenuItem &item)
{
    const QString history = QLatin1String(item.history);
    const LetterAccount &a = m_context.letters.account;
    switch (item.kind) {
    case PrintItemKind::Letter: {
        if (!m_context.lettersRight) {
            // Asked before the letter's questions, so no one answers them in vain.
            taskHelperHooks().PermissionDenied();
            return false;
        }
        // BuildLetterBodyByIndex asks the letter's questions, writes the body and sets the note.
        // Its false (cancelled, refused or no body) stops the run before any hand-off or audit.
        LetterLibrary library(m_context.letters);
        if (!library.BuildLetterBodyByIndex(item.code))
            return false;
        if (!handOver(KindLetter))
            return false;
        // Audited only after the hand-off reports done, so a failed hand-off leaves no history
        // entry.
        audit(QStringLiteral("Letter"), history);
        return true;
    }
    case PrintItemKind::LenderPage: {
        // No rights check and no hand-off: the library shows the page through the copied
        // showLenderPage callback, and 10025 writes no body, so this branch always returns false
        // and writes no audit.
        LetterLibrary library(m_context.letters);
        library.showLenderPage = showLenderPage;
        library.BuildLetterBodyByIndex(item.code);
        return false;
    }
    case PrintItemKind::BlankLetter:
        if (!m_context.lettersRight) {
            taskHelperHooks().PermissionDenied();
            return false;
        }
        // A blank letter is a body of one empty paragraph. The note is set after SaveIt and before
        // handOver, which reads it.
        if (!SaveIt({QString()}))
            return false;
        TaskGlobals.ActivityLogNote = QStringLiteral("Blank Letter");
        if (!handOver(KindLetter))
            return false;
        audit(QStringLiteral("Letter"), history);
        return true;
    case PrintItemKind::Memo: {
        if (!m_context.lettersRight) {
            taskHelperHooks().PermissionDenied();
            return false;
        }
        // The memo saves an empty body, then writes the subject file holding last name, comma,
        // first name (e.g. "Lee, Jo") into the user data directory. It does not set
        // ActivityLogNote, so the request carries whatever the note already holds.
        if (!SaveIt({QString()}))
            return false;
        QString error;
        if (!writeWholeFile(paths::userDataDir() + QLatin1String(SubjectFileName),
                            linesText({a.lastName + QStringLiteral(", ") + a.firstName}), &error)) {
            ZQXTaskDlg(QStringLiteral("Unable to save the letter file.\n") + error, mtError, tcbOk);
            return false;
        }
        if (!handOver(KindMemo))
            return false;
        audit(QStringLiteral("Interoffice Memo"), history);
        return true;
    }
    case PrintItemKind::SingleLabel: {
        // No rights check here. An unset printLabel callback counts as a failed print and shows
        // the same error.
        const std::array<QString, 4> lines = squeezeLabel(a);
        if (!printLabel || !printLabel(lines)) {
            ZQXTaskDlg(QStringLiteral("Error executing Single Lable program."), mtError, tcbOk);
            return false;
        }
        return true;
    }
    }
    // Reached only by a kind value outside the five enumerators, since each of them returns inside
    // the switch.
    return false;
}

} // namespace zqx::correspondence
