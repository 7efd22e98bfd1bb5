#pragma once
#include "PolicyTestFixture.h"
#include "RecordingPromptService.h"
#include "core/app/Registry.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "policies/PolicyDataRules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace zqx::test {

// Two accounts, a carrier with a 10% commission setup, and the data module
// of an upgraded database with the policy rules on it; the current account is
// Alice Harper (1) and the user "JS" may delete.
inline const QStringList PolicyRulesRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1, 'A', 'Harper', 'Alice')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (2, 'A', 'Harris', 'John')"),
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (41, 'Acme Mutual')"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (1, 'Acme Mutual', 'ANY', 'Standard', 1, 0.10)"),
};

struct PolicyRulesFixture : PolicyFixture
{
    explicit PolicyRulesFixture(const QStringList &extra = {})
        : PolicyFixture(PolicyRulesRows + extra, true)
        , scopedPrompts(&prompts)
    {
        grUser.ProducerCode = QStringLiteral("JS");
        grUser.bDelete = true;
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("HideARwarning"), 0, rdInteger);
        dm->qHousehold->open();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        Session.CurrentAccountID = 1;
    }

    PolicyDataRules &rules() const { return PolicyDataRules::of(*dm); }
    Dataset &policies(PolicyType type) const
    {
        Dataset &ds = policyLine(type).datasetOf(*dm);
        if (!ds.isActive())
            ds.open();
        return ds;
    }

    QVariant value(const QString &sql) const
    {
        QSqlQuery q(db.database());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<%1>").arg(q.lastError().text());
        return q.value(0);
    }
    int count(const QString &sql) const { return value(sql).toInt(); }

    RecordingPromptService prompts;
    ScopedPromptService scopedPrompts;
};

// Posts, taking the end of a post that was saved under a temporary number
// (the silent end of the duplicate rule) as the success it is.
inline void postPolicy(Dataset &ds)
{
    try {
        ds.post();
    } catch (const SilentAbort &) {
    }
}

} // namespace zqx::test
