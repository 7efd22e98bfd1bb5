#pragma once
#include <QString>

namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// The member tab's commands that need no window: the quick add, the copy of
// a field and the blank letter. Messages go through the message service.
class MemberTabRules
{
public:
    enum class QuickAddResult { Added, Duplicate };

    // Adds a member with the account's (trimmed) first and last name unless
    // the account already has a member of those names (case-blind, blanks
    // around ignored); then shows the duplicate message and reads the members
    // again. A pending member edit is posted first.
    static QuickAddResult QuickAddMember(Dataset &members, const QString &firstName, const QString &lastName);
    static QString DuplicateMemberText(const QString &firstName, const QString &lastName);

    // The current member's value of `fieldName` for the clipboard: identity
    // and licence numbers unscrambled, every "-" removed. Empty for a field
    // the dataset does not have.
    static QString CopyText(const Dataset &members, const QString &fieldName);

    enum class BlankLetterResult { Deceased, NotHandedOff, Done };

    // The blank letter to the current member: for a deceased member only the
    // warning. Otherwise the letter body (one empty line) is written to the
    // per-user data folder, the activity-log note becomes "Blank Letter" and
    // the letter goes to the word processor through the correspondence
    // services; only when that hand-off ran is the audit row written (user
    // `userCode`, group "Letter", for the account `accountKey`).
    static BlankLetterResult PrintBlankLetter(const Dataset &members, const QString &userCode, qint64 accountKey);
    // The letter body's file.
    static QString BodyFilePath();

    // The "&Delete Member" command's advice.
    static void ShowDeleteMemberAdvice();
};

} // namespace zqx::accounts
