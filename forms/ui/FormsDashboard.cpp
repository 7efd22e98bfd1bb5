/*
 * The main window of the forms module. It lists blank forms (the short list or all forms) and the
 * current account's saved forms, and opens the chosen one in a modal FormEditorWindow. Both grids
 * show datasets of the shared FormsDataModule through DatasetModel, and the click and open
 * handlers read the selected form from those datasets' current records. The data module also
 * carries the state that later steps read: the insured's name and address, the supplement choices
 * and the open form's name and number. Settings such as window placement, fonts and reminders go
 * to the user's "Run-Time Options" registry section: the constructor reads them and the menu
 * handlers and closeEvent write them.
 */
#include "FormsDashboard.h"

#include "FormEditorWindow.h"
#include "PickDialogs.h"
#include "SignatureDialog.h"

#include "forms/Dashboard.h"
#include "forms/FormFiles.h"
#include "forms/FormsDataModule.h"
#include "forms/FormsText.h"
#include "forms/SavedForms.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/ListLookupDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx::forms {

namespace {

// Registry section, under the user's key, for every setting this window reads or writes.
const QString RunTimeOptions = QStringLiteral("Run-Time Options");

// Gives a setting as text. A missing value gives an empty string, so callers either compare it
// with a fixed value such as "N" or parse it with a fallback.
QString option(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, RunTimeOptions, name, value);
    return value.isValid() ? value.toString() : QString();
}

// Values are written as strings unless a type is given; the window placement passes rdInteger.
void writeOption(const QString &name, const QVariant &value, RegistryValueKind type = rdString)
{
    try {
        SetRegistryData(rrUser, RunTimeOptions, name, value, type);
    } catch (const std::exception &) {
        // A setting that cannot be written costs only the choice next time.
    }
}

// Whole-row, single selection means a click picks exactly one record. Row numbers are hidden and
// the last column takes the spare width.
QTableView *makeGrid(QWidget *parent, const QString &name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    return grid;
}

} // namespace

// buildMenus must run before the reminder settings are applied at the end, because those lines
// check menu actions that it creates. The tab-change and click lambdas also use mnuMoveDocument,
// which exists by the time they can fire.
FormsDashboard::FormsDashboard(FormsDataModule &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFormParserMain"));
    setWindowTitle(QStringLiteral("ZQX ACORD\u00AE Form Dashboard"));
    setMinimumSize(685, 480);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);

    auto *toolbar = new QHBoxLayout;
    btnOpen = new QPushButton(QStringLiteral("&Open"), central);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setToolTip(QStringLiteral("Open selected form."));
    btnFont = new QPushButton(QStringLiteral("&Font"), central);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setToolTip(QStringLiteral("Customize Form Fonts."));
    btnHelp = new QPushButton(QStringLiteral("&Help"), central);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setToolTip(QStringLiteral("How to add a signature"));
    btnExit = new QPushButton(QStringLiteral("E&xit"), central);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setToolTip(QStringLiteral("Close and return to Main Program."));
    for (QPushButton *b : {btnOpen, btnFont, btnHelp, btnExit})
        toolbar->addWidget(b);
    toolbar->addStretch();
    column->addLayout(toolbar);
    column->addWidget(buildAccountBox());

    pgcForms = new QTabWidget(central);
    pgcForms->setObjectName(QStringLiteral("pgcForms"));
    auto *newPage = new QWidget;
    auto *newColumn = new QVBoxLayout(newPage);
    auto *selectOne = new QGroupBox(QStringLiteral(" Select One: "), newPage);
    auto *selectRow = new QHBoxLayout(selectOne);
    rbShortList = new QRadioButton(QStringLiteral("Short List (frequently used)"), selectOne);
    rbShortList->setObjectName(QStringLiteral("rbShortList"));
    rbShortList->setChecked(true);
    rbAllForms = new QRadioButton(QStringLiteral("All Forms"), selectOne);
    rbAllForms->setObjectName(QStringLiteral("rbAllForms"));
    selectRow->addWidget(rbShortList);
    selectRow->addWidget(rbAllForms);
    selectRow->addStretch();
    newColumn->addWidget(selectOne);
    grdForms = makeGrid(newPage, QStringLiteral("grdForms"));
    // Column 2, FORM_SELECTED, is the short-list mark. updateShortListColumn hides it and makes it
    // read-only unless all forms are shown.
    m_formsModel = new DatasetModel(dm.IBCqFormNames, this);
    m_formsModel->setColumns({QStringLiteral("FORMNUMBER"), QStringLiteral("FORMNAME"), QStringLiteral("FORM_SELECTED")});
    m_formsModel->setHeaderData(0, Qt::Horizontal, QStringLiteral("Form"));
    m_formsModel->setHeaderData(1, Qt::Horizontal, QStringLiteral("Form Name"));
    m_formsModel->setHeaderData(2, Qt::Horizontal, QStringLiteral("Short List"));
    grdForms->setModel(m_formsModel);
    // Links the model to the grid selection. The handlers below read the chosen form from the
    // dataset's current record, not from the clicked index.
    m_formsModel->followSelection(grdForms->selectionModel());
    // Read-only for now; updateShortListColumn later sets the edit triggers to match the all-forms
    // mode.
    grdForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    newColumn->addWidget(grdForms, 1);
    pgcForms->addTab(newPage, QStringLiteral("New Form"));

    auto *savedPage = new QWidget;
    auto *savedColumn = new QVBoxLayout(savedPage);
    savedColumn->addWidget(new QLabel(QStringLiteral(" Select one:"), savedPage));
    grdSavedForms = makeGrid(savedPage, QStringLiteral("grdSavedForms"));
    m_savedModel = new DatasetModel(dm.IBCqUsedForms, this);
    m_savedModel->setColumns({QStringLiteral("FORM_NUMBER"), QStringLiteral("FORM_NAME"), QStringLiteral("TIME_CREATED"),
                              QStringLiteral("LOB"), QStringLiteral("ZQX_CLIENT_POLICY_NUMBER")});
    for (const auto &[i, title] : QList<QPair<int, QString>>{
             {0, "Form"}, {1, "Form Name"}, {2, "Created"}, {3, "LOB"}, {4, "Policy"}})
        m_savedModel->setHeaderData(i, Qt::Horizontal, title);
    grdSavedForms->setModel(m_savedModel);
    m_savedModel->followSelection(grdSavedForms->selectionModel());
    // eventFilter catches the Delete key on this grid and deletes the selected saved form.
    grdSavedForms->installEventFilter(this);
    savedColumn->addWidget(grdSavedForms, 1);
    pgcForms->addTab(savedPage, QStringLiteral("Saved Form(s)"));
    column->addWidget(pgcForms, 1);
    column->addWidget(new QLabel(QStringLiteral("Auto-search: click any form number and type the number you want."),
                                 central));
    column->addWidget(buildSignatureBlock());
    setCentralWidget(central);

    // Four panels. Panel 0 names the open form while an editor runs, panel 2 stretches and names
    // the policy source, and panel 3, 80 pixels wide, shows the version.
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setMinimumWidth(i == 3 ? 80 : 150);
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        statusPanels << panel;
    }
    statusPanels.at(2)->setText(dashboardPolicyText(dm.PolicyTable));
    statusPanels.at(3)->setText(QStringLiteral("Ver. ") + QApplication::applicationVersion());
    buildMenus();

    connect(btnOpen, &QPushButton::clicked, this, &FormsDashboard::OpenForm);
    connect(btnFont, &QPushButton::clicked, this, &FormsDashboard::FontClick);
    connect(btnHelp, &QPushButton::clicked, this, &FormsDashboard::HelpClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // toggled also fires with false when "Short List" is picked, so one handler covers both
    // choices.
    connect(rbAllForms, &QRadioButton::toggled, this, [this](bool all) { ShowAllFormsClick(all); });
    connect(grdForms, &QTableView::doubleClicked, this, [this] { OpenForm(); });
    connect(grdSavedForms, &QTableView::doubleClicked, this, [this] { OpenForm(); });
    // In all-forms mode, a click in the Short List column toggles the current form's short-list
    // mark. Any click then records the current form number as the selected one, trimmed. A failed
    // toggle shows its error, and the number is still recorded.
    connect(grdForms, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == 2 && m_dm.ShowAllForms) {
            try {
                ToggleShortList(m_dm);
            } catch (const std::exception &e) {
                MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
            }
        }
        if (!m_dm.IBCqFormNames.isEmpty())
            m_dm.SelectedFormNumber = m_dm.IBCqFormNames.field(QStringLiteral("FORMNUMBER")).asString().trimmed();
    });
    // Selecting a saved form enables moving it to another account.
    connect(grdSavedForms, &QTableView::clicked, this, [this] {
        if (!m_dm.IBCqUsedForms.isEmpty())
            m_dm.SelectedFormNumber = m_dm.IBCqUsedForms.field(QStringLiteral("FORM_NUMBER")).asString().trimmed();
        mnuMoveDocument->setEnabled(true);
    });
    // Tab 1 is the saved forms. Entering it refreshes the list and enables Move only when there
    // are rows; any other tab disables Move.
    connect(pgcForms, &QTabWidget::currentChanged, this, [this](int index) {
        m_dm.SavedFormsTabActive = index == 1;
        if (index == 1)
            m_dm.RefreshSavedForms();
        mnuMoveDocument->setEnabled(index == 1 && !m_dm.IBCqUsedForms.isEmpty());
    });

    // The user's signature is the one printed on forms.
    QString name;
    // When the user's producer record is found, its name becomes the user's full name and its
    // signature is shown as the chosen one. Not finding it leaves both unchanged; only an
    // exception shows the error.
    QByteArray signature;
    try {
        if (LocateProducer(m_dm, m_dm.UserCode, name, signature)) {
            m_dm.UserFullName = name;
            showSignature(signature);
        }
    } catch (const std::exception &) {
        MyMessageDialog(QStringLiteral("An error occured while trying to load your signature. Please try loading your "
                                       "signature file again."),
                        mtError, tcbOk, QStringLiteral("ERROR"));
    }

    // Placement from the last session, centred when it would be off screen.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                       : QRect(0, 0, 1024, 768);
    // A missing or non-numeric setting gives the fallback.
    const auto intOption = [](const char *name, int fallback) {
        bool ok = false;
        const int v = option(QLatin1String(name)).toInt(&ok);
        return ok ? v : fallback;
    };
    // Example: a 1920x1080 screen with nothing saved gives 780x540 at left (1920-780)/2 = 570 and
    // top (1080-540)/2 = 270.
    const int width = intOption("ACORD Width", 780);
    const int height = intOption("ACORD Height", 540);
    int left = intOption("ACORD Left", (screen.width() - width) / 2);
    int top = intOption("ACORD Top", (screen.height() - height) / 2);
    // Only the saved corner is checked. A left of -20 or 2000 on a 1920-wide screen is reset to
    // the centred 570.
    if (left < 0 || left > screen.width())
        left = (screen.width() - width) / 2;
    if (top < 0 || top > screen.height())
        top = (screen.height() - height) / 2;
    setGeometry(left, top, width, height);

    // The reminder is on unless the setting is exactly "N", so a missing setting means on.
    m_dm.CertDateReminderOn = option(QStringLiteral("Show Cert Date Reminder")) != QLatin1String("N");
    mnuShowCertReminder->setChecked(m_dm.CertDateReminderOn);
    // Checked means the reminder is shown, so it is unchecked only when HideDocManWarning is
    // "YES". The toggled handlers are already connected, so a change of state here also writes
    // that setting back.
    mnuShowDocManReminder->setChecked(m_dm.HideDocManWarning != QLatin1String("YES"));
    // The window opens on the New Form tab.
    m_dm.SavedFormsTabActive = false;
    updateShortListColumn();
}

FormsDashboard::~FormsDashboard() = default;

// Eleven read-only value labels, three label/value pairs per row. Label i goes to row i/3, column
// (i%3)*2; for example Address 2 (i=4) lands in row 1, columns 2 and 3. Each field name and label
// pair is kept for refreshAccountBox. The box is disabled, so nothing in it can be edited.
QWidget *FormsDashboard::buildAccountBox()
{
    auto *box = new QGroupBox(QStringLiteral(" Account "));
    box->setObjectName(QStringLiteral("grpAccount"));
    auto *grid = new QGridLayout(box);
    const QList<QPair<QString, QString>> texts = {
        {"Entity Name:", "ENTITYNAME"}, {"Last Name:", "LASTNAME"}, {"First Name:", "FIRSTNAME"},
        {"Address 1:", "ADDRESS1"},     {"Address 2:", "ADDRESS2"}, {"City:", "CITY"},
        {"St:", "STATE"},               {"Zip:", "ZIP"},            {"Phone:", "PHONE"},
        {"Email:", "HH_EMAIL"},         {"Account #:", "PK_ID"}};
    for (int i = 0; i < texts.size(); ++i) {
        auto *value = new QLabel(box);
        value->setObjectName(QStringLiteral("txt") + texts.at(i).second);
        value->setMinimumWidth(120);
        value->setFrameShape(QFrame::StyledPanel);
        grid->addWidget(new QLabel(texts.at(i).first, box), i / 3, (i % 3) * 2);
        grid->addWidget(value, i / 3, (i % 3) * 2 + 1);
        m_accountTexts.append({texts.at(i).second, value});
    }
    box->setEnabled(false);
    return box;
}

// Shows the chosen signature, scaled into 240x40, with Select and Clear buttons and a help link.
QWidget *FormsDashboard::buildSignatureBlock()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Authorized Representative Signature (for form):"), block));
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    imgSelectedSig = new QLabel(block);
    imgSelectedSig->setObjectName(QStringLiteral("imgSelectedSig"));
    imgSelectedSig->setFixedSize(240, 40);
    imgSelectedSig->setFrameShape(QFrame::StyledPanel);
    imgSelectedSig->setScaledContents(true);
    row->addWidget(imgSelectedSig);
    auto *select = new QPushButton(QStringLiteral("Select"), block);
    select->setObjectName(QStringLiteral("btnSelectSig"));
    auto *clear = new QPushButton(QStringLiteral("Clear"), block);
    clear->setObjectName(QStringLiteral("btnClearSig"));
    // The link target is ignored: any activation opens SignatureHelpClick.
    auto *help = new QLabel(QStringLiteral("<a href=\"#\">Click here for signature help.</a>"), block);
    help->setObjectName(QStringLiteral("lblSigHelp"));
    row->addWidget(select);
    row->addWidget(clear);
    row->addWidget(help);
    row->addStretch();
    connect(select, &QPushButton::clicked, this, &FormsDashboard::SelectSignatureClick);
    connect(clear, &QPushButton::clicked, this, &FormsDashboard::ClearSignatureClick);
    connect(help, &QLabel::linkActivated, this, [this] { SignatureHelpClick(); });
    return block;
}

void FormsDashboard::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    // Disabled until a saved form is clicked or the saved tab shows rows.
    mnuMoveDocument = file->addAction(QStringLiteral("Move This Document to a Different Account"), this,
                                      &FormsDashboard::MoveToAccountClick);
    mnuMoveDocument->setEnabled(false);
    file->addAction(QStringLiteral("&Open Form"), QKeySequence(QStringLiteral("Ctrl+O")), this, &FormsDashboard::OpenForm);
    file->addAction(QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+W")), this, &QWidget::close);
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("Signatures - Edit or Assign"), this, &FormsDashboard::EditSignaturesClick);
    edit->addAction(QStringLiteral("Clear short list and start over"), this, &FormsDashboard::ClearShortListClick);
    edit->addAction(QStringLiteral("Form Fonts"), this, &FormsDashboard::FontClick);
    // Reachable by their keys only: the account is the launched one.
    QAction *find = edit->addAction(QStringLiteral("Find an Account"), QKeySequence(Qt::Key_F4), this,
                                    &FormsDashboard::FindClick);
    QAction *browse = edit->addAction(QStringLiteral("Browse for Account"), QKeySequence(Qt::SHIFT | Qt::Key_F4), this,
                                      &FormsDashboard::BrowseClick);
    // Hidden menu entries do not fire their shortcuts on their own. Adding the actions to the
    // window keeps F4 and Shift+F4 working.
    for (QAction *hidden : {find, browse}) {
        hidden->setVisible(false);
        addAction(hidden);
    }
    mnuShowDocManReminder = edit->addAction(QStringLiteral("Show DocMan Reminder"));
    mnuShowDocManReminder->setCheckable(true);
    // The stored value is the inverse of the check: "NO" when the reminder is shown, "YES" when it
    // is hidden.
    connect(mnuShowDocManReminder, &QAction::toggled, this, [this](bool on) {
        m_dm.HideDocManWarning = on ? QStringLiteral("NO") : QStringLiteral("YES");
        writeOption(QStringLiteral("HideDocManWarning"), m_dm.HideDocManWarning);
    });
    mnuShowCertReminder = edit->addAction(QStringLiteral("Show Certificate Date Reminders"));
    mnuShowCertReminder->setCheckable(true);
    connect(mnuShowCertReminder, &QAction::toggled, this, [this](bool on) {
        m_dm.CertDateReminderOn = on;
        writeOption(QStringLiteral("Show Cert Date Reminder"), on ? QStringLiteral("Y") : QStringLiteral("N"));
    });
}

// Opens the form lists and the account. When OpenDashboardLists reports it switched to all forms,
// the radio button is checked with its signals blocked so ShowAllFormsClick does not run again.
// Column widths are set once the lists are open. Any error is shown, and the steps after it are
// skipped.
void FormsDashboard::openLists()
{
    try {
        const bool switched = OpenDashboardLists(m_dm);
        refreshAccountBox();
        setWindowTitle(QStringLiteral("ZQX ACORD\u00AE Forms"));
        if (switched) {
            const QSignalBlocker blocker(rbAllForms);
            rbAllForms->setChecked(true);
        }
        updateShortListColumn();
        grdForms->setColumnWidth(0, 70);
        grdForms->setColumnWidth(1, 420);
        grdSavedForms->setColumnWidth(0, 60);
        grdSavedForms->setColumnWidth(1, 300);
        grdSavedForms->setColumnWidth(2, 150);
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
}

// Each label shows its field from the current household record. An inactive or empty dataset, or a
// field the record lacks, clears the label. ZIP goes through ZipDisplayText.
void FormsDashboard::refreshAccountBox()
{
    Dataset &h = m_dm.IBCtHouseholds;
    for (const auto &[field, label] : std::as_const(m_accountTexts)) {
        const DatasetField *f = h.isActive() && !h.isEmpty() ? h.findField(field) : nullptr;
        label->setText(f ? (field == QLatin1String("ZIP") ? ZipDisplayText(f->asString()) : f->asString()) : QString());
    }
}

// The Short List column is visible, and editable by double click or edit key, only while all forms
// are shown.
void FormsDashboard::updateShortListColumn()
{
    grdForms->setColumnHidden(2, !m_dm.ShowAllForms);
    grdForms->setEditTriggers(m_dm.ShowAllForms ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
}

// A row left in edit is posted before the list changes. The column is updated even when switching
// fails, so it follows whatever mode the data module is left in.
void FormsDashboard::ShowAllFormsClick(bool all)
{
    try {
        Dataset &list = m_dm.IBCqFormNames;
        if (list.state() == Dataset::State::Edit)
            list.post();
        m_dm.SetShowAllForms(all);
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
    updateShortListColumn();
}

// Clears the short list only after a Yes. Errors are shown, and the list is left as ClearShortList
// leaves it.
void FormsDashboard::ClearShortListClick()
{
    if (MyMessageDialog(clearShortListQuestion(), mtConfirmation, tcbYes | tcbNo, QStringLiteral("Question")) != mrYes)
        return;
    try {
        ClearShortList(m_dm);
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
}

// The confirmation names the form's number, name and policy. The target account is then picked
// from a lookup, and its PK_ID goes to MoveSavedForm. A No, a cancelled lookup or an empty result
// leaves the form where it is.
void FormsDashboard::MoveToAccountClick()
{
    Dataset &forms = m_dm.IBCqUsedForms;
    if (!forms.isActive() || forms.isEmpty())
        return;
    const QString question = moveSavedFormQuestion(forms.field(QStringLiteral("FORM_NUMBER")).asString(),
                                                   forms.field(QStringLiteral("FORM_NAME")).asString(),
                                                   forms.field(QStringLiteral("ZQX_CLIENT_POLICY_NUMBER")).asString());
    if (MyMessageDialog(question, mtConfirmation, tcbYes | tcbNo, QStringLiteral("Confirmation")) != mrYes)
        return;
    ListLookupDialog lookup(m_dm.connectionName(), this);
    lookup.setWindowTitle(QStringLiteral("Browse Accounts"));
    lookup.resize(790, lookup.height());
    try {
        lookup.qListLookup->setSql(moveTargetAccountsSql());
        lookup.qListLookup->open();
        lookup.rebuildColumns();
        lookup.fillSearchFields(true);
        if (lookup.exec() != QDialog::Accepted || lookup.qListLookup->isEmpty())
            return;
        MoveSavedForm(m_dm, lookup.qListLookup->field(QStringLiteral("PK_ID")).asInteger());
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
}

// Reached by the Delete key on the saved-forms grid. With no active or non-empty list it does
// nothing.
void FormsDashboard::DeleteSavedFormClick()
{
    Dataset &forms = m_dm.IBCqUsedForms;
    if (!forms.isActive() || forms.isEmpty())
        return;
    if (MyMessageDialog(QStringLiteral("Delete record?"), mtConfirmation, tcbYes | tcbNo, QStringLiteral("Confirm"))
        != mrYes)
        return;
    try {
        m_dm.DeleteSavedForm();
    } catch (const std::exception &e) {
        // The saved form stays whole; the list shows it as it is stored.
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
        m_dm.RefreshSavedForms();
    }
}

// The bytes are kept as the chosen signature even when they are not a readable picture. Empty or
// unreadable bytes show an empty picture.
void FormsDashboard::showSignature(const QByteArray &bytes)
{
    selectedSignature = bytes;
    QPixmap picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    imgSelectedSig->setPixmap(picture);
}

// After the dialog closes, however it closed, the data module's current signature becomes the
// shown one.
void FormsDashboard::SelectSignatureClick()
{
    SignatureDialog dialog(m_dm, SignatureDialog::Mode::Choose, this);
    dialog.exec();
    showSignature(CurrentSignature(m_dm));
}

void FormsDashboard::EditSignaturesClick()
{
    SignatureDialog dialog(m_dm, SignatureDialog::Mode::Edit, this);
    dialog.exec();
}

// Clears only the chosen signature held by this window; nothing is written.
void FormsDashboard::ClearSignatureClick()
{
    showSignature({});
}

void FormsDashboard::SignatureHelpClick()
{
    QDialog help(this);
    help.setObjectName(QStringLiteral("dlgSigHelp"));
    help.setWindowTitle(QStringLiteral("Adding your signature to ACORD\u00AE forms"));
    auto *column = new QVBoxLayout(&help);
    const QStringList steps = {
        QStringLiteral("1. Sign a blank white sheet with a dark pen, about 3 inches wide."),
        QStringLiteral("2. Scan it and trim the white space around the signature."),
        QStringLiteral("3. Save the picture as a bitmap (BMP) file."),
        QStringLiteral("4. Choose \"Signatures - Edit or Assign\" in the Edit menu, pick your name and press Load."),
        QStringLiteral("5. Press \"Select\" beside the signature block and pick the person whose signature forms carry."),
    };
    for (const QString &step : steps) {
        auto *label = new QLabel(step, &help);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto *close = new QPushButton(QStringLiteral("&Close"), &help);
    connect(close, &QPushButton::clicked, &help, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    help.resize(480, help.sizeHint().height());
    help.exec();
}

void FormsDashboard::HelpClick()
{
    MyMessageDialog(signatureHelpText(), mtInformation, tcbOk, QStringLiteral("How to add a signature"));
}

void FormsDashboard::FontClick()
{
    bool ok = false;
    // A size setting that is missing, non-numeric or not above zero starts the dialog at 10
    // points.
    QFont initial(m_dm.AcordFontName, m_dm.AcordFontSize.toInt() > 0 ? m_dm.AcordFontSize.toInt() : 10);
    const QFont font = QFontDialog::getFont(&ok, initial, this);
    if (!ok)
        return;
    // A styled choice is warned about but not refused. Only the family and size are kept, so the
    // style is dropped.
    if (font.bold() || font.italic() || font.underline() || font.strikeOut())
        MyMessageDialog(QStringLiteral("Normal or Regular font styling only.\rBold, Italic, and other styles are not "
                                       "permitted. All other changes will be honored."),
                        mtInformation, tcbOk, QStringLiteral("Style change not permitted."));
    m_dm.AcordFontName = font.family();
    // The size is capped at 14: choosing 18 stores "14". The button then shows the family and
    // size, for example "Arial 10".
    m_dm.AcordFontSize = QString::number(std::min(font.pointSize(), 14));
    btnFont->setText(m_dm.AcordFontName + QLatin1Char(' ') + m_dm.AcordFontSize);
    writeOption(QStringLiteral("ACORD Font Name"), m_dm.AcordFontName);
    writeOption(QStringLiteral("ACORD Font Size"), m_dm.AcordFontSize);
}

// A cancelled or empty search does nothing. When no account matches, a message says so and the
// account box is left unchanged.
void FormsDashboard::FindClick()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find:"), QStringLiteral("Entity or Last Name:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    try {
        if (FindAccount(m_dm, text))
            refreshAccountBox();
        else
            MyMessageDialog(text + QStringLiteral(" not found."), mtInformation, tcbOk, QStringLiteral("FYI"));
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
}

// Moves the household dataset to the account picked in the lookup, found by PK_ID, and shows it. A
// cancelled lookup or an empty result changes nothing.
void FormsDashboard::BrowseClick()
{
    ListLookupDialog lookup(m_dm.connectionName(), this);
    lookup.setWindowTitle(QStringLiteral("Browse Accounts"));
    lookup.resize(790, lookup.height());
    try {
        lookup.qListLookup->setSql(browseAccountsSql());
        lookup.qListLookup->open();
        lookup.rebuildColumns();
        lookup.fillSearchFields(true);
        if (lookup.exec() != QDialog::Accepted || lookup.qListLookup->isEmpty())
            return;
        m_dm.IBCtHouseholds.locate(QStringLiteral("PK_ID"), lookup.qListLookup->field(QStringLiteral("PK_ID")).asInteger());
        refreshAccountBox();
    } catch (const std::exception &e) {
        MyMessageDialog(QString::fromUtf8(e.what()), mtError, tcbOk, QStringLiteral("ERROR"));
    }
}

// Tab 1 opens the selected saved form; otherwise the selected blank form opens. The insured name
// is cleared first so a name from an earlier form does not carry over when this account gives
// none.
void FormsDashboard::OpenForm()
{
    m_dm.InsuredName.clear();
    if (pgcForms->currentIndex() == 1) {
        if (!m_dm.IBCqUsedForms.isActive() || m_dm.IBCqUsedForms.isEmpty()) {
            MyMessageDialog(QStringLiteral("There are no previous forms for this client."), mtInformation, tcbOk,
                            QStringLiteral("ZQX ACORD Forms"));
            return;
        }
        openSavedForm();
        return;
    }
    if (!m_dm.IBCqFormNames.isActive() || m_dm.IBCqFormNames.isEmpty())
        return;
    Dataset &h = m_dm.IBCtHouseholds;
    if (h.isActive() && !h.isEmpty()) {
        // For policy tables DETC and DETW, the household's name and address are not copied and
        // InsuredName stays empty.
        if (m_dm.PolicyTable != QLatin1String("DETC") && m_dm.PolicyTable != QLatin1String("DETW")) {
            // The parts are trimmed and joined with single spaces, so a missing middle name gives
            // two spaces, as in "ANN  LEE".
            m_dm.InsuredName = (h.field(QStringLiteral("FIRSTNAME")).asString().trimmed() + QLatin1Char(' ')
                                + h.field(QStringLiteral("MIDDLENAME")).asString().trimmed() + QLatin1Char(' ')
                                + h.field(QStringLiteral("LASTNAME")).asString().trimmed());
            m_dm.InsuredAddress1 = h.field(QStringLiteral("ADDRESS1")).asString();
            m_dm.InsuredAddress2 = h.field(QStringLiteral("ADDRESS2")).asString();
            m_dm.InsuredCity = h.field(QStringLiteral("CITY")).asString();
            m_dm.InsuredState = h.field(QStringLiteral("STATE")).asString();
            m_dm.InsuredZip = h.field(QStringLiteral("ZIP")).asString();
        }
        // The county is read only when the household has a COUNTY field.
        if (const DatasetField *county = h.findField(QStringLiteral("COUNTY")))
            m_dm.InsuredCounty = county->asString();
    }
    const QString number = m_dm.IBCqFormNames.field(QStringLiteral("FORMNUMBER")).asString().trimmed();
    m_dm.SelectedFormNumber = number;
    // Forms 823, 129 and 163 first ask which supplement page to use. Form 129 also asks for the
    // start in its own dialog; the other two derive it from the form number and the chosen page.
    if (number == QLatin1String("823") || number == QLatin1String("129") || number == QLatin1String("163")) {
        m_dm.SupplementPage = SupplementPageDialog::choose(number, this);
        if (number == QLatin1String("129"))
            m_dm.SupplementStart = SupplementSelectorDialog::choose(this);
        else
            m_dm.SupplementStart = supplementStartFor(number, m_dm.SupplementPage);
    }
    openBlankForm();
}

// The file is looked up by the blank-form file name inside the program's forms folder. create
// gives null after showing why it cannot build, and exec is then skipped. Panel 0 shows the form
// number only while the editor is open.
void FormsDashboard::openBlankForm()
{
    const QString number = m_dm.IBCqFormNames.field(QStringLiteral("FORMNUMBER")).asString().trimmed();
    m_dm.OpenFormName = m_dm.IBCqFormNames.field(QStringLiteral("FORMNAME")).asString();
    m_dm.OpenFormNumber = number;
    statusPanels.at(0)->setText(QStringLiteral("Form: ") + number);
    FormEditorWindow::OpenRequest request;
    request.filePath = findFormFile(xfdlFolder(m_dm.ProgramDir), blankFormFileName(number));
    request.openFormName = m_dm.OpenFormName;
    request.layout.programDir = m_dm.ProgramDir;
    request.layout.formNumber = number;
    request.layout.agencyCityStateZip = m_dm.Agency.CSZ;
    request.dataModule = &m_dm;
    // The wait cursor covers only the build and is restored before the modal editor runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto window = FormEditorWindow::create(request, this);
    QApplication::restoreOverrideCursor();
    if (window)
        window->exec();
    statusPanels.at(0)->clear();
}

// The reminder setting is read again because it may have changed since the dashboard opened. A
// non-zero savedFormId makes the editor show the stored values instead of a prefill.
void FormsDashboard::openSavedForm()
{
    Dataset &forms = m_dm.IBCqUsedForms;
    m_dm.CertDateReminderOn = option(QStringLiteral("Show Cert Date Reminder")) != QLatin1String("N");
    const QString fileName = forms.field(QStringLiteral("FORM_FILENAME")).asString();
    const QString number = forms.field(QStringLiteral("FORM_NUMBER")).asString().trimmed();
    m_dm.OpenFormName = forms.field(QStringLiteral("FORM_NAME")).asString();
    m_dm.OpenFormNumber = number;
    m_dm.SelectedFormNumber = number;
    statusPanels.at(0)->setText(QStringLiteral("Form: ") + fileName);
    // Form 25 reminds the user to change its dates before it opens. Without a message service no
    // reminder is shown, dontShow stays false and the reminder stays on.
    if (number == QLatin1String("25") && m_dm.CertDateReminderOn) {
        MessageRequest reminder;
        reminder.caption = QStringLiteral("Form resubmission?");
        reminder.title = QStringLiteral("Date reminder.");
        reminder.text = QStringLiteral("If you are resubmitting or re-writing, remember to change the dates:"
                                       "\r   \u2022 at the top of the form.\r   \u2022 policy expiration/renewal.");
        reminder.verificationText = QStringLiteral("Don't show this reminder again.");
        bool dontShow = false;
        reminder.onVerificationClicked = [&dontShow](bool checked) { dontShow = checked; };
        if (MessageService *service = messageService())
            service->ShowTaskDialog(reminder);
        m_dm.CertDateReminderOn = !dontShow;
        // setChecked fires the menu's toggled handler, which writes "N" to the settings when the
        // user ticked "Don't show".
        mnuShowCertReminder->setChecked(!dontShow);
    }
    FormEditorWindow::OpenRequest request;
    request.filePath = findFormFile(xfdlFolder(m_dm.ProgramDir), fileName);
    request.openFormName = m_dm.OpenFormName;
    request.layout.programDir = m_dm.ProgramDir;
    request.layout.formNumber = number;
    request.layout.agencyCityStateZip = m_dm.Agency.CSZ;
    request.dataModule = &m_dm;
    request.savedFormId = forms.field(QStringLiteral("PK_ID")).asInteger();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto window = FormEditorWindow::create(request, this);
    QApplication::restoreOverrideCursor();
    if (window)
        window->exec();
    statusPanels.at(0)->clear();
}

// A Delete key on the saved-forms grid is consumed here, so the grid never sees it. All other
// events pass through.
bool FormsDashboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdSavedForms && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteSavedFormClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Stores the window's size and position on every close; the constructor reads them back, falling
// back to centring when they are off screen.
void FormsDashboard::closeEvent(QCloseEvent *event)
{
    writeOption(QStringLiteral("ACORD Width"), width(), rdInteger);
    writeOption(QStringLiteral("ACORD Left"), x(), rdInteger);
    writeOption(QStringLiteral("ACORD Height"), height(), rdInteger);
    writeOption(QStringLiteral("ACORD Top"), y(), rdInteger);
    QMainWindow::closeEvent(event);
}

} // namespace zqx::forms
