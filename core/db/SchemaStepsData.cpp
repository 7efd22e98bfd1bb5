// Upgrade steps that fix data once.
#include "SchemaSteps.h"

#include "core/app/Errors.h"
#include "core/db/SchemaUpgrader.h"

#include <QSqlError>

namespace zqx::schema_steps {

using OnFailure = SchemaUpgrader::OnFailure;
using Rules = SchemaUpgrader::Rules;

// Each ACORD form gets the trimmed value of the first of its data rows named as a policy or binder
// number field; a form with none of them gets an empty string through COALESCE.
void Fix_Acord_PolNums(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, Rules{}, [&u] {
        // One statement: every form gets its number, or none does.
        u.exec(QStringLiteral(
            "UPDATE ACORD_FORMS F SET F.ZQX_CLIENT_POLICY_NUMBER = COALESCE(("
            "SELECT FIRST 1 TRIM(D.STR_VALUE) FROM ACORD_DATA D WHERE D.FK_ID = F.PK_ID "
            "AND D.D_ACORD_FORM_FIELD_NAME IN ('PolPolNumIdA', 'PolGenLibPolNumIdA', 'PolAutLibPolNumIdA', "
            "'PolExcessLibPolNumIdA', 'PolPropPolNumIdA', 'BinderBinderIdA', "
            "'PolWrkCompensationAndEmployersLibPolNumIdA', 'OthPolPolNumIdA')), '')"));
        // Returning true lets recordKeyedStep write the step's key once the update has run.
        return true;
    });
}

void InsertHealthPolTypeSeeds(SchemaUpgrader &u, const QString &key)
{
    Rules rules;
    rules.onFailure = OnFailure::StopsRun;
    rules.exclusive = true;
    rules.abortWhenNotExclusive = true;
    u.recordKeyedStep(key, rules, [&u, key] {
        QStringList values;
        // The policy types already in use, with a null type kept as an empty string.
        for (const QVariantList &row : u.rows(QStringLiteral("SELECT DISTINCT POLTYPE FROM DETHLTH")))
            values << (row.at(0).isNull() ? QString() : row.at(0).toString());
        // With fewer than three types in use, the eight standard types are added to them. For
        // example, a table holding only "Group" yields nine rows, and an empty table yields just
        // the eight.
        if (values.size() < 3)
            values << QStringLiteral("Individual") << QStringLiteral("Group") << QStringLiteral("Med-Advantage")
                   << QStringLiteral("Medicare DSNP (Dual Special Needs Plan")
                   << QStringLiteral("Medicare SNP (Special Needs Plan)")
                   << QStringLiteral("Medicare Supplement (Medigap)") << QStringLiteral("HSA  Health Savings Account")
                   << QStringLiteral("HDHP High Deductible Health Plan");
        // The values and the record in one transaction: a start that fails
        // here leaves no half list to be doubled by the next.
        QSqlDatabase &db = u.db();
        if (!db.transaction())
            throw Error(db.lastError().text());
        try {
            for (const QString &value : std::as_const(values))
                u.exec(QStringLiteral("INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('HPolType', :V)"),
                       {{QStringLiteral("V"), value}});
            // The key is written inside the same transaction, so it commits or rolls back together
            // with the inserted values.
            u.record(key);
        } catch (...) {
            db.rollback();
            throw;
        }
        // The commit's error text is read before the rollback, which runs with it.
        if (!db.commit()) {
            const QString message = db.lastError().text();
            db.rollback();
            throw Error(message);
        }
        // False here because the key was already recorded above, so recordKeyedStep must not write
        // it again.
        return false;
    });
}

void SynchVehProducerWithAutoPol(SchemaUpgrader &u, const QString &key)
{
    // Failed work is not recorded and is tried again at the next start, but a failing record stops
    // the run.
    Rules rules;
    rules.onFailure = OnFailure::GoesOn;
    rules.failingRecordStops = true;
    u.recordKeyedStep(key, rules, [&u] {
        // The EXISTS guard leaves vehicles whose FK_ID matches no DETA policy untouched, instead
        // of setting their producer to null.
        u.exec(QStringLiteral("UPDATE DETA_AUTOS A SET A.PRODUCER = "
                              "(SELECT P.PRODUCER FROM DETA P WHERE P.PK_ID = A.FK_ID) "
                              "WHERE EXISTS (SELECT 1 FROM DETA P WHERE P.PK_ID = A.FK_ID)"));
        return true;
    });
}

} // namespace zqx::schema_steps
