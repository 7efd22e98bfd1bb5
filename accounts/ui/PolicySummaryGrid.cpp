/*
 * Shows an account's policy summary as a read-only grid over the data module's qPolSum, with an
 * empty-grid note, a help button and a pop-up menu. The columns come from one fixed table,
 * kColumns, whose order gives both the model's fields and the header captions. PolSumDelegate
 * styles each cell through PolSumCellStyleFor, which reads the whole row. The menu and click
 * handlers read the dataset's current record through currentText, so they act on whichever policy
 * the dataset is positioned on. GetWebAddressList separately rebuilds the carrier web menus from
 * the carrier list.
 */
#include "accounts/ui/PolicySummaryGrid.h"

#include "accounts/PolicySummaryRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/app/MessageService.h"
#include "platform/DesktopLauncher.h"
#include "shell/ui/ScreenOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// A grid column: the dataset field it shows and its header caption; a column's position in
// kColumns is its model column number.
struct Column
{
    const char *field;
    const char *caption;
};

const Column kColumns[] = {
    {"STAT", "PS"},
    {"LOB", "LOB"},
    {"VEH_STAT", "VS"},
    {"POLKIND", "Pol/Veh Type"},
    {"POLNUM", "Policy"},
    {"CARRIER", "Carrier"},
    {"BROKER", "Broker"},
    {"EFFECTIVE", "Effective"},
    {"RENEWAL", "Renewal"},
    {"AUTO_RENEW", "Auto Renew"},
    {"INCEPTION", "Inception"},
    {"CANCEL", "Cancel"},
    {"RISK", "Risk"},
    {"COVG", "Coverage"},
    {"PRODUCER", "Producer"},
    {"PREMIUM", "Premium"},
    {"POLPERIOD", "Term"},
    {"ANN_PREMIUM", "Ann. Prem."},
    {"LENDER1", "Lender 1"},
    {"LENDER1_LOAN_NO", "Lender1 Loan No."},
    {"LENDER2", "Lender 2"},
    {"LENDER2_LOAN_NO", "Lender 2 Loan No."},
    {"POLICYEFFDATE", "AutoPolEff"},
};

// Maps a rule colour to a QColor. Default and Window follow the view's palette, so they track the
// theme; the others are fixed colours.
QColor toColor(PolSumColor color, const QPalette &palette)
{
    switch (color) {
    case PolSumColor::Default: return palette.color(QPalette::Text);
    case PolSumColor::White: return Qt::white;
    case PolSumColor::Black: return Qt::black;
    case PolSumColor::Navy: return QColor(0, 0, 128);
    case PolSumColor::Red: return Qt::red;
    case PolSumColor::Grey: return Qt::gray;
    case PolSumColor::LightGreen: return QColor(138, 255, 197);
    case PolSumColor::SkyBlue: return QColor(166, 202, 240);
    case PolSumColor::Window: return palette.color(QPalette::Window);
    }
    // Reached only for a value outside the enumerators, giving an invalid QColor.
    return {};
}

// `column` must be a valid index into kColumns; callers pass model columns, which were built from
// the same table.
bool isMoneyColumn(int column)
{
    const QLatin1String field(kColumns[column].field);
    return field == QLatin1String("PREMIUM") || field == QLatin1String("ANN_PREMIUM");
}

// A cell's text as shown. The money columns read the amount the database
// holds (the field's own decimals) and show it as "$#,###.00".
QString cellText(Dataset &dataset, int row, const char *field)
{
    // A field the dataset lacks gives an empty string rather than an error.
    const int index = dataset.fieldNames().indexOf(QLatin1String(field));
    return index < 0 ? QString() : dataset.displayTextAt(row, index);
}

// Paints each cell by the rules of its row.
class PolSumDelegate : public QStyledItemDelegate
{
public:
    PolSumDelegate(Dataset &dataset, QObject *parent) : QStyledItemDelegate(parent), m_dataset(dataset) {}

protected:
    // Called for every painted cell. Each call reads the row's status, premium, dates and line of
    // business again, so the styling always matches the current data.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int row = index.row();
        // Replaces the model's text so a money cell shows the same formatting that shownText
        // returns.
        if (isMoneyColumn(index.column()))
            option->text = PolSumPremiumText(cellText(m_dataset, row, kColumns[index.column()].field));
        PolSumRowValues values{text(row, "STAT"), text(row, "VEH_STAT"),
                               PolSumPremiumText(text(row, "PREMIUM")), text(row, "EFFECTIVE"),
                               text(row, "POLICYEFFDATE"), text(row, "LOB")};
        // Only the Effective cell is flagged, so the rules can style that one cell apart from the
        // rest of the row.
        const bool effective = kColumns[index.column()].field == QLatin1String("EFFECTIVE");
        const PolSumCellStyle style = PolSumCellStyleFor(values, effective);
        option->backgroundBrush = toColor(style.background, option->palette);
        const QColor textColor = toColor(style.text, option->palette);
        option->palette.setColor(QPalette::Text, textColor);
        // The highlighted text colour is set to the same colour, so a selected row keeps the
        // rule's text colour instead of the palette's highlight colour.
        option->palette.setColor(QPalette::HighlightedText, textColor);
        option->font.setBold(style.bold);
    }

private:
    QString text(int row, const char *field) const { return cellText(m_dataset, row, field); }

    Dataset &m_dataset;
};

} // namespace

PolicySummaryGrid::PolicySummaryGrid(DataModule &dm, shell::ScreenOpener *opener, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_opener(opener)
{
    // Zero margins let the grid and status bar fill the tab.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("dbGrdPolSum"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setSectionsMovable(true);
    // One line per policy: a narrow column cuts its text, it does not make
    // the row tall.
    m_view->setWordWrap(false);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    // The header captions are set by index right after setColumns, so they line up with the field
    // order of kColumns.
    m_model = new DatasetModel(*dm.qPolSum, this);
    QStringList fields;
    for (const Column &column : kColumns)
        fields << QLatin1String(column.field);
    m_model->setColumns(fields);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QLatin1String(kColumns[i].caption));
    m_view->setModel(m_model);
    // Ties the model to the view's selection, so the row the user picks becomes the row the menu
    // commands read through currentText.
    m_model->followSelection(m_view->selectionModel());
    // The delegate is parented to the view, which then owns it.
    m_view->setItemDelegate(new PolSumDelegate(*dm.qPolSum, m_view));
    layout->addWidget(m_view);

    // The label is a child of the viewport, so it sits inside the grid area at its top-left
    // corner.
    m_emptyText = new QLabel(QStringLiteral("<No policies to display>"), m_view->viewport());
    m_emptyText->setObjectName(QStringLiteral("lblPolSumEmpty"));
    m_emptyText->move(8, 8);
    // Re-evaluated on reset, insert and remove, and once now for the state at construction.
    auto updateEmpty = [this] { m_emptyText->setVisible(m_model->rowCount() == 0); };
    connect(m_model, &QAbstractItemModel::modelReset, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
    updateEmpty();

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("PolSumStatusBar"));
    statusBar->setSizeGripEnabled(false);
    auto *help = new QToolButton(statusBar);
    help->setObjectName(QStringLiteral("btnPolSumHelp"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("Info about Policy Summary grid."));
    statusBar->addWidget(help);
    connect(help, &QToolButton::clicked, this, &PolicySummaryGrid::btnPolSumHelpClick);
    layout->addWidget(statusBar);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PolSumPopupMenu"));
    // Creates a named menu item. It connects `slot` only when it is non-null, so passing an empty
    // Slot adds the item with no handler.
    auto add = [this](const char *name, const QString &caption, auto slot) {
        QAction *action = m_popup->addAction(caption);
        action->setObjectName(QLatin1String(name));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    using Slot = void (PolicySummaryGrid::*)();
    QAction *login = add("mnuCarrierLogin", QStringLiteral("Carrier Login"), &PolicySummaryGrid::mnuCarrierLoginClick);
    login->setStatusTip(QStringLiteral("Easily locate client/policy info on carrier website.."));
    add("WebAccess1", QStringLiteral("Browse Carrier's  Site with your browser"), &PolicySummaryGrid::WebAccess1Click);
    m_popup->addSeparator();
    add("mnuCopyPolicyNumber", QStringLiteral("Copy Policy Number"), &PolicySummaryGrid::mnuCopyPolicyNumberClick);
    add("mnuViewPolicyDetails", QStringLiteral("View Policy Details"), &PolicySummaryGrid::mnuViewPolicyDetailsClick);
    m_popup->addSeparator();
    add("mnuComputeAnnualizedPremium", QStringLiteral("Total Annualized Prospect Premium"), Slot{});
    m_popup->addSeparator();
    add("mnuPolSumInfo", QStringLiteral("Info about this grid."), &PolicySummaryGrid::mnuPolSumInfoClick);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(m_view->viewport()->mapToGlobal(pos)); });

    connect(m_view, &QAbstractItemView::doubleClicked, this, &PolicySummaryGrid::doubleClicked);
    connect(m_view, &QAbstractItemView::clicked, this, [this] {
        // The modifiers must be exactly Ctrl; Ctrl with Shift, for example, does nothing here.
        if (QGuiApplication::keyboardModifiers() == Qt::ControlModifier)
            mnuCarrierLoginClick();
    });
}

void PolicySummaryGrid::mnuCarrierLoginClick()
{
    const Dataset &account = *m_dm.qHousehold;
    // The agency id comes from the account record and is empty when the account dataset is closed
    // or has no row.
    const QString agencyId = account.isActive() && !account.isEmpty()
                                 ? account.field(QStringLiteral("AGENCYID")).asString()
                                 : QString();
    OpenCarrierPortavelBrowser(m_dm, currentText("CARRIER"), agencyId, currentText("POLNUM"), m_urlOpener);
}

QString PolicySummaryGrid::currentText(const char *field) const
{
    Dataset &dataset = *m_dm.qPolSum;
    // Returns an empty string on a closed or empty dataset, and also when the field is missing.
    if (!dataset.isActive() || dataset.isEmpty())
        return {};
    const DatasetField *f = dataset.findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

void PolicySummaryGrid::doubleClicked()
{
    // With Ctrl the click has already opened the carrier's site.
    if (QGuiApplication::keyboardModifiers() == Qt::ControlModifier)
        return;
    // Only std::exception is caught; any other exception still propagates.
    try {
        mnuViewPolicyDetailsClick();
    } catch (const std::exception &) {
        // A failed open is the opener's to report; the grid carries on.
    }
}

void PolicySummaryGrid::mnuViewPolicyDetailsClick()
{
    QString polNum, lob;
    try {
        polNum = currentText("POLNUM");
        lob = currentText("LOB").toUpper();
    } catch (const std::exception &) {
        // An unreadable row matches no line and says so below.
    }
    // The wait cursor is removed both on a normal return and before rethrowing, so a failure never
    // leaves it stuck.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The callback opens the chosen screen only when an opener was given; with a null opener
        // nothing opens.
        ViewPolicyDetails(m_dm, polNum, lob, [this](shell::ScreenId screen) {
            if (m_opener)
                m_opener->CreateMDIchildren(screen);
        });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void PolicySummaryGrid::mnuCopyPolicyNumberClick()
{
    QGuiApplication::clipboard()->setText(currentText("POLNUM").trimmed());
}

void PolicySummaryGrid::WebAccess1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        BrowseCarrierSite(m_dm, currentText("CARRIER"));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

QString PolicySummaryGrid::shownText(int row, int column) const
{
    // An out-of-range column returns an empty string instead of indexing past kColumns.
    if (column < 0 || column >= int(std::size(kColumns)))
        return {};
    if (isMoneyColumn(column))
        return PolSumPremiumText(cellText(*m_dm.qPolSum, row, kColumns[column].field));
    // The other columns return the model's display text.
    return m_model->index(row, column).data().toString();
}

QString PolicySummaryGrid::HelpKeyText()
{
    return QStringLiteral(
        "RED BACKGROUND:\n         The Vehicle Status is Active but the Policy is not.\n"
        "LT GREEN BACKGROUND:\n         Status is active but premium is zero or missing.\n"
        "SKY BLUE BACKGROUND:\n         Auto Policy effective date doesn't match vehicle \n"
        "         effective date (only okay for a mid-term addition).\n"
        "BLUE TEXT:\n         Active policy.\nRED TEXT:\n         Prospect policy.\n"
        "BLACK TEXT:\n         Inactive policy.\nPS COLUMN:\n         Policy status\n"
        "VS COLUMN:\n         Vehicle Status");
}

QString PolicySummaryGrid::GridInfoText()
{
    // Six no-break spaces indent the continuation of the last bullet so it lines up under the
    // bullet's text; plain spaces would be collapsed when shown.
    const QString nbsp6(6, QChar(0x00A0));
    return QStringLiteral(
               "This grid is a summary of the info on the actual policy screens. It is not editable. "
               "The Veh column is Vehicle Status for Auto Policies.\nAll Columns can be:\n"
               "   \u2022 widened, narrowed, and repositioned with your mouse.\n"
               "   \u2022 filtered using the \"Filter Button\" in the column header\n"
               "   \u2022 sorted by clicking the column header.\n"
               "   \u2022 Sort multiple columns: click column headers and depress \n")
        + nbsp6 + QStringLiteral("the shift key. Click order controls sort priority.");
}

void PolicySummaryGrid::btnPolSumHelpClick()
{
    ZQXTaskDlg(HelpKeyText(), mtInformation, tcbOk, QStringLiteral("Key to Policy Summary:"),
               QStringLiteral("Important Info"));
}

void PolicySummaryGrid::mnuPolSumInfoClick()
{
    ZQXTaskDlg(GridInfoText(), mtInformation, tcbOk, QStringLiteral("Policy Summary info..."));
}

void GetWebAddressList(QMenu *webs, QMenu *urls, const QSqlDatabase &connection, const UrlOpener &open)
{
    // With no opener given, links open through the desktop launcher.
    const UrlOpener opener = open ? open : UrlOpener(&platform::DesktopLauncher::openUrl);
    // The list is read once and used for both menus; a null menu is skipped.
    const QList<QPair<QString, QString>> entries = CarrierWebAddressList(connection);
    for (QMenu *menu : {webs, urls}) {
        if (!menu)
            continue;
        menu->clear();
        for (const auto &[name, address] : entries) {
            // No "&" is added or read: a carrier name shows as it is written.
            QString caption = name;
            // Example: a carrier named "A&B" becomes "A&&B", which Qt shows as "A&B" with no
            // mnemonic.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction *item = menu->addAction(caption);
            item->setStatusTip(address);
            item->setToolTip(address);
            // The item is the connection's context, so the handler goes away with the action when
            // the menu is cleared. The address is read from the status tip when clicked, and a
            // blank address opens nothing.
            QObject::connect(item, &QAction::triggered, item, [item, opener] {
                const QString url = item->statusTip().trimmed();
                if (!url.isEmpty())
                    opener(url);
            });
        }
    }
}

} // namespace zqx::accounts
