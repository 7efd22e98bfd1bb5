/*
 * Composes the text of the agency's form letters for the current account and hands each one to
 * saving and the activity log. BuildLetterBodyByIndex passes a numeric letter code to compose.
 * compose sends codes that need prompts or lookups to their own methods, and sends the rest to
 * fixedLetter's table of canned paragraphs. Each builder returns a ComposedLetter of lines plus an
 * activity note, or nothing when the user cancels or data is incomplete. Queries use the
 * connection name and account key held in m_context and throw Error on failure. Code 10025 builds
 * a LenderPage and passes it to the showLenderPage callback instead of returning a letter.
 */
#include "correspondence/LetterLibrary.h"

#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterParagraphs.h"
#include "correspondence/LetterPrompts.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Money.h"
#include "core/app/PromptService.h"
#include "accounts/TaskHelpers.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::correspondence {

namespace P = paragraphs;

namespace {

ComposedLetter letter(QStringList lines, QString note)
{
    return ComposedLetter{std::move(lines), std::move(note)};
}

// Binding is left to the caller so that queries with several parameters can share this helper;
// execOrThrow then runs the query.
QSqlQuery prepared(const QString &connectionName, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    return q;
}

void execOrThrow(QSqlQuery &q)
{
    if (!q.exec())
        throw Error(q.lastError().text());
}

// letterDate returns empty text for an invalid date, so a null date reads as the fallback phrase,
// for example "the due date".
QString dateOr(const QDate &date, const QString &fallback)
{
    const QString text = letterDate(date);
    return text.isEmpty() ? fallback : text;
}

} // namespace

// Only ASCII 0-9 pass. Empty text returns true, because the loop finds nothing to reject.
bool IsAllDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Dollar signs and commas are stripped before parsing, so "$250,000" parses as 250000. Empty,
// unparsable or negative amounts give nullopt, which fireCoverLetter counts as missing.
std::optional<QString> coverageAmount(const QString &stored)
{
    QString t = stored.trimmed();
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(','));
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<Money> money = Money::parse(t);
    if (!money || money->cents() < 0)
        return std::nullopt;
    // Negatives were rejected above, so adding 50 rounds halves up. For example, 123450 cents
    // becomes 123500 / 100 = 1235, and 123449 cents becomes 1234.
    const qint64 dollars = (money->cents() + 50) / 100; // half away from zero
    // The US English locale groups thousands with commas whatever the system locale is, so 1235
    // prints as "$1,235".
    return QLatin1Char('$') + QLocale(QLocale::English, QLocale::UnitedStates).toString(dollars);
}

LetterLibrary::LetterLibrary(LetterContext context)
    : m_context(std::move(context))
{
}

// The letter is saved first, and the global activity-log note is set only after SaveIt succeeds. A
// cancelled compose or a failed save leaves the previous note in place. Code 10025 always yields
// false here because compose returns nothing for it.
bool LetterLibrary::BuildLetterBodyByIndex(int code)
{
    const std::optional<ComposedLetter> composed = compose(code);
    if (!composed)
        return false;
    if (!SaveIt(composed->lines))
        return false;
    TaskGlobals.ActivityLogNote = composed->note;
    return true;
}

// Codes listed here need user input or database lookups. Any other code goes to fixedLetter,
// including codes that exist in neither table.
std::optional<ComposedLetter> LetterLibrary::compose(int code)
{
    switch (code) {
    case 10001:
        return fireLetter();
    case 10002:
        return autoMissingInfo();
    case 10003:
        return referral();
    case 10005:
        return lapseWarning();
    case 10006:
        return reinstatementInstructions();
    case 10007:
        return cancellationWarning();
    case 10008:
        return reinstatementOffer();
    case 10019:
        return confirmCancelRequest();
    case 10020:
        return physicalExam();
    case 10021:
        return claimAcknowledgment();
    case 10023:
        return auditQuestionnaire();
    case 10025:
        lienholderInstructions();
        return std::nullopt;
    default:
        return fixedLetter(code);
    }
}

// Handles the codes that need no prompt: each pairs paragraph text from P with a fixed note.
// withProof puts the state's proof-of-insurance paragraph right after the opening, and only when
// the account has autos.
std::optional<ComposedLetter> LetterLibrary::fixedLetter(int code)
{
    const bool autos = m_context.account.hasAutos();
    const QString proof = P::proofOfInsurance(m_context.agent.State);
    auto withProof = [&](const QString &opening) {
        QStringList lines{opening};
        if (autos)
            lines << proof;
        lines << QString() << P::policyIsMultiPage() << QString() << P::pleasedToHaveYou();
        return lines;
    };
    const QString issuedNote =
        QStringLiteral("Informed that new policy documents would be mailed. Explained what to do with paperwork when it "
                       "arrives.");
    switch (code) {
    case 10004:
        return letter(P::boatInspection(), QStringLiteral("Requested a marine inspection. Informed that it is "
                                                          "required before policy can issue."));
    case 10009:
        return letter(P::welcomeTransfer(), QStringLiteral("Letter welcoming this transfer client to my agency."));
    case 10010:
        return letter(P::welcomeNewClient(), QStringLiteral("Letter welcoming this new client to my agency."));
    case 10011:
        return letter(P::confirmPreferred(),
                      QStringLiteral("Asked about driving record to see if they qualify for better rates."));
    case 10012:
        return letter(P::accountReview(),
                      QStringLiteral("Explained the importance of an Account Review, and asked for appointment to "
                                     "review insurance limits to see if their assets are adequately covered. "
                                     "Indicated we would review possible new discounts."));
    case 10013: {
        // Follows the withProof layout, but a blank line and the corrections paragraph sit between
        // the opening and the proof paragraph.
        QStringList lines{P::issuedWrongOpening(), QString(), P::issuedWrongCorrections()};
        if (autos)
            lines << proof;
        lines << QString() << P::policyIsMultiPage() << QString() << P::pleasedToHaveYou();
        return letter(lines, QStringLiteral("Notified that policy was mailed with errors and correction would "
                                            "follow.  Gave instructions on what to do with paperwork."));
    }
    case 10014:
        // The draft warning is shown before the letter is returned, and its result is not read.
        ZQXTaskDlg(QStringLiteral("This is a draft. Proofread and modify to suit your situation before sending!\n\n"
                                  "NOTE: You may need/want to delete one or more of the paragraphs."),
                   mtWarning, tcbOk, QStringLiteral("DRAFT"), QStringLiteral("IMPORTANT WARNING"));
        return letter(P::initialProspectFollowUp(), QStringLiteral("Initial follow-up letter."));
    case 10015:
        return letter(withProof(P::agentMailedOpening()), issuedNote);
    case 10016:
        return letter(withProof(P::companyMailedOpening()), issuedNote);
    case 10017:
        // 10017 and 10018 share the rest of the Dec Page text and differ only in the first
        // paragraph and the note.
        return letter(QStringList{P::decPageEnclosed()} + P::decPageRest(),
                      QStringLiteral("Explained new Dec Page we mailed, and said we would notify their lender. Also "
                                     "gave instructions to notify us if loan has been paid off or lender has "
                                     "changed."));
    case 10018:
        return letter(QStringList{P::decPageSeparateCover()} + P::decPageRest(),
                      QStringLiteral("Explained new Dec Page (company mailed), and said we would notify their "
                                     "lender. Also gave instructions to notify us if loan has been paid off or "
                                     "lender has changed."));
    case 10022:
        return letter(P::commercialAuditMustBeDone(), QStringLiteral("Informed client that it was time for an audit. "));
    case 10024:
        return letter(P::quoteCoverLetter(), QStringLiteral("Quotes were mailed."));
    // An unknown code returns nothing, so BuildLetterBodyByIndex returns false.
    default:
        return std::nullopt;
    }
}

// ---- 10001

std::optional<ComposedLetter> LetterLibrary::fireLetter()
{
    // The policies are carried by row, never parsed back out of the display text.
    QList<SummaryRow> fire;
    for (const SummaryRow &row : loadPolicySummary(m_context.connectionName, m_context.account.key))
        if ((row.stat == QLatin1String("A") || row.stat == QLatin1String("I")) && row.lob == QLatin1String("Fire"))
            fire << row;
    ChoiceRequest request;
    request.prompt = QStringLiteral("Check ONLY ONE policy to include in this letter.");
    // Items are added in the same order as fire, so the selected index maps straight back to its
    // row.
    for (const SummaryRow &row : fire)
        request.items << row.pickItem();
    const ChoiceAnswer answer = SelectChoice(request);
    // Cancel, no selection, or an empty policy list all end with no letter.
    if (answer.result != mrOk || answer.selected < 0 || answer.selected >= fire.size())
        return std::nullopt;
    return fireCoverLetter(fire.at(answer.selected).polNum, true);
}

// withStars controls both the leading "****" on the first line and which dialog reports missing
// amounts (ZQXTaskDlg or MissingInfoMsg).
std::optional<ComposedLetter> LetterLibrary::fireCoverLetter(const QString &polNum, bool withStars)
{
    // Only this account's policy: a number may repeat in other accounts.
    QSqlQuery q = prepared(m_context.connectionName,
                           QStringLiteral("SELECT POLTYPE, DWELLAMT, SEPSTRUC, PERSPROP, LIABILITY FROM DETF "
                                          "WHERE POLNUM = :POLNUM AND FK_ID = :KEY ORDER BY PK_ID"));
    q.bindValue(QStringLiteral(":POLNUM"), polNum);
    q.bindValue(QStringLiteral(":KEY"), m_context.account.key);
    execOrThrow(q);
    // When several DETF rows match, only the first by PK_ID is used.
    if (!q.next()) {
        ZQXTaskDlg(QStringLiteral("Unable to find the policy information for your selection."), mtInformation, tcbOk,
                   QString(), QStringLiteral("Internal Error."));
        return std::nullopt;
    }
    const QString polType = q.value(0).toString().trimmed();
    const QString upperType = polType.toUpper();
    const std::optional<QString> dwelling = coverageAmount(q.value(1).toString());
    const std::optional<QString> structures = coverageAmount(q.value(2).toString());
    const bool persPropGiven = !q.value(3).toString().trimmed().isEmpty();
    const std::optional<QString> persProp = coverageAmount(q.value(3).toString());
    const std::optional<QString> liability = coverageAmount(q.value(4).toString());

    // An amount that is empty or no number counts as missing.
    const bool tenant = upperType == QLatin1String("RENTERS") || upperType == QLatin1String("CONDOMINIUM OWNERS");
    QStringList missing;
    if (!tenant && !dwelling)
        missing << QStringLiteral("Dwelling amount missing.");
    if (!tenant && !structures)
        missing << QStringLiteral("Separate Structures amount missing.");
    if (upperType != QLatin1String("LANDLORD PROTECTOR") && !persProp)
        missing << QStringLiteral("Personal Property amount missing.");
    if (!liability)
        missing << QStringLiteral("Liability amount missing.");
    // If any required amount is missing, the user is told which ones and no letter is made.
    if (!missing.isEmpty()) {
        const QString text = QStringLiteral("Policy coverage information for this policy is incomplete. Use the policy "
                                            "detail screen to enter missing information:\n\n")
                             + missing.join(QLatin1Char('\n'));
        if (withStars)
            ZQXTaskDlg(text, mtInformation, tcbOk, QString(), QStringLiteral("Agency Quality Control Issue."));
        else
            MissingInfoMsg(text);
        return std::nullopt;
    }

    const QString type = ProperCase(polType);
    QString note = QStringLiteral("Cover letter for ") + type
                   + QStringLiteral(" policy. Gave brief discussion of coverage and suggested they conduct a personal "
                                    "prop. inventory.");
    QStringList lines;
    lines << (withStars ? QStringLiteral("****") : QString()) + QStringLiteral("Enclosed is your ") + type
                 + QStringLiteral(" policy. We have reviewed the coverage as we discussed. Please keep your policy in "
                                  "a safe place.");
    lines << QString();
    // A renter's or condominium owner's policy may carry no dwelling amounts:
    // then the sentence that would name them is left out.
    QStringList dwellingSentences;
    // With a dwelling of "250000", the sentence reads "Your dwelling is insured for $250,000."
    if (dwelling)
        dwellingSentences << QStringLiteral("Your dwelling is insured for ") + *dwelling + QLatin1Char('.');
    if (structures)
        dwellingSentences << QStringLiteral("Structures other than your dwelling are insured for ") + *structures
                                 + QLatin1Char('.');
    if (!dwellingSentences.isEmpty())
        lines << dwellingSentences.join(QLatin1Char(' ')) + P::Break;
    if (persPropGiven && persProp)
        lines << QStringLiteral("Your personal property is insured up to a maximum of ") + *persProp
                     + QStringLiteral(". We suggest you take an inventory of your personal property and keep it in a "
                                      "safe place away from your home.")
                     + P::Break;
    // liability is always set here, because a missing liability returned above.
    QString liabilityText = QStringLiteral("Your personal liability limit is ") + *liability
                            + QStringLiteral(". Please review this limit from time to time as your assets grow.");
    // The umbrella question is asked on every complete policy. Yes adds the umbrella paragraph and
    // a sentence to the note.
    if (ZQXTaskDlg(QStringLiteral("Ask for Umbrella?"), mtConfirmation, tcbYes | tcbNo) == mrYes) {
        liabilityText += P::Break
                         + QStringLiteral("For a million dollars or more of liability protection, consider an "
                                          "umbrella policy. It costs about as much as a monthly pizza delivery.");
        note += QStringLiteral(" Suggested they consider an Umbrella policy.");
    }
    lines << liabilityText + P::Break;
    lines << QString();
    lines << QStringLiteral("This is only a summary of your coverage; the policy itself governs. Please call us about "
                            "anything that appears to be in error.");
    return letter(lines, note);
}

// ---- 10002

std::optional<ComposedLetter> LetterLibrary::autoMissingInfo()
{
    // Multiple selection: answer.ticked holds the indexes of these five items in this order.
    ChoiceRequest request;
    request.caption = QStringLiteral("Paragraph Selector");
    request.prompt = QStringLiteral("Select the paragraph(s) to include.");
    request.items = {QStringLiteral("Bring vehicle in for inspection."), QStringLiteral("Need Vehicle Identification Number."),
                     QStringLiteral("Driver's License information."),
                     QStringLiteral("Proof of prior coverage (dec or renewal)."),
                     QStringLiteral("Proof accident was not your insured's fault.")};
    request.multiple = true;
    const ChoiceAnswer answer = SelectChoice(request);
    if (answer.result != mrOk)
        return std::nullopt;
    auto ticked = [&](int i) { return answer.ticked.contains(i); };
    QStringList parts{P::autoOpening()};
    QStringList words;
    // The inspection paragraph is told whether VIN is also ticked. The separate VIN paragraph is
    // added only when inspection is not ticked, but the note still names VIN.
    if (ticked(0)) {
        parts << P::autoInspection(ticked(1));
        words << QStringLiteral("vehicle inspection");
    }
    if (ticked(1)) {
        if (!ticked(0))
            parts << P::autoVin();
        words << QStringLiteral("VIN");
    }
    if (ticked(2)) {
        parts << P::autoLicence();
        words << QStringLiteral("drivers license data");
    }
    if (ticked(3)) {
        parts << P::autoPriorCoverage();
        words << QStringLiteral("renewal");
    }
    if (ticked(4)) {
        parts << P::autoAccident();
        words << QStringLiteral("accident details");
    }
    parts << P::autoClosing();
    // Ticking items 0 and 2 gives "Requested vehicle inspection, drivers license data."; ticking
    // none gives "Requested."
    QString note = QStringLiteral("Requested");
    if (!words.isEmpty())
        note += QLatin1Char(' ') + words.join(QStringLiteral(", "));
    // The whole letter is one line, with paragraphs joined by "\r\r".
    return letter({parts.join(QStringLiteral("\r\r"))}, note + QLatin1Char('.'));
}

// ---- questions answered in an input box

std::optional<ComposedLetter> LetterLibrary::referral()
{
    // A blank name still produces a letter, with an empty name in the text and the note.
    const QString name =
        InputBox(QStringLiteral("Referral"), QStringLiteral("Type the name of the person referred."), QString()).trimmed();
    return letter(P::referral(name), QStringLiteral("Thanks for referring ") + name + QLatin1Char('.'));
}

std::optional<ComposedLetter> LetterLibrary::physicalExam()
{
    const QString typed =
        InputBox(QStringLiteral("Examiner"), QStringLiteral("Type the Firm Name of the examiner."), QString()).trimmed();
    const QString suffix = QStringLiteral("the firm that does our Life Insurance Physicals");
    QString firm;
    // A blank entry gives the generic firm phrase. "Acme" becomes "Acme, the firm that does our
    // Life Insurance Physicals,". "Acme," is used as typed.
    if (typed.isEmpty())
        firm = suffix;
    else if (typed.endsWith(QLatin1Char(',')))
        firm = typed;
    else
        firm = typed + QStringLiteral(", ") + suffix + QLatin1Char(',');
    // Trailing commas are stripped for the note, so it ends "...Life Insurance Physicals." rather
    // than ",.".
    QString named = firm;
    while (named.endsWith(QLatin1Char(',')))
        named.chop(1);
    return letter(P::physicalExam(firm),
                  QStringLiteral("Informed them that a Life Physical would be scheduled by ") + named + QLatin1Char('.'));
}

std::optional<ComposedLetter> LetterLibrary::claimAcknowledgment()
{
    // The claim number is used untrimmed, and a blank one still produces a letter.
    const QString number = InputBox(QStringLiteral("Claim Number"), QStringLiteral("Please enter the claim number."),
                                    QString());
    return letter(P::claimAcknowledgment(number),
                  QStringLiteral("Gave client the claim number (") + number
                      + QStringLiteral("), and suggest that questions be directed to the adjuster."));
}

std::optional<ComposedLetter> LetterLibrary::auditQuestionnaire()
{
    const QString answer = InputBox(QStringLiteral("Questionnaire"),
                                    QStringLiteral("Do you want the questionnaire returned to the agency office?"),
                                    QStringLiteral("Yes"))
                               .trimmed();
    // An empty answer says neither: no letter.
    if (answer.isEmpty())
        return std::nullopt;
    // Only the first character counts: "yes" or "Y" sends the questionnaire to the office, and
    // anything else such as "No" does not.
    const bool office = answer.at(0).toUpper() == QLatin1Char('Y');
    return letter(P::auditQuestionnaire(office), QStringLiteral("Sent client commercial questionaire instructions. "));
}

// ---- lapse, cancellation and reinstatement

std::optional<ComposedLetter> LetterLibrary::lapseWarning()
{
    const LapseAlertAnswer answer = LapseAlert({false, true});
    if (answer.result != mrOk)
        return std::nullopt;
    const QString typed = answer.amount.trimmed();
    // A blank amount beeps and gives no letter.
    if (typed.isEmpty()) {
        ErrorBeep();
        return std::nullopt;
    }
    const QString amount = dollarText(typed);
    const QString date = letterDate(answer.cancelDate);
    // An invalid cancel date makes the text read "will cancel on the expiration date" and "before
    // that date"; a valid date appears as "on <Month d, yyyy>".
    const QString when = date.isEmpty() ? QStringLiteral("on the expiration date") : QStringLiteral("on ") + date;
    QStringList lines{
        QStringLiteral("Your last premium bill was a notice of cancellation: your coverage will cancel ") + when
            + QLatin1Char('.'),
        QString(),
        QStringLiteral("We must receive ") + amount + QStringLiteral(" before ")
            + (date.isEmpty() ? QStringLiteral("that date") : date) + QStringLiteral(" to bring your account current."),
        QString(),
        QStringLiteral("If you have already paid, please disregard this letter. Otherwise please drop by our office.")};
    return letter(lines, QStringLiteral("Informed client that payment of ") + amount
                             + QStringLiteral(" was due to avoid cancellation ") + when
                             + QStringLiteral(". Gave payment instructions."));
}

std::optional<ComposedLetter> LetterLibrary::reinstatementInstructions()
{
    // Both dates fall back to fixed phrases through dateOr, so an invalid date still yields a
    // complete sentence.
    const LapseAlertAnswer answer = LapseAlert({true, true});
    if (answer.result != mrOk)
        return std::nullopt;
    const QString typed = answer.amount.trimmed();
    if (typed.isEmpty()) {
        ErrorBeep();
        return std::nullopt;
    }
    const QString amount = dollarText(typed);
    const QString cancel = dateOr(answer.cancelDate, QStringLiteral("the expiration date"));
    const QString due = dateOr(answer.dueDate, QStringLiteral("the due date"));
    QStringList lines{
        QStringLiteral("Without a reinstatement there is no coverage after ") + cancel + QLatin1Char('.'), QString(),
        QStringLiteral("If ") + amount + QStringLiteral(" is received by ") + due
            + QStringLiteral(", your account reopens and your policies are reinstated on the day the payment is "
                             "received."),
        QString(),
        QStringLiteral("Frequent lapses cause accounts to be moved from monthly to standard billing.")};
    return letter(lines, QStringLiteral("Explained Out-Of-Force Notice. Informed client that payment of ") + amount
                             + QStringLiteral(" was due by ") + due + QStringLiteral(" to avoid cancellation on ")
                             + cancel + QStringLiteral(". Gave reinstatement instructions."));
}

std::optional<QStringList> LetterLibrary::pickPolicies(const QString &prompt)
{
    QStringList items;
    for (const SummaryRow &row : loadPolicySummary(m_context.connectionName, m_context.account.key))
        if (row.stat == QLatin1String("A") || row.stat == QLatin1String("I"))
            items << row.pickItem();
    ChoiceRequest request;
    request.prompt = prompt;
    request.items = items;
    request.multiple = true;
    const ChoiceAnswer answer = SelectChoice(request);
    if (answer.result != mrOk)
        return std::nullopt;
    QStringList checked;
    for (int i : answer.ticked)
        if (i >= 0 && i < items.size())
            checked << items.at(i);
    return checked;
}

std::optional<ComposedLetter> LetterLibrary::cancellationWarning()
{
    const std::optional<QStringList> checked =
        pickPolicies(QStringLiteral("Check the cancelling policies to include in this letter."));
    if (!checked)
        return std::nullopt;
    const QString typed =
        InputBox(QStringLiteral("Enter Amount Due"), QStringLiteral("Amount Due (ie: 450.24)"), QString()).trimmed();
    if (typed.isEmpty()) {
        ErrorBeep();
        return std::nullopt;
    }
    const QString amount = dollarText(typed);
    // n counts the ticked policies and is spelled out by IntToWords. With n = 0 the count word
    // still appears, but the policy list and note are skipped, leaving the note empty.
    const int n = int(checked->size());
    QStringList lines{QStringLiteral("It has come to our attention that ") + IntToWords(n).toLower()
                          + QStringLiteral(" of your insurance policies will be canceled for non-payment. This is a "
                                           "friendly reminder."),
                      QString(),
                      QStringLiteral("According to our records, you owe ") + amount
                          + QStringLiteral(". If you have already paid, please disregard this letter; otherwise please "
                                           "drop by our office, as a lapse would leave you exposed.")};
    QString note;
    if (n > 0) {
        lines << (n == 1 ? QStringLiteral("Policy") : QStringLiteral("Policies"))
                     + QStringLiteral(" scheduled for cancellation:");
        // Each picked item goes into the note whole, on its own "\r\n" line. The letter instead
        // uses listedItem's indented form.
        note = QStringLiteral("Sent reminder that policies: \r\n");
        for (const QString &item : *checked) {
            lines << listedItem(item);
            note += QStringLiteral("\r\n") + item;
        }
        note += QStringLiteral("\r\nwill cancel for non-payment.");
    }
    lines << QString() << QStringLiteral("If you have any questions, please give us a call.");
    return letter(lines, note);
}

std::optional<ComposedLetter> LetterLibrary::reinstatementOffer()
{
    const std::optional<QStringList> checked =
        pickPolicies(QStringLiteral("Check the cancelling policies to include in this letter."));
    if (!checked)
        return std::nullopt;
    const QString typed =
        InputBox(QStringLiteral("Enter Amount Due"), QStringLiteral("Amount Due (ie: 450.24)"), QString()).trimmed();
    // A blank amount here ends silently, without the ErrorBeep that cancellationWarning gives.
    if (typed.isEmpty())
        return std::nullopt;
    const QString amount = dollarText(typed);
    const int n = int(checked->size());
    // word follows n: "Policy" for exactly one, "Policies" otherwise (including zero).
    const QString word = n == 1 ? QStringLiteral("Policy") : QStringLiteral("Policies");
    QStringList lines{QStringLiteral("We would like to help you reinstate your recently canceled policies. The total "
                                     "amount due is ")
                          + amount + QLatin1Char('.'),
                      QString(),
                      QStringLiteral("If you have already paid, please disregard this letter. Otherwise please call or "
                                     "drop by our office."),
                      QString(), QStringLiteral("Please call us to discuss your options.")};
    QString note;
    if (n > 0) {
        lines << word + QStringLiteral(" now out of force:");
        note = QStringLiteral("Gave reinstatement instructions for ");
        for (const QString &item : *checked) {
            lines << listedItem(item);
            note += QStringLiteral("\r\n") + item;
        }
        note += QStringLiteral("\r\n") + word + QStringLiteral(" canceled for non-payment.");
    }
    lines << QString() << QStringLiteral("Please call us about payment options.");
    return letter(lines, note);
}

std::optional<ComposedLetter> LetterLibrary::confirmCancelRequest()
{
    const LapseAlertAnswer answer = LapseAlert({false, false});
    // Cancelling or leaving the date invalid gives no letter. A date before m_context.today is
    // refused, while today itself is allowed.
    if (answer.result != mrOk || !answer.cancelDate.isValid())
        return std::nullopt;
    if (answer.cancelDate < m_context.today) {
        ZQXTaskDlg(QStringLiteral("The selected date is in the past. Not allowed."), mtCustom, tcbOk);
        return std::nullopt;
    }
    const QString date = letterDate(answer.cancelDate);
    QStringList lines{QStringLiteral("This letter confirms your request to cancel your insurance. Your policies are no "
                                     "longer in force after ")
                      + date + QLatin1Char('.')};
    if (m_context.account.hasAutos())
        lines << QString()
              << QStringLiteral("Please remember that a vehicle involved in an accident after that date is not "
                                "covered.");
    lines << QString()
          << QStringLiteral("The insurance company will send you a formal notice of cancellation with a final bill or "
                            "a refund.")
          << QString() << QStringLiteral("Please call us if you have any questions.");
    return letter(lines, QStringLiteral("Confirmed that policies were canceled ") + date
                             + QStringLiteral(" at customer's request."));
}

// ---- 10025

void LetterLibrary::lienholderInstructions()
{
    QSqlQuery q = prepared(m_context.connectionName,
                           QStringLiteral("SELECT RISK, POLNUM FROM VIEW_POLICY_SUMMARY WHERE LOB = :LOB AND FK_ID = "
                                          ":KEY"));
    q.bindValue(QStringLiteral(":LOB"), QStringLiteral("Fire"));
    q.bindValue(QStringLiteral(":KEY"), m_context.account.key);
    execOrThrow(q);
    QStringList numbers;
    ChoiceRequest request;
    request.caption = QStringLiteral("Select One");
    request.prompt = QStringLiteral("Check the policy to mention in this letter.");
    while (q.next()) {
        numbers << q.value(1).toString().trimmed();
        // numbers runs parallel to request.items, so the selected index gives the bare policy
        // number without parsing the "number — risk" display text.
        request.items << numbers.last() + QStringLiteral("  \u2014   ") + q.value(0).toString().trimmed();
    }
    if (numbers.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("This account has no fire policy."), mtInformation, tcbOk);
        return;
    }
    const ChoiceAnswer answer = SelectChoice(request);
    if (answer.result != mrOk || answer.selected < 0 || answer.selected >= numbers.size())
        return;
    const std::optional<LenderPage> page = lenderPage(numbers.at(answer.selected));
    // Without a showLenderPage callback, the page is built but not shown.
    if (page && showLenderPage)
        showLenderPage(*page);
}

// The policy number is matched case-insensitively within this account, and the first row by PK_ID
// is used.
std::optional<LenderPage> LetterLibrary::lenderPage(const QString &polNum)
{
    QSqlQuery q = prepared(m_context.connectionName,
                           QStringLiteral("SELECT LENDER1_NAME, LENDER1_ID, LENDER1_LOAN_NUMBER, ADDRESS1, CITY, STATE, "
                                          "ZIP FROM DETF WHERE FK_ID = :KEY AND UPPER(POLNUM) = UPPER(:POLNUM) "
                                          "AND (STATUS IN ('A', 'I', 'P')) ORDER BY PK_ID"));
    q.bindValue(QStringLiteral(":KEY"), m_context.account.key);
    q.bindValue(QStringLiteral(":POLNUM"), polNum);
    execOrThrow(q);
    if (!q.next()) {
        ZQXTaskDlg(QStringLiteral("Unable to locate that policy in this customer's fire policy list."), mtError, tcbOk,
                   QString(), QStringLiteral("Policy not found."));
        return std::nullopt;
    }
    const QString lenderName = q.value(0).toString().trimmed();
    const QVariant lenderId = q.value(1);
    const QString loan = q.value(2).toString().trimmed();
    const QString propAddress = q.value(3).toString().trimmed();
    const QString propCsz = q.value(4).toString().trimmed() + QStringLiteral(", ") + q.value(5).toString().trimmed()
                            + QStringLiteral("  ") + q.value(6).toString().trimmed();

    QSqlQuery lender = prepared(m_context.connectionName,
                                QStringLiteral("SELECT ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4 FROM LOOKUPLIENHOLDER "
                                               "WHERE PK_ID = :ID"));
    lender.bindValue(QStringLiteral(":ID"), lenderId);
    execOrThrow(lender);
    // The lookup runs even when the lender id is null. A null id or no LOOKUPLIENHOLDER row gives
    // a message and no page.
    if (lenderId.isNull() || !lender.next()) {
        ZQXTaskDlg(QStringLiteral("Lender not in list. Either add the lender to the list and then assign it to the "
                                  "policy, or reassign to an existing lender. "),
                   mtInformation, tcbOk);
        return std::nullopt;
    }

    const LetterAccount &a = m_context.account;
    const AgencyProfile &agent = m_context.agent;
    // Drops blank lines, so a missing address2 or lookup line leaves no gap in an address block.
    auto nonEmpty = [](const QStringList &lines) {
        QStringList kept;
        for (const QString &l : lines)
            if (!l.trimmed().isEmpty())
                kept << l;
        return kept;
    };
    LenderPage page;
    page.returnAddress = nonEmpty({a.firstName + QLatin1Char(' ') + a.lastName, a.address1, a.address2,
                                   a.city + QStringLiteral(", ") + a.state + QStringLiteral("  ") + a.zip});
    // A blank line and today's date follow the client's return address.
    page.returnAddress << QString() << letterDate(m_context.today);
    // The inside address is the lender name followed by up to four non-blank lookup lines.
    page.insideAddress = nonEmpty({lenderName, lender.value(0).toString(), lender.value(1).toString(),
                                   lender.value(2).toString(), lender.value(3).toString()});
    const QString indent19(19, QLatin1Char(' '));
    page.regarding = {QStringLiteral("RE:      Loan/Account Number - ") + loan,
                      QStringLiteral("              On property located at:"), indent19 + propAddress,
                      indent19 + propCsz};
    const QString indent10(10, QLatin1Char(' '));
    QStringList agentLines{indent10 + agent.FullName, indent10 + agent.Agency};
    // When the street and mailing addresses match, only one address line is printed; otherwise
    // both are, street first.
    if (agent.Street == agent.Mailing) {
        agentLines << indent10 + agent.Mailing;
    } else {
        agentLines << indent10 + agent.Street << indent10 + agent.Mailing;
    }
    agentLines << indent10 + agent.CSZ;
    const QString indent35(35, QLatin1Char(' '));
    // The blank lines leave room for a signature above the client's name, which is indented 35
    // spaces under "Sincerely,".
    page.body << QStringLiteral("Please note that I have ordered the insurance on my property as you require. My "
                                "insurance agent is:")
              << QString() << agentLines << QString()
              << QStringLiteral("Please give this agent all the information required to properly insure my property.")
              << QString()
              << QStringLiteral("You are authorized to pay the current and all future premiums for this insurance "
                                "directly to the insurance company.")
              << QString() << QString() << QString() << indent35 + QStringLiteral("Sincerely,") << QString()
              << QString() << QString() << QString() << indent35 + a.firstName + QLatin1Char(' ') + a.lastName;
    return page;
}

} // namespace zqx::correspondence
