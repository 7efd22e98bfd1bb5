/*
 * Auto policy screen: a PolicyScreen for ptAuto with an extra first page for vehicles and
 * auto-only menu and print commands. A DataBinder (m_vehicles) ties the vehicle editors to
 * dm.qVeh. m_vehicleEditors maps each column to its editor for lookups, and m_topics maps combo
 * columns to the vocabulary topic that fills them. The tab bar shows one tab per qVeh row whose
 * status VehicleHasTab accepts. SynchronizeTabs rebuilds the tabs from the rows, and tcAutosChange
 * moves the dataset to the row behind a picked tab. m_syncing suppresses tab-change handling while
 * code changes the tabs. The first showEvent fills the rated drivers, the drop-down lists and the
 * tabs. The event filter handles double clicks on the premium boxes, ZIP and BI, and refills the
 * model list when the model combo gains focus.
 */
#include "policies/ui/AutoScreen.h"

#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/data/Vocabularies.h"
#include "core/ui/DataBinder.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "policies/AutoReferenceLists.h"
#include "policies/AutoVehicleRules.h"
#include "policies/ui/AutoMakesDialog.h"
#include "policies/ui/AutoPrintCommands.h"
#include "policies/ui/NullableEditors.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

namespace {

// SilentAbort errors are dropped without a message; every other error appears in a task dialog,
// with an optional title.
void showError(const std::exception &e, const QString &title = {})
{
    if (!dynamic_cast<const SilentAbort *>(&e))
        ZQXTaskDlg(QString::fromLocal8Bit(e.what()), mtError, tcbOk, {}, title);
}

// Both edit and insert count as an unposted change.
bool editing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

} // namespace

AutoScreen::AutoScreen(DataModule &dm, QWidget *parent)
    : PolicyScreen(dm, DescribePolicyScreen(ptAuto), parent)
{
    Dataset &veh = *dm.qVeh;
    // The binder belongs to the screen, and any error it reports goes through showError.
    m_vehicles = new DataBinder(veh, this);
    m_vehicles->setErrorHandler([](const std::exception &e) { showError(e); });
    // The vehicle page is inserted as tab 0 and made current, ahead of the base screen's pages.
    pageControl()->insertTab(0, buildVehiclePage(), QStringLiteral("Vehicles && Coverages"));
    pageControl()->setCurrentIndex(0);
    buildAutoMenu();

    // The queued connection runs cboStatusCloseUp from the event loop, after the combo's
    // activation has been fully handled.
    if (auto *status = qobject_cast<QComboBox *>(editorOf(QStringLiteral("STATUS"))))
        connect(status, &QComboBox::activated, this, [this] { cboStatusCloseUp(); }, Qt::QueuedConnection);
    // The filter goes on the premium boxes and on all of their current children, so a double click
    // on any inner widget reaches eventFilter.
    for (const char *column : {"PREMIUM", "PAYMENT_AMT"})
        if (QWidget *box = editorOf(QLatin1String(column))) {
            box->installEventFilter(this);
            for (QWidget *child : box->findChildren<QWidget *>())
                child->installEventFilter(this);
        }
}

// Registering the editor under its column lets later code find it by column name. The group helper
// then moves it into its group box.
QLineEdit *AutoScreen::vehicleLine(const QString &column, const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    m_vehicles->bind(e, column);
    m_vehicleEditors.insert(column, e);
    return e;
}

// The combo is editable, but NoInsert keeps typed text out of the item list, and it starts with no
// selection. A non-empty topic lets ApplyDropDownLists refill it.
QComboBox *AutoScreen::vehicleCombo(const QString &column, const char *name, const QString &topic)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCurrentIndex(-1);
    m_vehicles->bind(c, column);
    m_vehicleEditors.insert(column, c);
    if (!topic.isEmpty())
        m_topics.insert(column, topic);
    return c;
}

QWidget *AutoScreen::buildVehiclePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsVehicles"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);

    auto *strip = new QHBoxLayout;
    m_tabs = new QTabBar(page);
    m_tabs->setObjectName(QStringLiteral("tcAutos"));
    m_tabs->setExpanding(false);
    // Tab changes made while m_syncing is set come from code rebuilding or selecting tabs, and
    // they must not move the dataset.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_syncing)
            tcAutosChange(index);
    });
    strip->addWidget(m_tabs, 1);
    auto *nav = new DatasetNavigator(*dm().qVeh,
                                     DatasetNavigator::Insert | DatasetNavigator::Delete | DatasetNavigator::Post
                                         | DatasetNavigator::Refresh,
                                     page);
    nav->setObjectName(QStringLiteral("navCars"));
    nav->setHint(DatasetNavigator::Insert, QStringLiteral("New VEHICLE for this policy"));
    nav->setHint(DatasetNavigator::Delete, QStringLiteral("Delete VEHICLE but not the policy."));
    nav->setHint(DatasetNavigator::Refresh, QStringLiteral("Refresh Vehicle Information"));
    // Insert and delete are the screen's own commands, not plain row edits.
    nav->confirmInsert = [this] {
        addVehicle();
        return false;
    };
    nav->confirmDelete = [this] {
        deleteVehicle();
        return false;
    };
    strip->addWidget(nav);
    outer->addLayout(strip);
    m_caption = new QLabel(page);
    m_caption->setObjectName(QStringLiteral("pnlYrMkMod"));
    m_caption->setFrameShape(QFrame::StyledPanel);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    outer->addWidget(m_caption);

    auto *columns = new QHBoxLayout;
    // The group helper lays out `pairs` label/editor pairs per grid row. Item i goes to row i /
    // pairs, with its label in column (i % pairs) * 2 and its editor in the next column; with
    // pairs = 2, item 3 lands in row 1, columns 2 and 3. Only the editor columns stretch.
    auto group = [&](const QString &title, const QList<QPair<QString, QWidget *>> &rows, int pairs) {
        auto *box = new QGroupBox(title, page);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setVerticalSpacing(2);
        int i = 0;
        for (const auto &[caption, editor] : rows) {
            auto *label = new QLabel(caption, box);
            label->setBuddy(editor);
            editor->setParent(box);
            grid->addWidget(label, i / pairs, (i % pairs) * 2);
            grid->addWidget(editor, i / pairs, (i % pairs) * 2 + 1);
            ++i;
        }
        for (int c = 0; c < pairs; ++c)
            grid->setColumnStretch(c * 2 + 1, 1);
        return box;
    };

    auto *status = new QComboBox(this);
    status->setObjectName(QStringLiteral("cboVehStatus"));
    // The status combo is filled with fixed items rather than a vocabulary topic, so
    // ApplyDropDownLists leaves it alone.
    status->addItems({QStringLiteral("A"), QStringLiteral("I"), QStringLiteral("P")});
    status->setCurrentIndex(-1);
    m_vehicles->bind(status, QStringLiteral("STATUS"));
    m_vehicleEditors.insert(QStringLiteral("STATUS"), status);
    QLineEdit *year = vehicleLine(QStringLiteral("CARYEAR"), "edCarYear");
    year->setToolTip(QStringLiteral("All four characters"));
    year->setMaxLength(4);
    QComboBox *make = vehicleCombo(QStringLiteral("VEHMAKE"), "cboMake");
    QComboBox *model = vehicleCombo(QStringLiteral("VEHMODEL"), "cboModel");
    QLineEdit *vin = vehicleLine(QStringLiteral("VIN"), "edVIN");
    vin->setValidator(nullptr);
    auto *vehicle = group(QStringLiteral("Vehicle"),
                          {{QStringLiteral("Veh. Status"), status},
                           {QStringLiteral("Yr:"), year},
                           {QStringLiteral("Make:"), make},
                           {QStringLiteral("Model"), model},
                           {QStringLiteral("VIN:"), vin},
                           {QStringLiteral("Unit:"), vehicleLine(QStringLiteral("VEHNUM"), "edVehNum")},
                           {QStringLiteral("License Plate:"), vehicleLine(QStringLiteral("PLATENO"), "edPlateNo")},
                           {QStringLiteral("St:"), vehicleLine(QStringLiteral("PLATESTATE"), "edPlateState")},
                           {QStringLiteral("Premium"), vehicleLine(QStringLiteral("PREMIUM"), "edVehPremium")},
                           {QStringLiteral("Ter:"), vehicleLine(QStringLiteral("TERRITORY"), "edTerritory")},
                           {QStringLiteral("Sym:"), vehicleCombo(QStringLiteral("CARSYMBOL"), "cboSymbol", QStringLiteral("ASYMB"))},
                           {QStringLiteral("Vehicle Type:"), vehicleCombo(QStringLiteral("SPECVEH"), "cboVehType", QStringLiteral("ASVEH"))},
                           {QStringLiteral("Rate Cls:"), vehicleCombo(QStringLiteral("RATECLASS"), "cboRateClass", QStringLiteral("ARTCL"))},
                           {QStringLiteral("Risk Class:"), vehicleCombo(QStringLiteral("DISCOUNT"), "cboRiskClass", QStringLiteral("APKG"))},
                           {QStringLiteral("Ownership"), vehicleCombo(QStringLiteral("OWNERSHIP"), "cboOwnership", QStringLiteral("AOWNERSHIP"))},
                           {QStringLiteral("Lienholder"), vehicleLine(QStringLiteral("LENDER1_NAME"), "edLienholder")},
                           {QStringLiteral("LoanNumber"), vehicleLine(QStringLiteral("LENDER1_LOAN_NUMBER"), "edLoanNumber")}},
                          2);
    // The additional-drivers memo is bound like the other editors, and otherDriversClick writes to
    // it through AutoVehicleCommands.
    auto *adddrivers = new QPlainTextEdit(this);
    adddrivers->setObjectName(QStringLiteral("memAddDrivers"));
    adddrivers->setMaximumHeight(60);
    m_vehicles->bind(adddrivers, QStringLiteral("ADDDRIVERS"));
    m_vehicleEditors.insert(QStringLiteral("ADDDRIVERS"), adddrivers);
    // The rated-driver combo is not bound to a column. It is filled from memberNames, and only a
    // user pick (activated) acts on it.
    m_ratedDriver = new QComboBox(this);
    m_ratedDriver->setObjectName(QStringLiteral("cboRatedDriver"));
    connect(m_ratedDriver, &QComboBox::activated, this, [this](int index) { ratedDriverPicked(index); });
    auto *otherDrivers = new QPushButton(QStringLiteral("Othr Drvrs"), this);
    otherDrivers->setObjectName(QStringLiteral("btnOtherDrivers"));
    connect(otherDrivers, &QPushButton::clicked, this, [this] { otherDriversClick(); });
    auto *driver = group(QStringLiteral("Rated Driver"),
                         {{QStringLiteral("Rated Driver:"), m_ratedDriver},
                          {QStringLiteral("First:"), vehicleLine(QStringLiteral("FIRSTNAME"), "edDriverFirst")},
                          {QStringLiteral("Last:"), vehicleLine(QStringLiteral("LASTNAME"), "edDriverLast")},
                          {QStringLiteral("Age:"), vehicleLine(QStringLiteral("DRIVERAGE"), "edDriverAge")},
                          {QStringLiteral("Points:"), vehicleLine(QStringLiteral("POINTS"), "edPoints")},
                          {QStringLiteral("Exper."), vehicleLine(QStringLiteral("EXPERIENCE"), "edExperience")},
                          {QStringLiteral("Miles/Yr"), vehicleCombo(QStringLiteral("MILES"), "cboMiles", QStringLiteral("AMILES"))},
                          {QStringLiteral("Miles one way:"), vehicleLine(QStringLiteral("COMMUTEMILES"), "edCommute")},
                          {QStringLiteral("Garage Address:"), vehicleLine(QStringLiteral("ADDRESS1"), "edGarageAddress")},
                          {QStringLiteral("City"), vehicleLine(QStringLiteral("CITY"), "edGarageCity")},
                          {QStringLiteral("State"), vehicleLine(QStringLiteral("STATE"), "edGarageState")},
                          {QStringLiteral("Zip"), vehicleLine(QStringLiteral("ZIP"), "edGarageZip")},
                          {QStringLiteral("Additional Drivers:"), adddrivers},
                          {QString(), otherDrivers}},
                         2);
    // BI is kept in a variable because its line edit gets extra handling below. UM and UIM use the
    // same ABI topic as BI.
    QComboBox *bi = vehicleCombo(QStringLiteral("BI"), "cboBI", QStringLiteral("ABI"));
    auto *coverages = group(QStringLiteral("Coverages"),
                            {{QStringLiteral("BI"), bi},
                             {QStringLiteral("PD"), vehicleCombo(QStringLiteral("PD"), "cboPD", QStringLiteral("APD"))},
                             {QStringLiteral("UM"), vehicleCombo(QStringLiteral("UM"), "cboUM", QStringLiteral("ABI"))},
                             {QStringLiteral("UIM"), vehicleCombo(QStringLiteral("UIM"), "cboUIM", QStringLiteral("ABI"))},
                             {QStringLiteral("UMPD"), vehicleCombo(QStringLiteral("UMPD"), "cboUMPD", QStringLiteral("AUMPD"))},
                             {QStringLiteral("PIP"), vehicleCombo(QStringLiteral("PIP"), "cboPIP", QStringLiteral("APIP"))},
                             {QStringLiteral("Med"), vehicleCombo(QStringLiteral("MED"), "cboMed", QStringLiteral("AMED"))},
                             {QStringLiteral("Comp"), vehicleCombo(QStringLiteral("COMP"), "cboComp", QStringLiteral("ACOMP"))},
                             {QStringLiteral("Coll"), vehicleCombo(QStringLiteral("COLL"), "cboColl", QStringLiteral("ACOLL"))},
                             {QStringLiteral("Rental"), vehicleCombo(QStringLiteral("RENTAL_CAR"), "cboRental", QStringLiteral("ARENT"))},
                             {QStringLiteral("Towing"), vehicleCombo(QStringLiteral("TOWING"), "cboTowing", QStringLiteral("ATOW"))},
                             {QStringLiteral("GB"), vehicleCombo(QStringLiteral("GB"), "cboGB", QStringLiteral("AGB"))},
                             {QStringLiteral("Performnce:"), vehicleCombo(QStringLiteral("ISOPERFORMANCE"), "cboPerformance", QStringLiteral("AISOPERF"))},
                             {QStringLiteral("Youth:"), vehicleCombo(QStringLiteral("YESDISCOUN"), "cboYouth", QStringLiteral("AYES"))},
                             {QStringLiteral("Passive Restraints:"), vehicleCombo(QStringLiteral("RESTRAINT"), "cboRestraint", QStringLiteral("AREST"))},
                             {QStringLiteral("Anti-Lock Brakes:"), vehicleCombo(QStringLiteral("ALOCKBR"), "cboABS", QStringLiteral("AABS"))},
                             {QStringLiteral("Anti Theft:"), vehicleCombo(QStringLiteral("THEFTDEVICES"), "cboAntiTheft", QStringLiteral("ATHEFTDEV"))}},
                            2);
    columns->addWidget(vehicle);
    columns->addWidget(driver);
    columns->addWidget(coverages);
    outer->addLayout(columns, 1);

    // Leaving the year, make or model renames the tab.
    connect(year, &QLineEdit::editingFinished, this, [this] { carYearExit(); });
    // Finishing an edit in the make or model text renames the current tab from what is typed.
    for (QComboBox *c : {make, model})
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this] { UpdateVehicleTabs(); });
    // Picking a make from the list goes to AutoReferenceLists first; the editors and the tab
    // caption then refresh from the result.
    connect(make, &QComboBox::activated, this, [this, make] {
        try {
            AutoReferenceLists(dm()).makeChosen(make->currentText());
            refreshVehicleEditors();
            UpdateVehicleTabs();
        } catch (const std::exception &e) {
            showError(e);
        }
    });
    // The model combo is watched for focus, to reload its list for the current make, and ZIP is
    // watched for a double click.
    model->installEventFilter(this);
    if (QWidget *zip = m_vehicleEditors.value(QStringLiteral("ZIP")))
        zip->installEventFilter(this);
    // Leaving BI runs biExit, and a double click on its text applies default limits.
    if (bi->lineEdit()) {
        connect(bi->lineEdit(), &QLineEdit::editingFinished, this, [this] { biExit(); });
        bi->lineEdit()->installEventFilter(this);
    }
    return page;
}

void AutoScreen::buildAutoMenu()
{
    // The auto actions are inserted before the menu's first existing action, followed by a
    // separator. With an empty menu, before is null and they are appended.
    QMenu *menu = lineMenu();
    QList<QAction *> actions = menu->actions();
    QAction *before = actions.isEmpty() ? nullptr : actions.first();
    auto add = [&](const QString &text, const char *name, auto slot, const QKeySequence &keys = {}) {
        auto *a = new QAction(text, menu);
        a->setObjectName(QLatin1String(name));
        menu->insertAction(before, a);
        // Actions with a shortcut are also added to the screen with a WidgetWithChildrenShortcut
        // context, so Ctrl+Shift+D works only while focus is inside the screen.
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("Add new vehicle to this policy"), "AddVehicle1", [this] { addVehicle(); });
    add(QStringLiteral("Delete this vehicle from this policy"), "DeleteVehicle1", [this] { deleteVehicle(); });
    add(QStringLiteral("Apply Default Limits"), "ApplyDefaultLimits1", [this] { applyDefaultLimits(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    add(QStringLiteral("Edit Default Limits"), "EditDefaultLimits1", [this] { EditCoverageProfiles(dm(), this); });
    add(QStringLiteral("Edit Makes and Models"), "EditMakesModels1", [this] {
        EditAutoMakesAndModels(dm(), this);
    });
    menu->insertSeparator(before);

    // If the base menu has no Print1 submenu, none of the print items are added.
    if (QMenu *print = menu->findChild<QMenu *>(QStringLiteral("Print1"))) {
        auto item = [&](const QString &text, const char *name, auto slot) {
            QAction *a = print->addAction(text);
            a->setObjectName(QLatin1String(name));
            connect(a, &QAction::triggered, this, slot);
            return a;
        };
        item(QStringLiteral("Evidence of Insurance"), "mnuEvidence", [this] { PrintEvidenceOfInsurance(dm()); });
        // The ADOT item is shown only for agents whose state is AZ, and the Texas item only for
        // TX, compared trimmed and upper-cased.
        const QString state = grAgent.State.trimmed().toUpper();
        item(QStringLiteral("ADOT Card"), "mnuADOTCard", [this] { PrintArizonaCards(dm()); })
            ->setVisible(state == QLatin1String("AZ"));
        item(QStringLiteral("Texas Liability Ins. Card"), "mnuTexasCard", [this] { PrintTexasLiabilityCard(dm(), this); })
            ->setVisible(state == QLatin1String("TX"));
        QMenu *schedule = print->addMenu(QStringLiteral("Policy Coverage Report"));
        schedule->setObjectName(QStringLiteral("mnuCoverageReport"));
        // Each tag is passed unchanged to PrintAutoSchedule.
        const QList<QPair<QString, int>> selections = {
            {QStringLiteral("Active vehicles"), 10},   {QStringLiteral("Inactive vehicles"), 11},
            {QStringLiteral("Prospect vehicles"), 12}, {QStringLiteral("All vehicles"), 13},
            {QStringLiteral("Current vehicle"), 2},    {QStringLiteral("Selected vehicles"), 3},
        };
        for (const auto &[text, tag] : selections) {
            QAction *a = schedule->addAction(text);
            a->setObjectName(QStringLiteral("mnuSchedule%1").arg(tag));
            // The init-capture copies the structured binding, which C++17 lambdas cannot capture
            // directly.
            connect(a, &QAction::triggered, this, [this, tag = tag] { PrintAutoSchedule(dm(), tag); });
        }
    }
}

void AutoScreen::showEvent(QShowEvent *event)
{
    PolicyScreen::showEvent(event);
    // Later shows skip this setup, and m_shown also lets SynchronizeTabs list the vehicles from
    // now on.
    if (!m_shown) {
        m_shown = true;
        fillRatedDrivers();
        ApplyDropDownLists();
        SynchronizeTabs();
    }
}

void AutoScreen::lineActivated()
{
    fillRatedDrivers();
    refreshVehicleEditors();
}

void AutoScreen::fillRatedDrivers()
{
    // Signals are blocked while the combo is cleared and refilled, and index -1 leaves no driver
    // shown as picked.
    m_ratedDriver->blockSignals(true);
    m_ratedDriver->clear();
    m_ratedDriver->addItems(memberNames());
    m_ratedDriver->setCurrentIndex(-1);
    m_ratedDriver->blockSignals(false);
}

void AutoScreen::ratedDriverPicked(int index)
{
    // The combo index is mapped back to a member key, and a key of zero or less is ignored.
    const qint64 key = memberKeyAt(index);
    if (key <= 0)
        return;
    try {
        AutoVehicleCommands(dm()).ratedDriverChosen(key, QDate::currentDate().year());
    } catch (const std::exception &e) {
        showError(e);
    }
    refreshVehicleEditors();
    // Both binders refresh even when the command failed, so the editors show what the datasets now
    // hold.
    binder()->refresh();
}

void AutoScreen::otherDriversClick()
{
    QStringList entries;
    try {
        // Members are read only when a household row is open; otherwise the dialog opens with an
        // empty list.
        if (dm().qHousehold && dm().qHousehold->isActive() && !dm().qHousehold->isEmpty()) {
            Dataset q(dm().IBCConnection1);
            q.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME, AGE FROM FAMILYMEMBERS WHERE FK_ID = :ACCOUNT "
                                    "ORDER BY LASTNAME, FIRSTNAME"));
            q.setParam(QStringLiteral("ACCOUNT"), dm().qHousehold->field(QStringLiteral("PK_ID")).asInteger());
            q.open();
            // Each entry reads "First Last      (Age)", for example "Ann Lee      (34)". The names
            // are trimmed and the age is taken as stored.
            for (q.first(); !q.eof(); q.next())
                entries << q.field(0).asString().trimmed() + QLatin1Char(' ') + q.field(1).asString().trimmed()
                               + QStringLiteral("      (") + q.field(2).asString() + QLatin1Char(')');
        }
    } catch (const std::exception &e) {
        showError(e);
        return;
    }
    RadioOrCheckDialog dialog(mainWindow() ? mainWindow() : this);
    dialog.setWindowTitle(QStringLiteral("Select Additional Drivers."));
    dialog.Prompt->setText(QStringLiteral("Select Drivers from Members listed below:"));
    dialog.CheckBoxes->show();
    for (const QString &e : entries)
        dialog.addCheckItem(e);
    CenterFormOnMainForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList checked;
    // Checked row indexes map back into entries, which were added to the dialog in the same order.
    for (int row : dialog.checkedItems())
        checked << entries[row];
    try {
        // The drivers are passed as the same formatted lines, age suffix included.
        AutoVehicleCommands(dm()).setAdditionalDrivers(checked);
    } catch (const std::exception &e) {
        showError(e);
    }
    refreshVehicleEditors();
}

void AutoScreen::refreshVehicleEditors()
{
    if (m_vehicles)
        m_vehicles->refresh();
}

void AutoScreen::ApplyDropDownLists()
{
    try {
        PolicyScreen::ApplyDropDownLists();
        // For each combo with a topic, the shown text is saved, the items are replaced with the
        // topic's list and the text is restored, so the bound value stays visible. Signals are
        // blocked throughout.
        for (auto it = m_topics.cbegin(); it != m_topics.cend(); ++it) {
            auto *combo = qobject_cast<QComboBox *>(m_vehicleEditors.value(it.key()));
            if (!combo)
                continue;
            const QString text = combo->currentText();
            combo->blockSignals(true);
            combo->clear();
            combo->addItems(dropDownVocabularyLists().list(it.value()));
            combo->setEditText(text);
            combo->blockSignals(false);
        }
    } catch (const std::exception &e) {
        showError(e, QStringLiteral("Error message:"));
    }
}

void AutoScreen::SynchronizeTabs()
{
    // The guard stops re-entry, and while it is set the tab bar's currentChanged is ignored during
    // the rebuild.
    if (m_syncing)
        return;
    m_syncing = true;
    try {
        Dataset &veh = *dm().qVeh;
        // The vehicles are opened on demand once the policy has a row.
        if (!veh.isActive() && policies().isActive() && !policies().isEmpty())
            veh.open();
        while (m_tabs->count() > 0)
            m_tabs->removeTab(0);
        // With no vehicles, one placeholder "New Car" tab is shown and the caption is cleared.
        if (!veh.isActive() || veh.isEmpty()) {
            m_tabs->addTab(QStringLiteral("New Car"));
            m_caption->clear();
        } else if (m_shown) {
            veh.disableControls();
            // Tab n stands for the n-th row that VehicleHasTab accepts; tcAutosChange counts rows
            // by the same rule. The walk ends with the dataset back on its first row.
            for (veh.first(); !veh.eof(); veh.next()) {
                if (!VehicleHasTab(veh.field(QStringLiteral("STATUS")).asString()))
                    continue;
                m_tabs->addTab(VehicleTabCaption(veh.field(QStringLiteral("CARYEAR")).asString(),
                                                 veh.field(QStringLiteral("VEHMAKE")).asString(),
                                                 veh.field(QStringLiteral("VEHMODEL")).asString()));
            }
            veh.first();
            veh.enableControls();
            m_tabs->setCurrentIndex(0);
            m_caption->setText(m_tabs->tabText(m_tabs->currentIndex()));
        }
    } catch (const std::exception &e) {
        showError(e, QStringLiteral("Error Message:"));
    }
    // m_syncing is cleared after the catch, so a failure cannot leave tab handling switched off.
    m_syncing = false;
    refreshVehicleEditors();
}

void AutoScreen::tcAutosChange(int index)
{
    Dataset &veh = *dm().qVeh;
    // Index -1, which the bar reports when its last tab is removed, or an empty dataset ends here.
    if (index < 0 || !veh.isActive() || veh.isEmpty())
        return;
    try {
        // A pending vehicle edit is posted before the dataset moves away from its row.
        if (editing(veh))
            veh.post();
        // The n-th row that has a tab.
        int seen = -1;
        // If only rows 1 and 3 have tabs and index is 1, the counter reaches 1 on row 3, and the
        // walk stops there.
        for (veh.first(); !veh.eof(); veh.next())
            if (VehicleHasTab(veh.field(QStringLiteral("STATUS")).asString()) && ++seen == index)
                break;
        m_caption->setText(m_tabs->tabText(index));
        refreshVehicleEditors();
        if (QWidget *status = m_vehicleEditors.value(QStringLiteral("STATUS")))
            status->setFocus();
    } catch (const std::exception &e) {
        showError(e);
    }
}

void AutoScreen::UpdateVehicleTabs()
{
    if (m_tabs->count() == 0)
        return;
    // Reading the editors rather than the dataset lets the caption follow text that has not been
    // posted yet.
    const auto textOf = [this](const char *column) {
        QWidget *w = m_vehicleEditors.value(QLatin1String(column));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        return QString();
    };
    // For example "2019" + "Honda" + "Civic" gives the caption "2019 Honda Civic".
    const QString caption = textOf("CARYEAR") + QLatin1Char(' ') + textOf("VEHMAKE") + QLatin1Char(' ') + textOf("VEHMODEL");
    m_tabs->setTabText(m_tabs->currentIndex(), caption);
    m_caption->setText(caption);
    // Putting the cursor at 0 shows the start of long make and model texts.
    for (const char *column : {"VEHMAKE", "VEHMODEL"})
        if (auto *c = qobject_cast<QComboBox *>(m_vehicleEditors.value(QLatin1String(column))); c && c->lineEdit())
            c->lineEdit()->setCursorPosition(0);
}

void AutoScreen::carYearExit()
{
    auto *year = qobject_cast<QLineEdit *>(m_vehicleEditors.value(QStringLiteral("CARYEAR")));
    bool ok = false;
    // Empty or non-numeric text leaves ok false, so nothing is written, but the tab caption is
    // still updated.
    const int typed = year ? year->text().trimmed().toInt(&ok) : 0;
    if (ok) {
        const int completed = CompleteCarYear(typed, QDate::currentDate().year());
        Dataset &veh = *dm().qVeh;
        // The completed year is written only when the row's stored year differs from it, or when
        // there is no row; an empty dataset gets a new row first.
        if (!veh.isActive() || veh.isEmpty() || veh.field(QStringLiteral("CARYEAR")).asString().trimmed() != QString::number(completed)) {
            try {
                if (!editing(veh))
                    veh.isEmpty() ? veh.append() : veh.edit();
                veh.field(QStringLiteral("CARYEAR")).setAsString(QString::number(completed));
                refreshVehicleEditors();
            } catch (const std::exception &e) {
                showError(e);
            }
        }
    }
    UpdateVehicleTabs();
}

void AutoScreen::biExit()
{
    try {
        AutoVehicleCommands(dm()).bodilyInjuryLeft();
        refreshVehicleEditors();
    } catch (const std::exception &e) {
        showError(e);
    }
}

void AutoScreen::applyDefaultLimits()
{
    // Only an applied profile refreshes the editors and rebuilds the tabs, which puts the dataset
    // back on its first row.
    if (ApplyCoverageProfile(dm(), this)) {
        refreshVehicleEditors();
        SynchronizeTabs();
    }
}

void AutoScreen::biDblClick()
{
    applyDefaultLimits();
    // After the limits are applied, focus moves on to the performance combo.
    if (QWidget *performance = m_vehicleEditors.value(QStringLiteral("ISOPERFORMANCE")))
        performance->setFocus();
}

void AutoScreen::addVehicle()
{
    if (!AutoVehicleCommands(dm()).addVehicle())
        return;
    // The tabs are rebuilt, then the dataset and the bar both move to the last position. m_syncing
    // keeps tcAutosChange from walking the rows again.
    SynchronizeTabs();
    dm().qVeh->last();
    m_syncing = true;
    m_tabs->setCurrentIndex(m_tabs->count() - 1);
    m_syncing = false;
    m_caption->setText(m_tabs->tabText(m_tabs->currentIndex()));
    refreshVehicleEditors();
}

void AutoScreen::deleteVehicle()
{
    Dataset &veh = *dm().qVeh;
    if (!veh.isActive() || veh.isEmpty())
        return;
    try {
        // The tabs are rebuilt even when the delete or the refresh failed.
        veh.deleteRecord();
        veh.refresh();
    } catch (const std::exception &e) {
        showError(e);
    }
    SynchronizeTabs();
}

void AutoScreen::dePremiumDblClick()
{
    try {
        AutoVehicleCommands(dm()).sumPremiumsIntoPolicy();
    } catch (const std::exception &e) {
        showError(e);
    }
    // All three binders refresh whether or not the sum succeeded.
    nullableBinder()->refresh();
    binder()->refresh();
    refreshVehicleEditors();
}

void AutoScreen::cboStatusCloseUp()
{
    try {
        // The policy is posted first, so the STATUS read next is the value the user just chose.
        // The tabs are rebuilt only when the cascade reports a change.
        if (policyEditing())
            postPolicy();
        const QString status = policies().field(QStringLiteral("STATUS")).asString().trimmed();
        if (AutoVehicleCommands(dm()).cascadePolicyStatus(status))
            SynchronizeTabs();
    } catch (const std::exception &e) {
        showError(e);
    }
}

bool AutoScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const char *column : {"PREMIUM", "PAYMENT_AMT"})
            if (QWidget *box = editorOf(QLatin1String(column)); box && (watched == box || box->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
                dePremiumDblClick();
                return true;
            }
        // A double click on the garage ZIP looks it up, and the editors refresh only when the
        // lookup reports a change. The event is consumed either way.
        if (auto *zip = qobject_cast<QLineEdit *>(m_vehicleEditors.value(QStringLiteral("ZIP"))); zip && watched == zip) {
            try {
                if (AutoVehicleCommands(dm()).garageZipLookedUp(zip->text()))
                    refreshVehicleEditors();
            } catch (const std::exception &e) {
                showError(e);
            }
            return true;
        }
        auto *bi = qobject_cast<QComboBox *>(m_vehicleEditors.value(QStringLiteral("BI")));
        if (bi && watched == bi->lineEdit()) {
            biDblClick();
            return true;
        }
    }
    // When the model combo gains focus, qModels is loaded for the current make and the list is
    // refilled while the typed text is kept.
    if (event->type() == QEvent::FocusIn) {
        auto *model = qobject_cast<QComboBox *>(m_vehicleEditors.value(QStringLiteral("VEHMODEL")));
        auto *make = qobject_cast<QComboBox *>(m_vehicleEditors.value(QStringLiteral("VEHMAKE")));
        if (model && watched == model && make) {
            try {
                AutoReferenceLists(dm()).modelsFor(make->currentText());
                const QString text = model->currentText();
                Dataset &models = *dm().qModels;
                model->blockSignals(true);
                model->clear();
                for (models.first(); !models.eof(); models.next())
                    model->addItem(models.field(QStringLiteral("MODEL")).asString());
                model->setEditText(text);
                model->blockSignals(false);
            } catch (const std::exception &e) {
                showError(e);
            }
        }
    }
    // Every event not consumed above goes on to the base screen's filter.
    return PolicyScreen::eventFilter(watched, event);
}

} // namespace zqx
