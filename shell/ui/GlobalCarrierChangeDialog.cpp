/*
 * Replaces one carrier across the policies of a connection. The same carrier list fills both
 * drop-downs, and picking the carrier to replace copies its name and three address lines into
 * editable fields. The option radios swap, on one stacked spot, between a free-text name with
 * addresses and a second drop-down of existing carriers. OK is enabled by updateOK, which runs on
 * each choice and also once a second from a timer; no text signal is connected, so that timer is
 * what notices typing in the name box. runChange asks a warning, builds a carriers::GlobalChange
 * from the members and fields, and runs it under a busy cursor; done stops the timer.
 */
#include "GlobalCarrierChangeDialog.h"

#include "shell/CarrierRules.h"
#include "core/app/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Each entry becomes one line of the note memo once joined with newlines; the empty entries give
// blank lines.
const char *const kNoteLines[] = {"", "When a carrier name change ", "is needed, this lets you ", "change the carrier name on ",
                                  "every policy issued by that ", "carrier.", "", "CAUTION: sometimes a ",
                                  "carrier's name change ", "involves changes to policy ", "coverage and limits. This ",
                                  "utility only changes the name. ", "If other changes are required, ",
                                  "you must do them manually -- ", "policy by policy. If manual ",
                                  "changes are required, exit ", "now, and do a query so you'll ",
                                  "have a list of the accounts that ", "will be impacted"};

// The busy cursor for the change, reset on every way out.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

GlobalCarrierChangeDialog::GlobalCarrierChangeDialog(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
    , m_connection(connectionName)
{
    setObjectName(QStringLiteral("frmGlobalCarrierChange"));
    setWindowTitle(QStringLiteral("Global Carrier Change"));
    auto *outer = new QHBoxLayout(this);
    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);

    main->addWidget(new QLabel(QStringLiteral("Select the carrier whose name must be changed."), this));
    cxLuCboCarrierToReplace = new QComboBox(this);
    cxLuCboCarrierToReplace->setObjectName(QStringLiteral("cxLuCboCarrierToReplace"));
    cxLuCboCarrierToReplace->setMaxVisibleItems(10);
    main->addWidget(cxLuCboCarrierToReplace);

    auto *state = new QGroupBox(QStringLiteral("Carrier List State: "), this);
    state->setObjectName(QStringLiteral("rgCarrierListState"));
    auto *stateLayout = new QVBoxLayout(state);
    rbChangeList = new QRadioButton(QStringLiteral("Change Carrier list and policy info to match the list."), state);
    rbChangeList->setObjectName(QStringLiteral("rbChangeList"));
    rbPickFromList = new QRadioButton(QStringLiteral("Change carrier names on policies to one already in the list."), state);
    rbPickFromList->setObjectName(QStringLiteral("rbPickFromList"));
    // The first option is checked before the toggled signal is connected, so the constructor calls
    // applyOption itself at its end.
    rbChangeList->setChecked(true);
    stateLayout->addWidget(rbChangeList);
    stateLayout->addWidget(rbPickFromList);
    main->addWidget(state);

    grpReplaceWith = new QGroupBox(QStringLiteral("Replace with: "), this);
    grpReplaceWith->setObjectName(QStringLiteral("grpReplaceWith"));
    auto *form = new QFormLayout(grpReplaceWith);
    // The free text box and the second drop-down take the same place.
    auto *nameHost = new QWidget(grpReplaceWith);
    // Page 0 is the name box and page 1 the second drop-down, in the order they are added below;
    // the toggled handler picks the page by this order.
    auto *stack = new QStackedLayout(nameHost);
    stack->setContentsMargins(0, 0, 0, 0);
    edNewName = new QLineEdit(nameHost);
    edNewName->setObjectName(QStringLiteral("edNewName"));
    // The replacement name takes up to 80 characters, each address line up to 50.
    edNewName->setMaxLength(80);
    cxLuCboNewCarrier = new QComboBox(nameHost);
    cxLuCboNewCarrier->setObjectName(QStringLiteral("cxLuCboNewCarrier"));
    cxLuCboNewCarrier->setMaxVisibleItems(10);
    stack->addWidget(edNewName);
    stack->addWidget(cxLuCboNewCarrier);
    form->addRow(QStringLiteral("Name:"), nameHost);
    // Builds one address edit inside the replacement group and adds it as a captioned row of the
    // form.
    auto address = [this, form](const char *name, const char *caption) {
        auto *edit = new QLineEdit(grpReplaceWith);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(50);
        form->addRow(QString::fromLatin1(caption), edit);
        return edit;
    };
    edAddress1 = address("edAddress1", "Address Line 1");
    edAddress2 = address("edAddress2", "Address Line 2");
    edAddress3 = address("edAddress3", "Address Line 3");
    main->addWidget(grpReplaceWith);

    lblQuickHelp = new QLabel(this);
    lblQuickHelp->setObjectName(QStringLiteral("lblQuickHelp"));
    lblQuickHelp->setWordWrap(true);
    main->addWidget(lblQuickHelp);

    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK stays disabled until updateOK finds both a carrier to replace and a replacement.
    btnOK->setEnabled(false);
    btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = buttons->addButton(QDialogButtonBox::Help);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    main->addWidget(buttons);

    QStringList note;
    for (const char *line : kNoteLines)
        note << QString::fromLatin1(line);
    auto *memo = new QPlainTextEdit(note.join(QLatin1Char('\n')), this);
    memo->setObjectName(QStringLiteral("memNote"));
    memo->setReadOnly(true);
    memo->setFixedWidth(240);
    outer->addWidget(memo);

    fillCombo(cxLuCboCarrierToReplace);
    fillCombo(cxLuCboNewCarrier);
    // activated fires only for a choice made by the user, so the chosen-carrier members stay at 0
    // and empty until one is picked.
    connect(cxLuCboCarrierToReplace, &QComboBox::activated, this, &GlobalCarrierChangeDialog::oldCarrierChosen);
    connect(cxLuCboNewCarrier, &QComboBox::activated, this, &GlobalCarrierChangeDialog::newCarrierChosen);
    // Only the first radio's toggled signal is connected. Both radios share one group box and
    // exclude each other, so switching either way toggles the first one and runs this handler.
    connect(rbChangeList, &QRadioButton::toggled, this, [this, stack] {
        stack->setCurrentIndex(rbChangeList->isChecked() ? 0 : 1);
        applyOption();
    });
    // The dialog closes only when runChange reports the change ran; after a No or a failure it
    // stays open with its entries.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (runChange())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &GlobalCarrierChangeDialog::showHelp);

    tmrEnableOK = new QTimer(this);
    tmrEnableOK->setObjectName(QStringLiteral("tmrEnableOK"));
    // Polls once a second so OK follows edits to the name box.
    tmrEnableOK->setInterval(1000);
    connect(tmrEnableOK, &QTimer::timeout, this, &GlobalCarrierChangeDialog::updateOK);
    tmrEnableOK->start();
    applyOption();
}

void GlobalCarrierChangeDialog::fillCombo(QComboBox *combo)
{
    // The first row is blank. Choosing it gives empty text, which keeps OK disabled, and its
    // missing item data reads as key 0.
    combo->addItem(QString());
    for (const carriers::CarrierEntry &e : carriers::CarrierEntries(m_connection)) {
        combo->addItem(e.name);
        const int row = combo->count() - 1;
        // Each row carries the key under UserRole, the three address lines under UserRole + 1, and
        // a tooltip joining all four parts with "  |  "; for example, name "A", address "x" and
        // two empty lines give "A  |  x  |    |  ".
        combo->setItemData(row, e.pk, Qt::UserRole);
        combo->setItemData(row, QStringList{e.address1, e.address2, e.address3}, Qt::UserRole + 1);
        combo->setItemData(row, QStringList{e.name, e.address1, e.address2, e.address3}.join(QStringLiteral("  |  ")),
                           Qt::ToolTipRole);
    }
}

void GlobalCarrierChangeDialog::oldCarrierChosen(int index)
{
    // Picking the blank row sets the key to 0, empties the name and clears all three address
    // fields.
    OldCarrierPK = cxLuCboCarrierToReplace->itemData(index, Qt::UserRole).toLongLong();
    OldCarrierName = cxLuCboCarrierToReplace->itemText(index);
    const QStringList lines = cxLuCboCarrierToReplace->itemData(index, Qt::UserRole + 1).toStringList();
    // The new name starts as the old one, so the first option edits the current name rather than
    // retyping it.
    edNewName->setText(OldCarrierName);
    edAddress1->setText(lines.value(0));
    edAddress2->setText(lines.value(1));
    edAddress3->setText(lines.value(2));
    updateOK();
}

void GlobalCarrierChangeDialog::newCarrierChosen(int index)
{
    NewCarrierPK = cxLuCboNewCarrier->itemData(index, Qt::UserRole).toLongLong();
    NewCarrierName = cxLuCboNewCarrier->itemText(index);
    updateOK();
}

void GlobalCarrierChangeDialog::applyOption()
{
    const bool changeList = rbChangeList->isChecked();
    grpReplaceWith->setTitle(changeList ? QStringLiteral("Enter replacement carrier info: ")
                                        : QStringLiteral("Select replacement carrier: "));
    lblQuickHelp->setText(changeList ? QStringLiteral("Changes the list. Policies are changed to match.")
                                     : QStringLiteral("Policies are changed to match carriers selected from the list."));
    lblQuickHelp->setAutoFillBackground(!changeList);
    QPalette palette = lblQuickHelp->palette();
    // The second option shows the quick help on yellow. The first turns background fill off and
    // resets the colour to the dialog's window colour.
    palette.setColor(QPalette::Window, changeList ? this->palette().color(QPalette::Window) : QColor(Qt::yellow));
    lblQuickHelp->setPalette(palette);
    // The address fields are editable only under the first option. They keep their text in the
    // second, and runChange still copies that text into the change.
    for (QLineEdit *e : {edAddress1, edAddress2, edAddress3})
        e->setEnabled(changeList);
    updateOK();
}

void GlobalCarrierChangeDialog::updateOK()
{
    // This tests the drop-downs' current text and the name box, not the stored keys.
    const bool hasOld = !cxLuCboCarrierToReplace->currentText().isEmpty();
    const bool hasNew = rbChangeList->isChecked() ? !edNewName->text().isEmpty()
                                                  : !cxLuCboNewCarrier->currentText().isEmpty();
    btnOK->setEnabled(hasOld && hasNew);
}

bool GlobalCarrierChangeDialog::runChange()
{
    const bool changeList = rbChangeList->isChecked();
    // Under the first option, the new name comes from the edit box; under the second, it was set
    // when the second drop-down was chosen.
    if (changeList)
        NewCarrierName = edNewName->text();
    // The question text comes from GlobalChangeQuestion. Any answer but Yes returns false without
    // touching the data.
    const int answer = ZQXTaskDlg(carriers::GlobalChangeQuestion(OldCarrierName, NewCarrierName, changeList), mtWarning,
                                  tcbYes | tcbNo, {}, QStringLiteral("WARNING"));
    if (answer != mrYes)
        return false;
    carriers::GlobalChange change;
    change.changeList = changeList;
    change.oldCarrierPk = OldCarrierPK;
    change.oldCarrierName = OldCarrierName;
    change.newCarrierName = NewCarrierName;
    change.address1 = edAddress1->text();
    change.address2 = edAddress2->text();
    change.address3 = edAddress3->text();
    try {
        // The busy cursor is scoped inside the try block. An exception from RunGlobalChange
        // therefore restores the cursor before the error message appears.
        BusyCursor busy;
        carriers::RunGlobalChange(m_connection, change);
    } catch (const std::exception &e) {
        // The change ran in one transaction: a refusal left everything as it was.
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    return true;
}

void GlobalCarrierChangeDialog::showHelp()
{
    ZQXTaskDlg(QStringLiteral(
                   "This utility will change the carrier on all policies from the one selected at the top, to the one "
                   "at the bottom. The \"change to\" (new) carrier must already be in the carrier list. However, this "
                   "utility can change the name and address of an existing carrier, if that's all that needs to be "
                   "changed. If the new carrier (or one that needs a name change) is not already in the list, cancel "
                   "now and add it.\n\nIf the carrier info in the list just needs to be changed, select the first "
                   "button in the Carrier List State box. Complete the carrier information, and click OK. Once that "
                   "change is finished, it will change carriers for every policy where the carrier at the top has been "
                   "assigned. The old carrier info will no longer exist -- anywhere.\n\nIf the new carrier already "
                   "exists, and doesn't need to be changed, select the 2nd button in the Carrier List State box. "
                   "Then select the new carrier from the drop-down-list, below. Click OK to do the replacment."),
               mtWarning, tcbOk, QStringLiteral("Global Change Utility"), QStringLiteral("CAUTION:"));
}

void GlobalCarrierChangeDialog::done(int result)
{
    // Stopping the timer first keeps updateOK from running after the dialog has ended, whether by
    // OK, Cancel or the close box.
    tmrEnableOK->stop();
    QDialog::done(result);
}

} // namespace zqx
