#pragma once
#include <QString>

// The forms agreement is asked once per database, not per user or computer:
// one row of MAINTENANCERECORD says that someone at the agency accepted it.
namespace zqx {

// The MAINTENANCETYPE of the row that records the acceptance.
inline constexpr char FormsAgreementKey[] = "License2020";

// Whether the acceptance row exists. Raises zqx::Error when the table cannot
// be read (the caller then cannot tell, and must not take it as accepted).
bool FormsAgreementAccepted(const QString &connectionName);

// Writes the acceptance row (LastPerformed = the server's CURRENT_DATE) unless
// it exists already, so a second workstation accepting at the same time adds
// no second row. Raises zqx::Error when it cannot be written.
void RecordFormsAgreement(const QString &connectionName);

} // namespace zqx
