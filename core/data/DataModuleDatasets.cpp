/*
 * Holds every dataset of the data module as one static array of DatasetDef rows, grouped by
 * subject, and hands it out through dataModuleDatasets. DataModule::buildDatasets walks the array
 * twice. The first pass makes one Dataset per row and stores it in the member the row names; the
 * second links each row that names a master to that master's dataset. Most statements come from
 * the macros below, which paste table and order names between adjacent string literals, so each
 * row's statement is one constant string. Rows that share a master form the account, policy and
 * list trees the screens bind to.
 */
#include "core/data/DataModuleDatasets.h"

#include "core/data/DataModule.h"

// The data module's datasets as one table: name, statement, updating table
// and master. Detail statements read their master's key as :PK_ID and store
// it in FK_ID unless a row says otherwise. Live rows are those with status A,
// I or P; hidden ones (D, E, F) stay out of the screens' datasets.
namespace zqx {

namespace {

// Expands to the status test without a table prefix, so it can follow "H." as in qHousehold
// (H.STATUS IN ...) or stand alone. A row whose STATUS is null fails this test under SQL's rules.
// That is why qVeh wraps it with STATUS IS NULL OR, keeping vehicles that have no status, while
// the policy lines built with POLICY leave such rows out. qPolSum writes the same three letters
// against STAT by hand and also keeps a null STAT, whereas qPolSumReport keeps every STAT outside
// D, E and F through COALESCE.
#define LIVE "STATUS IN ('A', 'I', 'P')"
// Reads the current account's detail rows. The statement takes the master's key through the :PK_ID
// parameter and matches it against FK_ID, with the ORDER BY list pasted in unchanged, so order may
// hold several columns or DESC. For example, OF_ACCOUNT("CLAIMREC", "LOSSDATE DESC") gives SELECT
// * FROM CLAIMREC WHERE FK_ID = :PK_ID ORDER BY LOSSDATE DESC. Its expansion is word for word that
// of CHILD; in the table every OF_ACCOUNT row has qHousehold as its master, while every CHILD row
// has a different dataset as its master.
#define OF_ACCOUNT(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID ORDER BY " order
#define POLICY(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID AND " LIVE " ORDER BY " order
// Reads the detail rows of a master other than the account: a policy line, a premium finance row,
// an invoice header, a carrier, a broker or a campaign. The master's PK_ID reaches :PK_ID through
// the default link (PK_ID, PK_ID, FK_ID) that buildDatasets applies when a row gives no link
// string. For example, CHILD("DETA_FEES", "ENTER_DATE, PK_ID") under qAuto reads the fees of the
// current auto policy by entry date. PK_ID breaks ties, so fees entered on the same date keep a
// fixed order between reads.
#define CHILD(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID ORDER BY " order
// The audit rows with the user's name and the account's name and address; an
// audit row of no account (or of a removed one) still shows.
#define ACCOUNT_NAME                                                                                    \
    "(COALESCE(H.LASTNAME, '') || ', ' || COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.MIDDLENAME, ''))"
// Both joins are LEFT joins, so an audit row whose USERID matches no producer, or whose FK_ID
// matches no account, still appears, with nulls in the joined columns. accountName is pasted in as
// an expression and aliased ACCOUNTNAME. ACCOUNT_NAME coalesces each name part to an empty string,
// so LASTNAME 'Lee', FIRSTNAME 'Ann' and no middle name give 'Lee, Ann '. With all three parts
// null it gives ',  ', which the account report's CASE trims to ',' and replaces with an empty
// string. The user activity report passes ACCOUNT_NAME bare and shows ',  ' as it stands.
#define EVENT_HISTORY(accountName)                                                                        \
    "SELECT E.PK_ID, E.FK_ID, E.USERID, E.EVENT_GROUP, E.EVENT_DESCRIPTION, E.EVENT_TIMESTAMP, "         \
    "P.PRODUCERNAME, H.ENTITYNAME, " accountName " AS ACCOUNTNAME, H.ADDRESS1, H.ADDRESS2, H.CITY, "     \
    "H.STATE, H.ZIP, H.PHONE FROM DATABASE_EVENT_HISTORY E "                                            \
    "LEFT JOIN PRODUCERS P ON P.PK_PRODUCERS = E.USERID LEFT JOIN HOUSEHOLD H ON H.PK_ID = E.FK_ID"

using M = Dataset *DataModule::*;

// Each row fills DatasetDef by position: member pointer, object name, statement, updating table,
// master member, link, key field, key generator and read-only flag. Fields after a row's last
// value are value-initialized to null or false, so buildDatasets skips their setters. A null
// updating table with readOnly set marks display-only rows such as qLUMemb and most reports. A
// link string holds one or three comma-separated names. qPmtPols' "RECEIPT_NO" is used in every
// position, while qModels' "VEHMAKE,VEHMAKE,MAKE" feeds qVeh's VEHMAKE to the :VEHMAKE parameter
// and matches it against MODELS' MAKE column.
const DatasetDef kDatasets[] = {
    // ---- the account and its details
    {&DataModule::qHousehold, "qHousehold",
     "SELECT H.*, COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') AS FULLNAME, "
     "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') AS CSZ "
     "FROM HOUSEHOLD H WHERE H." LIVE " "
     "ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME",
     "HOUSEHOLD"},
    {&DataModule::qMembers, "qMembers", OF_ACCOUNT("FAMILYMEMBERS", "LASTNAME, FIRSTNAME"), "FAMILYMEMBERS", &DataModule::qHousehold},
    {&DataModule::qLUMemb, "qLUMemb",
     "SELECT PK_ID, FK_ID, FIRSTNAME, MIDDLENAME, LASTNAME, DOB, RELATIONSHIP FROM FAMILYMEMBERS "
     "WHERE FK_ID = :PK_ID ORDER BY LASTNAME, FIRSTNAME",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},
    {&DataModule::qPolSum, "qPolSum",
     "SELECT * FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND (STAT IS NULL OR STAT IN ('A', 'I', 'P')) "
     "AND VEH_STAT NOT IN ('D', 'E', 'F') ORDER BY STAT, LOB, POLNUM",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},
    {&DataModule::qPolSumReport, "qPolSumReport",
     "SELECT FK_ID, STAT, LOB, POLKIND, POLNUM, EFFECTIVE, POLICYEFFDATE, RENEWAL, AUTO_RENEW, INCEPTION, CANCEL, "
     "RISK, COVG, CARRIER, BROKER, PRODUCER, PREMIUM, POLPERIOD, ANN_PREMIUM, LENDER1, LENDER1_LOAN_NO, LENDER2, "
     "LENDER2_LOAN_NO FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND COALESCE(STAT, '') NOT IN ('D', 'E', 'F') "
     "ORDER BY STAT, LOB, POLNUM",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},
    {&DataModule::qClaims, "qClaims", OF_ACCOUNT("CLAIMREC", "LOSSDATE DESC"), "CLAIMREC", &DataModule::qHousehold},
    {&DataModule::qPremFin, "qPremFin", OF_ACCOUNT("PREMFINANCE", "STARTDATE, PK_ID"), "PREMFINANCE", &DataModule::qHousehold},
    {&DataModule::qPremFinPols, "qPremFinPols", CHILD("PREMFINANCEPOLICIES", "POLTYPE, POLNUM"), "PREMFINANCEPOLICIES",
     &DataModule::qPremFin},
    {&DataModule::qActLog, "qActLog", OF_ACCOUNT("ACTIVITYLOG", "DATESTAMP DESC"), "ACTIVITYLOG", &DataModule::qHousehold},
    {&DataModule::qActLogShortList, "qActLogShortList",
     "SELECT FIRST 10 PK_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, NOTES, PNAME FROM ACTIVITYLOG "
     "WHERE FK_ID = :PK_ID ORDER BY DATESTAMP DESC",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},
    {&DataModule::qPmtInfo, "qPmtInfo", OF_ACCOUNT("PMTINFO", "DATE_PAID DESC, RECEIPT_NO DESC"), "PMTINFO",
     &DataModule::qHousehold, {}, "RECEIPT_NO", "GEN_PMTINFO_ID"},
    {&DataModule::qPmtPols, "qPmtPols", "SELECT * FROM PMTPOLS WHERE RECEIPT_NO = :RECEIPT_NO ORDER BY PK_ID", "PMTPOLS",
     &DataModule::qPmtInfo, "RECEIPT_NO"},
    {&DataModule::qBldInfo, "qBldInfo", OF_ACCOUNT("BLDGINFO", "PK_ID"), "BLDGINFO", &DataModule::qHousehold},
    {&DataModule::qEmailFiles, "qEmailFiles", OF_ACCOUNT("EMAIL_FILES", "DOCUMENT_DATE DESC"), "EMAIL_FILES",
     &DataModule::qHousehold},
    {&DataModule::qPending, "qPending", OF_ACCOUNT("PENDING", "ITEM_SATISFIED DESC, DUE_DATE DESC"), "PENDING",
     &DataModule::qHousehold},
    {&DataModule::qInv_Header, "qInv_Header", OF_ACCOUNT("INVOICE_HEADER", "INVOICE_DATE DESC, PK_ID DESC"),
     "INVOICE_HEADER", &DataModule::qHousehold},
    {&DataModule::qInv_items, "qInv_items", CHILD("INVOICE_ITEMS", "ITEM_NO"), "INVOICE_ITEMS", &DataModule::qInv_Header},
    {&DataModule::qDocManList, "qDocManList", OF_ACCOUNT("ZQXIMG", "DATESTAMP DESC"), "ZQXIMG", &DataModule::qHousehold},
    {&DataModule::qAccountEventHistoryReport, "qAccountEventHistoryReport",
     EVENT_HISTORY("CASE WHEN TRIM(" ACCOUNT_NAME ") = ',' THEN '' ELSE " ACCOUNT_NAME " END")
     " WHERE E.FK_ID = :PK_ID ORDER BY E.EVENT_TIMESTAMP DESC",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},

    // ---- the twelve policy lines
    {&DataModule::qAuto, "qAuto", POLICY("DETA", "STATUS, POLNUM"), "DETA", &DataModule::qHousehold},
    {&DataModule::qFire, "qFire", POLICY("DETF", "STATUS, POLNUM"), "DETF", &DataModule::qHousehold},
    {&DataModule::qBoat, "qBoat", POLICY("DETB", "STATUS, POLNUM"), "DETB", &DataModule::qHousehold},
    {&DataModule::qComm, "qComm", POLICY("DETC", "STATUS, POLNUM"), "DETC", &DataModule::qHousehold},
    {&DataModule::qEquake, "qEquake", POLICY("DETEQ", "STATUS, POLNUM"), "DETEQ", &DataModule::qHousehold},
    {&DataModule::qHealth, "qHealth", POLICY("DETHLTH", "STATUS, POLNUM"), "DETHLTH", &DataModule::qHousehold},
    {&DataModule::qLife, "qLife", POLICY("DETL", "STATUS, POLNUM"), "DETL", &DataModule::qHousehold},
    {&DataModule::qSurp, "qSurp", POLICY("DETS", "STATUS, POLNUM"), "DETS", &DataModule::qHousehold},
    {&DataModule::qUmb, "qUmb", POLICY("DETU", "STATUS, POLNUM"), "DETU", &DataModule::qHousehold},
    {&DataModule::qFlood, "qFlood", POLICY("DETFLD", "STATUS, POLNUM"), "DETFLD", &DataModule::qHousehold},
    {&DataModule::qWC, "qWC", POLICY("DETW", "STATUS, POLNUM"), "DETW", &DataModule::qHousehold},
    {&DataModule::qFin, "qFin", POLICY("DETINVEST", "STATUS"), "DETINVEST", &DataModule::qHousehold},

    // ---- children of the policies
    {&DataModule::qVeh, "qVeh",
     "SELECT * FROM DETA_AUTOS WHERE FK_ID = :PK_ID AND (STATUS IS NULL OR " LIVE ") "
     "ORDER BY STATUS, CARYEAR, VEHMAKE, VEHMODEL",
     "DETA_AUTOS", &DataModule::qAuto},
    {&DataModule::qAend, "qAend", CHILD("DETA_ENDORSEMENTS", "FRMNO"), "DETA_ENDORSEMENTS", &DataModule::qAuto},
    {&DataModule::qFend, "qFend", CHILD("DETF_ENDORSEMENTS", "FRMNO"), "DETF_ENDORSEMENTS", &DataModule::qFire},
    {&DataModule::qSPP, "qSPP", CHILD("DETF_PERSPROP", "ITEMNUMBER"), "DETF_PERSPROP", &DataModule::qFire},
    {&DataModule::qBend, "qBend", CHILD("DETB_ENDORSEMENTS", "FRMNO"), "DETB_ENDORSEMENTS", &DataModule::qBoat},
    {&DataModule::qCend, "qCend", CHILD("DETC_ENDORSEMENTS", "FRMNO"), "DETC_ENDORSEMENTS", &DataModule::qComm},
    {&DataModule::qWC_CL, "qWC_CL", CHILD("DETW_CLS", "LOC, CLASS_CODE"), "DETW_CLS", &DataModule::qWC},
    {&DataModule::qCLoc, "qCLoc", CHILD("DETC_LOCS", "LOCATIONNUM"), "DETC_LOCS", &DataModule::qComm},
    {&DataModule::qCveh, "qCveh", CHILD("DETC_VEH", "VEHNUM"), "DETC_VEH", &DataModule::qComm},
    {&DataModule::qCequip, "qCequip", CHILD("DETC_EQUIP", "NUM"), "DETC_EQUIP", &DataModule::qComm},
    {&DataModule::qCondo, "qCondo", CHILD("DETC_CNDOWNR", "UNITNUMBER"), "DETC_CNDOWNR", &DataModule::qComm},
    {&DataModule::qCDrv, "qCDrv", CHILD("DETC_DRIVERS", "DRV_NO"), "DETC_DRIVERS", &DataModule::qComm},
    {&DataModule::qCHoldr, "qCHoldr", CHILD("DETC_HOLDERS", "CERTHOLDER"), "DETC_HOLDERS", &DataModule::qComm},
    {&DataModule::qFHoldr, "qFHoldr", CHILD("DETF_HOLDERS", "CERTHOLDER"), "DETF_HOLDERS", &DataModule::qFire},
    {&DataModule::qWHoldr, "qWHoldr", CHILD("DETW_HOLDERS", "CERTHOLDER"), "DETW_HOLDERS", &DataModule::qWC},
    {&DataModule::qBHoldr, "qBHoldr", CHILD("DETB_HOLDERS", "CERTHOLDER"), "DETB_HOLDERS", &DataModule::qBoat},
    {&DataModule::qAHoldr, "qAHoldr", CHILD("DETA_HOLDERS", "CERTHOLDER"), "DETA_HOLDERS", &DataModule::qAuto},
    {&DataModule::qUHoldr, "qUHoldr", CHILD("DETU_HOLDERS", "CERTHOLDER"), "DETU_HOLDERS", &DataModule::qUmb},
    {&DataModule::qAFee, "qAFee", CHILD("DETA_FEES", "ENTER_DATE, PK_ID"), "DETA_FEES", &DataModule::qAuto},
    {&DataModule::qBFee, "qBFee", CHILD("DETB_FEES", "ENTER_DATE, PK_ID"), "DETB_FEES", &DataModule::qBoat},
    {&DataModule::qCFee, "qCFee", CHILD("DETC_FEES", "ENTER_DATE, PK_ID"), "DETC_FEES", &DataModule::qComm},
    {&DataModule::qEqFee, "qEqFee", CHILD("DETEQ_FEES", "ENTER_DATE, PK_ID"), "DETEQ_FEES", &DataModule::qEquake},
    {&DataModule::qFFee, "qFFee", CHILD("DETF_FEES", "ENTER_DATE, PK_ID"), "DETF_FEES", &DataModule::qFire},
    {&DataModule::qFldFee, "qFldFee", CHILD("DETFLD_FEES", "ENTER_DATE, PK_ID"), "DETFLD_FEES", &DataModule::qFlood},
    {&DataModule::qHlthFee, "qHlthFee", CHILD("DETHLTH_FEES", "ENTER_DATE, PK_ID"), "DETHLTH_FEES", &DataModule::qHealth},
    {&DataModule::qLFee, "qLFee", CHILD("DETL_FEES", "ENTER_DATE, PK_ID"), "DETL_FEES", &DataModule::qLife},
    {&DataModule::qSFee, "qSFee", CHILD("DETS_FEES", "ENTER_DATE, PK_ID"), "DETS_FEES", &DataModule::qSurp},
    {&DataModule::qWFee, "qWFee", CHILD("DETW_FEES", "ENTER_DATE, PK_ID"), "DETW_FEES", &DataModule::qWC},
    {&DataModule::qFinFee, "qFinFee", CHILD("DETINVEST_FEES", "ENTER_DATE, PK_ID"), "DETINVEST_FEES", &DataModule::qFin},
    {&DataModule::qUFee, "qUFee", CHILD("DETU_FEES", "ENTER_DATE, PK_ID"), "DETU_FEES", &DataModule::qUmb},
    {&DataModule::qURmk, "qURmk", CHILD("DETU_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETU_AL3_REMARKS", &DataModule::qUmb},
    {&DataModule::qARmk, "qARmk", CHILD("DETA_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETA_AL3_REMARKS", &DataModule::qAuto},
    {&DataModule::qBRmk, "qBRmk", CHILD("DETB_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETB_AL3_REMARKS", &DataModule::qBoat},
    {&DataModule::qCRmk, "qCRmk", CHILD("DETC_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETC_AL3_REMARKS", &DataModule::qComm},
    {&DataModule::qFRmk, "qFRmk", CHILD("DETF_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETF_AL3_REMARKS", &DataModule::qFire},
    {&DataModule::qWRmk, "qWRmk", CHILD("DETW_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETW_AL3_REMARKS", &DataModule::qWC},
    {&DataModule::qWLocs, "qWLocs", CHILD("DETW_LOCS", "LOCATIONNUM"), "DETW_LOCS", &DataModule::qWC},
    {&DataModule::qWend, "qWend", CHILD("DETW_ENDORSEMENTS", "FRMNO"), "DETW_ENDORSEMENTS", &DataModule::qWC},

    // ---- lists and lookups
    {&DataModule::qProducers, "qProducers", "SELECT * FROM PRODUCERS WHERE STATUS IN ('F', 'P', 'C')", "PRODUCERS",
     nullptr, {}, "PK_PRODUCERS", ""},
    {&DataModule::qSchedResources, "qSchedResources", "SELECT * FROM PRODUCERS", nullptr, nullptr, {}, "PK_PRODUCERS", "",
     true},
    {&DataModule::qLUCarrier, "qLUCarrier", "SELECT * FROM CARRIERS ORDER BY CARRIER, ADDRESS1", "CARRIERS"},
    {&DataModule::qCarrierUW, "qCarrierUW", CHILD("CARRIERS_UW", "UNDERWRITERNAME"), "CARRIERS_UW", &DataModule::qLUCarrier},
    {&DataModule::qLUBrokr, "qLUBrokr",
     "SELECT PK_ID, COMPANYNAME AS BROKERAGE, ADDRESS1, ADDRESS2, ADDRESS3, MAINPHONE, MAINFAX, WEBADDRESS, "
     "USER_FOR_LOGGING FROM BROKERLIST ORDER BY COMPANYNAME, ADDRESS1",
     "BROKERLIST"},
    {&DataModule::qBrokerContacts, "qBrokerContacts", CHILD("BROKERLIST_CONTACTS", "CONTACTNAME"), "BROKERLIST_CONTACTS",
     &DataModule::qLUBrokr, {}, {}, "GEN_BROKERCONTACT_ID"},
    {&DataModule::qLenders, "qLenders", "SELECT * FROM LOOKUPLIENHOLDER ORDER BY LOWER(LIENHOLDER)", "LOOKUPLIENHOLDER"},
    {&DataModule::qMakes, "qMakes", "SELECT DISTINCT MAKE FROM MODELS ORDER BY MAKE", nullptr, nullptr, {}, {}, {}, true},
    {&DataModule::qModels, "qModels", "SELECT DISTINCT MAKE, MODEL FROM MODELS WHERE MAKE = :VEHMAKE ORDER BY MODEL",
     nullptr, &DataModule::qVeh, "VEHMAKE,VEHMAKE,MAKE", {}, {}, true},
    {&DataModule::qModelC, "qModelC", "SELECT MAKE, MODEL FROM MODELS ORDER BY MAKE, MODEL", nullptr, nullptr, {}, {}, {},
     true},
    {&DataModule::qMakeModel4Editing, "qMakeModel4Editing", "SELECT PK_ID, MAKE, MODEL FROM MODELS ORDER BY MAKE, MODEL",
     "MODELS"},
    {&DataModule::qZips, "qZips", "SELECT * FROM ZIPS ORDER BY ZIP", "ZIPS"},
    {&DataModule::qLUPolNames, "qLUPolNames", "SELECT * FROM POLICYDAT ORDER BY POLNAME", "POLICYDAT"},
    {&DataModule::qPremFinCo, "qPremFinCo",
     "SELECT PK_ID, COMPANY, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX FROM PREMFINANCECOMPANIES "
     "ORDER BY COMPANY",
     "PREMFINANCECOMPANIES"},
    {&DataModule::qCards, "qCards", "SELECT * FROM CARDS ORDER BY LASTNAME, FIRSTNAME", "CARDS"},
    {&DataModule::qZList, "qZList", "SELECT * FROM Z_LISTS WHERE TOPIC_NAME = 'CardGroup' ORDER BY ITEM_VALUE", "Z_LISTS"},
    {&DataModule::qGroups, "qGroups", "SELECT * FROM Z_LISTS WHERE TOPIC_NAME = 'CardGroup' ORDER BY ITEM_VALUE",
     "Z_LISTS"},
    {&DataModule::qPolUD, "qPolUD", "SELECT * FROM USERDEFINEDPOLICYCAPTIONS ORDER BY POLTYPE", "USERDEFINEDPOLICYCAPTIONS",
     nullptr, {}, "POLTYPE", ""},
    {&DataModule::qPropMan, "qPropMan", "SELECT * FROM MANAGEMENTCO ORDER BY MANCONAME, ADDRESS1", "MANAGEMENTCO"},
    {&DataModule::qCertholders, "qCertholders",
     "SELECT PK_ID, CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, EMAIL, USER_FOR_LOGGING "
     "FROM CERTHOLDERS ORDER BY CERTHOLDER",
     "CERTHOLDERS"},
    {&DataModule::qEndList, "qEndList",
     "SELECT PK_ID, POLICYTYPE, FRMNO, FNAME, FEDDT, DEREF FROM ENDORSEMENTLIST ORDER BY POLICYTYPE, FRMNO",
     "ENDORSEMENTLIST"},

    // ---- work lists
    {&DataModule::qAlarm, "qAlarm",
     "SELECT * FROM PENDING WHERE COALESCE(ITEM_SATISFIED, 'N') <> 'Y' ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&DataModule::qPendGrid, "qPendGrid", "SELECT * FROM PENDING ORDER BY ITEM_SATISFIED DESC, DUE_DATE DESC", "PENDING"},
    {&DataModule::qPendRemind, "qPendRemind",
     "SELECT * FROM PENDING WHERE COALESCE(ITEM_SATISFIED, 'N') <> 'Y' ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&DataModule::qSchedPending, "qSchedPending", "SELECT * FROM PENDING ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&DataModule::tblScheduler, "tblScheduler", "SELECT * FROM SCHEDULER", "SCHEDULER", nullptr, {}, "EVENTID",
     "GEN_SCHEDULER_ID"},
    {&DataModule::qBuckSlip, "qBuckSlip", "SELECT * FROM BUCKSLIPS ORDER BY MSGDATE DESC", "BUCKSLIPS"},
    {&DataModule::qbuckPopup, "qbuckPopup",
     "SELECT FIRST 1 * FROM BUCKSLIPS WHERE TOCOL = :TOCOL AND MSGREAD = 'N' ORDER BY URGENT, MSGDATE, PK_ID",
     "BUCKSLIPS"},
    {&DataModule::qAR, "qAR", "SELECT * FROM AR ORDER BY DUEDATE, TRANSDATE, POLNUM", "AR"},
    {&DataModule::qinvHdrAdmin, "qinvHdrAdmin",
     "SELECT * FROM INVOICE_HEADER WHERE STATUS IS NULL OR STATUS NOT CONTAINING 'CANCELLED' "
     "ORDER BY INVOICE_DATE DESC, INVOICE_NO",
     "INVOICE_HEADER"},
    {&DataModule::qinvItmsAdmin, "qinvItmsAdmin",
     "SELECT FK_ID, ITEM_A, ITEM_B, ITEM_AMT FROM INVOICE_ITEMS WHERE FK_ID = :PK_ID ORDER BY ITEM_NO", nullptr,
     &DataModule::qinvHdrAdmin, {}, {}, {}, true},
    {&DataModule::qInv_Log, "qInv_Log", "SELECT * FROM INVOICE_LOG ORDER BY INV_NUMBER", "INVOICE_LOG"},
    {&DataModule::qReconciliation_Tbl, "qReconciliation_Tbl", "SELECT * FROM RECONCILIATION_TBL", "RECONCILIATION_TBL"},
    {&DataModule::qPolChanges, "qPolChanges", "SELECT * FROM RECONCILIATION_TBL", "RECONCILIATION_TBL"},
    {&DataModule::qPayPeriods, "qPayPeriods", "SELECT * FROM PAY_PERIODS ORDER BY PERIOD", "PAY_PERIODS", nullptr, {},
     "PERIOD", "GEN_PAY_PERIODS_ID"},
    {&DataModule::qPeriodList, "qPeriodList",
     "SELECT PERIOD_START || ' - ' || PERIOD_END AS LUPERIOD FROM PAY_PERIODS ORDER BY PERIOD", nullptr, nullptr, {},
     {}, {}, true},
    {&DataModule::qSplitCommission, "qSplitCommission",
     "SELECT * FROM RECONCILIATION_TBL WHERE PRODUCER_SPLIT = :PK_PRODUCERS ORDER BY CHANGE_TIME", "RECONCILIATION_TBL",
     &DataModule::qProducers, "PK_PRODUCERS,PK_PRODUCERS,PRODUCER_SPLIT"},
    {&DataModule::qSharedCommission, "qSharedCommission",
     "SELECT * FROM RECONCILIATION_TBL WHERE PRODUCER_SHARED = :PK_PRODUCERS ORDER BY CHANGE_TIME",
     "RECONCILIATION_TBL", &DataModule::qProducers, "PK_PRODUCERS,PK_PRODUCERS,PRODUCER_SHARED"},
    {&DataModule::qViewFees, "qViewFees", "SELECT * FROM VIEW_FEES ORDER BY ENTER_DATE, FEE_ID", nullptr, nullptr, {}, {},
     {}, true},
    {&DataModule::qCampaigns, "qCampaigns", "SELECT * FROM CAMPAIGNS ORDER BY CAMPAIGNCREATED DESC", "CAMPAIGNS"},
    {&DataModule::qCampLetrs, "qCampLetrs", CHILD("CAMPAIGNLETTERS", "MAILING_DATE"), "CAMPAIGNLETTERS", &DataModule::qCampaigns},
    {&DataModule::qCampTargets, "qCampTargets", CHILD("CAMPAIGNTARGETS", "LASTNAME, FIRSTNAME"), "CAMPAIGNTARGETS",
     &DataModule::qCampaigns},

    // ---- reports (the caller-filled ones start without a statement)
    {&DataModule::qRptActLog, "qRptActLog",
     "SELECT H.ENTITYNAME, H.LASTNAME || ', ' || H.FIRSTNAME AS ACCOUNT, A.DATESTAMP, A.LOGTYPE, A.MEMBERNAME, "
     "A.PNAME, A.NOTES FROM HOUSEHOLD H JOIN ACTIVITYLOG A ON H.PK_ID = A.FK_ID WHERE H.PK_ID = :PK_ID "
     "ORDER BY A.DATESTAMP DESC",
     nullptr, &DataModule::qHousehold, {}, {}, {}, true},
    {&DataModule::qRptProduction, "qRptProduction",
     "SELECT S.INCEPTION, S.CARRIER, S.POLNUM, S.PRODUCER, H.LASTNAME || ', ' || H.FIRSTNAME AS ACCOUNT, S.PREMIUM, "
     "S.LOB, S.RISK FROM VIEW_POLICY_SUMMARY S JOIN HOUSEHOLD H ON H.PK_ID = S.FK_ID "
     "WHERE S.STAT = 'A' AND S.VEH_STAT NOT IN ('I', 'P', 'D', 'E', 'F') AND S.INCEPTION BETWEEN :DATE1 AND :DATE2 "
     "ORDER BY S.INCEPTION, S.CARRIER",
     nullptr, nullptr, {}, {}, {}, true},
    {&DataModule::qRptSettlement, "qRptSettlement",
     "SELECT P.*, I.DATE_PAID, I.PAYOR, I.PAYMT_MTHD FROM PMTPOLS P JOIN PMTINFO I ON I.RECEIPT_NO = P.RECEIPT_NO "
     "WHERE I.VOID = 'N' ORDER BY P.CARRIER_CO",
     nullptr, nullptr, {}, {}, {}, true},
    {&DataModule::qRptMaster1, "qRptMaster1", ""},
    {&DataModule::qRptMaster2, "qRptMaster2", "", nullptr, &DataModule::qRptMaster1},
    {&DataModule::qRptMaster3, "qRptMaster3", ""},
    {&DataModule::qCarrierStats, "qCarrierStats",
     "SELECT CARRIER, IIF(LOB = 'Auto', 'Auto (Vehicles)', LOB) AS LOB, COUNT(*) AS NUMBER, "
     "SUM(ANN_PREMIUM) AS PREMIUMVOL FROM VIEW_POLICY_SUMMARY WHERE STAT = 'A' "
     "AND VEH_STAT NOT IN ('I', 'P', 'D', 'E', 'F') GROUP BY 1, 2 ORDER BY 1, 2",
     nullptr, nullptr, {}, {}, {}, true},
    {&DataModule::qUserActivityReport, "qUserActivityReport",
     EVENT_HISTORY(ACCOUNT_NAME) " ORDER BY E.EVENT_TIMESTAMP DESC", nullptr, nullptr, {}, {}, {}, true},
    {&DataModule::qPolView, "qPolView", "SELECT * FROM VIEW_POLICY_SUMMARY ORDER BY FK_ID, STAT, LOB, POLNUM", nullptr,
     nullptr, {}, {}, {}, true},
    {&DataModule::qPredefined1, "qPredefined1", ""},
    {&DataModule::qPredefined2, "qPredefined2", ""},
    {&DataModule::qPredefined3, "qPredefined3", "", nullptr, &DataModule::qPredefined2},

    // ---- utility
    {&DataModule::qTemp, "qTemp", ""},
    {&DataModule::qTemp1, "qTemp1", ""},
    {&DataModule::qTemp2, "qTemp2", ""},
    {&DataModule::qTemp3, "qTemp3", ""},
    {&DataModule::qTemp4, "qTemp4", ""},
    {&DataModule::qSessions, "qSessions", "SELECT * FROM USER_SESSIONS ORDER BY USER_NAME", "USER_SESSIONS", nullptr, {},
     "SESSION_ID", ""},
    {&DataModule::qSessionLastSeenUpdate, "qSessionLastSeenUpdate", ""},
    {&DataModule::qUserSweep, "qUserSweep", ""},
    {&DataModule::IBCStoredProc1, "IBCStoredProc1", "EXECUTE PROCEDURE P_UTIL_SET_FM_AGE"},
};

#undef LIVE
#undef OF_ACCOUNT
#undef POLICY
#undef CHILD

} // namespace

// Returns the table and writes its row count to *count, which must point at a writable int, as
// buildDatasets' local does. The count comes from std::size on the array, so adding or removing a
// row needs no other change here. The returned pointer refers to a static array that lives for the
// whole run, longer than any data module. Callers may keep it and index it from 0 to *count - 1.
const DatasetDef *dataModuleDatasets(int *count)
{
    *count = int(std::size(kDatasets));
    // Rows come back in table order. That order sets the order of the data module's dataset list,
    // which decides the order in which the destructor and disconnectDatabase close the datasets.
    // It also decides which dataset dataset(name) finds first. Linking does not depend on it,
    // because masters are attached in a second pass.
    return kDatasets;
}

} // namespace zqx
