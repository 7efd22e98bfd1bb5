#pragma once
#include "BuiltInQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of one query, read whole into memory: each result window owns
// its rows, so a later query elsewhere never changes what a kept window shows.
namespace zqx::correspondence {

struct QueryResultTable
{
    QStringList fieldNames; // as the database names the result columns
    QStringList captions;   // what the grid shows above them
    QList<QVariantList> rows;

    int fieldIndex(const QString &name) const; // exact, then any case; -1
};

// Runs the statement with its values; throws zqx::Error with the database's
// message when it fails.
QueryResultTable loadQueryResult(const QString &connectionName, const QString &sql,
                                 const QVariantList &params = {});
QueryResultTable loadQueryResult(const QString &connectionName, const BuiltInQuery &query);

} // namespace zqx::correspondence
