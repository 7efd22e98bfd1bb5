/*
 * Builds five dialogs in code: a checkable policy list, a read-only grid of policy counts, a live
 * claim-record editor, a lapse-alert form and a cancel pro/short-rate form. Each constructor
 * creates its widgets, names them and lays them out; most controls are public members that the
 * caller fills before exec and reads after it. The claim dialog binds its editors through a
 * DataBinder to the claims dataset of the DataModule, so edits go to that dataset as they are made
 * and the dialog itself writes nothing. The cancel-rating dialog lists premium-finance policies
 * from the DataModule; picking one queries its term and premium, and choosing a short-rate method
 * sets the percentage box from FactorPercent.
 */
#include "policies/ui/PolicyDialogs.h"

#include "core/app/MessageService.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/DataBinder.h"
#include "policies/ui/NullableEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zqx {

// ---- check list

PolicyCheckListDialog::PolicyCheckListDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    // Object names given here and below make each widget reachable by name through findChild.
    setObjectName(QStringLiteral("dlgSelectPolicies"));
    setWindowTitle(QStringLiteral("Select Policies To Include On Receipt"));
    resize(719, 238);
    auto *v = new QVBoxLayout(this);
    // The caption label starts hidden and only takes space once setText gives it a non-empty text.
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    m_text->hide();
    v->addWidget(m_text);
    // The list is added with stretch 1, so it takes all spare height while the label and the
    // button row keep their natural size.
    lstPols = new QTreeWidget(this);
    lstPols->setObjectName(QStringLiteral("lstPols"));
    lstPols->setRootIsDecorated(false);
    lstPols->setAlternatingRowColors(true);
    v->addWidget(lstPols, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Hidden until showExtraButton; clicking it ends exec with ExtraButton (8), a code apart from
    // QDialog::Accepted (1) and Rejected (0), so the caller can tell the three exits apart.
    btnExtra = new QPushButton(this);
    btnExtra->setObjectName(QStringLiteral("btnExtra"));
    btnExtra->hide();
    connect(btnExtra, &QPushButton::clicked, this, [this] { done(ExtraButton); });
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is triggered by Enter anywhere in the dialog.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The stretch added first pushes the extra, OK and Cancel buttons to the right edge, in that
    // order.
    buttons->addWidget(btnExtra);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
}

void PolicyCheckListDialog::setText(const QString &text)
{
    m_text->setText(text);
    // An empty text hides the label again and gives its space back to the list.
    m_text->setVisible(!text.isEmpty());
}

void PolicyCheckListDialog::setOkCaption(const QString &caption)
{
    btnOK->setText(caption);
}

void PolicyCheckListDialog::showExtraButton(const QString &caption, const QString &hint)
{
    // A second call only relabels and re-shows the same button.
    btnExtra->setText(caption);
    btnExtra->setToolTip(hint);
    btnExtra->show();
}

void PolicyCheckListDialog::setColumns(const QList<QPair<QString, int>> &columns)
{
    // The column count follows the list; a width of 0 or less leaves that column at its default
    // width, and the last section stretches to fill what is left whatever its width. Example:
    // {("Policy",120),("Type",0)} sets column 0 to 120 px and lets column 1 fill the rest.
    QStringList titles;
    for (const auto &c : columns)
        titles << c.first;
    lstPols->setColumnCount(int(columns.size()));
    lstPols->setHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].second > 0)
            lstPols->setColumnWidth(i, columns[i].second);
    lstPols->header()->setStretchLastSection(true);
}

void PolicyCheckListDialog::addItem(const QStringList &texts, bool checked)
{
    // Each call appends one top-level row, so the row numbers used by setChecked and checkedRows
    // follow the order of these calls; the check box is in column 0 only.
    auto *item = new QTreeWidgetItem(lstPols, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void PolicyCheckListDialog::setChecked(int row, bool checked)
{
    // A row outside 0..count-1 gives a null item and the call does nothing.
    if (QTreeWidgetItem *item = lstPols->topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> PolicyCheckListDialog::checkedRows() const
{
    // Collects, in row order, the rows whose column-0 box is fully Checked; a partly checked box
    // never counts, and an empty list gives an empty result.
    QList<int> rows;
    for (int i = 0; i < lstPols->topLevelItemCount(); ++i)
        if (lstPols->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows << i;
    return rows;
}

// ---- counts

PolicyCountsDialog::PolicyCountsDialog(const PolicyCounts &counts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PolicyCountGrid"));
    setWindowTitle(QStringLiteral("Policy Counts."));
    resize(366, 464);
    auto *v = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("The accuracy of these policy counts is a reflection of the quality of your "
                                            "data. Pay special attention to policy and vehicle status."),
                             this);
    intro->setWordWrap(true);
    v->addWidget(intro);
    // The grid is fixed at 15 rows by 4 columns: row 0 for headings, rows 1 to 13 for count rows
    // and row 14 for totals.
    sgCounts = new QTableWidget(15, 4, this);
    sgCounts->setObjectName(QStringLiteral("sgCounts"));
    sgCounts->horizontalHeader()->hide();
    sgCounts->verticalHeader()->hide();
    sgCounts->verticalHeader()->setDefaultSectionSize(20);
    sgCounts->setColumnWidth(0, 106);
    for (int c = 1; c < 4; ++c)
        sgCounts->setColumnWidth(c, 78);
    // Cells are shown only, never edited.
    sgCounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // put makes one cell: counts in rows 1 to 13 are centred (not the label column, headings or
    // totals), bold is applied on request and the totals row gets a green background.
    const auto put = [this](int row, int col, const QString &text, bool bold) {
        auto *item = new QTableWidgetItem(text);
        if (col > 0 && row > 0 && row < 14)
            item->setTextAlignment(Qt::AlignCenter);
        if (bold) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
        if (row == 14)
            item->setBackground(QColor(0xC0, 0xDC, 0xC0)); // money green
        sgCounts->setItem(row, col, item);
    };
    const QStringList head = {QStringLiteral("LOB"), QStringLiteral("Active"), QStringLiteral("Prospect"),
                              QStringLiteral("Inactive")};
    for (int c = 0; c < 4; ++c)
        put(0, c, head[c], true);
    // Stops at 13 rows so row 14 stays free for totals; e.g. 15 count rows fill rows 1 to 13 and
    // the last two are not shown, while fewer rows leave the rows above the totals empty.
    for (int r = 0; r < counts.rows.size() && r < 13; ++r) {
        const PolicyCountRow &row = counts.rows[r];
        put(r + 1, 0, row.label, false);
        put(r + 1, 1, QStringLiteral("  ") + QString::number(row.active), false);
        put(r + 1, 2, QStringLiteral("  ") + QString::number(row.prospect), false);
        put(r + 1, 3, QStringLiteral("  ") + QString::number(row.inactive), false);
    }
    // Totals are taken from the PolicyCounts fields as given, not summed from the cells shown.
    put(14, 0, QStringLiteral("Totals (policies)"), true);
    put(14, 1, QString::number(counts.totalActive), true);
    put(14, 2, QString::number(counts.totalProspect), true);
    put(14, 3, QString::number(counts.totalInactive), true);
    v->addWidget(sgCounts, 1);
    // The summary's carriage returns become newlines, which is what a QLabel breaks plain text on.
    lblSummary = new QLabel(PolicyCountSummary(counts).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    v->addWidget(lblSummary);
    auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    v->addWidget(ok);
}

// ---- claim record

QStringList ClaimRecordDialog::LossTypes()
{
    // The loss types offered by the loss-type box, in display order; since that box is editable, a
    // type outside this list can still be typed.
    return {QStringLiteral("Auto: Coll."),         QStringLiteral("Auto: Comp."),       QStringLiteral("Auto: Liability"),
            QStringLiteral("Boat: Property"),      QStringLiteral("Boat: Liability"),   QStringLiteral("Commercial Property"),
            QStringLiteral("Commercial Liability"), QStringLiteral("Earthquake"),       QStringLiteral("Fire: Property"),
            QStringLiteral("Fire: Liability"),     QStringLiteral("Fire: Medical"),     QStringLiteral("Flood"),
            QStringLiteral("Health"),              QStringLiteral("Life"),              QStringLiteral("Surplus"),
            QStringLiteral("Umbrella"),            QStringLiteral("Workers Comp"),      QStringLiteral("Other")};
}

ClaimRecordDialog::ClaimRecordDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fmClaimRecord"));
    setWindowTitle(QStringLiteral("Edit Claim Record"));
    setMinimumSize(385, 300);
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    v->addLayout(form);
    // Without a claims dataset the dialog stays an empty form: no binder, no fields and no Close
    // button.
    if (!dm.qClaims)
        return;
    // The binder ties each editor to a column of the current claims row, which is why the dialog
    // ends with a Close button rather than OK and Cancel.
    m_binder = new DataBinder(*dm.qClaims, this);
    // line adds a plain QLineEdit bound to one column, with its caption as the form row label.
    const auto line = [this, form](const char *caption, const char *column, const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, QLatin1String(column));
        form->addRow(QLatin1String(caption), e);
    };
    line("Policy Number", "POLNUM", "edPolNum");
    cboLossType = new QComboBox(this);
    cboLossType->setObjectName(QStringLiteral("cboLossType"));
    cboLossType->setEditable(true);
    cboLossType->addItems(LossTypes());
    m_binder->bind(cboLossType, QStringLiteral("POLTYPE"));
    form->addRow(QStringLiteral("Loss Type"), cboLossType);
    // The loss date is bound as a plain text box, not as a NullableDateEdit.
    auto *lossDate = new QLineEdit(this);
    lossDate->setObjectName(QStringLiteral("edLossDate"));
    m_binder->bind(lossDate, QStringLiteral("LOSSDATE"));
    form->addRow(QStringLiteral("Loss Date"), lossDate);
    auto *description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("memLossDescription"));
    // Tab moves focus out of the description instead of inserting a tab character.
    description->setTabChangesFocus(true);
    m_binder->bind(description, QStringLiteral("LOSSDESCRIPTION"));
    form->addRow(QStringLiteral("Loss Description"), description);
    line("Claim Number", "CLAIMNUMBER", "edClaimNumber");
    line("Adjuster", "ADJUSTER", "edAdjuster");
    line("Prob. Loss Amount", "PROB_LOSS_AMT", "edProbLossAmt");
    cboCarrier = new QComboBox(this);
    cboCarrier->setObjectName(QStringLiteral("cboCarrier"));
    cboCarrier->setEditable(true);
    // Carrier names are read once through a local dataset on the same connection, destroyed when
    // the constructor returns.
    Dataset carriers(dm.IBCConnection1);
    carriers.setSql(QStringLiteral("SELECT CARRIER FROM CARRIERS ORDER BY CARRIER, ADDRESS1"));
    // A failed open or read is swallowed: the list keeps whatever names were added before the
    // error, possibly none, and a carrier can still be typed.
    try {
        carriers.open();
        for (carriers.first(); !carriers.eof(); carriers.next())
            cboCarrier->addItem(carriers.field(0).asString());
    } catch (const std::exception &) {
    }
    m_binder->bind(cboCarrier, QStringLiteral("CARRIER"));
    form->addRow(QStringLiteral("Insurance Carrier"), cboCarrier);
    auto *live = new QLabel(QStringLiteral("Live editing is in effect. All changes are shown on the grid. Save changes "
                                           "from there."),
                            this);
    live->setWordWrap(true);
    v->addWidget(live);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // Close only accepts; it neither posts nor cancels the claims dataset.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
}

// ---- lapse alert

LapseAlertDialog::LapseAlertDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgLapseAlert"));
    setWindowTitle(QStringLiteral("Lapse Alert"));
    resize(298, 168);
    auto *form = new QFormLayout(this);
    edCanDate = new NullableDateEdit(this);
    edCanDate->setObjectName(QStringLiteral("edCanDate"));
    edAmtDue = new MoneyEdit(this);
    edAmtDue->setObjectName(QStringLiteral("edAmtDue"));
    edDueDate = new NullableDateEdit(this);
    edDueDate->setObjectName(QStringLiteral("edDueDate"));
    // The due-date caption is kept as a member, unlike the other two captions, so it can be
    // changed after construction.
    lblDueDate = new QLabel(QStringLiteral("Payment Due Date:"), this);
    form->addRow(QStringLiteral("Cancel Date:"), edCanDate);
    form->addRow(QStringLiteral("Amount Due:"), edAmtDue);
    form->addRow(lblDueDate, edDueDate);
    auto *buttons = new QDialogButtonBox(this);
    // The own-made buttons carry & mnemonics and the accept and reject roles, so the box's
    // accepted and rejected signals still fire from them.
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// ---- cancel rating

int CancelRatingDialog::FactorPercent(int index)
{
    // Maps a method index to its percent: 0 to 80, 1 to 85, 2 to 90, 3 to 95, 4 to 100; any other
    // index, such as -1 for no choice, gives 100, the prorate value.
    static const int percents[] = {80, 85, 90, 95, 100};
    return index >= 0 && index < 5 ? percents[index] : 100;
}

CancelRatingDialog::CancelRatingDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgPolCancelRating"));
    setWindowTitle(QStringLiteral("Policy Cancel Pro/Short Rate"));
    resize(551, 350);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Select cancelled policy to Short Rate or Prorate.  A Short Rate factor of "
                                           "100% = Prorate."),
                            this));
    auto *form = new QFormLayout;
    v->addLayout(form);
    cbbLookupPolicy1 = new QComboBox(this);
    cbbLookupPolicy1->setObjectName(QStringLiteral("cbbLookupPolicy1"));
    // The list is filled only when qPremFinPols exists and is open; walking it moves that
    // dataset's current row to past its last row.
    if (Dataset *pols = m_dm.qPremFinPols; pols && pols->isActive())
        for (pols->first(); !pols->eof(); pols->next())
            cbbLookupPolicy1->addItem(pols->field(QStringLiteral("POLNUM")).asString().trimmed());
    // No policy starts selected, so the term and premium keep their defaults until the user picks
    // one.
    cbbLookupPolicy1->setCurrentIndex(-1);
    // activated fires only on a user pick, not on setCurrentIndex, so the lookup does not run
    // during set-up.
    connect(cbbLookupPolicy1, &QComboBox::activated, this, [this] { cbbLookupPolicy1PropertiesCloseUp(); });
    form->addRow(QStringLiteral("Select policy for cancel rating:"), cbbLookupPolicy1);
    edCancelDate = new NullableDateEdit(this);
    edEffective = new NullableDateEdit(this);
    edExpiration = new NullableDateEdit(this);
    form->addRow(QStringLiteral("Cancellation date:"), edCancelDate);
    form->addRow(QStringLiteral("Effective Date:"), edEffective);
    form->addRow(QStringLiteral("Expiration Date"), edExpiration);
    cxspndTerm1 = new QSpinBox(this);
    cxspndTerm1->setObjectName(QStringLiteral("cxspndTerm1"));
    // A term of 1 to 12 months starting at 12; a POLPERIOD outside this range is clamped by
    // setValue when the lookup writes it.
    cxspndTerm1->setRange(1, 12);
    cxspndTerm1->setValue(12);
    form->addRow(QStringLiteral("Term in Months:"), cxspndTerm1);
    edtPremium = new QLineEdit(this);
    edtPremium->setObjectName(QStringLiteral("edtPremium"));
    form->addRow(QStringLiteral("Full Term Premium:"), edtPremium);
    cboFactor = new QComboBox(this);
    cboFactor->setObjectName(QStringLiteral("cboFactor"));
    cboFactor->addItems({QStringLiteral("Short Rate (80%)"), QStringLiteral("Short Rate (85%)"),
                         QStringLiteral("Short Rate (90%)"), QStringLiteral("Short Rate (95%)"),
                         QStringLiteral("Short Rate (100%)")});
    // Index 0 here and the value 80 set below start in step.
    cboFactor->setCurrentIndex(0);
    connect(cboFactor, &QComboBox::activated, this, [this] { cboFactorPropertiesCloseUp(); });
    form->addRow(QStringLiteral("Short Rate Method:"), cboFactor);
    edtSRPercent1 = new QSpinBox(this);
    edtSRPercent1->setObjectName(QStringLiteral("edtSRPercent1"));
    // The range 0 to 100 allows a percentage typed by hand apart from the five methods.
    edtSRPercent1->setRange(0, 100);
    edtSRPercent1->setValue(80);
    edtSRPercent1->setSuffix(QStringLiteral(" %"));
    form->addRow(QStringLiteral("Short Rate Percentage:"), edtSRPercent1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
}

void CancelRatingDialog::cboFactorPropertiesCloseUp()
{
    // With no method chosen it beeps and FactorPercent gives 100; otherwise the box takes the
    // method's percent, e.g. index 2 sets 90.
    if (cboFactor->currentIndex() < 0)
        QApplication::beep();
    edtSRPercent1->setValue(FactorPercent(cboFactor->currentIndex()));
}

void CancelRatingDialog::cbbLookupPolicy1PropertiesCloseUp()
{
    // Finds the picked policy in qPremFinPols, then queries the summary view for that policy
    // number and its risk type and fills term and premium.
    try {
        Dataset *pols = m_dm.qPremFinPols;
        // A missing, closed or empty list shows an error and stops.
        if (!pols || !pols->isActive() || pols->isEmpty()) {
            ZQXShowMessage(QStringLiteral("No records to display."), mtError);
            return;
        }
        const QString polNum = cbbLookupPolicy1->currentText();
        // locate moves qPremFinPols to the matching row, which must happen before POLTYPEDETAIL is
        // read for RISK; with no match the method returns without a message.
        if (!pols->locate(QStringLiteral("POLNUM"), polNum))
            return;
        // The query runs on a local dataset; only the first row is read, and an empty result
        // leaves the boxes as they were.
        Dataset q(m_dm.IBCConnection1);
        q.setSql(QStringLiteral("SELECT EFFECTIVE, RENEWAL, INCEPTION, CANCEL, PREMIUM, POLPERIOD FROM VIEW_POLICY_SUMMARY "
                                "WHERE POLNUM = :POLNUM AND RISK = :RISK"));
        q.setParam(QStringLiteral("POLNUM"), polNum);
        q.setParam(QStringLiteral("RISK"), pols->field(QStringLiteral("POLTYPEDETAIL")).asString());
        q.open();
        if (q.isEmpty())
            return;
        cxspndTerm1->setValue(int(q.field(QStringLiteral("POLPERIOD")).asInteger()));
        edtPremium->setText(q.field(QStringLiteral("PREMIUM")).asString());
    } catch (const std::exception &e) {
        // Any exception from locate, the query or the fields is shown as an error with its text
        // after a carriage return.
        ZQXShowMessage(QStringLiteral("Inernal error: \r") + QString::fromLocal8Bit(e.what()), mtError);
    }
}

} // namespace zqx
