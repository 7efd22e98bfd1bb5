/*
 * Exercises LetterLibrary and EmailBodies against a CorrespondenceFixture that scripts the
 * database, choice lists, typed prompts, lapse-date dialogs and message boxes. Each test first
 * loads the fixture with canned answers, then builds a library from f.context(account, state,
 * today). It then either calls compose and inspects the returned lines and note, or calls
 * BuildLetterBodyByIndex or write and checks the bytes at bodyFilePath() and
 * TaskGlobals.ActivityLogNote. A refused letter shows as an empty result, usually one recorded
 * message request, and no body file on disk. The anonymous helpers build accepted (mrOk) answers
 * so each test states only the fields it cares about.
 */
#include "CorrespondenceFixture.h"
#include "TestRegistry.h"
#include "correspondence/EmailBodies.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterLibrary.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using zqx::test::CorrespondenceFixture;

namespace {

// Builds an accepted lapse-date answer; due date and amount default to empty, so letters whose
// dialog hides those fields need only a cancel date.
LapseAlertAnswer lapse(const QDate &cancel, const QDate &due = {}, const QString &amount = {})
{
    LapseAlertAnswer a;
    a.result = mrOk;
    a.cancelDate = cancel;
    a.dueDate = due;
    a.amount = amount;
    return a;
}

// Multi-select answer: the indexes are the rows the user ticked, consumed by paragraph and policy
// lists shown with multiple selection.
ChoiceAnswer ticked(QList<int> items)
{
    ChoiceAnswer a;
    a.result = mrOk;
    a.ticked = std::move(items);
    return a;
}

// Single-select answer: selected is the one row chosen from a list such as the fire-policy picker.
ChoiceAnswer picked(int item)
{
    ChoiceAnswer a;
    a.result = mrOk;
    a.selected = item;
    return a;
}

} // namespace

class TestLetterLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the ticked paragraph indexes, how many pieces the body splits into on a
    // double CR, and the expected note. Ticking nothing still gives two pieces (opening and
    // closing). Both {1} and {0, 1} give three, so indexes 0 and 1 share a single paragraph. {0,
    // 1, 3} gives four.
    void missingInfoListsTheCheckedParagraphs_data()
    {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("note");
        QTest::newRow("inspection and VIN") << QList<int>{0, 1} << 3 << QStringLiteral("Requested vehicle inspection, VIN.");
        QTest::newRow("nothing") << QList<int>{} << 2 << QStringLiteral("Requested.");
        QTest::newRow("VIN alone") << QList<int>{1} << 3 << QStringLiteral("Requested VIN.");
        QTest::newRow("inspection, VIN, renewal") << QList<int>{0, 1, 3} << 4
                                                  << QStringLiteral("Requested vehicle inspection, VIN, renewal.");
    }
    void missingInfoListsTheCheckedParagraphs()
    {
        QFETCH(QList<int>, items);
        QFETCH(int, parts);
        QFETCH(QString, note);
        CorrespondenceFixture f;
        f.choices.choiceAnswer = ticked(items);
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10002);
        QVERIFY(letter);
        QCOMPARE(letter->note, note);
        QCOMPARE(letter->lines.size(), 1);
        // The whole body is one line whose paragraphs are joined by "\r\r", so the piece count is
        // the paragraph count.
        const QStringList split = letter->lines.first().split(QStringLiteral("\r\r"));
        QCOMPARE(split.size(), parts);
        const QString body = letter->lines.first();
        // With both 0 and 1 ticked, the merged inspection and VIN wording must appear, and the
        // other wording asserted here must not.
        if (items.contains(0) && items.contains(1)) {
            QVERIFY(body.contains(QLatin1String("daylight hours -- we must be able to see the Vehicle ID Number.")));
            QVERIFY(!body.contains(QLatin1String("incomplete or inaccurate")));
        }
        // The selector has to be a multiple-choice list; a single-choice list would never return
        // the ticked set the letter depends on.
        QCOMPARE(f.choices.choices.first().caption, QStringLiteral("Paragraph Selector"));
        QVERIFY(f.choices.choices.first().multiple);
    }

    // Byte-exact check of the written file: the escaped non-ASCII bullet bytes, the two spaces
    // after the bullet, the CR CR paragraph breaks and the closing CRLF must all match. A change
    // in text encoding or line endings fails here even if compose still looks right.
    void theGoldenMissingInfoLetter()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = ticked({0, 1});
        LetterLibrary library(f.context(1));
        QVERIFY(library.BuildLetterBodyByIndex(10002));
        QCOMPARE(f.fileBytes(bodyFilePath()),
                 QByteArray("Thank you for choosing us for your auto insurance. A few items must be done before your "
                            "policy can be issued:\r\r\xE2\x80\xA2  Our office inspects every vehicle we insure. Please "
                            "call us to set up a time to bring your vehicle in during daylight hours -- we must be able "
                            "to see the Vehicle ID Number.\r\rIt is a pleasure serving you. Please call us if you would "
                            "like to discuss any of this.\r\n"));
        // BuildLetterBodyByIndex returns only success; the note reaches callers through
        // TaskGlobals, so it is read there.
        QCOMPARE(TaskGlobals.ActivityLogNote, QStringLiteral("Requested vehicle inspection, VIN."));
    }

    // The amount is typed with surrounding spaces and appears in the letter as "$450.24", so the
    // input is trimmed and given a dollar sign. The choice rows carry a letter-and-dash tag. In
    // the letter lines that tag becomes four spaces of indentation, while the note keeps the
    // tagged row between CRLF pairs.
    void theCancellationWarningListsTheCheckedPolicies()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = ticked({0});
        f.prompts.inputs = {QStringLiteral(" 450.24 ")};
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10007);
        QVERIFY(letter);
        const QStringList items = f.choices.choices.first().items;
        QCOMPARE(items.first(), QStringLiteral("A - Policy PA-1: 2020 Ford Focus  VIN: VIN123"));
        QCOMPARE(letter->lines,
                 (QStringList{QStringLiteral("It has come to our attention that one of your insurance policies will be "
                                             "canceled for non-payment. This is a friendly reminder."),
                              QString(),
                              QStringLiteral("According to our records, you owe $450.24. If you have already paid, "
                                             "please disregard this letter; otherwise please drop by our office, as a "
                                             "lapse would leave you exposed."),
                              QStringLiteral("Policy scheduled for cancellation:"),
                              QStringLiteral("    Policy PA-1: 2020 Ford Focus  VIN: VIN123"), QString(),
                              QStringLiteral("If you have any questions, please give us a call.")}));
        QCOMPARE(letter->note, QStringLiteral("Sent reminder that policies: \r\n\r\nA - Policy PA-1: 2020 Ford Focus  "
                                              "VIN: VIN123\r\nwill cancel for non-payment."));
    }

    // A whitespace-only amount counts as empty: the library beeps once, returns false and never
    // creates the body file.
    void anEmptyAmountBeepsAndWritesNothing()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = ticked({0});
        f.prompts.inputs = {QStringLiteral("  ")};
        LetterLibrary library(f.context(1));
        QVERIFY(!library.BuildLetterBodyByIndex(10007));
        QCOMPARE(f.prompts.beeps, 1);
        QVERIFY(!QFile::exists(bodyFilePath()));
    }

    // Two lapse answers are queued. The first call gets the day before the injected today and is
    // refused with an Attention message. The second gets today itself and succeeds. So only dates
    // strictly before today are rejected.
    void aCancelRequestRefusesYesterdayAndAcceptsToday()
    {
        CorrespondenceFixture f;
        const QDate today(2026, 3, 10);
        f.prompts.lapseAnswers = {lapse(today.addDays(-1)), lapse(today)};
        LetterLibrary library(f.context(1, QStringLiteral("OK"), today));
        QVERIFY(!library.compose(10019));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("The selected date is in the past. Not allowed."));
        QCOMPARE(f.messages.requests().first().caption, QStringLiteral("ZQX: Attention"));
        const auto letter = library.compose(10019);
        QVERIFY(letter);
        QCOMPARE(letter->lines,
                 (QStringList{QStringLiteral("This letter confirms your request to cancel your insurance. Your policies "
                                             "are no longer in force after March 10, 2026."),
                              QString(),
                              QStringLiteral("Please remember that a vehicle involved in an accident after that date is "
                                             "not covered."),
                              QString(),
                              QStringLiteral("The insurance company will send you a formal notice of cancellation with "
                                             "a final bill or a refund."),
                              QString(), QStringLiteral("Please call us if you have any questions.")}));
        QCOMPARE(letter->note, QStringLiteral("Confirmed that policies were canceled March 10, 2026 at customer's request."));
        // This letter's date dialog must hide both the due-date and amount fields; only the cancel
        // date is asked for.
        QVERIFY(!f.prompts.lapseRequests.first().showDueDate);
        QVERIFY(!f.prompts.lapseRequests.first().showAmount);
    }

    // Selecting the second policy, whose coverage amounts are all blank, must stop the letter. The
    // rows show that the list tags are not simply consecutive letters. The message lists each
    // missing amount on its own line after a blank line, and no body file is written.
    void aFireCoverLetterWithMissingAmountsIsRefused()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = picked(1); // HO-8: no dwelling, no personal property, "lots" of liability
        LetterLibrary library(f.context(1));
        QVERIFY(!library.BuildLetterBodyByIndex(10001));
        QCOMPARE(f.choices.choices.first().items,
                 (QStringList{QStringLiteral("A - Policy HO-7: 12 Elm St"), QStringLiteral("I - Policy HO-8: 9 Oak Rd")}));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Agency Quality Control Issue."));
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("Policy coverage information for this policy is incomplete. Use the policy detail "
                                "screen to enter missing information:\n\nDwelling amount missing.\nPersonal Property "
                                "amount missing.\nLiability amount missing."));
        QVERIFY(!QFile::exists(bodyFilePath()));
    }

    void aFireCoverLetterSummarisesTheCoverage()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = picked(0);
        f.messages.queueAnswer(mrYes); // "Ask for Umbrella?"
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10001);
        QVERIFY(letter);
        QVERIFY(letter->lines.first().startsWith(QLatin1String("****Enclosed is your Homeowners policy.")));
        QCOMPARE(letter->lines.at(2), QStringLiteral("Your dwelling is insured for $250,000. Structures other than your "
                                                     "dwelling are insured for $25,000.\r\n"));
        QVERIFY(letter->lines.at(3).contains(QLatin1String("$125,000")));
        QVERIFY(letter->lines.at(4).startsWith(QLatin1String("Your personal liability limit is $300,000.")));
        QVERIFY(letter->lines.at(4).contains(QLatin1String("umbrella policy")));
        QVERIFY(letter->note.endsWith(QLatin1String(" Suggested they consider an Umbrella policy.")));
    }

    // Account 2's context cannot reach a policy number of account 1: asking for it fails with an
    // Internal Error title.
    void aRentersPolicyWithoutDwellingAmountsLeavesTheSentenceOut()
    {
        CorrespondenceFixture f;
        f.messages.queueAnswer(mrNo);
        LetterLibrary library(f.context(2));
        // Only the account's own policies are read.
        QVERIFY(!library.fireCoverLetter(QStringLiteral("HO-7"), true));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Internal Error."));
        // Messages are cleared so the second call starts with an empty record. QVERIFY2 then
        // prints that call's failure text, if any, when no letter comes back.
        f.messages.clear();
        const auto letter = library.fireCoverLetter(QStringLiteral("RN-2"), true);
        QVERIFY2(letter, qPrintable(f.messages.requests().isEmpty() ? QString() : f.messages.requests().first().text));
        QVERIFY(letter->lines.first().contains(QLatin1String("Renters policy")));
        // A renters policy has no dwelling amounts, so no line may mention a dwelling at all.
        for (const QString &line : letter->lines)
            QVERIFY2(!line.contains(QLatin1String("dwelling")), qPrintable(line));
        QVERIFY(letter->lines.at(2).contains(QLatin1String("$5,000")));
        QVERIFY(letter->lines.at(3).contains(QLatin1String("$100,000")));
    }

    // With account 2's only fire policy deleted, the lender letter stops early: no choice list, no
    // lender page, exactly one message and no body file.
    void theLenderLetterEndsWithoutAFirePolicy()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = picked(0);
        LetterLibrary library(f.context(2));
        int shown = 0;
        library.showLenderPage = [&](const LenderPage &) { ++shown; };
        // Bo's renters policy is his only fire policy; close the list first.
        QVERIFY(f.db.exec(QStringLiteral("DELETE FROM DETF WHERE FK_ID = 2")));
        QVERIFY(!library.BuildLetterBodyByIndex(10025));
        QCOMPARE(shown, 0);
        QVERIFY(f.choices.choices.isEmpty());
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(!QFile::exists(bodyFilePath()));
    }

    // The lender letter returns false even when it works, because its output goes to the
    // showLenderPage callback rather than a body file. The list holds two rows for account 1.
    void theLenderPageNamesLenderLoanAndAgent()
    {
        CorrespondenceFixture f;
        f.choices.choiceAnswer = picked(0);
        LetterLibrary library(f.context(1));
        std::optional<LenderPage> page;
        library.showLenderPage = [&](const LenderPage &p) { page = p; };
        QVERIFY(!library.BuildLetterBodyByIndex(10025));
        QVERIFY(page);
        QCOMPARE(f.choices.choices.first().items.size(), 2);
        // The return address ends with a blank line and then the long-form date taken from the
        // context.
        QCOMPARE(page->returnAddress, (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("12 Elm St"),
                                                   QStringLiteral("Tulsa, OK  74101"), QString(),
                                                   QStringLiteral("March 10, 2026")}));
        QCOMPARE(page->insideAddress, (QStringList{QStringLiteral("First Bank"), QStringLiteral("PO Box 9"),
                                                   QStringLiteral("Tulsa, OK  74102")}));
        QCOMPARE(page->regarding.first(), QStringLiteral("RE:      Loan/Account Number - L-99"));
        // The property address, indented ten spaces, must appear once and only once in the page
        // body.
        QVERIFY(page->body.contains(QString(10, QLatin1Char(' ')) + QStringLiteral("5 Main St")));
        QCOMPARE(page->body.count(QString(10, QLatin1Char(' ')) + QStringLiteral("5 Main St")), 1);
    }

    // Rows vary the agency state and the account. Account 1 has autos, so its proof paragraph
    // names a state-specific document. Account 2 has none, so the proof paragraph is left out
    // entirely.
    void theProofParagraphFollowsTheAgencyState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("document");
        QTest::newRow("OK, autos") << QStringLiteral("OK") << qint64(1) << QStringLiteral("Security Verification");
        QTest::newRow("CA, autos") << QStringLiteral("CA") << qint64(1) << QStringLiteral("Evidence of Insurance");
        QTest::newRow("TX, autos") << QStringLiteral("TX") << qint64(1) << QStringLiteral("Certificate of Liability");
        QTest::newRow("OK, no autos") << QStringLiteral("OK") << qint64(2) << QString();
    }
    void theProofParagraphFollowsTheAgencyState()
    {
        QFETCH(QString, state);
        QFETCH(qint64, account);
        QFETCH(QString, document);
        CorrespondenceFixture f;
        LetterLibrary library(f.context(account, state));
        // All three codes must follow the same state rule. The result of compose is dereferenced
        // without a check, so each must yield a letter for both accounts.
        for (int code : {10013, 10015, 10016}) {
            const QString body = library.compose(code)->lines.join(QLatin1Char('\n'));
            if (document.isEmpty())
                QVERIFY(!body.contains(QLatin1String("proof of insurance")));
            else
                QVERIFY2(body.contains(QStringLiteral("Please put the ") + document), qPrintable(body));
        }
    }

    // Both a full word and a single capital Y count as yes. An empty prompt list behaves like
    // cancelling the prompt and keeps the office as destination. Whitespace-only input produces no
    // letter.
    void theQuestionnaireAnswerDecidesWhereItGoes_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("where"); // 1 office, 0 company, -1 no letter
        QTest::newRow("yes") << QStringList{QStringLiteral("yes please")} << 1;
        QTest::newRow("Y") << QStringList{QStringLiteral("Y")} << 1;
        QTest::newRow("no") << QStringList{QStringLiteral("no")} << 0;
        QTest::newRow("cancel keeps the default") << QStringList{} << 1;
        QTest::newRow("empty") << QStringList{QStringLiteral("  ")} << -1;
    }
    void theQuestionnaireAnswerDecidesWhereItGoes()
    {
        QFETCH(QStringList, inputs);
        QFETCH(int, where);
        CorrespondenceFixture f;
        f.prompts.inputs = inputs;
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10023);
        QCOMPARE(bool(letter), where >= 0);
        if (letter)
            QCOMPARE(letter->lines.last().contains(QLatin1String("TO OUR OFFICE.")) && !letter->lines.last().contains(QLatin1String("NOT")),
                     where == 1);
    }

    // No name gives the generic wording. A name is followed by ", the firm that does our…". A name
    // ending in a comma drops that clause from the note and keeps the comma in the letter text.
    void thePhysicalExamFirmName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("note");
        QTest::newRow("empty") << QString() << QStringLiteral("Informed them that a Life Physical would be scheduled by the firm that does our Life Insurance Physicals.");
        QTest::newRow("name") << QStringLiteral("Exams R Us") << QStringLiteral("Informed them that a Life Physical would be scheduled by Exams R Us, the firm that does our Life Insurance Physicals.");
        QTest::newRow("name with comma") << QStringLiteral("Exams R Us,") << QStringLiteral("Informed them that a Life Physical would be scheduled by Exams R Us.");
    }
    void thePhysicalExamFirmName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, note);
        CorrespondenceFixture f;
        f.prompts.inputs = {typed};
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10020);
        QCOMPARE(letter->note, note);
        if (typed.endsWith(QLatin1Char(',')))
            QVERIFY(letter->lines.first().contains(QLatin1String("Exams R Us, will call")));
    }

    // The amount, due date and cancel date from the lapse dialog all flow into the note, with the
    // dates in long month format.
    void theReinstatementInstructionsNameAmountAndDates()
    {
        CorrespondenceFixture f;
        f.prompts.lapseAnswers = {lapse(QDate(2026, 4, 1), QDate(2026, 3, 25), QStringLiteral("$99.10"))};
        LetterLibrary library(f.context(1));
        const auto letter = library.compose(10006);
        QCOMPARE(letter->note, QStringLiteral("Explained Out-Of-Force Notice. Informed client that payment of $99.10 "
                                              "was due by March 25, 2026 to avoid cancellation on April 1, 2026. Gave "
                                              "reinstatement instructions."));
    }

    // Codes outside the known set, including zero, return false and write no file.
    void unknownCodesWriteNothing()
    {
        CorrespondenceFixture f;
        LetterLibrary library(f.context(1));
        QVERIFY(!library.BuildLetterBodyByIndex(10026));
        QVERIFY(!library.BuildLetterBodyByIndex(0));
        QVERIFY(!QFile::exists(bodyFilePath()));
    }

    // An empty string counts as all digits; a decimal point or a minus sign does not.
    void isAllDigits()
    {
        QVERIFY(IsAllDigits(QString()));
        QVERIFY(IsAllDigits(QStringLiteral("0123")));
        QVERIFY(!IsAllDigits(QStringLiteral("12.5")));
        QVERIFY(!IsAllDigits(QStringLiteral("-1")));
    }
};

class TestEmailBodies : public QObject
{
    Q_OBJECT
private slots:
    void newPolicyByCompanyIsMailedSeparately()
    {
        CorrespondenceFixture f;
        EmailBodies bodies(f.context(1));
        LetterArguments args;
        args.mailer = QStringLiteral("COMPANY");
        args.risks = QStringLiteral("2020 Ford Focus  VIN: VIN123");
        const auto letter = bodies.compose(CannedLetter::NewPolicy, args);
        QCOMPARE(letter->lines.first(), QStringLiteral("Your Insurance documents are being mailed to you under separate "
                                                       "cover.  They are important and should be handled accordingly."));
        QVERIFY(letter->lines.at(2).startsWith(QLatin1String("Please put the Security Verification")));
    }

    // Missing dates are filled with placeholder wording ("soon" and "after the policy lapses"). A
    // bare amount of 12 is shown as $12.
    void monthlyReinstateFillsEmptyDates()
    {
        CorrespondenceFixture f;
        EmailBodies bodies(f.context(1));
        LetterArguments args;
        args.amountText = QStringLiteral("12");
        const auto letter = bodies.compose(CannedLetter::MonthlyPayReinstate, args);
        const QString text = letter->lines.join(QLatin1Char('\n'));
        QVERIFY(text.contains(QLatin1String("no coverage after the policy lapses.")));
        QVERIFY(text.contains(QLatin1String("If $12 is received by soon,")));
    }

    // write puts the body on disk and sets the activity note; textLines splits the file back into
    // lines so the last one can be checked.
    void welcomeNewClientEndsWithTheFirstName()
    {
        CorrespondenceFixture f;
        EmailBodies bodies(f.context(1));
        LetterArguments args;
        args.firstName = QStringLiteral("Ann");
        QVERIFY(bodies.write(CannedLetter::WelcomeNewClient, args));
        const QStringList lines = textLines(f.fileBytes(bodyFilePath()));
        QVERIFY(lines.last().startsWith(QLatin1String("Ann, I look forward")));
        QCOMPARE(TaskGlobals.ActivityLogNote, QStringLiteral("Letter welcoming this new client to my agency."));
    }

    // The cancel date comes from the typed prompt. Policy rows lose their tag and are indented
    // three spaces here, not the four used by the library's cancellation letter. The note wraps
    // them in CRLF pairs.
    void cancelRequestListsThePolicies()
    {
        CorrespondenceFixture f;
        f.prompts.inputs = {QStringLiteral("April 1, 2026")};
        EmailBodies bodies(f.context(1));
        LetterArguments args;
        args.policies = {QStringLiteral("A - Policy PA-1: 2020 Ford Focus  VIN: VIN123")};
        const auto letter = bodies.compose(CannedLetter::CanRequest, args);
        QVERIFY(letter->lines.contains(QStringLiteral("   Policy PA-1: 2020 Ford Focus  VIN: VIN123")));
        QVERIFY(letter->lines.join(QLatin1Char('\n')).contains(QLatin1String("not covered")));
        QCOMPARE(letter->note, QStringLiteral("Confirmed that policies \r\n\r\n   Policy PA-1: 2020 Ford Focus  VIN: "
                                              "VIN123\r\n Canceled April 1, 2026 at customer's request."));
    }

    // The policy number is resolved within account 1. The second number yields no letter and a
    // "Missing information." title, a different wording from LetterLibrary's quality-control
    // message.
    void theFireCoverEmailFindsThePolicyOfThisAccount()
    {
        CorrespondenceFixture f;
        f.messages.queueAnswer(mrNo);
        EmailBodies bodies(f.context(1));
        LetterArguments args;
        args.policyNumber = QStringLiteral("HO-7");
        const auto letter = bodies.compose(CannedLetter::FirePolCover, args);
        QVERIFY(letter);
        QVERIFY(letter->lines.first().startsWith(QLatin1String("Enclosed is your Homeowners policy.")));
        args.policyNumber = QStringLiteral("HO-8");
        QVERIFY(!bodies.compose(CannedLetter::FirePolCover, args));
        QCOMPARE(f.messages.requests().last().title, QStringLiteral("Missing information."));
    }
};

// The moc file included below provides the meta-object code for the Q_OBJECT classes declared in
// this .cpp.
ZQX_TEST_CLASS(TestLetterLibrary)
ZQX_TEST_CLASS(TestEmailBodies)
#include "tst_letters.moc"
