#pragma once
#include <QStringList>

namespace zqx {

// What the account screen shows of its members' coming birthdays; the screen
// implements it, GetCurrentBirthdayList fills it.
class BirthdayBox
{
public:
    virtual ~BirthdayBox() = default;
    // The account has no member at all: empty box in the main panel's colour,
    // label hidden.
    virtual void showNoMembers() = 0;
    // The members' lines (see BirthdayLines); none: empty box, label hidden;
    // otherwise label and box shown, the box pale yellow with a single border
    // holding BirthdayMemoText(lines).
    virtual void showBirthdays(const QStringList &lines) = 0;
};

} // namespace zqx
