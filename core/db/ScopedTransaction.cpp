/*
 * Keeps one registry for the whole process, keyed by connection name and guarded by a mutex, of
 * the connections that have a ScopedTransaction open. The first scope on a connection starts the
 * database transaction and is the outer one; later scopes only raise the depth. An inner scope
 * that ends without commit() marks the entry failed, so the outer commit() rolls back and throws.
 * The outer scope's commit() or destructor removes the entry.
 */
#include "ScopedTransaction.h"

#include "core/data/DatasetError.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>

namespace zqx {

namespace {

// The depth counts the scopes opened on the connection; failed is set when an inner scope is
// destroyed without commit().
struct Entry
{
    int depth = 0;
    bool failed = false;
};

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Entry> &registry()
{
    static QHash<QString, Entry> entries;
    return entries;
}

} // namespace

ScopedTransaction::ScopedTransaction(const QString &connectionName) : m_connection(connectionName)
{
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(connectionName);
    if (it != registry().end()) {
        ++it->depth;
        return;
    }
    // Passing false does not open the connection, so a closed connection throws here instead of
    // starting a transaction.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen() || !db.transaction())
        throw DatasetError(QStringLiteral("A transaction could not be started."), db.lastError().text());
    registry().insert(connectionName, Entry{1, false});
    m_outer = true;
}

ScopedTransaction::~ScopedTransaction()
{
    // m_done is set before commit() does its work, so the destructor does nothing even when
    // commit() threw.
    if (m_done)
        return;
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(m_connection);
    if (it == registry().end())
        return;
    if (m_outer) {
        QSqlDatabase::database(m_connection, false).rollback();
        registry().erase(it);
    } else {
        it->failed = true;
        --it->depth;
    }
}

void ScopedTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    QMutexLocker lock(&registryMutex());
    auto it = registry().find(m_connection);
    if (it == registry().end())
        return;
    if (!m_outer) {
        --it->depth;
        return;
    }
    const bool failed = it->failed;
    // The entry is erased before committing, so whether the commit succeeds or throws, the
    // connection can take a new outer transaction.
    registry().erase(it);
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (failed) {
        db.rollback();
        throw DatasetError(QStringLiteral("A part of the change did not complete; nothing was saved."));
    }
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        throw DatasetError(QStringLiteral("The changes could not be saved."), text);
    }
}

bool ScopedTransaction::isActive(const QString &connectionName)
{
    QMutexLocker lock(&registryMutex());
    return registry().contains(connectionName);
}

} // namespace zqx
