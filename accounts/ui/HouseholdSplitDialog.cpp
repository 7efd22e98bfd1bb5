/*
 * Builds the split-household dialog, hands its input to HouseholdSplit and, after a split, moves
 * the data module's datasets to the result. The constructor copies the current account key from
 * qHousehold (0 when that dataset is missing, inactive or empty) and the members from qMembers
 * into m_members, with one checkable list row per member in the same order, so row i of MemberList
 * and m_members[i] describe the same person. request() joins that copy with the check marks and
 * the typed residence. btnOKClick() runs check() and then run() on it, and only a successful run
 * stores the new key, refreshes the datasets and accepts. SplitHouseholdCommand opens the dialog
 * modally and writes the audit row afterwards.
 */
#include "accounts/ui/HouseholdSplitDialog.h"

#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"
#include "documents/DocumentStore.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// Makes a named line edit. A maxLength of 0 or less leaves Qt's default limit, so only State, Zip
// and Phone are capped, at 2, 10 and 12 characters.
QLineEdit *field(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

HouseholdSplitDialog::HouseholdSplitDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgSplitHH"));
    setWindowTitle(QStringLiteral("Split Households"));
    // Kept off because SplitHouseholdCommand creates the dialog on the stack and reads
    // newAccountKey() after exec() returns.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *top = new QHBoxLayout;
    auto *membersBox = new QGroupBox(QStringLiteral("Select Member to move:"), this);
    auto *membersLayout = new QVBoxLayout(membersBox);
    MemberList = new QListWidget(membersBox);
    MemberList->setObjectName(QStringLiteral("MemberList"));
    membersLayout->addWidget(MemberList);
    top->addWidget(membersBox, 1);

    auto *residence = new QGroupBox(QStringLiteral("New Residence:"), this);
    auto *form = new QFormLayout(residence);
    FirstName = field(residence, "FirstName");
    LastName = field(residence, "LastName");
    LastName->setToolTip(QStringLiteral("Dbl click \"Last Name\" to pre-fill selected member."));
    Address1 = field(residence, "Address1");
    Address2 = field(residence, "Address2");
    City = field(residence, "City");
    St = field(residence, "St", 2);
    ZipCode = field(residence, "ZipCode", 10);
    Phone = field(residence, "Phone", 12);
    form->addRow(QStringLiteral("First Name:"), FirstName);
    form->addRow(QStringLiteral("Last Name:"), LastName);
    form->addRow(QStringLiteral("Address 1:"), Address1);
    form->addRow(QStringLiteral("Address 2:"), Address2);
    form->addRow(QStringLiteral("City:"), City);
    form->addRow(QStringLiteral("State:"), St);
    form->addRow(QStringLiteral("Zip:"), ZipCode);
    form->addRow(QStringLiteral("Phone"), Phone);
    top->addWidget(residence, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    auto *hint = new QLabel(QStringLiteral("Hint: Dbl click \"Last Name\" pre-fill selected member."), this);
    hint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(hint);
    auto *note = new QLabel(QStringLiteral("Assign rated driver before splitting so that the program can move the "
                                           "vehicle/policy to the new account."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(this);
    // ActionRole rather than AcceptRole, so the button box never accepts by itself; only
    // btnOKClick calls accept(), and only after a successful split.
    btnOK = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::ActionRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    connect(btnOK, &QPushButton::clicked, this, &HouseholdSplitDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The members of the current account, in the members list's order.
    if (Dataset *accounts = dm.qHousehold; accounts && accounts->isActive() && !accounts->isEmpty())
        m_sourceAccount = accounts->field(QStringLiteral("PK_ID")).asInteger();
    // Walks every member row to fill m_members and the list, then puts the cursor back. A saved
    // recNo of 0 or less is not restored, so the dataset stays where the walk ended.
    if (Dataset *members = dm.qMembers; members && members->isActive()) {
        const int row = members->recNo();
        for (members->first(); !members->eof(); members->next()) {
            HouseholdSplit::Member m;
            m.key = members->field(QStringLiteral("PK_ID")).asInteger();
            m.firstName = members->field(QStringLiteral("FIRSTNAME")).asString().trimmed();
            m.lastName = members->field(QStringLiteral("LASTNAME")).asString().trimmed();
            m_members << m;
            auto *item = new QListWidgetItem(m.firstName + QLatin1Char(' ') + m.lastName, MemberList);
            // Check state, not selection, marks who moves; every row starts unchecked.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        if (row > 0)
            members->setRecNo(row);
    }
    // Connected only after the rows exist, so giving them their first Unchecked state fires
    // nothing. Checking a row makes it current and copies its names over whatever was typed in the
    // residence names.
    connect(MemberList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (item->checkState() == Qt::Checked) {
            MemberList->setCurrentItem(item);
            prefillSelectedMember();
        }
    });
    // Both filters lead to eventFilter: a double click on Last Name prefills the names, and
    // leaving Zip looks up the city and state.
    LastName->installEventFilter(this);
    ZipCode->installEventFilter(this);
    setTabOrder(MemberList, FirstName);
    setTabOrder(FirstName, LastName);
    setTabOrder(LastName, Address1);
    setTabOrder(Address1, Address2);
    setTabOrder(Address2, City);
    setTabOrder(City, St);
    setTabOrder(St, ZipCode);
    setTabOrder(ZipCode, Phone);
    setTabOrder(Phone, btnOK);
    setTabOrder(btnOK, btnCancel);
    resize(620, 360);
}

// Acts on the event but never consumes it, because the base result is returned, so the line edits
// still handle their own double click and focus-out.
bool HouseholdSplitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LastName && event->type() == QEvent::MouseButtonDblClick)
        prefillSelectedMember();
    else if (watched == ZipCode && event->type() == QEvent::FocusOut)
        ZipCodeExit();
    return QDialog::eventFilter(watched, event);
}

void HouseholdSplitDialog::prefillSelectedMember()
{
    // currentRow indexes MemberList, which matches m_members by construction; -1 (no current row)
    // or a row past the end does nothing.
    const int row = MemberList->currentRow();
    if (row < 0 || row >= m_members.size())
        return;
    FirstName->setText(m_members.at(row).firstName);
    LastName->setText(m_members.at(row).lastName);
}

// An empty zip gets no lookup and no message. A found place overwrites City and State, a zip not
// found leaves them and shows a notice, and a database error shows an error dialog; none of these
// stops the focus from leaving.
void HouseholdSplitDialog::ZipCodeExit()
{
    const QString zip = ZipCode->text();
    if (zip.isEmpty())
        return;
    try {
        if (const auto place = HouseholdSplit(m_dm.IBCConnection1).findZip(zip)) {
            City->setText(place->city);
            St->setText(place->state);
        } else {
            ZQXShowMessage(QStringLiteral("Zip code not found."), mtInformation);
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
    }
}

// Check marks are copied by index up to the shorter of the two lists. Every residence field is
// trimmed, so "  Smith " becomes "Smith". documentFolder is left for btnOKClick to fill.
HouseholdSplit::Request HouseholdSplitDialog::request() const
{
    HouseholdSplit::Request r;
    r.sourceAccountKey = m_sourceAccount;
    r.members = m_members;
    for (int i = 0; i < r.members.size() && i < MemberList->count(); ++i)
        r.members[i].checked = MemberList->item(i)->checkState() == Qt::Checked;
    r.residence = {FirstName->text().trimmed(), LastName->text().trimmed(), Address1->text().trimmed(),
                   Address2->text().trimmed(), City->text().trimmed(), St->text().trimmed(),
                   ZipCode->text().trimmed(), Phone->text().trimmed()};
    r.producerCode = grUser.ProducerCode;
    r.now = QDateTime::currentDateTime();
    return r;
}

void HouseholdSplitDialog::btnOKClick()
{
    HouseholdSplit split(m_dm.IBCConnection1);
    HouseholdSplit::Request r = request();
    try {
        // check() runs before the document folder is looked up and before anything changes. A
        // refusal or an error returns with the dialog open and the input kept.
        if (const auto refusal = split.check(r)) {
            ZQXTaskDlg(refusal->text, mtInformation, tcbOk, QString(), refusal->title);
            return;
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return;
    }
    r.documentFolder = getDocManPath();
    HouseholdSplit::Outcome outcome;
    {
        // The wait cursor is restored on both paths, before the error dialog on failure and
        // straight after run() on success, so no message box appears under a busy cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            outcome = split.run(r);
        } catch (const std::exception &e) {
            QApplication::restoreOverrideCursor();
            WriteLog(QStringLiteral("Split Household failed: ") + QString::fromUtf8(e.what()));
            // Nothing was changed: the dialog stays, with what was typed.
            ZQXTaskDlg(QStringLiteral("The household was not split; nothing was changed.\n\n")
                           + QString::fromUtf8(e.what()),
                       mtError, tcbOk, QString(), QStringLiteral("Split Household"));
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    // Set before refreshAfterSplit, which locates this key, and before accept(), so that
    // SplitHouseholdCommand can read it. Files that kept their old names are appended to the
    // notice, comma separated, after its own text.
    m_newAccount = outcome.newAccountKey;
    QString notice = outcome.notice;
    if (!outcome.filesNotRenamed.isEmpty())
        notice += QStringLiteral("\nThese document files kept their old names: ")
                  + outcome.filesNotRenamed.join(QStringLiteral(", ")) + QLatin1Char('\n');
    ZQXTaskDlg(notice, mtInformation, tcbOk, QString(), QStringLiteral("Notice:"));
    // The refresh runs after the notice is closed and before accept(), so the account list already
    // stands on the new account when exec() returns.
    refreshAfterSplit();
    accept();
}

void HouseholdSplitDialog::refreshAfterSplit()
{
    // The account screen follows the new account; its tabs are reread.
    try {
        // The account list is reread first so that the new account's row exists for locate() to
        // find.
        if (Dataset *accounts = m_dm.qHousehold; accounts && accounts->isActive()) {
            accounts->refresh();
            accounts->locate(QStringLiteral("PK_ID"), m_newAccount);
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Split Household: account list not refreshed: ") + QString::fromUtf8(e.what()));
    }
    // Each dataset gets its own try, so one failure does not stop the rest. Null or inactive
    // datasets are skipped, and failures are only logged because the split itself has already
    // succeeded.
    for (Dataset *ds : {m_dm.qMembers, m_dm.qPolSum, m_dm.qAuto, m_dm.qVeh, m_dm.qLife}) {
        try {
            if (ds && ds->isActive())
                ds->refresh();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Split Household: not refreshed: ") + QString::fromUtf8(e.what()));
        }
    }
}

void SplitHouseholdCommand(DataModule &dm, QWidget *parent)
{
    HouseholdSplitDialog dialog(dm, parent);
    CenterFormOnMainForm(&dialog);
    // Cancel, closing the window or a key of 0 writes no audit row.
    if (dialog.exec() == QDialog::Accepted && dialog.newAccountKey() > 0)
        LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Tools"),
                       QStringLiteral("Split Household."), dialog.newAccountKey());
}

} // namespace zqx::accounts
