#pragma once
#include <QString>

namespace zqx::tools {

// Keys of one table from its own generator GEN_<TABLE>_ID, fetched a block at
// a time: one GEN_ID(generator, size) reserves `size` keys, so a million rows
// cost a thousand round trips instead of a million, and every key is one the
// program itself would never hand out again.
class KeyBlock
{
public:
    KeyBlock(const QString &connectionName, const QString &generator, int blockSize = 1000);

    qint64 next(); // throws zqx::Error when the generator cannot be read

private:
    QString m_connection;
    QString m_generator;
    int m_blockSize;
    qint64 m_next = 0;
    qint64 m_last = -1;
};

} // namespace zqx::tools
