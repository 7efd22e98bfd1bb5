/*
 * Lists the carrier names that policies use but the carrier list lacks, and lets the user map each
 * one to a correct name before saving through a private database connection. The constructor
 * clones the caller's connection, builds the grid, fills the combo with the list's names and calls
 * loadRows. loadRows fetches the rows and resets the counters, then showRows and updateLabels
 * paint them. Clicking a Correct Carrier cell floats the single combo over that cell, and a pick
 * goes through chooseCorrection, which keeps FRows, the cell and FMappedCount in step. save passes
 * FRows to ApplyCorrections and reloads, and the destructor rolls back and removes the connection.
 */
#include "CarrierNameCorrectionWindow.h"

#include "core/app/MessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Background of a Correct Carrier cell once a name is chosen, set both by showRows and by
// chooseCorrection.
const QColor MappedColour(0xC8, 0xFF, 0xC8);   // light green: a correction chosen
const QColor UnmappedColour(0xFF, 0xFF, 0x80); // light yellow: still to do
// Index of the fifth grid column, "Correct Carrier". It is the only column that opens the combo in
// cellChosen.
constexpr int CorrectColumn = 4;

} // namespace

CarrierNameCorrectionWindow::CarrierNameCorrectionWindow(const QString &connectionName,
                                                         std::function<void()> openCarrierList, QWidget *parent)
    : QDialog(parent)
    , m_openCarrierList(std::move(openCarrierList))
{
    setObjectName(QStringLiteral("frmCarrierCleanup"));
    setWindowTitle(QStringLiteral("Carrier Name Cleanup.  DO NOT USE FOR CARRIER REWRITES."));

    // The tool writes through a connection of its own, so its one
    // transaction is not mixed with the program's open datasets.
    FConnection = QStringLiteral("CarrierCleanup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        // The handle lives only in this block, so no QSqlDatabase copy is still alive when the
        // destructor calls removeDatabase. If the clone fails to open, the constructor throws, and
        // the callers in CarrierTools catch std::exception and show the message.
        QSqlDatabase copy = QSqlDatabase::cloneDatabase(connectionName, FConnection);
        if (!copy.open())
            throw std::runtime_error(copy.lastError().text().toStdString());
    }

    auto *root = new QVBoxLayout(this);
    lblHeading = new QLabel(QStringLiteral("INSURANCE CARRIER NAME CORRECTION TOOL"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont big = lblHeading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    lblHeading->setFont(big);
    root->addWidget(lblHeading);
    lblInstructions = new QLabel(
        QStringLiteral("Assure accuracy of your policy data. Carrier Names entered on Policy Screens must accurately "
                       "represent the insurance company's legal name because they appear on legal documents such as "
                       "ACORD forms.\n"
                       "\u2022  Backup your data before using this tool.\n"
                       "\u2022  CRITICAL: Purify the Carrier Name List  before continuing. Use Admin > Carrier List,  or "
                       "the green [+] button below.\n"
                       "\u2022  Names in the left column, below, are NOT in the Carrier Name List, but are on at least "
                       "one policy.\n"
                       "\u2022  Correct policy data:   Select the correct name in the right column. That selection "
                       "matches your Carrier List.\n"
                       "\u2022  You can correct multiple rows before clicking the Save button.\n"
                       "\u2022  The Save button automatically updates Carrier Name on all policies that need "
                       "correcting. "),
        this);
    lblInstructions->setWordWrap(true);
    root->addWidget(lblInstructions);
    auto *above = new QHBoxLayout;
    above->addWidget(new QLabel(QStringLiteral("If valid names are found in this column, stop and add them to the "
                                               "Carrier List."),
                                this));
    above->addStretch();
    above->addWidget(new QLabel(QStringLiteral("If you can't find the correct name, stop now and add it to the Carrier "
                                               "List "),
                                this));
    root->addLayout(above);

    sgCleanup = new QTableWidget(0, 5, this);
    sgCleanup->setObjectName(QStringLiteral("sgCleanup"));
    sgCleanup->setHorizontalHeaderLabels({QStringLiteral("Invalid Carrier Name"), QStringLiteral("Count"),
                                          QStringLiteral("A / I / P"), QStringLiteral("LOBs"),
                                          QStringLiteral("Correct Carrier")});
    const int widths[] = {230, 50, 90, 140, 230};
    for (int i = 0; i < 5; ++i)
        sgCleanup->setColumnWidth(i, widths[i]);
    sgCleanup->verticalHeader()->setVisible(false);
    sgCleanup->verticalHeader()->setDefaultSectionSize(20);
    sgCleanup->horizontalHeader()->setFixedHeight(22);
    sgCleanup->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCleanup->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCleanup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCleanup->setTextElideMode(Qt::ElideRight);
    sgCleanup->setWordWrap(false);
    sgCleanup->setMinimumWidth(760);
    root->addWidget(sgCleanup, 1);

    // The combo is a child of the grid's viewport, so the rectangles from visualRect in placeCombo
    // are already in its parent's coordinates. A single combo serves every row and is moved to the
    // row being edited.
    cboCorrection = new QComboBox(sgCleanup->viewport());
    cboCorrection->setObjectName(QStringLiteral("cboCorrection"));
    cboCorrection->hide();

    auto *bottom = new QHBoxLayout;
    lblProgress = new QLabel(QStringLiteral("0 of 0 names mapped"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    bottom->addWidget(lblProgress);
    lblSummary = new QLabel(QStringLiteral("Scanning policy records..."), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    bottom->addWidget(lblSummary, 1);
    root->addLayout(bottom);
    auto *buttons = new QHBoxLayout;
    btnCarrierList = new QPushButton(QStringLiteral("Master Carrier List"), this);
    btnCarrierList->setObjectName(QStringLiteral("btnCarrierList"));
    buttons->addWidget(btnCarrierList);
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    btnSave->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    root->addLayout(buttons);
    resize(820, 560);

    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnClose, &QPushButton::clicked, this, &CarrierNameCorrectionWindow::closeClicked);
    connect(btnCarrierList, &QPushButton::clicked, this, [this] {
        if (m_openCarrierList)
            m_openCarrierList();
    });
    // Keyboard moves arrive through currentCellChanged. Clicking the cell that is already current
    // does not change it, so cellClicked is connected too so the combo reopens; when both fire,
    // the second call sets the same state again.
    connect(sgCleanup, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { cellChosen(row, column); });
    connect(sgCleanup, &QTableWidget::cellClicked, this, &CarrierNameCorrectionWindow::cellChosen);
    // activated fires only on a user pick, not on the setCurrentIndex calls in cellChosen. Opening
    // a row therefore never counts as a correction until a name is actually chosen.
    connect(cboCorrection, &QComboBox::activated, this, [this](int index) {
        if (FActiveRow >= 0 && index >= 0)
            chooseCorrection(FActiveRow, cboCorrection->itemText(index));
    });

    // Runs before CarrierNames is read, so whatever it adds on this connection is already in the
    // combo's sorted list.
    carriers::EnsureCatchAllCarriers(FConnection);
    QStringList names = carriers::CarrierNames(FConnection);
    names.sort(Qt::CaseInsensitive);
    cboCorrection->addItems(names);
    loadRows();
}

CarrierNameCorrectionWindow::~CarrierNameCorrectionWindow()
{
    {
        // Passing false looks up the registered connection without opening it again. Rolling back
        // before close discards anything not committed on this private connection, so a window
        // closed mid-way leaves the shared data as it was.
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        if (db.isOpen()) {
            db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(FConnection);
}

void CarrierNameCorrectionWindow::loadRows()
{
    // Each load replaces FRows and resets the mapped count, the active row and the Save button.
    // After a save the grid therefore starts again from what the database now holds.
    FRows = carriers::LoadCleanupRows(FConnection);
    FMappedCount = 0;
    FActiveRow = -1;
    cboCorrection->hide();
    showRows();
    updateLabels();
    btnSave->setEnabled(false);
}

void CarrierNameCorrectionWindow::showRows()
{
    sgCleanup->setRowCount(int(FRows.size()));
    for (int r = 0; r < FRows.size(); ++r) {
        const carriers::CleanupRow &row = FRows.at(r);
        auto cell = [this, r](int column, const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto *item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            sgCleanup->setItem(r, column, item);
            return item;
        };
        cell(0, row.InvalidName);
        cell(1, QString::number(row.TotalCount), Qt::AlignRight | Qt::AlignVCenter);
        cell(2, QStringLiteral("A:%1   I:%2   P:%3").arg(row.ActiveCount).arg(row.InactiveCount).arg(row.ProspectCount));
        cell(3, row.LOBList);
        QTableWidgetItem *correct = cell(CorrectColumn, row.Correction);
        // Rows whose Correction is already filled start green and the rest start yellow. Note that
        // FMappedCount is reset to 0 here even for such rows.
        correct->setBackground(row.Correction.isEmpty() ? UnmappedColour : MappedColour);
    }
}

void CarrierNameCorrectionWindow::updateLabels()
{
    // The progress text is built from FMappedCount, which chooseCorrection keeps, while the
    // summary text is built from all the rows.
    lblProgress->setText(carriers::CleanupProgressText(FMappedCount, int(FRows.size())));
    lblSummary->setText(carriers::CleanupSummaryText(FRows));
}

void CarrierNameCorrectionWindow::cellChosen(int row, int column)
{
    if (row >= 0 && row < FRows.size() && column == CorrectColumn) {
        FActiveRow = row;
        // findText returns -1 when the stored correction is not in the list. An empty correction
        // also forces -1, so the combo opens blank rather than on the first carrier name.
        const int at = cboCorrection->findText(FRows.at(row).Correction, Qt::MatchExactly);
        cboCorrection->setCurrentIndex(FRows.at(row).Correction.isEmpty() ? -1 : at);
        placeCombo();
        cboCorrection->show();
        cboCorrection->raise();
        cboCorrection->setFocus();
    } else {
        cboCorrection->hide();
        cboCorrection->setCurrentIndex(-1);
        FActiveRow = -1;
    }
}

void CarrierNameCorrectionWindow::placeCombo()
{
    if (FActiveRow < 0)
        return;
    QRect r = sgCleanup->visualRect(sgCleanup->model()->index(FActiveRow, CorrectColumn));
    // Two extra pixels in height make the combo cover the cell's grid line.
    r.setHeight(r.height() + 2);
    cboCorrection->setGeometry(r);
}

void CarrierNameCorrectionWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The grid's cells move when the dialog is resized, so the open combo follows its cell here.
    placeCombo();
}

void CarrierNameCorrectionWindow::chooseCorrection(int row, const QString &name)
{
    // An empty name never maps a row, so FMappedCount only ever counts rows that hold a name.
    if (row < 0 || row >= FRows.size() || name.isEmpty())
        return;
    carriers::CleanupRow &target = FRows[row];
    // The counter rises only when a row goes from empty to named. For example, picking A and then
    // B for row 0 leaves FMappedCount at 1, and Save is enabled from the first pick onward.
    if (target.Correction.isEmpty())
        ++FMappedCount;
    target.Correction = name;
    if (QTableWidgetItem *item = sgCleanup->item(row, CorrectColumn)) {
        item->setText(name);
        item->setBackground(MappedColour);
    }
    updateLabels();
    btnSave->setEnabled(FMappedCount > 0);
}

bool CarrierNameCorrectionWindow::save()
{
    // The mapped rows are counted again from FRows rather than taken from FMappedCount. With none
    // mapped, save returns false without asking anything.
    int mapped = 0;
    for (const carriers::CleanupRow &row : FRows)
        if (!row.Correction.isEmpty())
            ++mapped;
    if (mapped == 0)
        return false;
    if (ZQXTaskDlg(carriers::CleanupSaveQuestion(mapped, int(FRows.size())), mtConfirmation, tcbYes | tcbNo) != mrYes)
        return false;
    // The wait cursor is restored on both the error path and the success path before any message
    // box appears. An exception means nothing was saved, and FRows is kept so the user can try
    // again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int corrected = 0;
    try {
        corrected = carriers::ApplyCorrections(FConnection, FRows);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        ZQXTaskDlg(QStringLiteral("An error occurred.  No changes were saved.\r\n") + QString::fromUtf8(e.what()),
                   mtCustom, tcbOk);
        return false;
    }
    QApplication::restoreOverrideCursor();
    ZQXTaskDlg(carriers::CleanupDoneText(corrected, int(FRows.size())), mtCustom, tcbOk);
    // Reloading clears FMappedCount, so confirmClose stops asking after a successful save.
    loadRows();
    return corrected > 0;
}

bool CarrierNameCorrectionWindow::confirmClose()
{
    // Only corrections chosen since the last load count, so a freshly loaded or saved grid closes
    // without a question.
    if (FMappedCount <= 0)
        return true;
    return ZQXTaskDlg(QStringLiteral("You have unsaved corrections.  Close anyway?"), mtConfirmation, tcbYes | tcbNo) ==
           mrYes;
}

void CarrierNameCorrectionWindow::closeClicked()
{
    if (confirmClose())
        reject();
}

void CarrierNameCorrectionWindow::closeEvent(QCloseEvent *event)
{
    // The close box asks too: unsaved corrections are not dropped silently.
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

} // namespace zqx
