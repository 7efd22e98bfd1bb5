#pragma once
#include "backup/FirebirdTools.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Putting a backup archive back. Nothing is written into the destination or
// the database until everything chosen has been read from the archive, each
// entry's CRC checked, into a staging folder beside the destination; the
// database is restored into a new file, proven to open, and only then
// exchanged with the live file in one step, the old one kept as ".bak".
namespace zqx {

struct RestoreRequest
{
    QString archive;
    QList<int> entries;   // entry indexes to restore; empty: all
    QString destination;  // folder the entries' paths are put under
    QString databaseFile; // the live database the backup file replaces
    FirebirdLogin admin;
    bool verbose = false; // gbak's detailed lines in the log
};

struct RestoreOutcome
{
    bool refused = false;        // stopped before anything was written
    bool databaseReplaced = false;
    int filesRestored = 0;
    QStringList notRestored;     // entries that were not put in place
    QString message;             // what the user is told (empty: all went well)
    QString log;
};

struct RestoreObserver
{
    std::function<void(const QString &)> line;
    std::function<void(int)> progress;
    // Just before an entry is put in place or the database is exchanged;
    // tests end the run there to check that nothing half-done remains.
    std::function<void(const QString &step)> step;
};

class RestoreRun
{
public:
    RestoreRun(RestoreRequest request, RestoreObserver observer = {});
    RestoreOutcome run();

    static QString usersConnectedText(int count);

private:
    void log(const QString &line);
    void refuse(const QString &message);
    QString replaceDatabase(const QString &stagedBackup);

    RestoreRequest m_request;
    RestoreObserver m_observer;
    RestoreOutcome m_outcome;
};

} // namespace zqx
