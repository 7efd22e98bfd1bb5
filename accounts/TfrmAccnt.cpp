/*
 * Builds and runs the account screen. A header row of account fields and a top tab bar sit above a
 * vertical splitter; the splitter holds the account block (names, address, phones, policy
 * counters, birthdays, calendar) over a bottom tab widget. Controls bind to qHousehold through a
 * DataBinder, and RowObserver keeps the unbound ones (account number, counters, review colour) in
 * step with the current row. Choosing a top tab other than Clear lifts that bottom tab's panel
 * into the host beside the account block and hides its bottom tab; RestoreBottomTabsParents puts
 * every panel back. CreateAccountScreen makes the single screen through the opener's factory and
 * connects the main window's hooks to it through frmAccnt.
 */
#include "accounts/TfrmAccnt.h"

#include "accounts/AccountEmail.h"
#include "accounts/AccountScreenRules.h"
#include "accounts/AccountScreenView.h"
#include "accounts/MemberEmailButton.h"
#include "accounts/MembersTab.h"
#include "accounts/ActivityLogTab.h"
#include "accounts/ClaimsTab.h"
#include "accounts/CommentsTab.h"
#include "accounts/AccountTasksTab.h"
#include "accounts/EmailTab.h"
#include "accounts/PremFinanceTab.h"
#include "accounts/UserFieldsTab.h"
#include "accounts/PolicySummaryGrid.h"
#include "core/DataModule.h"
#include "core/DataServices.h"
#include "core/Dataset.h"
#include "core/DatasetModel.h"
#include "core/DatasetObserver.h"
#include "core/MessageService.h"
#include "core/PolicyHelpers.h"
#include "core/PolicyUndelete.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "core/TaskHelpers.h"
#include "core/TraceLog.h"
#include "core/Vocabularies.h"
#include "core/services/AccountingServices.h"
#include "core/services/FeatureNotAvailable.h"
#include "core/services/PolicyServices.h"
#include "core/ui/DataBinder.h"
#include "core/ui/GridSettings.h"
#include "shell/MainForm.h"
#include "shell/MainStatusBar.h"
#include "shell/ScreenOpener.h"
#include "shell/TdlgTipForm.h"
#include "shell/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace zqx::accounts {

// The single account screen. As a QPointer it turns null once the widget is destroyed, which is
// why every main-window hook below checks it before use.
QPointer<TfrmAccnt> frmAccnt;

namespace {

// The registry section under which all of this screen's run-time options (sizes, top tab, calendar
// choice) are read and written.
const QString Options = QString::fromLatin1(RunTimeOptions);

// The counters of the "Policy Count" group: heading, the account columns'
// stem ("S" + stem + status) and the auto labels' own names.
struct CountLine
{
    const char *heading;
    const char *stem;
};
// Each line makes three columns and labels. For example, Fire gives the columns SFIREA, SFIREP and
// SFIREI and the labels lblSFIREA and so on; Auto's labels are named lblAA, lblAP and lblAI
// instead.
constexpr CountLine kCountLines[] = {
    {"Auto", "AUTO"}, {"Fire", "FIRE"}, {"Life", "LIFE"}, {"Boat", "BOAT"},   {"EQ", "QUAKE"}, {"Com", "COM"},
    {"WC", "WORK"},   {"Fld", "FLOOD"}, {"Hlth", "HEALTH"}, {"Surp", "SURP"}, {"Umb", "UMB"},  {"Fin", "FIN"},
};
// The statuses in the order of the count grid's rows 1 to 3.
constexpr char kCountStatuses[] = {'A', 'P', 'I'};

// The colours of the three statuses, shared with the policy summary.
QColor statusColour(char status)
{
    // Any status other than A or P, such as I, is drawn in black.
    switch (status) {
    case 'A':
        return QColor(Qt::darkBlue);
    case 'P':
        return QColor(Qt::red);
    default:
        return QColor(Qt::black);
    }
}

// The bottom tabs in page order: object name, caption, the panel that the
// top tab set can move, and the feature its panel stands for.
struct BottomTab
{
    const char *sheet;
    const char *caption;
    const char *panel;
    const char *feature;
};
// The order is the page order: entry i becomes page i. Every entry after the first has a panel and
// is stored in m_bottomPanels at i - 1, which the top tab logic relies on.
constexpr BottomTab kBottomTabs[] = {
    {"TabSheet1", "Policy &Summary", "", ""},
    {"TabSheet2", "&Members", "pnlMembers", "The members tab"},
    {"TabSheet3", "&Comments", "pnlComments", "The comments tab"},
    {"TabSheet4", "Claim &History", "pnlClaims", "The claim history tab"},
    {"TabSheet5", "&User Fields", "pnlUserFields", "The user fields tab"},
    {"TabSheet6", "Pe&nding", "pnlPending", "The task tab"},
    {"TabSheet8", "Activity &Log", "pnlActivityLog", "The activity log tab"},
    {"TabSheet7", "Prem. Finance", "pnlPremFinance", "The premium finance tab"},
    {"TabSheet9", "Email", "pnlEmail", "The e-mail tab"},
};

// Index 0 is Clear. Index n from 1 up names the same tab as bottom page n and selects
// m_bottomPanels[n - 1], so this list must keep the order of kBottomTabs.
constexpr const char *kTopTabs[] = {"Clear", "Members", "Comments", "Claim History", "User Fields",
                                    "Pending", "Activity Log", "Prem. Finance", "Email"};

// The right single quotation mark that replaces a typed straight apostrophe.
const QChar TypographicApostrophe(0x2019);

// A missing value, or one that does not convert to an integer (such as "abc"), gives nullopt, so
// callers fall back to their defaults.
std::optional<int> runTimeInteger(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, Options, name, value);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return number;
}

// Base and Text colour edit fields; Button and ButtonText colour a combo box's face. Setting all
// four lets one helper serve both kinds of control.
void setColours(QWidget *w, const QColor &base, const QColor &text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, text);
    w->setPalette(p);
}

// The buddy makes the label's mnemonic move focus to that field; a null buddy, as for "Account
// #:", leaves the label plain.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Keeps the controls that are not bound to a field (account number, policy
// counters, review colours) with the current row.
class TfrmAccnt::RowObserver : public DatasetObserver
{
public:
    // The observer only forwards to refreshRowControls; the screen must outlive its registration,
    // which the destructor ends.
    explicit RowObserver(TfrmAccnt &screen) : m_screen(screen) {}
    void datasetReset(Dataset &) override { m_screen.refreshRowControls(); }
    void currentChanged(Dataset &) override { m_screen.refreshRowControls(); }
    // A change to some other row does not touch the shown controls, so only the current row
    // triggers a refresh.
    void rowChanged(Dataset &ds, int row) override
    {
        if (row == ds.currentRow())
            m_screen.refreshRowControls();
    }

private:
    TfrmAccnt &m_screen;
};

// today is a replaceable clock; every date rule on the screen calls it rather than the system
// date, so a test can set its own day.
TfrmAccnt::TfrmAccnt(TDM &dm, TMainForm *mainForm, shell::ScreenOpener *screenOpener, QWidget *parent)
    : QWidget(parent)
    , today([] { return QDate::currentDate(); })
    , m_dm(dm)
    , m_main(mainForm)
    , m_opener(screenOpener)
{
    m_mainAlive = mainForm;
    m_openerAlive = screenOpener;
    WriteLog(QStringLiteral("Account Screen: creating."));
    setStatus5(QStringLiteral("Creating Account Screen"));
    setObjectName(QStringLiteral("frmAccnt"));
    setWindowTitle(QStringLiteral("Account Screen: Showing \"A\", \"I\", and \"P\" STATUS"));
    QFont f = font();
    f.setPointSize(9);
    setFont(f);

    // Both run by themselves at every day's first start: until their windows
    // exist, a message each morning would only be noise, so the trace says it.
    showRenewals = [] {
        if (!hasAccountingServices()) {
            WriteLog(QStringLiteral("Account Screen: daily maintenance due; ") + NotAvailableText(QStringLiteral("Automatic data maintenance")));
            return;
        }
        bool stop = false;
        accountingServices().showRenewals(stop);
    };
    // The default only logs; CreateAccountScreen replaces it with the shell's tip of the day once
    // the screen exists.
    showTipOfTheDay = [] { WriteLog(QStringLiteral("Account Screen: ") + NotAvailableText(QStringLiteral("The tip of the day"))); };

    // Order matters below: each build step creates the members the following steps add to layouts
    // or parent to.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);
    // buildHeader creates pnlTopCommonFields, so it must run before the panel is added.
    buildHeader();
    column->addWidget(pnlTopCommonFields);
    TabSetTop = new QTabBar(this);
    TabSetTop->setObjectName(QStringLiteral("TabSetTop"));
    TabSetTop->setDrawBase(false);
    TabSetTop->setExpanding(false);
    TabSetTop->setUsesScrollButtons(true);
    QFont tabFont = TabSetTop->font();
    tabFont.setPointSize(8);
    TabSetTop->setFont(tabFont);
    // The top bar's indices line up with the bottom pages, as kTopTabs notes.
    for (const char *tab : kTopTabs)
        TabSetTop->addTab(QLatin1String(tab));
    column->addWidget(TabSetTop);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    // Neither pane can be dragged down to nothing.
    cxSplitter1->setChildrenCollapsible(false);
    pnlMain = new QWidget(cxSplitter1);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAutoFillBackground(true);
    auto *mainRow = new QHBoxLayout(pnlMain);
    mainRow->setContentsMargins(0, 0, 0, 0);
    // buildAccountBlock parents its container to pnlMain, so pnlMain must exist first.
    buildAccountBlock();
    mainRow->addWidget(pnlAccountInfoContainer, 0);
    pnlAccntSubContainer = new QWidget(pnlMain);
    pnlAccntSubContainer->setObjectName(QStringLiteral("pnlAccntSubContainer"));
    pnlAccntSubContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pnlAccntSubContainer->setMinimumWidth(0);
    auto *hostLayout = new QVBoxLayout(pnlAccntSubContainer);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    lblTabInstructions = new QLabel(QStringLiteral("Tabs (above) show info here.\r\n\r\nUse with stretched Account "
                                                   "Screen.\r\n\r\nClick \"Clear\" for original format."),
                                    pnlAccntSubContainer);
    lblTabInstructions->setObjectName(QStringLiteral("lblTabInstructions"));
    lblTabInstructions->setWordWrap(true);
    lblTabInstructions->setAlignment(Qt::AlignCenter);
    // The tab host only takes the room a stretched screen gives it.
    lblTabInstructions->setMinimumWidth(1);
    hostLayout->addWidget(lblTabInstructions);
    // The host takes all spare width while the account block keeps its preferred width.
    mainRow->addWidget(pnlAccntSubContainer, 1);
    // Resize events of the host decide whether the instructions are shown.
    pnlAccntSubContainer->installEventFilter(this);
    // buildBottomTabs parents PageControl1 to the splitter and fills m_bottomPanels, which
    // TabSetTopClick needs later.
    buildBottomTabs();
    cxSplitter1->addWidget(pnlMain);
    cxSplitter1->addWidget(PageControl1);
    // The account pane keeps its height; the bottom tabs take any extra.
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);
    // Handle 1 is the one between the two panes.
    cxSplitter1->handle(1)->setToolTip(QStringLiteral("Use mouse to reposition, or click to expand/contract."));
    column->addWidget(cxSplitter1, 1);
    // The live accounts' colour, which the deleted accounts' red replaces.
    setMainPanelColour(TMainForm::livePanelColour());

    // Takes the focus so that no data control is in edit when the screen
    // becomes active; one pixel wide, out of the way.
    LZ = new QLineEdit(this);
    // LZ gets focus in FormActivate and updateTotalActivePolicies.
    LZ->setObjectName(QStringLiteral("LZ"));
    LZ->setFixedSize(1, 1);
    LZ->move(0, 0);
    LZ->setFrame(false);

    // The binder edits qHousehold's current row; bindFields maps each control to its column.
    m_binder = new DataBinder(*m_dm.qHousehold, this);
    bindFields();
    connectFieldRules();
    m_observer = std::make_unique<RowObserver>(*this);
    // The observer is registered after binding, so the first refresh finds every control in place.
    m_dm.qHousehold->addObserver(m_observer.get());
    // The destructor unregisters the observer only while this is still set.
    m_accountAlive = m_dm.qHousehold;

    // A change of the top tab moves the matching panel; FormPaint and resizeEvent also call
    // TabSetTopClick directly.
    connect(TabSetTop, &QTabBar::currentChanged, this, &TfrmAccnt::TabSetTopClick);
    // A click outside the tabs reports -1 and is ignored; restoreChosenPage reads the remembered
    // page back.
    connect(PageControl1, &QTabWidget::tabBarClicked, this, [](int index) {
        if (index >= 0)
            Session.LastAccountTab = index;
    });

    // The minimum width is also the threshold that resizeEvent and FormPaint use to fall back to
    // the Clear tab.
    setMinimumSize(DesignWidth, MinimumHeight);
    setMaximumHeight(MaximumHeight);

    // A failed list read is only logged; the screen is still built with empty lists.
    try {
        fillFixedLists();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Account Screen: lists not read: ") + QString::fromUtf8(e.what()));
    }
    // The photo size panel follows the main menu's "show member photo" check.
    if (mainWindow())
        if (QAction *photo = mainWindow()->menuItem(QStringLiteral("mnuShowMemberPhoto")))
            pnlPhotoSize->setVisible(photo->isChecked());

    // Every key typed into the screen passes here first (the classic key
    // preview), whichever of its controls has the focus.
    qApp->installEventFilter(this);
    // Activation of MDI sub-windows drives FormActivate and FormDeactivate; a null widget is
    // passed on and ignored there.
    if (mainWindow() && mainWindow()->mdiArea())
        connect(mainWindow()->mdiArea(), &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow *sub) { mdiWindowActivated(sub ? sub->widget() : nullptr); });

    // Fills the unbound controls for whatever row qHousehold has now.
    resize(DesignWidth, DesignHeight);
    refreshRowControls();
    setStatus5(QString());
}

TfrmAccnt::~TfrmAccnt()
{
    // The application-wide filter is removed first, so no event reaches the screen while its
    // members are being destroyed.
    qApp->removeEventFilter(this);
    // The observer is removed only while qHousehold still exists.
    if (m_accountAlive)
        m_dm.qHousehold->removeObserver(m_observer.get());
}

// Both calls go to the members tab, which buildBottomTabs always creates.
void TfrmAccnt::PopulateMemberDetails()
{
    m_members->PopulateMemberDetails();
}

void TfrmAccnt::UpdateFamilyMemberTable(int mode)
{
    m_members->UpdateFamilyMemberTable(mode);
}

// ---- building

void TfrmAccnt::buildHeader()
{
    // Two rows of five label and field pairs in one grid.
    pnlTopCommonFields = new QWidget(this);
    pnlTopCommonFields->setObjectName(QStringLiteral("pnlTopCommonFields"));
    auto *grid = new QGridLayout(pnlTopCommonFields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    // Small factories that give each control its object name.
    auto combo = [this](const char *name) {
        auto *c = new QComboBox(pnlTopCommonFields);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(pnlTopCommonFields);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        // Dates show as month/day/year; dates before 1800-01-01 cannot be entered.
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setMinimumDate(QDate(1800, 1, 1));
        d->setMinimumWidth(98);
        return d;
    };
    cboAccntStatus = combo("cboAccntStatus");
    // The item data is the stored status letter while the text is the full word;
    // setDeletedStatusEntries adds D, E and F after these three.
    cboAccntStatus->addItem(QStringLiteral("Active"), QStringLiteral("A"));
    cboAccntStatus->addItem(QStringLiteral("Inactive"), QStringLiteral("I"));
    cboAccntStatus->addItem(QStringLiteral("Prospect"), QStringLiteral("P"));
    cboPlanName = combo("cboPlanName");
    cboLangPref = combo("cboLangPref");
    DBEdit3 = new QLineEdit(pnlTopCommonFields);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    cboProducer = combo("cboProducer");
    cboSource = combo("cboSource");
    DBEdit7 = new QLineEdit(pnlTopCommonFields);
    DBEdit7->setObjectName(QStringLiteral("DBEdit7"));
    cboReviewDate = date("cboReviewDate");
    cboLapseDate = date("cboLapseDate");
    cboSinceDate = date("cboSinceDate");

    const struct
    {
        const char *label;
        QWidget *field;
    } rows[2][5] = {
        {{"Status:", cboAccntStatus}, {"Plan:", cboPlanName}, {"Lang.Pref.", cboLangPref}, {"Agency ID:", DBEdit3},
         {"CSR:", cboProducer}},
        {{"Source:", cboSource}, {"Mo. Pay:", DBEdit7}, {"Review:", cboReviewDate}, {"Lapse:", cboLapseDate},
         {"Since:", cboSinceDate}},
    };
    // Labels go into even columns and fields into odd ones; for example, CSR in column c = 4 puts
    // its label at 8 and its field at 9. Only field columns stretch.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c) {
            QLabel *l = caption(QLatin1String(rows[r][c].label), rows[r][c].field, pnlTopCommonFields);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(l, r, c * 2);
            grid->addWidget(rows[r][c].field, r, c * 2 + 1);
            grid->setColumnStretch(c * 2 + 1, 1);
        }
}

void TfrmAccnt::buildAccountBlock()
{
    pnlAccountInfoContainer = new QWidget(pnlMain);
    pnlAccountInfoContainer->setObjectName(QStringLiteral("pnlAccountInfoContainer"));
    pnlAccountInfoContainer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pnlAccountInfoContainer->setMinimumWidth(DesignWidth - 20);
    QWidget *block = pnlAccountInfoContainer;
    // A width of 0 leaves the edit free to stretch; any other width fixes it.
    auto edit = [block](const char *name, int width = 0) {
        auto *e = new QLineEdit(block);
        e->setObjectName(QLatin1String(name));
        if (width > 0)
            e->setFixedWidth(width);
        return e;
    };
    // Example hints are italic and drawn in the placeholder colour, so they do not look like data.
    auto example = [block](const char *text) {
        auto *l = new QLabel(QLatin1String(text), block);
        QFont f = l->font();
        f.setItalic(true);
        l->setFont(f);
        l->setForegroundRole(QPalette::PlaceholderText);
        return l;
    };

    edEntity = edit("edEntity");
    // Dropped text is handled in entityDrop through the event filter.
    edEntity->setAcceptDrops(true);
    lblDBAccntNo = new QLabel(block);
    lblDBAccntNo->setObjectName(QStringLiteral("lblDBAccntNo"));
    edLastName = edit("edLastName");
    edFirstName = edit("edFirstName");
    edMidName = edit("edMidName", 70);
    edTitle = edit("edTitle", 46);
    edSalutation = edit("edSalutation");
    cxBtnEdEmail = edit("cxBtnEdEmail");
    // Button 1 offers the pre-filled letters and button 0 a blank e-mail; both pass their index
    // and the address as shown to AccountEmail, which is made on first use.
    for (int button : {0, 1}) {
        QAction *a = cxBtnEdEmail->addAction(style()->standardIcon(button == 1 ? QStyle::SP_FileDialogDetailedView
                                                                               : QStyle::SP_ArrowRight),
                                             QLineEdit::TrailingPosition);
        a->setToolTip(button == 1 ? QStringLiteral("Pre-filled standard letters") : QStringLiteral("Blank email."));
        connect(a, &QAction::triggered, this, [this, button] {
            accountEmail()->cxBtnEdEmailPropertiesButtonClick(button, cxBtnEdEmail->text());
        });
    }
    edAddress1 = edit("edAddress1");
    edAddress2 = edit("edAddress2");
    edCity = edit("edCity");
    edState = edit("edState", 36);
    edZip = edit("edZip", 96);
    edCounty = edit("edCounty");
    dbedt1 = edit("dbedt1", 92);
    dbedtPHONECAPTION_MAIN = edit("dbedtPHONECAPTION_MAIN", 92);
    // These two are bound fields that hold each phone's caption, so the captions can be edited per
    // account.
    for (QLineEdit *captionEdit : {dbedt1, dbedtPHONECAPTION_MAIN})
        captionEdit->setAlignment(Qt::AlignRight);
    edPhone = edit("edPhone", 112);
    edOtherPhone = edit("edOtherPhone", 112);
    cboAccountType = new QComboBox(block);
    cboAccountType->setObjectName(QStringLiteral("cboAccountType"));
    for (const char *type : {"Personal Lines", "Sole Proprietor", "Partnership", "Corporation", "Joint Venture", "LLC",
                             "S-Corporation", "Trust"})
        cboAccountType->addItem(QLatin1String(type));
    auto check = [block](const char *name, const char *text) {
        auto *c = new QCheckBox(QLatin1String(text), block);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    ckNonProfit = check("ckNonProfit", "Non Profit");
    RzCheckBox3 = check("RzCheckBox3", "Mailing List");
    RzCheckBox2 = check("RzCheckBox2", "Renter");
    RzCheckBox1 = check("RzCheckBox1", "Data Verified");
    cboDataVerifiedDate = new QDateEdit(block);
    cboDataVerifiedDate->setObjectName(QStringLiteral("cboDataVerifiedDate"));
    cboDataVerifiedDate->setCalendarPopup(true);
    cboDataVerifiedDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    cboDataVerifiedDate->setMinimumDate(QDate(1800, 1, 1));
    cboDataVerifiedDate->setMinimumWidth(104);

    // The fields, labels beside them.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(2);
    // The widget at stretchAt gets stretch 1. With -1 a trailing stretch packs the widgets to the
    // left; for example, the County row uses 2, so edCounty stretches.
    auto row = [](std::initializer_list<QWidget *> widgets, int stretchAt = -1) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        int i = 0;
        for (QWidget *w : widgets)
            h->addWidget(w, i++ == stretchAt ? 1 : 0);
        if (stretchAt < 0)
            h->addStretch(1);
        return h;
    };
    auto right = [block](const char *text, QWidget *buddy) {
        QLabel *l = caption(QLatin1String(text), buddy, block);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // r counts grid rows; the second address line has no label in column 0.
    int r = 0;
    fields->addWidget(right("Entity Name", edEntity), r, 0);
    fields->addLayout(row({edEntity, caption(QStringLiteral("Account #:"), nullptr, block), lblDBAccntNo}, 0), r++, 1);
    fields->addWidget(right("Last Name", edLastName), r, 0);
    fields->addLayout(row({edLastName, caption(QStringLiteral("First"), edFirstName, block), edFirstName}, 0), r++, 1);
    fields->addWidget(right("Middle", edMidName), r, 0);
    fields->addLayout(row({edMidName, caption(QStringLiteral("Title"), edTitle, block), edTitle}, -1), r++, 1);
    fields->addWidget(right("Salutation", edSalutation), r, 0);
    fields->addLayout(row({edSalutation, example("(i.e. Dear Ann & Lee)")}, 0), r++, 1);
    fields->addWidget(right("e-mail address", cxBtnEdEmail), r, 0);
    fields->addWidget(cxBtnEdEmail, r++, 1);
    fields->addWidget(right("Address", edAddress1), r, 0);
    fields->addLayout(row({edAddress1, example("(i.e. Street)")}, 0), r++, 1);
    fields->addLayout(row({edAddress2, example("(i.e. PO Box)")}, 0), r++, 1);
    fields->addWidget(right("City", edCity), r, 0);
    fields->addLayout(row({edCity, caption(QStringLiteral("State"), edState, block), edState}, 0), r++, 1);
    fields->addWidget(right("Zip/Postal code", edZip), r, 0);
    fields->addLayout(row({edZip, caption(QStringLiteral("County"), edCounty, block), edCounty}, 2), r++, 1);
    // The main phone's caption field stands in the label column.
    fields->addWidget(dbedt1, r, 0);
    fields->addLayout(row({edPhone, dbedtPHONECAPTION_MAIN, edOtherPhone}, -1), r++, 1);
    fields->addWidget(right("Account Type", cboAccountType), r, 0);
    fields->addLayout(row({cboAccountType, ckNonProfit, RzCheckBox2}, -1), r++, 1);
    fields->addLayout(row({RzCheckBox3, RzCheckBox1, cboDataVerifiedDate}, -1), r++, 1);
    fields->setColumnStretch(1, 1);
    // The rows spread as the block grows (the splitter, a zoom).
    for (int i = 0; i < r; ++i)
        fields->setRowStretch(i, 1);

    // The policy counters, the birthdays and the calendar.
    grpPolicyCount = new QGroupBox(QStringLiteral(" Policy Count "), block);
    grpPolicyCount->setObjectName(QStringLiteral("grpPolicyCount"));
    auto *counts = new QGridLayout(grpPolicyCount);
    counts->setContentsMargins(4, 2, 4, 2);
    counts->setHorizontalSpacing(2);
    counts->setVerticalSpacing(0);
    QFont small = font();
    small.setPointSize(8);
    // Status letters sit in column 0, rows 1 to 3, in their status colours.
    for (int s = 0; s < 3; ++s) {
        auto *status = new QLabel(QString(QLatin1Char(kCountStatuses[s])), grpPolicyCount);
        status->setFont(small);
        QPalette p = status->palette();
        p.setColor(QPalette::WindowText, statusColour(kCountStatuses[s]));
        status->setPalette(p);
        counts->addWidget(status, s + 1, 0);
    }
    int col = 1;
    // One column per count line, from column 1; headings go in row 0.
    for (const CountLine &line : kCountLines) {
        auto *heading = new QLabel(QLatin1String(line.heading), grpPolicyCount);
        heading->setFont(small);
        heading->setAlignment(Qt::AlignCenter);
        counts->addWidget(heading, 0, col);
        for (int s = 0; s < 3; ++s) {
            const char status = kCountStatuses[s];
            // Fire with status P gives "SFIREP" and the label lblSFIREP; the zqxColumn property
            // lets refreshRowControls find the column.
            const QString column = QStringLiteral("S") + QLatin1String(line.stem) + QLatin1Char(status);
            auto *label = new QLabel(grpPolicyCount);
            label->setObjectName(qstrcmp(line.stem, "AUTO") == 0 ? QStringLiteral("lblA") + QLatin1Char(status)
                                                                 : QStringLiteral("lbl") + column);
            label->setProperty("zqxColumn", column);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(small);
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, statusColour(status));
            label->setPalette(p);
            if (qstrcmp(line.stem, "AUTO") == 0)
                label->setToolTip(QStringLiteral("Vehicle count (not policies)"));
            counts->addWidget(label, s + 1, col);
            // Twelve lines by three statuses give 36 labels, all refreshed together.
            m_countLabels << label;
        }
        ++col;
    }
    lblTotalActive = new QLabel(block);
    lblTotalActive->setObjectName(QStringLiteral("lblTotalActive"));

    // Stays hidden until showBirthdays has lines to show.
    lblBirthdays = new QLabel(QStringLiteral(" Birthdays: "), block);
    lblBirthdays->setObjectName(QStringLiteral("lblBirthdays"));
    lblBirthdays->hide();
    mmoCurrentBirthdays = new QPlainTextEdit(block);
    mmoCurrentBirthdays->setObjectName(QStringLiteral("mmoCurrentBirthdays"));
    mmoCurrentBirthdays->setReadOnly(true);
    // 32 pixels is the floor that accountBlockResized grows to at most 64.
    mmoCurrentBirthdays->setFixedHeight(32);
    mmoCurrentBirthdays->setFont(small);
    mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
    mmoCurrentBirthdays->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    Calendar1 = new QCalendarWidget(block);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setToolTip(QStringLiteral("Referebce only"));
    Calendar1->setNavigationBarVisible(false);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    Calendar1->setGridVisible(false);
    QFont tiny = font();
    tiny.setPointSize(7);
    Calendar1->setFont(tiny);
    Calendar1->setFixedSize(168, 104);
    lblMonName = new QLabel(block);
    lblMonName->setObjectName(QStringLiteral("lblMonName"));
    lblMonName->setAlignment(Qt::AlignCenter);
    // The month name is always in English; FormActivate refreshes it on each activation.
    lblMonName->setText(QLocale(QLocale::English).standaloneMonthName(QDate::currentDate().month()));

    auto *side = new QVBoxLayout;
    side->setSpacing(2);
    side->addWidget(grpPolicyCount);
    side->addWidget(lblTotalActive);
    auto *lower = new QHBoxLayout;
    auto *birthdays = new QVBoxLayout;
    birthdays->addWidget(lblBirthdays);
    birthdays->addWidget(mmoCurrentBirthdays);
    birthdays->addStretch(1);
    lower->addLayout(birthdays, 1);
    auto *calendar = new QVBoxLayout;
    calendar->setSpacing(0);
    calendar->addWidget(lblMonName);
    calendar->addWidget(Calendar1);
    calendar->addStretch(1);
    lower->addLayout(calendar);
    side->addLayout(lower, 1);

    auto *blockLayout = new QHBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->addLayout(fields, 1);
    blockLayout->addLayout(side, 0);
    // Resizes of the block grow the birthday memo through accountBlockResized.
    block->installEventFilter(this);

    // Mouse entry on these edits shows long text as a tool tip; the phones and the entity field
    // need focus and drop events.
    for (QLineEdit *e : {edSalutation, edAddress1, edAddress2, edCity, edCounty, edLastName, cxBtnEdEmail})
        e->installEventFilter(this);
    for (QLineEdit *e : {edPhone, edOtherPhone, edEntity})
        e->installEventFilter(this);
}

void TfrmAccnt::buildBottomTabs()
{
    // Page 0 holds the policy summary grid; every other page holds a movable panel.
    PageControl1 = new QTabWidget(cxSplitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPointSize(8);
    PageControl1->tabBar()->setFont(tabFont);
    for (const BottomTab &tab : kBottomTabs) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QLatin1String(tab.sheet));
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        // An empty panel name marks the policy summary, which never moves and so is not kept in
        // m_bottomPanels.
        if (!*tab.panel) {
            m_polSum = new PolicySummaryGrid(m_dm, opener(), sheet);
            layout->addWidget(m_polSum, 1);
            PolSumStatusBar = new QStatusBar(sheet);
            PolSumStatusBar->setObjectName(QStringLiteral("PolSumStatusBar"));
            PolSumStatusBar->setSizeGripEnabled(false);
            // Three status panels; the last stretches and is where CalcAnnualPremiun writes the
            // premium.
            for (int i = 0; i < 3; ++i) {
                auto *panel = new QLabel(PolSumStatusBar);
                panel->setObjectName(QStringLiteral("PolSumPanel%1").arg(i));
                PolSumStatusBar->addWidget(panel, i == 2 ? 1 : 0);
            }
            layout->addWidget(PolSumStatusBar);
        } else {
            auto *panel = new QWidget(sheet);
            panel->setObjectName(QLatin1String(tab.panel));
            auto *panelLayout = new QVBoxLayout(panel);
            // A null content gives a "not available" label in place of the tab's widget.
            if (QWidget *content = buildTabContent(QLatin1String(tab.panel), panel)) {
                panelLayout->setContentsMargins(2, 2, 2, 2);
                panelLayout->addWidget(content, 1);
            } else {
                auto *label = new QLabel(NotAvailableText(QLatin1String(tab.feature)), panel);
                label->setObjectName(QStringLiteral("lblNotAvailable"));
                label->setAlignment(Qt::AlignCenter);
                label->setWordWrap(true);
                panelLayout->addWidget(label);
            }
            // The photo size label sits at the right of the members panel and moves with it.
            if (qstrcmp(tab.panel, "pnlMembers") == 0) {
                pnlPhotoSize = new QLabel(panel);
                pnlPhotoSize->setObjectName(QStringLiteral("pnlPhotoSize"));
                pnlPhotoSize->setAlignment(Qt::AlignCenter);
                pnlPhotoSize->setAutoFillBackground(true);
                panelLayout->addWidget(pnlPhotoSize, 0, Qt::AlignRight);
            }
            layout->addWidget(panel);
            // Entry i - 1 here is page i, the mapping used by RestoreBottomTabsParents and
            // TabSetTopClick.
            m_bottomPanels << panel;
        }
        PageControl1->addTab(sheet, QLatin1String(tab.caption));
    }
}

// The e-mail helper is made on first use and parented to the screen.
AccountEmail *TfrmAccnt::accountEmail()
{
    if (!m_accountEmail)
        m_accountEmail = new AccountEmail(m_dm, this);
    return m_accountEmail;
}

// The content of a bottom tab's panel; null for a tab still to come.
QWidget *TfrmAccnt::buildTabContent(const QString &panelName, QWidget *panel)
{
    // Each tab's widget is also kept in a member, which FormShow and FormCloseQuery use directly.
    if (panelName == QLatin1String("pnlMembers"))
        return m_members = new MembersTab(m_dm, mainWindow(), panel);
    if (panelName == QLatin1String("pnlComments"))
        return m_comments = new CommentsTab(m_dm, {}, panel);
    if (panelName == QLatin1String("pnlClaims"))
        return m_claims = new ClaimsTab(m_dm, panel);
    if (panelName == QLatin1String("pnlUserFields"))
        return m_userFields = new UserFieldsTab(m_dm, panel);
    if (panelName == QLatin1String("pnlActivityLog"))
        return m_activityLog = new ActivityLogTab(m_dm, panel);
    if (panelName == QLatin1String("pnlPremFinance"))
        return m_premFinance = new PremFinanceTab(m_dm, panel);
    if (panelName == QLatin1String("pnlPending")) {
        m_tasks = new AccountTasksTab(m_dm, panel);
        // The tasks tab's status messages go to the main status bar's panel 5.
        m_tasks->statusText = [this](const QString &text) { setStatus5(text); };
        return m_tasks;
    }
    // The members page comes before the e-mail page in kBottomTabs, so its grid exists here. Its
    // "Email" column gets a button that opens an e-mail for that member's row.
    if (panelName == QLatin1String("pnlEmail")) {
        if (m_members)
            for (int c = 0; c < m_members->model()->columnCount(); ++c)
                if (m_members->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Email"))
                    MemberEmailButton::install(m_members->view(), c,
                                               [this](int row) { accountEmail()->memberEmailClick(row); });
        return m_email = new EmailTab(m_dm, panel);
    }
    return nullptr;
}

void TfrmAccnt::bindFields()
{
    DataBinder &b = *m_binder;
    b.bind(cboAccntStatus, QStringLiteral("STATUS"));
    b.bind(cboPlanName, QStringLiteral("COMPPLAN"));
    b.bind(cboLangPref, QStringLiteral("HH_LANGUAGE"));
    b.bind(DBEdit3, QStringLiteral("AGENCYID"));
    b.bind(cboProducer, QStringLiteral("PRODUCER"));
    b.bind(cboSource, QStringLiteral("SOURCE"));
    b.bind(DBEdit7, QStringLiteral("PREMATIC"));
    b.bind(cboReviewDate, QStringLiteral("DATELAST"));
    b.bind(cboLapseDate, QStringLiteral("INACTIVE_DATE"));
    b.bind(cboSinceDate, QStringLiteral("CUSTSINCE"));
    b.bind(edEntity, QStringLiteral("ENTITYNAME"));
    b.bind(edLastName, QStringLiteral("LASTNAME"));
    b.bind(edFirstName, QStringLiteral("FIRSTNAME"));
    b.bind(edMidName, QStringLiteral("MIDDLENAME"));
    b.bind(edTitle, QStringLiteral("TITLE"));
    b.bind(edSalutation, QStringLiteral("SALUTATION"));
    b.bind(cxBtnEdEmail, QStringLiteral("HH_EMAIL"));
    b.bind(edAddress1, QStringLiteral("ADDRESS1"));
    b.bind(edAddress2, QStringLiteral("ADDRESS2"));
    b.bind(edCity, QStringLiteral("CITY"));
    b.bind(edState, QStringLiteral("STATE"));
    b.bind(edZip, QStringLiteral("ZIP"));
    b.bind(edCounty, QStringLiteral("COUNTY"));
    b.bind(dbedt1, QStringLiteral("PHONECAPTION_MAIN"));
    b.bind(dbedtPHONECAPTION_MAIN, QStringLiteral("PHONECAPTION_OTHER"));
    b.bind(edPhone, QStringLiteral("PHONE"));
    b.bind(edOtherPhone, QStringLiteral("OTHERPHONE"));
    b.bind(cboAccountType, QStringLiteral("ENTITYTYPE"));
    b.bind(ckNonProfit, QStringLiteral("NONPROFIT"));
    b.bind(RzCheckBox3, QStringLiteral("MAILING_LIST"));
    b.bind(RzCheckBox2, QStringLiteral("RENTER"));
    b.bind(RzCheckBox1, QStringLiteral("DATAVERIFIED"));
    b.bind(cboDataVerifiedDate, QStringLiteral("DATAVERIFIEDDATE"));
    // Any error the binder raises while writing a field is shown as an error message.
    b.setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });
}

void TfrmAccnt::connectFieldRules()
{
    // Every change of the shown text to Active, from a row change or from the user, records "A";
    // statusChosen reads it when Inactive is picked.
    connect(cboAccntStatus, &QComboBox::currentTextChanged, this, [](const QString &text) {
        if (text.toUpper() == QLatin1String("ACTIVE"))
            Session.AccountStatusOnEntry = QStringLiteral("A");
    });
    // Queued behind the binder's own handler of the same signal, which
    // writes the chosen status first.
    connect(cboAccntStatus, &QComboBox::activated, this, &TfrmAccnt::statusChosen);
    // Only a user's choice of producer, not a row change, sets the flag.
    connect(cboProducer, &QComboBox::activated, this, [] { Session.AccountProducerChanged = true; });
    // Any date change, typed or loaded, repaints the review colour.
    connect(cboReviewDate, &QDateEdit::dateChanged, this, [this] { paintReviewDate(); });
    connect(RzCheckBox1, &QCheckBox::clicked, this, &TfrmAccnt::dataVerifiedClicked);
    // The zip is checked once the user leaves the field or presses Enter.
    connect(edZip, &QLineEdit::editingFinished, this, &TfrmAccnt::zipLeft);
    // Upper case as typed.
    connect(edState, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Already upper-case text is left alone, so the edit does not loop; for example, typing n
        // after N shows "NN" with the cursor kept at 2.
        if (text == text.toUpper())
            return;
        const int cursor = edState->cursorPosition();
        edState->setText(text.toUpper());
        edState->setCursorPosition(cursor);
    });
    // A QDateEdit's double-click reaches its inner line edit, so the filter watches that child.
    for (QDateEdit *d : {cboReviewDate, cboLapseDate, cboSinceDate, cboDataVerifiedDate})
        if (QLineEdit *inner = d->findChild<QLineEdit *>())
            inner->installEventFilter(this);
}

void TfrmAccnt::fillFixedLists()
{
    const QString conn = m_dm.IBCConnection1;
    // Sources are sorted case-insensitively; plans and languages keep their stored order.
    cboPlanName->addItems(VocabularyItems(conn, QStringLiteral("PlanName")));
    QStringList sources = VocabularyItems(conn, QStringLiteral("Sources"));
    sources.sort(Qt::CaseInsensitive);
    cboSource->addItems(sources);
    cboLangPref->addItems(VocabularyItems(conn, QStringLiteral("Languages")));
    // An id "ab" with the name "North" shows "AB  North" and stores "ab" as the item data.
    for (const auto &[id, name] : ProducerItems(conn))
        cboProducer->addItem(id.toUpper() + QStringLiteral("  ") + name, id);
    // The binder refresh selects the current row's values in the now-filled lists.
    m_binder->refresh();
}

void TfrmAccnt::ApplyDropDownLists()
{
    const DropDownVocabularyLists &lists = dropDownVocabularyLists();
    // The same lists as fillFixedLists, read from the shared vocabulary lists instead.
    const auto replace = [](QComboBox *combo, QStringList items, bool sorted) {
        if (sorted)
            items.sort(Qt::CaseInsensitive);
        // While a box is cleared and refilled none of its signals are emitted, so the binder
        // writes nothing; the refresh after shows the row's value again.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
    };
    replace(cboSource, lists.list(QStringLiteral("Sources")), true);
    replace(cboLangPref, lists.list(QStringLiteral("slLanguages")), false);
    replace(cboPlanName, lists.list(QStringLiteral("PlanName")), false);
    m_binder->refresh();
}

// ---- life cycle

void TfrmAccnt::setStatus5(const QString &text)
{
    // Without a main window or its status panels the text is dropped.
    if (mainWindow() && mainWindow()->statusBarPanels())
        mainWindow()->statusBarPanels()->setPanelText(5, text);
}

void TfrmAccnt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow's work runs once, on the first showing only.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmAccnt::FormShow()
{
    m_shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each step's failure is logged under its name and the next step still runs; a failed
    // "premium" step logs "Account Screen show, premium: " plus the message.
    const auto group = [](const char *name, const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Account Screen show, %1: %2").arg(QLatin1String(name), QString::fromUtf8(e.what())));
        }
    };
    group("birthdays", [this] {
        m_dm.GetCurrentBirthdayList(this);
        setStatus5(QStringLiteral("Showing Account Screen"));
    });
    group("live spelling", [this] { m_comments->applyLiveSpellSetting(); });
    group("reminder timer", [this] {
        // The main window's reminder timer starts only once the account screen has been shown.
        if (mainWindow())
            if (auto *timer = mainWindow()->findChild<QTimer *>(QStringLiteral("ReminderTimer")))
                timer->start();
        m_premFinance->fillCompanies();
        m_premFinance->EnablePremFinGrid();
    });
    group("client filter", [this] { RunPendingGridClientFilter(); });
    group("premium", [this] { CalcAnnualPremiun(); });
    group("first tab", [this] { PageControl1->setCurrentIndex(0); });
    group("user-defined captions", [this] {
        const QHash<QString, QString> captions = UserDefinedCaptions(m_dm.IBCConnection1);
        // The user fields' controls belong to their tab; where they exist
        // they take the agency's captions.
        for (int i = 0; i < 5; ++i) {
            // Controls numbered 0 to 4 take captions numbered 1 to 5; an empty caption or a
            // missing control leaves the current text.
            const QString check = captions.value(QStringLiteral("bUser%1").arg(i + 1));
            if (auto *box = findChild<QCheckBox *>(QStringLiteral("ckUserDefined%1").arg(i)); box && !check.isEmpty())
                box->setText(check);
            const QString text = captions.value(QStringLiteral("sUser%1").arg(i + 1));
            if (auto *label = findChild<QLabel *>(QStringLiteral("lblUserDefined%1").arg(i)); label && !text.isEmpty())
                label->setText(text);
        }
    });
    group("task horizon", [this] {
        const std::optional<int> choice = runTimeInteger(QStringLiteral("FutureTasks"));
        // The stored FutureTasks choice, or the default one, sets how far ahead the task lists
        // reach from today.
        Session.TaskHorizonDate = GetPendingThresholdDate(choice.value_or(DefaultPendingThresholdChoice), today());
    });
    group("counts", [this] {
        if (m_dm.UpdateStatusbarHouseholdCounts)
            m_dm.UpdateStatusbarHouseholdCounts();
        paintReviewDate();
    });
    group("grid layouts", [this] {
        // These are the tabs' members set in buildTabContent.
        RestoreGridSettings(m_polSum->view());
        m_members->restoreLayout();
        RestoreGridSettings(m_claims->view());
        RestoreGridSettings(m_activityLog->view());
        m_claims->SetupGridColumns();
    });
    try {
        // A stored 1 switches to the built-in calendar and opens its screen; a failure here is
        // shown to the user rather than logged.
        if (runTimeInteger(QStringLiteral("ZQX Calendar")).value_or(0) == 1) {
            shell::UseBuiltInCalendar = true;
            if (opener())
                opener()->CreateMDIchildren(shell::fmCalendar);
        }
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error opening ZQX Calendar"), mtError);
    }
    group("total active", [this] { updateTotalActivePolicies(); });
    group("calendar clean-up", [this] {
        if (Settings.CalendarAutoDelete != QLatin1String("YES"))
            return;
        setStatus5(QStringLiteral("Deleting old ZQX Calendar events for ") + Settings.CalendarDeleteUser
                   + QStringLiteral("."));
        // The "All Users" setting deletes old events for everyone; any other setting deletes only
        // the user's own.
        const bool all = Settings.CalendarDeleteUser.trimmed() == QLatin1String("All Users");
        DeleteCalendarEvents(all ? QStringLiteral("All Users") : grUser.ProducerName);
    });
    // The block's height once filled; accountBlockResized grows the birthday memo by how far the
    // block exceeds it and does nothing while this is 0.
    FOriginalHeight = pnlAccountInfoContainer->sizeHint().height();
    setStatus5(QStringLiteral("-"));
    QApplication::restoreOverrideCursor();
}

void TfrmAccnt::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The first paint's work shows dialogs; it runs after the painting.
    if (!m_painted)
        QMetaObject::invokeMethod(this, &TfrmAccnt::FormPaint, Qt::QueuedConnection);
}

void TfrmAccnt::FormPaint()
{
    if (m_painted)
        return;
    // Set first, so any paint queued before this runs returns at once.
    m_painted = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // At the design zoom there is nothing to scale; the screen's size
        // comes from the settings next.
        const int zoom = mainWindow() && mainWindow()->statusBarPanels() ? mainWindow()->statusBarPanels()->Tag() : 100;
        // The status bar's Tag holds the zoom; at 100 nothing is scaled.
        if (shell::NormalizedZoomFactor(zoom) != 100)
            shell::ZoomScreen(shell::fmAccnt, this, zoom, 100);
        // Without stored sizes or on a failure the screen keeps its design size.
        try {
            RestoreAccntScreenSize();
        } catch (const std::exception &) {
        }
        // The stored index is clamped to the bar; a stored 12 becomes 8, the last tab.
        const int topTab = qBound(0, runTimeInteger(QStringLiteral("Top Tab Index")).value_or(0), TabSetTop->count() - 1);
        TabSetTop->setCurrentIndex(topTab);
        // At the narrow width there is no room for a tab host, so the panels go back and Clear is
        // chosen.
        if (width() <= minimumWidth() + 5) {
            RestoreBottomTabsParents();
            TabSetTop->setCurrentIndex(0);
        }
        // Setting the index the bar already has emits no currentChanged, so the click handler is
        // called directly.
        TabSetTopClick(TabSetTop->currentIndex());

        // The renewals run only when maintenance is due for today.
        if (RenewalMaintenanceDue(m_dm.IBCConnection1, today()) && showRenewals)
            showRenewals();
        if (ShowTipsAtStartup) {
            QVariant lastShown;
            GetRegistryData(rrUser, Options, QStringLiteral("LastShown"), lastShown);
            // The tip shows only when LastShown says it is due today.
            if (TipDue(lastShown.toString(), today()) && showTipOfTheDay)
                showTipOfTheDay();
        }
        // The web menus are filled from the account database; the connection is looked up without
        // being opened here.
        if (mainWindow())
            GetWebAddressList(mainWindow()->menu(QStringLiteral("mnuWebs")),
                              mainWindow()->findChild<QMenu *>(QStringLiteral("mnuURLs")),
                              QSqlDatabase::database(m_dm.IBCConnection1, false));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Main Form: Error in onPaint: ") + QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

void TfrmAccnt::RestoreAccntScreenSize()
{
    // Missing sizes fall back to the design size.
    const int w = runTimeInteger(QStringLiteral("Account Width")).value_or(DesignWidth);
    const int h = runTimeInteger(QStringLiteral("Account Height")).value_or(DesignHeight);
    // A stored size below the minimum is raised to it and a height above MaximumHeight is cut to
    // it.
    shell::ResizeScreen(this, QSize(w, h).expandedTo(minimumSize()).boundedTo(maximumSize()));
}

void TfrmAccnt::mdiWindowActivated(QWidget *activeScreen)
{
    // A dialog or another program taking the focus is no change of screen.
    if (!activeScreen)
        return;
    // Only transitions count: activating after another screen, or leaving this one; repeats do
    // nothing.
    if (activeScreen == this && m_lastActive != this)
        FormActivate();
    else if (activeScreen != this && m_lastActive == this)
        FormDeactivate();
    // Remembered so that the next activation can be compared with this one.
    m_lastActive = activeScreen;
}

void TfrmAccnt::FormActivate()
{
    m_active = true;
    policyServices().SaveTheChildren();
    EnableNavigator(true);
    // Focus moves to the 1-pixel LZ, so that no data control starts in edit.
    LZ->clear();
    LZ->setFocus();
    // The month label follows today's month.
    lblMonName->setText(QLocale(QLocale::English).standaloneMonthName(today().month()));
}

void TfrmAccnt::FormDeactivate()
{
    m_active = false;
    Dataset &account = *m_dm.qHousehold;
    const auto state = account.state();
    // A pending account edit is posted when the user leaves the screen.
    if (state == Dataset::State::Edit || state == Dataset::State::Insert) {
        // The account rules tell the user about a row the database refused;
        // any other failure (a detail's pending change, a rule) is told here.
        bool reported = false;
        // The account rules' error report is wrapped for the duration of the post, so the code
        // below knows whether the user already heard why.
        const auto ruleReport = account.events.onPostError;
        account.events.onPostError = [&reported, ruleReport](Dataset &ds, const QString &reason) {
            if (ruleReport) {
                reported = true;
                ruleReport(ds, reason);
            }
        };
        try {
            account.post();
            // The original handler is put back on success as well as on failure.
            account.events.onPostError = ruleReport;
        } catch (const std::exception &e) {
            account.events.onPostError = ruleReport;
            // The edit stays in the account row; the user must know it was
            // not saved, or it is lost with the next move or the program's end.
            if (!reported)
                ZQXTaskDlg(QStringLiteral("The changes to this account could not be saved:\r\r") + QString::fromUtf8(e.what())
                               + QStringLiteral("\r\rThey are still on the account screen: correct them there and save."),
                           mtError, tcbOk, {}, QStringLiteral("Account not saved"));
        }
    }
    try {
        // A failure to disable the navigator is ignored.
        EnableNavigator(false);
    } catch (const std::exception &) {
    }
}

void TfrmAccnt::EnableNavigator(bool enabled)
{
    if (!mainWindow())
        return;
    // Enabling also writes the main window's title and "Accounts" into status panels 2 and 1.
    if (enabled && mainWindow()->statusBarPanels()) {
        mainWindow()->statusBarPanels()->setPanelText(2, mainWindow()->windowTitle());
        mainWindow()->statusBarPanels()->setPanelText(1, QStringLiteral("Accounts"));
    }
    for (const char *name : {"Action_Nav_First", "Action_Nav_Prior", "Action_Nav_Next", "Action_Nav_Last",
                             "Action_Nav_New", "Action_Nav_Delete", "Action_NavRefresh"})
        if (QAction *a = mainWindow()->action(QLatin1String(name)))
            a->setEnabled(enabled);
    for (const char *name : {"File1", "Edit1", "Admin1", "Marketing1", "Reports1", "ToolsSettings1", "Window1", "Help1"})
        if (QMenu *m = mainWindow()->menu(QLatin1String(name)))
            m->menuAction()->setEnabled(enabled);
    if (QAction *deleted = mainWindow()->menuItem(QStringLiteral("mnuUndelete")))
        deleted->setEnabled(enabled);
    // The campaigns item is enabled whatever the argument.
    if (auto *campaigns = mainWindow()->findChild<QAction *>(QStringLiteral("mnuCampaignsCreateorEditCampaigns1")))
        campaigns->setEnabled(true);
}

void TfrmAccnt::closeEvent(QCloseEvent *event)
{
    // The screen lives as long as the program. The first paint's work is not
    // run again for a refused close: the screen never stopped showing.
    event->ignore();
}

void TfrmAccnt::FormCloseQuery()
{
    // Inside an MDI area the frame's position is the one that matters on screen; the size stored
    // is the screen's own, which RestoreAccntScreenSize reads back.
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    SetRegistryData(rrUser, Options, QStringLiteral("Account Width"), width(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Height"), height(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Top"), frame->y(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Left"), frame->x(), rdInteger);
    // FormPaint restores this tab on the next run.
    SetRegistryData(rrUser, Options, QStringLiteral("Top Tab Index"), TabSetTop->currentIndex(), rdInteger);
    SaveGridSettings(m_polSum->view());
    m_members->saveLayout();
    SaveGridSettings(m_claims->view());
    SaveGridSettings(m_activityLog->view());
}

void TfrmAccnt::RunPendingGridClientFilter()
{
    // No filter is applied while an account is being added.
    if (Session.AddingAccount)
        return;
    // The filter comes from the current account row and is passed on to the tasks tab when it
    // exists.
    m_pendingClientFilter = PendingGridClientFilter(false, *m_dm.qHousehold);
    if (m_tasks)
        m_tasks->setClientFilter(m_pendingClientFilter);
}

// ---- tabs and resizing

void TfrmAccnt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only at the narrow width, within 5 pixels of the minimum, are the panels returned and Clear
    // chosen.
    if (width() > minimumWidth() + 5 || !TabSetTop)
        return;
    // Repainting is held until the bar's switch to Clear is complete.
    TabSetTop->setUpdatesEnabled(false);
    RestoreBottomTabsParents();
    {
        // Signals are blocked so the click handler runs once, by the explicit call below, and not
        // also through currentChanged.
        const QSignalBlocker block(TabSetTop);
        TabSetTop->setCurrentIndex(0);
    }
    TabSetTopClick(0);
    TabSetTop->setUpdatesEnabled(true);
    TabSetTop->update();
}

void TfrmAccnt::RestoreBottomTabsParents()
{
    // Panel i's home is page i + 1, because page 0 is the policy summary. A panel is re-added only
    // when it has moved, and every page is shown again.
    for (int i = 0; i < m_bottomPanels.size(); ++i) {
        QWidget *panel = m_bottomPanels.at(i);
        QWidget *sheet = PageControl1->widget(i + 1);
        if (panel->parentWidget() != sheet)
            sheet->layout()->addWidget(panel);
        panel->show();
        PageControl1->setTabVisible(i + 1, true);
    }
}

void TfrmAccnt::TabSetTopClick(int index)
{
    // Panels return first, so at most one panel is in the host at a time.
    RestoreBottomTabsParents();
    lblTabInstructions->hide();
    if (index <= 0) {
        pnlAccntSubContainer->setPalette(pnlAccountInfoContainer->palette());
        // The instructions are shown only when the host is at least 80 pixels wide.
        lblTabInstructions->setVisible(pnlAccntSubContainer->width() >= 80);
        return;
    }
    // An index beyond the panels leaves every panel at home.
    if (index > m_bottomPanels.size())
        return;
    QWidget *panel = m_bottomPanels.at(index - 1);
    // Adding the panel to the host's layout reparents it out of its page.
    pnlAccntSubContainer->layout()->addWidget(panel);
    panel->show();
    // The page whose panel is in the host is hidden, so it cannot show an empty sheet.
    PageControl1->setTabVisible(index, false);
}

void TfrmAccnt::showComments()
{
    constexpr int CommentsTab = 2;
    // With a top tab in use, the comments move to the host only on a screen wider than the design;
    // otherwise nothing changes. With Clear, bottom page 2 is selected.
    if (TabSetTop->currentIndex() != 0) {
        if (width() > DesignWidth && TabSetTop->currentIndex() != CommentsTab)
            TabSetTop->setCurrentIndex(CommentsTab);
    } else {
        PageControl1->setCurrentIndex(CommentsTab);
    }
}

void TfrmAccnt::restoreChosenPage()
{
    const int page = Session.LastAccountTab;
    // The page is restored only when it exists and is visible; a page whose panel is in the host
    // is skipped.
    if (page >= 0 && page < PageControl1->count() && PageControl1->isTabVisible(page))
        PageControl1->setCurrentIndex(page);
}

void TfrmAccnt::accountBlockResized()
{
    if (FOriginalHeight <= 0)
        return;
    const int h = pnlAccountInfoContainer->height();
    // The growth above the original height is added to 32 and kept within 32 to 64. With an
    // original height of 300, a block of 320 gives 52 and one of 340 gives 64.
    mmoCurrentBirthdays->setFixedHeight(qBound(32, h - FOriginalHeight + 32, 64));
}

// ---- what the rules show

void TfrmAccnt::updateTotalActivePolicies()
{
    const std::optional<int> total = policyServices().TotalActivePolicies();
    // No total gives an empty label.
    lblTotalActive->setText(total ? QStringLiteral("Total Active: %1").arg(*total) : QString());
    if (isVisible())
        LZ->setFocus();
}

void TfrmAccnt::CalcAnnualPremiun()
{
    const std::optional<QString> premium = policyServices().CalcAnnualPremiun();
    // The premium goes into the third status panel; none clears it.
    if (auto *panel = PolSumStatusBar->findChild<QLabel *>(QStringLiteral("PolSumPanel2")))
        panel->setText(premium.value_or(QString()));
}

void TfrmAccnt::showStatusAlarm(bool alarm)
{
    // The alarm paints the status box red on white text; no alarm goes back to the default
    // palette.
    m_statusAlarm = alarm;
    if (alarm)
        setColours(cboAccntStatus, Qt::red, Qt::white);
    else
        cboAccntStatus->setPalette(QPalette());
}

void TfrmAccnt::setFilterLook(const QColor &background, const QColor &text, bool bold, bool topPanelParentBackground)
{
    // Either the default look, with the header panel not filling its background, or the given
    // colours; the bold choice applies in both cases.
    if (topPanelParentBackground) {
        cboAccntStatus->setPalette(QPalette());
        pnlTopCommonFields->setAutoFillBackground(false);
    } else {
        setColours(cboAccntStatus, background, text);
    }
    QFont f = cboAccntStatus->font();
    f.setBold(bold);
    cboAccntStatus->setFont(f);
}

void TfrmAccnt::setMainPanelColour(const QColor &colour)
{
    for (QWidget *panel : {pnlMain, pnlAccountInfoContainer}) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, colour);
        panel->setPalette(p);
    }
    // The memo takes the panel colour only while it is empty; with birthdays it keeps its pale
    // yellow.
    if (mmoCurrentBirthdays->toPlainText().isEmpty())
        setColours(mmoCurrentBirthdays, colour, Qt::black);
}

void TfrmAccnt::setDeletedStatusEntries(bool shown)
{
    const QSignalBlocker block(cboAccntStatus);
    // The three deleted statuses are added only when just the three live ones are there, so
    // repeated calls add no duplicates.
    if (shown && cboAccntStatus->count() == 3) {
        cboAccntStatus->addItem(QStringLiteral("Deleted Active"), QStringLiteral("D"));
        cboAccntStatus->addItem(QStringLiteral("Deleted Inactive"), QStringLiteral("E"));
        cboAccntStatus->addItem(QStringLiteral("Deleted Prospect"), QStringLiteral("F"));
    } else if (!shown) {
        // Removes everything after the live three.
        while (cboAccntStatus->count() > 3)
            cboAccntStatus->removeItem(cboAccntStatus->count() - 1);
    }
    // The binder reselects the row's status in the changed list.
    m_binder->refresh();
}

void TfrmAccnt::repaintStatusCountLabels()
{
    refreshRowControls();
    // The three auto count labels are repainted after their texts are refreshed.
    for (const char *name : {"lblAA", "lblAI", "lblAP"})
        if (QWidget *label = findChild<QWidget *>(QLatin1String(name)))
            label->repaint();
}

void TfrmAccnt::setPhotoSizePanel(const QString &text, bool alert)
{
    pnlPhotoSize->setText(text);
    // The parent's palette is the base, so a call without alert drops any earlier red.
    QPalette p = pnlPhotoSize->parentWidget()->palette();
    if (alert) {
        p.setColor(QPalette::Window, Qt::red);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    pnlPhotoSize->setPalette(p);
    QFont f = pnlPhotoSize->font();
    f.setBold(alert);
    pnlPhotoSize->setFont(f);
}

void TfrmAccnt::setPhotoSizeText(const QString &text)
{
    pnlPhotoSize->setText(text);
}

void TfrmAccnt::showNoMembers()
{
    mmoCurrentBirthdays->clear();
    mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
    setColours(mmoCurrentBirthdays, pnlMain->palette().color(QPalette::Window), Qt::black);
    lblBirthdays->hide();
}

void TfrmAccnt::showBirthdays(const QStringList &lines)
{
    // No lines gives the same look as showNoMembers: an empty, frameless memo in the panel colour
    // with its label hidden.
    if (lines.isEmpty()) {
        mmoCurrentBirthdays->clear();
        mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
        setColours(mmoCurrentBirthdays, pnlMain->palette().color(QPalette::Window), Qt::black);
        lblBirthdays->hide();
        return;
    }
    lblBirthdays->show();
    mmoCurrentBirthdays->setFrameShape(QFrame::Box);
    setColours(mmoCurrentBirthdays, QColor(255, 255, 204), Qt::black);
    mmoCurrentBirthdays->setPlainText(BirthdayMemoText(lines));
}

void TfrmAccnt::refreshRowControls()
{
    Dataset &account = *m_dm.qHousehold;
    const bool hasRow = account.isActive() && !account.isEmpty();
    // The account number is the row's PK_ID; with no row it is blank.
    lblDBAccntNo->setText(hasRow ? account.field(QStringLiteral("PK_ID")).asString() : QString());
    for (QLabel *label : m_countLabels) {
        // A column missing from the account query leaves its label blank.
        const DatasetField *f = hasRow ? account.findField(label->property("zqxColumn").toString()) : nullptr;
        label->setText(f ? f->asString().trimmed() : QString());
    }
    paintReviewDate();
}

void TfrmAccnt::paintReviewDate()
{
    Dataset &account = *m_dm.qHousehold;
    QDateTime review;
    if (account.isActive() && !account.isEmpty()) {
        const DatasetField &f = account.field(QStringLiteral("DATELAST"));
        if (!f.isNull())
            review = QDateTime(f.asDate(), QTime(0, 0));
    }
    QDateTime now = QDateTime::currentDateTime();
    // When today() differs from the clock's date, that day is used with the current time, so the
    // review check follows the screen's clock.
    if (today() != now.date())
        now = QDateTime(today(), now.time());
    // Overdue reviews show red on white; all others show yellow on black.
    if (ReviewIsOverdue(review, now))
        setColours(cboReviewDate, Qt::red, Qt::white);
    else
        setColours(cboReviewDate, Qt::yellow, Qt::black);
}

// ---- field rules

void TfrmAccnt::setAccountField(const QString &field, const QVariant &value)
{
    Dataset &account = *m_dm.qHousehold;
    // Edit starts only from browse, so several fields can be set within one edit.
    if (account.state() != Dataset::State::Edit && account.state() != Dataset::State::Insert)
        account.edit();
    // A null value clears the field rather than storing an empty value.
    if (value.isNull())
        account.field(field).clear();
    else
        account.field(field).setValue(value);
}

void TfrmAccnt::statusChosen()
{
    try {
        const QString chosen = cboAccntStatus->currentText();
        // Policies are undeleted only with a main window, an account query whose SQL contains no
        // "<>", and a chosen status without "DELETE" in it.
        if (mainWindow() && !m_dm.qHousehold->sql().contains(QLatin1String("<>"))
            && !chosen.toUpper().contains(QLatin1String("DELETE"))) {
            // Every policy table, the financial and inland-marine ones too.
            for (const QString &table : UndeletablePolicyTables())
                mainWindow()->UndeletePolicies(table);
        }
        Dataset &account = *m_dm.qHousehold;
        // The chosen status is posted at once.
        if (account.state() == Dataset::State::Edit || account.state() == Dataset::State::Insert)
            account.post();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // A separate try, so the colouring and the warning still run after a failed post.
    try {
        if (DM)
            showStatusAlarm(SetAccountStatusColor());
        // Only a change to an Inactive status of an account that was Active on entry warns about
        // active policies.
        if (cboAccntStatus->currentText().startsWith(QLatin1Char('I'))
            && Session.AccountStatusOnEntry == QLatin1String("A"))
            WarnIfActivePolicies();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TfrmAccnt::reviewDoubleClicked()
{
    Dataset &account = *m_dm.qHousehold;
    try {
        // A pending edit is saved first; the new date then starts an edit of its own.
        if (account.state() == Dataset::State::Edit || account.state() == Dataset::State::Insert)
            account.post();
        // The next review date is derived from today().
        setAccountField(QStringLiteral("DATELAST"), NextReviewDate(today()));
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The box turns yellow even when setting the date failed.
    setColours(cboReviewDate, Qt::yellow, Qt::black);
}

void TfrmAccnt::setToday(const QString &field)
{
    try {
        setAccountField(field, today());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TfrmAccnt::dataVerifiedClicked(bool checked)
{
    try {
        Dataset &account = *m_dm.qHousehold;
        const bool dateEmpty = account.field(QStringLiteral("DATAVERIFIEDDATE")).isNull();
        // Ticking keeps an existing date and fills today's only when there is none; unticking
        // clears the date.
        if (checked && dateEmpty)
            setAccountField(QStringLiteral("DATAVERIFIEDDATE"), today());
        else if (!checked)
            setAccountField(QStringLiteral("DATAVERIFIEDDATE"), QVariant());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TfrmAccnt::salutationDoubleClicked()
{
    try {
        // A first name of Lee gives "Dear Lee"; an empty first name gives "Dear ".
        setAccountField(QStringLiteral("SALUTATION"), QStringLiteral("Dear ") + edFirstName->text());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TfrmAccnt::zipLeft()
{
    try {
        Dataset &account = *m_dm.qHousehold;
        // Without an account row nothing happens.
        if (!account.isActive() || account.isEmpty())
            return;
        // The binder has written what was typed; the box itself may show the
        // zip's display form by now.
        const QString typed = account.field(QStringLiteral("ZIP")).asString();
        // An empty normalized zip means nothing is changed.
        const QString zip = NormalizedZip(typed);
        if (zip.isEmpty())
            return;
        // The field is rewritten only when the normalized form differs from what was typed.
        if (typed != zip)
            setAccountField(QStringLiteral("ZIP"), zip);
        // A known zip sets state and city; an unknown one leaves them as they are.
        if (const std::optional<ZipPlace> place = LookUpZip(m_dm.IBCConnection1, zip)) {
            setAccountField(QStringLiteral("STATE"), place->state);
            setAccountField(QStringLiteral("CITY"), place->city);
        }
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TfrmAccnt::phoneEntered()
{
    Dataset &account = *m_dm.qHousehold;
    // Read-only or empty accounts are left alone.
    if (account.isReadOnly() || !account.isActive() || account.isEmpty())
        return;
    try {
        // Entering a phone field puts the row in edit, ready for typing.
        if (account.state() == Dataset::State::Browse)
            account.edit();
    } catch (const std::exception &) {
        // Refused (a rule aborted the edit): the field stays as shown.
    }
}

void TfrmAccnt::updateLongTextHint(QLineEdit *edit)
{
    const QString text = edit->text();
    // The tool tip shows the full text only when it is wider than the field, less a 6-pixel
    // margin.
    const bool tooWide = edit->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width() - 6;
    edit->setToolTip(tooWide ? text : QString());
}

bool TfrmAccnt::entityDrop(QEvent *event)
{
    // Drags are accepted only with text; returning true keeps the line edit from handling them
    // itself.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData()->hasText())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    auto *drop = static_cast<QDropEvent *>(event);
    // A drop without text is refused.
    if (!drop->mimeData()->hasText()) {
        drop->ignore();
        return true;
    }
    try {
        // A drop is saved at once; a failure beeps and the drop is not accepted.
        setAccountField(QStringLiteral("ENTITYNAME"), drop->mimeData()->text());
        m_dm.qHousehold->post();
        drop->acceptProposedAction();
    } catch (const std::exception &) {
        QApplication::beep();
    }
    return true;
}

// ---- events

bool TfrmAccnt::belongsHere(QObject *object) const
{
    // The filter sees the whole application's events; only this screen and its descendants are
    // handled.
    auto *w = qobject_cast<QWidget *>(object);
    return w && (w == this || isAncestorOf(w));
}

bool TfrmAccnt::handleKey(QObject *receiver, QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is masked, so keys from the number pad match the same shortcuts.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Alt+F4 is swallowed inside the screen.
    if (key->key() == Qt::Key_F4 && mods == Qt::AltModifier)
        return true;
    // Ctrl+Shift+P logs a phone call through the main window.
    if (key->key() == Qt::Key_P && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (mainWindow())
            mainWindow()->LogPhoneCall();
        else
            ShowNotAvailable(QStringLiteral("Call Log"));
        return true;
    }
    // The key is resent to the same control with the typographic apostrophe and the original is
    // swallowed; the resent text holds no straight apostrophe, so it passes through.
    if (key->text().contains(QLatin1Char('\''))) {
        QString text = key->text();
        text.replace(QLatin1Char('\''), TypographicApostrophe);
        QKeyEvent typographic(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat(),
                              ushort(key->count()));
        QCoreApplication::sendEvent(receiver, &typographic);
        return true;
    }
    return false;
}

bool TfrmAccnt::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Key presses end here, handled or not; the checks below never see them.
    if (type == QEvent::KeyPress && belongsHere(watched))
        return handleKey(watched, event);
    if (watched == pnlAccntSubContainer && type == QEvent::Resize) {
        // A sliver of a tab host (the screen at its narrow width) shows no
        // broken-up instructions.
        lblTabInstructions->setVisible(TabSetTop->currentIndex() == 0 && pnlAccntSubContainer->width() >= 80);
        return false;
    }
    if (watched == pnlAccountInfoContainer && type == QEvent::Resize) {
        accountBlockResized();
        return false;
    }
    if (type == QEvent::MouseButtonDblClick) {
        // A double-click on the review date sets the next review date; on the other dates it sets
        // today.
        if (cboReviewDate && watched == cboReviewDate->findChild<QLineEdit *>()) {
            reviewDoubleClicked();
            return true;
        }
        const std::pair<QDateEdit *, const char *> dated[] = {{cboLapseDate, "INACTIVE_DATE"},
                                                              {cboSinceDate, "CUSTSINCE"},
                                                              {cboDataVerifiedDate, "DATAVERIFIEDDATE"}};
        for (const auto &[edit, field] : dated)
            if (edit && watched == edit->findChild<QLineEdit *>()) {
                setToday(QLatin1String(field));
                return true;
            }
        if (watched == edSalutation) {
            salutationDoubleClicked();
            return true;
        }
    }
    // Not consumed: the field still gets its focus.
    if (type == QEvent::FocusIn && (watched == edPhone || watched == edOtherPhone))
        phoneEntered();
    // The tool tip is brought up to date when the mouse enters one of these edits.
    if (type == QEvent::Enter)
        if (auto *edit = qobject_cast<QLineEdit *>(watched);
            edit && (edit == edSalutation || edit == edAddress1 || edit == edAddress2 || edit == edCity
                     || edit == edCounty || edit == edLastName || edit == cxBtnEdEmail))
            updateLongTextHint(edit);
    // Drag and drop on the entity field is consumed by entityDrop.
    if (watched == edEntity && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop))
        return entityDrop(event);
    return QWidget::eventFilter(watched, event);
}

// ---- the program's screen

namespace {

// Owns the account view for as long as the screen lives and takes it back
// from the data module first.
class AccountViewHolder : public QObject
{
public:
    // Parented to the screen, so it is destroyed with it; the data module holds the view only
    // while the holder lives.
    AccountViewHolder(TDM &dm, TMainForm &mainForm, TfrmAccnt &screen)
        : QObject(&screen)
        , m_dm(&dm)
        , m_view(std::make_unique<AccountScreenView>(&mainForm, &screen))
    {
        dm.setAccountView(m_view.get());
    }
    // The data module may already be gone at the program's end, hence the guard.
    ~AccountViewHolder() override
    {
        if (m_dm)
            m_dm->setAccountView(nullptr);
    }

private:
    QPointer<TDM> m_dm;
    std::unique_ptr<AccountScreenView> m_view;
};

} // namespace

TfrmAccnt *CreateAccountScreen(TDM &dm, TMainForm &mainForm, shell::ScreenOpener &opener)
{
    // Only one screen is made; later calls return it.
    if (frmAccnt)
        return frmAccnt;
    TDM *data = &dm;
    QPointer<TMainForm> main(&mainForm);
    QPointer<shell::ScreenOpener> screens(&opener);
    // The opener calls this factory to build the screen, and the new screen is published in
    // frmAccnt.
    shell::setScreenFactory(shell::fmAccnt, [data, main, screens]() -> QWidget * {
        auto *screen = new TfrmAccnt(*data, main.data(), screens.data());
        frmAccnt = screen;
        // Before the first showing, whose steps already speak to the main
        // window through the account rules (the account counts among them).
        if (main)
            new AccountViewHolder(*data, *main, *screen);
        return screen;
    });
    opener.CreateMDIchildren(shell::fmAccnt);
    // The opener may not have called the factory, in which case nothing is returned.
    if (!frmAccnt)
        return nullptr;
    // The shell's tip of the day replaces the logging default.
    frmAccnt->showTipOfTheDay = [main] { shell::ShowTipOfTheDay(main.data()); };
    // The screen's sub-window is shown without the system buttons.
    if (QMdiSubWindow *sub = opener.FindForm(shell::fmAccnt)) {
        // A tool-window frame without the system's buttons: it is never closed.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->show();
    }
    // The main window's account views (filter, deleted accounts) change the
    // screen through these.
    mainForm.setAccountScreenCaption = [](const QString &caption) {
        // Each hook looks up frmAccnt at call time, so hooks that outlive the screen do nothing.
        if (frmAccnt)
            frmAccnt->setWindowTitle(caption);
    };
    mainForm.setAccountStatusBoxLook = [](const TMainForm::StatusBoxLook &look) {
        if (frmAccnt)
            frmAccnt->setFilterLook(look.background, look.text, look.bold, look.topPanelParentBackground);
    };
    mainForm.setAccountPanelColour = [](const QColor &colour) {
        if (frmAccnt)
            frmAccnt->setMainPanelColour(colour);
    };
    mainForm.setDeletedStatusEntries = [](bool shown) {
        if (frmAccnt)
            frmAccnt->setDeletedStatusEntries(shown);
    };
    mainForm.repaintStatusCountLabels = [] {
        if (frmAccnt)
            frmAccnt->repaintStatusCountLabels();
    };
    // Asks the opener for the account screen again, for as long as the opener exists.
    mainForm.showAccountScreen = [screens] {
        if (screens)
            screens->CreateMDIchildren(shell::fmAccnt);
    };
    // On the program's close query the screen stores its size, position, top tab and grid layouts.
    mainForm.addCloseQueryHook([] {
        if (frmAccnt)
            frmAccnt->FormCloseQuery();
    });
    return frmAccnt;
}

} // namespace zqx::accounts
