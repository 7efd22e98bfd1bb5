#pragma once
#include "DocManCommandLine.h"

#include <QSqlDatabase>
#include <QString>

// The document manager's session: the values set at start and read
// everywhere, its connection routine, its settings sections and the
// single-instance rule.
namespace zqx::documents {

struct DocManSession
{
    QString programDir;
    bool cloudMode = false;   // ZQXCloud is exactly "1"
    QString accountKey;
    QString accountName;
    QString dbAlias, dbHost, dbPort;
    QString userCode;
    QString producerName;
    QString agencyName;
    QString dataPath;
    QString docManFolder;     // ending with '/', empty when unresolved
};

// Settings sections of the document manager.
QString OptionsSection();      // "Document Manager\Options"
QString ActiveAccountSection(); // "Document Manager\ActiveAccnt"
QString SortSection();         // "Document Manager\Document Sort"

struct LastAccount
{
    qint32 account = 0;
    QString name;
    QString entity;
};
LastAccount ReadLastAccount();
void WriteLastAccount(const LastAccount &last);

// "Prior", the name, or the entity; every "&" doubled.
QString LastAccountLabel(const LastAccount &last);
// The text of the single-instance warning for that label.
QString SingleInstanceWarningText(const QString &label);
// The key of the single-instance lock: "Zqximg" + user code + producer name
// + agency name.
QString SingleInstanceKey(const DocManSession &session);

// Connects `db` (made with addFirebirdConnection) with the program login:
// "Data Connection" values, alias and host from the command line when it has
// them; reads the database path and resolves the document folder. Empty on
// success, otherwise the text to show (numbered by the step that failed).
QString ConnectDocMan(QSqlDatabase &db, DocManSession &session, const DocManLaunch &launch);

// The document manager's audit row; refuses (throws zqx::Error) without a
// user code, as the audit routine does.
bool WriteDocManAudit(const QString &connectionName, const DocManSession &session, const QString &group,
                      const QString &description);

} // namespace zqx::documents
