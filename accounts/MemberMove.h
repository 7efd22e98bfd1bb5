#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zqx::accounts {

// Moves a member, with what belongs to him, from one account to another:
// the member row, his activity-log entries, the account's life policies
// linked to him (by his key, so a namesake's policy stays), his documents'
// index rows, and the account's auto policies he
// drives - a policy whose vehicles are all his moves whole; a policy shared
// with other drivers stays and his vehicles go to one new temporary policy
// in the destination.
//
// Every database change is made in one transaction: either the member moved
// with all of it, or nothing changed. Only after the commit are the document
// files renamed for the new account; a file that cannot be renamed keeps its
// old name (and its row the old IMAGENAME) but belongs to the destination.
class MemberMove
{
public:
    struct Request
    {
        qint64 memberKey = 0;
        qint64 sourceAccountKey = 0;
        qint64 destinationAccountKey = 0;
        QString firstName;         // the member's names, as stored
        QString lastName;
        QString documentFolder;    // getDocManPath(); empty: no file is renamed
        QString producerCode;      // the temporary policies' producer
        QDateTime now;             // inception of the temporary policies
    };

    struct Result
    {
        int activityLogRows = 0;
        int lifePolicies = 0;
        int documents = 0;
        QList<qint64> policiesMoved;     // DETA keys now in the destination
        QList<qint64> temporaryPolicies; // new DETA keys in the destination
        QStringList renamedFiles;        // new names
        QStringList filesNotRenamed;     // old names kept
    };

    explicit MemberMove(const QString &connectionName);

    // The live accounts the user picks the destination from, for the list
    // lookup: the key first, then the columns shown.
    static QString DestinationAccountsSql();

    // The new name of a document file for the destination account: its key
    // followed by the old name from its first "_" (at most 70 characters of
    // it; the whole old name when it has no "_").
    static QString MovedDocumentName(const QString &oldName, qint64 destinationAccountKey);
    // A file name alone: not empty, not "." or "..", no "/" or "\\", no NUL.
    static bool IsPlainFileName(const QString &name);

    // Runs the move. Throws (DatasetError, zqx::Error) when the database part
    // fails; then nothing was changed. File renames that fail are listed in
    // the result, not thrown.
    Result run(const Request &request);

    // A document file to rename once the rows are saved.
    struct DocumentRename
    {
        qint64 key = 0;
        QString oldName;
        QString newName;
    };

    // The database part alone, inside the caller's transaction (it joins an
    // open one): the caller commits, then renames the files. `now` is the
    // moment of the first temporary policy; it comes back advanced past the
    // last one, so the next member's temporary numbers differ.
    Result moveRows(const Request &request, QDateTime &now, QList<DocumentRename> &renames);

    // Renames the files of committed rows; a file that cannot be renamed keeps
    // its name, and so does its row.
    void renameFiles(const QString &documentFolder, const QList<DocumentRename> &renames, Result &result);

private:
    QString m_connection;
};

} // namespace zqx::accounts
