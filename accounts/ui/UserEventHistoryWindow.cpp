/*
 * Builds a modal dialog that lists the rows of the data module's user-activity query in an
 * EventHistoryGrid, with Print, Export and Close buttons and a status line below. The grid's
 * filterChanged signal drives updateStatus, which writes the visible and total row counts into the
 * status label through EventHistoryRules::TransactionsText. statusText reads that label back.
 * showHistory centres the dialog on the main form and runs it modally.
 */
#include "accounts/ui/UserEventHistoryWindow.h"

#include "accounts/ui/EventHistoryGrid.h"
#include "accounts/EventHistoryRules.h"
#include "core/data/DataModule.h"
#include "core/ui/FormHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::accounts {

UserEventHistoryWindow::UserEventHistoryWindow(DataModule &dm, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserEventHistory"));
    setWindowTitle(QStringLiteral("User Event History"));
    auto *layout = new QVBoxLayout(this);
    m_grid = new EventHistoryGrid(*dm.qUserActivityReport, {QStringLiteral("Address 2")},
                                  QStringLiteral("<No user events  to display>"), this);
    // Fitted to the width: the details take what the others leave.
    QHeaderView *header = m_grid->view()->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 3 is the one that stretches, so this index has to follow any change in the query's
    // column order.
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    // Stretch factor 1 gives the grid all the extra height, so the buttons and the status line
    // keep their natural size.
    layout->addWidget(m_grid, 1);

    auto *buttons = new QHBoxLayout;
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnExport = new QPushButton(QStringLiteral("&Export"), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnExport);
    // The stretch pushes Close to the right edge, away from Print and Export.
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(StatusBar1);

    connect(btnPrint, &QPushButton::clicked, this,
            [this] { m_grid->printRows(windowTitle(), QStringLiteral("User Event History")); });
    // Export goes straight to the grid's slot, with no work on the dialog's side.
    connect(btnExport, &QPushButton::clicked, m_grid, &EventHistoryGrid::exportRows);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid, &EventHistoryGrid::filterChanged, this, &UserEventHistoryWindow::updateStatus);
    // Called once here so the status line shows counts before any filter change fires.
    updateStatus();
    resize(1000, 560);
}

QString UserEventHistoryWindow::statusText() const
{
    return StatusBar1->text();
}

void UserEventHistoryWindow::updateStatus()
{
    StatusBar1->setText(EventHistoryRules::TransactionsText(m_grid->visibleRows(), m_grid->totalRows()));
}

int UserEventHistoryWindow::showHistory()
{
    // Centred before exec, because exec blocks until the dialog closes.
    CenterFormOnMainForm(this);
    return exec();
}

} // namespace zqx::accounts
