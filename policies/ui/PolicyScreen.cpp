/*
 * Builds a policy editing screen from a PolicyScreenDescription. The constructor opens the line's
 * policy dataset and takes uses on its fee and child-grid datasets. build() then lays out a menu
 * bar, a toolbar with a navigator, a header of common fields and a tab page for each described
 * tab. Every editor is bound to a policy column through a DataBinder or, for dates, times and
 * money, a NullableEditorBinder, and is recorded by column name so later steps can find it with
 * editorOf. After layout, build() fills look-up lists from the database, vocabulary lists and user
 * captions, and these steps refresh the binder so the record's values show again after lists are
 * rebuilt.
 */
#include "policies/ui/PolicyScreen.h"

#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/DatasetUse.h"
#include "core/data/Vocabularies.h"
#include "core/ui/ComboBoxDelegate.h"
#include "core/ui/DataBinder.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/LiveSpelling.h"
#include "policies/PolicyHelpers.h"
#include "policies/ui/NullableEditors.h"
#include "policies/ui/PolicyFeeModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Builds a combo whose entries show each choice's first value and carry its second as item data;
// no entry is chosen until a binder sets one.
QComboBox *valueCombo(const QList<ValueChoice> &choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    for (const ValueChoice &c : choices)
        combo->addItem(c.first, c.second);
    combo->setCurrentIndex(-1);
    return combo;
}

// A look-up box that reloads its items just before its list opens.
class LookupCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Optional hook run each time the list is about to open, so the items reflect data changed
    // since the last opening; left empty, the box behaves as a plain combo.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

// The policy dataset is opened first because the binders and navigator built next work on it; the
// dataset uses are kept in m_uses until the screen is destroyed.
PolicyScreen::PolicyScreen(DataModule &dm, PolicyScreenDescription description, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_description(std::move(description))
{
    setObjectName(m_description.formName);
    setWindowTitle(m_description.windowTitle);
    Dataset &ds = policies();
    if (!ds.isActive())
        ds.open();
    if (Dataset *f = fees())
        m_uses.push_back(std::make_unique<DatasetUse>(f));
    // Only child-grid tabs that name a dataset member, and whose member is set in the data module,
    // get a use; the pointer-to-member is read from m_dm.
    for (const ScreenTab &tab : m_description.tabs)
        if (tab.kind == ScreenTab::ChildGrid && tab.dataset && m_dm.*tab.dataset)
            m_uses.push_back(std::make_unique<DatasetUse>(m_dm.*tab.dataset));
    build();
    resize(m_description.designSize);
}

PolicyScreen::~PolicyScreen() = default;

const PolicyLine &PolicyScreen::line() const
{
    return policyLine(m_description.line);
}

Dataset &PolicyScreen::policies() const
{
    return line().datasetOf(m_dm);
}

Dataset *PolicyScreen::fees() const
{
    // The fee dataset is a member pointer of the line; the result is null where the data module
    // holds none, and the constructor checks for that.
    return m_dm.*line().feeDataset;
}

QWidget *PolicyScreen::editorOf(const QString &column) const
{
    // Look-up upper-cases the name, so it finds only entries stored upper case: makeFieldEditor
    // and buildGroup store upper-cased keys, while buildHeader stores the column as given.
    return m_editors.value(column.toUpper());
}

QLabel *PolicyScreen::captionOf(const QString &column) const
{
    return m_captions.value(column.toUpper());
}

void PolicyScreen::build()
{
    m_binder = new DataBinder(policies(), this);
    m_nullable = new NullableEditorBinder(policies(), this);
    // Gives the nullable binder editPolicy to call when it needs the current policy row ready for
    // editing.
    m_nullable->ensureRow = [this] { editPolicy(); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 0, 2, 2);
    outer->setSpacing(2);
    m_menuBar = new QMenuBar(this);
    // Shown inside the screen on every platform, including those with a global menu bar.
    m_menuBar->setNativeMenuBar(false);
    outer->addWidget(m_menuBar);

    // Toolbar: navigator, count panel, the carrier and forms buttons.
    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    auto *tb = new QHBoxLayout(toolbar);
    tb->setContentsMargins(0, 0, 0, 0);
    m_navigator = new DatasetNavigator(policies(),
                                       DatasetNavigator::Moves | DatasetNavigator::Insert | DatasetNavigator::Delete
                                           | DatasetNavigator::Post | DatasetNavigator::Refresh,
                                       toolbar);
    m_navigator->setObjectName(QStringLiteral("nav") + m_description.prefix);
    // The value being typed is part of the post.
    connect(m_navigator->button(DatasetNavigator::Post), &QToolButton::pressed, this, [this] { focusLandingField(); });
    tb->addWidget(m_navigator);
    m_countPanel = new QLabel(toolbar);
    m_countPanel->setObjectName(QStringLiteral("pnlPolCounts"));
    m_countPanel->setMinimumWidth(130);
    m_countPanel->setFrameShape(QFrame::StyledPanel);
    tb->addWidget(m_countPanel);
    auto *textPanel = new QLabel(toolbar);
    textPanel->setObjectName(QStringLiteral("pnlToolBarText"));
    tb->addWidget(textPanel, 1);
    // Financial lines get neither the carrier list button nor the carrier website button.
    if (!line().isFinancial()) {
        auto *carrierList = new QToolButton(toolbar);
        carrierList->setObjectName(QStringLiteral("btnCarrierList"));
        carrierList->setText(QStringLiteral("Carriers"));
        carrierList->setToolTip(QStringLiteral("Edit Master Carrier List"));
        connect(carrierList, &QToolButton::clicked, this, &PolicyScreen::btnCarrierListClick);
        tb->addWidget(carrierList);
        auto *site = new QToolButton(toolbar);
        site->setObjectName(QStringLiteral("btnCCarrierURL"));
        site->setText(QStringLiteral("Web"));
        site->setToolTip(QStringLiteral("Open Carrier's website"));
        connect(site, &QToolButton::clicked, this, &PolicyScreen::btnCCarrierURLClick);
        tb->addWidget(site);
    }
    // A one-pixel field that takes focus only by click or from code; it gives focus a place to go
    // away from the editors.
    m_landing = new QLineEdit(toolbar);
    m_landing->setObjectName(QStringLiteral("lz") + m_description.prefix);
    m_landing->setFixedWidth(1);
    m_landing->setFocusPolicy(Qt::ClickFocus);
    tb->addWidget(m_landing);
    outer->addWidget(toolbar);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    QWidget *header = buildHeader();
    header->setParent(splitter);
    splitter->addWidget(header);
    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    for (const ScreenTab &tab : m_description.tabs) {
        QWidget *page = buildTab(tab);
        page->setObjectName(tab.objectName);
        m_pages->addTab(page, tab.caption);
    }
    m_pages->setMinimumHeight(140);
    splitter->addWidget(m_pages);
    // The header keeps its size when the screen grows, the tab pages take all extra height, and
    // neither pane can be collapsed to nothing.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    outer->addWidget(splitter, 1);

    // These steps need every editor in m_editors, so they run after the header and tabs are built;
    // tab 0 is selected last.
    buildMenu();
    fillLookups();
    ApplyDropDownLists();
    applyCarrierListStyle();
    applyUserCaptions();
    m_pages->setCurrentIndex(0);

    // Hooks that need particular editors are attached only if the description produced them; a
    // missing column simply skips its hook.
    if (auto *status = qobject_cast<QComboBox *>(editorOf(QStringLiteral("STATUS"))))
        connect(status, &QComboBox::activated, this, [this] { cboStatusPropertiesChange(); });
    if (auto *premium = qobject_cast<MoneyEdit *>(editorOf(QStringLiteral("PREMIUM"))))
        premium->rejected = [this](const QString &t) { return premiumRejected(t); };
    if (auto *polName = qobject_cast<QComboBox *>(editorOf(QStringLiteral("POLICYNAME"))))
        polName->installEventFilter(this);
    // Every recorded editor, including the hidden combo behind a radio group, is filtered by the
    // screen's eventFilter; for editable combos the inner line edit is filtered too, because key
    // and mouse events reach it rather than the combo.
    for (QWidget *w : std::as_const(m_editors)) {
        // Long list entries do not widen the screen; the box shows what fits.
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(6);
        }
        w->installEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    // On non-financial screens these five editors accept drops, and their drop events reach the
    // screen's event filter installed above.
    const QStringList dropTargets = {QStringLiteral("POLNUM"), QStringLiteral("EFFECTIVE"), QStringLiteral("RENEWAL"),
                                     QStringLiteral("CANCEL"), QStringLiteral("PREMIUM")};
    if (!line().isFinancial())
        for (const QString &c : dropTargets)
            if (QWidget *w = editorOf(c))
                w->setAcceptDrops(true);
}

// Creates the editor for one described field, binds it to its column and records it under the
// upper-cased column. The returned widget is what the caller places in the grid; for a radio group
// that is the row of buttons rather than the bound combo.
QWidget *PolicyScreen::makeFieldEditor(const ScreenField &field, QWidget *parent)
{
    QWidget *editor = nullptr;
    switch (field.kind) {
    case ScreenField::Text: {
        auto *e = new QLineEdit(parent);
        m_binder->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Memo: {
        auto *e = new QPlainTextEdit(parent);
        e->setTabChangesFocus(true);
        e->setMinimumHeight(36);
        e->setMaximumHeight(60);
        m_binder->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Date: {
        auto *e = new NullableDateEdit(parent);
        m_nullable->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Money:
    case ScreenField::WholeMoney:
    case ScreenField::ReadOnlyMoney: {
        auto *e = new MoneyEdit(parent);
        // WholeMoney differs from Money only in whole-dollar entry; ReadOnlyMoney is not
        // whole-dollar but can be neither focused nor changed.
        e->setWholeDollars(field.kind == ScreenField::WholeMoney);
        if (field.kind == ScreenField::ReadOnlyMoney) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        m_nullable->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Flag: {
        auto *e = new QCheckBox(field.caption, parent);
        m_binder->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Choice:
    case ScreenField::Vocabulary:
    case ScreenField::Member: {
        auto *e = new QComboBox(parent);
        // With NoInsert, typed text goes to the column through the binder but never becomes a list
        // entry. Only Choice boxes get their items here; Vocabulary boxes are filled by
        // ApplyDropDownLists and Member boxes by fillMemberNames.
        e->setEditable(true);
        e->setInsertPolicy(QComboBox::NoInsert);
        if (field.kind == ScreenField::Choice)
            e->addItems(field.items);
        e->setCurrentIndex(-1);
        m_binder->bind(e, field.column);
        if (field.kind == ScreenField::Member) {
            // Tags the box as a member list through a dynamic property, then fills it with the
            // account's members.
            e->setProperty("members", true);
            fillMemberNames(e);
        }
        editor = e;
        break;
    }
    case ScreenField::Values: {
        auto *e = valueCombo(field.values, parent);
        m_binder->bind(e, field.column);
        editor = e;
        break;
    }
    case ScreenField::Radio: {
        // A radio group stores its choice at once, as a combo would; a
        // hidden combo carries the binding.
        auto *box = new QWidget(parent);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto *carrier = valueCombo(field.values, box);
        carrier->hide();
        carrier->setObjectName(field.objectName + QStringLiteral("Value"));
        auto *group = new QButtonGroup(box);
        // Button ids equal list positions, so button i stands for the carrier's entry i.
        for (int i = 0; i < field.values.size(); ++i) {
            auto *radio = new QRadioButton(field.values[i].first, box);
            radio->setObjectName(field.objectName + QString::number(i));
            group->addButton(radio, i);
            row->addWidget(radio);
        }
        row->addStretch(1);
        m_binder->bind(carrier, field.column);
        const auto sync = [carrier, group] {
            // With no value (index -1) the first button is checked, so a blank record shows the
            // first choice selected. Example: three values and a carrier at -1 check button 0.
            QAbstractButton *b = group->button(carrier->currentIndex() < 0 ? 0 : carrier->currentIndex());
            if (b)
                b->setChecked(true);
        };
        connect(carrier, &QComboBox::currentIndexChanged, box, sync);
        // A click on the choice already held while the record is in edit does nothing. Otherwise
        // the carrier moves to the clicked entry and activated is emitted by hand, because
        // setCurrentIndex emits only currentIndexChanged and activated marks a user choice.
        connect(group, &QButtonGroup::idClicked, this, [this, carrier](int id) {
            if (carrier->currentIndex() == id && policyEditing())
                return;
            carrier->setCurrentIndex(id);
            Q_EMIT carrier->activated(id);
        });
        sync();
        // The hidden carrier, not the visible box, is what editorOf returns for this column.
        m_editors.insert(field.column.toUpper(), carrier);
        box->setObjectName(field.objectName);
        return box;
    }
    }
    editor->setObjectName(field.objectName);
    m_editors.insert(field.column.toUpper(), editor);
    return editor;
}

// Lays out the line's common header fields in a grid of label and editor pairs, headerColumns
// pairs wide, then places the flag row and the description's own groups below it.
QWidget *PolicyScreen::buildHeader()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlBkGrnd"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 2, 4, 2);
    v->setSpacing(2);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QList<HeaderField> fields = CommonHeaderFields(line());
    // At least one pair per row, so a zero or negative headerColumns still lays out one column.
    const int pairs = qMax(1, m_description.headerColumns);
    int slot = 0;
    QWidget *flagRow = nullptr;
    for (const HeaderField &f : fields) {
        QWidget *editor = nullptr;
        switch (f.editor) {
        case HeaderEditor::Status: editor = valueCombo(StatusChoices(), panel); break;
        case HeaderEditor::Text: editor = new QLineEdit(panel); break;
        case HeaderEditor::Date: editor = new NullableDateEdit(panel); break;
        case HeaderEditor::Time: editor = new NullableTimeEdit(panel); break;
        case HeaderEditor::Money: editor = new MoneyEdit(panel); break;
        case HeaderEditor::Billing: {
            auto *c = new QComboBox(panel);
            c->addItems({QStringLiteral("Direct"), QStringLiteral("Agent")});
            c->setCurrentIndex(-1);
            editor = c;
            break;
        }
        case HeaderEditor::BusinessType: editor = valueCombo(BusinessTypeChoices(), panel); break;
        case HeaderEditor::Term:
            editor = valueCombo(PolicyTermChoices(line()), panel);
            editor->setToolTip(QStringLiteral("Renewal Period in Months"));
            break;
        case HeaderEditor::PaymentMode: editor = valueCombo(PaymentModeChoices(), panel); break;
        case HeaderEditor::Producer:
        case HeaderEditor::Carrier:
        case HeaderEditor::PolicyName:
        case HeaderEditor::Broker: {
            auto *c = new LookupCombo(panel);
            if (f.editor == HeaderEditor::PolicyName)
                c->beforePopup = [this] { cboPolNamePropertiesInitPopup(); };
            // Every look-up box but the producer accepts typed text.
            c->setEditable(f.editor != HeaderEditor::Producer);
            c->setInsertPolicy(QComboBox::NoInsert);
            if (f.editor == HeaderEditor::Carrier)
                c->setToolTip(QStringLiteral("Gloab Button goes to the carrier's website."));
            editor = c;
            break;
        }
        // The flag takes no grid slot: it goes with an information button in a row below the grid,
        // and continue skips the label and slot code.
        case HeaderEditor::Flag: {
            flagRow = new QWidget(panel);
            auto *h = new QHBoxLayout(flagRow);
            h->setContentsMargins(0, 0, 0, 0);
            auto *check = new QCheckBox(f.caption, flagRow);
            check->setObjectName(f.objectName);
            m_binder->bind(check, f.column);
            m_editors.insert(f.column, check);
            auto *info = new QPushButton(QStringLiteral("Click here for information."), flagRow);
            info->setObjectName(QStringLiteral("btnRenewInfo"));
            info->setFlat(true);
            connect(info, &QPushButton::clicked, this, &PolicyScreen::btnRenewInfoClick);
            h->addWidget(check);
            h->addWidget(info);
            h->addStretch(1);
            continue;
        }
        }
        editor->setObjectName(f.objectName);
        // Dates, times and money are bound through the nullable binder; combos and line edits go
        // through the plain binder.
        if (auto *d = qobject_cast<NullableDateEdit *>(editor))
            m_nullable->bind(d, f.column);
        else if (auto *t = qobject_cast<NullableTimeEdit *>(editor))
            m_nullable->bind(t, f.column);
        else if (auto *m = qobject_cast<MoneyEdit *>(editor))
            m_nullable->bind(m, f.column);
        else if (auto *c = qobject_cast<QComboBox *>(editor))
            m_binder->bind(c, f.column);
        else if (auto *e = qobject_cast<QLineEdit *>(editor))
            m_binder->bind(e, f.column);
        m_editors.insert(f.column, editor);
        // A description may rename a header caption by column; otherwise the field's own caption
        // is used.
        const QString caption = m_description.captionOverrides.value(f.column, f.caption);
        auto *label = new QLabel(caption, panel);
        label->setObjectName(QStringLiteral("lbl") + f.objectName);
        label->setBuddy(editor);
        m_captions.insert(f.column, label);
        // Slots fill row by row. Example: with three pairs, slot 4 goes to row 1, with its label
        // in grid column 2 and its editor in column 3.
        const int row = slot / pairs;
        const int col = (slot % pairs) * 2;
        grid->addWidget(label, row, col);
        grid->addWidget(editor, row, col + 1);
        ++slot;
    }
    // Only the editor columns (odd) stretch, so labels keep their width.
    for (int c = 0; c < pairs; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    v->addLayout(grid);
    if (flagRow)
        v->addWidget(flagRow);
    QHBoxLayout *row = nullptr;
    for (const ScreenGroup &group : m_description.ownGroups) {
        // A group starts a new row unless it asks to sit beside the previous one; its columns
        // value is also its stretch share in that row.
        if (!row || !group.besidePrevious) {
            row = new QHBoxLayout;
            v->addLayout(row);
        }
        row->addWidget(buildGroup(group), group.columns);
    }
    v->addStretch(1);
    return panel;
}

// Builds one group as a titled QGroupBox or an untitled plain widget, with its fields laid out in
// label and editor pairs as in the header.
QWidget *PolicyScreen::buildGroup(const ScreenGroup &group)
{
    QWidget *box = group.title.isEmpty() ? new QWidget : new QGroupBox(group.title);
    auto *grid = new QGridLayout(box);
    // Untitled groups get no top margin, as there is no frame title to clear.
    grid->setContentsMargins(4, group.title.isEmpty() ? 0 : 2, 4, 2);
    grid->setVerticalSpacing(2);
    int slot = 0;
    const int pairs = qMax(1, group.columns);
    for (const ScreenField &f : group.fields) {
        QWidget *editor = makeFieldEditor(f, box);
        const int row = slot / pairs;
        const int col = (slot % pairs) * 2;
        // A flag carries its caption in the check box, so it spans both the label and editor
        // columns.
        if (f.kind == ScreenField::Flag) {
            grid->addWidget(editor, row, col, 1, 2);
        } else {
            auto *label = new QLabel(f.caption, box);
            label->setObjectName(QStringLiteral("lbl") + f.objectName);
            label->setBuddy(editor);
            m_captions.insert(f.column.toUpper(), label);
            // Memo labels align with the top of the taller text box.
            grid->addWidget(label, row, col, f.kind == ScreenField::Memo ? Qt::AlignTop : Qt::Alignment());
            grid->addWidget(editor, row, col + 1);
        }
        ++slot;
    }
    for (int c = 0; c < pairs; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    return box;
}

// Fills the line's menu; financial lines get shorter wordings.
void PolicyScreen::buildMenu()
{
    m_menu = m_menuBar->addMenu(m_description.menuTitle);
    m_menu->setObjectName(QStringLiteral("mnu") + m_description.prefix);
    const bool fin = line().isFinancial();
    // Shortcuts are added to the screen itself with WidgetWithChildrenShortcut, so they fire only
    // while focus is inside this screen. A null slot leaves the action unconnected for the caller
    // to wire.
    auto add = [this](const QString &text, const char *name, void (PolicyScreen::*slot)(), const QKeySequence &keys = {}) {
        QAction *a = m_menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(fin ? QStringLiteral("&New") : QStringLiteral("&New Policy"), "NewPolicy1", &PolicyScreen::NewPolicy1Click);
    // The line's undelete action name is used when it is non-empty, else a shared fallback name.
    m_undelete = add(fin ? QStringLiteral("Manage Deleted Records") : QStringLiteral("Manage Deleted Policies"),
                     line().undeleteMenu[0] ? line().undeleteMenu : "mnuFinUndeletePolicy",
                     &PolicyScreen::mnuUndeletePolicyClick);
    add(fin ? QStringLiteral("&Reassign to a different account") : QStringLiteral("&Reassign Policy to a different account"),
        "MovetonewAccount1", &PolicyScreen::MovetonewAccount1Click);
    // The rewrite copy action is offered only where the description lists copy words.
    if (!m_description.copyWords.isEmpty())
        add(QStringLiteral("Rewrite:-- Copy this policy"), "RewriteCopythispolicy1", &PolicyScreen::RewriteCopythispolicy1Click);
    add(QStringLiteral("&Save Changes"), "Save1", &PolicyScreen::Save1Click);
    m_menu->addSeparator();
    // An ACORD table gives a Print submenu; failing that, a print message gives a single Print
    // action. Both end in AcordForm1Click, and a line with neither has no print entry.
    if (!m_description.acordTable.isEmpty()) {
        QMenu *print = m_menu->addMenu(QStringLiteral("&Print"));
        print->setObjectName(QStringLiteral("Print1"));
        QAction *acord = print->addAction(QStringLiteral("ACORD Forms"));
        acord->setObjectName(QStringLiteral("AcordForm1"));
        connect(acord, &QAction::triggered, this, &PolicyScreen::AcordForm1Click);
    } else if (!m_description.printMessage.isEmpty()) {
        QAction *print = m_menu->addAction(QStringLiteral("Print"));
        print->setObjectName(QStringLiteral("Print1"));
        connect(print, &QAction::triggered, this, [this] { AcordForm1Click(); });
    }
    m_menu->addSeparator();
    add(QStringLiteral("&Close"), "Close1", nullptr);
    // The close action was just added, so it is the menu's last action. It closes the hosting
    // sub-window when there is one, taking the frame too; otherwise it closes the widget itself.
    connect(m_menu->actions().last(), &QAction::triggered, this, [this] {
        if (m_subWindow)
            m_subWindow->close();
        else
            close();
    });
}

// Reloads the producer, carrier and broker look-up lists from the database, then refreshes the
// binder so each box shows the record's value again.
void PolicyScreen::fillLookups()
{
    const auto fill = [this](const QString &column, const QString &sql, bool withKey) {
        auto *combo = qobject_cast<QComboBox *>(editorOf(column));
        if (!combo)
            return;
        Dataset q(m_dm.IBCConnection1);
        q.setSql(sql);
        // A failed query leaves the box as it was.
        try {
            q.open();
        } catch (const std::exception &) {
            return;
        }
        const QString keep = combo->currentText();
        // Signals are blocked while the list is replaced, so the binder sees no edits from the
        // clear and refill.
        combo->blockSignals(true);
        combo->clear();
        for (q.first(); !q.eof(); q.next()) {
            const QString key = q.field(0).asString().trimmed();
            // Keyed boxes show the key and name and store the key as item data. Example: key 12
            // with name Smith gives the text 12, two spaces, Smith, with data 12.
            if (withKey)
                combo->addItem(key + QStringLiteral("  ") + q.field(1).asString().trimmed(), key);
            else
                combo->addItem(key);
        }
        combo->setCurrentIndex(-1);
        combo->blockSignals(false);
        // Typed text that is not a list entry survives on editable boxes; a non-editable box such
        // as the producer stays blank until the binder refresh.
        if (combo->isEditable())
            combo->setEditText(keep);
    };
    const QString producers = QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME FROM PRODUCERS ORDER BY PK_PRODUCERS");
    fill(QStringLiteral("PRODUCER"), producers, true);
    // Both producer boxes share one query and show the same list.
    fill(QStringLiteral("PRODUCER_SHARE"), producers, true);
    fill(QStringLiteral("CARRIER"), QStringLiteral("SELECT DISTINCT CARRIER FROM CARRIERS WHERE CARRIER IS NOT NULL ORDER BY CARRIER"), false);
    fill(QStringLiteral("BROKERNAME"), QStringLiteral("SELECT DISTINCT COMPANYNAME FROM BROKERLIST WHERE COMPANYNAME IS NOT NULL ORDER BY COMPANYNAME"), false);
    m_binder->refresh();
}

// Vocabulary fields name their list by the first of their items; each such box is refilled from
// the shared vocabulary lists and keeps its current text.
void PolicyScreen::ApplyDropDownLists()
{
    const auto apply = [this](const ScreenField &f) {
        if (f.kind != ScreenField::Vocabulary || f.items.isEmpty())
            return;
        auto *combo = qobject_cast<QComboBox *>(editorOf(f.column));
        if (!combo)
            return;
        const QString text = combo->currentText();
        combo->blockSignals(true);
        combo->clear();
        combo->addItems(dropDownVocabularyLists().list(f.items.first()));
        combo->setEditText(text);
        combo->blockSignals(false);
    };
    // Header groups and every tab's groups are covered.
    for (const ScreenGroup &g : m_description.ownGroups)
        for (const ScreenField &f : g.fields)
            apply(f);
    for (const ScreenTab &t : m_description.tabs)
        for (const ScreenGroup &g : t.groups)
            for (const ScreenField &f : g.fields)
                apply(f);
}

void PolicyScreen::applyCarrierListStyle()
{
    auto *carrier = qobject_cast<QComboBox *>(editorOf(QStringLiteral("CARRIER")));
    if (!carrier)
        return;
    // From the cut-over on, only a carrier of the master list can be chosen.
    const bool fixed = Session.CarrierListCutoverDate.isValid() && QDate::currentDate() > Session.CarrierListCutoverDate;
    carrier->setEditable(!fixed);
    // The line edit exists only while the box is editable, so the filter is attached after the
    // switch.
    if (carrier->lineEdit())
        carrier->lineEdit()->installEventFilter(this);
    m_binder->refresh();
}

void PolicyScreen::applyUserCaptions()
{
    // m_ud1 is the gate for all four caption widgets; when it is set, m_ud2 to m_ud4 must be set
    // too.
    if (!m_ud1)
        return;
    const PolicyUserDefinedCaptions captions = GetPolicyUserDefinedCaptions(m_description.userCaptionType);
    m_ud1->setText(captions.Check1);
    m_ud2->setText(captions.Check2);
    m_ud3->setText(captions.Text1);
    m_ud4->setText(captions.Text2);
}

// Returns the current account's members as first and last name, sorted by last then first, and
// fills m_memberKeys with their keys in the same order. With no active, non-empty account, both
// are empty; a failed query leaves what was read so far.
QStringList PolicyScreen::memberNames() const
{
    QStringList names;
    const Dataset *account = m_dm.qHousehold;
    if (!account || !account->isActive() || account->isEmpty()) {
        m_memberKeys.clear();
        return names;
    }
    Dataset q(m_dm.IBCConnection1);
    q.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME, PK_ID FROM FAMILYMEMBERS WHERE FK_ID = :ACCOUNT "
                            "ORDER BY LASTNAME, FIRSTNAME"));
    q.setParam(QStringLiteral("ACCOUNT"), account->field(QStringLiteral("PK_ID")).asInteger());
    m_memberKeys.clear();
    try {
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // Each part is trimmed and so is the joined name, so a missing first name leaves only
            // the last name with no leading space.
            names << (q.field(0).asString().trimmed() + QLatin1Char(' ') + q.field(1).asString().trimmed()).trimmed();
            m_memberKeys << q.field(2).asInteger();
        }
    } catch (const std::exception &) {
    }
    return names;
}

// Replaces a member box's entries in memberNames order, so entry i matches m_memberKeys[i]. It
// keeps the typed text with no entry selected, then refreshes the binder so the record's value is
// shown again.
void PolicyScreen::fillMemberNames(QComboBox *combo)
{
    if (!combo)
        return;
    const QString text = combo->currentText();
    combo->blockSignals(true);
    combo->clear();
    combo->addItems(memberNames());
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    combo->blockSignals(false);
    m_binder->refresh();
}

} // namespace zqx
