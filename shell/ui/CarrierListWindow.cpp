/*
 * Shows and edits either the master carrier list or the broker list, chosen by Mode. The upper
 * grid shows the list dataset and the lower grid shows its contacts dataset; both come from the
 * DataModule and are opened here if they are not already active. Each grid uses a DatasetModel
 * whose fields, titles and widths come from the Column tables below, and a navigator that moves,
 * inserts and deletes rows. Pending edits are posted when focus leaves the carrier grid and again
 * before the dialog closes; if that post fails, the dialog stays open. Select adds a row from the
 * known-carrier table through carriers::AddKnownCarrier, and Export writes every row's visible
 * columns through carriers::WriteExport.
 */
#include "CarrierListWindow.h"
#include "core/app/SessionState.h"

#include "shell/CarrierRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/data/DatasetModel.h"
#include "core/app/MessageService.h"
#include "core/data/SilentAbort.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListLookupDialog.h"
#include "platform/DesktopLauncher.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <typeinfo>

namespace zqx {

namespace {

// One grid column: the dataset field it shows, its header title and its starting width in pixels.
struct Column
{
    const char *field;
    const char *title;
    int width;
};

// In the order the grid shows them; the broker list reads its name as BROKERAGE.
constexpr Column kCarrierColumns[] = {
    {"CARRIER", "Company Name", 220},      {"NAIC_CODE", "NAIC", 60},
    {"WEBADDRESS", "Web Address", 180},    {"CARRIERCODE", "AZ Carrier Code", 125},
    {"ADDRESS1", "Address 1", 150},        {"ADDRESS2", "Address 2", 150},
    {"ADDRESS3", "Address 3", 150},        {"MAINPHONE", "Phone", 100},
    {"MAINFAX", "Fax", 100},               {"DEFAULT_COMMISSION_PCT", "Default Commission Pct.", 140},
    {"USERLOGINID", "Login ID (user name)", 140}, {"USERLOGINPW", "Password", 100},
    {"ORIGIN_ADDRESS", "Origination Address", 120}, {"PARENT_COMPANY", "Parent Ins. Company", 160},
};
// Indexes into kCarrierColumns, so they must move with that table's order: 12 is ORIGIN_ADDRESS,
// 13 is PARENT_COMPANY and 11 is USERLOGINPW.
constexpr int kOriginColumn = 12;
constexpr int kParentColumn = 13;
constexpr int kPasswordColumn = 11;

// Contact columns for carriers; brokers use kBrokerContactColumns, whose fields are named CONTACT*
// instead of UNDERWRITER*, with the same titles and widths.
constexpr Column kContactColumns[] = {
    {"UNDERWRITERNAME", "Name", 180},       {"UNDERWRITERPHONE", "Phone", 110},
    {"UNDERWRITERCELLPHONE", "Cell", 110},  {"UNDERWRITERFAX", "Fax", 110},
    {"UNDERWRITEREMAIL", "Email", 200},     {"NOTES", "Notes", 260},
};
constexpr Column kBrokerContactColumns[] = {
    {"CONTACTNAME", "Name", 180},  {"CONTACTPHONE", "Phone", 110}, {"CONTACTCELL", "Cell", 110},
    {"CONTACTFAX", "Fax", 110},    {"CONTACTEMAIL", "Email", 200}, {"NOTES", "Notes", 260},
};

// The password cell's editor: masked unless the window's switch shows it.
class PasswordDelegate : public QStyledItemDelegate
{
public:
    // `shown` is bound by reference to the window's m_showPassword. Each new editor therefore
    // reads the switch's current value. The delegate is parented to the same window that owns the
    // bool.
    PasswordDelegate(const bool &shown, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_shown(shown)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only a QLineEdit editor is adjusted; any other editor the base creates is returned
        // unchanged.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // togglePassword finds an editor that is already open by this object name and switches
            // its echo mode.
            line->setObjectName(QStringLiteral("edPassword"));
            line->setMaxLength(30);
            line->setEchoMode(m_shown ? QLineEdit::Normal : QLineEdit::Password);
        }
        return editor;
    }

private:
    const bool &m_shown;
};

// Gives the model the field list and titles in table order, attaches it to the grid and sets the
// widths. Editing starts on any trigger, and cells are selected one at a time.
void setUpGrid(QTableView *grid, DatasetModel *model, const Column *columns, int count)
{
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << QString::fromLatin1(columns[i].field);
    model->setColumns(fields);
    for (int i = 0; i < count; ++i)
        model->setHeaderData(i, Qt::Horizontal, QString::fromLatin1(columns[i].title));
    grid->setModel(model);
    // The selection model exists only once setModel has run, so this call must come after it.
    model->followSelection(grid->selectionModel());
    for (int i = 0; i < count; ++i)
        grid->setColumnWidth(i, columns[i].width);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
}

QLabel *panelCaption(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

CarrierListWindow::CarrierListWindow(DataModule &dm, Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_mode(mode)
{
    const bool brokers = mode == Mode::Brokers;
    setObjectName(QStringLiteral("frmCarrierInformation"));
    setWindowTitle(brokers ? QStringLiteral("Broker Information") : QStringLiteral("Master Carrier List"));
    // Brokers use qLUBrokr with qBrokerContacts; carriers use qLUCarrier with qCarrierUW.
    m_list = brokers ? dm.qLUBrokr : dm.qLUCarrier;
    m_contacts = brokers ? dm.qBrokerContacts : dm.qCarrierUW;
    // Each dataset is opened only when it is not active yet, so one that is already open is left
    // as it is.
    if (!m_list->isActive())
        m_list->open();
    if (!m_contacts->isActive())
        m_contacts->open();

    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    auto instruction = [this, texts](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        texts->addWidget(label);
        return label;
    };
    lblInstruction1 = instruction(
        "lblInstruction1",
        brokers ? QStringLiteral("Broker Names are the legally registered trade name of the Brokerage, or Managing "
                                 "General Agency. Make sure these names match the actual business name. Accuracy here "
                                 "saves time and further increases your professional image.")
                : QStringLiteral("Company Names are the legal trade name of the insurance company. Assure they match "
                                 "the carrier's name. They appear on legal documents like ACORD forms, receipts, "
                                 "invoices, etc. Accuracy saves time, helps E&O protection, and presents a "
                                 "professional image.  "));
    lblInstruction2 = instruction("lblInstruction2",
                                  QStringLiteral("To add a carrier to your Master Carrier List, click the \"Select\" "
                                                 "button and pick one from the Known Carrier List. OR, click "
                                                 "Navigator's + and enter manually."));
    lblInstruction2->setCursor(Qt::PointingHandCursor);
    // The filter turns a click on this text into Select, but only while Select is visible.
    lblInstruction2->installEventFilter(this);
    lblInstruction3 = instruction("lblInstruction3", QStringLiteral("To search your Master Carrier List, click the "
                                                                    "column to search. Accurately enter the text to find."));
    top->addLayout(texts, 1);
    auto *buttons = new QVBoxLayout;
    btnSelect = new QPushButton(QStringLiteral("Select"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setToolTip(QStringLiteral("Automatically enter carrier name and NAIC"));
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setToolTip(QStringLiteral("View helpful info."));
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setToolTip(QStringLiteral("Export Carrier list."));
    // With autoDefault off, pressing Enter in the grids does not press Select, Help or Export.
    for (QPushButton *b : {btnSelect, btnHelp, btnExport}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    top->addLayout(buttons);
    column->addLayout(top);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(splitter);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    pnlCarriers = panelCaption(brokers ? QStringLiteral("  Broker List") : QStringLiteral("  Master Carrier List"), upper,
                               "pnlCarriers");
    upperLayout->addWidget(pnlCarriers);
    grdCarriers = new QTableView(upper);
    grdCarriers->setObjectName(QStringLiteral("grdCarriers"));
    m_listModel = new DatasetModel(*m_list, this);
    setUpGrid(grdCarriers, m_listModel, kCarrierColumns, int(std::size(kCarrierColumns)));
    // The broker list keeps the carrier layout but reads its name from BROKERAGE. For example,
    // column 0 becomes BROKERAGE and columns 1 to 13 keep their fields.
    if (brokers)
        m_listModel->setColumns([] {
            QStringList fields;
            for (const Column &c : kCarrierColumns)
                fields << (QLatin1String(c.field) == QLatin1String("CARRIER") ? QStringLiteral("BROKERAGE")
                                                                             : QString::fromLatin1(c.field));
            return fields;
        }());
    // The titles are applied again after the field list was replaced, so each column keeps the
    // title from kCarrierColumns in both modes.
    for (int i = 0; i < int(std::size(kCarrierColumns)); ++i)
        m_listModel->setHeaderData(i, Qt::Horizontal, QString::fromLatin1(kCarrierColumns[i].title));
    // Origination address and parent company stay in the model but are hidden. Export also skips
    // them because it tests isColumnHidden.
    grdCarriers->setColumnHidden(kOriginColumn, true);
    grdCarriers->setColumnHidden(kParentColumn, true);
    grdCarriers->setItemDelegateForColumn(kPasswordColumn, new PasswordDelegate(m_showPassword, this));
    // The grid's focus-out is watched so that leaving it posts the carrier row (see eventFilter).
    grdCarriers->installEventFilter(this);
    upperLayout->addWidget(grdCarriers, 1);
    auto *listBar = new QHBoxLayout;
    navCarriers = new DatasetNavigator(*m_list, DatasetNavigator::Moves | DatasetNavigator::Insert |
                                                    DatasetNavigator::Delete, upper);
    navCarriers->setObjectName(QStringLiteral("navCarriers"));
    listBar->addWidget(navCarriers, 0);
    btnShowPassword = new QToolButton(upper);
    btnShowPassword->setObjectName(QStringLiteral("btnShowPassword"));
    btnShowPassword->setText(QStringLiteral("Show Password"));
    btnShowPassword->setToolTip(QStringLiteral("Show Password."));
    btnShowPassword->setCheckable(true);
    // Login credentials are only offered for carriers, so the switch is hidden in broker mode.
    btnShowPassword->setVisible(!brokers);
    connect(btnShowPassword, &QToolButton::clicked, this, &CarrierListWindow::togglePassword);
    listBar->addWidget(btnShowPassword);
    listBar->addStretch();
    upperLayout->addLayout(listBar);

    auto *lower = new QWidget(splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    pnlContacts = panelCaption(brokers ? QStringLiteral("  Broker Contacts") : QStringLiteral("  Carrier Contacts"), lower,
                               "pnlContacts");
    lowerLayout->addWidget(pnlContacts);
    grdContacts = new QTableView(lower);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    m_contactModel = new DatasetModel(*m_contacts, this);
    if (brokers)
        setUpGrid(grdContacts, m_contactModel, kBrokerContactColumns, int(std::size(kBrokerContactColumns)));
    else
        setUpGrid(grdContacts, m_contactModel, kContactColumns, int(std::size(kContactColumns)));
    lowerLayout->addWidget(grdContacts, 1);
    navContacts = new DatasetNavigator(*m_contacts, DatasetNavigator::Moves | DatasetNavigator::Insert |
                                                        DatasetNavigator::Delete, lower);
    navContacts->setObjectName(QStringLiteral("navContacts"));
    lowerLayout->addWidget(navContacts, 0, Qt::AlignLeft);
    // The list gets three parts of the height and the contacts two, for example 300 and 200 pixels
    // of 500.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    column->addWidget(splitter, 1);

    // Known-carrier lookup and help exist only for carriers. Hiding Select also disables the
    // instruction-label shortcut.
    btnSelect->setVisible(!brokers);
    btnHelp->setVisible(!brokers);
    connect(btnSelect, &QPushButton::clicked, this, &CarrierListWindow::SelectClick);
    connect(btnHelp, &QPushButton::clicked, this, &CarrierListWindow::HelpClick);
    connect(btnExport, &QPushButton::clicked, this, &CarrierListWindow::ExportClick);
    resize(1100, 640);
}

bool CarrierListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Consuming the release stops the label from handling it further.
    if (watched == lblInstruction2 && event->type() == QEvent::MouseButtonRelease && btnSelect->isVisible()) {
        SelectClick();
        return true;
    }
    // The test uses isAncestorOf, so focus moving into the grid's own cell editor does not count
    // as leaving. Only focus that goes outside the grid triggers the save.
    if (watched == grdCarriers && event->type() == QEvent::FocusOut && !grdCarriers->isAncestorOf(QApplication::focusWidget())) {
        // Leaving the carrier grid saves its row, so the contacts below belong to a stored carrier.
        for (Dataset *ds : {m_dm.qLUCarrier, m_dm.qLUBrokr}) {
            // Both list datasets are checked whatever the mode; a dataset that is closed or only
            // browsing has nothing to post.
            if (!ds->isActive() || ds->state() == Dataset::State::Browse)
                continue;
            try {
                ds->post();
            } catch (const SilentAbort &) {
            } catch (const std::exception &) {
                // A SilentAbort is ignored, while any other failure gets a general message. Either
                // way the event still goes on to QDialog.
                ZQXShowMessage(QStringLiteral("Error while trying to save changes"), mtError);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CarrierListWindow::postPending()
{
    // The list is posted before its contacts. The first failure stops the loop, so the contacts
    // are left unposted.
    for (Dataset *ds : {m_list, m_contacts}) {
        if (!ds->isActive() || ds->state() == Dataset::State::Browse)
            continue;
        try {
            ds->post();
        } catch (const SilentAbort &) {
            // SilentAbort means a rule already told the user and refused the post.
            return false; // the rule has said why
        } catch (const std::exception &e) {
            ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
            return false;
        }
    }
    return true;
}

// Accepting, rejecting and closing all end in done, so the dialog cannot close while an edit
// cannot be stored.
void CarrierListWindow::done(int result)
{
    if (!postPending())
        return;
    QDialog::done(result);
}

void CarrierListWindow::togglePassword()
{
    // The button's checked state follows the flag, and so does the echo mode of any password
    // editor that is already open; editors created later read the flag through the delegate.
    m_showPassword = !m_showPassword;
    btnShowPassword->setChecked(m_showPassword);
    if (auto *editor = grdCarriers->findChild<QLineEdit *>(QStringLiteral("edPassword")))
        editor->setEchoMode(m_showPassword ? QLineEdit::Normal : QLineEdit::Password);
}

void CarrierListWindow::SelectClick()
{
    QString carrier;
    QString naic;
    {
        // The lookup lives in its own block, so it is destroyed before the carrier is added and
        // the list refreshed.
        ListLookupDialog dialog(m_dm.IBCConnection1, this);
        try {
            dialog.setWindowTitle(QStringLiteral("Known Carrier List"));
            dialog.qListLookup->setSql(QStringLiteral("SELECT * FROM MASTER_NAIC_LIST ORDER BY CARRIER"));
            dialog.qListLookup->open();
            dialog.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
            dialog.rebuildColumns();
            // The first two result columns are hidden, which leaves the search fields CARRIER and
            // NAIC_CODE visible.
            dialog.DBGrid1->setColumnHidden(0, true);
            dialog.DBGrid1->setColumnHidden(1, true);
            dialog.cboSearchFields->clear();
            dialog.cboSearchFields->addItems({QStringLiteral("CARRIER"), QStringLiteral("NAIC_CODE")});
            dialog.cboSearchFields->setCurrentIndex(0);
            dialog.resize(790, dialog.height());
            CenterFormOnMainForm(&dialog);
            // A cancelled dialog or an empty result adds nothing.
            if (dialog.exec() != QDialog::Accepted || dialog.qListLookup->isEmpty())
                return;
            carrier = dialog.qListLookup->field(QStringLiteral("CARRIER")).asString();
            naic = dialog.qListLookup->field(QStringLiteral("NAIC_CODE")).asString();
        } catch (const std::exception &e) {
            // A failure while querying or showing the lookup is reported under the lookup's title,
            // and nothing is added.
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QStringLiteral("Known Carrier List"));
            return;
        }
    }
    // The name and code were copied out of the lookup before it was destroyed.
    addKnownCarrier(carrier, naic);
}

bool CarrierListWindow::addKnownCarrier(const QString &carrier, const QString &naicCode)
{
    try {
        // A duplicate is reported and gives false, and the list is not refreshed.
        if (carriers::AddKnownCarrier(m_dm.IBCConnection1, carrier, naicCode) == carriers::AddResult::Duplicate) {
            ZQXTaskDlg(QStringLiteral("The selected carrier is already in the Master Carrier List."), mtError, tcbOk, {},
                       QStringLiteral("Avoid duplicates"));
            return false;
        }
        // The list is always refreshed as qLUCarrier, so this path only serves carrier mode, the
        // only mode where Select is reachable. The cursor is then placed on the new row by its
        // name.
        m_dm.qLUCarrier->refresh();
        m_dm.qLUCarrier->locate(QStringLiteral("CARRIER"), carrier);
        return true;
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {},
                   QStringLiteral("Error: ") + QString::fromLatin1(typeid(e).name()));
        return false;
    }
}

void CarrierListWindow::HelpClick()
{
    ZQXShowMessage(
        QStringLiteral(
            "Carrier names, web addresses, and NAIC codes should be entered for all companies you have appointments "
            "with, or that you place through a 3rd party broker. In many cases, you can automatically enter much of "
            "this info by clicking the \"Select\" button (top left).\n\nWith your completed list, carrier "
            "information will be automatically entered on policy screens, ACORD forms, certificates of insurance, "
            "proof of auto liability that your customer may need to present to a law enforcement officer, and many "
            "of the standard letters or emails you send. Careful entry here means you'll never need to worry about "
            "spelling, using the legally correct name, or remembering the NAIC numbers when filling out an ACORD "
            "form.\n\nUse the web address that you would normally use to verify coverage. ZQX will automatically take "
            "you directly to the correct website when you double-click the carrier name on a policy screen. Enter the "
            "carrier's user id and password to simplify signing in."),
        mtInformation);
}

void CarrierListWindow::ExportClick()
{
    QFileDialog dialog(this, QStringLiteral("Export"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Text File (*.TXT)"), QStringLiteral("Comma Separated Values (*.CSV)"),
                           QStringLiteral("Microsoft Excel (*.XLSX)"), QStringLiteral("Tab Delimited ASCII (*.ASC)")});
    // TXT is appended only when the chosen name has no suffix.
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.selectFile(QStringLiteral("ZQX_CarrierList.TXT"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();

    // Every row, the visible columns in grid order; the password is never exported in clear.
    QStringList headers;
    QList<int> columns;
    for (int c = 0; c < m_listModel->columnCount(); ++c) {
        // Skipping the hidden columns 12 and 13 and the password column 11 leaves 11 of the 14
        // columns in the export.
        if (grdCarriers->isColumnHidden(c) || c == kPasswordColumn)
            continue;
        columns << c;
        headers << m_listModel->headerData(c, Qt::Horizontal).toString();
    }
    // The model may load rows lazily, so everything is fetched first to make the export cover
    // every row.
    while (m_listModel->canFetchMore({}))
        m_listModel->fetchMore({});
    QList<QStringList> rows;
    for (int r = 0; r < m_listModel->rowCount(); ++r) {
        QStringList row;
        for (int c : columns)
            row << m_listModel->index(r, c).data().toString();
        rows << row;
    }
    // The format comes from the file's extension, for example .CSV or .XLSX. A write that fails
    // shows the error and skips the notice.
    if (!carriers::WriteExport(path, carriers::ExportFormatFor(path), headers, rows)) {
        ZQXShowMessage(QStringLiteral("The file could not be exported. If this problem continues, please contact your "
                                      "software vendor."),
                       mtError);
        return;
    }
    // The notice depends on cloud mode. Either it only informs, or it asks whether to open the
    // file.
    const carriers::ExportNotice notice = carriers::ExportDoneNotice(path, Session.CloudMode);
    if (!notice.question) {
        ZQXShowMessage(notice.text, mtInformation);
        return;
    }
    // A nonzero result from openFile means the file could not be opened. The message names Excel
    // only for the spreadsheet format.
    if (ZQXTaskDlg(notice.text, mtConfirmation, tcbYes | tcbNo) == mrYes &&
        platform::DesktopLauncher::openFile(path) != 0)
        ZQXShowMessage(carriers::ExportFormatFor(path) == carriers::ExportFormat::Spreadsheet
                           ? QStringLiteral("Unable to open Microsoft Excel.")
                           : QStringLiteral("Unable to open the file."),
                       mtInformation);
}

} // namespace zqx
