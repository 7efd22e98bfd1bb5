/*
 * Builds each policy line's screen description as plain data that PolicyScreen lays out. The
 * `base` function fills the words, codes and names every line has, gives the line the user-fields
 * and fees tabs, and makes its rewrite copy the line's fee table. A line's own function then
 * starts from `base`, changes words, adds its field groups, and replaces or extends the tabs.
 * Small helpers make fields and the shared kinds of tab, so each line's table stays short.
 * DescribePolicyScreen picks the line's function, and lines with no function get `base` unchanged.
 */
#include "core/data/DataModule.h"
#include "policies/ui/PolicyScreenDescription.h"

namespace zqx {

namespace {

// A plain text field with no items or values. The caption is read as UTF-8; the object name and
// column are read as Latin-1.
ScreenField text(const char *name, const char *caption, const char *column)
{
    return {QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column), ScreenField::Text, {}, {}};
}

// A field of any kind. `items` holds a Choice box's fixed entries, or the single topic of a
// Vocabulary box. `values` holds the (text, stored value) pairs of a Values or Radio field.
ScreenField of(ScreenField::Kind kind, const char *name, const char *caption, const char *column,
               const QStringList &items = {}, const QList<ValueChoice> &values = {})
{
    return {QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column), kind, items, values};
}

// Sets only the kind, caption and name; the screen itself builds the agency's fields and notes on
// this page.
ScreenTab userFieldsTab()
{
    ScreenTab tab;
    tab.kind = ScreenTab::UserFields;
    tab.caption = QStringLiteral("User Fields");
    tab.objectName = QStringLiteral("tsUserFields");
    return tab;
}

// The default caption has a space on each side; the life line passes " Fees" instead.
ScreenTab feesTab(const char *caption = " Fees ")
{
    ScreenTab tab;
    tab.kind = ScreenTab::Fees;
    tab.caption = QLatin1String(caption);
    tab.objectName = QStringLiteral("tsFees");
    return tab;
}

// A Memo tab bound to BENEFICIARIES. The memo's caption is empty, because the tab's caption and
// the note beside the memo already say what goes there.
ScreenTab beneficiariesTab(const char *note)
{
    ScreenTab tab;
    tab.kind = ScreenTab::Memo;
    tab.caption = QStringLiteral("Beneficiaries");
    tab.objectName = QStringLiteral("tsBeneficiaries");
    tab.memo = of(ScreenField::Memo, "memBeneficiaries", "", "BENEFICIARIES");
    tab.note = QString::fromUtf8(note);
    return tab;
}

// The defaults of the pattern; the line's own values come from the table of
// the lines' screens below.
PolicyScreenDescription base(PolicyType line, const char *form, const char *title, const char *word, const char *code,
                             const char *risk, const char *userType, const char *acord, const char *menu,
                             const char *prefix, const char *lineWords)
{
    PolicyScreenDescription d;
    d.line = line;
    d.formName = QLatin1String(form);
    d.windowTitle = QString::fromUtf8(title);
    d.captionWord = QString::fromUtf8(word);
    d.activeCode = QLatin1String(code);
    d.riskClass = QLatin1String(risk);
    d.userCaptionType = QLatin1String(userType);
    d.acordTable = QLatin1String(acord);
    d.menuTitle = QString::fromUtf8(menu);
    d.prefix = QLatin1String(prefix);
    d.moveWords = QString::fromUtf8(lineWords);
    // Move and copy words both start as the line's words. A line replaces copyWords to change only
    // the copy message, or clears it to have no rewrite.
    d.copyWords = QString::fromUtf8(lineWords);
    d.renewalNote = QStringLiteral("NOTE: this is only used for non-automatic renewing policies.");
    // Every line starts with user fields and then fees; lines replace or prepend to this list.
    d.tabs = {userFieldsTab(), feesTab()};
    // By default a rewrite copies only the line's fee table, named by the line's descriptor.
    d.rewriteChildren = {QString::fromLatin1(policyLine(line).feeTable)};
    return d;
}

PolicyScreenDescription surplus()
{
    PolicyScreenDescription d = base(ptSurplus, "frmSurp", "Surplus  (Misc)", "SURPLUS", "SURP", "SURPLUS (MISC.)",
                                     "Surplus", "DETS", "&Surplus", "Surp", "Surplus");
    // Only the copy message uses these words; the move message keeps "Surplus".
    d.copyWords = QStringLiteral("Surplus/Miscellenous");
    ScreenGroup type;
    type.fields << text("edPolicyType", "Policy Type:", "POLICYTYPE");
    type.columns = 1;
    ScreenGroup coverages;
    coverages.title = QStringLiteral("Coverages");
    coverages.columns = 4;
    // Each pass fills one row of the four-column group. For example, i = 2 gives the columns
    // COVERAGE_2, COVERAGE_2_AMOUNT, EXCLUSION_2 and PREMIUM2, the last one a money box.
    for (int i = 1; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        coverages.fields << ScreenField{QStringLiteral("edCoverage") + n, QStringLiteral("Coverage:"),
                                        QStringLiteral("COVERAGE_") + n, ScreenField::Text, {}, {}}
                         << ScreenField{QStringLiteral("edLimits") + n, QStringLiteral("Limits:"),
                                        QStringLiteral("COVERAGE_") + n + QStringLiteral("_AMOUNT"), ScreenField::Text, {}, {}}
                         << ScreenField{QStringLiteral("edExclusion") + n, QStringLiteral("Exclusion:"),
                                        QStringLiteral("EXCLUSION_") + n, ScreenField::Text, {}, {}}
                         << ScreenField{QStringLiteral("edPremium") + n, QStringLiteral("Premium:"),
                                        QStringLiteral("PREMIUM") + n, ScreenField::Money, {}, {}};
    }
    // The one-column policy-type group comes before the coverages; the taller design size makes
    // room for their four rows.
    d.ownGroups = {type, coverages};
    d.designSize = QSize(795, 560);
    return d;
}

PolicyScreenDescription life()
{
    PolicyScreenDescription d = base(ptLife, "frmLife", "Life", "LIFE", "LIFE", "LIFE", "Life", "", "&Life", "Life", "Life");
    // Renames two columns of the common header on this line only.
    d.captionOverrides = {{QStringLiteral("POLICYNAME"), QStringLiteral("Pol Name")},
                          {QStringLiteral("PRODUCER_SHARE"), QStringLiteral("Share/W")}};
    d.renewalNote = QStringLiteral("NOTE: this is only used for certain types of life policies.");
    d.printMessage = QStringLiteral("There is currently no print capability for the Life screen. Suggestions are welcome.");
    d.printTitle = QStringLiteral("Suggestion request.");
    ScreenGroup insured;
    insured.columns = 3;
    // Three columns, so these nine fields fill three rows. Insured and owner list the account's
    // members' names, the policy type takes its items from the LPOLTYPE topic, and sex stores M, F
    // or U.
    insured.fields << of(ScreenField::Member, "cboInsured", "Insured", "INSURED") << text("edAge", "Age", "AGE")
                   << of(ScreenField::Member, "cboOwner", "Owner", "OWNER")
                   << of(ScreenField::Values, "cboSex", "Sex", "SEX", {},
                         {{QStringLiteral("Male"), QStringLiteral("M")},
                          {QStringLiteral("Female"), QStringLiteral("F")},
                          {QStringLiteral("Unknown"), QStringLiteral("U")}})
                   << of(ScreenField::WholeMoney, "edFaceAmt", "Face Amt", "AMTOFINS")
                   << of(ScreenField::Vocabulary, "cboLifePolType", "Pol Type", "POLICYTYPE", {QStringLiteral("LPOLTYPE")})
                   << of(ScreenField::Flag, "chkADB", "Accidental Death", "ADB")
                   << of(ScreenField::Flag, "chkWaiverPrem", "Premium Waiver", "WAIVERPREM")
                   << of(ScreenField::Flag, "chkNoSmoker", "Non-Smoker", "NOSMOKER");
    d.ownGroups = {insured};
    // The beneficiaries memo sits between user fields and fees; the fees caption here has no
    // trailing space.
    d.tabs = {userFieldsTab(),
              beneficiariesTab("This is free-form. You can enter beneficiary information however best states the "
                               "policyholder's wishes."),
              feesTab(" Fees")};
    d.designSize = QSize(795, 500);
    return d;
}

PolicyScreenDescription health()
{
    PolicyScreenDescription d = base(ptHealth, "frmHealth", "Health", "HEALTH", "HEALTH", "HEALTH", "Health", "",
                                     "&Health", "Health", "Health");
    d.captionOverrides = {{QStringLiteral("PRODUCER_SHARE"), QStringLiteral("Share/W")}};
    d.renewalNote = QStringLiteral("NOTE: this is only used for certain types of health policies.");
    // An empty renewal title, unlike the default that `base` leaves on the other lines.
    d.renewalTitle.clear();
    ScreenGroup insured;
    insured.title = QStringLiteral("Insured:");
    insured.columns = 1;
    insured.fields << of(ScreenField::Member, "cboInsdName", "Name", "INSDNAME") << text("edInsdId", "ID #:", "INSDID")
                   << of(ScreenField::Memo, "memDependants", "Dependants Covered (Members):", "DEPENDANTS")
                   << of(ScreenField::Memo, "memInsdRemark", "Remarks / Exclusions:", "INSDREMARK");
    ScreenGroup policy;
    policy.title = QStringLiteral("Policy:");
    policy.besidePrevious = true;
    policy.columns = 2;
    policy.fields << of(ScreenField::Vocabulary, "cboPolType", "Plan or Type", "POLTYPE", {QStringLiteral("HPolType")})
                  << text("edGroupNum", "Group Number:", "GROUPNUM") << text("edGroupName", "Group Name:", "GROUPNAME")
                  << text("edPlanCode", "Plan Code:", "PLANCODE")
                  << text("edOfficeCoPay", "Office CoPay ($ / %):", "OFFICECOPAY")
                  << text("edRxCoPay", "Rx CoPay ( $ / %):", "RXCOPAY")
                  << of(ScreenField::Memo, "memPolRemarks", "Remarks:", "POLREMARKS");
    ScreenGroup plan;
    plan.title = QStringLiteral("Plan");
    plan.columns = 4;
    // Prepending to an empty list makes the deductible the first field. The seven flags follow,
    // eight fields in all, which fill two rows of four.
    plan.fields.prepend(text("edDeductible", "Deductible:", "DEDUCTIBLE"));
    for (const char *flag : {"HMO", "PPO", "IND", "Dental", "Vision", "Disability", "Rx"}) {
        const QString caption = QLatin1String(flag);
        // The caption in upper case is the column, and "chk" plus the caption is the name; for
        // example "Dental" gives chkDental bound to DENTAL.
        plan.fields << ScreenField{QStringLiteral("chk") + caption, caption, caption.toUpper(), ScreenField::Flag, {}, {}};
    }
    ScreenGroup aptc;
    aptc.title = QStringLiteral("APTC");
    aptc.columns = 1;
    aptc.besidePrevious = true;
    // The tax-credit group sits beside the plan. Its remainder is a read-only money box.
    aptc.fields << of(ScreenField::Flag, "cxdbchckbxAPTC", "Has APTC", "APTC")
                << of(ScreenField::Money, "cxDBCurrencyEditAPTCPolPrem", "Carrier Premium", "PREMBEFOREAPTC")
                << of(ScreenField::Money, "cxDBCurrencyEditAPTCredit", "Credit", "APTCREDIT")
                << of(ScreenField::ReadOnlyMoney, "cxDBCurrencyEditAPTCRemainder", "APTC Premium", "APTCREMAINDER");
    // The plan and the tax credit stand under the header; the insured and
    // the policy's plan data have a page of their own.
    d.ownGroups = {plan, aptc};
    ScreenTab details;
    details.kind = ScreenTab::Fields;
    details.caption = QStringLiteral("Insured / Policy");
    details.objectName = QStringLiteral("tsInsuredPolicy");
    details.groups = {insured, policy};
    // Prepended, so the insured-and-policy page is the first tab, before user fields and fees;
    // inside it, the policy group sits beside the insured group.
    d.tabs.prepend(details);
    d.designSize = QSize(795, 586);
    return d;
}

PolicyScreenDescription financial()
{
    PolicyScreenDescription d = base(ptFin, "frmFin", "Financial", "FINANCIAL", "FIN", "", "Financial", "",
                                     "&Financial", "Fin", "Financial");
    // A whole message replaces the move words, because financial rows are "records", not policies.
    d.moveMessage = QStringLiteral("No Financial records. Nothing to move.");
    // With copy words empty, RewriteCopythispolicy1Click returns at once, and there are no child
    // tables to copy.
    d.copyWords.clear(); // no rewrite
    d.rewriteChildren.clear();
    d.printMessage = QStringLiteral("There is currently no print capability for the Financial screen. Suggestions are welcome.");
    d.printTitle = QStringLiteral("Suggestions requested.");
    ScreenGroup client;
    client.title = QStringLiteral(" Client: ");
    client.columns = 1;
    // The risk-tolerance and product boxes are Choice boxes, so typed text is accepted besides
    // their fixed items.
    client.fields << of(ScreenField::Member, "cboClientName", "Name", "CLIENTFULLNAME")
                  << of(ScreenField::Date, "cboRetireDate", "Planned Retire Date", "RETIREDATE")
                  << of(ScreenField::Choice, "cboRiskTolerance", "Risk Tolerance (RT)", "RISKTOLERANCE",
                        {QStringLiteral("Aggressive"), QStringLiteral("Mod-Aggressive"), QStringLiteral("Moderate"),
                         QStringLiteral("Mod-Conservative"), QStringLiteral("Conservative")})
                  << of(ScreenField::Date, "cboToleranceAsOf", "(RT) As Of", "TOLERANCEASOF")
                  << of(ScreenField::Money, "edAnnIncome", "Annual Income", "ANNINCOME")
                  << text("edTaxBracket", "Tax Bracket % (ie 0.10)", "TAXBRACKET");
    ScreenGroup product;
    product.title = QStringLiteral(" Product: ");
    product.besidePrevious = true;
    product.columns = 1;
    product.fields << of(ScreenField::Choice, "cboProductType", "Product Type", "PRODUCTTYPE",
                         {QStringLiteral("Snd IRA"), QStringLiteral("Snd Roth"), QStringLiteral("Mutual Funds"),
                          QStringLiteral("Group Annuity"), QStringLiteral("401 K"), QStringLiteral("403 B"),
                          QStringLiteral("Simple IRA"), QStringLiteral("SEP"), QStringLiteral("Single K")})
                   << text("edProductName", "Product Name", "PRODUCTNAME")
                   << text("edProductProvider", "Product Provider", "PRODUCTPROVIDER")
                   << of(ScreenField::Money, "edFundValue", "Value", "FUNDVALUE")
                   << of(ScreenField::Date, "cboValueAsOf", "Value As Of", "VALUEASOF")
                   << of(ScreenField::Choice, "cboShareType", "Share type", "SHARETYPE",
                         {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("N"), QStringLiteral("T")});
    d.ownGroups = {client, product};
    // Beneficiaries come first on this line, ahead of user fields and fees.
    d.tabs = {beneficiariesTab("This is free-form. You can enter beneficiary information the way that best states the "
                               "policyholder's wishes."),
              userFieldsTab(), feesTab()};
    return d;
}

// Takes a pointer to a DataModule member, so the same tab serves each line's holder dataset
// (qUHoldr for umbrella, qAHoldr for autos). Columns and captions pair by position.
ScreenTab holdersTab(Dataset *DataModule::*dataset)
{
    ScreenTab tab;
    tab.kind = ScreenTab::ChildGrid;
    tab.caption = QStringLiteral("Certificate Holders");
    tab.objectName = QStringLiteral("tsCertHolders");
    tab.dataset = dataset;
    tab.columns = {QStringLiteral("CERTHOLDER"), QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"),
                   QStringLiteral("ADDRESS3"), QStringLiteral("ADDRESS4"), QStringLiteral("INTEREST")};
    tab.captions = {QStringLiteral("Certificate Holder"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                    QStringLiteral("Address 3"), QStringLiteral("Address 4"), QStringLiteral("Interest")};
    return tab;
}

// Same pattern as the holders tab, with a shared column set and a dataset chosen per line, but the
// grid is read-only.
ScreenTab remarksTab(Dataset *DataModule::*dataset)
{
    ScreenTab tab;
    tab.kind = ScreenTab::ChildGrid;
    tab.caption = QStringLiteral("Carrier Remarks");
    tab.objectName = QStringLiteral("tsCarrierRemarks");
    tab.dataset = dataset;
    tab.columns = {QStringLiteral("TRANSDATE"), QStringLiteral("EFFDATE"), QStringLiteral("CARRIER"),
                   QStringLiteral("AL3_REMARK")};
    tab.captions = {QStringLiteral("Trans. Date"), QStringLiteral("Eff. Date"), QStringLiteral("Carrier"),
                    QStringLiteral("Remark")};
    tab.readOnly = true;
    return tab;
}

PolicyScreenDescription umbrella()
{
    PolicyScreenDescription d = base(ptUmbrella, "frmUmb", "Umbrellas", "UMBRELLA", "UMB", "UMBRELLA", "Umbrella", "DETU",
                                     "&Umbrella", "Umbrella", "Umbrella");
    // Umbrella's "nothing to move" sentence is built without a final stop.
    d.moveFullStop = false;
    d.renewalNote = QStringLiteral("NOTE: this is seldom used for umbrella policies.");
    ScreenGroup own;
    own.columns = 2;
    // The radio group stores 0 for per-occurrence and 1 for claims-made. Both liability boxes take
    // their items from the same ULiab topic.
    own.fields << text("edTerritory", "Territory", "TERRITORY")
               << of(ScreenField::Vocabulary, "cboUType", "Type", "POLTYPE", {QStringLiteral("UType")})
               << of(ScreenField::Vocabulary, "cboLiabPerOcc", "Per Occur. Liability", "LIABPEROCC", {QStringLiteral("ULiab")})
               << of(ScreenField::Vocabulary, "cboLiability", "Aggregate Liability", "LIABILITY", {QStringLiteral("ULiab")})
               << of(ScreenField::Radio, "rgClaimBasis", "Claim Basis", "CLAIM_BASIS", {},
                     {{QStringLiteral("Per Occur."), 0}, {QStringLiteral("Claim Made"), 1}});
    d.ownGroups = {own};
    // Holders come first and remarks last, around the usual user fields and fees.
    d.tabs = {holdersTab(&DataModule::qUHoldr), userFieldsTab(), feesTab(), remarksTab(&DataModule::qURmk)};
    d.designSize = QSize(795, 500);
    // Replaces the default of `base`, so a rewrite also copies the certificate holders along with
    // the fees.
    d.rewriteChildren = {QStringLiteral("DETU_FEES"), QStringLiteral("DETU_HOLDERS")};
    return d;
}

ScreenTab endorsementsTab()
{
    ScreenTab tab;
    tab.kind = ScreenTab::ChildGrid;
    // In Qt captions, "&&" shows a literal ampersand and "&D" makes D the tab's mnemonic.
    tab.caption = QStringLiteral("Endorsements && &Discounts, etc.");
    tab.objectName = QStringLiteral("tsEndorsements");
    // Bound to the qAend member; only the auto line uses this tab.
    tab.dataset = &DataModule::qAend;
    tab.columns = {QStringLiteral("FRMNO"), QStringLiteral("FNAME"), QStringLiteral("FEDDT"), QStringLiteral("COST")};
    tab.captions = {QStringLiteral("End. #"), QStringLiteral("Endorsement Name"), QStringLiteral("Edition Date"),
                    QStringLiteral("Cost")};
    return tab;
}

PolicyScreenDescription autos()
{
    PolicyScreenDescription d = base(ptAuto, "frmAuto", "Autos", "AUTO", "AUTO", "AUTO", "Auto", "DETA", "&Auto", "Auto",
                                     "Auto");
    d.renewalNote = QStringLiteral("NOTE: this is seldom used for auto policies.");
    ScreenGroup discounts;
    discounts.title = QStringLiteral("Policy Discounts");
    discounts.columns = 2;
    discounts.fields << of(ScreenField::Flag, "cbHODiscount", "Homeowner or Multi-Policy:", "HODISCOUNT")
                     << of(ScreenField::Flag, "cbMultiCar", "Multi-Car:", "YNMULTICAR")
                     << of(ScreenField::Flag, "cbAddLiab", "Add. Liab. Endrsmnt:", "ADDLIABENDRS")
                     << text("edCreditScore", "Insurance Score:", "CREDITSCORE");
    d.ownGroups = {discounts};
    ScreenTab holders = holdersTab(&DataModule::qAHoldr);
    // Endorsements lead, then holders, then user fields and fees, with remarks last; the larger
    // design size fits these grids.
    d.tabs = {endorsementsTab(), holders, userFieldsTab(), feesTab(), remarksTab(&DataModule::qARmk)};
    d.designSize = QSize(880, 640);
    return d;
}

} // namespace

// Lines with a function of their own get it. The others get `base` with their names, and so only
// the common header, user fields and fees.
PolicyScreenDescription DescribePolicyScreen(PolicyType line)
{
    switch (line) {
    case ptSurplus: return surplus();
    case ptLife: return life();
    case ptHealth: return health();
    case ptFin: return financial();
    case ptUmbrella: return umbrella();
    case ptAuto: return autos();
    case ptBoat: return base(line, "frmBoat", "Boats", "BOAT", "BOAT", "BOAT", "Boat", "DETB", "&Boat", "Boat", "Boat");
    case ptCommercial:
        return base(line, "frmComm", "Commercial", "COMMERCIAL", "COMM", "COMMERCIAL", "Commercial", "DETC",
                    "&Commercial", "Comm", "Commercial");
    case ptEarthQuake:
        return base(line, "frmEQ", "Earthquake", "EARTHQUAKE", "QUAKE", "EARTHQUAKE", "Earthquake", "DETEQ",
                    "&Earthquake", "EQ", "Earthquake");
    case ptFire: return base(line, "frmFire", "Fire", "FIRE", "FIRE", "FIRE", "Fire", "DETF", "&Fire", "Fire", "Fire");
    case ptFlood:
        return base(line, "frmFlood", "Flood", "FLOOD", "FLOOD", "FLOOD", "Flood", "DETFLD", "F&lood", "Flood", "Flood");
    case ptWorkComp:
        // The caption word uses a typographic apostrophe, read as UTF-8 by `base`, while the
        // window title uses a plain one.
        return base(line, "frmWC", "Worker's Comp.", "WORKER’S COMP", "WC", "WORKERS COMPENSATION", "Work Comp", "DETW",
                    "&Work Comp", "WC", "Work Comp");
    }
    // Any value the switch does not list falls back to the surplus screen.
    return surplus();
}

// Short lines broken by newlines, to fit the narrow legend beside the Post button. The final note
// explains why a non-retained fee cannot be posted.
QString FeeLegendText()
{
    return QStringLiteral("Commission:\nPercent of retained\nfees paid to the producer.\n\n"
                          "Retained:\nKept by agency and\nnot paid to carrier or other entity.\n"
                          "A portion, or all, of the fee may\nbe paid to the Producer.\n\n"
                          "Recurring:\nPaid each renewal.\n\n"
                          "Posted:\nHas been applied to\nCommission Reconciliation data.\n\n"
                          "Note- non-retained fees may\nnot be posted because no com-\nmission is paid on them.");
}

} // namespace zqx
