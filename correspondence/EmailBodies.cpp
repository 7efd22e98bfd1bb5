/*
 * Builds the plain-text bodies of canned e-mails and the activity-log note for each. compose
 * chooses a case per CannedLetter: some write their lines from the arguments gathered by the
 * account screen with shared paragraph helpers, others hand a numeric letter id to the
 * LetterLibrary. write saves the lines through SaveIt to the hand-off body file and stores the
 * note in TaskGlobals.ActivityLogNote only after that succeeds. Two cases ask the user through
 * InputBox; only the questionnaire treats an empty answer as a cancel.
 */
#include "correspondence/EmailBodies.h"

#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterParagraphs.h"
#include "correspondence/LetterPrompts.h"

#include "core/app/MessageService.h"
#include "accounts/TaskHelpers.h"

namespace zqx::correspondence {

namespace P = paragraphs;

namespace {

// Pairs body lines with the note, moving both into the result.
ComposedLetter letter(QStringList lines, QString note)
{
    return ComposedLetter{std::move(lines), std::move(note)};
}

// A case-sensitive "VIN" anywhere in an item marks it as a vehicle; callers then add proof of
// insurance or vehicle warnings.
bool anyMentionsVin(const QStringList &items)
{
    for (const QString &item : items)
        if (item.contains(QLatin1String("VIN")))
            return true;
    return false;
}

// Singular only for exactly one; zero gives the plural, so n = 0 yields "policies".
QString policyWord(qsizetype n, bool capital)
{
    if (capital)
        return n == 1 ? QStringLiteral("Policy") : QStringLiteral("Policies");
    return n == 1 ? QStringLiteral("policy") : QStringLiteral("policies");
}

} // namespace

// m_context is declared before m_letters, so it is copied from context before context is moved
// into the library; swapping the member order would leave m_context holding a moved-from value.
EmailBodies::EmailBodies(LetterContext context)
    : m_context(context)
    , m_letters(std::move(context))
{
}

bool EmailBodies::write(CannedLetter which, const LetterArguments &arguments)
{
    // A cancelled compose and a failed save both return false and leave ActivityLogNote as it was.
    const std::optional<ComposedLetter> composed = compose(which, arguments);
    if (!composed || !SaveIt(composed->lines))
        return false;
    TaskGlobals.ActivityLogNote = composed->note;
    return true;
}

std::optional<ComposedLetter> EmailBodies::compose(CannedLetter which, const LetterArguments &args)
{
    // Worked out once from the agent's state; only IssuedWrong and NewPolicy use it.
    const QString proof = P::proofOfInsurance(m_context.agent.State);
    switch (which) {
    case CannedLetter::TIMEFLIES: {
        const QString amount = dollarText(args.amountText);
        const qsizetype n = args.policies.size();
        QStringList lines{QStringLiteral("It has come to our attention that the ") + policyWord(n, false)
                              + QStringLiteral(" below will be canceled for non-payment. This is a friendly reminder."),
                          QString(),
                          QStringLiteral("According to our records, you owe ") + amount
                              + QStringLiteral(". If you have already paid, please disregard this message; otherwise "
                                               "please drop by our office, as a lapse would leave you exposed.")};
        QString note = QStringLiteral("Sent reminder that policies: \r\n");
        // With no policies the heading and list are left out of the body, yet the note still ends
        // "will cancel for non-payment."
        if (n > 0) {
            // Two policies give "Policies scheduled for cancellation:" and then each one through
            // listedItem.
            lines << policyWord(n, true) + QStringLiteral(" scheduled for cancellation:");
            for (const QString &item : args.policies)
                lines << listedItem(item);
        }
        for (const QString &item : args.policies)
            note += QStringLiteral("\r\n") + item;
        note += QStringLiteral("\r\nwill cancel for non-payment.");
        lines << QString() << QStringLiteral("If you have any questions, please give us a call.");
        return letter(lines, note);
    }
    case CannedLetter::LapseReinstate: {
        const QString amount = dollarText(args.amountText);
        const qsizetype n = args.policies.size();
        QStringList lines{QStringLiteral("We would like to help you reinstate the policies listed below, which were "
                                         "canceled for non-payment. The total amount due is ")
                              + amount + QLatin1Char('.'),
                          QString(),
                          QStringLiteral("If you have already paid, please disregard this message. Otherwise please "
                                         "call or drop by our office."),
                          QString(), QStringLiteral("Please call us to discuss your options.")};
        // Unlike TIMEFLIES, this heading is written even when no policies are given.
        lines << policyWord(n, true) + QStringLiteral(" now out of force:");
        QString note = QStringLiteral("Gave reinstatement instructions for ");
        for (const QString &item : args.policies) {
            lines << listedItem(item);
            note += QStringLiteral("\r\n") + item;
        }
        // One item gives the note "Gave reinstatement instructions for \r\n<item>\r\nPolicy
        // canceled for non-payment."
        note += QStringLiteral("\r\n") + policyWord(n, true) + QStringLiteral(" canceled for non-payment.");
        lines << QString() << QStringLiteral("Please call us about payment options.");
        return letter(lines, note);
    }
    case CannedLetter::WelcomeTransfer:
        // Library letters are picked by number only; their text and note come from LetterLibrary.
        return m_letters.compose(10009);
    case CannedLetter::WelcomeNewClient: {
        QStringList lines = P::welcomeNewClient();
        // The last paragraph is replaced by a closing addressed to the first name taken from the
        // arguments.
        lines.last() = P::welcomeNewClientClosing(args.firstName);
        return letter(lines, QStringLiteral("Letter welcoming this new client to my agency."));
    }
    case CannedLetter::ConfirmPreferedOK:
        return m_letters.compose(10011);
    case CannedLetter::AskForReview: {
        std::optional<ComposedLetter> review = m_letters.compose(10012);
        // Here the closing uses the account's first name from the context, not the arguments.
        review->lines.last() = P::accountReviewClosing(m_context.account.firstName);
        return review;
    }
    case CannedLetter::IssuedWrong: {
        QStringList lines{P::issuedWrongOpening(), QString(), P::issuedWrongCorrections()};
        // Proof of insurance is added only when the caller marks a vehicle as concerned.
        if (args.vehicleConcerned)
            lines << proof;
        lines << QString() << P::policyIsMultiPage() << QString() << P::pleasedToHaveYou();
        return letter(lines, QStringLiteral("Notified that policy was mailed with errors and correction would follow.  "
                                            "Gave instructions on what to do with paperwork."));
    }
    case CannedLetter::NewPolicy: {
        // The mailer "AGENT" picks the agent-mailed opening; any other value, empty included,
        // picks the separate-cover sentence.
        QStringList lines{args.mailer == QLatin1String("AGENT")
                              ? P::agentMailedOpening()
                              : QStringLiteral("Your Insurance documents are being mailed to you under separate "
                                               "cover.  They are important and should be handled accordingly.")};
        // A VIN in any policy item or in the risks text adds the proof paragraph.
        if (anyMentionsVin(args.policies) || args.risks.contains(QLatin1String("VIN")))
            lines << QString() << proof;
        lines << QString() << P::policyIsMultiPage() << QString() << P::pleasedToHaveYou();
        return letter(lines, QStringLiteral("Informed that new policy documents would be mailed. Explained what to do "
                                            "with paperwork when it arrives."));
    }
    case CannedLetter::NewDecPage:
        // Same mailer choice as NewPolicy, between enclosed and separate-cover dec-page openings,
        // followed by the shared remaining paragraphs.
        return letter(QStringList{args.mailer == QLatin1String("AGENT") ? P::decPageEnclosed()
                                                                        : P::decPageSeparateCover()}
                          + P::decPageRest(),
                      QStringLiteral("Explained new Dec Page, and said we would notify their lender. Also gave "
                                     "instructions to notify us if loan has been paid off or lender has changed."));
    case CannedLetter::CanRequest:
        return canRequest(args.policies);
    case CannedLetter::FirePolCover:
        // The policy number is trimmed before it reaches the library.
        return m_letters.fireCoverLetter(args.policyNumber.trimmed(), false);
    case CannedLetter::REFERRAL:
        return m_letters.compose(10003);
    case CannedLetter::Auto_MissingInfo:
        return m_letters.compose(10002);
    case CannedLetter::BoatInspection:
        return m_letters.compose(10004);
    case CannedLetter::MonthlyAccountLapsAlert: {
        const QString amount = dollarText(args.amountText);
        // Used as given, untrimmed and with no fallback, unlike MonthlyPayReinstate.
        const QString cancel = args.cancellationText;
        QStringList lines{
            QStringLiteral("Your last premium bill was a notice of cancellation: your coverage will cancel ") + cancel
                + QLatin1Char('.'),
            QString(),
            QStringLiteral("We must receive ") + amount + QStringLiteral(" by ") + args.dueText
                + QStringLiteral(" to bring your account current."),
            QString(),
            QStringLiteral("If you have already paid, please disregard this message. Otherwise please drop by our "
                           "office.")};
        return letter(lines, QStringLiteral("Informed client that payment of ") + amount + QStringLiteral(" was due by ")
                                 + args.dueText + QStringLiteral(" to avoid cancellation on ") + cancel
                                 + QStringLiteral(". Gave payment instructions."));
    }
    case CannedLetter::MonthlyPayReinstate: {
        const QString amount = dollarText(args.amountText);
        // Blank texts get fallbacks used in both body and note: no due date gives "...is received
        // by soon", no cancellation gives "no coverage after the policy lapses."
        const QString due = args.dueText.trimmed().isEmpty() ? QStringLiteral("soon") : args.dueText.trimmed();
        const QString cancel = args.cancellationText.trimmed().isEmpty() ? QStringLiteral("the policy lapses")
                                                                         : args.cancellationText.trimmed();
        QStringList lines{
            QStringLiteral("We have received an Out-Of-Force Notice for your account. Without a reinstatement there is "
                           "no coverage after ")
                + cancel + QLatin1Char('.'),
            QString(),
            QStringLiteral("If ") + amount + QStringLiteral(" is received by ") + due
                + QStringLiteral(", your account reopens and your policies are reinstated on the day the payment is "
                                 "received."),
            QString(), QStringLiteral("Frequent lapses cause accounts to be moved from monthly to standard billing.")};
        return letter(lines, QStringLiteral("Explained Out-Of-Force Notice. Informed client that payment of ") + amount
                                 + QStringLiteral(" was due by ") + due + QStringLiteral(" to avoid cancellation on ")
                                 + cancel + QStringLiteral(". Gave reinstatement instructions."));
    }
    case CannedLetter::PhysicalExam:
        return m_letters.compose(10020);
    case CannedLetter::BCONotified:
        return m_letters.compose(10021);
    case CannedLetter::CommercialAuditRequired:
        // Fixed text; no argument is used.
        return letter({QStringLiteral("Thank you for trusting us with your business insurance. Your business may have "
                                      "changed since the policy was written."),
                       QString(),
                       QStringLiteral("The insurance company requires a periodic audit, which may adjust your coverage "
                                      "or premium."),
                       QString(),
                       QStringLiteral("You will be contacted by our office or someone from the insurance company to "
                                      "schedule a convenient time for the audit. As always, if you have any questions, "
                                      "please call. We are here to assist you.")},
                      QStringLiteral("Informed client that it was time for an audit. "));
    case CannedLetter::CommercialAuditQuestionnaire: {
        // The prompt offers "Yes" as its default answer.
        const QString answer = InputBox(QStringLiteral("Questionnaire"),
                                        QStringLiteral("Do you want the questionnaire returned to your office?"),
                                        QStringLiteral("Yes"))
                                   .trimmed();
        // An empty or all-space answer cancels: compose gives nothing and write returns false.
        if (answer.isEmpty())
            return std::nullopt;
        // Only the first character decides: "yes", "y" or "Yep" count as yes, anything else as no.
        return letter(P::auditQuestionnaire(answer.at(0).toUpper() == QLatin1Char('Y')),
                      QStringLiteral("Informed client that it was time for an audit questionnaire. "));
    }
    }
    // Reached only for a CannedLetter value no case handles.
    return std::nullopt;
}

std::optional<ComposedLetter> EmailBodies::canRequest(const QStringList &policies)
{
    // Offers today's letter date; whatever comes back, even empty, goes into the text.
    const QString date = InputBox(QStringLiteral("Cancel Date"), QStringLiteral("Requested Cancel date:"),
                                  letterDate(m_context.today));
    QStringList lines{QStringLiteral("This confirms that the policies listed below will no longer be in force after ")
                      + date + QLatin1Char('.')};
    // Vehicle policies add warnings about driving after the cancellation date.
    if (anyMentionsVin(policies))
        lines << QString()
              << QStringLiteral("A vehicle involved in an accident after the cancellation date is not covered. Please "
                                "call us before putting it back into service.")
              << QString() << QStringLiteral("Please pay close attention to the cancellation date.");
    lines << QString()
          << QStringLiteral("The insurance company will send you a formal notice of cancellation with a final bill or "
                            "a refund.");
    QString note = QStringLiteral("Confirmed that policies ");
    // Without policies the heading and list are omitted, but the note still names the date.
    if (!policies.isEmpty()) {
        lines << QStringLiteral("Policies to be canceled at your request:");
        for (const QString &item : policies) {
            // Keeps what follows the first '-', trimmed and indented by three spaces: "Auto - 123
            // ABC" becomes "   123 ABC". With no '-', indexOf gives -1, so the whole item is kept.
            const QString text = QStringLiteral("   ") + item.mid(item.indexOf(QLatin1Char('-')) + 1).trimmed();
            lines << text;
            note += QStringLiteral("\r\n\r\n") + text;
        }
    }
    lines << QString() << QStringLiteral("Please call if you have any questions about this, or any other insurance "
                                         "matter.");
    note += QStringLiteral("\r\n Canceled ") + date + QStringLiteral(" at customer's request.");
    return letter(lines, note);
}

} // namespace zqx::correspondence
