/*
 * Builds a modal dialog that shows six label lines about the current account above a grid of the
 * rows in the data module's event-history report dataset. The constructor first asks
 * EventHistoryRules whether there is anything to show. When there are no rows, or the account is
 * unknown, it closes the dataset, sets the nothing-to-show flag and stops building, so
 * showHistory() returns without opening the dialog. Otherwise the label lines come from the
 * dataset's current row and the passed phone, and the grid reads the same dataset. Print reuses
 * the label texts as the report title, while Export goes straight to the grid.
 */
#include "accounts/ui/AccountEventHistoryWindow.h"

#include "accounts/ui/EventHistoryGrid.h"
#include "accounts/EventHistoryRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

AccountEventHistoryWindow::AccountEventHistoryWindow(DataModule &dm, const QString &phone, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAccountrEventHistory"));
    setWindowTitle(QStringLiteral("Account Event History"));
    // The dataset is used as it stands, without being opened here; both refusing branches below
    // close it before returning.
    Dataset &history = *dm.qAccountEventHistoryReport;

    auto *layout = new QVBoxLayout(this);
    auto *block = new QFrame(this);
    block->setObjectName(QStringLiteral("pnlAccount"));
    auto *blockLayout = new QVBoxLayout(block);
    blockLayout->setSpacing(2);
    // Builds six labels named lblLine1 to lblLine6, each selectable with the mouse; of these, only
    // the first is set in bold.
    for (int i = 1; i <= 6; ++i) {
        auto *line = new QLabel(block);
        line->setObjectName(QStringLiteral("lblLine%1").arg(i));
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        blockLayout->addWidget(line);
        m_lines << line;
    }
    if (!m_lines.isEmpty()) {
        QFont bold = m_lines.first()->font();
        bold.setBold(true);
        m_lines.first()->setFont(bold);
    }
    layout->addWidget(block);

    // The two refusing outcomes return before the grid and buttons exist, so m_grid stays null and
    // only showHistory() may be called afterwards.
    switch (EventHistoryRules::CheckAccount(history)) {
    case EventHistoryRules::Check::NoRows:
        history.close();
        m_nothingToShow = true;
        return;
    case EventHistoryRules::Check::UnknownAccount:
        MissingInfoMsg(QStringLiteral("Unknown Account: First, Last, and Entity names are missing."));
        history.close();
        m_nothingToShow = true;
        return;
    case EventHistoryRules::Check::Show:
        break;
    }

    // lines.value(i) yields an empty string past the list's end; a four-line block leaves labels 5
    // and 6 empty and hidden.
    const QStringList lines =
        EventHistoryRules::AccountBlockLines(EventHistoryRules::SourceFromRow(history, phone));
    for (int i = 0; i < m_lines.size(); ++i) {
        m_lines.at(i)->setText(lines.value(i));
        // The block ends below its last used line.
        m_lines.at(i)->setVisible(!lines.value(i).isEmpty());
    }

    // The captions name the grid's columns, and the last text is what the grid shows when it has
    // no rows.
    m_grid = new EventHistoryGrid(history,
                                  {QStringLiteral("Account"), QStringLiteral("Entity"), QStringLiteral("Address 1"),
                                   QStringLiteral("Address 2"), QStringLiteral("City"), QStringLiteral("State"),
                                   QStringLiteral("Zip"), QStringLiteral("Phone")},
                                  QStringLiteral("<No events or actions  to display>"), this);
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
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, &AccountEventHistoryWindow::print);
    // Export is the grid's own slot, not one of this dialog's.
    connect(btnExport, &QPushButton::clicked, m_grid, &EventHistoryGrid::exportRows);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 520);
}

// Returns one entry per label, six in all, with hidden lines as empty strings.
QStringList AccountEventHistoryWindow::accountLines() const
{
    QStringList lines;
    for (QLabel *line : m_lines)
        lines << line->text();
    return lines;
}

// Returns Rejected at once when refused; otherwise exec() returns Accepted when Close is clicked,
// because Close is connected to accept().
int AccountEventHistoryWindow::showHistory()
{
    if (m_nothingToShow)
        return QDialog::Rejected;
    CenterFormOnMainForm(this);
    return exec();
}

void AccountEventHistoryWindow::print()
{
    // The title is built from the same six lines the dialog shows.
    m_grid->printRows(EventHistoryRules::AccountHistoryTitle(accountLines()), QStringLiteral("Accout Event History"));
}

} // namespace zqx::accounts
