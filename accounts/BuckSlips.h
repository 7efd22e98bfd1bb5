#pragma once
#include <QHash>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The office's internal messages: composing, sending, reading, forwarding and
// deleting slips in BUCKSLIPS, without any window, so the dialogs only bind
// controls and the reminder tick can ask how many slips wait for a user.
namespace zqx {

class Dataset;
class DataModule;

// One slip as typed in the compose dialog.
struct BuckSlip
{
    QString to;      // recipient's user code
    QString from;    // sender's user name
    QString subject; // at most 30 characters are stored
    QDateTime written;
    QString remarks;
    QString replyPhone; // digits only, as the phone mask holds them
    QString replyExtn;
    QString replyFax;
    bool visited = false;
    bool phoned = false;
    bool pleaseCall = false;
    bool willCall = false;
    bool urgent = false;
};

// What is missing for a slip to go out: the recipient comes first.
enum class BuckSlipProblem { None, NoRecipient, NoSubject };
BuckSlipProblem CheckBuckSlip(const BuckSlip &slip);

// Inserts the slip, unread, through the data module's qBuckSlip (opened when
// closed, closed afterwards). Throws on failure; the row is then not posted.
void SendBuckSlip(DataModule &dm, const BuckSlip &slip);

// Marks one slip as read.
void MarkBuckSlipRead(DataModule &dm, qint64 slipKey);

// How many unread slips wait for the user; the reminder tick's notifier asks
// this before it positions the pop-up. 0 for an empty user code.
int UnreadBuckSlipCount(DataModule &dm, const QString &userCode);

// The user codes a user may send or forward a slip to: every code of the data
// module's qProducers but his own (compared without blanks and case), in the
// dataset's order.
QStringList BuckSlipRecipients(DataModule &dm, const QString &ownCode);
// The same users' names, by code (trimmed), for showing who a code is.
QHash<QString, QString> BuckSlipRecipientNames(DataModule &dm);

// Points qBuckSlip at the user's inbox (newest first) and opens it.
void OpenBuckSlipInbox(DataModule &dm, const QString &userCode);

// The forwarding rule on the inbox's current row: new recipient, unread again
// and one dated line appended to the message. Throws on failure with the row
// unchanged (the edit is cancelled).
void ForwardBuckSlip(Dataset &inbox, const QString &recipient, const QString &userName, const QDateTime &now);

// Deletes the inbox rows with these keys in one transaction; throws on failure.
void DeleteBuckSlips(DataModule &dm, const QList<qint64> &slipKeys);

// The confirmation asked before deleting n selected slips.
QString BuckSlipDeleteQuestion(int n);

// The date/time the dialog shows and stores: "m/d/yyyy  h:nn AM/PM".
QString BuckSlipDateText(const QDateTime &when);
QDateTime BuckSlipDateFromText(const QString &text);

// The phone and fax rule on leaving the box: a number of 1 to 9 digits is
// prefixed with blanks to 10 so it fills the mask from the right; any other
// length is returned as it is (trimmed).
QString PadPhoneDigits(const QString &digits);

} // namespace zqx
