/*
 * Reads and writes the office's buck slips in BUCKSLIPS, partly through the data module's shared
 * qBuckSlip and qProducers datasets and partly through short-lived statements on the same
 * connection. Sending appends through qBuckSlip and then closes it. OpenBuckSlipInbox re-points
 * that same dataset at one user's slips, so the two share its state, and a send closes an inbox
 * that is open. Forwarding edits the inbox's current row, while marking read, counting and
 * deleting each run their own statement. The remaining functions format the delete confirmation,
 * the dialog's date text and phone digits.
 */
#include "BuckSlips.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/DatasetField.h"
#include "core/db/ScopedTransaction.h"
#include "core/app/Utils.h"

#include <QLocale>

#include <limits>

#include <memory>

namespace zqx {

namespace {

// Lines appended to REMARKS are separated by a carriage return followed by a line feed.
const QString CRLF = QStringLiteral("\r\n");

// Boolean options are stored as the letters Y and N.
QString flag(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Trailing blanks only: a subject may start with blanks on purpose.
QString trimRight(const QString &text)
{
    // Walks back from the end while the last character is whitespace; for example, "  Hi  "
    // becomes "  Hi".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Each statement is a new dataset on the data module's connection, owned by the returned pointer
// and released when that pointer goes out of scope.
std::unique_ptr<Dataset> statement(DataModule &dm, const QString &sql)
{
    auto ds = std::make_unique<Dataset>(dm.IBCConnection1);
    ds->setSql(sql);
    return ds;
}

} // namespace

BuckSlipProblem CheckBuckSlip(const BuckSlip &slip)
{
    // A field holding only blanks counts as missing, and the recipient is checked first, so a slip
    // missing both reports NoRecipient.
    if (slip.to.trimmed().isEmpty())
        return BuckSlipProblem::NoRecipient;
    if (slip.subject.trimmed().isEmpty())
        return BuckSlipProblem::NoSubject;
    return BuckSlipProblem::None;
}

void SendBuckSlip(DataModule &dm, const BuckSlip &slip)
{
    // The same check guards sending, so a caller that skips CheckBuckSlip still cannot insert a
    // slip without a recipient or subject.
    if (CheckBuckSlip(slip) != BuckSlipProblem::None)
        throw DatasetError(QStringLiteral("A buck slip needs a recipient and a subject."));
    Dataset *slips = dm.qBuckSlip;
    try {
        if (!slips->isActive())
            slips->open();
        slips->append();
        slips->field(QStringLiteral("TOCOL")).setValue(slip.to.trimmed());
        slips->field(QStringLiteral("MSGREAD")).setValue(QStringLiteral("N"));
        slips->field(QStringLiteral("MSGDATE")).setValue(slip.written);
        // Trailing blanks are removed before the 30-character cut, so the stored length goes to
        // text; leading blanks stay.
        slips->field(QStringLiteral("SUBJECT")).setValue(trimRight(slip.subject).left(30));
        slips->field(QStringLiteral("REPLYPHONE")).setValue(slip.replyPhone.trimmed());
        // The extension is cut to its first five characters after trimming.
        slips->field(QStringLiteral("REPLYEXTN")).setValue(slip.replyExtn.trimmed().left(5));
        slips->field(QStringLiteral("REPLYFAX")).setValue(slip.replyFax.trimmed());
        slips->field(QStringLiteral("REMARKS")).setValue(slip.remarks.trimmed());
        slips->field(QStringLiteral("FROMCOL")).setValue(slip.from.trimmed());
        slips->field(QStringLiteral("VISITED")).setValue(flag(slip.visited));
        slips->field(QStringLiteral("PHONED")).setValue(flag(slip.phoned));
        slips->field(QStringLiteral("PLEASECALL")).setValue(flag(slip.pleaseCall));
        slips->field(QStringLiteral("WILLCALL")).setValue(flag(slip.willCall));
        slips->field(QStringLiteral("URGENT")).setValue(flag(slip.urgent));
        slips->post();
        slips->refresh();
        // Closing here means qBuckSlip is never left open after a successful send, even if it was
        // open before the call.
        slips->close();
    } catch (...) {
        // On any failure, a pending append is cancelled so no half-filled row remains, the dataset
        // is closed and the exception is rethrown unchanged.
        if (slips->isActive() && slips->state() != Dataset::State::Browse)
            slips->cancel();
        slips->close();
        throw;
    }
}

void MarkBuckSlipRead(DataModule &dm, qint64 slipKey)
{
    auto q = statement(dm, QStringLiteral("UPDATE BUCKSLIPS SET MSGREAD = 'Y' WHERE PK_ID = :PK_ID"));
    q->setParam(QStringLiteral("PK_ID"), slipKey);
    q->execute();
}

int UnreadBuckSlipCount(DataModule &dm, const QString &userCode)
{
    // An empty or blank code returns 0 without running a query.
    if (userCode.trimmed().isEmpty())
        return 0;
    auto q = statement(dm, QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS WHERE TOCOL = :TOCOL AND MSGREAD = 'N'"));
    q->setParam(QStringLiteral("TOCOL"), userCode.trimmed());
    q->open();
    // COUNT(*) always returns exactly one row, so field 0 is read straight after opening.
    return int(q->field(0).asInteger());
}

QStringList BuckSlipRecipients(DataModule &dm, const QString &ownCode)
{
    Dataset *producers = dm.qProducers;
    if (!producers->isActive())
        producers->open();
    const QString own = ownCode.trimmed();
    QStringList codes;
    // The column index is looked up once and then used with valueAt, so reading rows never moves
    // the cursor.
    const int column = producers->field(QStringLiteral("PK_PRODUCERS")).index();
    // Read by row so the dataset's cursor, which other screens follow, stays put.
    producers->fetchMore(std::numeric_limits<int>::max());
    for (int row = 0; row < producers->fetchedRowCount(); ++row) {
        const QString code = producers->valueAt(row, column).toString().trimmed();
        // Blank codes and the user's own code, compared without case, are skipped; duplicate codes
        // are kept in their row order.
        if (!code.isEmpty() && code.compare(own, Qt::CaseInsensitive) != 0)
            codes << code;
    }
    return codes;
}

QHash<QString, QString> BuckSlipRecipientNames(DataModule &dm)
{
    Dataset *producers = dm.qProducers;
    if (!producers->isActive())
        producers->open();
    const int codeColumn = producers->field(QStringLiteral("PK_PRODUCERS")).index();
    const int nameColumn = producers->field(QStringLiteral("PRODUCERNAME")).index();
    producers->fetchMore(std::numeric_limits<int>::max());
    QHash<QString, QString> names;
    for (int row = 0; row < producers->fetchedRowCount(); ++row)
        names.insert(producers->valueAt(row, codeColumn).toString().trimmed(),
                     producers->valueAt(row, nameColumn).toString().trimmed());
    return names;
}

void OpenBuckSlipInbox(DataModule &dm, const QString &userCode)
{
    Dataset *slips = dm.qBuckSlip;
    // Closing first lets the SQL and parameter change; the newest slip comes first, and the key
    // breaks ties between slips with the same MSGDATE.
    slips->close();
    slips->setSql(QStringLiteral("SELECT * FROM BUCKSLIPS WHERE TOCOL = :TOCOL ORDER BY MSGDATE DESC, PK_ID DESC"));
    slips->setParam(QStringLiteral("TOCOL"), userCode.trimmed());
    slips->open();
}

void ForwardBuckSlip(Dataset &inbox, const QString &recipient, const QString &userName, const QDateTime &now)
{
    const QString to = recipient.trimmed();
    // Both checks run before edit, so a blank recipient or an empty inbox throws without touching
    // the row.
    if (to.isEmpty())
        throw DatasetError(QStringLiteral("No recipient to forward to."));
    if (inbox.isEmpty())
        throw DatasetError(QStringLiteral("No buck slip to forward."));
    try {
        inbox.edit();
        // The C locale keeps the month, day and AM/PM marker in a fixed English form, whatever the
        // user's locale is.
        const QString stamp = QLocale::c().toString(now, QStringLiteral("M-d-yyyy @ h:mm AP"));
        DatasetField &remarks = inbox.field(QStringLiteral("REMARKS"));
        // The new line goes after the existing remarks, so the earlier message text stays above
        // it.
        remarks.setValue(remarks.asString() + CRLF + stamp + QStringLiteral(": Forwarded from ") + userName);
        inbox.field(QStringLiteral("TOCOL")).setValue(to);
        inbox.field(QStringLiteral("MSGREAD")).setValue(QStringLiteral("N"));
        inbox.post();
    } catch (...) {
        // The edit is cancelled only while it is still pending, and the exception is rethrown; the
        // refresh below then does not run.
        if (inbox.state() != Dataset::State::Browse)
            inbox.cancel();
        throw;
    }
    inbox.refresh();
}

void DeleteBuckSlips(DataModule &dm, const QList<qint64> &slipKeys)
{
    // An empty list returns before any transaction is opened.
    if (slipKeys.isEmpty())
        return;
    // All deletes share one transaction, and commit is reached only after every key has been
    // executed without an exception.
    ScopedTransaction transaction(dm.IBCConnection1);
    // One statement is reused for every key, and only its PK_ID parameter changes on each pass.
    auto q = statement(dm, QStringLiteral("DELETE FROM BUCKSLIPS WHERE PK_ID = :PK_ID"));
    for (qint64 key : slipKeys) {
        q->setParam(QStringLiteral("PK_ID"), key);
        q->execute();
    }
    transaction.commit();
}

QString BuckSlipDeleteQuestion(int n)
{
    if (n == 1)
        return QStringLiteral("Really delete this one selected record?");
    if (n == 2)
        return QStringLiteral("Really delete both selected records?");
    // Every count other than 1 and 2 takes this branch, including 0 and negative n; for example, n
    // = 5 gives "Really delete all " followed by IntToWords(5) in lower case and then " selected
    // records?".
    return QStringLiteral("Really delete all ") + IntToWords(n).toLower() + QStringLiteral(" selected records?");
}

QString BuckSlipDateText(const QDateTime &when)
{
    // The date and time are separated by two blanks; BuckSlipDateFromText parses with the same
    // pattern, so text produced here reads back.
    return QLocale::c().toString(when, QStringLiteral("M/d/yyyy  h:mm AP"));
}

QDateTime BuckSlipDateFromText(const QString &text)
{
    return QLocale::c().toDateTime(text.trimmed(), QStringLiteral("M/d/yyyy  h:mm AP"));
}

QString PadPhoneDigits(const QString &digits)
{
    const QString text = digits.trimmed();
    // Text of 1 to 9 characters after trimming is padded on the left with blanks to 10, so seven
    // digits gain three leading blanks; empty text and text of 10 or more characters come back
    // trimmed.
    if (text.size() >= 1 && text.size() <= 9)
        return LeftPad(text, 10, QLatin1Char(' '));
    return text;
}

} // namespace zqx
