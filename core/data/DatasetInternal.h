#pragma once
// What the two files of the dataset (reading and moving; editing and
// posting) share. Internal to the dataset layer.
#include "core/data/Dataset.h"
#include "core/data/DatasetObserver.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zqx::datasetdetail {

inline QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a == b;
}

inline bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

} // namespace zqx::datasetdetail

namespace zqx {

template <typename F>
void Dataset::notify(F &&f)
{
    if (m_disableCount > 0) {
        m_changedWhileDisabled = true;
        return;
    }
    for (DatasetObserver *o : QList<DatasetObserver *>(m_observers))
        f(*o);
}

} // namespace zqx
