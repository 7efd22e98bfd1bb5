/*
 * Builds and drives the text-messaging dialog. run() constructs the window and calls prepare(),
 * which loads the user's text-message credentials and the send list into the recipient model; only
 * then is the window shown modally. Without credentials the setup dialog appears instead and run()
 * returns. The grid shows dxmdt_Recipients, whose columns follow the Column enum, and the editor's
 * length is recounted on every change. btnSendMessageClick sends the trimmed message once per row,
 * writes each row's status and logged flag back into the model, flashes a batch summary and
 * accepts the dialog.
 */
#include "correspondence/ui/TextMessageWindow.h"

#include "correspondence/SmsSendList.h"
#include "correspondence/WebServices.h"
#include "correspondence/ui/SmsCredentialsDialog.h"

#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/ui/FlashWindow.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// Past 150 characters DisplayMessageLength turns the text red; this is only a warning, since
// sending never checks the length.
constexpr int kLongMessage = 150;

// Makes one model cell with the given text and editability; the model owns it once the row is
// appended.
QStandardItem *item(const QString &text, bool editable)
{
    auto *i = new QStandardItem(text);
    i->setEditable(editable);
    return i;
}

} // namespace

// The constructor only builds widgets and wires signals. Recipients, credentials and the vendor
// caption arrive later through prepare(), so a window built without prepare() has an empty grid.
TextMessageWindow::TextMessageWindow(const QString &connectionName, bool employees, QWidget *parent)
    : QDialog(parent, Qt::Tool)
    , m_connection(connectionName)
    , m_employees(employees)
{
    setObjectName(QStringLiteral("dlgSMS"));
    setWindowTitle(QStringLiteral("ZQX Text Messaging"));

    auto *menu = new QMenuBar(this);
    QMenu *file = menu->addMenu(QStringLiteral("&File"));
    QAction *send = file->addAction(QStringLiteral("&Send"));
    send->setObjectName(QStringLiteral("mnuSend"));
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    QAction *setup = menu->addAction(QStringLiteral("Setup"));
    setup->setObjectName(QStringLiteral("mmoSelectVendor1"));
    QAction *help = menu->addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("mmoHelp"));

    auto *note1 = new QLabel(QStringLiteral("The message text must be normal alphanumeric characters. Colors, and "
                                            "certain foreign letters are not allowed."),
                             this);
    auto *note2 = new QLabel(QStringLiteral("This list is from cell numbers in ZQX Orvello. You can add, change, or "
                                            "delete entries in this list."),
                             this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);

    auto *message = new QGroupBox(QStringLiteral(" Message Text "), this);
    mmoMsgOut = new QPlainTextEdit(message);
    mmoMsgOut->setObjectName(QStringLiteral("mmoMsgOut"));
    mmoMsgOut->setToolTip(QStringLiteral("Enter your text message here."));
    mmoMsgOut->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    (new QVBoxLayout(message))->addWidget(mmoMsgOut);

    grpRecipients = new QGroupBox(employees ? QStringLiteral(" To Employees") : QStringLiteral(" To Clients: "), this);
    grpRecipients->setObjectName(QStringLiteral("grpRecipients"));
    dxmdt_Recipients = new QStandardItemModel(0, ColumnCount, this);
    dxmdt_Recipients->setObjectName(QStringLiteral("dxmdt_Recipients"));
    dxmdt_Recipients->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Status"), QStringLiteral("Member"),
         QStringLiteral("Logged")});
    grdRecipients = new QTableView(grpRecipients);
    grdRecipients->setObjectName(QStringLiteral("grdRecipients"));
    grdRecipients->setModel(dxmdt_Recipients);
    grdRecipients->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column is first sized to its contents, then the name column alone is switched to
    // Stretch so it takes the spare width.
    grdRecipients->horizontalHeader()->setSectionResizeMode(RecpName, QHeaderView::Stretch);
    grdRecipients->verticalHeader()->hide();
    // Employee lists get a pale yellow grid so they can be told apart from client lists.
    if (employees)
        grdRecipients->setStyleSheet(QStringLiteral("QTableView { background-color: #FFFFE0; }"));
    auto *insert = new QToolButton(grpRecipients);
    insert->setObjectName(QStringLiteral("navInsert"));
    insert->setText(QStringLiteral("+"));
    insert->setToolTip(QStringLiteral("Insert a recipient"));
    auto *remove = new QToolButton(grpRecipients);
    remove->setObjectName(QStringLiteral("navDelete"));
    remove->setText(QStringLiteral("\u2212"));
    remove->setToolTip(QStringLiteral("Delete the recipient"));
    auto *post = new QToolButton(grpRecipients);
    post->setObjectName(QStringLiteral("navPost"));
    post->setText(QStringLiteral("\u2713"));
    post->setToolTip(QStringLiteral("Post the change"));
    auto *navigator = new QHBoxLayout;
    navigator->addWidget(insert);
    navigator->addWidget(remove);
    navigator->addWidget(post);
    navigator->addStretch();
    auto *recipientsLayout = new QVBoxLayout(grpRecipients);
    recipientsLayout->addWidget(grdRecipients);
    recipientsLayout->addLayout(navigator);

    auto *middle = new QHBoxLayout;
    middle->addWidget(message, 2);
    middle->addWidget(grpRecipients, 3);

    auto *count = new QLabel(QStringLiteral("Characters:"), this);
    lblCharCount = new QLabel(QStringLiteral("0"), this);
    lblCharCount->setObjectName(QStringLiteral("lblCharCount"));
    chkAddOnText = new QCheckBox(QStringLiteral("Include optional add-on text"), this);
    chkAddOnText->setObjectName(QStringLiteral("chkAddOnText"));
    // A flat push button serves as the clickable bottom panel that fills the message with the
    // recipients' phone numbers.
    pnlBottom = new QPushButton(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFlat(true);
    pnlBottom->setToolTip(QStringLiteral("Put the recipients' phone numbers into the message"));
    btnSendMessage = new QPushButton(QStringLiteral("Send"), this);
    btnSendMessage->setObjectName(QStringLiteral("btnSendMessage"));
    btnClose = new QPushButton(QStringLiteral("E&xit"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(count);
    bottom->addWidget(lblCharCount);
    bottom->addSpacing(16);
    bottom->addWidget(chkAddOnText);
    bottom->addWidget(pnlBottom, 1);
    bottom->addWidget(btnSendMessage);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(900, 420);

    // The Send menu item and the Send button share one handler; Exit and the Exit button both
    // reject the dialog.
    connect(send, &QAction::triggered, this, &TextMessageWindow::btnSendMessageClick);
    connect(btnSendMessage, &QPushButton::clicked, this, &TextMessageWindow::btnSendMessageClick);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(setup, &QAction::triggered, this, &TextMessageWindow::mmoSelectVendor1Click);
    connect(help, &QAction::triggered, this, [] { ShowTextMessagingHelp(); });
    connect(chkAddOnText, &QCheckBox::clicked, this, &TextMessageWindow::chkAddOnTextClick);
    connect(pnlBottom, &QPushButton::clicked, this, &TextMessageWindow::pnlBottomClick);
    // Each edit recounts the characters, so the count and the text colour stay current while
    // typing.
    connect(mmoMsgOut, &QPlainTextEdit::textChanged, this, &TextMessageWindow::DisplayMessageLength);
    // Appends an empty recipient and opens the phone cell of that new last row for editing; phone
    // is the only editable cell addRecipient creates.
    connect(insert, &QToolButton::clicked, this, [this] {
        addRecipient({});
        grdRecipients->setCurrentIndex(dxmdt_Recipients->index(dxmdt_Recipients->rowCount() - 1, RecpPhone));
        grdRecipients->edit(grdRecipients->currentIndex());
    });
    connect(remove, &QToolButton::clicked, this, [this] {
        const QModelIndex current = grdRecipients->currentIndex();
        if (current.isValid())
            dxmdt_Recipients->removeRow(current.row());
    });
    // Moving the current index away and back closes any open editor, which commits its cell, and
    // leaves the same cell current.
    connect(post, &QToolButton::clicked, this, [this] {
        const QModelIndex current = grdRecipients->currentIndex();
        grdRecipients->setCurrentIndex(QModelIndex()); // commits an open editor
        grdRecipients->setCurrentIndex(current);
    });

    setTabOrder(mmoMsgOut, grdRecipients);
    setTabOrder(grdRecipients, chkAddOnText);
    setTabOrder(chkAddOnText, btnSendMessage);
    setTabOrder(btnSendMessage, btnClose);
    // Called once here so the label and text colour are right before any typing.
    DisplayMessageLength();
}

TextMessageWindow::~TextMessageWindow() = default;

// The window lives on the stack, so it is destroyed when exec() returns. A false prepare() means
// the setup dialog has already been shown, and the window never appears.
void TextMessageWindow::run(const QString &connectionName, bool employees, QWidget *parent)
{
    TextMessageWindow window(connectionName, employees, parent);
    if (!window.prepare())
        return;
    CenterFormOnMainForm(&window);
    window.mmoMsgOut->setFocus();
    window.exec();
}

// Fills SMSCredentials for the current user. A thrown lookup error is reported once and counts as
// no credentials; a plain false result is passed on without a message.
bool TextMessageWindow::GetCredentials()
{
    try {
        return correspondence::GetCredentials(m_connection, grUser.ProducerCode, SMSCredentials);
    } catch (const std::exception &) {
        ZQXTaskDlg(QStringLiteral("Can't find login credentials."), mtError, tcbOk);
        return false;
    }
}

// Even when the user saves in the setup dialog, prepare() still returns false, so the command has
// to be run again to send.
bool TextMessageWindow::prepare()
{
    if (!GetCredentials()) {
        SmsCredentialsDialog setup(m_connection, grUser.ProducerCode, parentWidget());
        setup.setWindowTitle(QStringLiteral("Please Enter Message Vendor Credentials"));
        setup.exec();
        return false;
    }
    // Order matters: SetFormCaption reads the vendor loaded by GetCredentials, and the length
    // display is refreshed last.
    PopulateClientList();
    SetFormCaption();
    DisplayMessageLength();
    return true;
}

// Cuts each value to its column width (name 30, phone 15, member 20 characters). Every row starts
// as pending, with an unchecked, read-only Logged box, and only the phone cell can be edited.
void TextMessageWindow::addRecipient(const SmsRecipient &r)
{
    auto *logged = item(QString(), false);
    logged->setCheckable(true);
    logged->setCheckState(Qt::Unchecked);
    dxmdt_Recipients->appendRow({item(r.name.left(30), false), item(r.phone.left(15), true),
                                 item(QLatin1String(SmsPending), false), item(r.memberId.left(20), false), logged});
}

// A false readSendList means there is no list: the user sees a format example and the grid stays
// empty. A failed opt-out check empties the whole list, so no row is sent without that check.
void TextMessageWindow::PopulateClientList()
{
    QList<SmsRecipient> recipients;
    if (!readSendList(recipients)) {
        ZQXTaskDlg(QStringLiteral("Target recipients not found. Please enter in the following format:\n\n"
                                  "Ann Lee,(918) 555-0101|1234\nPat Agent,918 555 0199|Employee"),
                   mtInformation, tcbOk);
        return;
    }
    // Lists from any writer (the query grid too) pass the opt-out check here.
    try {
        recipients = withoutOptedOutMembers(m_connection, recipients);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("PopulateClientList"));
        recipients.clear();
    }
    for (const SmsRecipient &r : recipients)
        addRecipient(r);
}

void TextMessageWindow::SetFormCaption()
{
    // The caption names the vendor, passed through ProperCase, so it changes whenever the
    // credentials are reloaded.
    setWindowTitle(QStringLiteral("ZQX Text Messaging via ") + ProperCase(SMSCredentials.vendor));
}

// The count is the QString size in UTF-16 units, so a character outside the Basic Multilingual
// Plane counts as two. For example, 150 units stays black and 151 turns red.
void TextMessageWindow::DisplayMessageLength()
{
    const int length = int(mmoMsgOut->toPlainText().size());
    lblCharCount->setText(QString::number(length));
    QPalette palette = mmoMsgOut->palette();
    palette.setColor(QPalette::Text, length > kLongMessage ? Qt::red : Qt::black);
    mmoMsgOut->setPalette(palette);
}

// Adds or removes the user's add-on text depending on the new check state. setPlainText replaces
// the whole text, which also clears the editor's undo history.
void TextMessageWindow::chkAddOnTextClick()
{
    const QString addOn = SMSCredentials.addOnText;
    const QString text = mmoMsgOut->toPlainText();
    mmoMsgOut->setPlainText(chkAddOnText->isChecked() ? withAddOnText(text, addOn) : withoutAddOnText(text, addOn));
}

// A non-blank message needs a Yes before it is overwritten; an empty one is replaced without
// asking. Phones are joined one per line in grid order, so two rows give "918 555 0101\n918 555
// 0199".
void TextMessageWindow::pnlBottomClick()
{
    if (!mmoMsgOut->toPlainText().trimmed().isEmpty()
        && ZQXTaskDlg(QStringLiteral("Replace the message with the phone numbers of all recipients?"), mtConfirmation,
                      tcbYes | tcbNo)
               != mrYes)
        return;
    QStringList phones;
    for (int row = 0; row < dxmdt_Recipients->rowCount(); ++row)
        phones << dxmdt_Recipients->item(row, RecpPhone)->text();
    mmoMsgOut->setPlainText(phones.join(QLatin1Char('\n')));
}

// Credentials are read again whatever the dialog result, so even a cancelled setup refreshes them
// from storage. The vendor is upper-cased before the caption is rebuilt.
void TextMessageWindow::mmoSelectVendor1Click()
{
    SmsCredentialsDialog setup(m_connection, grUser.ProducerCode, this);
    setup.exec();
    GetCredentials();
    SMSCredentials.vendor = SMSCredentials.vendor.toUpper();
    SetFormCaption();
}

// The flash window is parented to this dialog's parent and deletes itself on close, so it outlives
// this dialog, which accept() closes right after. The summary supplies both the text and the timer
// interval.
void TextMessageWindow::ShowFlashMessage(const SmsBatchSummary &summary)
{
    auto *flash = new FlashWindow(parentWidget());
    flash->setAttribute(Qt::WA_DeleteOnClose);
    flash->setWindowTitle(QStringLiteral("Information"));
    flash->setStyleSheet(QStringLiteral("background-color: white;"));
    flash->Label1->setText(summary.text);
    flash->FlashTimer->setInterval(summary.milliseconds);
    flash->show();
}

void TextMessageWindow::btnSendMessageClick()
{
    try {
        // Leaving the current cell posts a pending edit.
        grdRecipients->setCurrentIndex(QModelIndex());
        // A missing send address is thrown so that it ends in the same "vendor not set up" message
        // as any sender failure.
        if (smsSendAddress().isEmpty())
            throw std::runtime_error("no send address");
        SmsSender sender(smsSendAddress(), webServiceTls(), SMSCredentials);
        // configureSender, when set, adjusts the sender before the batch starts.
        if (configureSender)
            configureSender(sender);
        sender.startBatch();
        const QString message = mmoMsgOut->toPlainText().trimmed();
        QList<SmsRowResult> results;
        for (int row = 0; row < dxmdt_Recipients->rowCount(); ++row) {
            // Events are processed between rows so the grid repaints each status while the batch
            // runs.
            QApplication::processEvents();
            const QString memberId = dxmdt_Recipients->item(row, MemberID)->text().trimmed();
            QString status;
            bool ok = false;
            // Only numeric member ids are checked for texting permission. Blank or non-numeric
            // ids, such as "Employee" or rows typed in by hand, are sent without that check;
            // "1234" is checked.
            memberId.toLongLong(&ok);
            if (ok && !memberMayBeTexted(m_connection, memberId)) {
                status = QLatin1String(SmsNotSent);
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                status = sender.send(dxmdt_Recipients->item(row, RecpPhone)->text(), message);
                QApplication::restoreOverrideCursor();
            }
            dxmdt_Recipients->item(row, RecpSent)->setText(status);
            bool logged = false;
            // A sent status writes an activity-log row, and Logged shows whether that write
            // succeeded. A not-sent status beeps, and any other status is only shown in the grid.
            if (status == QLatin1String(SmsSent))
                logged = LogSentMessage(m_connection, memberId, dxmdt_Recipients->item(row, RecpName)->text(), message,
                                        grUser.ProducerName);
            else if (status == QLatin1String(SmsNotSent))
                QApplication::beep();
            dxmdt_Recipients->item(row, Logged)->setCheckState(logged ? Qt::Checked : Qt::Unchecked);
            results << SmsRowResult{status, logged};
        }
        // The summary is built from every row's status and logged flag and kept in lastSummary
        // after the dialog closes.
        lastSummary = summarizeBatch(results);
        ShowFlashMessage(lastSummary);
        accept();
    } catch (const std::exception &) {
        ZQXTaskDlg(QStringLiteral("Unable to send. The most likely cause is that a vendor has not been setup. Please "
                                  "click \"Setup\" and make sure the credentials supplied by your vendor have been "
                                  "entered."),
                   mtError, tcbOk, {}, QStringLiteral("Can't send."));
    }
}

} // namespace zqx::correspondence::ui
