/*
 * Converts one member row of a dataset to and from the editor's MemberDetails, and checks dates
 * typed into the editor. PopulateMemberDetails reads the current row, unscrambling the identity
 * and licence numbers through MemberRules::ClearText and formatting the phones for display.
 * UpdateFamilyMemberTable does the reverse: it scrambles the numbers, strips the phones to letters
 * and digits, and posts the row, cancelling it on any exception. The text overload of CheckDate
 * reads the text with ReadDate and hands any valid date to the date overload, which applies the
 * rule for each DateKind.
 */
#include "accounts/MemberEditRules.h"

#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "accounts/MemberRules.h"
#include "core/app/Symcript.h"
#include "core/app/Utils.h"

namespace zqx::accounts {

namespace {

QString text(const Dataset &ds, const char *name)
{
    return ds.field(QLatin1String(name)).asString();
}

QDate date(const Dataset &ds, const char *name)
{
    const DatasetField &f = ds.field(QLatin1String(name));
    // A null field gives an invalid QDate, the form MemberDetails uses for a date that is not set.
    return f.isNull() ? QDate() : f.asDate();
}

void setText(Dataset &ds, const char *name, const QString &value)
{
    ds.field(QLatin1String(name)).setAsString(value);
}

void setDate(Dataset &ds, const char *name, const QDate &value)
{
    DatasetField &f = ds.field(QLatin1String(name));
    // An invalid date clears the field instead of storing a value, so a date emptied in the editor
    // empties the column.
    if (value.isValid())
        f.setAsDate(value);
    else
        f.clear();
}

// Scrambled text, or empty for an empty entry.
QString scrambled(const QString &clear)
{
    return clear.isEmpty() ? QString() : ScrambleText(clear);
}

} // namespace

MemberDetails MemberEditRules::PopulateMemberDetails(const Dataset &members)
{
    MemberDetails d;
    d.firstName = text(members, "FIRSTNAME");
    d.lastName = text(members, "LASTNAME");
    d.relationship = text(members, "RELATIONSHIP");
    d.points = text(members, "POINTS");
    d.workExtension = text(members, "WORKEXT");
    d.occupation = text(members, "OCCUPATION");
    d.notes = text(members, "NOTES");
    d.accident1Type = text(members, "ACCD1TYPE");
    d.accident2Type = text(members, "ACCD2TYPE");
    d.citation1Type = text(members, "CITE1TYPE");
    d.citation2Type = text(members, "CITE2TYPE");
    d.dob = date(members, "DOB");
    d.rewrite = date(members, "SR22DATE");
    d.firstLicensed = date(members, "FIRSTLIC");
    d.accident1 = date(members, "ACCD1DATE");
    d.accident2 = date(members, "ACCD2DATE");
    d.citation1 = date(members, "CITE1DATE");
    d.citation2 = date(members, "CITE2DATE");
    // Unscrambled before trimming: a scrambled character can look like a
    // blank to the trimming, and cutting it would change the number.
    d.ssn = MemberRules::ClearText(text(members, "SSN")).trimmed();
    d.drLicense = MemberRules::ClearText(text(members, "DRLICENSE")).trimmed();
    // The phones are stored with only letters and digits (see UpdateFamilyMemberTable) and are
    // turned back into display form here.
    d.cellPhone = GetProperPhoneFormat(text(members, "CELLPHONE"));
    d.fax = GetProperPhoneFormat(text(members, "FAX"));
    d.pager = GetProperPhoneFormat(text(members, "PAGER"));
    d.workPhone = GetProperPhoneFormat(text(members, "WORKPHONE"));
    d.email = text(members, "EMAIL");
    // Only an exact "Y" counts as deceased; "N", an empty field and a lower-case "y" all read as
    // false.
    d.deceased = text(members, "DEAD") == QLatin1String("Y");
    return d;
}

void MemberEditRules::UpdateFamilyMemberTable(Dataset &members, const MemberDetails &d, int mode,
                                              const QString &accountLastName, const QDate &today)
{
    members.checkBrowseMode();
    const bool inserting = mode == InsertMember;
    if (inserting)
        members.append();
    else
        members.edit();
    try {
        setText(members, "FIRSTNAME", d.firstName);
        // On insert, a blank or all-space last name takes the account's last name. On update, the
        // typed text is stored even when it is empty.
        setText(members, "LASTNAME",
                inserting && d.lastName.trimmed().isEmpty() ? accountLastName : d.lastName);
        // The dashes are removed before scrambling, so "123-45-6789" is stored as the scrambled
        // "123456789". An empty entry stores an empty string.
        setText(members, "SSN", scrambled(QString(d.ssn).remove(QLatin1Char('-'))));
        setText(members, "RELATIONSHIP", d.relationship);
        setText(members, "DRLICENSE", scrambled(d.drLicense));
        setText(members, "WORKPHONE", AlphaNumericOnly(d.workPhone));
        setText(members, "CELLPHONE", AlphaNumericOnly(d.cellPhone));
        setText(members, "FAX", AlphaNumericOnly(d.fax));
        setText(members, "PAGER", AlphaNumericOnly(d.pager));
        setText(members, "WORKEXT", d.workExtension);
        setText(members, "EMAIL", d.email);
        setText(members, "OCCUPATION", d.occupation);
        setText(members, "NOTES", d.notes);
        setText(members, "ACCD1TYPE", d.accident1Type);
        setText(members, "ACCD2TYPE", d.accident2Type);
        setText(members, "CITE1TYPE", d.citation1Type);
        setText(members, "CITE2TYPE", d.citation2Type);
        // A new member gets DEAD only when deceased, so the column stays unset otherwise. An
        // existing member is always written "Y" or "N".
        if (inserting) {
            if (d.deceased)
                setText(members, "DEAD", QStringLiteral("Y"));
        } else {
            setText(members, "DEAD", d.deceased ? QStringLiteral("Y") : QStringLiteral("N"));
        }
        const QString points = d.points.trimmed();
        // "12" or " 12 " stores 12. Text that is not a whole number, such as "abc", leaves the
        // stored points as they were. An empty entry clears them only on update.
        if (IsInteger(points))
            members.field(QStringLiteral("POINTS")).setAsInteger(points.toLongLong());
        else if (points.isEmpty() && !inserting)
            members.field(QStringLiteral("POINTS")).clear();
        setDate(members, "SR22DATE", d.rewrite);
        setDate(members, "FIRSTLIC", d.firstLicensed);
        setDate(members, "ACCD1DATE", d.accident1);
        setDate(members, "ACCD2DATE", d.accident2);
        setDate(members, "CITE1DATE", d.citation1);
        setDate(members, "CITE2DATE", d.citation2);
        // The date of birth goes last: the member rules save the member as
        // soon as it changes (with its age), which ends this edit.
        if (inserting) {
            if (d.dob.isValid()) {
                // AGE comes from the passed `today` and is written before DOB, because setting DOB
                // runs the member rules' change handler, which posts the row. A new member without
                // a valid date of birth gets neither DOB nor AGE.
                members.field(QStringLiteral("AGE")).setAsInteger(Age(d.dob, today));
                setDate(members, "DOB", d.dob);
            }
        } else {
            setDate(members, "DOB", d.dob);
        }
        // The DOB change may already have posted the row and left edit mode, so post only while an
        // edit or insert is still open.
        if (members.state() == Dataset::State::Edit || members.state() == Dataset::State::Insert)
            members.post();
    } catch (...) {
        // Cancels only an edit that is still open, then rethrows the same exception to the caller.
        if (members.state() == Dataset::State::Edit || members.state() == Dataset::State::Insert)
            members.cancel();
        throw;
    }
    // Reached only when nothing was thrown; a failed save skips the refresh.
    members.refresh();
}

QString MemberEditRules::DateErrorTitle()
{
    return QStringLiteral("Date Error");
}

QDate MemberEditRules::ReadDate(const QString &text)
{
    // Blank text means no date, not a bad date. Both an Error from ReCodeStringDate and an invalid
    // result become an invalid QDate.
    if (text.trimmed().isEmpty())
        return {};
    try {
        const QDateTime read = ReCodeStringDate(text);
        return read.isValid() ? read.date() : QDate();
    } catch (const Error &) {
        return {};
    }
}

MemberEditRules::DateCheck MemberEditRules::CheckDate(DateKind kind, const QString &text, const QDate &today)
{
    // A blank entry returns the default DateCheck: accepted, with an invalid date and no message,
    // so the field stays empty.
    if (text.trimmed().isEmpty())
        return {};
    const QDate read = ReadDate(text);
    if (!read.isValid())
        return {false, QDate(), QStringLiteral("Please re-enter a valid date.")};
    return CheckDate(kind, read, today);
}

MemberEditRules::DateCheck MemberEditRules::CheckDate(DateKind kind, const QDate &date, const QDate &today)
{
    if (!date.isValid())
        return {};
    switch (kind) {
    case DateKind::BirthDate: {
        QDate birth = date;
        // Example: with today 2024-05-01, a date read as 2045-03-04 becomes 1945-03-04 (1200
        // months back). A date still after today, or before 1850-01-01, is refused.
        if (birth > today)
            birth = birth.addMonths(-1200);
        if (birth > today)
            return {false, QDate(), QStringLiteral("Future birthdates not allowed.")};
        if (birth < QDate(1850, 1, 1))
            return {false, QDate(), QStringLiteral("Birthdates prior to 1850 not allowed.")};
        return {true, birth, QString()};
    }
    case DateKind::FirstLicensed:
        if (date > today)
            return {false, QDate(), QStringLiteral("Future License dates not allowed.")};
        return {true, date, QString()};
    case DateKind::Rewrite:
        if (date < today)
            return {false, QDate(), QStringLiteral("Rewrite dates in the past are not allowed.")};
        return {true, date, QString()};
    case DateKind::AccidentOrCitation:
        // Unlike the other kinds, this entry stays accepted: the invalid date clears the field and
        // the message is shown.
        if (date > today)
            return {true, QDate(), QStringLiteral("Future accidents or citations are not allowed.")};
        return {true, date, QString()};
    }
    return {true, date, QString()};
}

} // namespace zqx::accounts
