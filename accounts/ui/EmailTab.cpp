/*
 * Builds the Email tab over qEmailFiles: a header with a hint, "Import email" and "?", a grid
 * driven by a DatasetModel with the columns of kColumns, an empty-grid label, and a navigator.
 * Messages reach the dataset by three paths: an imported file, a drop on the tab or on the grid's
 * viewport, or a manual insert through the navigator. AccountEmailRules does the actual storing.
 * Opening a message posts any pending edit, writes the record's EMAIL_DOCUMENT bytes to a
 * temporary file and passes the path to openFile. chooseImportFile and openFile are set here but
 * are public members, so they can be replaced after construction.
 */
#include "accounts/ui/EmailTab.h"

#include "accounts/AccountEmailRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/app/MessageService.h"
#include "core/app/TraceLog.h"
#include "core/ui/DatasetNavigator.h"
#include "platform/DesktopLauncher.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// Each entry is a field, a caption and the value SetColumnWidths applies. The array order is the
// grid's column order, so columnOf("SENT_RECD") returns 4.
const GridColumn kColumns[] = {
    {"DOCUMENT_DATE", "Date", 195},
    {"MAIL_FROM", "From", 170},
    {"MAIL_TO", "To", 170},
    {"SUBJECT", "Subject", 220},
    {"SENT_RECD", "Sent", 40},
    {"COMMENT", "Comments", 220},
};

// The one kind of drop a mail client offers for a whole message.
const char kMessageMime[] = "message/rfc822";

// "Sent": a check box over Y/N.
class SentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Returning no editor means the Sent cell is never typed into; its value changes only through
    // editorEvent.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }

    // A cell toggles on a left-button release inside its rectangle, or on Space or Select. Cells
    // that are not editable are left alone. Any value other than "Y" counts as not sent, so an
    // empty cell toggles to "Y". The result is whatever setData returns.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle || !(index.flags() & Qt::ItemIsEditable))
            return false;
        const bool sent = index.data(Qt::EditRole).toString() == QLatin1String("Y");
        return model->setData(index, sent ? QStringLiteral("N") : QStringLiteral("Y"));
    }

protected:
    // The check box is drawn from the Y/N value, and the text is cleared so the raw letter is not
    // painted beside it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->checkState = index.data(Qt::EditRole).toString() == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
        option->text.clear();
    }
};

// A memo in one grid line.
class MemoDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // simplified() turns line breaks and runs of spaces into single spaces, so "a\n  b" shows as
    // "a b" on one grid line.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return QStyledItemDelegate::displayText(value, locale).simplified();
    }
};

void showError(const std::exception &e)
{
    ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
}

} // namespace

EmailTab::EmailTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("EmailTab"));
    // The tab accepts drops itself; the grid's viewport also accepts them, and the event filter
    // passes those on to the tab's handlers.
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *hint = new QLabel(QStringLiteral("   Double click the email you wish to open.   "), this);
    hint->setObjectName(QStringLiteral("lblEmailHint"));
    auto *import = new QPushButton(QStringLiteral("Import email"), this);
    import->setObjectName(QStringLiteral("btnImportEmail"));
    auto *help = new QToolButton(this);
    help->setObjectName(QStringLiteral("btnEmailHelp"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(QStringLiteral("How to get email."));
    header->addWidget(hint);
    header->addStretch(1);
    header->addWidget(import);
    header->addWidget(help);
    column->addLayout(header);

    grdEmail = new QTableView(this);
    grdEmail->setObjectName(QStringLiteral("grdEmail"));
    grdEmail->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEmail->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens the message; cells are edited by typing or F2.
    grdEmail->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdEmail->horizontalHeader()->setSectionsMovable(true);
    grdEmail->horizontalHeader()->setStretchLastSection(true);
    grdEmail->setWordWrap(false);
    grdEmail->verticalHeader()->setDefaultSectionSize(grdEmail->fontMetrics().height() + 6);
    grdEmail->setAcceptDrops(true);
    grdEmail->viewport()->setAcceptDrops(true);
    m_model = new DatasetModel(*dm.qEmailFiles, this);
    SetModelColumns(*m_model, kColumns);
    m_model->setErrorHandler(showError);
    grdEmail->setModel(m_model);
    m_model->followSelection(grdEmail->selectionModel());
    SetColumnWidths(*grdEmail, kColumns);
    // Both fields are in kColumns, so columnOf returns a valid column for each delegate.
    grdEmail->setItemDelegateForColumn(columnOf(QStringLiteral("SENT_RECD")), new SentDelegate(grdEmail));
    grdEmail->setItemDelegateForColumn(columnOf(QStringLiteral("COMMENT")), new MemoDelegate(grdEmail));
    grdEmail->viewport()->installEventFilter(this);
    column->addWidget(grdEmail, 1);

    // The label is a child of the viewport and sits over the grid's top-left corner. It is visible
    // only while the model has no rows, and the reset, insert and remove signals keep that
    // current.
    m_emptyText = new QLabel(QStringLiteral("<No data to display>"), grdEmail->viewport());
    m_emptyText->setObjectName(QStringLiteral("lblNoEmail"));
    m_emptyText->move(8, 8);
    m_emptyText->adjustSize();
    auto updateEmpty = [this] { m_emptyText->setVisible(m_model->rowCount() == 0); };
    connect(m_model, &QAbstractItemModel::modelReset, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
    updateEmpty();

    m_navigator = new DatasetNavigator(*dm.qEmailFiles, DatasetNavigator::All, this);
    m_navigator->setObjectName(QStringLiteral("navEmail"));
    // Asked before a manual insert; it returns true only when the user answers Yes.
    m_navigator->confirmInsert = [] {
        return ZQXTaskDlg(QStringLiteral("Draging the email and dropping it here is the normal procedure. Do you "
                                         "still wish to manually enter this information?"),
                          mtConfirmation, tcbYes | tcbNo)
            == mrYes;
    };
    column->addWidget(m_navigator);

    // Opens a modal dialog for a single existing file and returns the first selected path, or an
    // empty string when cancelled.
    chooseImportFile = [this] {
        QFileDialog dialog(this, QStringLiteral("Select Email File (.eml)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QStringLiteral("Email files (*.eml *.msg *.EML *.MSG)"),
                               QStringLiteral("Outlook Email files (*.msg *.MSG)"),
                               QStringLiteral("Text files (*.txt *.TXT)")});
        dialog.setDefaultSuffix(QStringLiteral("eml"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    openFile = [](const QString &path) { return platform::DesktopLauncher::openFile(path); };

    connect(import, &QPushButton::clicked, this, &EmailTab::btnImportEmailClick);
    connect(help, &QToolButton::clicked, this, &EmailTab::btnEmailHelpClick);
    // The lambda drops the clicked index; OpenSavedEmail reads the dataset's current record.
    connect(grdEmail, &QTableView::doubleClicked, this, [this] { OpenSavedEmail(); });
}

int EmailTab::columnOf(const QString &field) const
{
    return GridColumnIndex(kColumns, field);
}

void EmailTab::btnImportEmailClick()
{
    // A missing chooser is treated the same as a cancelled dialog.
    const QString path = chooseImportFile ? chooseImportFile() : QString();
    if (path.isEmpty())
        return;
    try {
        // Only the NoAddresses result shows a dialog; any other result passes silently, and
        // exceptions are shown as errors.
        if (AccountEmailRules::ImportEmailFile(*m_dm.qEmailFiles, path)
            == AccountEmailRules::ImportResult::NoAddresses)
            ZQXTaskDlg(AccountEmailRules::NoAddressesText(), mtError, tcbOk, QString(),
                       QStringLiteral("Can't import."));
    } catch (const std::exception &e) {
        showError(e);
    }
}

void EmailTab::btnEmailHelpClick()
{
    ZQXTaskDlg(AccountEmailRules::HelpText(), mtInformation, tcbOk, QStringLiteral("Get eMail"));
}

void EmailTab::OpenSavedEmail()
{
    Dataset &mails = *m_dm.qEmailFiles;
    // An inactive or empty dataset has no record to open, so the method does nothing.
    if (!mails.isActive() || mails.isEmpty())
        return;
    QByteArray document;
    try {
        // A record still being edited or inserted is posted before its bytes are read. If posting
        // throws, the error is shown and nothing is opened.
        if (mails.state() != Dataset::State::Browse)
            mails.post();
        document = mails.field(QStringLiteral("EMAIL_DOCUMENT")).asBytes();
    } catch (const std::exception &e) {
        showError(e);
        return;
    }
    // An empty path means the temporary file could not be written.
    const QString path = AccountEmailRules::WriteTemporaryEmail(document);
    if (path.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Could not create temporary file for email display."), mtError, tcbOk);
        return;
    }
    // A missing openFile counts as ENOENT. Any nonzero result is only logged and is not shown to
    // the user.
    const int error = openFile ? openFile(path) : ENOENT;
    if (error != 0)
        WriteLog(QStringLiteral("Stored e-mail not opened: error %1").arg(error));
}

int EmailTab::storeDroppedMessages(const QList<QByteArray> &messages)
{
    // Storing stops at the first failure, and the messages after it are not tried. For example,
    // with three messages where the second throws, the method returns 1.
    int stored = 0;
    for (const QByteArray &message : messages) {
        try {
            AccountEmailRules::StoreEmail(*m_dm.qEmailFiles, message);
            ++stored;
        } catch (const std::exception &e) {
            showError(e);
            break;
        }
    }
    return stored;
}

void EmailTab::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag carrying a whole message (message/rfc822) is accepted; any other drag is
    // ignored.
    if (event->mimeData()->hasFormat(QLatin1String(kMessageMime)))
        event->acceptProposedAction();
}

void EmailTab::dragMoveEvent(QDragMoveEvent *event)
{
    // The move check repeats the enter check, so the drop cursor stays accepted only for messages.
    if (event->mimeData()->hasFormat(QLatin1String(kMessageMime)))
        event->acceptProposedAction();
}

void EmailTab::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data->hasFormat(QLatin1String(kMessageMime)))
        return;
    // Only the single message/rfc822 payload of the drop is stored, passed as a one-element list.
    event->acceptProposedAction();
    storeDroppedMessages({data->data(QLatin1String(kMessageMime))});
}

bool EmailTab::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's viewport passes message drops on to the tab.
    if (watched == grdEmail->viewport()) {
        // The three drag events return true after being handled, so the viewport does no drop
        // handling of its own. Every other event goes to the base filter.
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent *>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent *>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent *>(event));
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zqx::accounts
