/*
 * Hands out keys from a reserved block and, once the block is used up, reserves the next with one
 * GEN_ID call that advances the generator by the block size.
 */
#include "KeyBlock.h"

#include "core/app/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::tools {

// A block size below 1 is raised to 1, so every fetch reserves at least one key.
KeyBlock::KeyBlock(const QString &connectionName, const QString &generator, int blockSize)
    : m_connection(connectionName)
    , m_generator(generator)
    , m_blockSize(qMax(1, blockSize))
{
}

qint64 KeyBlock::next()
{
    // The starting values 0 and -1 make the first call fetch a block.
    if (m_next > m_last) {
        // The generator's name comes from the generator's own fixed table list.
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        if (!query.exec(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(m_generator).arg(m_blockSize))
            || !query.next())
            throw Error(QStringLiteral("Generator %1 could not be read: %2").arg(m_generator, query.lastError().text()));
        m_last = query.value(0).toLongLong();
        // GEN_ID returns the new value, the block's last key: a generator at 5000 with blocks of
        // 1000 returns 6000, giving keys 5001 to 6000.
        m_next = m_last - m_blockSize + 1;
    }
    return m_next++;
}

} // namespace zqx::tools
