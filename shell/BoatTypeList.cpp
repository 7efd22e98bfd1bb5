/*
 * Seeds the agency's "BBoatType" list with eight default boat types. A count and the inserts run
 * in one transaction that commits whether or not rows were added. A delete outside that
 * transaction then removes later duplicates of the default values that concurrent seeding could
 * create.
 */
#include "shell/BoatTypeList.h"

#include "core/data/Dataset.h"
#include "core/db/ScopedTransaction.h"

namespace zqx {

// The order here is the insert order, and it also sets the V1 to V8 binding order used by the tidy
// statement.
QStringList DefaultBoatTypes()
{
    return {QStringLiteral("Inboard"),   QStringLiteral("Outboard"),
            QStringLiteral("In/Out"),    QStringLiteral("Sailboat"),
            QStringLiteral("Houseboat"), QStringLiteral("Personal Watercraft"),
            QStringLiteral("Multi-Hull Power"), QStringLiteral("Multi-Hull Sail")};
}

void SeedBoatTypeList(const QString &connectionName)
{
    {
        ScopedTransaction transaction(connectionName);
        Dataset count(connectionName);
        count.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM Z_LISTS WHERE TOPIC_NAME = 'BBoatType'"));
        count.open();
        // The defaults are inserted only when the topic has no rows at all; a list with even one
        // entry is left as it is.
        const bool empty = count.field(QStringLiteral("N")).asInteger() == 0;
        count.close();
        if (empty) {
            Dataset insert(connectionName);
            insert.setSql(QStringLiteral("INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('BBoatType', :V)"));
            // One prepared insert is reused, and only the bound value changes each time.
            for (const QString &type : DefaultBoatTypes()) {
                insert.setParam(QStringLiteral("V"), type);
                insert.execute();
            }
        }
        transaction.commit();
    }
    // Two workstations that found the list empty at once both added it; the
    // later copy of each default entry goes.
    Dataset tidy(connectionName);
    // A row is deleted when another row with the same default value has a lower PK_ID, so the
    // earliest copy survives. For example, "Inboard" at PK_ID 5 and 12 loses 12. Duplicates of
    // non-default values are not touched.
    tidy.setSql(QStringLiteral(
        "DELETE FROM Z_LISTS Z WHERE Z.TOPIC_NAME = 'BBoatType' AND Z.ITEM_VALUE IN (:V1, :V2, :V3, :V4, :V5, :V6, "
        ":V7, :V8) AND EXISTS (SELECT 1 FROM Z_LISTS Y WHERE Y.TOPIC_NAME = 'BBoatType' "
        "AND Y.ITEM_VALUE = Z.ITEM_VALUE AND Y.PK_ID < Z.PK_ID)"));
    const QStringList types = DefaultBoatTypes();
    // The eight placeholders must match the list's eight entries; the loop binds V1 to "Inboard"
    // and so on through V8.
    for (int i = 0; i < types.size(); ++i)
        tidy.setParam(QStringLiteral("V%1").arg(i + 1), types.at(i));
    tidy.execute();
}

} // namespace zqx
