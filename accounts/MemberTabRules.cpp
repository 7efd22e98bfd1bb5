/*
 * Runs the member tab's commands that need no window, working on a members dataset and the shared
 * message dialogs. The quick add first counts members of the same names with a direct SQL query on
 * the dataset's connection, then appends and posts through the dataset. The copy reads the current
 * row's field and unscrambles identity numbers through MemberRules. The blank letter writes a
 * one-line body file, sets the shared activity-log note, hands the letter to the correspondence
 * services and then writes the audit row. Everything it reads or changes lives in the dataset,
 * TaskGlobals, the body file or those services.
 */
#include "accounts/MemberTabRules.h"

#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "accounts/MemberRules.h"
#include "core/app/MessageService.h"
#include "accounts/TaskHelpers.h"
#include "correspondence/CorrespondenceServices.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::accounts {

QString MemberTabRules::DuplicateMemberText(const QString &firstName, const QString &lastName)
{
    return firstName + QLatin1Char(' ') + lastName
           + QStringLiteral(" is already a member of this account. Duplicate members cannot be created "
                            "automatically.\n\nWe discourage duplicate members since Activity Logs are linked to "
                            "members, and deleting the wrong member will void that link.\nInstead, use a suffix as "
                            "part of the last name, such as; Jr., Sr., III, M.D., Ph.D. etc.");
}

MemberTabRules::QuickAddResult MemberTabRules::QuickAddMember(Dataset &members, const QString &firstName,
                                                              const QString &lastName)
{
    // This has to come before the count, because the count reads the database and would not see an
    // unsaved edit.
    members.checkBrowseMode();
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    // The account key is the master row's PK_ID when the members are a detail of another dataset,
    // and otherwise the query parameter of that name.
    const QVariant account = members.master() ? members.master()->field(QStringLiteral("PK_ID")).value()
                                              : members.param(QStringLiteral("PK_ID"));

    QSqlQuery q(QSqlDatabase::database(members.connectionName(), false));
    // The SQL trims and upper-cases the stored names, and the inputs are already trimmed, so "
    // smith" and "SMITH" count as the same name.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE FK_ID = :ACCOUNT "
                             "AND UPPER(TRIM(FIRSTNAME)) = UPPER(:FIRSTNAME) "
                             "AND UPPER(TRIM(LASTNAME)) = UPPER(:LASTNAME)"));
    q.bindValue(QStringLiteral(":ACCOUNT"), account);
    q.bindValue(QStringLiteral(":FIRSTNAME"), first);
    q.bindValue(QStringLiteral(":LASTNAME"), last);
    // A failed query raises an error instead of counting as zero, so a member is not added unless
    // the search ran.
    if (!q.exec() || !q.next())
        throw Error(QStringLiteral("The members could not be searched."));
    if (q.value(0).toInt() > 0) {
        // The query's result is released before the modal message and the dataset refresh.
        q.finish();
        ZQXTaskDlg(DuplicateMemberText(first, last), mtInformation, tcbOk, QString(),
                   QStringLiteral("Quality Assurance... "));
        // Reading the members again brings the list in line with the database in which the count
        // just found the member.
        members.refresh();
        return QuickAddResult::Duplicate;
    }
    q.finish();
    members.append();
    try {
        members.field(QStringLiteral("FIRSTNAME")).setAsString(first);
        members.field(QStringLiteral("LASTNAME")).setAsString(last);
        members.post();
    } catch (...) {
        // Only a row still in Insert is cancelled, so the dataset is not left half-appended; the
        // exception then goes on to the caller.
        if (members.state() == Dataset::State::Insert)
            members.cancel();
        throw;
    }
    return QuickAddResult::Added;
}

QString MemberTabRules::CopyText(const Dataset &members, const QString &fieldName)
{
    const DatasetField *field = members.findField(fieldName);
    // A field the dataset lacks, or no current row, gives an empty text instead of an error.
    if (!field || members.isEmpty())
        return {};
    QString value = field->asString();
    const QString upper = fieldName.toUpper();
    // The field name is matched without regard to case, so "ssn" is unscrambled too; ClearText
    // leaves a legacy clear value unchanged.
    if (upper == QLatin1String("SSN") || upper == QLatin1String("DRLICENSE"))
        value = MemberRules::ClearText(value);
    // Every dash is removed, and for any field: "123-45-6789" becomes "123456789".
    return value.remove(QLatin1Char('-'));
}

QString MemberTabRules::BodyFilePath()
{
    // The same file every letter and e-mail hand-off of the program writes.
    return paths::userDataDir() + QStringLiteral("Body.Txt");
}

MemberTabRules::BlankLetterResult MemberTabRules::PrintBlankLetter(const Dataset &members, const QString &userCode,
                                                                  qint64 accountKey)
{
    // Only the exact stored value "Y" counts as deceased; any other value, lowercase or blank
    // included, goes on to the letter.
    if (members.field(QStringLiteral("DEAD")).asString() == QLatin1String("Y")) {
        ZQXTaskDlg(QStringLiteral("This member appears to be \"Deceased\" so sending a letter would be "
                                  "inappropriate."),
                   mtWarning, tcbOk, QString(), QStringLiteral("Deceased: look for colored background. "));
        return BlankLetterResult::Deceased;
    }
    QSaveFile body(BodyFilePath());
    // QSaveFile replaces Body.Txt only on commit(), so a failed write leaves the previous body in
    // place. Opening, the one-byte write and the commit must all succeed.
    if (!body.open(QIODevice::WriteOnly | QIODevice::Text) || body.write("\n") != 1 || !body.commit())
        throw Error(QStringLiteral("The letter body could not be written: ") + body.errorString());
    // The note is set before the hand-off and is not reset when the hand-off fails.
    TaskGlobals.ActivityLogNote = QStringLiteral("Blank Letter");
    if (correspondenceServices().SetWPCommands(10) != ServiceResult::Done)
        return BlankLetterResult::NotHandedOff;
    // The history row is written only after a Done hand-off; the deceased and not-handed-off paths
    // write none.
    LogUserHistory(members.connectionName(), userCode, QStringLiteral("Letter"),
                   QStringLiteral("Created blank letter."), accountKey);
    return BlankLetterResult::Done;
}

void MemberTabRules::ShowDeleteMemberAdvice()
{
    ZQXTaskDlg(QStringLiteral("Please use the \"Delete\" button in the navigator at the bottom left of this grid. "
                              "Looks like a minus (subtraction) symbol."),
               mtInformation, tcbOk, QString(), QStringLiteral("Best practice..."));
}

} // namespace zqx::accounts
