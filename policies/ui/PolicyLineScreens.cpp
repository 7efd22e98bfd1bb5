/*
 * Adds line-specific behaviour to the generic PolicyScreen for life, health, financial and
 * umbrella policies, and CreatePolicyScreen picks the class for a policy type. Each subclass finds
 * its editors by column name through editorOf and connects their signals in its constructor.
 * Handlers that write keep one order: editPolicy puts the policies dataset into edit, fields are
 * set, then a binder refresh shows the new values; exceptions go to showError. The health screen
 * keeps the premium and tax-credit fields in step with the APTC check box.
 */
#include "policies/ui/PolicyLineScreens.h"

#include "accounts/PolicySummaryRules.h"
#include "core/app/MessageService.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/ui/DataBinder.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "policies/PolicyPrintRequests.h"
#include "policies/ui/AutoScreen.h"
#include "policies/ui/NullableEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zqx {

namespace {

void showError(const std::exception &e)
{
    // A SilentAbort shows nothing; any other exception shows its what() text as an error.
    if (!dynamic_cast<const SilentAbort *>(&e))
        ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
}

// Adds a button under a box in its group's grid.
void addBelow(QWidget *box, QWidget *button)
{
    // Works only when the box's parent uses a QGridLayout; for a null box or any other layout the
    // button is not placed.
    auto *grid = box && box->parentWidget() ? qobject_cast<QGridLayout *>(box->parentWidget()->layout()) : nullptr;
    if (!grid)
        return;
    const int index = grid->indexOf(box);
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(index, &row, &col, &rs, &cs);
    // The button goes into the box's grid row, one column left of the box, aligned bottom-left.
    grid->addWidget(button, row, col - 1, Qt::AlignBottom | Qt::AlignLeft);
}

} // namespace

// ---- life

LifeScreen::LifeScreen(DataModule &dm, QWidget *parent)
    : PolicyScreen(dm, DescribePolicyScreen(ptLife), parent)
{
    // The pick is connected only when INSURED is a combo box; activated fires on user picks only.
    if (auto *insured = qobject_cast<QComboBox *>(editorOf(QStringLiteral("INSURED"))))
        connect(insured, &QComboBox::activated, this, [this](int index) { insuredPicked(index); });
}

void LifeScreen::insuredPicked(int index)
{
    const qint64 key = memberKeyAt(index);
    if (key <= 0)
        return; // nothing picked: nothing copied
    try {
        Dataset q(dm().IBCConnection1);
        q.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME, AGE FROM FAMILYMEMBERS WHERE PK_ID = :KEY"));
        q.setParam(QStringLiteral("KEY"), key);
        q.open();
        if (q.isEmpty())
            return;
        // editPolicy comes after the lookup, so a member missing from FAMILYMEMBERS leaves the
        // policy out of edit.
        editPolicy();
        Dataset &life = policies();
        const QString first = q.field(0).asString().trimmed();
        const QString last = q.field(1).asString().trimmed();
        // The trim drops the joining space when a part is empty: first "Ann" and last "" give
        // "Ann".
        life.field(QStringLiteral("INSURED")).setAsString((first + QLatin1Char(' ') + last).trimmed());
        life.field(QStringLiteral("FIRSTNAME")).setAsString(first);
        life.field(QStringLiteral("LASTNAME")).setAsString(last);
        // A null age clears AGE instead of writing 0.
        if (q.field(2).isNull())
            life.field(QStringLiteral("AGE")).clear();
        else
            life.field(QStringLiteral("AGE")).setAsInteger(q.field(2).asInteger());
        // The account screen's members follow the pick, found by key.
        if (dm().qMembers && dm().qMembers->isActive())
            dm().qMembers->locate(QStringLiteral("PK_ID"), key);
        // The fields were written to the dataset, not through the editors, so the refresh is what
        // shows them.
        binder()->refresh();
    } catch (const std::exception &e) {
        showError(e);
    }
}

// ---- health

HealthScreen::HealthScreen(DataModule &dm, QWidget *parent)
    : PolicyScreen(dm, DescribePolicyScreen(ptHealth), parent)
{
    if (auto *aptc = qobject_cast<QCheckBox *>(editorOf(QStringLiteral("APTC")))) {
        // clicked runs only on user clicks and moves the amounts; toggled also fires on changes
        // made in code and only updates which boxes are enabled.
        connect(aptc, &QCheckBox::clicked, this, [this] { cxdbchckbxAPTCClick(); });
        connect(aptc, &QCheckBox::toggled, this, [this] { applyAptcState(); });
    }
    for (const char *column : {"PREMBEFOREAPTC", "APTCREDIT"})
        if (auto *box = qobject_cast<MoneyEdit *>(editorOf(QLatin1String(column))))
            connect(box, &MoneyEdit::editingFinished, this, [this] { aptcAmountExit(); }, Qt::QueuedConnection);
    btnAddMembers = new QPushButton(QStringLiteral("Membrs"), this);
    btnAddMembers->setObjectName(QStringLiteral("btnAddMembers"));
    btnAddMembers->setToolTip(QStringLiteral("Click to select from member list."));
    connect(btnAddMembers, &QPushButton::clicked, this, &HealthScreen::btnAddMembersClick);
    // The Membrs button is placed in the grid of the DEPENDANTS box, one column to its left.
    addBelow(editorOf(QStringLiteral("DEPENDANTS")), btnAddMembers);
    auto *info = new QPushButton(QStringLiteral("Click for info"), this);
    info->setObjectName(QStringLiteral("btnAPTCinfo"));
    info->setFlat(true);
    connect(info, &QPushButton::clicked, this, &HealthScreen::btnAPTCinfoClick);
    if (QWidget *aptc = editorOf(QStringLiteral("APTC")); aptc && aptc->parentWidget())
        if (auto *grid = qobject_cast<QGridLayout *>(aptc->parentWidget()->layout()))
            grid->addWidget(info, grid->rowCount(), 0, 1, 2);
    if (QWidget *carrier = editorOf(QStringLiteral("CARRIER")))
        carrier->installEventFilter(this);
    // Sets the enabled states for the check box as it stands at construction.
    applyAptcState();
}

bool HealthScreen::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *carrier = editorOf(QStringLiteral("CARRIER"));
    if (event->type() == QEvent::MouseButtonDblClick && carrier
        && (watched == carrier || (qobject_cast<QComboBox *>(carrier) && watched == static_cast<QComboBox *>(carrier)->lineEdit()))) {
        cboCarrierDblClick();
        return true;
    }
    return PolicyScreen::eventFilter(watched, event);
}

void HealthScreen::lineActivated()
{
    applyAptcState();
}

void HealthScreen::applyAptcState()
{
    // Checked: the three credit fields enable and PREMIUM disables; unchecked: the reverse. A
    // missing check box counts as unchecked.
    auto *aptc = qobject_cast<QCheckBox *>(editorOf(QStringLiteral("APTC")));
    const bool on = aptc && aptc->isChecked();
    for (const char *column : {"PREMBEFOREAPTC", "APTCREDIT", "APTCREMAINDER"}) {
        if (QWidget *box = editorOf(QLatin1String(column)))
            box->setEnabled(on);
        if (QLabel *label = captionOf(QLatin1String(column)))
            label->setEnabled(on);
    }
    if (QWidget *premium = editorOf(QStringLiteral("PREMIUM")))
        premium->setEnabled(!on);
    if (QLabel *label = captionOf(QStringLiteral("PREMIUM")))
        label->setEnabled(!on);
}

void HealthScreen::cxdbchckbxAPTCClick()
{
    auto *aptc = qobject_cast<QCheckBox *>(editorOf(QStringLiteral("APTC")));
    if (!aptc)
        return;
    try {
        editPolicy();
        Dataset &health = policies();
        DatasetField &premium = health.field(QStringLiteral("PREMIUM"));
        DatasetField &carrier = health.field(QStringLiteral("PREMBEFOREAPTC"));
        // Checking moves the premium into PREMBEFOREAPTC and clears PREMIUM; e.g. PREMIUM 300.00
        // becomes PREMBEFOREAPTC 300.00 with PREMIUM empty.
        if (aptc->isChecked()) {
            health.field(QStringLiteral("APTC")).setAsString(QStringLiteral("Y"));
            if (!premium.isNull()) {
                carrier.setAsCents(premium.asCents());
                premium.clear();
            }
        } else {
            // Unchecking copies PREMBEFOREAPTC back into PREMIUM and clears credit and remainder,
            // while PREMBEFOREAPTC keeps its value.
            health.field(QStringLiteral("APTC")).setAsString(QStringLiteral("N"));
            if (!carrier.isNull())
                premium.setAsCents(carrier.asCents());
            health.field(QStringLiteral("APTCREDIT")).clear();
            health.field(QStringLiteral("APTCREMAINDER")).clear();
        }
        nullableBinder()->refresh();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Runs even after an error, so enabled states follow the check box.
    applyAptcState();
}

void HealthScreen::aptcAmountExit()
{
    const Dataset &health = policies();
    // Nothing is computed on a closed dataset, or on an empty one that is not being edited.
    if (!health.isActive() || (health.isEmpty() && !policyEditing()))
        return;
    const Money carrier = Money::fromCents(health.field(QStringLiteral("PREMBEFOREAPTC")).asCents());
    const Money credit = Money::fromCents(health.field(QStringLiteral("APTCREDIT")).asCents());
    const std::optional<Money> rest = AptcRemainder(carrier, credit);
    // With no remainder from AptcRemainder the message is shown and APTCREMAINDER is left
    // unchanged.
    if (!rest) {
        ZQXTaskDlg(QStringLiteral("Credit greater than the policy premium is not valid."), mtInformation, tcbOk);
        return;
    }
    try {
        editPolicy();
        policies().field(QStringLiteral("APTCREMAINDER")).setAsCents(rest->cents());
        nullableBinder()->refresh();
    } catch (const std::exception &e) {
        showError(e);
    }
}

void HealthScreen::btnAPTCinfoClick()
{
    ZQXTaskDlg(QStringLiteral("The Advanced Premium Tax Credit is a credit in the Affordable Care Act (Obamacare). Check "
                              "the box only if this policy qualifies. If the box is checked, you must leave the above "
                              "Policy Premium field blank. Instead, use the field below. Entering the Credit amount will "
                              "compute the Remainder, which is the actual premium paid by your client. \r\rCommission is "
                              "not computed on any of these values because a set fee is the customary payment mode. You "
                              "may enter that fee on the Fee tab."),
               mtInformation, tcbOk, {}, QStringLiteral("What is this?"));
}

void HealthScreen::btnAddMembersClick()
{
    // Lists the household's members as "First Last      (age)", lets the user tick any and writes
    // the chosen names, one per line, into DEPENDANTS, replacing its text.
    Dataset q(dm().IBCConnection1);
    QStringList entries;
    // Without an open household row the list is empty, yet the dialog still opens.
    if (dm().qHousehold && dm().qHousehold->isActive() && !dm().qHousehold->isEmpty()) {
        q.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME, AGE FROM FAMILYMEMBERS WHERE FK_ID = :ACCOUNT "
                                "ORDER BY LASTNAME, FIRSTNAME"));
        q.setParam(QStringLiteral("ACCOUNT"), dm().qHousehold->field(QStringLiteral("PK_ID")).asInteger());
        q.open();
        for (q.first(); !q.eof(); q.next())
            entries << q.field(0).asString().trimmed() + QLatin1Char(' ') + q.field(1).asString().trimmed()
                           + QStringLiteral("      (") + q.field(2).asString() + QLatin1Char(')');
    }
    RadioOrCheckDialog dialog(mainWindow() ? mainWindow() : this);
    dialog.setWindowTitle(QStringLiteral("Select Additional Drivers."));
    dialog.Prompt->setText(QStringLiteral("Select Other Covered Members:"));
    dialog.CheckBoxes->show();
    for (const QString &e : entries)
        dialog.addCheckItem(e);
    CenterFormOnMainForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList lines;
    for (int row : dialog.checkedItems())
        lines << entries[row].left(entries[row].indexOf(QLatin1Char('('))).trimmed();
    try {
        editPolicy();
        policies().field(QStringLiteral("DEPENDANTS")).setAsString(lines.join(QLatin1Char('\n')));
        // Unlike the other handlers, this one posts the policy at once.
        postPolicy();
    } catch (const std::exception &e) {
        showError(e);
    }
    // Refreshes even when the write failed.
    binder()->refresh();
}

void HealthScreen::cboCarrierDblClick()
{
    const Dataset &ds = policies();
    // No policy row gives an empty policy number; AGENCYID is read only when the household has
    // that field.
    const QString polNum = ds.isActive() && !ds.isEmpty() ? ds.field(QStringLiteral("POLNUM")).asString() : QString();
    QString agencyId;
    if (dm().qHousehold && dm().qHousehold->isActive() && !dm().qHousehold->isEmpty())
        if (const DatasetField *f = dm().qHousehold->findField(QStringLiteral("AGENCYID")))
            agencyId = f->asString();
    accounts::OpenCarrierPortavelBrowser(dm(), carrierText(), agencyId, polNum);
}

// ---- financial

FinancialScreen::FinancialScreen(DataModule &dm, QWidget *parent)
    : PolicyScreen(dm, DescribePolicyScreen(ptFin), parent)
{
}

bool FinancialScreen::dateDoubleClicked(const QString &column)
{
    // Only these three date columns are handled: a double click sets the date to today and returns
    // true, even when the write fails; any other column returns false for the caller to handle.
    if (column != QLatin1String("DATE_OPEN") && column != QLatin1String("DATE_CLOSED")
        && column != QLatin1String("TOLERANCEASOF"))
        return false;
    try {
        editPolicy();
        policies().field(column).setAsDate(today());
        nullableBinder()->refresh();
    } catch (const std::exception &e) {
        showError(e);
    }
    return true;
}

// ---- umbrella

UmbrellaScreen::UmbrellaScreen(DataModule &dm, QWidget *parent)
    : PolicyScreen(dm, DescribePolicyScreen(ptUmbrella), parent)
{
    // The menu item is added only when the line menu has a Print1 submenu.
    if (QMenu *print = lineMenu()->findChild<QMenu *>(QStringLiteral("Print1"))) {
        QAction *holders = print->addAction(QStringLiteral("Certificate Holders List"));
        holders->setObjectName(QStringLiteral("mnuCertHoldersList"));
        connect(holders, &QAction::triggered, this, &UmbrellaScreen::printCertificateHolders);
    }
}

void UmbrellaScreen::printCertificateHolders()
{
    // Prints the holders in qUHoldr with six fields and their captions; the policy label is set
    // only when a policy row is shown.
    PolicyListPrintRequest request;
    request.title = QStringLiteral("Certificate Holders List");
    const Dataset &ds = policies();
    if (ds.isActive() && !ds.isEmpty())
        request.policyLabel = QStringLiteral("Umbrella policy ") + ds.field(QStringLiteral("POLNUM")).asString();
    request.dataset = dm().qUHoldr;
    request.fields = {QStringLiteral("CERTHOLDER"), QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"),
                      QStringLiteral("ADDRESS3"), QStringLiteral("ADDRESS4"), QStringLiteral("PHONE")};
    request.captions = {QStringLiteral("Certificate Holder"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                        QStringLiteral("Address 3"), QStringLiteral("Address 4"), QStringLiteral("Phone")};
    printPolicyList(request);
}

PolicyScreen *CreatePolicyScreen(DataModule &dm, PolicyType line, QWidget *parent)
{
    // Lines with extra behaviour get their own subclass; any other type gets a plain PolicyScreen
    // built from its description.
    switch (line) {
    case ptLife: return new LifeScreen(dm, parent);
    case ptHealth: return new HealthScreen(dm, parent);
    case ptFin: return new FinancialScreen(dm, parent);
    case ptUmbrella: return new UmbrellaScreen(dm, parent);
    case ptAuto: return new AutoScreen(dm, parent);
    default: return new PolicyScreen(dm, DescribePolicyScreen(line), parent);
    }
}

} // namespace zqx
