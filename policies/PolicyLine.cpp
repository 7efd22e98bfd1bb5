/*
 * Builds the fixed table of every line of business once and answers look-ups on it by policy type,
 * by table name and by data-module dataset. Dataset fields are pointers to members of DataModule,
 * so one table serves any module instance: datasetOf and policyLineOf resolve them against the
 * module they are given. Every reference and pointer handed out points into a function-local
 * static list, so it stays valid for the rest of the program. Two small helpers sit beside the
 * table: the status a hidden row takes, and the quoting of SQL identifiers.
 */
#include "policies/PolicyLine.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

namespace zqx {

namespace {

using DM_ = DataModule;
using W = DuplicateWording;
using E = EffectiveTimeKind;

// Receivable codes: one per line, the same for a premium change and for a
// renewal, so the commission look-up finds the same setup on both roads.
QList<PolicyLine> buildLines()
{
    // The entries must stay in PolicyType order, because policyLine() finds a line by its
    // position. The financial line leaves the receivable code, the hidden and registry words, the
    // history prefix and the undelete menu empty, so writesReceivables() and writesHistory() are
    // false for it. Flood, Health, Life, Surplus, Umbrella and WorkComp also have an empty history
    // prefix.
    return {
        {ptAuto, "DETA", "POLNUM", "GEN_DETA_ID", &DM_::qAuto, "qAuto", "dsAutos", "frmAuto", "Auto", "AUTO", "AUTO", "SAUTO", "P_AUTOPOLCOUNTS_UPDATE",
         "Auto", "Auto", "AUTO", "Auto", "policy", "Auto", "mnuAutoUndeletePolicy", "DETA_FEES", &DM_::qAFee,
         E::TimeOfDay, true, true, true, true, true, true, W::Auto, 6, 36,
         {{"DETA_AUTOS", &DM_::qVeh}, {"DETA_ENDORSEMENTS", &DM_::qAend}, {"DETA_HOLDERS", &DM_::qAHoldr},
          {"DETA_FEES", &DM_::qAFee}, {"DETA_AL3_REMARKS", &DM_::qARmk}}},
        {ptBoat, "DETB", "POLNUM", "GEN_DETB_ID", &DM_::qBoat, "qBoat", "dsBoat", "frmBoat", "Boat", "BOAT", "BOAT", "SBOAT", "P_BOATPOLCOUNTS_UPDATE",
         "Boat", "Boat", "BOAT", "Boat", "policy", "Boat", "mnuBoatUndeletePolicy", "DETB_FEES", &DM_::qBFee,
         E::TimeOfDay, true, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETB_ENDORSEMENTS", &DM_::qBend}, {"DETB_HOLDERS", &DM_::qBHoldr}, {"DETB_FEES", &DM_::qBFee},
          {"DETB_AL3_REMARKS", &DM_::qBRmk}}},
        {ptCommercial, "DETC", "POLNUM", "GEN_DETC_ID", &DM_::qComm, "qComm", "dsComm", "frmComm", "Commercial", "COMM",
         "COMM", "SCOM", "P_COMMPOLCOUNTS_UPDATE", "Comm", "Commercial", "COMM", "Commercial", "policy", "Comm", "mnuCommercialUndeletePolicy",
         "DETC_FEES", &DM_::qCFee, E::None, true, true, true, true, false, false, W::TempOnly, 12, 60,
         {{"DETC_CNDOWNR", &DM_::qCondo}, {"DETC_VEH", &DM_::qCveh}, {"DETC_ENDORSEMENTS", &DM_::qCend},
          {"DETC_LOCS", &DM_::qCLoc}, {"DETC_EQUIP", &DM_::qCequip}, {"DETC_DRIVERS", &DM_::qCDrv},
          {"DETC_HOLDERS", &DM_::qCHoldr}, {"DETC_AL3_REMARKS", &DM_::qCRmk}, {"DETC_FEES", &DM_::qCFee}}},
        {ptEarthQuake, "DETEQ", "POLNUM", "GEN_DETEQ_ID", &DM_::qEquake, "qEquake", "dsEquake", "frmEQ", "Earthquake",
         "QUAKE", "QUAK", "SQUAKE", "P_EQUAKEPOLCOUNTS_UPDATE", "Earthquake", "Earthquake", "QUAKE", "Earthquake", "policy", "EQ", "mnuEQundeletePolicy",
         "DETEQ_FEES", &DM_::qEqFee, E::TimeOfDay, true, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETEQ_FEES", &DM_::qEqFee}}},
        {ptFire, "DETF", "POLNUM", "GEN_DETF_ID", &DM_::qFire, "qFire", "dsFire", "frmFire", "Fire", "FIRE", "FIRE", "SFIRE", "P_FIREPOLCOUNTS_UPDATE",
         "Fire", "Fire", "FIRE", "Fire", "policy", "Fire", "mnuFireUndeletePolicy", "DETF_FEES", &DM_::qFFee,
         E::TimeOfDay, true, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETF_ENDORSEMENTS", &DM_::qFend}, {"DETF_PERSPROP", &DM_::qSPP}, {"DETF_HOLDERS", &DM_::qFHoldr},
          {"DETF_AL3_REMARKS", &DM_::qFRmk}, {"DETF_FEES", &DM_::qFFee}}},
        {ptFlood, "DETFLD", "POLNUM", "GEN_DETFLD_ID", &DM_::qFlood, "qFlood", "dsFlood", "frmFlood", "Flood", "FLOOD",
         "FLOOD", "SFLOOD", "P_FLDPOLCOUNTS_UPDATE", "Flood", "Flood", "FLOOD", "Flood", "policy", "", "mnuFloodUndeletePolicy", "DETFLD_FEES",
         &DM_::qFldFee, E::None, false, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETFLD_FEES", &DM_::qFldFee}}},
        {ptHealth, "DETHLTH", "POLNUM", "GEN_DETHLTH_ID", &DM_::qHealth, "qHealth", "dsHealth", "frmHealth", "Health",
         "HEALTH", "HEALTH", "SHEALTH", "P_HEALTHPOLCOUNTS_UPDATE", "Health", "Health", "HEALTH", "Health", "policy", "", "mnuUndeleteHealthPolicy",
         "DETHLTH_FEES", &DM_::qHlthFee, E::DateTime, false, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETHLTH_FEES", &DM_::qHlthFee}}},
        {ptLife, "DETL", "POLNUM", "GEN_DETL_ID", &DM_::qLife, "qLife", "dsLife", "frmLife", "Life", "LIFE", "LIFE", "SLIFE", "P_LIFEPOLCOUNTS_UPDATE",
         "Life", "Life", "LIFE", "Life", "policy", "", "mnuLifeUndeletePolicy", "DETL_FEES", &DM_::qLFee, E::None,
         false, true, true, true, false, false, W::Life, 12, 36, {{"DETL_FEES", &DM_::qLFee}}},
        {ptSurplus, "DETS", "POLNUM", "GEN_DETS_ID", &DM_::qSurp, "qSurp", "dsSurp", "frmSurp", "Surplus", "SURP",
         "SURPLUS", "SSURP", "P_SURPPOLCOUNTS_UPDATE", "Surplus", "Misc/Surplus ", "SURP", "Surplus", "policy", "", "mnuSurpUndeletePolicy", "DETS_FEES",
         &DM_::qSFee, E::DateTime, false, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETS_FEES", &DM_::qSFee}}},
        {ptUmbrella, "DETU", "POLNUM", "GEN_DETU_ID", &DM_::qUmb, "qUmb", "dsUmb", "frmUmb", "Umbrella", "UMBR", "UMBR", "SUMB", "P_UMBRPOLCOUNTS_UPDATE",
         "Umbrella", "Umbrella", "UMB", "Umbrella", "policy", "", "mnuUmbUndeletePolicy", "DETU_FEES", &DM_::qUFee,
         E::None, true, true, true, true, false, false, W::TempOnly, 12, 12,
         {{"DETU_HOLDERS", &DM_::qUHoldr}, {"DETU_AL3_REMARKS", &DM_::qURmk}, {"DETU_FEES", &DM_::qUFee}}},
        {ptWorkComp, "DETW", "POLNUM", "GEN_DETW_ID", &DM_::qWC, "qWC", "dsWC", "frmWC", "Workers' Compensation", "WC",
         "WORK", "SWORK", "P_WCPOLCOUNTS_UPDATE", "WorkComp", "WorkComp", "WC", "WorkComp", "policy", "", "mnuWCUndeletePolicy", "DETW_FEES",
         &DM_::qWFee, E::None, true, true, true, true, false, false, W::Generic, 12, 36,
         {{"DETW_ENDORSEMENTS", &DM_::qWend}, {"DETW_LOCS", &DM_::qWLocs}, {"DETW_CLS", &DM_::qWC_CL},
          {"DETW_HOLDERS", &DM_::qWHoldr}, {"DETW_AL3_REMARKS", &DM_::qWRmk}, {"DETW_FEES", &DM_::qWFee}}},
        {ptFin, "DETINVEST", "CONTRACT_NUM", "GEN_DETINVEST_ID", &DM_::qFin, "qFin", "dsFin", "frmFin", "Financial",
         "FIN", "", "SFIN", "P_FINPOLCOUNTS_UPDATE", "", "Financial", "", "Financial", "contract", "", "", "DETINVEST_FEES", &DM_::qFinFee, E::None,
         false, false, false, false, false, false, W::Generic, 12, 36, {{"DETINVEST_FEES", &DM_::qFinFee}}},
    };
}

} // namespace

// Resolves the line's pointer-to-member against the given module. The module's dataset pointer
// must be set, because it is dereferenced without a check.
Dataset &PolicyLine::datasetOf(const DataModule &dm) const
{
    return *(dm.*dataset);
}

const QList<PolicyLine> &policyLines()
{
    // The list is built on the first call and never changes after that. Initialising a local
    // static in C++ happens only once, even if several threads make the first call at the same
    // time.
    static const QList<PolicyLine> lines = buildLines();
    return lines;
}

const PolicyLine &policyLine(PolicyType type)
{
    // The enum value is used as an index into the list. A value outside the twelve lines is an
    // out-of-range index for QList::at.
    return policyLines().at(int(type));
}

const PolicyLine *policyLineByTable(const QString &table)
{
    // Every table name in the list is upper case, so a name is trimmed and upper-cased before the
    // exact comparison: " deta " finds the Auto line.
    const QString name = table.trimmed().toUpper();
    for (const PolicyLine &line : policyLines())
        if (name == QLatin1String(line.table))
            return &line;
    return nullptr;
}

const PolicyLine *policyLineOf(const DataModule &dm, const Dataset *dataset)
{
    // A null dataset is turned away first. Otherwise it could match a line whose dataset member in
    // this module is still null, since the loop compares pointers and not contents.
    if (!dataset)
        return nullptr;
    for (const PolicyLine &line : policyLines())
        if (dm.*line.dataset == dataset)
            return &line;
    return nullptr;
}

// Surrounding blanks are ignored, so " I " gives E, while an empty or unknown status gives F.
QString HiddenStatus(const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("A"))
        return QStringLiteral("D");
    if (s == QLatin1String("I"))
        return QStringLiteral("E");
    return QStringLiteral("F");
}

// Each embedded double quote is doubled before the name is wrapped in quotes, so ab"c becomes
// "ab""c".
QString quotedIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace zqx
