#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The production report's rows: active policies written (by inception date)
// in a period, for the chosen lines, carrier and producer.
namespace zqx::correspondence {

struct ProductionCriteria
{
    // The ticked lines by their box captions: "Auto", "Boat", "Commercial",
    // "Earthquake", "Flood", "Fire", "Health", "Life", "Surplus",
    // "Umbrella", "WorkComp". All eleven (or none given) means every line.
    QStringList lines;
    QString carrier; // empty or "All Carriers": every carrier
    QDate begin;
    QDate end;
    QString producer; // empty: every producer
};

struct ProductionQuery
{
    QString sql;
    QVariantList params;
};

ProductionQuery productionQuery(const ProductionCriteria &criteria);

} // namespace zqx::correspondence
