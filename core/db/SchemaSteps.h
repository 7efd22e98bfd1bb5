#pragma once
#include <QString>

// The upgrade steps, one routine each, in the order of the upgrade list
// (SchemaUpgrader::steps()). Each receives the upgrader and its step key.
namespace zqx {

class SchemaUpgrader;

namespace schema_steps {

// Tables and their grants (SchemaStepsTables.cpp).
void DropLeadTablesIfExists(SchemaUpgrader &u, const QString &key);
void CreateUserSessionsTable(SchemaUpgrader &u, const QString &key);
void Create_CallLogTable(SchemaUpgrader &u, const QString &key);
void Create_UserText_Table(SchemaUpgrader &u, const QString &key);
void DropAIResourceCatalog(SchemaUpgrader &u, const QString &key);
void EmptyUserSessionTable(SchemaUpgrader &u, const QString &key);
void UpgradeUserSessionsAddSessionID(SchemaUpgrader &u, const QString &key);

// Columns and domains (SchemaStepsColumns.cpp).
void AddDate_ModifiedToPending(SchemaUpgrader &u, const QString &key);
void Add_Endorsement_Cost(SchemaUpgrader &u, const QString &key);
void ChangeBldgInfoBldg_TypeDomain(SchemaUpgrader &u, const QString &key);
void Add_SMS_TextMessageFields(SchemaUpgrader &u, const QString &key);
void AddOdometerToPersonalAuto(SchemaUpgrader &u, const QString &key);
void Add_CarrierLogInFields(SchemaUpgrader &u, const QString &key);
void Add_PhoneLblFields(SchemaUpgrader &u, const QString &key);
void AddReminderCount(SchemaUpgrader &u, const QString &key);
void AddDomainPercentFractional(SchemaUpgrader &u, const QString &key);
void ChangeCommissionPercentDomain(SchemaUpgrader &u, const QString &key);
void AddProducerToVehTbl(SchemaUpgrader &u, const QString &key);
void AddDomainForDocManImages(SchemaUpgrader &u, const QString &key);
void AddDocManImageBlob(SchemaUpgrader &u, const QString &key);
void AddPendingNotification(SchemaUpgrader &u, const QString &key);
void AddExtension(SchemaUpgrader &u, const QString &key);
void ChangePendDescriptionDomainTo_2000(SchemaUpgrader &u, const QString &key);
void AddHistoryToPending(SchemaUpgrader &u, const QString &key);
void AddProducerAIPermission(SchemaUpgrader &u, const QString &key);
void AddBillingToAuto(SchemaUpgrader &u, const QString &key);
void AddBillingToBoat(SchemaUpgrader &u, const QString &key);
void AddBillingToCommercial(SchemaUpgrader &u, const QString &key);
void AddBillingToEQuake(SchemaUpgrader &u, const QString &key);
void AddBillingToFire(SchemaUpgrader &u, const QString &key);
void AddBillingToUmbrella(SchemaUpgrader &u, const QString &key);
void AddBillingToWorkComp(SchemaUpgrader &u, const QString &key);
void AddBillingToSurp(SchemaUpgrader &u, const QString &key);
void AddVehicleDeletedAlone(SchemaUpgrader &u, const QString &key);
void WidenSmsPasswordColumn(SchemaUpgrader &u, const QString &key);

// One-off data fixes (SchemaStepsData.cpp).
void Fix_Acord_PolNums(SchemaUpgrader &u, const QString &key);
void InsertHealthPolTypeSeeds(SchemaUpgrader &u, const QString &key);
void SynchVehProducerWithAutoPol(SchemaUpgrader &u, const QString &key);

// The policy summary views (SchemaStepsViews.cpp).
void CreateViewForCarrierReport(SchemaUpgrader &u, const QString &key);
void RecreatePolSumView(SchemaUpgrader &u, const QString &key);
QString policySummaryViewSql();
QString carrierReportViewSql();

// Indexes of the searches (SchemaStepsIndexes.cpp).
void AddPendingUserIndex(SchemaUpgrader &u, const QString &key);
void AddPhoneDigitIndexes(SchemaUpgrader &u, const QString &key);
void AddMemberAgeWindow(SchemaUpgrader &u, const QString &key);
// One "Renewal" row in MAINTENANCERECORD, the day the daily maintenance ran.
void AddMaintenanceDayIndex(SchemaUpgrader &u, const QString &key);
// The login's refresh of the members' ages, as the step above makes it.
QString memberAgeProcedureSql();
// The digits of a phone column as typed, and the same reversed: the phone
// search compares with the second, which the phone indexes hold.
QString phoneDigitsExpression(const QString &column);
QString reversedPhoneDigitsExpression(const QString &column);

// Checks after the list, keyed by what the catalogue shows (no key written):
// the session rows' login time comes from the server, and the users' password
// column holds the salted hash.
void EnsureSessionLoginTimeDefault(SchemaUpgrader &u);
void EnsureProducerPasswordWidth(SchemaUpgrader &u);
// Turns administration passwords ("ADMINPW" of Z_LISTS) still stored in the
// clear into salted hashes, all in one transaction.
void EnsureAdminListPasswordsHashed(SchemaUpgrader &u);

} // namespace schema_steps
} // namespace zqx
