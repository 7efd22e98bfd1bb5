// The certificate of liability insurance, laid out like its paper form.
#include "LiabilityCertificatePage.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zqx::correspondence::ui {

// Shared with the property certificate through the header's extern declaration, so both forms
// carry the same wording.
const char *const CertificateDisclaimer1 =
    "This certificate is issued as a matter of information only and confers no rights upon the certificate holder. "
    "This certificate does not in any way amend, extend or alter the coverage provided by the policy(ies) listed "
    "below.";
// Shown in one label above the coverage box on this page.
const char *const CertificateDisclaimer2 =
    "This is to certify that the policy for the above named insured has been issued to the insured named above "
    "forthe policy period indicated notwithstanding an requirement term or condition of any contract or other "
    "document with respect to which this certificate may be issued or may pertain. The insurance afforded by the "
    "policy described herein is subject to all the terms, exclusions and conditions of such policy Limits shown may "
    "have been reduced by paid claims.";

// Builds the cancellation statement with a run of underscores where the notice days go: each blank
// is one underscore placed straight after "mail" by arg, so 3 gives "mail___ days". A count of
// zero leaves "mail days" with no gap.
QString cancellationClause(int blanks)
{
    return QStringLiteral("Should any of the above policies be cancelled prior to the expiration date, the issuing "
                          "company will endeavor to mail%1 days written notice to the certificate holder, but "
                          "failure to mail such notice shall impose no obligation or liability of any kind upon the "
                          "company, its agents or representatives.")
        .arg(QString(blanks, QLatin1Char('_')));
}

namespace {

// One row of the coverage grid: name is the stem of every widget object name the row builds, and
// caption is the text beside its check box.
struct CoverageRow
{
    const char *name;
    const char *caption;
};
// The order here is the grid's top-to-bottom order. Each entry takes 21 pixels from y 390, so the
// 16 rows end at 705 and the workers' compensation check boxes land at 726. Adding or removing a
// row moves those boxes.
constexpr CoverageRow Rows[] = {
    {"ComprehensiveForm", "Comprehensive Form"},
    {"PremisesOps", "Premises/Operation"},
    {"Explosions", "Underground Expolsions and collapse hazard"},
    {"ProdCompOps", "Products/Completed Ops."},
    {"Contractual", "Contractual"},
    {"IndContractors", "Independent. Contractors"},
    {"BroadFormPropDmg", "Broad Form Prop. Damage"},
    {"PersonalInj", "Personal Injury"},
    {"AnyAuto", "Any Auto"},
    {"OwnedPrivPass", "All Owned (priv. pass.)"},
    {"OwnedAutos", "All Owned Autos (other than priv. pass.)"},
    {"HiredAutos", "Hired Autos"},
    {"NonOwned", "Non-Owned"},
    {"GarageLiab", "Garage Liability"},
    {"Cargo", "Cargo"},
    {"WC", "Workers Compensation"},
};

// One line of the limits column: name becomes the object name of the amount edit, and caption is
// the label to its left.
struct Limit
{
    const char *name;
    const char *caption;
};
// Laid out from y 390 in 20 pixel steps beside the coverage rows, so the 17 entries reach 710 and
// stay above the description label at 740. The empty caption of limOtherGL is replaced by an edit.
constexpr Limit Limits[] = {
    {"limBIO", "Bodily Injury Occ."},
    {"limBIA", "Bodily Injury Agg."},
    {"limPDO", "Property Damage Occ."},
    {"limPDA", "Property Damage Agg."},
    {"limBIPD_CSL_OCC", "BI / PD CSL Occ."},
    {"limBIPD_Agg", "BI / PD Agg."},
    {"limPersInjAgg", "Personal Inj. Agg."},
    {"limOtherGL", ""},
    {"limBI_Person_Auto", "Bodily Injury / Person"},
    {"limBI_Occ_Auto", "Bodily Injury / Occ."},
    {"limPD_Auto", "Property Damage"},
    {"limSglLimAuto", "Single Limit Liability"},
    {"limCargoEaVeh", "Cargo Each Vehicle"},
    {"limCargoEaOcc", "Cargo Each Occ."},
    {"limELeaAccident", "EL each Accident"},
    {"limDiseaseAgg", "EL Disease - Agg."},
    {"limEldiseaseEmp", "EL Disease / Employe"},
};

} // namespace

// Every widget is placed at fixed page coordinates one by one, with no layout, so moving one means
// checking the boxes and widgets around it.
LiabilityCertificatePage::LiabilityCertificatePage(QWidget *parent)
    : CertificatePage(QStringLiteral("frmCommercialLiabCert"), QStringLiteral("Commercial Liability Certificate"),
                      787, parent)
{
    addLabel(QStringLiteral("lblHeaderFormTitle"), QStringLiteral("CERTIFICATE OF LIABILITY INSURANCE"), 150, 10,
             450, 24, 14, true);
    addLabel(QStringLiteral("lblDate"), QStringLiteral("Date:"), 610, 14, 40);
    // The print date defaults to today with no leading zeros on month or day. It stays an ordinary
    // edit that the user can change before printing.
    addEdit(QStringLiteral("ePrintDate"), 650, 10, 100)->setText(QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
    // Producer block.
    addBox(10, 40, 370, 110);
    addLabel(QStringLiteral("lblProducer"), QStringLiteral("Producer"), 14, 42, 100, 16, 8, true);
    // Object name and text pairs for the producer lines, stacked 15 pixels apart from y 58. The
    // sixth line starts at 133, inside the box drawn from 40 to 150.
    const char *producer[][2] = {{"lblAgencyName", "AgencyName"}, {"lblAgentName", "AgentName"},
                                 {"lblAddress", "Address"},       {"lblCSZ", "City, St  Zip"},
                                 {"lblPhones", "Phones"},         {"lblLicense", "License"}};
    int y = 58;
    for (const auto &p : producer) {
        addLabel(QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), 14, y, 360);
        y += 15;
    }
    addBox(390, 40, 387, 110);
    addLabel(QStringLiteral("lblCertDisclaimer1"), QString::fromLatin1(CertificateDisclaimer1), 394, 44, 378, 100, 7);
    // Insured and companies.
    addBox(10, 155, 370, 110);
    addLabel(QStringLiteral("lblInsured"), QStringLiteral("Insured"), 14, 157, 100, 16, 8, true);
    addMemo(QStringLiteral("mmoInsured"), 14, 175, 360, 86);
    addBox(390, 155, 387, 110);
    addLabel(QStringLiteral("lblCompanies"), QStringLiteral("Companies Affording Coverage"), 394, 157, 300, 16, 8, true);
    y = 177;
    // Four company lines, A to D, at y 177, 199, 221 and 243. Each label and edit name ends in its
    // letter, e.g. eCompanyC.
    for (QChar letter : QStringLiteral("ABCD")) {
        addLabel(QStringLiteral("lblCompany") + letter, QStringLiteral("Company ") + letter, 394, y + 2, 80);
        addEdit(QStringLiteral("eCompany") + letter, 474, y, 296, 35);
        y += 22;
    }
    // Coverages.
    addLabel(QStringLiteral("lblCoverages"), QStringLiteral("Coverages"), 14, 272, 200, 16, 9, true);
    addLabel(QStringLiteral("lblCertDisclaimer2"), QString::fromLatin1(CertificateDisclaimer2), 14, 290, 760, 56, 7);
    addBox(10, 350, 767, 384);
    // A narrow, tall label standing over the company letter column at x 222, where each row's
    // one-letter edit goes.
    addLabel(QStringLiteral("lbl_cxVerticalHeader_ColumnABCD"), QStringLiteral("Company"), 222, 352, 16, 56, 7);
    addLabel(QStringLiteral("lblTypeHead"), QStringLiteral("Type of Insurance"), 30, 370, 180, 16, 7, true);
    addLabel(QStringLiteral("lblPolHead"), QStringLiteral("Policy Number"), 245, 370, 120, 16, 7, true);
    addLabel(QStringLiteral("lblEffHead"), QStringLiteral("Effective"), 375, 370, 70, 16, 7, true);
    addLabel(QStringLiteral("lblExpHead"), QStringLiteral("Expiration"), 450, 370, 70, 16, 7, true);
    addLabel(QStringLiteral("lblLimHead"), QStringLiteral("Limits"), 600, 370, 100, 16, 7, true);
    y = 390;
    // Each row builds a check box, a caption, a company letter edit and the policy number,
    // effective and expiration edits, all named from the row name. For example, Cargo gives
    // ckCargo, lblCargo, eABCD_Cargo, PolNumCargo, effCargo and expCargo.
    for (const CoverageRow &row : Rows) {
        const QString name = QString::fromLatin1(row.name);
        auto *check = new QCheckBox(m_page);
        check->setObjectName(QStringLiteral("ck") + name);
        check->setGeometry(12, y + 2, 16, 16);
        addLabel(QStringLiteral("lbl") + name, QString::fromLatin1(row.caption), 30, y + 3, 190, 16, 7);
        QLineEdit *letter = addEdit(QStringLiteral("eABCD_") + name, 222, y, 20, 1);
        // Every company letter edit shares the one m_letters filter, which sees the edit's events
        // before the edit does.
        letter->installEventFilter(&m_letters);
        // The policy number edit of NonOwned is named PolNumlNonOwned, not PolNum plus the row
        // name, so lookups by name must use this exact name.
        addEdit(name == QLatin1String("NonOwned") ? QStringLiteral("PolNumlNonOwned") : QStringLiteral("PolNum") + name,
                245, y, 125, 0);
        addEdit(QStringLiteral("eff") + name, 375, y, 70, 10);
        // HiredAutos and NonOwned use the expl prefix for their expiration edit, e.g.
        // explHiredAutos, while every other row uses exp.
        addEdit(name == QLatin1String("HiredAutos") || name == QLatin1String("NonOwned") ? QStringLiteral("expl") + name
                                                                                          : QStringLiteral("exp") + name,
                450, y, 70, 10);
        y += 21;
    }
    // The workers' compensation options share one line below the last coverage row, 120 pixels
    // apart from x 30.
    const char *wcBoxes[][2] = {{"ckWCincluded", "Included"},
                                {"ckWCexcluded", "Excluded"},
                                {"ckWCstatutoryLim", "WC Statutory Lim"},
                                {"ckWCother", "Other"}};
    int x = 30;
    for (const auto &b : wcBoxes) {
        auto *check = new QCheckBox(m_page);
        check->setObjectName(QString::fromLatin1(b[0]));
        check->setGeometry(x, y + 2, 16, 16);
        // The label name drops the ck prefix through mid(2), so ckWCincluded gets lblWCincluded.
        addLabel(QStringLiteral("lbl") + QString::fromLatin1(b[0]).mid(2), QString::fromLatin1(b[1]), x + 18, y + 3, 100,
                 16, 7);
        x += 120;
    }
    // The limits column starts again at the top of the grid, beside the coverage rows rather than
    // under them.
    y = 390;
    for (const Limit &limit : Limits) {
        const QString name = QString::fromLatin1(limit.name);
        // The one entry with no caption gets an edit named edLabelOtherGL in the caption spot, so
        // the user can type the name of the other limit.
        if (name == QLatin1String("limOtherGL"))
            addEdit(QStringLiteral("edLabelOtherGL"), 528, y, 125);
        else
            addLabel(QStringLiteral("lblCap_") + name, QString::fromLatin1(limit.caption), 528, y + 3, 125, 16, 7);
        // The amount edit carries the limit's own name, e.g. limCargoEaVeh.
        addEdit(name, 655, y, 115);
        y += 20;
    }
    // Description, holder and cancellation.
    addLabel(QStringLiteral("lblDescription"),
             QStringLiteral("Description of operations/locations/vehicles/special items:."), 14, 740, 500, 16, 7, true);
    addMemo(QStringLiteral("mmoDescription"), 14, 756, 760, 60);
    addBox(10, 822, 370, 170);
    addLabel(QStringLiteral("lblCertHolder"), QStringLiteral("Certificate Holder"), 14, 824, 200, 16, 8, true);
    addMemo(QStringLiteral("mmoCertHolder"), 14, 842, 360, 120);
    addBox(390, 822, 387, 170);
    addLabel(QStringLiteral("lblCancellation"), QStringLiteral("Cancellation:"), 394, 824, 200, 16, 8, true);
    // Eight underscores leave the gap in the sentence, while the notice days themselves go in
    // ePriorNotice, which starts at 10.
    addLabel(QStringLiteral("lblDisclaimer3"), cancellationClause(8), 394, 842, 378, 70, 7);
    addEdit(QStringLiteral("ePriorNotice"), 630, 856, 22, 2)->setText(QStringLiteral("10"));
    addLabel(QStringLiteral("lblAuthRep"), QStringLiteral("Authorized Representative"), 394, 970, 200, 16, 7, true);
    // An empty label, with no text or picture set here, that other code can reach by its object
    // name imgSignature, just above the representative line.
    auto *signature = new QLabel(m_page);
    signature->setObjectName(QStringLiteral("imgSignature"));
    signature->setGeometry(560, 930, 200, 40);
    addLabel(QStringLiteral("lblFooter"), QStringLiteral("Printed by the agency's office system"), 10, 1000, 300, 14, 6)
        ->setStyleSheet(QStringLiteral("color: grey"));
}

// Finds a line edit among the direct children of m_page by object name. It returns null when no
// direct child of that type has the name, which includes names that belong to check boxes or
// memos.
QLineEdit *LiabilityCertificatePage::edit(const QString &name) const
{
    return m_page->findChild<QLineEdit *>(name, Qt::FindDirectChildrenOnly);
}

// The same lookup for the multi-line boxes: the three made here are mmoInsured, mmoDescription and
// mmoCertHolder.
QPlainTextEdit *LiabilityCertificatePage::memo(const QString &name) const
{
    return m_page->findChild<QPlainTextEdit *>(name, Qt::FindDirectChildrenOnly);
}

// Creates a plain text box on the page at the given place. Only the point size of the widget's own
// font is changed, to 8, so its other font settings are kept.
QPlainTextEdit *LiabilityCertificatePage::addMemo(const QString &name, int x, int y, int width, int height)
{
    auto *memo = new QPlainTextEdit(m_page);
    memo->setObjectName(name);
    memo->setGeometry(x, y, width, height);
    QFont font = memo->font();
    font.setPointSize(8);
    memo->setFont(font);
    return memo;
}

} // namespace zqx::correspondence::ui
