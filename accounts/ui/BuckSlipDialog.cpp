/*
 * Composes an outgoing intra-office buck slip, or shows an arriving one read-only, in one dialog.
 * The opener sets ReceivingMail after construction. For that reason the constructor only builds
 * widgets, and the first showEvent runs FormShow, which picks the mode. For sending, it fills the
 * recipient list and clears the fields. For receiving, PopulateBuckslipForm loads the slip from
 * qbuckPopup and PrepFields locks the inputs. Phone and fax boxes use input masks: maskDigits and
 * setMaskDigits convert between a mask's text and ten digit slots, and edPhoneExit pads short
 * numbers when focus leaves.
 */
#include "BuckSlipDialog.h"

#include "accounts/BuckSlips.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/ui/FormHelpers.h"
#include "shell/ui/Zoom.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// An item of the recipient list: the code, then the name kept as its tip.
class RecipientDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Adds the name kept in the tooltip role after the item's code, two blanks apart. An item
    // without a name shows its code alone.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString name = index.data(Qt::ToolTipRole).toString();
        if (!name.isEmpty())
            option->text += QStringLiteral("  ") + name;
    }
};

} // namespace

namespace {

// Where the ten digits sit in "(###) ###-####" and "(###)_###-####".
constexpr int kDigitPositions[10] = {1, 2, 3, 6, 7, 8, 10, 11, 12, 13};

// Returns the trimmed text of the named field, or empty when the dataset has no such field, so a
// missing flag column reads as unchecked.
QString flagOf(const Dataset &ds, const char *name)
{
    const DatasetField *f = ds.findField(QString::fromLatin1(name));
    return f ? f->asString().trimmed() : QString();
}

// The mask strings end in "; ", which makes the blank character a space; maskDigits reads any
// space as a slot with no digit.
QLineEdit *phoneBox(const QString &name, const QString &mask)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    box->setInputMask(mask);
    return box;
}

} // namespace

// The customised flags give a title bar while leaving out the window's default buttons.
BuckSlipDialog::BuckSlipDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgBuckSlip"));
    setWindowTitle(QStringLiteral("Buck Slip"));
    setMinimumSize(531, 433);
    setMaximumWidth(632);

    lblHeading = new QLabel;
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = lblHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lblHeading->setFont(heading);
    lblHeading->setAlignment(Qt::AlignCenter);

    cboUsers = new QComboBox;
    cboUsers->setObjectName(QStringLiteral("cboUsers"));
    lblTo = new QLabel(QStringLiteral("To:"));
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setBuddy(cboUsers);
    lblToName = new QLabel;
    lblToName->setObjectName(QStringLiteral("lblToName"));
    // The list shows each user's name after his code; the box keeps the
    // code, which is what a slip stores.
    cboUsers->setItemDelegate(new RecipientDelegate(cboUsers));
    // The label beside the box shows the name stored in the item's tooltip role. An index of -1,
    // as set by PrepFields or by clear(), empties the label.
    connect(cboUsers, &QComboBox::currentIndexChanged, this, [this](int index) {
        lblToName->setText(index < 0 ? QString() : cboUsers->itemData(index, Qt::ToolTipRole).toString());
    });
    lblDateTime = new QLabel;
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    edCaller = new QLineEdit;
    edCaller->setObjectName(QStringLiteral("edCaller"));
    edCaller->setMaxLength(30);
    lblSubject = new QLabel(QStringLiteral("Subject:"));
    lblSubject->setObjectName(QStringLiteral("lblSubject"));
    lblSubject->setBuddy(edCaller);
    edPhone = phoneBox(QStringLiteral("edPhone"), QStringLiteral("(000) 000-0000; "));
    edExt = new QLineEdit;
    edExt->setObjectName(QStringLiteral("edExt"));
    edExt->setMaxLength(5);
    // The box holds five characters; its width is six zeros' advance plus 16 pixels.
    edExt->setMaximumWidth(edExt->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    edFax = phoneBox(QStringLiteral("edFax"), QStringLiteral("(000)_000-0000; "));
    // The dialog filters both boxes' events, so leaving either one runs edPhoneExit.
    edPhone->installEventFilter(this);
    edFax->installEventFilter(this);
    auto check = [](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption));
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkVisited = check("chkVisited", "Visitor");
    chkPhoned = check("chkPhoned", "Phoned");
    chkPleaseCall = check("chkPleaseCall", "Please Call");
    chkWillCall = check("chkWillCall", "Will Call");
    chkUrgent = check("chkUrgent", "Urgent");
    mmoRemarks = new QPlainTextEdit;
    mmoRemarks->setObjectName(QStringLiteral("mmoRemarks"));
    lblFrom = new QLabel;
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    btnSend = new QPushButton(QStringLiteral("&Send"));
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *grid = new QGridLayout;
    grid->addWidget(lblTo, 0, 0);
    auto *to = new QHBoxLayout;
    to->addWidget(cboUsers);
    to->addWidget(lblToName, 1);
    grid->addLayout(to, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Date/Time:")), 0, 2);
    grid->addWidget(lblDateTime, 0, 3, 1, 3);
    grid->addWidget(lblSubject, 1, 0);
    grid->addWidget(edCaller, 1, 1, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Phone:")), 2, 0);
    grid->addWidget(edPhone, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ext:")), 2, 2);
    grid->addWidget(edExt, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("Fax:")), 2, 4);
    grid->addWidget(edFax, 2, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 2);

    auto *checks = new QHBoxLayout;
    for (QCheckBox *box : {chkVisited, chkPhoned, chkPleaseCall, chkWillCall, chkUrgent})
        checks->addWidget(box);
    checks->addStretch();

    auto *from = new QHBoxLayout;
    from->addWidget(new QLabel(QStringLiteral("From:")));
    from->addWidget(lblFrom, 1);
    from->addWidget(btnSend);
    from->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addLayout(grid);
    layout->addLayout(checks);
    layout->addWidget(new QLabel(QStringLiteral("Message:")));
    layout->addWidget(mmoRemarks, 1);
    layout->addLayout(from);
    resize(560, 433);

    connect(btnSend, &QPushButton::clicked, this, &BuckSlipDialog::btnSendClick);
    connect(btnCancel, &QPushButton::clicked, this, &BuckSlipDialog::btnCancelClick);
}

// FormShow runs on the first show only. By then the opener has set ReceivingMail, which the
// constructor could not yet see, and any later show keeps what the user typed.
void BuckSlipDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool BuckSlipDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the box still loses focus as usual.
    if (event->type() == QEvent::FocusOut && (watched == edPhone || watched == edFax))
        edPhoneExit(static_cast<QLineEdit *>(watched));
    return QDialog::eventFilter(watched, event);
}

// Reads displayText, where unfilled places show as spaces, at the ten digit slots. A slot past the
// text's end, or one holding anything but a digit, gives a space. For example, after 5551234 is
// typed the box shows "(555) 123-4   ", and this returns "5551234" followed by three spaces.
QString BuckSlipDialog::maskDigits(const QLineEdit *box)
{
    const QString shown = box->displayText();
    QString digits;
    for (int pos : kDigitPositions) {
        const QChar c = pos < shown.size() ? shown.at(pos) : QLatin1Char(' ');
        digits += c.isDigit() ? c : QLatin1Char(' ');
    }
    return digits;
}

void BuckSlipDialog::setMaskDigits(QLineEdit *box, const QString &digits)
{
    // The mask's literals with blanks where the digits go.
    QString text = box->inputMask().section(QLatin1Char(';'), 0, 0);
    text.replace(QLatin1Char('0'), QLatin1Char(' '));
    for (int i = 0; i < 10; ++i) {
        const QChar c = i < digits.size() ? digits.at(i) : QLatin1Char(' ');
        text[kDigitPositions[i]] = c.isDigit() ? c : QLatin1Char(' ');
    }
    box->setText(text);
}

void BuckSlipDialog::edPhoneExit(QLineEdit *box)
{
    // Typed digits fill the mask from the left; a short local number belongs
    // at the right, behind an empty area code.
    const QString digits = maskDigits(box).trimmed();
    if (digits.size() >= 1 && digits.size() <= 9)
        setMaskDigits(box, PadPhoneDigits(digits));
}

// The colour is packed blue-green-red: the low byte is red, the next byte green and the third
// blue, so 0x0000FF gives pure red. The dialog takes it as its window colour; the memo and the
// recipient box take it as their base colour, and the box also as its button colour. It is set in
// every palette group, so inactive and disabled states look the same.
void BuckSlipDialog::setColour(unsigned bgr)
{
    const QColor colour(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(mmoRemarks),
                       static_cast<QWidget *>(cboUsers)}) {
        QPalette pal = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, w == this ? QPalette::Window : QPalette::Base, colour);
            if (w == cboUsers)
                pal.setColor(group, QPalette::Button, colour);
        }
        w->setPalette(pal);
        // Autofill makes each widget paint its palette background itself.
        w->setAutoFillBackground(true);
    }
}

// Bold red marks a field the send check rejected. Passing false restores normal weight and black
// text.
void BuckSlipDialog::markLabel(QLabel *label, bool error)
{
    QFont font = label->font();
    font.setBold(error);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, error ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(pal);
}

// Locks or unlocks every input and clears both error marks. In read-only mode it returns before
// clearing, so values loaded earlier stay. Otherwise it empties every input, unchecks the flags
// and leaves no recipient selected.
void BuckSlipDialog::PrepFields(bool readOnly)
{
    cboUsers->setEnabled(!readOnly);
    for (QCheckBox *box : {chkVisited, chkPhoned, chkPleaseCall, chkWillCall, chkUrgent})
        box->setEnabled(!readOnly);
    for (QLineEdit *box : {edCaller, edPhone, edExt, edFax})
        box->setReadOnly(readOnly);
    mmoRemarks->setReadOnly(readOnly);
    markLabel(lblTo, false);
    markLabel(lblSubject, false);
    if (readOnly)
        return;
    cboUsers->setCurrentIndex(-1);
    for (QLineEdit *box : {edCaller, edPhone, edExt, edFax})
        box->clear();
    mmoRemarks->clear();
    for (QCheckBox *box : {chkVisited, chkPhoned, chkPleaseCall, chkWillCall, chkUrgent})
        box->setChecked(false);
}

void BuckSlipDialog::FormShow()
{
    if (!ReceivingMail) {
        CenterFormOnMainForm(this);
        lblHeading->setText(QStringLiteral("Outgoing Intra-Office Message (not for task assignment)"));
        cboUsers->clear();
        try {
            // The list holds recipient codes for the current user's code. Each item's tooltip gets
            // the name looked up by its code; a code with no name gets an empty tip and shows
            // alone.
            cboUsers->addItems(BuckSlipRecipients(m_dm, grUser.ProducerCode));
            const QHash<QString, QString> names = BuckSlipRecipientNames(m_dm);
            for (int i = 0; i < cboUsers->count(); ++i)
                cboUsers->setItemData(i, names.value(cboUsers->itemText(i)), Qt::ToolTipRole);
        } catch (const std::exception &) {
            // An empty list still lets the user cancel; sending then asks for a recipient.
        }
        // Runs after the list is filled, so its -1 selection keeps any code from being
        // preselected.
        PrepFields(false);
        setColour(14672127);
        // btnSendClick later parses this label back as the slip's written time.
        lblDateTime->setText(BuckSlipDateText(QDateTime::currentDateTime()));
        lblFrom->setText(grUser.ProducerName);
        btnSend->setVisible(true);
        // Enter sends.
        btnSend->setDefault(true);
        btnCancel->setDefault(false);
        cboUsers->setFocus();
        return;
    }
    // Arriving mode: a beep announces the slip.
    QApplication::beep();
    // Loading comes before PrepFields(true), which keeps the loaded values.
    PopulateBuckslipForm();
    lblHeading->setText(QStringLiteral("Arriving Intra-Office Message"));
    PrepFields(true);
    setColour(14745341);
    btnSend->setVisible(false);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
    btnCancel->setText(QStringLiteral("Close"));
    btnCancel->setDefault(true);
    // Nothing is to be typed: the focus rests where no selection or caret draws the eye.
    edExt->setFocus(Qt::OtherFocusReason);
    edExt->deselect();
    edExt->setCursorPosition(0);
    // The window's activation may select the box's text after this.
    QTimer::singleShot(0, edExt, &QLineEdit::deselect);
}

void BuckSlipDialog::PopulateBuckslipForm()
{
    Dataset *popup = m_dm.qbuckPopup;
    // Set here as well, so a direct call also puts btnCancelClick in receiving mode.
    ReceivingMail = true;
    try {
        // An open dataset is used at its current row. Only a closed one is opened, filtered by the
        // current user's code as recipient.
        if (!popup->isActive()) {
            popup->setParam(QStringLiteral("TOCOL"), grUser.ProducerCode);
            popup->open();
        }
        // With no slip, the fields stay blank and m_shownKey stays 0, so closing marks nothing as
        // read.
        if (popup->isEmpty())
            return;
        // Kept so btnCancelClick can mark this slip as read.
        m_shownKey = popup->field(QStringLiteral("PK_ID")).asInteger();
        cboUsers->clear();
        // The recipient becomes the only item and is selected, so both the box and its name label
        // show it.
        cboUsers->addItem(popup->field(QStringLiteral("TOCOL")).asString().trimmed());
        cboUsers->setCurrentIndex(0);
        lblFrom->setText(popup->field(QStringLiteral("FROMCOL")).asString());
        lblDateTime->setText(BuckSlipDateText(popup->field(QStringLiteral("MSGDATE")).asDateTime()));
        edCaller->setText(popup->field(QStringLiteral("SUBJECT")).asString());
        // Stored numbers are padded the same way typed ones are, then placed into the mask.
        setMaskDigits(edPhone, PadPhoneDigits(popup->field(QStringLiteral("REPLYPHONE")).asString()));
        edExt->setText(popup->field(QStringLiteral("REPLYEXTN")).asString());
        setMaskDigits(edFax, PadPhoneDigits(popup->field(QStringLiteral("REPLYFAX")).asString()));
        mmoRemarks->setPlainText(popup->field(QStringLiteral("REMARKS")).asString());
        // Each flag is checked only for a stored "Y" after trimming.
        chkVisited->setChecked(flagOf(*popup, "VISITED") == QLatin1String("Y"));
        chkPhoned->setChecked(flagOf(*popup, "PHONED") == QLatin1String("Y"));
        chkPleaseCall->setChecked(flagOf(*popup, "PLEASECALL") == QLatin1String("Y"));
        chkWillCall->setChecked(flagOf(*popup, "WILLCALL") == QLatin1String("Y"));
        chkUrgent->setChecked(flagOf(*popup, "URGENT") == QLatin1String("Y"));
    } catch (const std::exception &) {
        // What was filled stays; the slip is still shown.
    }
}

void BuckSlipDialog::btnSendClick()
{
    BuckSlip slip;
    slip.to = cboUsers->currentText();
    slip.subject = edCaller->text();
    // The recipient is checked before the subject, so when both are missing only To is marked.
    // Each failure marks its label, moves focus to the field, beeps and keeps the dialog open.
    if (CheckBuckSlip(slip) == BuckSlipProblem::NoRecipient) {
        markLabel(lblTo, true);
        cboUsers->setFocus();
        ErrorBeep();
        return;
    }
    if (CheckBuckSlip(slip) == BuckSlipProblem::NoSubject) {
        markLabel(lblSubject, true);
        edCaller->setFocus();
        ErrorBeep();
        return;
    }
    slip.from = lblFrom->text();
    // The written time is parsed back from the label set in FormShow. If that text does not parse,
    // the time of sending is used instead.
    slip.written = BuckSlipDateFromText(lblDateTime->text());
    if (!slip.written.isValid())
        slip.written = QDateTime::currentDateTime();
    slip.remarks = mmoRemarks->toPlainText();
    // Phone and fax go out as the ten-slot strings from maskDigits, blanks included.
    slip.replyPhone = maskDigits(edPhone);
    slip.replyExtn = edExt->text();
    slip.replyFax = maskDigits(edFax);
    slip.visited = chkVisited->isChecked();
    slip.phoned = chkPhoned->isChecked();
    slip.pleaseCall = chkPleaseCall->isChecked();
    slip.willCall = chkWillCall->isChecked();
    slip.urgent = chkUrgent->isChecked();
    try {
        // A failed send shows a message, and the dialog still closes with Accepted below.
        SendBuckSlip(m_dm, slip);
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error while sending. Message not sent. "), mtCustom);
    }
    accept();
}

void BuckSlipDialog::btnCancelClick()
{
    // Only an arriving slip that was actually loaded (key above 0) is marked read. A composed slip
    // is simply dropped.
    if (ReceivingMail && m_shownKey > 0) {
        try {
            MarkBuckSlipRead(m_dm, m_shownKey);
        } catch (const std::exception &) {
            // The slip simply comes up again on the next tick.
        }
    }
    reject();
}

void SendBuckSlipCommand(DataModule &dm, int zoom, QWidget *parent)
{
    // ReceivingMail is set before exec; exec shows the dialog, which triggers FormShow.
    BuckSlipDialog dialog(dm, parent);
    dialog.ReceivingMail = false;
    // Scaling is skipped at a zoom of 100.
    if (zoom != 100)
        shell::ScaleFromDesign(&dialog, zoom);
    dialog.exec();
    // qBuckSlip is closed after the dialog returns, whether the slip was sent or cancelled.
    dm.qBuckSlip->close();
}

void ShowArrivingBuckSlip(DataModule &dm, int zoom, QWidget *parent)
{
    // Unlike the send command, this leaves qBuckSlip alone. qbuckPopup stays as the dialog left
    // it.
    BuckSlipDialog dialog(dm, parent);
    dialog.ReceivingMail = true;
    if (zoom != 100)
        shell::ScaleFromDesign(&dialog, zoom);
    dialog.exec();
}

} // namespace zqx::accounts
