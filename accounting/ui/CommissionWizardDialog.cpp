/*
 * Runs a five-page stacked dialog that builds or edits one commission setup, moving forward only
 * when the current page's input passes its check. next() dispatches on the current page: carrier
 * and type go into m_setup, the name page either loads a stored setup or starts a fresh one, the
 * "Fire" risk class detours through nine standard-limit fields, and entering the last page copies
 * m_setup into the rate, tier and cutoff widgets. On Finish, collect() lays the widget values over
 * m_setup, which is then checked and saved; Delete removes the loaded setup. Input problems go to
 * the red footer with a beep, while database errors open ZQXTaskDlg and keep the wizard open.
 */
#include "accounting/ui/CommissionWizardDialog.h"

#include "core/app/MessageService.h"
#include "core/data/DatasetError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zqx {

namespace {

// kFireCaptions and kFireNames run in parallel: index i gives both the label and the object name
// of m_fire[i], and m_setup.fireLimits is read and written in the same order.
const char *const kFireCaptions[9] = {"Separate Structures:", "Personal Property:", "Loss of Use:",
                                      "Cash Money:",          "Computer:",          "Guns:",
                                      "Jewl/Fur:",            "Securities:",        "Silverware:"};
const char *const kFireNames[9] = {"edSepStruct", "edPersProp", "edLossUse",    "edCash",  "edComputer",
                                   "edGuns",      "edJewlFur",  "edSecurities", "edSilver"};
// Index 0 is January, matching m_cutoff[m] and m_setup.cutoff[m]; the names serve both as cutoff
// labels and inside the combo object names.
const char *const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// m_today is used only to pick the year whose month lengths fill the cutoff combos.
CommissionWizardDialog::CommissionWizardDialog(const QString &connectionName, const QDate &today, QWidget *parent)
    : QDialog(parent), m_connection(connectionName), m_today(today)
{
    setObjectName(QStringLiteral("dlgPolicyCommission"));
    setWindowTitle(QStringLiteral("Commission Wizard"));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgWizard"));
    // Pages must be added in Page enum order, because page() casts the stack index straight to
    // Page and showPage() sets the index from the enum.
    m_pages->addWidget(buildCarrierPage());
    m_pages->addWidget(buildTypePage());
    m_pages->addWidget(buildNamePage());
    m_pages->addWidget(buildFirePage());
    m_pages->addWidget(buildCommissionPage());

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblFooter"));
    m_footer->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_previous = new QPushButton(QStringLiteral("&Previous"), this);
    m_previous->setObjectName(QStringLiteral("btnPrevious"));
    m_next = new QPushButton(QStringLiteral("&Next"), this);
    m_next->setObjectName(QStringLiteral("btnNext"));
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_delete = new QPushButton(QStringLiteral("&Delete"), this);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    // Delete stays hidden until showPage() reaches the commission page while an existing setup is
    // being changed.
    m_delete->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_footer);
    layout->addLayout(buttons);

    connect(m_next, &QPushButton::clicked, this, &CommissionWizardDialog::next);
    connect(m_previous, &QPushButton::clicked, this, &CommissionWizardDialog::previous);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &CommissionWizardDialog::deleteSetup);

    // The carrier list is filled before the first page is shown; if loading fails it stays empty
    // and the carrier page cannot be passed.
    loadCarriers();
    showPage(CarrierPage);
    resize(640, 560);
}

QWidget *CommissionWizardDialog::buildCarrierPage()
{
    auto *page = new QWidget(this);
    m_carriers = new QListWidget(page);
    m_carriers->setObjectName(QStringLiteral("lbCarriers"));
    // A double-click goes through next(), so it is checked exactly like the Next button.
    connect(m_carriers, &QListWidget::itemDoubleClicked, this, [this] { next(); });
    auto *link = new QLabel(QStringLiteral("<a href=\"carriers\">If the carrier isn't in this list, click here.</a>"),
                            page);
    link->setObjectName(QStringLiteral("lblAddCarrier"));
    // reject() closes the wizard first so the carrier list opens after it; the callback is copied
    // to a local and only called when one was set.
    connect(link, &QLabel::linkActivated, this, [this] {
        const std::function<void()> open = openCarrierList;
        reject();
        if (open)
            open();
    });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Select the insurance carrier for which you need to setup commissions.  As "
                                             "you step through this wizard, you will also select the policy type, "
                                             "policy name, and the commission percentages for each."),
                              page));
    layout->addWidget(m_carriers, 1);
    layout->addWidget(link);
    return page;
}

QWidget *CommissionWizardDialog::buildTypePage()
{
    auto *page = new QWidget(this);
    m_typeInstruction = wrapped(QString(), page);
    m_typeInstruction->setObjectName(QStringLiteral("lblTypeInstruction"));
    auto *group = new QGroupBox(QStringLiteral(" Policy Type "), page);
    group->setObjectName(QStringLiteral("rgPolicyType"));
    auto *grid = new QGridLayout(group);
    m_types = new QButtonGroup(this);
    // Radios fill column 0 top to bottom and then column 1: half is the rounded-up half of the
    // count, so with 7 classes half is 4 and class 5 lands at row 1, column 1. Each button id
    // equals its index in CommissionRiskClasses(), which riskClass() relies on.
    const QStringList &classes = CommissionRiskClasses();
    const int half = int(classes.size() + 1) / 2;
    for (int i = 0; i < classes.size(); ++i) {
        auto *radio = new QRadioButton(classes[i], group);
        m_types->addButton(radio, i);
        grid->addWidget(radio, i % half, i / half);
    }
    m_otherTypeLabel = new QLabel(QStringLiteral("Enter Policy Type:"), page);
    m_otherType = new QLineEdit(page);
    m_otherType->setObjectName(QStringLiteral("edOtherType"));
    m_otherTypeLabel->setBuddy(m_otherType);
    m_otherTypeLabel->hide();
    m_otherType->hide();
    connect(m_types, &QButtonGroup::idClicked, this, [this](int id) {
        // Only the last risk class reveals the free-text policy type row; any other choice hides
        // it again.
        const bool other = id == int(CommissionRiskClasses().size()) - 1;
        m_otherTypeLabel->setVisible(other);
        m_otherType->setVisible(other);
    });
    auto *otherRow = new QHBoxLayout;
    otherRow->addWidget(m_otherTypeLabel);
    otherRow->addWidget(m_otherType, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_typeInstruction);
    layout->addWidget(group);
    layout->addLayout(otherRow);
    layout->addStretch();
    return page;
}

QWidget *CommissionWizardDialog::buildNamePage()
{
    auto *page = new QWidget(this);
    m_chooseExisting = new QRadioButton(QStringLiteral("Select an existing policy to change."), page);
    m_chooseExisting->setObjectName(QStringLiteral("rbExisting"));
    m_policies = new QListWidget(page);
    m_policies->setObjectName(QStringLiteral("lbPolicies"));
    // Two columns: the names flow down and wrap into the next column.
    m_policies->setFlow(QListView::TopToBottom);
    m_policies->setWrapping(true);
    m_policies->setResizeMode(QListView::Adjust);
    m_policies->setGridSize(QSize(280, 20));
    m_addNew = new QRadioButton(page);
    m_addNew->setObjectName(QStringLiteral("rbNew"));
    m_newName = new QLineEdit(page);
    m_newName->setObjectName(QStringLiteral("edPolicyName"));
    auto *nameLabel = new QLabel(QStringLiteral("Policy Name:"), page);
    nameLabel->setBuddy(m_newName);
    m_autoUpdate = new QCheckBox(page);
    m_autoUpdate->setObjectName(QStringLiteral("cbAutoUpdateRenewals"));
    auto *autoText = wrapped(QStringLiteral("Check this box if ZQX should maintain renewal and effective dates. You may "
                                            "wish to uncheck if carrier downloads update renewal and effective dates "
                                            "for you, or if you simply don't want ZQX to renew those dates."),
                             page);
    // New policies default to having their dates maintained.
    m_autoUpdate->setChecked(true);
    // Existing mode enables the list and locks the new-name and auto-update inputs; the checkbox
    // then only shows the stored choice set in next().
    connect(m_chooseExisting, &QRadioButton::toggled, this, [this](bool existing) {
        m_autoUpdate->setEnabled(!existing);
        m_newName->setEnabled(!existing);
        m_policies->setEnabled(existing);
    });
    connect(m_policies, &QListWidget::itemClicked, this, [this] { m_chooseExisting->setChecked(true); });
    connect(m_policies, &QListWidget::itemDoubleClicked, this, [this] { next(); });

    auto *nameRow = new QHBoxLayout;
    nameRow->addSpacing(20);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_newName, 1);
    auto *autoRow = new QHBoxLayout;
    autoRow->addSpacing(20);
    autoRow->addWidget(m_autoUpdate, 0, Qt::AlignTop);
    autoRow->addWidget(autoText, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Enter the policy name used by the insurance carrier.  Otherwise, use the "
                                             "most descriptive name possible. At the very least, something like "
                                             "\"Preferred Auto\" rather than just \"Auto\"."),
                              page));
    layout->addWidget(m_chooseExisting);
    layout->addWidget(m_policies, 1);
    layout->addWidget(m_addNew);
    layout->addLayout(nameRow);
    layout->addLayout(autoRow);
    return page;
}

QWidget *CommissionWizardDialog::buildFirePage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout;
    // Nine fields, one per kFireCaptions entry.
    for (int i = 0; i < 9; ++i) {
        m_fire[i] = new QLineEdit(page);
        m_fire[i]->setObjectName(QString::fromLatin1(kFireNames[i]));
        auto *label = new QLabel(QString::fromLatin1(kFireCaptions[i]), page);
        label->setBuddy(m_fire[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(m_fire[i], i, 1);
    }
    auto *examples = new QGridLayout;
    const char *const exampleTexts[3][2] = {
        {"Ten percent:", "10%"}, {"One thousand dollars:", "$1,000"}, {"Actual Cash Value:", "ACV"}};
    for (int i = 0; i < 3; ++i) {
        examples->addWidget(new QLabel(QString::fromLatin1(exampleTexts[i][0]), page), i, 0);
        examples->addWidget(new QLabel(QString::fromLatin1(exampleTexts[i][1]), page), i, 1);
    }
    auto *columns = new QHBoxLayout;
    columns->addLayout(grid, 1);
    columns->addSpacing(24);
    auto *right = new QVBoxLayout;
    right->addLayout(examples);
    right->addStretch();
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(wrapped(QStringLiteral("Enter the standard limits for the coverages below. If the amount is a "
                                             "percentage of the dwelling coverage, the percent symbol must be used. For "
                                             "example, ten percent should be entered as 10%. Any other value will be "
                                             "used as entered. See examples below."),
                              page));
    layout->addLayout(columns);
    layout->addWidget(new QLabel(QStringLiteral("Hint: If the policy does not offer one of these coverages, enter N/A or "
                                                "NIL."),
                                 page));
    layout->addStretch();
    return page;
}

QWidget *CommissionWizardDialog::buildTierGroup(const QString &title, bool renewal)
{
    // g selects the array row: 0 for new business, 1 for renewal; the prefix keeps the object
    // names of the two groups apart.
    const int g = renewal ? 1 : 0;
    const QString prefix = renewal ? QStringLiteral("Ren") : QStringLiteral("New");
    auto *group = new QGroupBox(title, this);
    group->setObjectName(QStringLiteral("gb%1Commission").arg(prefix));
    auto *grid = new QGridLayout(group);
    m_tierCount[g] = new QComboBox(group);
    m_tierCount[g]->setObjectName(QStringLiteral("cb%1Tiers").arg(prefix));
    // Combo index is the tier count minus one, the mapping enableTiers(), showSetup() and
    // collect() all use.
    for (int t = 1; t <= 5; ++t)
        m_tierCount[g]->addItem(QString::number(t));
    auto *tiersLabel = new QLabel(QStringLiteral("Tiers:"), group);
    tiersLabel->setBuddy(m_tierCount[g]);
    grid->addWidget(tiersLabel, 0, 0);
    grid->addWidget(m_tierCount[g], 0, 1);
    for (int t = 0; t < 5; ++t) {
        m_rate[g][t] = new QLineEdit(group);
        m_rate[g][t]->setObjectName(QStringLiteral("ed%1Rate%2").arg(prefix).arg(t + 1));
        m_rate[g][t]->setMaximumWidth(70);
        m_rate[g][t]->setAlignment(Qt::AlignRight);
        m_rateLabel[g][t] = new QLabel(QStringLiteral("Tier %1:").arg(t + 1), group);
        m_rateLabel[g][t]->setBuddy(m_rate[g][t]);
        grid->addWidget(m_rateLabel[g][t], t + 1, 0);
        grid->addWidget(m_rate[g][t], t + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), group), t + 1, 2);
        m_start[g][t] = new QLineEdit(group);
        m_start[g][t]->setObjectName(QStringLiteral("ed%1Start%2").arg(prefix).arg(t + 1));
        m_start[g][t]->setMaximumWidth(90);
        m_start[g][t]->setAlignment(Qt::AlignRight);
        m_startLabel[g][t] = new QLabel(QStringLiteral("Starts:"), group);
        m_startLabel[g][t]->setBuddy(m_start[g][t]);
        // Tier 1's start field is created but hidden, so every [g][t] slot holds a widget and
        // showSetup()/collect() still copy its text.
        if (t == 0) {
            m_start[g][t]->hide();
            m_startLabel[g][t]->hide();
        } else {
            grid->addWidget(m_startLabel[g][t], t + 1, 3);
            grid->addWidget(m_start[g][t], t + 1, 4);
        }
        // An emptied field counts as "0".
        for (QLineEdit *edit : {m_rate[g][t], m_start[g][t]})
            connect(edit, &QLineEdit::editingFinished, edit, [edit] {
                if (edit->text().trimmed().isEmpty())
                    edit->setText(QStringLiteral("0"));
            });
    }
    // Changing the tier count enables or disables the rows above it.
    connect(m_tierCount[g], &QComboBox::currentIndexChanged, this, [this, renewal] { enableTiers(renewal); });
    return group;
}

QWidget *CommissionWizardDialog::buildCommissionPage()
{
    auto *page = new QWidget(this);
    m_heading = wrapped(QString(), page);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_commissionName = new QLineEdit(page);
    m_commissionName->setObjectName(QStringLiteral("edCommPolicyName"));
    auto *nameLabel = new QLabel(QStringLiteral("Policy Name:"), page);
    nameLabel->setBuddy(m_commissionName);

    auto *cutoffs = new QGroupBox(QStringLiteral("Cutoff Dates"), page);
    cutoffs->setObjectName(QStringLiteral("gbCutoff"));
    auto *cutoffGrid = new QGridLayout(cutoffs);
    for (int m = 0; m < 12; ++m) {
        m_cutoff[m] = new QComboBox(cutoffs);
        m_cutoff[m]->setObjectName(QStringLiteral("cb%1Cutoff").arg(QString::fromLatin1(kMonthNames[m])));
        // Items run from day 1 to LastCutoffDay for this month in the current year, each carrying
        // its day number as data, which showSetup() finds with findData and collect() reads back
        // with currentData.
        for (int d = 1; d <= LastCutoffDay(m + 1, m_today.year()); ++d)
            m_cutoff[m]->addItem(QString::number(d), d);
        auto *label = new QLabel(QString::fromLatin1(kMonthNames[m]) + QLatin1Char(':'), cutoffs);
        label->setBuddy(m_cutoff[m]);
        m_cutoff[m]->setMaximumWidth(70);
        // Four rows by three label/combo column pairs: June (m = 5) lands in row 1, columns 2 and
        // 3.
        cutoffGrid->addWidget(label, m % 4, (m / 4) * 2);
        cutoffGrid->addWidget(m_cutoff[m], m % 4, (m / 4) * 2 + 1);
    }
    // The stretch column to the right keeps the six used columns packed to the left.
    cutoffGrid->setColumnStretch(6, 1);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_commissionName, 1);
    auto *groups = new QHBoxLayout;
    // The new-business group fills the [0] arrays and the renewal group the [1] arrays.
    groups->addWidget(buildTierGroup(QStringLiteral("New Business Commision:"), false));
    groups->addWidget(buildTierGroup(QStringLiteral("Renewal Commission:"), true));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_heading);
    layout->addLayout(nameRow);
    layout->addLayout(groups);
    layout->addWidget(cutoffs);
    layout->addStretch();
    return page;
}

void CommissionWizardDialog::loadCarriers()
{
    m_carriers->clear();
    try {
        m_carriers->addItems(CommissionCarriers(m_connection));
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
    }
}

void CommissionWizardDialog::loadPolicyNames()
{
    m_policies->clear();
    try {
        // Names are looked up for the carrier saved in m_setup and the currently checked risk
        // class.
        m_policies->addItems(ExistingPolicyNames(m_connection, m_setup.carrier, riskClass()));
    } catch (const DatasetError &) {
        ZQXTaskDlg(QStringLiteral("Could not load policy list."), mtError, tcbOk);
    }
    // The name page is reset every time it is entered from the type page: new-policy mode, list
    // disabled, auto-update checked, and the existing choice unavailable when no names were found.
    const bool any = m_policies->count() > 0;
    m_chooseExisting->setEnabled(any);
    m_policies->setEnabled(false);
    m_addNew->setText(QStringLiteral("Add a new policy for %1.").arg(m_setup.carrier));
    // Checking m_addNew unchecks the existing radio in the same parent, but toggled only fires if
    // it was checked, so the enabled states are also set directly here.
    m_addNew->setChecked(true);
    m_autoUpdate->setChecked(true);
    m_newName->setEnabled(true);
    m_autoUpdate->setEnabled(true);
}

CommissionWizardDialog::Page CommissionWizardDialog::page() const
{
    return Page(m_pages->currentIndex());
}

QString CommissionWizardDialog::footerText() const
{
    return m_footer->text().trimmed();
}

QString CommissionWizardDialog::riskClass() const
{
    const int id = m_types->checkedId();
    // checkedId() is -1 while nothing is checked, which yields an empty string.
    return id >= 0 ? CommissionRiskClasses().value(id) : QString();
}

void CommissionWizardDialog::showPage(Page page)
{
    // Any footer problem is cleared on every page change.
    m_footer->clear();
    m_pages->setCurrentIndex(int(page));
    m_previous->setEnabled(page != CarrierPage);
    m_next->setText(page == CommissionPage ? QStringLiteral("&Finish") : QStringLiteral("&Next"));
    // m_existing is only set on the name page, so Delete follows the most recent choice made
    // there.
    m_delete->setVisible(m_existing && page == CommissionPage);
}

void CommissionWizardDialog::problem(const QString &text)
{
    // The leading tab indents the message inside the footer.
    m_footer->setText(QLatin1Char('\t') + text);
    QApplication::beep();
}

void CommissionWizardDialog::next()
{
    // Each case either reports a problem and stays on the page or moves on; nothing is saved
    // before the commission page.
    switch (page()) {
    case CarrierPage:
        // A current item can exist without being selected, so both are required.
        if (!m_carriers->currentItem() || !m_carriers->currentItem()->isSelected())
            return problem(QStringLiteral("Selection required."));
        m_setup.carrier = m_carriers->currentItem()->text();
        m_typeInstruction->setText(QStringLiteral("Select the type of %1 policy you need.").arg(m_setup.carrier));
        return showPage(TypePage);
    case TypePage:
        if (m_types->checkedId() < 0)
            return problem(QStringLiteral("Selection required."));
        m_setup.riskClass = riskClass();
        loadPolicyNames();
        return showPage(NamePage);
    case NamePage: {
        // Recorded on every pass, so going back and choosing a new name switches the wizard out of
        // change mode.
        m_existing = m_chooseExisting->isChecked();
        if (m_existing) {
            if (!m_policies->currentItem() || !m_policies->currentItem()->isSelected())
                return problem(QStringLiteral("Selection required."));
            std::optional<CommissionSetup> loaded;
            try {
                loaded = LoadCommissionSetup(m_connection, m_setup.carrier, m_setup.riskClass,
                                             m_policies->currentItem()->text());
            } catch (const DatasetError &e) {
                ZQXTaskDlg(e.message(), mtError, tcbOk);
                return;
            }
            // No stored row for the chosen name is reported the same way as no selection.
            if (!loaded)
                return problem(QStringLiteral("Selection required."));
            // The loaded setup replaces m_setup entirely, tiers, cutoffs and fire limits included.
            m_setup = *loaded;
            // The stored choice is kept; it is shown, not reset to "Y".
            m_autoUpdate->setChecked(m_setup.autoUpdateRenewals);
        } else {
            if (m_newName->text().trimmed().isEmpty())
                return problem(QStringLiteral("Policy Name Required."));
            // The carrier chosen on the first page is carried into the fresh setup; the risk class
            // comes from the still-checked radio.
            const QString carrier = m_setup.carrier;
            m_setup = NewCommissionSetup(carrier, riskClass());
            m_setup.policyName = m_newName->text().trimmed();
            m_setup.autoUpdateRenewals = m_autoUpdate->isChecked();
        }
        // Only the exact text "Fire" takes the limits page; previous() uses the same test to step
        // back.
        if (m_setup.riskClass == QLatin1String("Fire")) {
            for (int i = 0; i < 9; ++i)
                m_fire[i]->setText(m_setup.fireLimits.value(i));
            return showPage(FirePage);
        }
        return enterCommissionPage();
    }
    case FirePage: {
        QStringList limits;
        for (QLineEdit *edit : m_fire)
            limits << edit->text();
        // The raw field texts are checked, and only when FireLimitsProblem returns empty are they
        // stored, trimmed.
        const QString missing = FireLimitsProblem(limits);
        if (!missing.isEmpty())
            return problem(missing);
        m_setup.fireLimits.clear();
        for (const QString &limit : std::as_const(limits))
            m_setup.fireLimits << limit.trimmed();
        return enterCommissionPage();
    }
    case CommissionPage:
        return finish();
    }
}

void CommissionWizardDialog::previous()
{
    switch (page()) {
    case CarrierPage:
        // The Previous button is already disabled here; the beep covers any other call.
        QApplication::beep();
        return;
    case TypePage:
        return showPage(CarrierPage);
    case NamePage:
        return showPage(TypePage);
    case FirePage:
        return showPage(NamePage);
    case CommissionPage:
        // Going back mirrors the forward path, skipping the limits page for non-Fire setups.
        return showPage(m_setup.riskClass == QLatin1String("Fire") ? FirePage : NamePage);
    }
}

void CommissionWizardDialog::enterCommissionPage()
{
    showSetup();
    showPage(CommissionPage);
}

void CommissionWizardDialog::showSetup()
{
    m_heading->setText((m_existing ? QStringLiteral("You are changing ") : QStringLiteral("You are adding "))
                       + QLatin1Char('"') + m_setup.policyName + QStringLiteral("\" for ") + m_setup.carrier
                       + QLatin1Char('.'));
    m_commissionName->setText(m_setup.policyName);
    for (int g = 0; g < 2; ++g) {
        // Each group copies its five tiers, including the rows the tier count leaves disabled.
        const CommissionTier *tiers = g ? m_setup.renewal : m_setup.newBusiness;
        for (int t = 0; t < 5; ++t) {
            m_rate[g][t]->setText(tiers[t].ratePercent);
            m_start[g][t]->setText(tiers[t].starts);
        }
        // Stored counts are clamped to 1..5 and turned into an index: 0 gives index 0 (one tier),
        // 7 gives index 4. enableTiers() is called directly because setCurrentIndex emits no
        // change when the index is already the same.
        m_tierCount[g]->setCurrentIndex(qBound(1, g ? m_setup.renewalTiers : m_setup.newTiers, 5) - 1);
        enableTiers(g == 1);
    }
    for (int m = 0; m < 12; ++m) {
        // A stored day missing from the list, such as 0 or a day past the month's end, falls back
        // to the last listed day.
        const int index = m_cutoff[m]->findData(m_setup.cutoff[m]);
        m_cutoff[m]->setCurrentIndex(index >= 0 ? index : m_cutoff[m]->count() - 1);
    }
}

void CommissionWizardDialog::enableTiers(bool renewal)
{
    const int g = renewal ? 1 : 0;
    // Tier 1 is always enabled; with 3 tiers, rows 2 and 3 are on and rows 4 and 5 are off.
    // Disabled rows keep their text and are still collected.
    const int tiers = m_tierCount[g]->currentIndex() + 1;
    for (int t = 1; t < 5; ++t) {
        const bool on = t < tiers;
        for (QWidget *w : std::initializer_list<QWidget *>{m_rate[g][t], m_start[g][t], m_rateLabel[g][t],
                                                           m_startLabel[g][t]})
            w->setEnabled(on);
    }
}

CommissionSetup CommissionWizardDialog::collect() const
{
    // Starting from m_setup keeps the carrier, risk class and fire limits; the policy name comes
    // from the commission page field, so it can be renamed there.
    CommissionSetup s = m_setup;
    s.policyName = m_commissionName->text().trimmed();
    s.newTiers = m_tierCount[0]->currentIndex() + 1;
    s.renewalTiers = m_tierCount[1]->currentIndex() + 1;
    for (int g = 0; g < 2; ++g) {
        CommissionTier *tiers = g ? s.renewal : s.newBusiness;
        for (int t = 0; t < 5; ++t) {
            tiers[t].ratePercent = m_rate[g][t]->text();
            tiers[t].starts = m_start[g][t]->text();
        }
    }
    for (int m = 0; m < 12; ++m)
        s.cutoff[m] = m_cutoff[m]->currentData().toInt();
    // Read even while the checkbox is disabled, so an existing setup keeps the stored choice shown
    // in next().
    s.autoUpdateRenewals = m_autoUpdate->isChecked();
    return s;
}

void CommissionWizardDialog::finish()
{
    const CommissionSetup setup = collect();
    const QString missing = CommissionSetupProblem(setup);
    // An incomplete setup is reported by MissingInfoMsg and the wizard stays on the commission
    // page.
    if (!missing.isEmpty()) {
        MissingInfoMsg(missing);
        return;
    }
    try {
        SaveCommissionSetup(m_connection, setup);
    } catch (const DatasetError &e) {
        // The database's own text is preferred when it has one, otherwise the error message is
        // shown.
        ZQXTaskDlg(QStringLiteral("The commission setup could not be saved.\r")
                       + (e.databaseText().isEmpty() ? e.message() : e.databaseText()),
                   mtError, tcbOk, {}, QStringLiteral("Save Failed."));
        return;
    }
    // The dialog closes only after a successful save.
    accept();
}

void CommissionWizardDialog::deleteSetup()
{
    // Only a loaded setup can be deleted; the button is hidden otherwise.
    if (!m_existing)
        return;
    const int answer = ZQXTaskDlg(QStringLiteral("Do you really wish to delete the \r%1 policy for \r%2?")
                                      .arg(m_setup.policyName, m_setup.carrier),
                                  mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Really Delete?"));
    if (answer != mrYes)
        return;
    try {
        // The row is identified by the carrier, risk class and name held in m_setup, not by the
        // possibly edited name field.
        DeleteCommissionSetup(m_connection, m_setup.carrier, m_setup.riskClass, m_setup.policyName);
    } catch (const DatasetError &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
        return;
    }
    accept();
}

} // namespace zqx
