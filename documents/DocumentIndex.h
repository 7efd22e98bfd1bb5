#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The document index: one ZQXIMG row per document file of an account, and
// the reads the document manager needs around it (account, categories, link
// choices, accounts to move a document to). Every statement takes its values
// as parameters; the order of the list comes from a fixed table.
namespace zqx::documents {

struct DocumentRow
{
    qint64 pk = 0;
    qint64 accountKey = 0;
    QString hhName;
    qint64 memberKey = 0;
    QString imageName;
    QDateTime dateStamp;
    QString caption;
    QString notes;
    QString category;
    QString original;
    QString linkType;
    QString polNum;

    // IMAGENAME from its first "." on (".PDF"), as the list's Ext column.
    QString ext() const;
};

// How the list is narrowed and ordered.
struct DocumentListQuery
{
    enum Filter { None, ByCategory, ByLink };
    Filter filter = None;
    QString value; // the category, or the POLNUM of the link
    int sortTag = 10; // 10 newest on top ... 15 category Z-A
};

// Whether the sort tag is one of the list's orders (10 to 15).
bool IsDocumentSortTag(int tag);

struct AccountRow
{
    qint64 pk = 0;
    QString account;  // last name, ", ", first name
    QString fullName; // first name, blank, last name
    QString address2;
    QString location;
    QString email;
    QString entityName;
};

struct LinkChoice
{
    QString key;  // member PK_ID, or the policy number
    QString text; // as the list shows it
};

struct LinkKind
{
    QString choice; // "Member", "Auto Policy", ...
    QString code;   // "MEMB", "AUTO", ...
};
// The twelve link choices in the dialog's order.
const QList<LinkKind> &LinkKinds();

struct DestinationAccount
{
    qint64 pk = 0;
    QString lastName, firstName, entityName, address1, address2, csz;
};

class DocumentIndex
{
public:
    explicit DocumentIndex(const QString &connectionName);

    QList<DocumentRow> list(qint64 accountKey, const DocumentListQuery &query) const;
    // Every document of the account, newest first, whatever the filter.
    QList<DocumentRow> allOf(qint64 accountKey) const;
    DocumentRow row(qint64 pk) const; // pk 0 when there is none

    // Appends a row for a file already in the document folder: the account,
    // its name at filing, the caption, today as the document date. Returns
    // the new key. Throws zqx::Error when the row cannot be stored.
    qint64 addRow(qint64 accountKey, const QString &accountName, const QString &imageName, const QString &caption);

    // Stores what the staff edit: caption, category, date, original, notes
    // and the link.
    void saveFields(const DocumentRow &row);

    // Moves the document to another account. The old account's member or
    // policy link means nothing there, so it is cleared, and the account
    // name at filing becomes the new one's.
    void reassign(qint64 pk, qint64 newAccountKey, const QString &newAccountName);

    // Deletes the row, then its file. The row goes first, in its own
    // transaction: a row that cannot be deleted leaves the file in place.
    // Empty on success; otherwise the reason (the row stays when it says so).
    QString deleteDocument(qint64 pk, const QString &folder);

    AccountRow account(qint64 accountKey) const;
    QString producerName(const QString &userCode) const;
    // The agency name: CONFIG item "H1" unscrambled, empty without one.
    QString agencyName() const;

    QStringList categories() const;
    void setCategories(const QStringList &items);

    // The account's distinct pairs of link code and policy number (or member
    // name), ordered by the latter.
    QList<QPair<QString, QString>> linkedPairs(qint64 accountKey) const;
    // The members or live policies of the account for one link code.
    QList<LinkChoice> linkChoices(const QString &code, qint64 accountKey) const;
    QList<DestinationAccount> destinationAccounts() const;

    QString connectionName() const { return m_connection; }

private:
    QString m_connection;
};

} // namespace zqx::documents
