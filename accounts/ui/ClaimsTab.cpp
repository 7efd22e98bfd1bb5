/*
 * Shows the account's claims (dm.qClaims) in an editable grid through a DatasetModel whose
 * columns, captions and widths come from kColumns. Loss type and carrier are edited through
 * drop-down delegates, and the loss description is shown read-only. A label over the grid appears
 * when there are no rows, and a navigator below works on the same dataset. The carrier list stays
 * empty until SetupGridColumns fills it from qLUCarrier. Edit posts any pending grid edit and then
 * hands the current claim to the policy services.
 */
#include "accounts/ui/ClaimsTab.h"

#include "accounts/AccountTabRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/app/MessageService.h"
#include "core/app/TraceLog.h"
#include "policies/PolicyServices.h"
#include "core/ui/ComboBoxDelegate.h"
#include "core/ui/DatasetNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <typeinfo>

namespace zqx::accounts {

namespace {

// The position in this table is the grid column index; delegates are found through columnOf by
// field name, so reordering the table does not detach them.
const GridColumn kColumns[] = {
    {"POLTYPE", "Loss Type", 130},
    {"POLNUM", "Policy Number", 100},
    {"LOSSDATE", "Loss Date", 86},
    {"LOSSDESCRIPTION", "Edit Description via button above", 220},
    {"CLAIMNUMBER", "Claim Number", 100},
    {"ADJUSTER", "Adjuster", 110},
    {"PROB_LOSS_AMT", "Prob. Loss Amt", 90},
    {"CARRIER", "Insurance Carrier", 160},
};

// The description is shown, not edited, in the grid.
class ReadOnlyDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor blocks in-place editing of the description, even with the grid's any-key
    // edit trigger.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
    // simplified() joins lines and collapses runs of spaces, e.g. "Hail\n  damage" shows as "Hail
    // damage".
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // One line of a memo in a grid cell.
        return QStyledItemDelegate::displayText(value, locale).simplified();
    }
};

} // namespace

ClaimsTab::ClaimsTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ClaimsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("btnPrintClaims"));
    print->setText(QStringLiteral("Print"));
    print->setToolTip(QStringLiteral("Print Claim Record"));
    print->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto *edit = new QToolButton(this);
    edit->setObjectName(QStringLiteral("btnEditClaim"));
    edit->setText(QStringLiteral("Edit"));
    edit->setToolTip(QStringLiteral("Edit Claim Record"));
    edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    edit->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *note = new QLabel(QStringLiteral("A date prior to 1900 means the date was omitted."), this);
    note->setObjectName(QStringLiteral("lblClaimDateNote"));
    toolbar->addWidget(print);
    toolbar->addWidget(edit);
    toolbar->addSpacing(12);
    toolbar->addWidget(note);
    toolbar->addStretch(1);
    column->addLayout(toolbar);

    grdClaimHistory = new QTableView(this);
    grdClaimHistory->setObjectName(QStringLiteral("grdClaimHistory"));
    grdClaimHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClaimHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdClaimHistory->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    grdClaimHistory->horizontalHeader()->setSectionsMovable(true);
    grdClaimHistory->setWordWrap(false);
    // Row height is the font height plus 6 and word wrap is off, so every claim takes exactly one
    // line.
    grdClaimHistory->verticalHeader()->setDefaultSectionSize(grdClaimHistory->fontMetrics().height() + 6);
    m_model = new DatasetModel(*dm.qClaims, this);
    SetModelColumns(*m_model, kColumns);
    m_model->setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });
    grdClaimHistory->setModel(m_model);
    m_model->followSelection(grdClaimHistory->selectionModel());
    SetColumnWidths(*grdClaimHistory, kColumns);
    // Loss types are a fixed list; the carrier delegate starts empty until SetupGridColumns
    // supplies the carriers.
    m_lossTypes = new ComboBoxDelegate(ClaimLossTypes(), grdClaimHistory);
    m_carriers = new ComboBoxDelegate({}, grdClaimHistory);
    grdClaimHistory->setItemDelegateForColumn(columnOf(QStringLiteral("POLTYPE")), m_lossTypes);
    grdClaimHistory->setItemDelegateForColumn(columnOf(QStringLiteral("CARRIER")), m_carriers);
    grdClaimHistory->setItemDelegateForColumn(columnOf(QStringLiteral("LOSSDESCRIPTION")),
                                              new ReadOnlyDelegate(grdClaimHistory));
    column->addWidget(grdClaimHistory, 1);

    // Parented to the viewport so it sits inside the empty grid; its visibility is reset on every
    // model reset, insert and remove, and once at the end of construction.
    m_emptyText = new QLabel(QStringLiteral("< No claims >"), grdClaimHistory->viewport());
    m_emptyText->setObjectName(QStringLiteral("lblNoClaims"));
    m_emptyText->move(8, 8);
    m_emptyText->adjustSize();
    auto updateEmpty = [this] { m_emptyText->setVisible(m_model->rowCount() == 0); };
    connect(m_model, &QAbstractItemModel::modelReset, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
    updateEmpty();

    m_navigator = new DatasetNavigator(*dm.qClaims, DatasetNavigator::All, this);
    m_navigator->setObjectName(QStringLiteral("navClaims"));
    column->addWidget(m_navigator);

    connect(print, &QToolButton::clicked, this, &ClaimsTab::btnPrintClick);
    connect(edit, &QToolButton::clicked, this, &ClaimsTab::btnEditClick);
}

int ClaimsTab::columnOf(const QString &field) const
{
    return GridColumnIndex(kColumns, field);
}

QStringList ClaimsTab::dropDownItems(const QString &field) const
{
    // Gives an empty list for a field not in kColumns or for a column without a ComboBoxDelegate,
    // e.g. "LOSSDATE".
    const int c = columnOf(field);
    if (c < 0)
        return {};
    auto *combo = qobject_cast<ComboBoxDelegate *>(grdClaimHistory->itemDelegateForColumn(c));
    return combo ? combo->items() : QStringList();
}

void ClaimsTab::SetupGridColumns()
{
    // Replaces the carrier list with the rows of qLUCarrier, so it must be called once that
    // dataset holds the carriers.
    m_carriers->setItems(ClaimCarrierItems(*m_dm.qLUCarrier));
}

void ClaimsTab::btnPrintClick()
{
    ShowNotAvailable(QStringLiteral("Printing the claim history"));
}

void ClaimsTab::btnEditClick()
{
    try {
        Dataset &claims = *m_dm.qClaims;
        // A pending edit or insert is posted first so the claim editor sees the saved record. If
        // the post throws, the editor is not opened, and the error is shown and logged with its
        // exception type.
        if (claims.state() == Dataset::State::Edit || claims.state() == Dataset::State::Insert)
            claims.post();
        policyServices().editClaimRecord();
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {},
                   QStringLiteral("Please report this error message to ZQX."));
        WriteLog(QStringLiteral("Error editing Claims History: ") + QString::fromLatin1(typeid(e).name())
                 + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

} // namespace zqx::accounts
