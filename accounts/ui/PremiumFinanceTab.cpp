/*
 * Builds the premium-finance tab: on the left a form bound through a DataBinder to the current
 * qPremFin record, on the right a grid over qPremFinPols with its navigator and an add button.
 * EnablePremFinGrid enables the policy controls only while qPremFin has a row. It runs at
 * construction, whenever the dataset resets (through the Follower observer) and after every post
 * (through a chained afterPost hook). The hook reaches the tab only through a weak pointer to
 * m_self, so after destruction it still runs the earlier hook and the accounting service but skips
 * the tab. Errors from the dataset, the binder and the commands are shown as error messages
 * instead of propagating.
 */
#include "accounts/ui/PremiumFinanceTab.h"

#include "accounts/PremiumFinanceRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/data/DatasetObserver.h"
#include "core/app/MessageService.h"
#include "accounting/AccountingServices.h"
#include "core/ui/DataBinder.h"
#include "core/ui/DatasetNavigator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace zqx::accounts {

namespace {

// Each entry holds a field, a header caption and a column width in pixels.
const GridColumn kPolicyColumns[] = {
    {"POLTYPE", "Type", 56},
    {"POLNUM", "Pol. Num.", 84},
    {"PREMIUM", "Premium", 70},
    {"CARRIER", "Insurance Company", 140},
    {"POLTYPEDETAIL", "Pol Type Detail", 110},
    {"POLPERIOD", "Period", 50},
};

// Shows the exception's text as an error message.
void report(const std::exception &e)
{
    ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
}

} // namespace

// The premium-finance rows read again (another account): the financed
// policies' controls follow whether there is an account.
class PremFinanceTab::Follower : public DatasetObserver
{
public:
    // Kept as a separate observer object, so the tab reacts only to dataset resets.
    explicit Follower(PremFinanceTab &tab) : m_tab(tab) {}
    void datasetReset(Dataset &) override { m_tab.EnablePremFinGrid(); }

private:
    PremFinanceTab &m_tab;
};

PremFinanceTab::PremFinanceTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_self(std::make_shared<PremFinanceTab *>(this))
{
    setObjectName(QStringLiteral("PremFinanceTab"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    // ---- the premium-finance account
    auto *account = new QGroupBox(QStringLiteral(" Premium Finance Account "), this);
    account->setObjectName(QStringLiteral("grpPremFinAccount"));
    auto *accountColumn = new QVBoxLayout(account);
    accountColumn->setContentsMargins(4, 2, 4, 4);
    dbNavPremFinAccounts = new DatasetNavigator(*dm.qPremFin, DatasetNavigator::All, account);
    dbNavPremFinAccounts->setObjectName(QStringLiteral("dbNavPremFinAccounts"));
    accountColumn->addWidget(dbNavPremFinAccounts);

    // Binder errors are shown through report rather than thrown out of the edit.
    m_binder = new DataBinder(*dm.qPremFin, this);
    m_binder->setErrorHandler(report);
    auto *form = new QFormLayout;
    form->setVerticalSpacing(2);
    form->setLabelAlignment(Qt::AlignRight);
    // Creates a line edit inside the account group and binds it to the named field.
    auto line = [account, this](const char *name, const char *field) {
        auto *e = new QLineEdit(account);
        e->setObjectName(QLatin1String(name));
        m_binder->bind(e, QLatin1String(field));
        return e;
    };
    cboFinCompany = new QComboBox(account);
    cboFinCompany->setObjectName(QStringLiteral("cboFinCompany"));
    cboFinCompany->setMinimumContentsLength(16);
    cboFinCompany->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form->addRow(QStringLiteral("Fin. Cpny:"), cboFinCompany);
    form->addRow(QStringLiteral("Accnt. No:"), line("edAccountNum", "ACCOUNTNUM"));
    for (const auto &[label, name, field] :
         {std::tuple{"Ann. Prem:", "edTotPremium", "TOTPREMIUM"}, std::tuple{"Down Pmt:", "edDownPayment", "DOWNPYMT"},
          std::tuple{"Payment:", "edPayment", "PAYAMT"}}) {
        // The amount fields are right-aligned.
        QLineEdit *amount = line(name, field);
        amount->setAlignment(Qt::AlignRight);
        form->addRow(QLatin1String(label), amount);
    }
    cboPayMode = new QComboBox(account);
    cboPayMode->setObjectName(QStringLiteral("cboPayMode"));
    // The visible text is the mode's name; the one-letter code is stored as item data.
    for (const auto &[text, code] : {std::pair{"Monthly", "M"}, std::pair{"Bi-Monthly", "B"},
                                     std::pair{"Quarterly", "Q"}, std::pair{"Semi-Annual", "S"},
                                     std::pair{"Annual", "A"}})
        cboPayMode->addItem(QLatin1String(text), QLatin1String(code));
    form->addRow(QStringLiteral("Pay Mode:"), cboPayMode);
    form->addRow(QStringLiteral("No of Pmts:"), line("edNbrPayments", "NBRPYMTS"));
    cboPayDay = new QComboBox(account);
    cboPayDay->setObjectName(QStringLiteral("cboPayDay"));
    for (int day = 1; day <= 31; ++day)
        cboPayDay->addItem(QString::number(day));
    form->addRow(QStringLiteral("Due Day:"), cboPayDay);
    accountColumn->addLayout(form);
    cmdComputePremium = new QPushButton(QStringLiteral("Compute Ann. Premium"), account);
    cmdComputePremium->setObjectName(QStringLiteral("cmdComputePremium"));
    cmdComputePremium->setToolTip(QStringLiteral("Compute Annual Premium from policies listed at the right."));
    accountColumn->addWidget(cmdComputePremium);
    accountColumn->addStretch(1);
    // The company combo is bound before its items exist; fillCompanies refreshes the binder once
    // the items are loaded.
    m_binder->bind(cboFinCompany, QStringLiteral("COMPANY"));
    m_binder->bind(cboPayMode, QStringLiteral("PAYMODE"));
    m_binder->bind(cboPayDay, QStringLiteral("PAYDAY"));
    row->addWidget(account, 0);

    // ---- the financed policies
    auto *policies = new QGroupBox(QStringLiteral(" Policies Financed "), this);
    policies->setObjectName(QStringLiteral("grpPoliciesFinanced"));
    auto *policiesColumn = new QVBoxLayout(policies);
    policiesColumn->setContentsMargins(4, 2, 4, 4);
    auto *policiesBar = new QHBoxLayout;
    cxDBNavigator1 = new DatasetNavigator(*dm.qPremFinPols, DatasetNavigator::All, policies);
    cxDBNavigator1->setObjectName(QStringLiteral("cxDBNavigator1"));
    btnAddPolicy = new QPushButton(QStringLiteral("Add Policies"), policies);
    btnAddPolicy->setObjectName(QStringLiteral("btnAddPolicy"));
    btnAddPolicy->setToolTip(QStringLiteral("Select From Policy List"));
    policiesBar->addWidget(cxDBNavigator1, 1);
    policiesBar->addWidget(btnAddPolicy);
    policiesColumn->addLayout(policiesBar);
    grdPolsFinanced = new QTableView(policies);
    grdPolsFinanced->setObjectName(QStringLiteral("grdPolsFinanced"));
    grdPolsFinanced->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPolsFinanced->horizontalHeader()->setStretchLastSection(true);
    // Rows are one text line tall, font height plus 6 pixels.
    grdPolsFinanced->verticalHeader()->setDefaultSectionSize(grdPolsFinanced->fontMetrics().height() + 6);
    m_policiesModel = new DatasetModel(*dm.qPremFinPols, this);
    SetModelColumns(*m_policiesModel, kPolicyColumns);
    m_policiesModel->setErrorHandler(report);
    grdPolsFinanced->setModel(m_policiesModel);
    m_policiesModel->followSelection(grdPolsFinanced->selectionModel());
    // The widths come from the same table as the columns, so the two stay in step.
    SetColumnWidths(*grdPolsFinanced, kPolicyColumns);
    policiesColumn->addWidget(grdPolsFinanced, 1);
    auto *filler = new QLabel(QStringLiteral("This space is intentionally blank"), policies);
    filler->setObjectName(QStringLiteral("pnlFiller"));
    filler->setAlignment(Qt::AlignCenter);
    filler->setEnabled(false);
    policiesColumn->addWidget(filler);
    row->addWidget(policies, 1);

    connect(cmdComputePremium, &QPushButton::clicked, this, &PremFinanceTab::cmdComputePremiumClick);
    connect(btnAddPolicy, &QPushButton::clicked, this, &PremFinanceTab::btnAddPolicyClick);
    // The company is posted as soon as it is picked (after the binder wrote it).
    connect(cboFinCompany, &QComboBox::activated, this, [this] {
        try {
            Dataset &finance = *m_dm.qPremFin;
            // Only a record being edited or inserted is posted; in any other state there is
            // nothing pending.
            if (finance.state() == Dataset::State::Edit || finance.state() == Dataset::State::Insert)
                finance.post();
        } catch (const std::exception &e) {
            report(e);
        }
        cboFinCompany->update();
    });

    // After a premium-finance account is posted the premium-finance rules
    // decide; a rule installed before keeps running first.
    Dataset &finance = *dm.qPremFin;
    // The hook in place before this one is captured by value and runs first. Then the tab updates,
    // if it still exists, and then the accounting service.
    finance.events.afterPost = [previous = finance.events.afterPost, self = std::weak_ptr<PremFinanceTab *>(m_self)](
                                   Dataset &ds) {
        if (previous)
            previous(ds);
        if (auto tab = self.lock())
            (*tab)->EnablePremFinGrid();
        accountingServices().EnablePremFinGrid(ds);
    };
    // The observer stays registered until the destructor, which removes it.
    m_follower = std::make_unique<Follower>(*this);
    finance.addObserver(m_follower.get());
    // Lets the destructor check that the dataset still exists before removing the observer.
    m_financeAlive = &finance;

    try {
        fillCompanies();
    } catch (const std::exception &) {
        // No lookup: the company stays as stored and can be typed nowhere else.
    }
    EnablePremFinGrid();
}

PremFinanceTab::~PremFinanceTab()
{
    // Resetting m_self first makes the still-installed afterPost hook's lock fail from now on, so
    // it never reaches a destroyed tab.
    m_self.reset();
    if (m_financeAlive)
        m_dm.qPremFin->removeObserver(m_follower.get());
}

void PremFinanceTab::fillCompanies()
{
    Dataset &companies = *m_dm.qPremFinCo;
    // The list may have been edited since the lookup was read.
    if (companies.isActive())
        companies.refresh();
    else
        companies.open();
    const int company = companies.fieldNames().indexOf(QStringLiteral("COMPANY"));
    const int address = companies.fieldNames().indexOf(QStringLiteral("ADDRESS1"));
    // Fetches in blocks of 500 until all rows are in. A fetch that returns no rows ends the loop,
    // so a source that never reports completion cannot loop forever.
    while (!companies.allFetched())
        if (companies.fetchMore(500) == 0)
            break;
    // Signals are blocked while the list is rebuilt, so clearing and refilling the combo emits
    // nothing.
    const QSignalBlocker block(cboFinCompany);
    cboFinCompany->clear();
    for (int r = 0; r < companies.fetchedRowCount(); ++r) {
        const QString name = companies.valueAt(r, company).toString();
        const QString street = address >= 0 ? companies.valueAt(r, address).toString() : QString();
        // A company with a street shows as the name, two spaces, a dash, two spaces and the
        // street; one without shows the bare name. The item data is always the bare name.
        cboFinCompany->addItem(street.isEmpty() ? name : name + QStringLiteral("  \u2014  ") + street, name);
    }
    // Re-reads the bound fields so the combo selects the stored company now that its items exist.
    m_binder->refresh();
}

void PremFinanceTab::EnablePremFinGrid()
{
    const Dataset &finance = *m_dm.qPremFin;
    // The grid, its navigator and the add button are enabled only when a premium-finance account
    // row exists.
    const bool has = finance.isActive() && !finance.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{grdPolsFinanced, cxDBNavigator1, btnAddPolicy})
        w->setEnabled(has);
}

void PremFinanceTab::cmdComputePremiumClick()
{
    // Failures are shown to the user instead of propagating out of the click handler.
    try {
        ComputeAnnualPremium(m_dm);
    } catch (const std::exception &e) {
        report(e);
    }
}

void PremFinanceTab::btnAddPolicyClick()
{
    try {
        AddFinancedPolicies(m_dm);
    } catch (const std::exception &e) {
        report(e);
    }
}

} // namespace zqx::accounts
