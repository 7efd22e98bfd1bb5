/*
 * Print commands for the auto screen, and the check list used to pick vehicles for the Texas card.
 * TexasCarsDialog lists one checkable line per vehicle text, and PickTexasVehicles returns the
 * checked row indexes, or nothing when the user cancels. runPrint wraps each autoprint call. A
 * thrown error ends the print with a message. Otherwise a non-empty note is stored in
 * TaskGlobals.ActivityLogNote, and a named log event is passed to DoLog only when the print
 * actually happened. The Texas card passes the picker to printTexasCard as a callback, so the
 * dialog opens from inside the print.
 */
#include "policies/ui/AutoPrintCommands.h"

#include "accounts/TaskHelpers.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"
#include "policies/AutoPrints.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx {

TexasCarsDialog::TexasCarsDialog(const QStringList &vehicleLines, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTexCars"));
    setWindowTitle(QStringLiteral("Texas Liability Ins. Card"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("Select up to five vehicles."), this);
    note->setObjectName(QStringLiteral("lblNote"));
    layout->addWidget(note);
    lstVehicles = new QListWidget(this);
    lstVehicles->setObjectName(QStringLiteral("lstVehicles"));
    // Every line starts unchecked. The row index of each item matches its position in
    // vehicleLines, which is what checkedRows returns.
    for (const QString &line : vehicleLines) {
        auto *item = new QListWidgetItem(line, lstVehicles);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // A click on the text toggles the check as a click on the box does.
    connect(lstVehicles, &QListWidget::itemClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    layout->addWidget(lstVehicles, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(480, 260);
}

QList<int> TexasCarsDialog::checkedRows() const
{
    QList<int> rows;
    // Indexes come back in list order, and the list is empty when nothing is checked.
    for (int i = 0; i < lstVehicles->count(); ++i)
        if (lstVehicles->item(i)->checkState() == Qt::Checked)
            rows << i;
    return rows;
}

std::optional<QList<int>> PickTexasVehicles(const QStringList &vehicleLines, QWidget *parent)
{
    TexasCarsDialog dialog(vehicleLines, parent);
    CenterFormOnMainForm(&dialog);
    // Cancel gives nullopt, while OK with nothing checked gives an empty list, so the print can
    // tell the two cases apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.checkedRows();
}

namespace {

// Runs a print; its note goes to the activity log, which opens when the
// print names an event.
template <typename Print>
void runPrint(Print &&print)
{
    autoprint::PrintOutcome outcome;
    try {
        // If the print throws, the message is shown and both the note and the log event are
        // skipped.
        outcome = print();
    } catch (const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
        return;
    }
    // An empty note leaves the previous ActivityLogNote as it was.
    if (!outcome.activityNote.isEmpty())
        TaskGlobals.ActivityLogNote = outcome.activityNote;
    // An event is logged only when the outcome says the pages were printed and names an event.
    if (outcome.printed && !outcome.logEvent.isEmpty())
        DoLog(outcome.logEvent);
}

} // namespace

void PrintEvidenceOfInsurance(DataModule &dm)
{
    runPrint([&dm] { return autoprint::printEvidence(dm); });
}

void PrintArizonaCards(DataModule &dm)
{
    runPrint([&dm] { return autoprint::printArizonaCards(dm); });
}

void PrintTexasLiabilityCard(DataModule &dm, QWidget *parent)
{
    // The activity-log context is set before the print runs, so it is set even if the print fails
    // or the pick is cancelled.
    TaskGlobals.ActivityLogContext = QStringLiteral("Texas Liability Card");
    runPrint([&dm, parent] {
        // The picker captures parent by value, so the pick list opens over the screen that issued
        // the command.
        return autoprint::printTexasCard(dm, [parent](const QStringList &lines) {
            return PickTexasVehicles(lines, parent);
        });
    });
}

void PrintAutoSchedule(DataModule &dm, int tag)
{
    runPrint([&dm, tag] { return autoprint::printAutoSchedule(dm, tag); });
}

void PrintCertificateHolders(const QAbstractItemModel &holders, const QString &screenCaption, const QString &polNum,
                             const QString &carrier)
{
    // Capturing by reference is enough because runPrint calls the lambda before this function
    // returns.
    runPrint([&] { return autoprint::printHolderList(holders, screenCaption, polNum, carrier); });
}

} // namespace zqx
