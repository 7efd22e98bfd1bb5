#pragma once
#include "correspondence/LetterAccount.h"

#include "core/app/SessionState.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The agency's 25 canned client letters, codes 10001 to 10025. A letter asks
// what it needs (policy, paragraphs, amount, date, name), looks the rest up in
// the current account and gives its body and activity-log note.
namespace zqx::correspondence {

struct ComposedLetter
{
    QStringList lines; // one paragraph per line
    QString note;      // the activity-log note handed on with the letter
};

// The four text areas of the lender page (letter 10025).
struct LenderPage
{
    QStringList returnAddress;
    QStringList insideAddress;
    QStringList regarding;
    QStringList body;
};

struct LetterContext
{
    QString connectionName;
    LetterAccount account;
    AgencyProfile agent;
    QDate today = QDate::currentDate();
};

class LetterLibrary
{
public:
    explicit LetterLibrary(LetterContext context);

    // Shows the lender page of letter 10025 (modally, in the program).
    std::function<void(const LenderPage &page)> showLenderPage;

    // The letter of that code, or nothing when it was cancelled or refused
    // (or the code is unknown, or it is 10025, which writes no body).
    std::optional<ComposedLetter> compose(int code);

    // BuildLetterBodyByIndex: composes the letter, writes its body (SaveIt) and
    // sets ActivityLogNote; true when a body was written.
    bool BuildLetterBodyByIndex(int code);

    // The fire policy cover letter for one policy of the account (10001 after
    // its pick list; the e-mail twin passes the policy itself). `withStars`
    // opens the first paragraph with four asterisks. Nothing when the policy
    // is not found or its coverage is incomplete (both are reported).
    std::optional<ComposedLetter> fireCoverLetter(const QString &polNum, bool withStars);

    // The lender page of one of the account's fire policies; nothing when the
    // policy or its lender is not found (both are reported).
    std::optional<LenderPage> lenderPage(const QString &polNum);

private:
    std::optional<ComposedLetter> fixedLetter(int code);
    std::optional<ComposedLetter> fireLetter();
    std::optional<ComposedLetter> autoMissingInfo();
    std::optional<ComposedLetter> referral();
    std::optional<ComposedLetter> lapseWarning();
    std::optional<ComposedLetter> reinstatementInstructions();
    std::optional<ComposedLetter> cancellationWarning();
    std::optional<ComposedLetter> reinstatementOffer();
    std::optional<ComposedLetter> confirmCancelRequest();
    std::optional<ComposedLetter> physicalExam();
    std::optional<ComposedLetter> claimAcknowledgment();
    std::optional<ComposedLetter> auditQuestionnaire();
    void lienholderInstructions();

    // The checked items of a check list over the account's A and I policies;
    // nothing when cancelled.
    std::optional<QStringList> pickPolicies(const QString &prompt);

    LetterContext m_context;
};

// "$250,000": a stored coverage amount in whole dollars with separators;
// nothing when the text is empty or no amount.
std::optional<QString> coverageAmount(const QString &stored);

// The letters' own numeric test (the commercial screen's property
// certificate uses it): every character one of the ten digits; the empty text
// too. Unlike zqx::IsNumeric, no sign, point or exponent.
bool IsAllDigits(const QString &text);

} // namespace zqx::correspondence
