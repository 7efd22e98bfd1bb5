/*
 * Describes every dataset of the data module in one static array, which dataModuleDatasets hands
 * out together with its length. Each entry binds a TDM member pointer to a name and a statement.
 * Most entries also give an updating table and a master dataset, and some add link fields, a key
 * field, a generator name or a final flag. The statements are built at compile time by joining
 * string literals through the macros below, so each statement is a single literal with no run-time
 * formatting. Entries whose statement is empty begin with no query and get one from their caller.
 */
#include "core/DataModuleDatasets.h"

#include "core/DataModule.h"

// The data module's datasets as one table: name, statement, updating table
// and master. Detail statements read their master's key as :PK_ID and store
// it in FK_ID unless a row says otherwise. Live rows are those with status A,
// I or P; hidden ones (D, E, F) stay out of the screens' datasets.
namespace zqx {

namespace {

// LIVE is a bare condition with no table alias. The qHousehold entry puts "H." in front of it,
// which gives "H.STATUS IN ('A', 'I', 'P')". A row whose STATUS is NULL does not pass it, because
// IN with NULL is never true.
#define LIVE "STATUS IN ('A', 'I', 'P')"
// Adjacent literals join into one statement. OF_ACCOUNT("CLAIMREC", "LOSSDATE DESC") becomes
// "SELECT * FROM CLAIMREC WHERE FK_ID = :PK_ID ORDER BY LOSSDATE DESC". CHILD expands the same
// way; the two names only mark whether the master is the account or another detail.
#define OF_ACCOUNT(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID ORDER BY " order
// POLICY adds the live filter between the key test and the order. For example, POLICY("DETA",
// "STATUS, POLNUM") becomes "SELECT * FROM DETA WHERE FK_ID = :PK_ID AND STATUS IN ('A', 'I', 'P')
// ORDER BY STATUS, POLNUM", so a policy with a NULL status is not listed. qVeh writes its own
// statement and adds "STATUS IS NULL OR" so that vehicles with no status still show.
#define POLICY(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID AND " LIVE " ORDER BY " order
// CHILD does no status filtering, so every detail row of the current master is listed, including
// those with the hidden statuses D, E and F.
#define CHILD(table, order) "SELECT * FROM " table " WHERE FK_ID = :PK_ID ORDER BY " order
// The audit rows with the user's name and the account's name and address; an
// audit row of no account (or of a removed one) still shows.
#define ACCOUNT_NAME                                                                                    \
    "(COALESCE(H.LASTNAME, '') || ', ' || COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.MIDDLENAME, ''))"
// The LEFT JOINs keep event rows whose user has no producer row and whose FK_ID matches no
// account, with NULL in those columns. The account name is built from parts where each NULL
// becomes ''. For an event with no account, this gives a comma followed by two spaces. The account
// report trims that to "," and its CASE turns it into ''. The user activity report passes
// ACCOUNT_NAME as it stands, so it keeps the comma and spaces.
#define EVENT_HISTORY(accountName)                                                                        \
    "SELECT E.PK_ID, E.FK_ID, E.USERID, E.EVENT_GROUP, E.EVENT_DESCRIPTION, E.EVENT_TIMESTAMP, "         \
    "P.PRODUCERNAME, H.ENTITYNAME, " accountName " AS ACCOUNTNAME, H.ADDRESS1, H.ADDRESS2, H.CITY, "     \
    "H.STATE, H.ZIP, H.PHONE FROM DATABASE_EVENT_HISTORY E "                                            \
    "LEFT JOIN PRODUCERS P ON P.PK_PRODUCERS = E.USERID LEFT JOIN HOUSEHOLD H ON H.PK_ID = E.FK_ID"

using M = Dataset *TDM::*;

// Entries are grouped as the section comments show. Every master named in an entry appears earlier
// in the array than the entries that name it, for example qLUCarrier before qCarrierUW and
// qProducers before qSplitCommission. Where the sixth value is given, it names link fields instead
// of the :PK_ID and FK_ID pair. qPmtPols links on RECEIPT_NO, qModels reads :VEHMAKE from qVeh,
// and the two commission lists match PRODUCER_SPLIT or PRODUCER_SHARED to the producer's key.
const DatasetDef kDatasets[] = {
    // ---- the account and its details
    {&TDM::qHousehold, "qHousehold",
     "SELECT H.*, COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') AS FULLNAME, "
     "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') AS CSZ "
     "FROM HOUSEHOLD H WHERE H." LIVE " "
     "ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME",
     "HOUSEHOLD"},
    {&TDM::qMembers, "qMembers", OF_ACCOUNT("FAMILYMEMBERS", "LASTNAME, FIRSTNAME"), "FAMILYMEMBERS", &TDM::qHousehold},
    {&TDM::qLUMemb, "qLUMemb",
     "SELECT PK_ID, FK_ID, FIRSTNAME, MIDDLENAME, LASTNAME, DOB, RELATIONSHIP FROM FAMILYMEMBERS "
     "WHERE FK_ID = :PK_ID ORDER BY LASTNAME, FIRSTNAME",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},
    {&TDM::qPolSum, "qPolSum",
     "SELECT * FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND (STAT IS NULL OR STAT IN ('A', 'I', 'P')) "
     "AND VEH_STAT NOT IN ('D', 'E', 'F') ORDER BY STAT, LOB, POLNUM",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},
    {&TDM::qPolSumReport, "qPolSumReport",
     "SELECT FK_ID, STAT, LOB, POLKIND, POLNUM, EFFECTIVE, POLICYEFFDATE, RENEWAL, AUTO_RENEW, INCEPTION, CANCEL, "
     "RISK, COVG, CARRIER, BROKER, PRODUCER, PREMIUM, POLPERIOD, ANN_PREMIUM, LENDER1, LENDER1_LOAN_NO, LENDER2, "
     "LENDER2_LOAN_NO FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND COALESCE(STAT, '') NOT IN ('D', 'E', 'F') "
     "ORDER BY STAT, LOB, POLNUM",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},
    {&TDM::qClaims, "qClaims", OF_ACCOUNT("CLAIMREC", "LOSSDATE DESC"), "CLAIMREC", &TDM::qHousehold},
    {&TDM::qPremFin, "qPremFin", OF_ACCOUNT("PREMFINANCE", "STARTDATE, PK_ID"), "PREMFINANCE", &TDM::qHousehold},
    {&TDM::qPremFinPols, "qPremFinPols", CHILD("PREMFINANCEPOLICIES", "POLTYPE, POLNUM"), "PREMFINANCEPOLICIES",
     &TDM::qPremFin},
    {&TDM::qActLog, "qActLog", OF_ACCOUNT("ACTIVITYLOG", "DATESTAMP DESC"), "ACTIVITYLOG", &TDM::qHousehold},
    {&TDM::qActLogShortList, "qActLogShortList",
     "SELECT FIRST 10 PK_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, NOTES, PNAME FROM ACTIVITYLOG "
     "WHERE FK_ID = :PK_ID ORDER BY DATESTAMP DESC",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},
    {&TDM::qPmtInfo, "qPmtInfo", OF_ACCOUNT("PMTINFO", "DATE_PAID DESC, RECEIPT_NO DESC"), "PMTINFO",
     &TDM::qHousehold, {}, "RECEIPT_NO", "GEN_PMTINFO_ID"},
    {&TDM::qPmtPols, "qPmtPols", "SELECT * FROM PMTPOLS WHERE RECEIPT_NO = :RECEIPT_NO ORDER BY PK_ID", "PMTPOLS",
     &TDM::qPmtInfo, "RECEIPT_NO"},
    {&TDM::qBldInfo, "qBldInfo", OF_ACCOUNT("BLDGINFO", "PK_ID"), "BLDGINFO", &TDM::qHousehold},
    {&TDM::qEmailFiles, "qEmailFiles", OF_ACCOUNT("EMAIL_FILES", "DOCUMENT_DATE DESC"), "EMAIL_FILES",
     &TDM::qHousehold},
    {&TDM::qPending, "qPending", OF_ACCOUNT("PENDING", "ITEM_SATISFIED DESC, DUE_DATE DESC"), "PENDING",
     &TDM::qHousehold},
    {&TDM::qInv_Header, "qInv_Header", OF_ACCOUNT("INVOICE_HEADER", "INVOICE_DATE DESC, PK_ID DESC"),
     "INVOICE_HEADER", &TDM::qHousehold},
    {&TDM::qInv_items, "qInv_items", CHILD("INVOICE_ITEMS", "ITEM_NO"), "INVOICE_ITEMS", &TDM::qInv_Header},
    {&TDM::qDocManList, "qDocManList", OF_ACCOUNT("ZQXIMG", "DATESTAMP DESC"), "ZQXIMG", &TDM::qHousehold},
    {&TDM::qAccountEventHistoryReport, "qAccountEventHistoryReport",
     EVENT_HISTORY("CASE WHEN TRIM(" ACCOUNT_NAME ") = ',' THEN '' ELSE " ACCOUNT_NAME " END")
     " WHERE E.FK_ID = :PK_ID ORDER BY E.EVENT_TIMESTAMP DESC",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},

    // ---- the twelve policy lines
    {&TDM::qAuto, "qAuto", POLICY("DETA", "STATUS, POLNUM"), "DETA", &TDM::qHousehold},
    {&TDM::qFire, "qFire", POLICY("DETF", "STATUS, POLNUM"), "DETF", &TDM::qHousehold},
    {&TDM::qBoat, "qBoat", POLICY("DETB", "STATUS, POLNUM"), "DETB", &TDM::qHousehold},
    {&TDM::qComm, "qComm", POLICY("DETC", "STATUS, POLNUM"), "DETC", &TDM::qHousehold},
    {&TDM::qEquake, "qEquake", POLICY("DETEQ", "STATUS, POLNUM"), "DETEQ", &TDM::qHousehold},
    {&TDM::qHealth, "qHealth", POLICY("DETHLTH", "STATUS, POLNUM"), "DETHLTH", &TDM::qHousehold},
    {&TDM::qLife, "qLife", POLICY("DETL", "STATUS, POLNUM"), "DETL", &TDM::qHousehold},
    {&TDM::qSurp, "qSurp", POLICY("DETS", "STATUS, POLNUM"), "DETS", &TDM::qHousehold},
    {&TDM::qUmb, "qUmb", POLICY("DETU", "STATUS, POLNUM"), "DETU", &TDM::qHousehold},
    {&TDM::qFlood, "qFlood", POLICY("DETFLD", "STATUS, POLNUM"), "DETFLD", &TDM::qHousehold},
    {&TDM::qWC, "qWC", POLICY("DETW", "STATUS, POLNUM"), "DETW", &TDM::qHousehold},
    {&TDM::qFin, "qFin", POLICY("DETINVEST", "STATUS"), "DETINVEST", &TDM::qHousehold},

    // ---- children of the policies
    {&TDM::qVeh, "qVeh",
     "SELECT * FROM DETA_AUTOS WHERE FK_ID = :PK_ID AND (STATUS IS NULL OR " LIVE ") "
     "ORDER BY STATUS, CARYEAR, VEHMAKE, VEHMODEL",
     "DETA_AUTOS", &TDM::qAuto},
    {&TDM::qAend, "qAend", CHILD("DETA_ENDORSEMENTS", "FRMNO"), "DETA_ENDORSEMENTS", &TDM::qAuto},
    {&TDM::qFend, "qFend", CHILD("DETF_ENDORSEMENTS", "FRMNO"), "DETF_ENDORSEMENTS", &TDM::qFire},
    {&TDM::qSPP, "qSPP", CHILD("DETF_PERSPROP", "ITEMNUMBER"), "DETF_PERSPROP", &TDM::qFire},
    {&TDM::qBend, "qBend", CHILD("DETB_ENDORSEMENTS", "FRMNO"), "DETB_ENDORSEMENTS", &TDM::qBoat},
    {&TDM::qCend, "qCend", CHILD("DETC_ENDORSEMENTS", "FRMNO"), "DETC_ENDORSEMENTS", &TDM::qComm},
    {&TDM::qWC_CL, "qWC_CL", CHILD("DETW_CLS", "LOC, CLASS_CODE"), "DETW_CLS", &TDM::qWC},
    {&TDM::qCLoc, "qCLoc", CHILD("DETC_LOCS", "LOCATIONNUM"), "DETC_LOCS", &TDM::qComm},
    {&TDM::qCveh, "qCveh", CHILD("DETC_VEH", "VEHNUM"), "DETC_VEH", &TDM::qComm},
    {&TDM::qCequip, "qCequip", CHILD("DETC_EQUIP", "NUM"), "DETC_EQUIP", &TDM::qComm},
    {&TDM::qCondo, "qCondo", CHILD("DETC_CNDOWNR", "UNITNUMBER"), "DETC_CNDOWNR", &TDM::qComm},
    {&TDM::qCDrv, "qCDrv", CHILD("DETC_DRIVERS", "DRV_NO"), "DETC_DRIVERS", &TDM::qComm},
    {&TDM::qCHoldr, "qCHoldr", CHILD("DETC_HOLDERS", "CERTHOLDER"), "DETC_HOLDERS", &TDM::qComm},
    {&TDM::qFHoldr, "qFHoldr", CHILD("DETF_HOLDERS", "CERTHOLDER"), "DETF_HOLDERS", &TDM::qFire},
    {&TDM::qWHoldr, "qWHoldr", CHILD("DETW_HOLDERS", "CERTHOLDER"), "DETW_HOLDERS", &TDM::qWC},
    {&TDM::qBHoldr, "qBHoldr", CHILD("DETB_HOLDERS", "CERTHOLDER"), "DETB_HOLDERS", &TDM::qBoat},
    {&TDM::qAHoldr, "qAHoldr", CHILD("DETA_HOLDERS", "CERTHOLDER"), "DETA_HOLDERS", &TDM::qAuto},
    {&TDM::qUHoldr, "qUHoldr", CHILD("DETU_HOLDERS", "CERTHOLDER"), "DETU_HOLDERS", &TDM::qUmb},
    {&TDM::qAFee, "qAFee", CHILD("DETA_FEES", "ENTER_DATE, PK_ID"), "DETA_FEES", &TDM::qAuto},
    {&TDM::qBFee, "qBFee", CHILD("DETB_FEES", "ENTER_DATE, PK_ID"), "DETB_FEES", &TDM::qBoat},
    {&TDM::qCFee, "qCFee", CHILD("DETC_FEES", "ENTER_DATE, PK_ID"), "DETC_FEES", &TDM::qComm},
    {&TDM::qEqFee, "qEqFee", CHILD("DETEQ_FEES", "ENTER_DATE, PK_ID"), "DETEQ_FEES", &TDM::qEquake},
    {&TDM::qFFee, "qFFee", CHILD("DETF_FEES", "ENTER_DATE, PK_ID"), "DETF_FEES", &TDM::qFire},
    {&TDM::qFldFee, "qFldFee", CHILD("DETFLD_FEES", "ENTER_DATE, PK_ID"), "DETFLD_FEES", &TDM::qFlood},
    {&TDM::qHlthFee, "qHlthFee", CHILD("DETHLTH_FEES", "ENTER_DATE, PK_ID"), "DETHLTH_FEES", &TDM::qHealth},
    {&TDM::qLFee, "qLFee", CHILD("DETL_FEES", "ENTER_DATE, PK_ID"), "DETL_FEES", &TDM::qLife},
    {&TDM::qSFee, "qSFee", CHILD("DETS_FEES", "ENTER_DATE, PK_ID"), "DETS_FEES", &TDM::qSurp},
    {&TDM::qWFee, "qWFee", CHILD("DETW_FEES", "ENTER_DATE, PK_ID"), "DETW_FEES", &TDM::qWC},
    {&TDM::qFinFee, "qFinFee", CHILD("DETINVEST_FEES", "ENTER_DATE, PK_ID"), "DETINVEST_FEES", &TDM::qFin},
    {&TDM::qUFee, "qUFee", CHILD("DETU_FEES", "ENTER_DATE, PK_ID"), "DETU_FEES", &TDM::qUmb},
    {&TDM::qURmk, "qURmk", CHILD("DETU_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETU_AL3_REMARKS", &TDM::qUmb},
    {&TDM::qARmk, "qARmk", CHILD("DETA_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETA_AL3_REMARKS", &TDM::qAuto},
    {&TDM::qBRmk, "qBRmk", CHILD("DETB_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETB_AL3_REMARKS", &TDM::qBoat},
    {&TDM::qCRmk, "qCRmk", CHILD("DETC_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETC_AL3_REMARKS", &TDM::qComm},
    {&TDM::qFRmk, "qFRmk", CHILD("DETF_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETF_AL3_REMARKS", &TDM::qFire},
    {&TDM::qWRmk, "qWRmk", CHILD("DETW_AL3_REMARKS", "TRANSDATE DESC, PK_ID"), "DETW_AL3_REMARKS", &TDM::qWC},
    {&TDM::qWLocs, "qWLocs", CHILD("DETW_LOCS", "LOCATIONNUM"), "DETW_LOCS", &TDM::qWC},
    {&TDM::qWend, "qWend", CHILD("DETW_ENDORSEMENTS", "FRMNO"), "DETW_ENDORSEMENTS", &TDM::qWC},

    // ---- lists and lookups
    {&TDM::qProducers, "qProducers", "SELECT * FROM PRODUCERS WHERE STATUS IN ('F', 'P', 'C')", "PRODUCERS",
     nullptr, {}, "PK_PRODUCERS", ""},
    {&TDM::qSchedResources, "qSchedResources", "SELECT * FROM PRODUCERS", nullptr, nullptr, {}, "PK_PRODUCERS", "",
     true},
    {&TDM::qLUCarrier, "qLUCarrier", "SELECT * FROM CARRIERS ORDER BY CARRIER, ADDRESS1", "CARRIERS"},
    {&TDM::qCarrierUW, "qCarrierUW", CHILD("CARRIERS_UW", "UNDERWRITERNAME"), "CARRIERS_UW", &TDM::qLUCarrier},
    {&TDM::qLUBrokr, "qLUBrokr",
     "SELECT PK_ID, COMPANYNAME AS BROKERAGE, ADDRESS1, ADDRESS2, ADDRESS3, MAINPHONE, MAINFAX, WEBADDRESS, "
     "USER_FOR_LOGGING FROM BROKERLIST ORDER BY COMPANYNAME, ADDRESS1",
     "BROKERLIST"},
    {&TDM::qBrokerContacts, "qBrokerContacts", CHILD("BROKERLIST_CONTACTS", "CONTACTNAME"), "BROKERLIST_CONTACTS",
     &TDM::qLUBrokr, {}, {}, "GEN_BROKERCONTACT_ID"},
    {&TDM::qLenders, "qLenders", "SELECT * FROM LOOKUPLIENHOLDER ORDER BY LOWER(LIENHOLDER)", "LOOKUPLIENHOLDER"},
    {&TDM::qMakes, "qMakes", "SELECT DISTINCT MAKE FROM MODELS ORDER BY MAKE", nullptr, nullptr, {}, {}, {}, true},
    {&TDM::qModels, "qModels", "SELECT DISTINCT MAKE, MODEL FROM MODELS WHERE MAKE = :VEHMAKE ORDER BY MODEL",
     nullptr, &TDM::qVeh, "VEHMAKE,VEHMAKE,MAKE", {}, {}, true},
    {&TDM::qModelC, "qModelC", "SELECT MAKE, MODEL FROM MODELS ORDER BY MAKE, MODEL", nullptr, nullptr, {}, {}, {},
     true},
    {&TDM::qMakeModel4Editing, "qMakeModel4Editing", "SELECT PK_ID, MAKE, MODEL FROM MODELS ORDER BY MAKE, MODEL",
     "MODELS"},
    {&TDM::qZips, "qZips", "SELECT * FROM ZIPS ORDER BY ZIP", "ZIPS"},
    {&TDM::qLUPolNames, "qLUPolNames", "SELECT * FROM POLICYDAT ORDER BY POLNAME", "POLICYDAT"},
    {&TDM::qPremFinCo, "qPremFinCo",
     "SELECT PK_ID, COMPANY, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX FROM PREMFINANCECOMPANIES "
     "ORDER BY COMPANY",
     "PREMFINANCECOMPANIES"},
    {&TDM::qCards, "qCards", "SELECT * FROM CARDS ORDER BY LASTNAME, FIRSTNAME", "CARDS"},
    {&TDM::qZList, "qZList", "SELECT * FROM Z_LISTS WHERE TOPIC_NAME = 'CardGroup' ORDER BY ITEM_VALUE", "Z_LISTS"},
    {&TDM::qGroups, "qGroups", "SELECT * FROM Z_LISTS WHERE TOPIC_NAME = 'CardGroup' ORDER BY ITEM_VALUE",
     "Z_LISTS"},
    {&TDM::qPolUD, "qPolUD", "SELECT * FROM USERDEFINEDPOLICYCAPTIONS ORDER BY POLTYPE", "USERDEFINEDPOLICYCAPTIONS",
     nullptr, {}, "POLTYPE", ""},
    {&TDM::qPropMan, "qPropMan", "SELECT * FROM MANAGEMENTCO ORDER BY MANCONAME, ADDRESS1", "MANAGEMENTCO"},
    {&TDM::qCertholders, "qCertholders",
     "SELECT PK_ID, CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, EMAIL, USER_FOR_LOGGING "
     "FROM CERTHOLDERS ORDER BY CERTHOLDER",
     "CERTHOLDERS"},
    {&TDM::qEndList, "qEndList",
     "SELECT PK_ID, POLICYTYPE, FRMNO, FNAME, FEDDT, DEREF FROM ENDORSEMENTLIST ORDER BY POLICYTYPE, FRMNO",
     "ENDORSEMENTLIST"},

    // ---- work lists
    {&TDM::qAlarm, "qAlarm",
     "SELECT * FROM PENDING WHERE COALESCE(ITEM_SATISFIED, 'N') <> 'Y' ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&TDM::qPendGrid, "qPendGrid", "SELECT * FROM PENDING ORDER BY ITEM_SATISFIED DESC, DUE_DATE DESC", "PENDING"},
    {&TDM::qPendRemind, "qPendRemind",
     "SELECT * FROM PENDING WHERE COALESCE(ITEM_SATISFIED, 'N') <> 'Y' ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&TDM::qSchedPending, "qSchedPending", "SELECT * FROM PENDING ORDER BY DUE_DATE, DUE_TIME", "PENDING"},
    {&TDM::tblScheduler, "tblScheduler", "SELECT * FROM SCHEDULER", "SCHEDULER", nullptr, {}, "EVENTID",
     "GEN_SCHEDULER_ID"},
    {&TDM::qBuckSlip, "qBuckSlip", "SELECT * FROM BUCKSLIPS ORDER BY MSGDATE DESC", "BUCKSLIPS"},
    {&TDM::qbuckPopup, "qbuckPopup",
     "SELECT FIRST 1 * FROM BUCKSLIPS WHERE TOCOL = :TOCOL AND MSGREAD = 'N' ORDER BY URGENT, MSGDATE, PK_ID",
     "BUCKSLIPS"},
    {&TDM::qAR, "qAR", "SELECT * FROM AR ORDER BY DUEDATE, TRANSDATE, POLNUM", "AR"},
    {&TDM::qinvHdrAdmin, "qinvHdrAdmin",
     "SELECT * FROM INVOICE_HEADER WHERE STATUS IS NULL OR STATUS NOT CONTAINING 'CANCELLED' "
     "ORDER BY INVOICE_DATE DESC, INVOICE_NO",
     "INVOICE_HEADER"},
    {&TDM::qinvItmsAdmin, "qinvItmsAdmin",
     "SELECT FK_ID, ITEM_A, ITEM_B, ITEM_AMT FROM INVOICE_ITEMS WHERE FK_ID = :PK_ID ORDER BY ITEM_NO", nullptr,
     &TDM::qinvHdrAdmin, {}, {}, {}, true},
    {&TDM::qInv_Log, "qInv_Log", "SELECT * FROM INVOICE_LOG ORDER BY INV_NUMBER", "INVOICE_LOG"},
    {&TDM::qReconciliation_Tbl, "qReconciliation_Tbl", "SELECT * FROM RECONCILIATION_TBL", "RECONCILIATION_TBL"},
    {&TDM::qPolChanges, "qPolChanges", "SELECT * FROM RECONCILIATION_TBL", "RECONCILIATION_TBL"},
    {&TDM::qPayPeriods, "qPayPeriods", "SELECT * FROM PAY_PERIODS ORDER BY PERIOD", "PAY_PERIODS", nullptr, {},
     "PERIOD", "GEN_PAY_PERIODS_ID"},
    {&TDM::qPeriodList, "qPeriodList",
     "SELECT PERIOD_START || ' - ' || PERIOD_END AS LUPERIOD FROM PAY_PERIODS ORDER BY PERIOD", nullptr, nullptr, {},
     {}, {}, true},
    {&TDM::qSplitCommission, "qSplitCommission",
     "SELECT * FROM RECONCILIATION_TBL WHERE PRODUCER_SPLIT = :PK_PRODUCERS ORDER BY CHANGE_TIME", "RECONCILIATION_TBL",
     &TDM::qProducers, "PK_PRODUCERS,PK_PRODUCERS,PRODUCER_SPLIT"},
    {&TDM::qSharedCommission, "qSharedCommission",
     "SELECT * FROM RECONCILIATION_TBL WHERE PRODUCER_SHARED = :PK_PRODUCERS ORDER BY CHANGE_TIME",
     "RECONCILIATION_TBL", &TDM::qProducers, "PK_PRODUCERS,PK_PRODUCERS,PRODUCER_SHARED"},
    {&TDM::qViewFees, "qViewFees", "SELECT * FROM VIEW_FEES ORDER BY ENTER_DATE, FEE_ID", nullptr, nullptr, {}, {},
     {}, true},
    {&TDM::qCampaigns, "qCampaigns", "SELECT * FROM CAMPAIGNS ORDER BY CAMPAIGNCREATED DESC", "CAMPAIGNS"},
    {&TDM::qCampLetrs, "qCampLetrs", CHILD("CAMPAIGNLETTERS", "MAILING_DATE"), "CAMPAIGNLETTERS", &TDM::qCampaigns},
    {&TDM::qCampTargets, "qCampTargets", CHILD("CAMPAIGNTARGETS", "LASTNAME, FIRSTNAME"), "CAMPAIGNTARGETS",
     &TDM::qCampaigns},

    // ---- reports (the caller-filled ones start without a statement)
    {&TDM::qRptActLog, "qRptActLog",
     "SELECT H.ENTITYNAME, H.LASTNAME || ', ' || H.FIRSTNAME AS ACCOUNT, A.DATESTAMP, A.LOGTYPE, A.MEMBERNAME, "
     "A.PNAME, A.NOTES FROM HOUSEHOLD H JOIN ACTIVITYLOG A ON H.PK_ID = A.FK_ID WHERE H.PK_ID = :PK_ID "
     "ORDER BY A.DATESTAMP DESC",
     nullptr, &TDM::qHousehold, {}, {}, {}, true},
    {&TDM::qRptProduction, "qRptProduction",
     "SELECT S.INCEPTION, S.CARRIER, S.POLNUM, S.PRODUCER, H.LASTNAME || ', ' || H.FIRSTNAME AS ACCOUNT, S.PREMIUM, "
     "S.LOB, S.RISK FROM VIEW_POLICY_SUMMARY S JOIN HOUSEHOLD H ON H.PK_ID = S.FK_ID "
     "WHERE S.STAT = 'A' AND S.VEH_STAT NOT IN ('I', 'P', 'D', 'E', 'F') AND S.INCEPTION BETWEEN :DATE1 AND :DATE2 "
     "ORDER BY S.INCEPTION, S.CARRIER",
     nullptr, nullptr, {}, {}, {}, true},
    {&TDM::qRptSettlement, "qRptSettlement",
     "SELECT P.*, I.DATE_PAID, I.PAYOR, I.PAYMT_MTHD FROM PMTPOLS P JOIN PMTINFO I ON I.RECEIPT_NO = P.RECEIPT_NO "
     "WHERE I.VOID = 'N' ORDER BY P.CARRIER_CO",
     nullptr, nullptr, {}, {}, {}, true},
    {&TDM::qRptMaster1, "qRptMaster1", ""},
    {&TDM::qRptMaster2, "qRptMaster2", "", nullptr, &TDM::qRptMaster1},
    {&TDM::qRptMaster3, "qRptMaster3", ""},
    {&TDM::qCarrierStats, "qCarrierStats",
     "SELECT CARRIER, IIF(LOB = 'Auto', 'Auto (Vehicles)', LOB) AS LOB, COUNT(*) AS NUMBER, "
     "SUM(ANN_PREMIUM) AS PREMIUMVOL FROM VIEW_POLICY_SUMMARY WHERE STAT = 'A' "
     "AND VEH_STAT NOT IN ('I', 'P', 'D', 'E', 'F') GROUP BY 1, 2 ORDER BY 1, 2",
     nullptr, nullptr, {}, {}, {}, true},
    {&TDM::qUserActivityReport, "qUserActivityReport",
     EVENT_HISTORY(ACCOUNT_NAME) " ORDER BY E.EVENT_TIMESTAMP DESC", nullptr, nullptr, {}, {}, {}, true},
    {&TDM::qPolView, "qPolView", "SELECT * FROM VIEW_POLICY_SUMMARY ORDER BY FK_ID, STAT, LOB, POLNUM", nullptr,
     nullptr, {}, {}, {}, true},
    {&TDM::qPredefined1, "qPredefined1", ""},
    {&TDM::qPredefined2, "qPredefined2", ""},
    {&TDM::qPredefined3, "qPredefined3", "", nullptr, &TDM::qPredefined2},

    // ---- utility
    {&TDM::qTemp, "qTemp", ""},
    {&TDM::qTemp1, "qTemp1", ""},
    {&TDM::qTemp2, "qTemp2", ""},
    {&TDM::qTemp3, "qTemp3", ""},
    {&TDM::qTemp4, "qTemp4", ""},
    {&TDM::qSessions, "qSessions", "SELECT * FROM USER_SESSIONS ORDER BY USER_NAME", "USER_SESSIONS", nullptr, {},
     "SESSION_ID", ""},
    {&TDM::qSessionLastSeenUpdate, "qSessionLastSeenUpdate", ""},
    {&TDM::qUserSweep, "qUserSweep", ""},
    {&TDM::IBCStoredProc1, "IBCStoredProc1", "EXECUTE PROCEDURE P_UTIL_SET_FM_AGE"},
};

#undef LIVE
#undef OF_ACCOUNT
#undef POLICY
#undef CHILD

} // namespace

// The length is written through count, which must point to an int. std::size gives the array's
// element count at compile time, so it always matches the entries above.
const DatasetDef *dataModuleDatasets(int *count)
{
    *count = int(std::size(kDatasets));
    // The array has static storage, so the returned pointer stays valid for the whole program, and
    // callers see the entries in the order written above.
    return kDatasets;
}

} // namespace zqx
