#pragma once
#include <QString>
#include <QStringList>

namespace zqx {

// The boat types a new agency's "BBoatType" list starts with, in their order.
QStringList DefaultBoatTypes();

// Gives the agency its boat-type list when the list is empty: all of it in one
// transaction, or nothing. A list two workstations seeded at the same moment
// is tidied to one entry per default type, so calling this on every start is
// safe. Raises on a database error.
void SeedBoatTypeList(const QString &connectionName);

} // namespace zqx
