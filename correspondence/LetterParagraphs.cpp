/*
 * Supplies the fixed wording of the client letters, as single strings or as lists with one
 * paragraph per entry. Some of them work a name, firm, claim number, state or flag into the text.
 * In most lists an empty QString is a blank spacer paragraph, while a few lists instead end each
 * paragraph with Break. Every function builds its text anew from literals and its arguments, so
 * they share no state and need no call order.
 */
#include "correspondence/LetterParagraphs.h"

namespace zqx::correspondence::paragraphs {

QString proofDocumentName(const QString &agencyState)
{
    // Exact, case-sensitive match on the state code. Any other value, including an empty or
    // lower-case one, gets the default name. Example: "TX" gives Certificate of Liability.
    if (agencyState == QLatin1String("OK"))
        return QStringLiteral("Security Verification");
    if (agencyState == QLatin1String("CA"))
        return QStringLiteral("Evidence of Insurance");
    return QStringLiteral("Certificate of Liability");
}

QString proofOfInsurance(const QString &agencyState)
{
    // The name from proofDocumentName fills %1. For example, "CA" yields "Please put the Evidence
    // of Insurance in your vehicle…".
    return QStringLiteral("Please put the %1 in your vehicle. It is your proof of insurance and must be shown if you "
                          "are stopped or involved in an accident.")
        .arg(proofDocumentName(agencyState));
}

QStringList boatInspection()
{
    // The empty entries between the three paragraphs are the letter's blank lines.
    return {QStringLiteral("Thank you for choosing us for your boat insurance. Before the boat policy can issue, a "
                           "marine safety inspection is required. This is an underwriting requirement for older or "
                           "salvaged boats."),
            QString(),
            QStringLiteral("The inspection is called a marine survey and can be done by any accredited marine "
                           "surveyor. The written report must reach our office before the policy can issue."),
            QString(), QStringLiteral("If you have any questions, please give us a call.")};
}

QStringList welcomeTransfer()
{
    return {QStringLiteral("I would like to introduce myself as your new insurance agent. It is a pleasure to "
                           "welcome you to our agency."),
            QString(),
            QStringLiteral("To serve you well we would like a little more information about your household, such as "
                           "a daytime phone number and an emergency contact. Please give us a call at your "
                           "convenience.")};
}

QStringList welcomeNewClient()
{
    return {QStringLiteral("Thank you for choosing our agency, and welcome!"), QString(),
            QStringLiteral("If you ever have a claim, please call us first. We will help you through it."), QString(),
            QStringLiteral("We look forward to a long and positive relationship. Thank you again for doing business "
                           "with us.")};
}

QString welcomeNewClientClosing(const QString &firstName)
{
    // The first name opens the sentence as given, untrimmed and unchecked, so an empty name leaves
    // the text starting with a comma.
    return firstName + QStringLiteral(", I look forward to a long and positive relationship. ")
           + QStringLiteral("Thank you again for doing business with us.");
}

QStringList confirmPreferred()
{
    return {QStringLiteral("Your account may qualify for a further discount: drivers with a clean driving record for "
                           "the last three years often qualify for preferred rates."),
            QString(), QStringLiteral("Please give us a call so we can answer a few questions together.")};
}

QStringList accountReview()
{
    return {QStringLiteral("It is time for a review of your insurance account."), QString(),
            QStringLiteral("An account review is a service we offer to every client."), QString(),
            QStringLiteral("A review seldom takes more than 20 minutes."), QString(),
            QStringLiteral("Our objectives are to make sure your limits adequately protect your assets and to find "
                           "any new discounts you may be eligible for."),
            QString(),
            QStringLiteral("Please give me a call so we can set up a meeting. There is no charge for this service.")};
}

QString accountReviewClosing(const QString &firstName)
{
    // Same pattern as welcomeNewClientClosing: the name leads, and an empty one leaves a leading
    // comma.
    return firstName + QStringLiteral(", please give me a call so we can work out a meeting that ")
           + QStringLiteral("fits your schedule. There is no charge for this service.");
}

QString policyIsMultiPage()
{
    return QStringLiteral("Your policy is the multi-page document. Please keep it in a safe place.");
}

QString pleasedToHaveYou()
{
    return QStringLiteral("We are pleased to have you as a client.");
}

// issuedWrongOpening and issuedWrongCorrections are single paragraphs with no spacer, so any blank
// line between them is up to the caller.
QString issuedWrongOpening()
{
    return QStringLiteral("Your policy documents were printed with an error, and corrected documents will follow. "
                          "Please keep the originals meanwhile as evidence of your coverage.");
}

QString issuedWrongCorrections()
{
    return QStringLiteral("Your premium or coverage may differ once the corrections are made; corrections are "
                          "retroactive to the effective date.");
}

// agentMailedOpening and companyMailedOpening differ only in how the documents reach the client:
// enclosed, or mailed by the company.
QString agentMailedOpening()
{
    return QStringLiteral("Your new policy documents are enclosed.");
}

QString companyMailedOpening()
{
    return QStringLiteral("Your new policy documents are being mailed to you directly by the insurance company.");
}

QStringList initialProspectFollowUp()
{
    // These paragraphs carry Break instead of separate empty entries. In each bullet, a CRLF and a
    // tab continue the item on an indented line. Passed through mergeLetter, that CRLF starts a
    // new paragraph that opens with the tab.
    return {QStringLiteral("It was a pleasure connecting with you recently.") + Break,
            QStringLiteral("My goal is to make finding the right insurance a stress-free process for you.") + Break,
            QStringLiteral("Why work with us?") + Break,
            QStringLiteral("\u2022\tPersonalized service, with coverage chosen for your needs\r\n\tand reviewed as "
                           "your life changes.")
                + Break,
            QStringLiteral("\u2022\tOngoing support, from the first quote\r\n\tto every claim.") + Break,
            QStringLiteral("\u2022\tClear communication, in plain words\r\n\tand without surprises.") + Break,
            QStringLiteral("I am preparing preliminary options for you to look at.") + Break,
            QStringLiteral("My digital business card is attached, and I will follow up with you in a few days.")
                + Break,
            QStringLiteral("I look forward to working with you.") + Break};
}

QString decPageEnclosed()
{
    return QStringLiteral("A new declaration page for your policy is enclosed. Please replace the old one with it.");
}

QString decPageSeparateCover()
{
    return QStringLiteral("A new declaration page for your policy is being mailed to you under separate cover. "
                          "Please replace the old one with it.");
}

QStringList decPageRest()
{
    // Starts and ends with an empty entry, so placed after a one-line opening such as
    // decPageEnclosed or decPageSeparateCover, it leaves a blank line between them.
    return {QString(),
            QStringLiteral("A lender shown on the declaration page receives a copy as well. Please tell us when a "
                           "loan has been paid off or you have a new lender."),
            QString(),
            QStringLiteral("Thank you for your business. We also offer life insurance, annuities and IRAs."),
            QString()};
}

QStringList commercialAuditMustBeDone()
{
    // Same Break layout as initialProspectFollowUp, but each tab-led bullet stays on one line.
    return {QStringLiteral("Thank you for trusting us with your business insurance.") + Break,
            QStringLiteral("Your business may have changed since the policy was written, and it is time for the "
                           "periodic audit.")
                + Break,
            QStringLiteral("The audit serves two main purposes for your benefit:") + Break,
            QStringLiteral("\u2022\tAccuracy: your premium follows what your business actually does.") + Break,
            QStringLiteral("\u2022\tSecurity: your coverage fits your business as it is today.") + Break,
            QStringLiteral("A representative will call you to schedule a convenient time.") + Break,
            QStringLiteral("We are here to help your business grow safely.") + Break};
}

QStringList quoteCoverLetter()
{
    // Every paragraph but the last ends with Break.
    return {QStringLiteral("The enclosed quotation balances the coverage you need with a premium that fits your "
                           "budget.")
                + Break,
            QStringLiteral("Please review it; the quote is valid for 15 days from today's date.") + Break,
            QStringLiteral("We can adjust the limits, and we are glad to tell you about payment options.") + Break,
            QStringLiteral("I look forward to your thoughts.")};
}

// Ends with a colon. Each of the bullet items below opens with a bullet and two spaces rather than
// a tab.
QString autoOpening()
{
    return QStringLiteral("Thank you for choosing us for your auto insurance. A few items must be done before your "
                          "policy can be issued:");
}

QString autoInspection(bool withVin)
{
    // withVin chooses how the sentence ends: with the VIN clause, or with a plain period.
    return QStringLiteral("\u2022  Our office inspects every vehicle we insure. Please call us to set up a time to "
                          "bring your vehicle in during daylight hours")
           + (withVin ? QStringLiteral(" -- we must be able to see the Vehicle ID Number.") : QStringLiteral("."));
}

QString autoVin()
{
    return QStringLiteral("\u2022  The Vehicle Identification Number (VIN) we have on record is incomplete or "
                          "inaccurate. Please call us with it or drop by the office.");
}

QString autoLicence()
{
    return QStringLiteral("\u2022  We need your driver's license information: 1) the license number, 2) the date of "
                          "birth as shown, and 3) the name exactly as it appears on the license.");
}

QString autoPriorCoverage()
{
    return QStringLiteral("\u2022  Please send us a copy of the last declaration page or renewal notice from your "
                          "prior insurance company.");
}

QString autoAccident()
{
    return QStringLiteral("\u2022  Please send us documentation that the accident was the other person's fault, in "
                          "one of three ways: 1) the police report, 2) a letter from the other person's insurance "
                          "company accepting fault, or 3) a copy of their payment for your damages.");
}

QString autoClosing()
{
    return QStringLiteral("It is a pleasure serving you. Please call us if you would like to discuss any of this.");
}

QStringList referral(const QString &name)
{
    // QString::arg fills every %1, so the name appears twice. "Ann" gives "referring Ann to our
    // agency" and "Ann's insurance matters", while an empty name leaves "referring  to" with two
    // spaces.
    return {QStringLiteral("Thank you for referring %1 to our agency. A new client is the best compliment we can "
                           "receive, and %1's insurance matters will get our full attention.")
                .arg(name),
            QString(), QStringLiteral("Please call us with any questions about your own insurance, too.")};
}

QStringList physicalExam(const QString &firm)
{
    // firm fills %1 as the party that will call to schedule the exam.
    return {QStringLiteral("Thank you for applying for life insurance with us. %1 will call you to schedule a quick "
                           "physical.")
                .arg(firm),
            QString(), QStringLiteral("Thank you again.")};
}

QStringList claimAcknowledgment(const QString &claimNumber)
{
    // The claim number is placed between double quotes, so an empty one prints as "".
    return {QStringLiteral("The claims office has been notified of your loss. Your claim number is \"%1\". An adjuster "
                           "will call you.")
                .arg(claimNumber),
            QString(),
            QStringLiteral("A loss is frustrating. Please ask the adjuster any questions you have; we are here to help "
                           "as well.")};
}

QStringList auditQuestionnaire(bool office)
{
    // office picks both the return clause and the capitalised reminder, so the two always name the
    // same destination, either our office or the insurance company. Each clause ends with a space.
    const QString clause = office ? QStringLiteral("return it to our office. ")
                                  : QStringLiteral("return it directly to the insurance company, not our office. This "
                                                   "saves time for us both. ");
    const QString reminder =
        office ? QStringLiteral("REMEMBER: PLEASE RETURN THE QUESTIONNAIRE TO OUR OFFICE.")
               : QStringLiteral("REMEMBER: PLEASE RETURN THE QUESTIONNAIRE DIRECTLY TO THE INSURANCE COMPANY, NOT TO "
                                "OUR OFFICE.");
    // Nine entries: five paragraphs separated by empty spacer entries, with the reminder last.
    return {QStringLiteral("It is time for the insurance company to learn about any changes in your business."),
            QString(),
            QStringLiteral("Instead of a formal audit, the insurance company uses a questionnaire. Please complete it "
                           "quickly and ")
                + clause,
            QString(), QStringLiteral("The questionnaire may adjust your coverage or premium."), QString(),
            QStringLiteral("Please call us if you have any questions."), QString(), reminder};
}

} // namespace zqx::correspondence::paragraphs
