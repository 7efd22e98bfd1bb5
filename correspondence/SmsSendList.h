#pragma once
#include <QList>
#include <QString>

// The text-message send list: the file that the main window's two commands
// and the query result grid write and the text-message window reads, one
// recipient a line: name, ",", phone as stored, "|", member key or the word
// "Employee".
namespace zqx::correspondence {

inline constexpr char EmployeeRecipient[] = "Employee";

struct SmsRecipient
{
    QString name;
    QString phone;    // as stored (writers) or formatted (read back)
    QString memberId; // the member's PK_ID as text, "Employee" or empty
};

// "SendList.txt" in the per-user folder: one name for every writer and the
// reader, so they meet whatever the program's working folder is.
QString sendListPath();

// Keeps the digits: ten become "+1" + digits, eleven starting with "1" become
// "+" + digits; anything else is empty (not a number that can be texted).
QString FormatPhoneNumber(const QString &phone);

// The recipients of the list's text. A line is split at the last "|" (member
// key after it, at most 99 characters) and, before that, at the last comma
// (so a name may hold commas); a line without a comma, or whose phone is
// empty once formatted, is skipped. Phones come back formatted.
QList<SmsRecipient> ParseRecipientList(const QString &text);

// Writes the list (UTF-8, one line each; line breaks and "|" in a name become
// blanks so a line stays one recipient). Raises zqx::Error when the file
// cannot be written.
void writeSendList(const QList<SmsRecipient> &recipients, const QString &path = sendListPath());

// The list's recipients, or false when there is no list file.
bool readSendList(QList<SmsRecipient> &recipients, const QString &path = sendListPath());

// The members of an account that may be texted at all: not deceased and not
// opted out ("Y" in DEAD or "N" or null in SMSOPTIN excludes a member).
// Their phone is the stored cell phone, possibly blank.
QList<SmsRecipient> textableMembers(const QString &connectionName, qint64 accountKey);

// The users with a cell phone, named by their producer name.
QList<SmsRecipient> employeesWithCellPhones(const QString &connectionName);

// Why a send list of the main window's commands could not be made.
enum class SendListProblem { None, NoMembers, NoCellPhones, NoEmployees };
// The message and title for it (empty for None).
QString sendListProblemText(SendListProblem problem);
inline constexpr char SendListProblemTitle[] = "Cannot send message...";

// The list of "Send Text Message to CLIENT": the account's textable members
// with a cell phone. NoMembers when no member may be texted, NoCellPhones
// when none of them has a cell phone.
SendListProblem clientSendList(const QString &connectionName, qint64 accountKey, QList<SmsRecipient> &recipients);
// The list of "Send Text Message to EMPLOYEE"; NoEmployees when it is empty.
SendListProblem employeeSendList(const QString &connectionName, QList<SmsRecipient> &recipients);

// Whether the member with this key may be texted (found, not deceased, not
// opted out). Lists made elsewhere (the query grid) pass through this check
// before anything is sent. Raises zqx::Error on a database failure.
bool memberMayBeTexted(const QString &connectionName, const QString &memberId);

// Keeps the recipients that may be texted: employees and rows without a
// member key stay; a member key that is not a textable member drops its row.
QList<SmsRecipient> withoutOptedOutMembers(const QString &connectionName, const QList<SmsRecipient> &recipients);

} // namespace zqx::correspondence
