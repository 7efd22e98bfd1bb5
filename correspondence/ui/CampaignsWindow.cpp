/*
 * Manages marketing campaigns in a window of three tabs: campaigns, the recipients of the selected
 * campaign, and that campaign's letters in an editor. m_campaigns does every read and write. The
 * window keeps m_rows in step with the campaign grid, m_campaignRow as the selected row, m_letters
 * as that campaign's letters and m_letter as the shown letter, or -1 for none. saveLetter copies
 * the editor, date and mailed box into the shown letter and stores it; it runs before steps that
 * replace the shown letter or the letter list. RecipientSelector is a modal picker whose selected
 * keys feed addRecipients.
 */
#include "CampaignsWindow.h"
#include "PrintOutput.h"

#include "correspondence/CorrespondenceServices.h"
#include "correspondence/GridReport.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/MailingLabels.h"

#include "accounts/TaskHelperHooks.h"
#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

RecipientSelector::RecipientSelector(const QList<QVariantList> &accounts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgCampaignRecipientSelector"));
    setWindowTitle(QStringLiteral("Browse Accounts"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Single click to select a record.   Shift-Click to select multiple "
                                                "contiguous records   Ctrl-Click to select multiple non-contiguous "
                                                "records"),
                                 this));
    // Thirteen columns are read by position from each account row; value(c) yields an empty cell
    // where a row is shorter. Column 0 holds the key; it is hidden below but is what
    // selectedAccounts reads.
    const QStringList headers{QStringLiteral("PK_ID"),   QStringLiteral("Status"),   QStringLiteral("Last Name"),
                              QStringLiteral("First Name"), QStringLiteral("Entity"), QStringLiteral("Address 1"),
                              QStringLiteral("City"),    QStringLiteral("State"),    QStringLiteral("Zip"),
                              QStringLiteral("Salutation"), QStringLiteral("Area Cd."), QStringLiteral("Phone"),
                              QStringLiteral("Producer")};
    m_model = new QStandardItemModel(int(accounts.size()), int(headers.size()), this);
    m_model->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < accounts.size(); ++r)
        for (int c = 0; c < headers.size(); ++c)
            m_model->setItem(r, c, new QStandardItem(accounts.at(r).value(c).toString()));
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("cxGridAccounts"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // ExtendedSelection gives the Shift and Ctrl multi-select that the label above describes.
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setColumnHidden(0, true);
    layout->addWidget(m_view, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *add = buttons->addButton(QStringLiteral("&Add to List"), QDialogButtonBox::AcceptRole);
    add->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(900, 500);
}

QList<qint64> RecipientSelector::selectedAccounts() const
{
    QList<qint64> keys;
    // Keys come from the hidden column 0 of each selected row, and text that isn't a number
    // becomes 0. The list is sorted ascending, so click order doesn't matter.
    const auto rows = m_view->selectionModel()->selectedRows();
    for (const QModelIndex &i : rows)
        keys << m_model->item(i.row(), 0)->text().toLongLong();
    std::sort(keys.begin(), keys.end());
    return keys;
}

CampaignsWindow::CampaignsWindow(const QString &connectionName, bool campaignsRight, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_campaigns(connectionName)
    , m_right(campaignsRight)
{
    setObjectName(QStringLiteral("dlgCampaigns"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPageControl1"));
    layout->addWidget(m_pages);

    auto *page1 = new QWidget(m_pages);
    auto *l1 = new QVBoxLayout(page1);
    // The campaign grid stays editable: an edited cell reaches the itemChanged handler below,
    // which writes the row back.
    m_campaignModel = new QStandardItemModel(0, 3, this);
    m_campaignModel->setHorizontalHeaderLabels(
        {QStringLiteral("Campaign Name"), QStringLiteral("Description"), QStringLiteral("Results")});
    m_campaignView = new QTableView(page1);
    m_campaignView->setObjectName(QStringLiteral("cxGridCampaigns"));
    m_campaignView->setModel(m_campaignModel);
    m_campaignView->horizontalHeader()->setStretchLastSection(true);
    m_campaignView->setSelectionBehavior(QAbstractItemView::SelectRows);
    l1->addWidget(m_campaignView, 1);
    auto *nav1 = new QHBoxLayout;
    auto *addCampaignButton = new QPushButton(QStringLiteral("+"), page1);
    addCampaignButton->setObjectName(QStringLiteral("btnAddCampaign"));
    auto *deleteCampaign = new QPushButton(QStringLiteral("-"), page1);
    deleteCampaign->setToolTip(QStringLiteral("Delete this Campaign"));
    nav1->addWidget(addCampaignButton);
    nav1->addWidget(deleteCampaign);
    nav1->addWidget(new QLabel(QStringLiteral("Add or delete campaigns using the navigator buttons in the bottom left "
                                              "of this screen.\nSelect the correct campaign before moving to the "
                                              "list, or letters."),
                               page1),
                    1);
    l1->addLayout(nav1);
    m_pages->addTab(page1, QStringLiteral("   1. CAMPAIGNS:  Create or Select       "));

    auto *page2 = new QWidget(m_pages);
    auto *l2 = new QVBoxLayout(page2);
    m_targetModel = new QStandardItemModel(this);
    m_targetView = new QTableView(page2);
    m_targetView->setObjectName(QStringLiteral("cxGrid_Recipients"));
    m_targetView->setModel(m_targetModel);
    // The recipient grid is read-only; each row's key lives in its first item under Qt::UserRole,
    // set by loadTargets.
    m_targetView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_targetView->setSelectionBehavior(QAbstractItemView::SelectRows);
    l2->addWidget(m_targetView, 1);
    auto *nav2 = new QHBoxLayout;
    auto *addTarget = new QPushButton(QStringLiteral("+"), page2);
    addTarget->setObjectName(QStringLiteral("btnAddRecipients"));
    auto *deleteTarget = new QPushButton(QStringLiteral("-"), page2);
    auto *labels = new QPushButton(QStringLiteral("Mailing Labels"), page2);
    labels->setObjectName(QStringLiteral("btnMailingLabels"));
    auto *printListButton = new QPushButton(QStringLiteral("Print List"), page2);
    printListButton->setObjectName(QStringLiteral("btnPrintList"));
    nav2->addWidget(addTarget);
    nav2->addWidget(deleteTarget);
    nav2->addWidget(new QLabel(QStringLiteral("Add or delete recipients using the navigator buttons in the bottom "
                                              "left of this screen."),
                               page2),
                    1);
    nav2->addWidget(labels);
    nav2->addWidget(printListButton);
    l2->addLayout(nav2);
    m_pages->addTab(page2, QStringLiteral("  2. LIST:  Target Recipients      "));

    auto *page3 = new QWidget(m_pages);
    auto *l3 = new QVBoxLayout(page3);
    m_counter = new QLabel(page3);
    m_counter->setObjectName(QStringLiteral("lblLetterCount"));
    l3->addWidget(m_counter);
    auto *nav3 = new QHBoxLayout;
    QPushButton *prior = new QPushButton(QStringLiteral("<"), page3);
    QPushButton *next = new QPushButton(QStringLiteral(">"), page3);
    QPushButton *insert = new QPushButton(QStringLiteral("+"), page3);
    insert->setObjectName(QStringLiteral("btnAddLetter"));
    QPushButton *remove = new QPushButton(QStringLiteral("-"), page3);
    QPushButton *post = new QPushButton(QStringLiteral("\u2713"), page3);
    for (QPushButton *b : {prior, next, insert, remove, post})
        nav3->addWidget(b);
    nav3->addWidget(new QLabel(QStringLiteral("Mailing Deadline, this letter:"), page3));
    m_date = new QDateEdit(QDate::currentDate(), page3);
    m_date->setObjectName(QStringLiteral("cxDBDateMailing"));
    m_date->setCalendarPopup(true);
    nav3->addWidget(m_date);
    m_mailed = new QCheckBox(QStringLiteral("This letter has been mailed:"), page3);
    m_mailed->setObjectName(QStringLiteral("cxDBChkLetterMailed"));
    m_mailed->setToolTip(QStringLiteral("Check if the letter has been mailed."));
    // Right-to-left puts the check box after its caption.
    m_mailed->setLayoutDirection(Qt::RightToLeft);
    nav3->addWidget(m_mailed);
    nav3->addStretch();
    l3->addLayout(nav3);
    m_editor = new QTextEdit(page3);
    m_editor->setObjectName(QStringLiteral("WPRT"));
    l3->addWidget(m_editor, 1);
    auto *actions = new QHBoxLayout;
    auto *merge = new QPushButton(QStringLiteral("Mail Merge this letter to all receipients"), page3);
    merge->setObjectName(QStringLiteral("btnMailMerge"));
    m_log = new QPushButton(QStringLiteral("Log this letter for every recipient."), page3);
    m_log->setObjectName(QStringLiteral("btlLogCampaign"));
    // Logging starts disabled and then follows the mailed box, through the toggled connection
    // below and the direct calls in showLetter.
    m_log->setEnabled(false);
    actions->addWidget(merge);
    actions->addWidget(m_log);
    actions->addStretch();
    l3->addLayout(actions);
    m_pages->addTab(page3, QStringLiteral("   3. LETTERS:  Create or Edit       "));

    connect(addCampaignButton, &QPushButton::clicked, this, &CampaignsWindow::addCampaign);
    connect(deleteCampaign, &QPushButton::clicked, this, [this] {
        // Nothing is deleted without a selected campaign (key 0) or without a Yes.
        if (currentCampaign() && ZQXTaskDlg(QStringLiteral("Delete this Campaign?"), mtConfirmation,
                                            tcbYes | tcbNo) == mrYes) {
            m_campaigns.deleteCampaign(currentCampaign());
            reload();
        }
    });
    connect(m_campaignModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Skips model rows with no matching entry in m_rows; reload fills both from the same list
        // with signals blocked.
        if (item->row() >= m_rows.size())
            return;
        CampaignRow &row = m_rows[item->row()];
        // All three cells are reread and the whole row is stored, whichever cell changed; the
        // window title follows the name.
        row.name = m_campaignModel->item(item->row(), 0)->text();
        row.description = m_campaignModel->item(item->row(), 1)->text();
        row.results = m_campaignModel->item(item->row(), 2)->text();
        m_campaigns.updateCampaign(row);
        setWindowTitle(QStringLiteral("Marketing Campaign Name: ") + row.name);
    });
    connect(m_campaignView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { selectCampaign(current.row()); });
    connect(addTarget, &QPushButton::clicked, this, [this] {
        RecipientSelector picker(m_campaigns.pickableAccounts(), this);
        CenterFormOnMainForm(&picker);
        if (picker.exec() == QDialog::Accepted)
            addRecipients(picker.selectedAccounts());
    });
    connect(deleteTarget, &QPushButton::clicked, this, [this] {
        const QModelIndex i = m_targetView->currentIndex();
        if (!i.isValid())
            return;
        // The key comes from column 0 of the current row, whichever cell is current; the grid is
        // then rebuilt from storage.
        m_campaigns.deleteTarget(m_targetModel->item(i.row(), 0)->data(Qt::UserRole).toLongLong());
        loadTargets();
    });
    connect(labels, &QPushButton::clicked, this, &CampaignsWindow::mailingLabels);
    connect(printListButton, &QPushButton::clicked, this, &CampaignsWindow::printList);
    // showLetter clamps the index, so < on the first letter and > on the last leave the same
    // letter shown.
    connect(prior, &QPushButton::clicked, this, [this] { showLetter(m_letter - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showLetter(m_letter + 1); });
    connect(insert, &QPushButton::clicked, this, [this] {
        if (!currentCampaign())
            return;
        // The shown letter is saved first because m_letters is replaced next and its edits would
        // otherwise be lost; the last letter of the reloaded list is then shown.
        saveLetter();
        m_campaigns.addLetter(currentCampaign(), QDate::currentDate());
        m_letters = m_campaigns.letters(currentCampaign());
        showLetter(int(m_letters.size()) - 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_letter < 0)
            return;
        m_campaigns.deleteLetter(m_letters.at(m_letter).key);
        m_letters = m_campaigns.letters(currentCampaign());
        // min keeps the same index unless the last letter went. Deleting the third of three gives
        // min(2, 1) = 1, and because m_letter 2 is now past the end, showLetter's save of the old
        // index finds nothing to write. An empty list gives -1 and the placeholder.
        showLetter(std::min(m_letter, int(m_letters.size()) - 1));
    });
    connect(post, &QPushButton::clicked, this, &CampaignsWindow::saveLetter);
    // Checking the mailed box enables the log button at once, and unchecking it disables the
    // button.
    connect(m_mailed, &QCheckBox::toggled, m_log, &QPushButton::setEnabled);
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        // Switching tabs saves the shown letter and redraws it from m_letters.
        saveLetter();
        showLetter(m_letter);
    });
    connect(merge, &QPushButton::clicked, this, &CampaignsWindow::mailMerge);
    connect(m_log, &QPushButton::clicked, this, &CampaignsWindow::logLetter);

    QWidget *main = mainWindow();
    // The window is 50 pixels smaller than the main window each way, or 1000 by 650 when there is
    // no main window.
    resize(main ? main->width() - 50 : 1000, main ? main->height() - 50 : 650);
    reload();
}

void CampaignsWindow::reload()
{
    m_rows = m_campaigns.campaigns();
    // Blocking the model's signals keeps the clearing and refilling from firing itemChanged, which
    // would write each row back to storage.
    QSignalBlocker block(m_campaignModel);
    m_campaignModel->setRowCount(0);
    for (const CampaignRow &row : std::as_const(m_rows))
        m_campaignModel->appendRow({new QStandardItem(row.name), new QStandardItem(row.description),
                                    new QStandardItem(row.results)});
    // The previous row index is clamped to the new count: with row 5 selected and three campaigns
    // left, row 2 is selected. No campaigns selects -1.
    selectCampaign(m_rows.isEmpty() ? -1 : std::clamp(m_campaignRow, 0, int(m_rows.size()) - 1));
}

qint64 CampaignsWindow::currentCampaign() const
{
    // 0 stands for no campaign; the actions that need a campaign test for it.
    return m_campaignRow >= 0 && m_campaignRow < m_rows.size() ? m_rows.at(m_campaignRow).key : 0;
}

void CampaignsWindow::selectCampaign(int row)
{
    // Saving comes first so edits go to the letter of the campaign being left, before m_letters is
    // replaced.
    saveLetter();
    m_campaignRow = row;
    // Setting the view's current index fires currentRowChanged, which calls this method again; the
    // comparison makes that second call skip this step. Row -1 leaves the view as it is.
    if (row >= 0 && m_campaignView->currentIndex().row() != row)
        m_campaignView->setCurrentIndex(m_campaignModel->index(row, 0));
    setWindowTitle(QStringLiteral("Marketing Campaign Name: ") + (row >= 0 ? m_rows.at(row).name : QString()));
    m_letters = row >= 0 ? m_campaigns.letters(currentCampaign()) : QList<CampaignLetter>();
    showLetter(m_letters.isEmpty() ? -1 : 0);
    loadTargets();
}

void CampaignsWindow::addCampaign()
{
    m_campaigns.addCampaign(QStringLiteral("New Campaign"), QString(), QDateTime::currentDateTime());
    // m_rows still has the old count, so the reload selects the row at that index, which is the
    // last row when the new campaign is listed at the end.
    m_campaignRow = int(m_rows.size());
    reload();
}

void CampaignsWindow::addRecipients(const QList<qint64> &accounts)
{
    if (!currentCampaign())
        return;
    // A failing add shows an error, but the list is reloaded anyway so it shows whatever was
    // stored.
    try {
        m_campaigns.addAccounts(currentCampaign(), accounts);
    } catch (const std::exception &) {
        ZQXTaskDlg(QStringLiteral("Could not create Recipient List."), mtError, tcbOk);
    }
    loadTargets();
}

void CampaignsWindow::loadTargets()
{
    // clear() drops the headers too, so they are set again; with no campaign the grid keeps only
    // the headers.
    m_targetModel->clear();
    m_targetModel->setHorizontalHeaderLabels(
        {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Entity Name"),
         QStringLiteral("Salutation"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
         QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Area Cd."),
         QStringLiteral("Phone"), QStringLiteral("Producer")});
    if (!currentCampaign())
        return;
    for (const CampaignTarget &t : m_campaigns.targets(currentCampaign())) {
        QList<QStandardItem *> items;
        for (const QString &v : {t.lastName, t.firstName, t.entityName, t.salutation, t.address1, t.address2, t.city,
                                 t.state, t.zip, t.areaCode, t.phone, t.producer})
            items << new QStandardItem(v);
        // The target key rides on the first cell, where the delete button reads it.
        items.first()->setData(t.key, Qt::UserRole);
        m_targetModel->appendRow(items);
    }
}

void CampaignsWindow::showLetter(int index)
{
    // No letters, or an index below 0, shows the placeholder. The signal blocker keeps the mailed
    // box's toggled signal from reaching the log button, which is disabled directly.
    if (m_letters.isEmpty() || index < 0) {
        m_letter = -1;
        m_editor->setPlainText(QStringLiteral("No letter available."));
        m_counter->setText(QString());
        QSignalBlocker b(m_mailed);
        m_mailed->setChecked(false);
        m_log->setEnabled(false);
        return;
    }
    // Out-of-range indexes are clamped: 7 with three letters shows the third letter.
    index = std::clamp(index, 0, int(m_letters.size()) - 1);
    // The letter being left is saved only when a different one is shown.
    if (m_letter >= 0 && m_letter != index)
        saveLetter();
    m_letter = index;
    const CampaignLetter &l = m_letters.at(index);
    m_editor->setHtml(l.text);
    // A letter with no valid mailing date shows today, and the next save stores that date.
    m_date->setDate(l.mailingDate.isValid() ? l.mailingDate : QDate::currentDate());
    // setChecked fires toggled only on a change, so the log button is also set directly.
    m_mailed->setChecked(l.done);
    m_log->setEnabled(l.done);
    // The counter reads, for example, "2 of 5 letters for" followed by the campaign name; value()
    // gives an empty name when the row is out of range.
    m_counter->setText(QString::number(index + 1) + QStringLiteral(" of ") + QString::number(m_letters.size())
                       + QStringLiteral(" letters for ") + m_rows.value(m_campaignRow).name);
}

void CampaignsWindow::saveLetter()
{
    // With nothing shown (-1), or an index past the end of a reloaded list, there is nothing to
    // save.
    if (m_letter < 0 || m_letter >= m_letters.size())
        return;
    // The in-memory copy is updated as well as storage, so returning to this letter shows the
    // edits without a reload.
    CampaignLetter &l = m_letters[m_letter];
    l.text = m_editor->toHtml();
    l.mailingDate = m_date->date();
    l.done = m_mailed->isChecked();
    m_campaigns.saveLetter(l);
}

void CampaignsWindow::mailingLabels()
{
    if (!currentCampaign())
        return;
    // The stored sheet type picks the label geometry, and the recipients' label blocks are laid
    // out horizontally before the preview paints them.
    const LabelSheet sheet = labelSheet(storedLabelSheetType());
    const auto placed = layoutLabels(campaignLabelBlocks(m_campaigns.targets(currentCampaign())), sheet,
                                     LabelTraversal::Horizontal);
    printOutput().preview(this, QStringLiteral("Mailing Labels"), [&](QPagedPaintDevice &device) {
        return paintLabelPages(device, placed, QStringLiteral("Arial"), 12);
    });
}

void CampaignsWindow::printList()
{
    // The printed list copies the recipient grid as shown, its captions and cell text, under the
    // window title, which carries the campaign name.
    ExportTable t;
    for (int c = 0; c < m_targetModel->columnCount(); ++c)
        t.captions << m_targetModel->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m_targetModel->rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < m_targetModel->columnCount(); ++c)
            row << m_targetModel->item(r, c)->text();
        t.rows << row;
    }
    const QString title = windowTitle();
    printOutput().preview(this, title, [&](QPagedPaintDevice &device) {
        return paintGridReport(device, title, title, t, QDate::currentDate());
    });
}

void CampaignsWindow::mailMerge()
{
    // Without the campaigns right, only the permission message appears.
    if (!m_right) {
        taskHelperHooks().PermissionDenied();
        return;
    }
    // m_letter is -1 when the selected campaign has no letters.
    if (m_letter < 0) {
        ZQXTaskDlg(QStringLiteral("No letters are due. If you want to mail one ahead of schedule, change the Mailing "
                                  "Date for that letter."),
                   mtInformation, tcbOk);
        return;
    }
    saveLetter();
    const QString shared = paths::userDataDir();
    // The letter goes straight to the file: the clipboard stays the user's.
    writeWholeFile(shared + QLatin1String(MergeBodyFileName), m_editor->toHtml().toUtf8());
    // The body file is written before the recipients are checked, so with no recipients it is
    // still replaced even though no merge starts. SetWPCommands kind 2 is called only after both
    // files are written.
    const QList<CampaignTarget> targets = m_campaigns.targets(currentCampaign());
    if (targets.isEmpty()) {
        MissingInfoMsg(QStringLiteral("There are no recipients."));
        return;
    }
    writeWholeFile(shared + QLatin1String(MergeDataFileName), mergeDataFile(campaignMergeRecipients(targets)));
    correspondenceServices().SetWPCommands(2);
}

// Returns the number of log entries made, or 0 when nothing was logged.
int CampaignsWindow::logLetter()
{
    if (m_letter < 0 || !currentCampaign())
        return 0;
    if (ZQXTaskDlg(QStringLiteral("Log entries cannot be removed once they are made. If any recipient on the list "
                                  "was skipped, answer No and remove that recipient from the list first.\r\n\r\n"
                                  "Create Log entries for everyone in the list?"),
                   mtInformation, tcbYes | tcbNo, QString(), QStringLiteral("CRITICAL...")) != mrYes)
        return 0;
    saveLetter();
    const CampaignRow &row = m_rows.at(m_campaignRow);
    QString event = row.name.left(50); // the log's event holds 50 characters
    // The note is built from the letter's mailing date and the campaign description; the user is
    // the producer name, or the producer code when the name is empty.
    QString note = campaignLogNote(m_letters.at(m_letter).mailingDate, row.description);
    QString user = grUser.ProducerName.isEmpty() ? grUser.ProducerCode : grUser.ProducerName;
    // When massLogDialog is set, it gets the event, note and user before logging, and a false from
    // it cancels with 0.
    if (massLogDialog && !massLogDialog(event, note, user))
        return 0;
    try {
        // The count shown and returned is what the storage call reports; an exception shows its
        // text instead, and the method returns 0.
        const int n = m_campaigns.logLetter(currentCampaign(), event, note, user, QDateTime::currentDateTime());
        ZQXTaskDlg(QString::number(n) + QStringLiteral(" Log entries were made."), mtInformation, tcbOk);
        return n;
    } catch (const std::exception &e) {
        ZQXTaskDlg(QStringLiteral("No log entries were made: ") + QString::fromUtf8(e.what()), mtError, tcbOk);
        return 0;
    }
}

} // namespace zqx::correspondence::ui
