#pragma once
#include "accounts/MemberDetails.h"

#include <QDate>
#include <QString>

namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// What the member editor reads from and writes to the members dataset
// (qMembers), and how it checks the dates typed into it. No widgets: the
// editor dialog hands over a MemberDetails and shows the messages.
class MemberEditRules
{
public:
    // How UpdateFamilyMemberTable writes.
    enum Mode { InsertMember = 0, UpdateMember = 1 };

    // The current member as the editor shows it: numbers unscrambled and
    // trimmed, phones in display form ("(800) 555-1234"), the unset dates
    // invalid, deceased exactly when DEAD is "Y".
    static MemberDetails PopulateMemberDetails(const Dataset &members);

    // Writes the editor's values: InsertMember appends a member of the
    // members' current account (an empty last name takes `accountLastName`;
    // DEAD "Y" only when deceased, else left empty; DOB and AGE only for a
    // date of birth), UpdateMember changes the current member (last name as
    // typed, DEAD "Y"/"N", DOB the date or empty, AGE by the member rules).
    // The SSN is stored scrambled without its "-", the licence scrambled as
    // typed; phones keep only letters and digits; points only a whole number.
    // A pending member edit is posted first and the members are read again
    // afterwards. A failed save is cancelled and thrown: nothing half-written
    // stays pending.
    static void UpdateFamilyMemberTable(Dataset &members, const MemberDetails &details, int mode,
                                        const QString &accountLastName, const QDate &today = QDate::currentDate());

    // ---- the editor's date checks
    enum class DateKind { BirthDate, FirstLicensed, Rewrite, AccidentOrCitation };

    struct DateCheck
    {
        bool accepted = true; // false: the field refuses the entry and is cleared
        QDate date;           // the date to keep; invalid when the field is to be empty
        QString message;      // shown with the title DateErrorTitle() when not empty
    };

    // Checks the text typed into a date field against `today`. A blank text
    // is accepted as no date; a text that is no date is refused. A birth date
    // in the future is taken as a two-digit year read a century too late and
    // moved back 100 years; still in the future, or before 1850, it is
    // refused. A first-licensed date in the future and a rewrite date before
    // today are refused. An accident or citation date in the future is
    // cleared with a message, and the entry accepted.
    static DateCheck CheckDate(DateKind kind, const QString &text, const QDate &today = QDate::currentDate());
    // The same for a date already read.
    static DateCheck CheckDate(DateKind kind, const QDate &date, const QDate &today = QDate::currentDate());
    static QString DateErrorTitle();

    // A date typed by the user, read in the user's short format (or
    // year-month-day); invalid when it is no date.
    static QDate ReadDate(const QString &text);
};

} // namespace zqx::accounts
