/*
 * Builds the production report's SQL text and its positional parameters from the criteria. The
 * query is a fixed select of active policies joined to their households and bounded by inception
 * date, which is then narrowed by lines, carrier and producer when those are given. Each "?" added
 * to the text has its value appended to params at the same moment, so the two stay in step.
 */
#include "ProductionReport.h"

namespace zqx::correspondence {

namespace {

// Ticking this many line boxes adds no line condition, the same as ticking none.
constexpr int AllLines = 11;

} // namespace

ProductionQuery productionQuery(const ProductionCriteria &criteria)
{
    ProductionQuery q;
    q.sql = QStringLiteral(
        "SELECT P.INCEPTION AS \"Inception\", P.CARRIER AS \"Carrier\", P.POLNUM AS \"PolNum\", P.PRODUCER AS "
        "\"Producer\", H.LASTNAME || ', ' || H.FIRSTNAME AS \"Account\", P.PREMIUM AS \"Premium\", P.LOB AS \"LOB\", "
        "P.RISK AS \"Risk\" FROM VIEW_POLICY_SUMMARY P JOIN HOUSEHOLD H ON H.PK_ID = P.FK_ID "
        "WHERE P.STAT = 'A' AND P.VEH_STAT NOT IN ('I', 'P', 'D', 'E', 'F') "
        "AND P.INCEPTION >= ? AND P.INCEPTION < ?");
    // The chosen end date is inclusive, so the test is "before the next day": a period of 1 March
    // to 31 March takes inceptions up to, but not including, 1 April.
    q.params << criteria.begin << criteria.end.addDays(1);
    if (!criteria.lines.isEmpty() && criteria.lines.size() < AllLines) {
        QStringList ors;
        for (const QString &line : criteria.lines) {
            // Auto also requires an active vehicle status, and Surplus matches any LOB containing
            // "Surp". Every other caption is compared exactly and bound as its own parameter.
            if (line == QLatin1String("Auto")) {
                ors << QStringLiteral("(P.LOB = 'Auto' AND P.VEH_STAT = 'A')");
            } else if (line == QLatin1String("Surplus")) {
                ors << QStringLiteral("P.LOB CONTAINING 'Surp'");
            } else {
                ors << QStringLiteral("P.LOB = ?");
                q.params << line;
            }
        }
        // One group: the other conditions hold for every ticked line, not
        // only for the last one.
        q.sql += QStringLiteral(" AND (") + ors.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // The carrier is matched as a case-insensitive substring: the trimmed text, upper-cased, is
    // looked for in UPPER(P.CARRIER).
    if (!criteria.carrier.trimmed().isEmpty() && criteria.carrier != QLatin1String("All Carriers")) {
        q.sql += QStringLiteral(" AND UPPER(P.CARRIER) CONTAINING ?");
        q.params << criteria.carrier.trimmed().toUpper();
    }
    if (!criteria.producer.isEmpty()) {
        q.sql += QStringLiteral(" AND P.PRODUCER = ?");
        q.params << criteria.producer;
    }
    q.sql += QStringLiteral(" ORDER BY P.PRODUCER, P.LOB, H.LASTNAME, H.FIRSTNAME, P.INCEPTION, P.CARRIER, P.POLNUM");
    return q;
}

} // namespace zqx::correspondence
