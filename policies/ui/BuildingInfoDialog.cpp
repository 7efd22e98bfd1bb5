/*
 * Edits one building-information row (dm.qBldInfo) through a DataBinder, with its widgets spread
 * over four tabs that are built from static column/caption tables. Percentage shares are made by
 * addShare, which registers each one in m_shares so that the event filter can run shareLeft on
 * focus-out and updateTotals can sum the three share groups into their total labels. Closing goes
 * through done(): accepting validates the focused share, posts any pending edit and calls
 * SaveTheChildren, while any other result cancels pending edits. Unlink clears FK_BLDGINFO on the
 * fire, flood or earthquake policy chosen by LaunchedBy. ShowBuildingInformation opens the dataset
 * if needed and runs the dialog modally with LaunchedBy 0.
 */
#include "policies/ui/BuildingInfoDialog.h"

#include "core/app/MessageService.h"
#include "core/app/Utils.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/Vocabularies.h"
#include "core/ui/DataBinder.h"
#include "core/ui/FormHelpers.h"
#include "policies/BuildingInfo.h"
#include "policies/PolicyServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Pairs a dataset column with its label text; the static tables of these drive every
// widget-building loop, so a field is added by adding a row to a table.
struct Caption
{
    const char *column;
    const char *caption;
};

// Widget object names are prefix plus column, e.g. "edt" and "YEAR_BUILT" give "edtYEAR_BUILT".
QString objectNameOf(const QString &prefix, const QString &column)
{
    return prefix + column;
}

// True only for an open dataset in Edit or Insert state, and false for null; callers use it to
// decide whether edit() must come before a field write and whether cancel() has anything to undo.
bool editing(const Dataset *ds)
{
    return ds && ds->isActive() && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert);
}

// Yields the FK_BLDGINFO value of the policy's current row, or 0 when the dataset is null, closed
// or empty, or lacks that field; unlinkClick counts a line as linked when this is above 0.
qint64 linkedBuilding(const Dataset *policy)
{
    if (!policy || !policy->isActive() || policy->isEmpty())
        return 0;
    const DatasetField *f = policy->findField(QStringLiteral("FK_BLDGINFO"));
    return f ? f->asInteger() : 0;
}

} // namespace

BuildingInfoDialog::BuildingInfoDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgBldgInfo"));
    setWindowTitle(QStringLiteral("Building Information"));
    // The binder is parented to the dialog and ties widgets to the current qBldInfo row; binding
    // errors are shown as error messages instead of propagating.
    m_binder = new DataBinder(*dm.qBldInfo, this);
    m_binder->setErrorHandler([](const std::exception &e) {
        ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
    });

    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setWordWrap(true);
    pgcBldgInfo = new QTabWidget(this);
    pgcBldgInfo->setObjectName(QStringLiteral("pgcBldgInfo"));
    pgcBldgInfo->addTab(generalTab(), QStringLiteral("General"));
    pgcBldgInfo->addTab(exteriorTab(), QStringLiteral("Exterior"));
    pgcBldgInfo->addTab(interiorTab(), QStringLiteral("Interior"));
    pgcBldgInfo->addTab(otherTab(), QStringLiteral("Other"));
    pgcBldgInfo->setCurrentIndex(0);
    // Totals are recomputed on each tab switch, so the newly shown tab displays current sums.
    connect(pgcBldgInfo, &QTabWidget::currentChanged, this, [this](int) { updateTotals(); });

    auto *linked = new QHBoxLayout;
    linked->addWidget(new QLabel(QStringLiteral("Linked Property:"), this));
    auto *address = new QLineEdit(this);
    address->setObjectName(QStringLiteral("edtAddress1"));
    address->setReadOnly(true);
    // Read-only, so the address from the building row is shown but cannot be edited here.
    m_binder->bind(address, QStringLiteral("ADDRESS1"));
    linked->addWidget(address, 1);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnLinkInfo = new QPushButton(QStringLiteral("Link Info"), this);
    btnLinkInfo->setObjectName(QStringLiteral("btnLinkInfo"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnUnlink = new QPushButton(QStringLiteral("Un-Link"), this);
    btnUnlink->setObjectName(QStringLiteral("btnUnlink"));
    auto *note = new QLabel(QStringLiteral("Enter percent as decimals (0.1 = 10%)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnLinkInfo);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnUnlink);
    buttons->addStretch(1);
    buttons->addWidget(note);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeader);
    layout->addWidget(pgcBldgInfo, 1);
    layout->addLayout(linked);
    layout->addLayout(buttons);

    // Both buttons end in the overridden done(), where validation, posting and cancelling take
    // place.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLinkInfo, &QPushButton::clicked, this, [this] { linkInfoClick(); });
    connect(btnUnlink, &QPushButton::clicked, this, [this] { unlinkClick(); });
}

// Each share takes three grid columns per logical column col: label at col*3, edit at col*3+1, red
// star at col*3+2, so col 1 starts at grid column 3. The edit is bound to its column and
// registered in m_shares under the column name, which serves both the totals and the reverse
// lookup in eventFilter and shareLeft. The dialog filters its events so that focus-out validates
// it, and every text change re-totals.
QLineEdit *BuildingInfoDialog::addShare(QGridLayout *grid, int row, int col, const QString &caption,
                                        const QString &column)
{
    auto *label = new QLabel(caption, this);
    auto *star = new QLabel(QStringLiteral("*"), this);
    star->setStyleSheet(QStringLiteral("color: red"));
    auto *box = new QLineEdit(this);
    box->setObjectName(objectNameOf(QStringLiteral("edt"), column));
    box->setMaximumWidth(70);
    label->setBuddy(box);
    m_binder->bind(box, column);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] { updateTotals(); });
    m_shares.insert(column, box);
    grid->addWidget(label, row, col * 3, Qt::AlignRight);
    grid->addWidget(box, row, col * 3 + 1);
    grid->addWidget(star, row, col * 3 + 2);
    return box;
}

QWidget *BuildingInfoDialog::generalTab()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    // Fourteen numeric fields sit seven to a column: entry n goes to row n%7 and grid columns
    // (n/7)*2 and +1, so DECKS (index 11) lands in row 4, columns 2 and 3.
    static const Caption numbers[] = {
        {"YEAR_BUILT", "Year Built:"},
        {"TOTAL_AREA", "Total Living Area Sq. Ft. :"},
        {"GRD_FLOOR_AREA", "Grd Floor Sq Footage:"},
        {"UNFIN_AREA", "Interior Unfinished Sq. Ft:"},
        {"FULL_BATHS", "Full Baths:"},
        {"HALF_BATHS", "Half Baths:"},
        {"BREEZEWAY_OPEN", "Breezeways Open:"},
        {"BREEZEWAY_INCLOSED", "Breezeways enclosed:"},
        {"MILES_TO_FIRE_STATION", "Miles to Fire Station:"},
        {"PORCHES_OPEN", "Porches open:"},
        {"PORCHES_INCLOSED", "Porches inclosed:"},
        {"DECKS", "Decks:"},
        {"FIREPLACES", "Fireplaces:"},
        {"DISTANCE_TO_HYDRANT", "DistanceTo hydrant:"},
    };
    int row = 0;
    for (const Caption &c : numbers) {
        auto *box = new QLineEdit(page);
        box->setObjectName(objectNameOf(QStringLiteral("edt"), QLatin1String(c.column)));
        box->setMaximumWidth(90);
        m_binder->bind(box, QLatin1String(c.column));
        auto *label = new QLabel(QLatin1String(c.caption), page);
        label->setBuddy(box);
        grid->addWidget(label, row % 7, (row / 7) * 2, Qt::AlignRight);
        grid->addWidget(box, row % 7, (row / 7) * 2 + 1);
        ++row;
    }
    // The basement share sits with the floor areas it is a share of.
    auto *shares = new QGridLayout;
    addShare(shares, 0, 0, QStringLiteral("Basement % of Grd Floor:"), QStringLiteral("BASEMENT_PERCENT"));
    // Placed in row 7 across four grid columns, directly below the seven rows of numbers.
    grid->addLayout(shares, 7, 0, 1, 4);

    static const Caption lists[] = {
        {"ROOF_MATERIAL", "Roof Material:"}, {"BLDG_TYPE", "Bldg Type:"}, {"GARAGE", "Garage:"}};
    // The lists start in row 8, after the share row. They are editable so text outside the
    // vocabulary can be typed, and m_lists keys them by column so ApplyDropDownLists can fill
    // their items later.
    int listRow = 8;
    for (const Caption &c : lists) {
        auto *combo = new QComboBox(page);
        combo->setEditable(true);
        combo->setObjectName(objectNameOf(QStringLiteral("cbo"), QLatin1String(c.column)));
        m_binder->bind(combo, QLatin1String(c.column));
        m_lists.insert(QLatin1String(c.column), combo);
        auto *label = new QLabel(QLatin1String(c.caption), page);
        label->setBuddy(combo);
        grid->addWidget(label, listRow, 0, Qt::AlignRight);
        grid->addWidget(combo, listRow, 1, 1, 3);
        ++listRow;
    }
    auto *stories = new QSpinBox(page);
    stories->setObjectName(QStringLiteral("speStories"));
    stories->setRange(1, 99);
    // A spin box has no binding of its own: it writes through the row.
    connect(stories, &QSpinBox::valueChanged, this, [this](int value) {
        Dataset &ds = *m_dm.qBldInfo;
        // Skips a closed dataset or an unchanged value, so setting the value the row already holds
        // does not put the row into edit state.
        if (!ds.isActive() || ds.field(QStringLiteral("STORIES")).asInteger() == value)
            return;
        // The write needs Edit or Insert state; an insert already in progress is left as it is
        // rather than restarted with edit().
        if (!editing(&ds))
            ds.edit();
        ds.field(QStringLiteral("STORIES")).setAsInteger(value);
    });
    grid->addWidget(new QLabel(QStringLiteral("Stories:"), page), listRow, 0, Qt::AlignRight);
    grid->addWidget(stories, listRow, 1);
    ++listRow;
    auto *notes = new QPlainTextEdit(page);
    notes->setObjectName(QStringLiteral("memNotes"));
    m_binder->bind(notes, QStringLiteral("NOTES"));
    grid->addWidget(new QLabel(QStringLiteral("Notes:"), page), listRow, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(notes, listRow, 1, 1, 3);
    return page;
}

QWidget *BuildingInfoDialog::exteriorTab()
{
    auto *page = new QWidget(this);
    // The title states the 100% rule, but showTotal only flags totals above 100.
    auto *box = new QGroupBox(QStringLiteral("Exterior Wall:  enter percent as decimals. Total must equal 100%."), page);
    auto *grid = new QGridLayout(box);
    static const Caption walls[] = {
        {"WOOD_SIDING_PCT", "Wood Siding:"},           {"STONE_VENEER_PCT", "Stone Veneer:"},
        {"SOLID_STONE_PCT", "Solid Stone:"},           {"BRICK_VENEER_PCT", "Brick Veneer:"},
        {"SOLID_BRICK_PCT", "Solid Brick:"},           {"ADOBE_PCT", "Adobe:"},
        {"STUCCO_ON_FRAME_PCT", "Stucco on frame:"},   {"STUCCO_ON_MASONRY_PCT", "Stucco on masonry:"},
        {"ASBESTOS_SHINGLE_PCT", "Asbestos shingle:"}, {"PAINT_ON_MASONRY_PCT", "Paint on masonry:"},
        {"ALUM_VINYL_SIDING_PCT", "Alum/Vinyl siding:"}, {"WOOD_SHAKE_PCT", "Wood shakes:"},
    };
    // Twelve wall shares sit in two logical columns of six: entry i goes to row i%6 and logical
    // column i/6, so ADOBE (index 5) ends the first column and STUCCO_ON_FRAME (6) starts the
    // second.
    int i = 0;
    for (const Caption &c : walls) {
        addShare(grid, i % 6, i / 6, QLatin1String(c.caption), QLatin1String(c.column));
        ++i;
    }
    lblExteriorTotal = new QLabel(QStringLiteral("Total %"), box);
    lblExteriorTotal->setObjectName(QStringLiteral("lblExteriorTotal"));
    // Row 6 spans the six grid columns that the two logical share columns use.
    grid->addWidget(lblExteriorTotal, 6, 0, 1, 6);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget *BuildingInfoDialog::interiorTab()
{
    auto *page = new QWidget(this);
    auto *climate = new QGroupBox(QStringLiteral("Climate Controls:"), page);
    auto *climateGrid = new QGridLayout(climate);
    static const Caption climateFlags[] = {
        {"DRYWALL", "Drywall/Sheet Rock"},  {"PLASTER", "Plaster"},       {"CENTRAL_AIR", "Central Air"},
        {"ADDITIONAL_FURNACE", "Additional Furnace"}, {"WOOD_STOVE", "Wood Stove"},
        {"WOOD_STOVE_PRIMARY", "Wood Stove Primarily"},
    };
    // Six climate flags in three rows and two columns: row i%3, column i/3.
    int i = 0;
    for (const Caption &c : climateFlags) {
        auto *check = new QCheckBox(QLatin1String(c.caption), climate);
        check->setObjectName(objectNameOf(QStringLiteral("chk"), QLatin1String(c.column)));
        m_binder->bind(check, QLatin1String(c.column));
        climateGrid->addWidget(check, i % 3, i / 3);
        ++i;
    }
    auto *walls = new QGroupBox(QStringLiteral(" Walls: "), page);
    auto *wallGrid = new QGridLayout(walls);
    // Walls and floors each form their own group with their own total label; addShare still
    // registers them all in the single m_shares map.
    addShare(wallGrid, 0, 0, QStringLiteral("% Paint"), QStringLiteral("INTERIOR_WALL_PAINT_PCT"));
    addShare(wallGrid, 1, 0, QStringLiteral("% Paper"), QStringLiteral("INTERIOR_WALL_PAPER_PCT"));
    addShare(wallGrid, 2, 0, QStringLiteral("% Paneling"), QStringLiteral("INTERIOR_WALL_PANEL_PCT"));
    addShare(wallGrid, 3, 0, QStringLiteral("% Tile"), QStringLiteral("INTERIOR_WALL_TILE_PCT"));
    lblWallTotal = new QLabel(QStringLiteral("Total %"), walls);
    lblWallTotal->setObjectName(QStringLiteral("lblWallTotal"));
    wallGrid->addWidget(lblWallTotal, 4, 0, 1, 3);
    auto *floors = new QGroupBox(QStringLiteral(" Floors: "), page);
    auto *floorGrid = new QGridLayout(floors);
    addShare(floorGrid, 0, 0, QStringLiteral("% Carpet"), QStringLiteral("FLOOR_CARPET_PCT"));
    addShare(floorGrid, 1, 0, QStringLiteral("% Tile"), QStringLiteral("FLOOR_TILE_PCT"));
    addShare(floorGrid, 2, 0, QStringLiteral("% Hardwood / Parquet"), QStringLiteral("FLOOR_WOOD_PCT"));
    addShare(floorGrid, 3, 0, QStringLiteral("% Slate"), QStringLiteral("FLOOR_SLATE_PCT"));
    lblFloorTotal = new QLabel(QStringLiteral("Total %"), floors);
    lblFloorTotal->setObjectName(QStringLiteral("lblFloorTotal"));
    floorGrid->addWidget(lblFloorTotal, 4, 0, 1, 3);
    auto *interior = new QGroupBox(QStringLiteral("Interior Walls:"), page);
    auto *interiorLayout = new QHBoxLayout(interior);
    interiorLayout->addWidget(walls);
    interiorLayout->addWidget(floors);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(climate);
    layout->addWidget(interior);
    layout->addStretch(1);
    return page;
}

QWidget *BuildingInfoDialog::otherTab()
{
    auto *page = new QWidget(this);
    auto *flags = new QGridLayout;
    static const Caption other[] = {
        {"GREENHOUSE", "Greenhouse"},
        {"STAINED_GLASS", "Stained Glass"},
        {"ORNAMENTAL_STAIRS", "Ornamental Stairs"},
        {"LAUNDRY_TUB", "Laundry Tub"},
        {"INTERCOM", "Intercom System"},
        {"SAUNA", "Sauna"},
        {"BURGLAR_ALARM", "Burglar Alarm"},
        {"INDOOR_BBQ", "Indoor BBQ"},
        {"SOLAR_PANELS", "Solar Panels"},
        {"TRASH_COMPACTOR", "Trash Compactor"},
        {"CENTRAL_VACUUM", "Central Vacuum"},
        {"SCREENED_POOL", "Screened pool enclosure"},
        {"FIRE_SPRINKLERS", "Fire sprinklers"},
        {"SPIRAL_STAIRS", "Spiral Staircase"},
        {"ELECTROSTATIC_FILTER", "Electrostatic Air Filter"},
        {"SHOW_SEPARATE_FROM_TUB", "Shower Stall in addition to tub"},
        {"UNREPAIRED_PRIOR_DAMAGE", "Unrepaired prior EQ damage"},
        {"BOLTED_TO_FOUNDATION", "Building Secured to Foundation"},
        {"CRIPPLE_WALLS_BRACED", "Cripple walls braced"},
        {"WATERHEATER_SECURED", "Water heater(s) braced to frame"},
    };
    // Twenty flags fill two columns of ten: row i%10, column i/10.
    int i = 0;
    for (const Caption &c : other) {
        auto *check = new QCheckBox(QLatin1String(c.caption), page);
        check->setObjectName(objectNameOf(QStringLiteral("chk"), QLatin1String(c.column)));
        m_binder->bind(check, QLatin1String(c.column));
        flags->addWidget(check, i % 10, i / 10);
        ++i;
    }
    auto *quantities = new QGroupBox(QStringLiteral("Enter Quantity:"), page);
    auto *qgrid = new QGridLayout(quantities);
    static const Caption counts[] = {
        {"NUMBER_OF_CHIMNEYS", "Number of Chimneys"}, {"SKYLIGHTS", "Skylights:"},
        {"GARAGE_OPENERS", "Garage Openers:"},        {"EXTERIOR_SHUTTERS", "Exterior Shutters:"},
        {"INTERIOR_SHUTTERS", "Interior Shutters:"},  {"WET_BAR", "Wet Bar:"},
        {"HOT_TUB", "Hot tub:"},
    };
    // Quantities are plain bound edits; they are not in m_shares, so they get no share validation
    // and no totals.
    int row = 0;
    for (const Caption &c : counts) {
        auto *box = new QLineEdit(quantities);
        box->setObjectName(objectNameOf(QStringLiteral("edt"), QLatin1String(c.column)));
        box->setMaximumWidth(60);
        m_binder->bind(box, QLatin1String(c.column));
        qgrid->addWidget(new QLabel(QLatin1String(c.caption), quantities), row, 0, Qt::AlignRight);
        qgrid->addWidget(box, row, 1);
        ++row;
    }
    auto *layout = new QHBoxLayout(page);
    // The flag grid gets twice the width of the quantity box.
    layout->addLayout(flags, 2);
    layout->addWidget(quantities, 1);
    return page;
}

// Refills the three editable lists from the drop-down vocabulary while keeping each one's current
// text; a column with no combo is skipped. The blocker lasts for one loop pass, so clearing,
// refilling and restoring the text emit no change signals to the combo's listeners.
void BuildingInfoDialog::ApplyDropDownLists()
{
    static const std::pair<const char *, const char *> topics[] = {
        {"ROOF_MATERIAL", "Roofing"}, {"BLDG_TYPE", "BldgType"}, {"GARAGE", "Garage"}};
    for (const auto &[column, topic] : topics) {
        QComboBox *combo = m_lists.value(QLatin1String(column));
        if (!combo)
            continue;
        const QString kept = combo->currentText();
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(dropDownVocabularyLists().list(QLatin1String(topic)));
        combo->setCurrentText(kept);
    }
}

// Empty text is accepted unchanged. Text that is not a number, or that IsBuildingShareAllowed
// refuses, shows the refusal, puts focus back on the box and returns false, which done() uses to
// keep the dialog open.
bool BuildingInfoDialog::shareLeft(QLineEdit *box)
{
    const QString typed = box->text().trimmed();
    if (typed.isEmpty())
        return true;
    bool ok = false;
    const double value = typed.toDouble(&ok);
    if (!ok || !IsBuildingShareAllowed(value)) {
        ZQXShowMessage(BuildingShareRefusal(), mtError);
        box->setFocus();
        return false;
    }
    const double kept = BuildingShareAsDecimal(value);
    // Exact comparison: when the normalized value equals the typed one nothing is written, and the
    // row keeps what the binder stored. If, for example, kept were 0.25, the column would get
    // "0.250" and the box would show "0.25".
    if (kept != value) {
        Dataset &ds = *m_dm.qBldInfo;
        if (!editing(&ds))
            ds.edit();
        // The reverse lookup finds the column under which addShare registered this box.
        const QString column = m_shares.key(box);
        ds.field(column).setAsString(QString::number(kept, 'f', 3));
        box->setText(QString::number(kept));
    }
    // Totals refresh only after a share has been accepted.
    updateTotals();
    return true;
}

// Collects the texts of the share edits named by columns; a column with no registered edit is
// skipped, and text that does not parse counts as 0. A total above 100 turns the label red and
// sets its "over" property.
void BuildingInfoDialog::showTotal(QLabel *label, const QStringList &columns)
{
    QList<double> shares;
    for (const QString &column : columns)
        if (QLineEdit *box = m_shares.value(column))
            shares << box->text().toDouble();
    const int total = BuildingShareTotal(shares);
    const bool over = total > 100;
    const QString text = QStringLiteral("Total %: ") + QString::number(total);
    // Beeps only when the label's text changes, so repeated refreshes at the same over-limit total
    // (say 105) beep once.
    if (over && label->text() != text)
        ErrorBeep();
    label->setText(text);
    label->setStyleSheet(over ? QStringLiteral("color: red") : QStringLiteral("color: black"));
    label->setProperty("over", over);
}

void BuildingInfoDialog::updateTotals()
{
    // Returns until all three total labels are set, since text changes in share edits can trigger
    // this while the tabs are still being built.
    if (!lblExteriorTotal || !lblWallTotal || !lblFloorTotal)
        return;
    showTotal(lblExteriorTotal, BuildingExteriorShares());
    showTotal(lblWallTotal, BuildingInteriorWallShares());
    showTotal(lblFloorTotal, BuildingFloorShares());
}

bool BuildingInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only line edits registered in m_shares are validated; key() gives an empty string for
        // any other box. The event is always passed on, so a refused share pulls focus back
        // through shareLeft's setFocus.
        if (auto *box = qobject_cast<QLineEdit *>(watched); box && m_shares.key(box).size() > 0)
            shareLeft(box);
    }
    return QDialog::eventFilter(watched, event);
}

void BuildingInfoDialog::linkInfoClick()
{
    // LaunchedBy 0 means the dialog was opened without a policy line, as ShowBuildingInformation
    // does, so general text is shown; otherwise the text for that line appears with a caption.
    if (LaunchedBy == 0)
        ZQXShowMessage(BuildingLinkInfoText(0), mtInformation);
    else
        ZQXShowMessageT(BuildingLinkInfoText(LaunchedBy), QStringLiteral("Linking... "), QStringLiteral("I"));
}

void BuildingInfoDialog::unlinkClick()
{
    // Counts how many of the three policy datasets have a current row that points at a building.
    const Dataset *lines[] = {m_dm.qFire, m_dm.qFlood, m_dm.qEquake};
    int linked = 0;
    for (const Dataset *ds : lines)
        if (linkedBuilding(ds) > 0)
            ++linked;
    if (linked == 0) {
        ZQXShowMessage(QStringLiteral("Not linked"), mtInformation);
        return;
    }
    // Only 1 to 3 name a policy line; 0 ends up here whenever anything is linked.
    if (LaunchedBy < 1 || LaunchedBy > 3) {
        ZQXShowMessage(QStringLiteral("Couldn't unlink."), mtError);
        return;
    }
    // The question is asked only when exactly one line is linked. Any answer but Yes leaves
    // everything unchanged and the dialog open.
    if (linked == 1
        && ZQXTaskDlg(QStringLiteral("This building information is linked to this policy only. Do you wish to delete "
                                     "this building information."),
                      mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Answer carefully.")) != mrYes) {
        ZQXShowMessageT(QStringLiteral("No changes have been made."), QStringLiteral("Link Remains."),
                        QStringLiteral("I"));
        return;
    }
    // 1 selects fire, 2 flood, and 3 earthquake.
    Dataset *policy = LaunchedBy == 1 ? m_dm.qFire : LaunchedBy == 2 ? m_dm.qFlood : m_dm.qEquake;
    // Writes 0 into FK_BLDGINFO and posts. On failure the pending edit is cancelled so the policy
    // row does not stay in edit state, and the failure is reported.
    try {
        policy->edit();
        policy->field(QStringLiteral("FK_BLDGINFO")).setAsInteger(0);
        policy->post();
    } catch (const std::exception &) {
        if (editing(policy))
            policy->cancel();
        ZQXShowMessage(QStringLiteral("Unlink Failed."), mtError);
    }
    // After success or failure the dialog closes through reject(), which cancels any unposted
    // building edits in done().
    if (linked == 1)
        btnUnlink->setEnabled(false);
    reject();
}

void BuildingInfoDialog::showEvent(QShowEvent *event)
{
    // The base runs first. Spontaneous shows, such as a restore by the window system, skip the
    // setup, so centering, list refilling and the header run only on shows the program triggers.
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    ApplyDropDownLists();
    lblHeader->setText(QStringLiteral("This describes the building located at the address shown on the policy "
                                      "screen. This information can be used by Fire, Flood, and Earthquake "
                                      "policies."));
    // Computed once the bound values are in the edits, so the labels match the loaded row.
    updateTotals();
}

// Central close path for OK, Cancel and reject().
void BuildingInfoDialog::done(int result)
{
    Dataset &ds = *m_dm.qBldInfo;
    // On accept, a share that still has focus has not had its focus-out, so it is validated here,
    // and a refusal keeps the dialog open. A post failure is shown and also keeps it open.
    // SaveTheChildren runs only after a post has succeeded, or when there was nothing to post.
    if (result == QDialog::Accepted) {
        // A share still being typed counts as left.
        if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && m_shares.key(box).size() > 0)
            if (!shareLeft(box))
                return;
        try {
            if (editing(&ds))
                ds.post();
        } catch (const std::exception &e) {
            ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
            return;
        }
        policyServices().SaveTheChildren();
    } else if (editing(&ds)) {
        ds.cancel();
    }
    QDialog::done(result);
}

// Opens qBldInfo if it is closed; when opening fails, the error is shown and no dialog appears.
// The modal dialog lives on the stack with LaunchedBy 0, so Unlink reports "Couldn't unlink."
// whenever any line is linked.
void ShowBuildingInformation(DataModule &dm, QWidget *parent)
{
    try {
        if (!dm.qBldInfo->isActive())
            dm.qBldInfo->open();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
        return;
    }
    BuildingInfoDialog dialog(dm, parent);
    dialog.LaunchedBy = 0;
    dialog.exec();
}

} // namespace zqx
