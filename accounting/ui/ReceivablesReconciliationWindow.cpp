/*
 * Shows the receivables loaded for a period and one of three views in a grid, the balance of the
 * selected receivable, and a form for posting a carrier payment against it. Each load closes the
 * dataset, sets the view's SQL and a FROM_DATE parameter, and reopens it. The first load also
 * builds the model, columns and row-change hook. Moving the grid's current row drives the
 * dataset's record position and then the balance panel, while posting a payment writes through
 * PostReceivablePayment and refreshes the rows. The grid, report and balance panel all read the
 * same dataset, m_rows.
 */
#include "accounting/ui/ReceivablesReconciliationWindow.h"

#include "accounting/ui/ReportPrinting.h"
#include "core/app/MessageService.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/DatasetModel.h"
#include "core/ui/FormHelpers.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx {

namespace {

// One grid column: the dataset field it shows, its header caption and its starting width in
// pixels.
struct GridColumn
{
    const char *field;
    const char *title;
    int width;
};
// The order here sets each column's model index, header title and width, so kPremiumAfterColumn
// must follow it when entries move.
const GridColumn kColumns[] = {
    {"CARRIER", "Carrier", 140},
    {"POLNUM", "Policy Num.", 100},
    {"TRANSDATE", "Renewal Date", 100},
    {"TRANSTYPE", "Source / Action", 170},
    {"TRANSSOURCE", "Bus. Type", 75},
    {"ARAMT", "Expected Commission", 145},
    {"PREMIUM_BEFORE", "Premium before change", 165},
    {"PREMIUM_AFTER", "Premium after this change", 185},
    {"DUEDATE", "Est. Due Date", 100},
    {"ENTEREDBY", "Post By", 60},
    {"ENTEREDDATE", "Date Posted", 130},
};
// Index of PREMIUM_AFTER in kColumns, counting from 0: CARRIER is 0, ARAMT 5, PREMIUM_BEFORE 6,
// PREMIUM_AFTER 7.
constexpr int kPremiumAfterColumn = 7;

// An empty "Premium after this change" is drawn in red: the expected
// commission cannot be right without it.
class MissingPremiumDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Lets the base class fill the option first, then replaces only the background. A cell holding
    // only spaces counts as empty too.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == kPremiumAfterColumn && index.data().toString().trimmed().isEmpty())
            option->backgroundBrush = QBrush(QColor(255, 80, 80));
    }
};

// A sentinel for "no check date": it is the date edit's minimum, so the special value text makes
// the field look blank. postPayment turns it into a null QDate.
const QDate kNoDate(1900, 1, 1);

} // namespace

// A negative mode falls back to period setting 2. The UI is built before the first load() at the
// end, because load() uses the grid, the buttons and the labels.
ReceivablesReconciliationWindow::ReceivablesReconciliationWindow(const QString &connectionName, const QDate &today,
                                                                 int mode, int statusMode, QWidget *parent)
    : QDialog(parent), m_connection(connectionName), m_today(today), m_mode(mode < 0 ? 2 : mode)
{
    setObjectName(QStringLiteral("frmAR_Reconciliation"));
    setWindowTitle(QStringLiteral("ACCOUNTS  RECEIVABLE"));

    auto *menu = new QMenuBar(this);
    QAction *printAction = menu->addAction(QStringLiteral("Print"));
    printAction->setObjectName(QStringLiteral("mnuPrint"));
    QAction *exitAction = menu->addAction(QStringLiteral("E&xit"));
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    QAction *helpAction = menu->addAction(QStringLiteral("Help"));
    helpAction->setObjectName(QStringLiteral("mnuHelp"));

    // Left: the view and the balance of the selected row.
    auto *viewGroup = new QGroupBox(QStringLiteral(" View: "), this);
    viewGroup->setObjectName(QStringLiteral("rgView"));
    auto *viewLayout = new QVBoxLayout(viewGroup);
    // The button ids 0..2 are the ReconciliationView values, so view() and setView() can convert
    // between an id and the enum directly.
    m_views = new QButtonGroup(this);
    const char *const viewCaptions[3] = {"All  (includes policies with missing premium)",
                                         "To be Reconciled (Expected Amt. - Receipt <> 0)",
                                         "Reconciled (Expected Amt. - Receipts = 0)"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(viewCaptions[i]), viewGroup);
        m_views->addButton(radio, i);
        viewLayout->addWidget(radio);
    }
    // Starts on "To be Reconciled", so the first load() in the constructor reads that view.
    m_views->button(int(ReconciliationView::ToBeReconciled))->setChecked(true);

    auto *infoGroup = new QGroupBox(QStringLiteral(" Important Information: "), this);
    infoGroup->setObjectName(QStringLiteral("gbInformation"));
    m_caption = new QLabel(infoGroup);
    m_caption->setObjectName(QStringLiteral("lblBalanceCaption"));
    m_balance = new QLabel(infoGroup);
    m_balance->setObjectName(QStringLiteral("lblBalance"));
    m_balance->setFrameShape(QFrame::Panel);
    m_balance->setFrameShadow(QFrame::Sunken);
    m_balance->setMinimumWidth(110);
    m_balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_notes = new QLabel(infoGroup);
    m_notes->setObjectName(QStringLiteral("lblNotes"));
    m_notes->setWordWrap(true);
    m_warning = new QLabel(QStringLiteral("Missing info results in a false balance."), infoGroup);
    m_warning->setObjectName(QStringLiteral("lblWarning"));
    m_warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_warning->hide();
    auto *balanceRow = new QHBoxLayout;
    balanceRow->addWidget(m_caption);
    balanceRow->addWidget(m_balance);
    auto *infoLayout = new QVBoxLayout(infoGroup);
    infoLayout->addLayout(balanceRow);
    infoLayout->addWidget(m_notes, 1);
    infoLayout->addWidget(m_warning);
    auto *loadButton = new QPushButton(QStringLiteral("Load Selected Records  (above)"), this);
    loadButton->setObjectName(QStringLiteral("btnLoad"));
    auto *left = new QVBoxLayout;
    left->addWidget(viewGroup);
    left->addWidget(infoGroup, 1);
    left->addWidget(loadButton);

    // Centre: the instructions.
    auto *centre = new QVBoxLayout;
    // Each bullet becomes its own word-wrapped label, read as UTF-8 for the bullet character.
    for (const char *line :
         {"\u2022   All calculations occur automatically when policy info is saved (new entries or changes).  "
          "Calculations based on Carrier, Policy, and commission information your office entered. Missing info "
          "prevents calculation.",
          "\u2022   For Reconciliation (panel to the right) enter the actual amount received for the selected record "
          "below.",
          "\u2022   Renewal premium may have changed. Please check.",
          "\u2022   Fees are included only if posted via the Post button on the policy screen's Fee tab.",
          "\u2022  Carrier, Policy, and commission info must have been previously entered. "}) {
        auto *label = new QLabel(QString::fromUtf8(line), this);
        label->setWordWrap(true);
        centre->addWidget(label);
    }
    centre->addStretch();

    // Right: the payment received.
    auto *payGroup = new QGroupBox(QStringLiteral(" Payment Received (Reconciliation): "), this);
    payGroup->setObjectName(QStringLiteral("gbPayment"));
    m_amount = new QLineEdit(payGroup);
    m_amount->setObjectName(QStringLiteral("edAmount"));
    m_amount->setToolTip(QStringLiteral("Charge Back must be negative amount."));
    m_bank = new QLineEdit(payGroup);
    m_bank->setObjectName(QStringLiteral("edBank"));
    m_bank->setToolTip(QStringLiteral("or payment institution."));
    m_checkNo = new QLineEdit(payGroup);
    m_checkNo->setObjectName(QStringLiteral("edCheckNo"));
    m_checkNo->setToolTip(QStringLiteral("or EFT tracking number."));
    m_checkDate = new QDateEdit(payGroup);
    m_checkDate->setObjectName(QStringLiteral("deCheckDate"));
    m_checkDate->setToolTip(QStringLiteral("or EFT date."));
    m_checkDate->setCalendarPopup(true);
    m_checkDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // The minimum date and the special value text must be set before setDate(kNoDate), so that the
    // initial date shows as blank.
    m_checkDate->setMinimumDate(kNoDate);
    m_checkDate->setSpecialValueText(QStringLiteral(" "));
    m_checkDate->setDate(kNoDate);
    m_comment = new QPlainTextEdit(payGroup);
    m_comment->setObjectName(QStringLiteral("mmoComment"));
    m_comment->setMaximumHeight(70);
    auto *helpButton = new QPushButton(QStringLiteral("Help"), payGroup);
    helpButton->setObjectName(QStringLiteral("btnHelp"));
    m_post = new QPushButton(QStringLiteral("Post Payment"), payGroup);
    m_post->setObjectName(QStringLiteral("btnPostPayment"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Amount:"), m_amount);
    form->addRow(QStringLiteral("Bank:"), m_bank);
    form->addRow(QStringLiteral("Check No."), m_checkNo);
    form->addRow(QStringLiteral("Check Date:"), m_checkDate);
    form->addRow(QStringLiteral("Comment:"), m_comment);
    auto *payButtons = new QHBoxLayout;
    payButtons->addWidget(helpButton);
    payButtons->addStretch();
    payButtons->addWidget(m_post);
    auto *payLayout = new QVBoxLayout(payGroup);
    payLayout->addLayout(form);
    payLayout->addLayout(payButtons);
    m_saveCommission = new QPushButton(QStringLiteral("Save Producer Commission"), this);
    m_saveCommission->setObjectName(QStringLiteral("btnSaveCommission"));
    // Stays disabled until showBalance enables it from the selected receivable's balance.
    m_saveCommission->setEnabled(false);
    auto *right = new QVBoxLayout;
    right->addWidget(payGroup);
    right->addWidget(m_saveCommission);
    right->addStretch();

    // The grid of the loaded receivables.
    m_rows = std::make_unique<Dataset>(connectionName);
    m_rows->setUpdatingTable(QStringLiteral("AR"));
    for (const char *money : {"ARAMT", "PREMIUM_BEFORE", "PREMIUM_AFTER"})
        m_rows->fieldEvents(QString::fromLatin1(money)).getText = [](DatasetField &field, QString &text, bool display) {
            if (display && !field.isNull())
                text = CurrencyText(Money::fromCents(field.asCents()));
        };
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdAR"));
    // The grid is parented to the window. The model is set later, on the first load().
    m_grid->setItemDelegate(new MissingPremiumDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();

    m_bottom = new QLabel(this);
    m_bottom->setObjectName(QStringLiteral("lblBottom"));
    m_bottom->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 12pt;"));
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // The status text uses statusMode and the rows use m_mode, so the two can differ.
    m_status->showMessage(QStringLiteral("You are working with the most recent ")
                          + ReconciliationPeriodText(statusMode));

    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(centre, 1);
    top->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_bottom);
    layout->addWidget(m_status);
    resize(1280, 720);

    connect(printAction, &QAction::triggered, this, &ReceivablesReconciliationWindow::print);
    connect(exitAction, &QAction::triggered, this, &QDialog::close);
    connect(helpAction, &QAction::triggered, this, [] {
        ZQXTaskDlg(QStringLiteral(
                       "A policy's commission is considered reconciled when the carrier's commission payment equals "
                       "the expected commission (resulting in a zero balance). Expected commission is always "
                       "calculated using the difference between the New and Previous Premium. This permits computing "
                       "expected commission for mid-term policy changes that impact premium.\r\r"
                       "The expected commission is also calculated using information you must have previously entered "
                       "when setting up this program. Critical information is:\r"
                       "    Carrier Name:   the full legal name must be entered.\r"
                       "    Policy Name:   the name used by the carrier.\r"
                       "    Commission:   the percent paid by the carrier for each policy.\r"
                       "    Split Commission:   the percent paid to the employee.\r"
                       "    Policy Premium:   it must be accurate.\r"
                       "    Policy Term:   usually 6 or 12 months. Must be accurate. \r"
                       "    Payment Amount:   the actual commission from the carrier.\r\r"
                       "Note: Expected Premium may be edited if not correct. This may be required to achieve a zero "
                       "balance. However, the carrier may have made a mistake. It wouldn't be their first. Remember, "
                       "the reason we reconcile is to catch errors -- theirs as well as yours.\r\r"
                       "Read the user manual for more details."),
                   mtInformation, tcbOk, {}, QStringLiteral("Information worth reading."));
    });
    connect(helpButton, &QPushButton::clicked, this, [] {
        ZQXTaskDlg(QStringLiteral("Enter commission payments (Amount) as a positive value. They will show in the grid "
                                  "as a negative value in order to reduce the amount they owe you."),
                   mtInformation, tcbOk, {}, QStringLiteral("Instructions."));
    });
    // Clicking a view radio reloads right away, and the Load button reloads with the view already
    // checked.
    connect(m_views, &QButtonGroup::idClicked, this, [this] { load(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { load(); });
    connect(m_post, &QPushButton::clicked, this, [this] { postPayment(); });
    connect(m_saveCommission, &QPushButton::clicked, this, [this] {
        // The check compares the balance label's text, so it relies on showBalance writing a zero
        // balance exactly as "$0.00". A nonzero balance only shows the message.
        if (m_balance->text().trimmed() != QLatin1String("$0.00"))
            ZQXTaskDlg(QStringLiteral("Must be reconciled to a zero balance before paying commissision to a producer."),
                       mtInformation, tcbOk);
    });

    // Loads the default view at once. A failed load has already told the user, and the window is
    // still built.
    load();
}

// m_rows is a member, so it is destroyed after this body runs but before the QDialog base deletes
// its children. Leaving the model as a child would let it outlive the dataset it watches.
ReceivablesReconciliationWindow::~ReceivablesReconciliationWindow()
{
    // The model watches the dataset: it goes first.
    delete m_model;
    m_model = nullptr;
}

// checkedId() returns -1 when no radio is checked. qMax maps that to view 0.
ReconciliationView ReceivablesReconciliationWindow::view() const
{
    return ReconciliationView(qMax(0, m_views->checkedId()));
}

void ReceivablesReconciliationWindow::setView(ReconciliationView view)
{
    m_views->button(int(view))->setChecked(true);
    load();
}

// The first step may throw, and a failure there returns before the progress dialog is shown. A
// failed open still falls through, so the model is built on the first call either way and the grid
// keeps its columns.
bool ReceivablesReconciliationWindow::load()
{
    try {
        // The browse-mode check runs only while the dataset is open, before it is closed for the
        // new SQL.
        if (m_rows->isActive())
            m_rows->checkBrowseMode();
        m_rows->close();
        m_rows->setSql(ReconciliationSql(view()));
        // The start date is today minus the months for the period setting. If
        // ReconciliationMonths(m_mode) were 12, a window opened on 2024-03-15 would load from
        // 2023-03-15.
        m_rows->setParam(QStringLiteral("FROM_DATE"), m_today.addMonths(-ReconciliationMonths(m_mode)));
    } catch (const DatasetError &e) {
        ZQXTaskDlg(QStringLiteral("An error occurred loading the reconciliation data:\r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Load Failed"));
        return false;
    }
    ShowProgressDialog(QStringLiteral("AR Reconciliation"), QStringLiteral("Loading reconciliation data, please wait..."));
    bool opened = true;
    try {
        m_rows->open();
    } catch (const DatasetError &e) {
        opened = false;
        HideProgressDialog();
        ZQXTaskDlg(QStringLiteral("An error occurred loading the reconciliation data:\r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Load Failed"));
    }
    HideProgressDialog();
    // Set up once. Later loads reuse the model on the reopened dataset, so the connection to the
    // selection model is never made twice.
    if (!m_model) {
        m_model = new DatasetModel(*m_rows, this);
        QStringList fields;
        // Field names go in kColumns order, and the header loop below walks the same order, so
        // column n gets the nth field, title and width.
        for (const GridColumn &c : kColumns)
            fields << QString::fromLatin1(c.field);
        m_model->setColumns(fields);
        // Errors the model raises, such as a failed edit from the grid, are shown as an error
        // message.
        m_model->setErrorHandler([](const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        });
        m_grid->setModel(m_model);
        int column = 0;
        for (const GridColumn &c : kColumns) {
            m_model->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(c.title));
            m_grid->setColumnWidth(column++, c.width);
        }
        // Moving the grid's current row moves the dataset's record and refreshes the balance.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) {
                    if (current.isValid())
                        selectRow(current.row());
                });
    }
    // Selects the first receivable only after a successful open with rows. Otherwise the balance
    // panel keeps its previous text.
    if (opened && !m_rows->isEmpty())
        selectRow(0);
    return opened;
}

// row is a grid row counting from 0, and setRecNo counts records from 1. Grid row 0 is record 1
// and grid row 4 is record 5.
void ReceivablesReconciliationWindow::selectRow(int row)
{
    if (!m_rows->isActive() || m_rows->isEmpty())
        return;
    try {
        if (m_rows->currentRow() != row)
            m_rows->setRecNo(row + 1);
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
        return;
    }
    // Takes the row from the dataset after the move, so the grid follows wherever the record
    // actually landed.
    const QModelIndex index = m_model->index(m_rows->currentRow(), 0);
    // The guard avoids a loop. setCurrentIndex emits currentRowChanged, which calls selectRow
    // again, but that call finds the rows already equal and does no further move.
    if (m_grid->currentIndex().row() != index.row())
        m_grid->setCurrentIndex(index);
    showBalance();
}

// Reads the balance details for the current record's PK_ID from the database, then turns them into
// display values with ComputeBalanceDisplay. If nothing is found, the panel is left unchanged.
void ReceivablesReconciliationWindow::showBalance()
{
    if (!m_rows->isActive() || m_rows->isEmpty())
        return;
    std::optional<BalanceInput> input;
    try {
        input = LoadBalanceInput(m_connection, m_rows->field(QStringLiteral("PK_ID")).asInteger());
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
        return;
    }
    if (!input)
        return;
    // The notes are updated before the shown check, so a receivable without a policy number still
    // replaces the previous notes.
    m_notes->setText(input->notes);
    const BalanceDisplay d = ComputeBalanceDisplay(*input);
    if (!d.shown)
        return; // no policy number: the notes alone, the balance as it was
    m_saveCommission->setEnabled(d.canSaveCommission);
    m_caption->setText(d.caption);
    m_balance->setText(d.amountText);
    m_balance->setStyleSheet(d.emphasised ? QStringLiteral("color: red; font-weight: bold;")
                                          : QStringLiteral("color: black;"));
    m_bottom->setText(d.bottomText());
    m_warning->setVisible(d.missingInfo);
}

// The form is validated before any record check, so a missing field is reported even when no
// receivable is loaded.
bool ReceivablesReconciliationWindow::postPayment()
{
    PaymentEntry entry;
    entry.amountText = m_amount->text();
    entry.bank = m_bank->text();
    entry.checkNo = m_checkNo->text();
    // The blank sentinel date becomes a null QDate in the entry.
    entry.checkDate = m_checkDate->date() == kNoDate ? QDate() : m_checkDate->date();
    entry.comment = m_comment->toPlainText();
    QString message;
    // MissingPaymentField names the first field to fix and fills message. Focus moves there, but
    // whether to stop depends only on whether message is empty.
    switch (MissingPaymentField(entry, &message)) {
    case PaymentField::Amount: m_amount->setFocus(); break;
    case PaymentField::Bank: m_bank->setFocus(); break;
    case PaymentField::CheckNo: m_checkNo->setFocus(); break;
    case PaymentField::CheckDate: m_checkDate->setFocus(); break;
    case PaymentField::None: break;
    }
    if (!message.isEmpty()) {
        MissingInfoMsg(message);
        return false;
    }
    if (!m_rows->isActive() || m_rows->isEmpty()) {
        MissingInfoMsg(QStringLiteral("Select the receivable the payment is for."));
        return false;
    }
    try {
        // Settles the dataset's state before PK_ID is read and the payment is written outside the
        // dataset.
        m_rows->checkBrowseMode();
        PostReceivablePayment(m_connection, m_rows->field(QStringLiteral("PK_ID")).asInteger(), entry);
    } catch (const DatasetError &e) {
        ZQXTaskDlg(QStringLiteral("Income could not be posted: \r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Post Failed"));
        return false;
    }
    // The payment is already posted at this point. A failed refresh is reported, but the balance
    // is still reread, the form is cleared and true is returned.
    try {
        m_rows->refresh();
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
    }
    showBalance();
    // Cleared only after a successful post, so on failure the user's entry stays for a retry.
    clearEntry();
    return true;
}

void ReceivablesReconciliationWindow::clearEntry()
{
    m_amount->clear();
    m_bank->clear();
    m_checkNo->clear();
    m_checkDate->setDate(kNoDate);
    m_comment->clear();
}

// Returns an empty string when no rows are loaded. Otherwise the report is built from the current
// rows, and DatasetError may escape to the caller, as print() expects.
QString ReceivablesReconciliationWindow::reportHtml()
{
    if (!m_rows->isActive())
        return {};
    m_rows->checkBrowseMode();
    return ReconciliationReportHtml(*m_rows);
}

// On a dataset error no preview opens. With no rows loaded, the preview gets an empty report.
void ReceivablesReconciliationWindow::print()
{
    QString html;
    try {
        html = reportHtml();
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
        return;
    }
    PreviewReport(this, QStringLiteral("Accounts Receivable  Reconciliation Report"), html);
}

// These getters return the panel's displayed text, exactly as showBalance last set it.
QString ReceivablesReconciliationWindow::balanceCaption() const { return m_caption->text(); }
QString ReceivablesReconciliationWindow::balanceText() const { return m_balance->text(); }
QString ReceivablesReconciliationWindow::bottomText() const { return m_bottom->text(); }
// isHidden reflects the warning's own show/hide state, so the result holds even while the window
// itself is not shown, where isVisible would return false.
bool ReceivablesReconciliationWindow::warningShown() const { return !m_warning->isHidden(); }

} // namespace zqx
