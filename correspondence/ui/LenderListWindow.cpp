/*
 * Two report dialogs. The lender list runs one fixed query when it is built and keeps the
 * resulting table as the single source for its read-only grid, its printout and its export. The
 * query's column names are replaced by the window's own captions. The period dialog collects
 * product lines (all checked at first), a carrier box that starts empty, and beginning and ending
 * dates. It keeps the ending date in step with the beginning date through productionPeriodEnd.
 */
#include "LenderListWindow.h"
#include "PrintOutput.h"

#include "correspondence/GridReport.h"
#include "correspondence/ProductionPeriod.h"
#include "correspondence/QueryExport.h"

#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"
#include "platform/DesktopLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {
// The captions follow the order of the eight columns in the SELECT below, and their count sets the
// grid's column count.
const QStringList kLenderCaptions{QStringLiteral("Lendeer Name"),   QStringLiteral("Address Line 1"),
                                  QStringLiteral("Address Line 2"), QStringLiteral("Address Line 3"),
                                  QStringLiteral("Address Line 4"), QStringLiteral("Phone"),
                                  QStringLiteral("FAX"),            QStringLiteral("eMail")};
}

LenderListWindow::LenderListWindow(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLenderListReport"));
    setWindowTitle(QStringLiteral("Lender List"));
    // The query runs once here, so the grid, print and export all show the rows as read when the
    // window opened.
    m_table = loadQueryResult(connectionName,
                              QStringLiteral("SELECT LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, PHONE, FAX, "
                                             "EMAIL FROM LOOKUPLIENHOLDER ORDER BY LIENHOLDER"));
    // The query's column names are overwritten, so the printout and the export carry these
    // headings.
    m_table.captions = kLenderCaptions;
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Print"), this);
    print->setObjectName(QStringLiteral("SpeedButton1"));
    auto *exportButton = new QPushButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("btn1"));
    top->addWidget(print);
    top->addWidget(exportButton);
    top->addWidget(new QLabel(QStringLiteral("Hint:"), this));
    top->addWidget(new QLabel(QStringLiteral("You can set landscape in the print preview, but you may need to adjust "
                                             "column width here."),
                              this),
                   1);
    layout->addLayout(top);
    // The model has one row per result row and one column per caption; the cells are filled once
    // and never change.
    auto *model = new QStandardItemModel(int(m_table.rows.size()), int(kLenderCaptions.size()), this);
    model->setHorizontalHeaderLabels(kLenderCaptions);
    for (int r = 0; r < m_table.rows.size(); ++r)
        for (int c = 0; c < kLenderCaptions.size(); ++c) {
            auto *item = new QStandardItem(m_table.rows.at(r).value(c).toString());
            // The tooltip repeats the cell text, so a value cut short by the stretched columns can
            // still be read in full.
            item->setToolTip(item->text());
            item->setEditable(false);
            model->setItem(r, c, item);
        }
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("cxGrid1"));
    m_view->setModel(model);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_view, 1);
    auto *footer = new QLabel(m_table.rows.isEmpty() ? QStringLiteral("<No user events  to display>")
                                                     : QStringLiteral("Count: %1").arg(m_table.rows.size()),
                              this);
    footer->setObjectName(QStringLiteral("lblCount"));
    // Plain text keeps the angle-bracketed placeholder from being taken as a rich-text tag and
    // vanishing.
    footer->setTextFormat(Qt::PlainText);
    layout->addWidget(footer);
    resize(900, 500);
    connect(print, &QPushButton::clicked, this, &LenderListWindow::print);
    // An empty name means the user cancelled the file dialog, and nothing is written. The format
    // comes from the chosen name's extension through exportFormatFor, not from the filter the user
    // selected.
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getSaveFileName(
            this, QString(), QStringLiteral("ZQX_Lender_List_Export.TXT"),
            QStringLiteral("Text File (*.TXT);;Comma Separated Values (*.CSV);;Microsoft Excel (*.XLSX *.XLS);;Tab "
                           "Delimited ASCII (*.ASC)"));
        if (!name.isEmpty())
            exportTo(name);
    });
    CenterFormOnMainForm(this);
}

// Copies the kept table into an ExportTable. An unknown extension and a failed write show the same
// error and return false. After a successful write, exportConfirmation either yields a plain
// notice or a yes/no question. Only a Yes hands the file to the desktop, and a nonzero result from
// openFile only shows a note. The method still returns true because the file was written.
bool LenderListWindow::exportTo(const QString &fileName)
{
    const ExportFormat format = exportFormatFor(fileName);
    ExportTable t;
    t.captions = m_table.captions;
    t.rows = m_table.rows;
    if (format == ExportFormat::Unknown || !writeExport(fileName, format, t)) {
        ZQXTaskDlg(QString::fromLatin1(ExportFailedText), mtError, tcbOk);
        return false;
    }
    const ExportConfirmation c = exportConfirmation(format, fileName, false, true);
    if (!c.question) {
        ZQXTaskDlg(c.text, mtInformation, tcbOk);
    } else if (ZQXTaskDlg(c.text, mtConfirmation, tcbYes | tcbNo) == mrYes
               && platform::DesktopLauncher::openFile(fileName) != 0) {
        ZQXTaskDlg(QStringLiteral("Unable to open the file."), mtInformation, tcbOk);
    }
    return true;
}

// Prints the same kept table as the grid, under the window's title, dated today.
void LenderListWindow::print()
{
    ExportTable t;
    t.captions = m_table.captions;
    t.rows = m_table.rows;
    const QString title = windowTitle();
    // t and title are locals captured by reference, so the painting callback is only valid while
    // preview is running.
    printOutput().preview(this, title, [&](QPagedPaintDevice &device) {
        return paintGridReport(device, title, QStringLiteral("Lender List"), t, QDate::currentDate());
    });
}

ProductionPeriodDialog::ProductionPeriodDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgProdReptSelect"));
    setWindowTitle(QStringLiteral("Period"));
    auto *layout = new QVBoxLayout(this);
    auto *products = new QGroupBox(QStringLiteral(" Select Products to include: "), this);
    auto *grid = new QGridLayout(products);
    // Eleven product lines, three per row: box i goes to row i / 3 and column i % 3, so the
    // eleventh box (index 10, WorkComp) lands at row 3, column 1. m_lines keeps them in this order
    // for the caller.
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("ckAuto"), QStringLiteral("Auto")},         {QStringLiteral("ckBoat"), QStringLiteral("Boat")},
        {QStringLiteral("ckComm"), QStringLiteral("Commercial")},   {QStringLiteral("ckEquake"), QStringLiteral("Earthquake")},
        {QStringLiteral("ckFlood"), QStringLiteral("Flood")},       {QStringLiteral("ckFire"), QStringLiteral("Fire")},
        {QStringLiteral("ckHealth"), QStringLiteral("Health")},     {QStringLiteral("ckLife"), QStringLiteral("Life")},
        {QStringLiteral("ckSurplus"), QStringLiteral("Surplus")},   {QStringLiteral("ckUmbrella"), QStringLiteral("Umbrella")},
        {QStringLiteral("ckWorkComp"), QStringLiteral("WorkComp")}};
    for (int i = 0; i < lines.size(); ++i) {
        auto *box = new QCheckBox(lines.at(i).second, products);
        box->setObjectName(lines.at(i).first);
        box->setChecked(true);
        grid->addWidget(box, i / 3, i % 3);
        m_lines << box;
    }
    layout->addWidget(products);
    auto *carrierGroup = new QGroupBox(QStringLiteral(" Select Carrier to include;"), this);
    auto *cl = new QHBoxLayout(carrierGroup);
    // The carrier list is created empty; its entries are for the caller to add through carrier().
    m_carrier = new QComboBox(carrierGroup);
    m_carrier->setObjectName(QStringLiteral("cboSelectCarrier"));
    cl->addWidget(m_carrier);
    layout->addWidget(carrierGroup);
    auto *dates = new QGroupBox(QStringLiteral(" Select the begining and ending dates for the report."), this);
    auto *dl = new QGridLayout(dates);
    m_begin = new QDateEdit(QDate::currentDate(), dates);
    m_begin->setObjectName(QStringLiteral("BeginningDate"));
    m_begin->setCalendarPopup(true);
    // The beginning date starts at today and the ending date at the period end that
    // productionPeriodEnd gives for today.
    m_end = new QDateEdit(productionPeriodEnd(QDate::currentDate()), dates);
    m_end->setObjectName(QStringLiteral("EndingDate"));
    m_end->setCalendarPopup(true);
    dl->addWidget(new QLabel(QStringLiteral("Begining"), dates), 0, 0);
    dl->addWidget(m_begin, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("Ending"), dates), 1, 0);
    dl->addWidget(m_end, 1, 1);
    layout->addWidget(dates);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Every change of the beginning date resets the ending date, replacing an ending date the user
    // set by hand.
    connect(m_begin, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_end->setDate(productionPeriodEnd(d)); });
    // Checked only when editing of the ending date finishes. A date equal to the beginning passes.
    // An earlier date is put back to the period end of the beginning date, and the user is told.
    connect(m_end, &QDateEdit::editingFinished, this, [this] {
        if (m_end->date() >= m_begin->date())
            return;
        m_end->setDate(productionPeriodEnd(m_begin->date()));
        ZQXShowMessage(QStringLiteral("Ending date cannot be prior to Beginning Date."), mtError);
    });
    CenterFormOnMainForm(this);
}

} // namespace zqx::correspondence::ui
