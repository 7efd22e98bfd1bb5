#pragma once
#include <QString>

namespace zqx {

// One explicit transaction on a connection for a rule that changes several
// rows: everything the rule does on that connection (datasets' posts and
// deletes, statements) is saved by commit() or not at all. Without commit() -
// an exception, an early return - the destructor rolls back.
//
// A transaction begun while another is open on the same connection joins it:
// only the outermost one commits, and an inner one left without commit()
// makes the outer commit() roll back and throw.
//
// Datasets keep the rows they showed: after a rollback, refresh the datasets
// the rule changed. A dataset opened inside the transaction reads all its rows
// at once, because the transaction's end closes any cursor begun in it.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(const QString &connectionName); // throws DatasetError
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction &) = delete;
    ScopedTransaction &operator=(const ScopedTransaction &) = delete;

    void commit(); // throws DatasetError; after a failure nothing was saved

    static bool isActive(const QString &connectionName);

private:
    QString m_connection;
    bool m_outer = false;
    bool m_done = false;
};

} // namespace zqx
