/*
 * Lists the current user's buck slips from the data module's qBuckSlip, shows the selected slip's
 * details below the grid, and lets the user delete the selected slips or forward one to another
 * user. ViewBuckSlipsCommand must call FormCreate first, which opens the dataset and fills the
 * forward list; the dialog is shown only if that succeeds. Changes to the current row drive the
 * detail panel through showDetails, and any selection change clears the Sent label. Model resets
 * and row changes keep the empty-list notice up to date. FormClose closes qBuckSlip once, from
 * done() or from the destructor, whichever comes first.
 */
#include "BuckSlipInbox.h"

#include "accounts/BuckSlips.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/data/DatasetModel.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/ui/FormHelpers.h"
#include "shell/ui/Zoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zqx::accounts {

namespace {

// The leading blank sorts this entry ahead of codes that start with a letter or digit.
// btnForwardClick trims the blank away before its check.
const QString kNobody = QStringLiteral(" Nobody");

// Reads the cell at the given row without moving the dataset. A missing field gives empty text.
QString valueText(Dataset &ds, int row, const char *name)
{
    const DatasetField *f = ds.findField(QString::fromLatin1(name));
    return f ? ds.valueAt(row, f->index()).toString() : QString();
}

} // namespace

BuckSlipInbox::BuckSlipInbox(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmBuckSlipList"));
    // The inbox lives on the stack in ViewBuckSlipsCommand, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    btnDelete = new QPushButton(QStringLiteral("Delete"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    cboProducers = new QComboBox;
    cboProducers->setObjectName(QStringLiteral("cboProducers"));
    cboProducers->setMinimumContentsLength(8);
    btnForward = new QPushButton(QStringLiteral("Send now"));
    btnForward->setObjectName(QStringLiteral("btnForward"));
    lblSent = new QLabel;
    lblSent->setObjectName(QStringLiteral("lblSent"));
    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(btnDelete);
    toolbar->addSpacing(16);
    toolbar->addWidget(new QLabel(QStringLiteral("Forward To:")));
    toolbar->addWidget(cboProducers);
    toolbar->addWidget(btnForward);
    toolbar->addWidget(lblSent);
    toolbar->addStretch();

    m_model = new DatasetModel(*dm.qBuckSlip, this);
    m_model->setColumns({QStringLiteral("FROMCOL"), QStringLiteral("SUBJECT"), QStringLiteral("MSGDATE")});
    m_model->setHeaderData(0, Qt::Horizontal, QStringLiteral("From"));
    m_model->setHeaderData(1, Qt::Horizontal, QStringLiteral("Subject"));
    m_model->setHeaderData(2, Qt::Horizontal, QStringLiteral("Date / Time"));
    grid = new QTableView;
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected for deletion, while the details follow the current row only.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(0, 91);
    grid->setColumnWidth(1, 370);
    m_model->followSelection(grid->selectionModel());
    // The notice is a child of the grid's viewport, laid over its cells, and mouse events pass
    // through it to the grid. updateEmptyText sizes and shows it.
    lblEmpty = new QLabel(QStringLiteral("<No buckslips to display>"), grid->viewport());
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *detail = new QWidget;
    detail->setObjectName(QStringLiteral("pnlDetail"));
    auto value = [](const char *name) {
        auto *label = new QLabel;
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    lblFromValue = value("lblFromValue");
    lblSubjectValue = value("lblSubjectValue");
    lblPhoneValue = value("lblPhoneValue");
    lblExtnValue = value("lblExtnValue");
    lblFaxValue = value("lblFaxValue");
    auto check = [](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption));
        box->setObjectName(QString::fromLatin1(name));
        // Shows the slip's flag; the inbox edits nothing.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The keyboard cannot reach them either.
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    chkUrgent = check("chkUrgent", "Urgent");
    chkVisited = check("chkVisited", "Visited");
    chkPhoned = check("chkPhoned", "Phoned");
    chkPleaseCall = check("chkPleaseCall", "Please Call");
    chkWillCall = check("chkWillCall", "Will Call");
    mmoRemarks = new QPlainTextEdit;
    mmoRemarks->setObjectName(QStringLiteral("mmoRemarks"));
    mmoRemarks->setReadOnly(true);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("From:")), 0, 0);
    fields->addWidget(lblFromValue, 0, 1, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Subject:")), 1, 0);
    fields->addWidget(lblSubjectValue, 1, 1, 1, 5);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(lblPhoneValue);
    numbers->addSpacing(24);
    numbers->addWidget(new QLabel(QStringLiteral("Extn:")));
    numbers->addWidget(lblExtnValue);
    numbers->addSpacing(24);
    numbers->addWidget(new QLabel(QStringLiteral("Fax:")));
    numbers->addWidget(lblFaxValue);
    numbers->addStretch();
    fields->addWidget(new QLabel(QStringLiteral("Phone:")), 2, 0);
    fields->addLayout(numbers, 2, 1, 1, 5);
    fields->setColumnStretch(1, 1);
    auto *checks = new QHBoxLayout;
    for (QCheckBox *box : {chkUrgent, chkVisited, chkPhoned, chkPleaseCall, chkWillCall})
        checks->addWidget(box);
    checks->addStretch();
    auto *detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(fields);
    detailLayout->addLayout(checks);
    detailLayout->addWidget(mmoRemarks, 1);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(grid);
    splitter->addWidget(detail);
    // The grid takes three parts of any extra height for the detail panel's two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Neither pane can be dragged shut.
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(splitter, 1);
    resize(720, 520);

    connect(btnDelete, &QPushButton::clicked, this, &BuckSlipInbox::btnDeleteClick);
    connect(btnForward, &QPushButton::clicked, this, &BuckSlipInbox::btnForwardClick);
    // Any selection change clears "Sent" or "Not Sent", so the label does not carry over to
    // another selection.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BuckSlipInbox::DBGrid1DBTableView1SelectionChanged);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &BuckSlipInbox::showDetails);
    // After a reset the current row may be gone, so both the notice and the panel are redone.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateEmptyText();
        showDetails();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &BuckSlipInbox::updateEmptyText);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &BuckSlipInbox::updateEmptyText);
}

BuckSlipInbox::~BuckSlipInbox()
{
    // Also covers the case where exec never ran, as when FormCreate failed.
    FormClose();
}

bool BuckSlipInbox::FormCreate()
{
    setWindowTitle(QStringLiteral("Intra-Office Messages for ") + grUser.ProducerName);
    lblSent->clear();
    try {
        OpenBuckSlipInbox(m_dm, grUser.ProducerCode);
        QStringList others = BuckSlipRecipients(m_dm, grUser.ProducerCode);
        // "Nobody" is added before sorting and then selected, so forwarding needs a deliberate
        // choice.
        others.prepend(kNobody);
        std::sort(others.begin(), others.end());
        cboProducers->clear();
        cboProducers->addItems(others);
        cboProducers->setCurrentIndex(cboProducers->findText(kNobody));
    } catch (const std::exception &) {
        // In ViewBuckSlipsCommand the dialog is not yet visible at this point, so only the message
        // appears, and false stops the command.
        if (isVisible())
            close();
        ZQXShowMessage(QStringLiteral("Error acquiring Buckslips."), mtError);
        return false;
    }
    updateEmptyText();
    // Selecting the first row also makes it current, so showDetails below fills the panel from it.
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
    // Called directly because an empty grid changes no current row and so sends no signal.
    showDetails();
    return true;
}

void BuckSlipInbox::FormShow()
{
    CenterFormOnMainForm(this);
    grid->setFocus();
}

void BuckSlipInbox::FormClose()
{
    // The guard keeps done() and the destructor from closing the dataset twice.
    if (m_closed)
        return;
    m_closed = true;
    m_dm.qBuckSlip->close();
}

void BuckSlipInbox::done(int result)
{
    // Runs once the base class has ended exec, so the dataset closes as soon as the dialog
    // finishes.
    QDialog::done(result);
    FormClose();
}

void BuckSlipInbox::updateEmptyText()
{
    // The viewport's size is taken at each call.
    lblEmpty->setGeometry(grid->viewport()->rect());
    lblEmpty->setVisible(m_model->rowCount() == 0);
}

void BuckSlipInbox::showDetails()
{
    Dataset &ds = *m_dm.qBuckSlip;
    const QModelIndex current = grid->selectionModel()->currentIndex();
    // The row is -1 when no row is current or the dataset is closed; every label then empties and
    // every flag clears.
    const int row = current.isValid() && ds.isActive() ? current.row() : -1;
    auto text = [&](const char *name) { return row < 0 ? QString() : valueText(ds, row, name); };
    lblFromValue->setText(text("FROMCOL"));
    lblSubjectValue->setText(text("SUBJECT"));
    // Phones read as the program shows them everywhere.
    lblPhoneValue->setText(GetProperPhoneFormat(text("REPLYPHONE")));
    lblExtnValue->setText(text("REPLYEXTN"));
    lblFaxValue->setText(GetProperPhoneFormat(text("REPLYFAX")));
    // Each flag is checked only for a stored "Y", with blanks trimmed.
    chkUrgent->setChecked(text("URGENT").trimmed() == QLatin1String("Y"));
    chkVisited->setChecked(text("VISITED").trimmed() == QLatin1String("Y"));
    chkPhoned->setChecked(text("PHONED").trimmed() == QLatin1String("Y"));
    chkPleaseCall->setChecked(text("PLEASECALL").trimmed() == QLatin1String("Y"));
    chkWillCall->setChecked(text("WILLCALL").trimmed() == QLatin1String("Y"));
    mmoRemarks->setPlainText(text("REMARKS"));
}

void BuckSlipInbox::btnDeleteClick()
{
    Dataset &ds = *m_dm.qBuckSlip;
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    // Nothing happens without a selection or an open dataset.
    if (rows.isEmpty() || !ds.isActive())
        return;
    // BuckSlipDeleteQuestion words the question from the number of selected rows. Any answer but
    // Yes cancels.
    if (ZQXTaskDlg(BuckSlipDeleteQuestion(int(rows.size())), mtConfirmation, tcbYes | tcbNo) != mrYes)
        return;
    // Keys are collected from the selected rows before deleting, since the refresh below can drop
    // or move rows.
    const int key = ds.field(QStringLiteral("PK_ID")).index();
    QList<qint64> keys;
    for (const QModelIndex &index : rows)
        keys << ds.valueAt(index.row(), key).toLongLong();
    try {
        // A failed delete is reported, and the list is still refreshed to show what remains.
        DeleteBuckSlips(m_dm, keys);
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error while deleting."), mtError);
    }
    try {
        // Refresh errors are ignored, and the grid keeps what it shows.
        ds.refresh();
    } catch (const std::exception &) {
    }
    updateEmptyText();
}

void BuckSlipInbox::btnForwardClick()
{
    // Trimming turns kNobody into "Nobody", which counts as no recipient, as an empty list does.
    const QString recipient = cboProducers->currentText().trimmed();
    if (recipient == QLatin1String("Nobody") || recipient.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Please select a valid recipient first."), mtError, tcbOk);
        return;
    }
    try {
        // The forward works on qBuckSlip itself, with the current user's name as sender and the
        // time of the click.
        ForwardBuckSlip(*m_dm.qBuckSlip, recipient, grUser.ProducerName, QDateTime::currentDateTime());
        lblSent->setText(QStringLiteral("Sent"));
    } catch (const std::exception &) {
        lblSent->setText(QStringLiteral("Not Sent"));
        ZQXShowMessage(QStringLiteral("Error while Forwarding."), mtError);
    }
    updateEmptyText();
}

void BuckSlipInbox::DBGrid1DBTableView1SelectionChanged()
{
    lblSent->clear();
}

void ViewBuckSlipsCommand(DataModule &dm, int zoom, QWidget *parent)
{
    BuckSlipInbox form(dm, parent);
    // A failed FormCreate has already shown its message. The dialog is never shown, and the
    // destructor closes the dataset.
    if (!form.FormCreate())
        return;
    if (zoom != 100)
        shell::ScaleFromDesign(&form, zoom);
    form.FormShow();
    // exec returns through done(), which closes qBuckSlip.
    form.exec();
}

} // namespace zqx::accounts
