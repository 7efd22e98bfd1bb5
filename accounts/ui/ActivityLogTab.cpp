/*
 * Builds the account screen's activity-log tab: a header row with the row-count box and a hint
 * that names the command for older entries, above a read-only grid over the data module's
 * qActLogShortList. Choosing a count in the box rereads that dataset through SetActivityRowCount,
 * and the grid follows through its DatasetModel.
 */
#include "accounts/ui/ActivityLogTab.h"

#include "accounts/AccountTabRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/app/MessageService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace zqx::accounts {

namespace {

// Each entry gives the dataset field, its column caption and its starting width in pixels. The
// same table sets both the model's columns and the view's widths, so the two stay in step.
const GridColumn kColumns[] = {
    {"MEMBERNAME", "Member Involved", 110},
    {"DATESTAMP", "When", 165},
    {"LOGTYPE", "Action Type", 120},
    {"NOTES", "Description (Tasks and other things completed)", 270},
    {"PNAME", "By", 100},
};

} // namespace

ActivityLogTab::ActivityLogTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("ActivityLogTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *header = new QHBoxLayout;
    auto *prompt = new QLabel(QStringLiteral("How many recent activities to view:"), this);
    cboRows = new QComboBox(this);
    cboRows->setObjectName(QStringLiteral("cboRows"));
    // Each item's data is the count itself, and cboRowsChange reads that data back.
    for (int rows : ActivityRowChoices())
        cboRows->addItem(QString::number(rows), rows);
    // The first choice is the starting one. This sets the list's state only and rereads nothing.
    cboRows->setCurrentIndex(0);
    prompt->setBuddy(cboRows);
    header->addWidget(prompt);
    header->addWidget(cboRows);
    header->addSpacing(16);
    // The command's name stands out between the two halves of the hint.
    header->addWidget(new QLabel(QStringLiteral("To see older entries, click"), this));
    auto *command = new QLabel(QStringLiteral("Activity Logs - View Logs"), this);
    command->setObjectName(QStringLiteral("lblViewLogsCommand"));
    QFont bold = command->font();
    bold.setBold(true);
    command->setFont(bold);
    header->addWidget(command);
    header->addWidget(new QLabel(QStringLiteral("above. "), this));
    header->addStretch(1);
    column->addLayout(header);

    grdActLog = new QTableView(this);
    grdActLog->setObjectName(QStringLiteral("grdActLog"));
    grdActLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdActLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdActLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdActLog->horizontalHeader()->setSectionsMovable(true);
    grdActLog->horizontalHeader()->setStretchLastSection(true);
    grdActLog->setWordWrap(false);
    // The model reads qActLogShortList directly, so each reread of that dataset shows in the grid
    // without further calls here.
    m_model = new DatasetModel(*dm.qActLogShortList, this);
    SetModelColumns(*m_model, kColumns);
    grdActLog->setModel(m_model);
    SetColumnWidths(*grdActLog, kColumns);
    column->addWidget(grdActLog, 1);

    // activated fires only on a user's choice and not on setCurrentIndex, so the selection made at
    // start-up triggers no reread.
    connect(cboRows, &QComboBox::activated, this, &ActivityLogTab::cboRowsChange);
}

void ActivityLogTab::cboRowsChange(int index)
{
    // The count comes from the item's own number, never from typed text.
    const QVariant rows = cboRows->itemData(index);
    if (!rows.isValid())
        return;
    // A failed reread shows the exception's text, and the grid keeps the rows it already held.
    try {
        SetActivityRowCount(*m_dm.qActLogShortList, rows.toInt());
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

} // namespace zqx::accounts
