/*
 * Shows the shared cards dataset (dm.qCards) in two stacked views: an editable grid through a
 * DatasetModel and a one-card form through a DataBinder. A bottom tab bar switches between them,
 * and the chosen view and the window's geometry are kept under the user registry section "Run-Time
 * Options" and restored on the next open. The search box and Find Next call CardFile::FindCard on
 * the column picked in cboSearchField. The letter, e-mail and spell-check buttons act on the
 * dataset's current record. postPending posts any unsaved edit before a letter and on close, and a
 * failed post keeps the window open.
 */
#include "accounts/ui/CardFileWindow.h"

#include "accounts/CardFile.h"
#include "accounts/ui/SpellCheckCommand.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/DataBinder.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListEditorDialog.h"
#include "core/ui/LiveSpelling.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/WordProcessorHandOff.h"
#include "shell/ui/ScreenOpener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// Grid columns by dataset field name; the list is kept index for index with kGridCaptions, because
// the captions are applied by position through setHeaderData, so both lists must keep the same
// order and length.
const QStringList kGridColumns = {QStringLiteral("GROUPCOL"), QStringLiteral("BUSINESS"), QStringLiteral("LASTNAME"),
                                  QStringLiteral("FIRSTNAME"), QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"),
                                  QStringLiteral("ADDRESS3"), QStringLiteral("PHONE1"), QStringLiteral("PHONE2"),
                                  QStringLiteral("PHONE3"), QStringLiteral("NOTES"), QStringLiteral("EMAIL")};
const QStringList kGridCaptions = {QStringLiteral("Group"), QStringLiteral("Business"), QStringLiteral("Last Name"),
                                   QStringLiteral("First Name"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                                   QStringLiteral("Address 3"), QStringLiteral("Main Phone"), QStringLiteral("2nd Phone"),
                                   QStringLiteral("3rd Phone"), QStringLiteral("Notes"), QStringLiteral("Email")};

// Reads a field of the dataset's current record as a string, so every caller sees the record the
// grid or card view is on.
QString text(Dataset &cards, const char *column)
{
    return cards.field(QLatin1String(column)).asString();
}

} // namespace

CardFileWindow::CardFileWindow(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmCardFile"));
    setWindowTitle(QStringLiteral("Card File"));
    setMinimumSize(670, 212);
    // qCards is opened here if needed and closed in closeEvent, so each opening of the window
    // reopens it.
    Dataset &cards = *dm.qCards;
    if (!cards.isActive())
        cards.open();
    // qGroups may be null; it is opened before buildCardView runs so the group drop-down can be
    // filled from it.
    if (dm.qGroups && !dm.qGroups->isActive())
        dm.qGroups->open();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *tools = new QHBoxLayout;
    // The navigator works on the same dataset as the grid and card view, with only the button
    // groups in these flags.
    auto *navigator = new DatasetNavigator(cards,
                                           DatasetNavigator::Moves | DatasetNavigator::Insert | DatasetNavigator::Delete
                                               | DatasetNavigator::Post | DatasetNavigator::Refresh,
                                           this);
    navigator->setObjectName(QStringLiteral("navCards"));
    tools->addWidget(navigator);
    tlBtnPrintLetter = new QPushButton(QStringLiteral("Print Letter"), this);
    tlBtnPrintLetter->setObjectName(QStringLiteral("tlBtnPrintLetter"));
    tlBtnPrintLetter->setToolTip(QStringLiteral("Print a letter to this contact."));
    tlBtnEmail = new QPushButton(QStringLiteral("eMail"), this);
    tlBtnEmail->setObjectName(QStringLiteral("tlBtnEmail"));
    tlBtnEmail->setToolTip(QStringLiteral("Send an e-mail to this contact."));
    SpellCheckGridButton = new QPushButton(QStringLiteral("Spell Check"), this);
    SpellCheckGridButton->setObjectName(QStringLiteral("SpellCheckGridButton"));
    SpellCheckGridButton->setToolTip(QStringLiteral("Spell check the notes."));
    auto *groups = new QPushButton(QStringLiteral("Edit Group List"), this);
    groups->setObjectName(QStringLiteral("EditGroupList1"));
    for (QPushButton *b : {tlBtnPrintLetter, tlBtnEmail, SpellCheckGridButton, groups})
        tools->addWidget(b);
    tools->addStretch(1);
    layout->addLayout(tools);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Find:"), this));
    cboSearchField = new QComboBox(this);
    cboSearchField->setObjectName(QStringLiteral("cboSearchField"));
    // Each entry shows the field's caption and keeps its column name as item data, which
    // searchColumn reads back.
    for (const CardFile::SearchField &f : CardFile::SearchFields())
        cboSearchField->addItem(f.caption, f.column);
    search->addWidget(cboSearchField);
    search->addWidget(new QLabel(QStringLiteral("Matching:"), this));
    edSearchValue = new QLineEdit(this);
    edSearchValue->setObjectName(QStringLiteral("edSearchValue"));
    search->addWidget(edSearchValue, 1);
    btnFindNext = new QPushButton(QStringLiteral("Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    search->addWidget(btnFindNext);
    lblGridSearch = new QLabel(QStringLiteral("Incremental search: click any value in the column\nto search. Start "
                                              "typing what you are looking for.\nTo edit, click a second time."),
                               this);
    lblGridSearch->setObjectName(QStringLiteral("lblGridSearch"));
    search->addWidget(lblGridSearch);
    layout->addLayout(search);

    // Page 0 is the grid and page 1 the card view, matching the tab order below;
    // cxTCCardFileChange depends on this match.
    views = new QStackedWidget(this);
    cxGrid1 = new QTableView(views);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model = new DatasetModel(cards, this);
    m_model->setColumns(kGridColumns);
    for (int i = 0; i < kGridCaptions.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, kGridCaptions.at(i));
    // Errors raised by the model while it edits the dataset are shown in a dialog instead of
    // leaving the model.
    m_model->setErrorHandler([](const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
    });
    cxGrid1->setModel(m_model);
    // Ties the model to the grid's selection model, so the dataset's current record, which the
    // buttons and the card view use, is linked to the grid's selection.
    m_model->followSelection(cxGrid1->selectionModel());
    cxGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    views->addWidget(cxGrid1);
    views->addWidget(buildCardView());
    layout->addWidget(views, 1);

    cxTCCardFile = new QTabBar(this);
    cxTCCardFile->setObjectName(QStringLiteral("cxTCCardFile"));
    cxTCCardFile->setToolTip(QStringLiteral("Control display format."));
    cxTCCardFile->addTab(QStringLiteral("Grid View"));
    cxTCCardFile->addTab(QStringLiteral("Card View"));
    cxTCCardFile->setShape(QTabBar::RoundedSouth);
    layout->addWidget(cxTCCardFile);

    // This must follow buildCardView (called above), since edNotes is created there; the personal
    // word list is chosen by the user's producer code.
    auto checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                  SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    m_spelling = new LiveSpelling(edNotes, checker, this);

    connect(edSearchValue, &QLineEdit::textChanged, this, &CardFileWindow::edSearchValueChange);
    connect(btnFindNext, &QPushButton::clicked, this, &CardFileWindow::btnFindNextClick);
    // After a field is picked, focus returns to the search box so typing can start at once.
    connect(cboSearchField, &QComboBox::activated, this, [this] { edSearchValue->setFocus(); });
    connect(tlBtnPrintLetter, &QPushButton::clicked, this, &CardFileWindow::tlBtnPrintLetterClick);
    connect(tlBtnEmail, &QPushButton::clicked, this, &CardFileWindow::tlBtnEmailClick);
    connect(SpellCheckGridButton, &QPushButton::clicked, this, &CardFileWindow::SpellCheckGridButtonClick);
    connect(groups, &QPushButton::clicked, this, &CardFileWindow::EditGroupList1Click);

    // The view and place of the last time.
    const QString section = QStringLiteral("Run-Time Options");
    QVariant stored;
    GetRegistryData(rrUser, section, QStringLiteral("Card File"), stored);
    const QString view = stored.toString();
    // An empty value or "Grid" selects the grid (index 0); any other stored text, such as "Cards",
    // selects the card view (index 1).
    cxTCCardFile->setCurrentIndex(!view.isEmpty() && view != QLatin1String("Grid") ? 1 : 0);
    // Called directly because the currentChanged connection is made only afterwards; this order
    // also keeps the restored view from being written back to the registry.
    cxTCCardFileChange(cxTCCardFile->currentIndex());
    connect(cxTCCardFile, &QTabBar::currentChanged, this, [this](int index) {
        cxTCCardFileChange(index);
        // A failed registry write is only logged; the view change itself has already taken place.
        try {
            SetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("Card File"),
                            index == 0 ? QStringLiteral("Grid") : QStringLiteral("Cards"), rdString);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Card file: view not stored: ") + QString::fromUtf8(e.what()));
        }
    });
    // Reads a stored integer; a missing or non-numeric value gives the fallback, e.g. no
    // "CardsWidth" entry gives a width of 728.
    const auto place = [&section](const char *name, int fallback) {
        QVariant value;
        GetRegistryData(rrUser, section, QLatin1String(name), value);
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        return ok ? number : fallback;
    };
    // setGeometry takes left, top, width, height, which is why the keys are read in this order.
    setGeometry(place("CardsLeft", 64), place("CardsTop", 50), place("CardsWidth", 728), place("CardsHeight", 480));
    edSearchValue->setFocus();
}

CardFileWindow::~CardFileWindow() = default;

QWidget *CardFileWindow::buildCardView()
{
    // widgetResizable lets the form stretch with the scroll area, so the notes editor grows with
    // the window.
    auto *scroll = new QScrollArea(views);
    scroll->setWidgetResizable(true);
    cardView = new QWidget(scroll);
    cardView->setObjectName(QStringLiteral("cxGrid1CardView"));
    auto *form = new QGridLayout(cardView);
    // The binder is bound to the same qCards dataset as the grid, so both views show the same
    // current record.
    m_binder = new DataBinder(*m_dm.qCards, this);
    int row = 0;
    // Places a caption and an editor in the column pair col*2 and col*2+1, and moves to the next
    // row only after a right-hand (col 1) field. For example, Last Name fills columns 0–1 of row
    // 0, and First Name fills columns 2–3 and then moves row to 1. Editor names are "ed" plus the
    // field, e.g. "edLASTNAME".
    const auto add = [&](const QString &caption, const char *column, int col = 0) {
        auto *edit = new QLineEdit(cardView);
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(column));
        m_binder->bind(edit, QLatin1String(column));
        form->addWidget(new QLabel(caption, cardView), row, col * 2);
        form->addWidget(edit, row, col * 2 + 1);
        if (col == 1)
            ++row;
        return edit;
    };
    add(QStringLiteral("Last Name"), "LASTNAME");
    add(QStringLiteral("First Name"), "FIRSTNAME", 1);
    cboGroup = new QComboBox(cardView);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setEditable(true);
    // The list is filled only when qGroups exists and is open; walking it leaves the groups cursor
    // at its end. The combo is editable, so a group not in the list can still be typed in.
    if (Dataset *g = m_dm.qGroups; g && g->isActive()) {
        QStringList values;
        for (g->first(); !g->eof(); g->next())
            values << g->field(QStringLiteral("ITEM_VALUE")).asString();
        values.sort(Qt::CaseInsensitive);
        cboGroup->addItems(values);
    }
    m_binder->bind(cboGroup, QStringLiteral("GROUPCOL"));
    // The group combo takes the left pair of the current row by hand, so the Business field that
    // follows, added as col 1, completes that row.
    form->addWidget(new QLabel(QStringLiteral("Group"), cardView), row, 0);
    form->addWidget(cboGroup, row, 1);
    add(QStringLiteral("Business"), "BUSINESS", 1);
    add(QStringLiteral("Address"), "ADDRESS1");
    add(QStringLiteral("Addr. Line 2"), "ADDRESS2", 1);
    add(QStringLiteral("Addr. Line 3"), "ADDRESS3");
    add(QStringLiteral("Email   Addr"), "EMAIL", 1);
    add(QStringLiteral("Main Phone"), "PHONE1");
    add(QStringLiteral("Ext"), "EXTENSION1", 1);
    add(QStringLiteral("2nd   Phone"), "PHONE2");
    add(QStringLiteral("2nd Ext"), "EXTENSION2", 1);
    add(QStringLiteral("3rd    Phone"), "PHONE3");
    add(QStringLiteral("3rd Ext"), "EXTENSION3", 1);
    edNotes = new QPlainTextEdit(cardView);
    edNotes->setObjectName(QStringLiteral("edNOTES"));
    m_binder->bind(edNotes, QStringLiteral("NOTES"));
    form->addWidget(new QLabel(QStringLiteral("Notes"), cardView), row, 0, Qt::AlignTop);
    // The notes span columns 1 to 3, and the row stretch gives them any extra height.
    form->addWidget(edNotes, row, 1, 1, 3);
    form->setRowStretch(row, 1);
    scroll->setWidget(cardView);
    return scroll;
}

QString CardFileWindow::searchColumn() const
{
    return cboSearchField->currentData().toString();
}

void CardFileWindow::edSearchValueChange()
{
    // Each keystroke searches with a start of 1, while Find Next starts at recNo() + 1, so it
    // continues past the current match instead of finding the same one again.
    CardFile::FindCard(*m_dm.qCards, searchColumn(), edSearchValue->text(), 1);
}

void CardFileWindow::btnFindNextClick()
{
    Dataset &cards = *m_dm.qCards;
    CardFile::FindCard(cards, searchColumn(), edSearchValue->text(), cards.recNo() + 1);
}

void CardFileWindow::cxTCCardFileChange(int index)
{
    // Any index other than 1 shows the grid; the incremental-search hint and Find Next are shown
    // only with the grid.
    views->setCurrentIndex(index == 1 ? 1 : 0);
    lblGridSearch->setVisible(index != 1);
    btnFindNext->setVisible(index != 1);
}

// Returns true when there is nothing to post (dataset closed or in Browse state) or the post
// succeeds; if the post throws, it shows the error and returns false.
bool CardFileWindow::postPending()
{
    Dataset &cards = *m_dm.qCards;
    try {
        if (cards.isActive() && cards.state() != Dataset::State::Browse)
            cards.post();
        return true;
    } catch (const std::exception &e) {
        ZQXTaskDlg(QStringLiteral("The card could not be saved:\n") + QString::fromUtf8(e.what()), mtError, tcbOk,
                   QString(), QStringLiteral("Card File"));
        return false;
    }
}

void CardFileWindow::tlBtnPrintLetterClick()
{
    Dataset &cards = *m_dm.qCards;
    // Nothing happens on a closed or empty dataset; an unsaved edit is posted first so the letter
    // uses the stored values, and a failed post stops the letter.
    if (!cards.isActive() || cards.isEmpty() || !postPending())
        return;
    correspondence::HandOffRequest request;
    request.kind = correspondence::KindLetter;
    request.account.firstName = text(cards, "FIRSTNAME").trimmed();
    request.account.lastName = text(cards, "LASTNAME").trimmed();
    // Built from the trimmed first name, e.g. "Dear Ann"; an empty first name leaves only "Dear ".
    request.account.salutation = QStringLiteral("Dear ") + request.account.firstName;
    request.account.address1 = text(cards, "ADDRESS1");
    request.account.address2 = text(cards, "ADDRESS2");
    // The card's third address line is passed on as the city.
    request.account.city = text(cards, "ADDRESS3");
    request.account.entityName = text(cards, "BUSINESS").trimmed();
    request.note = QStringLiteral("Cardfile Letter.");
    request.dataPath = Session.DataPath;
    request.dbHost = Session.DBHost;
    request.lettersRight = true;
    // When SaveIt returns false, nothing is handed to the word processor.
    if (!correspondence::SaveIt({QString()}))
        return;
    correspondence::WordProcessorHandOff handOff;
    handOff.SetWPCommands(request);
}

void CardFileWindow::tlBtnEmailClick()
{
    Dataset &cards = *m_dm.qCards;
    if (!cards.isActive() || cards.isEmpty())
        return;
    // The address is trimmed, so a value made only of spaces counts as missing and gets the beep
    // and the notice.
    const QString email = text(cards, "EMAIL").trimmed();
    if (email.isEmpty()) {
        QApplication::beep();
        ZQXTaskDlg(QStringLiteral("E-mail address is not available."), mtInformation, tcbOk);
        return;
    }
    // Any sender setting other than "Default" goes through SendZQX_eMail with the subject "Hello "
    // plus the first name; a non-zero result counts as a failure to launch.
    if (Settings.EmailSenderSetting != QLatin1String("Default")) {
        const int error = SendZQX_eMail(email, QStringLiteral("Hello ") + text(cards, "FIRSTNAME"), QString(),
                                        QStringLiteral(" "));
        if (error != 0)
            ZQXTaskDlg(QStringLiteral("The e-mail program could not be started."), mtError, tcbOk, QString(),
                       QStringLiteral("Failure to launch."));
        return;
    }
    // With the "Default" setting the message goes through SendMailMAPI, and any result other than
    // SUCCESS_SUCCESS is reported as a failure.
    if (SendMailMAPI(QStringLiteral("Hello"), QString(), QString(), email,
                     text(cards, "FIRSTNAME") + QLatin1Char(' ') + text(cards, "LASTNAME"), QString(), QString())
        != SUCCESS_SUCCESS)
        ZQXTaskDlg(QStringLiteral("An error occured while trying to launch your email program."), mtError, tcbOk,
                   QString(), QStringLiteral("Failure to launch."));
}

void CardFileWindow::SpellCheckGridButtonClick()
{
    Dataset &cards = *m_dm.qCards;
    if (!cards.isActive() || cards.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Select the record you wish to spell-check."), mtInformation, tcbOk, QString(),
                   QStringLiteral("Procedure hint..."));
        return;
    }
    // The notes are checked in the card view's editor.
    cxTCCardFile->setCurrentIndex(1);
    // When the grid was showing, the tab change above also emits currentChanged, so the card view
    // is stored as the user's view.
    SpellCheckMemo(m_spelling, edNotes);
}

void CardFileWindow::EditGroupList1Click()
{
    // Only global administrators may edit the group list; everyone else gets the permission
    // notice.
    if (!grUser.bGlobalAdmin) {
        shell::PermissionDenied();
        return;
    }
    Dataset *groups = m_dm.qGroups;
    if (!groups)
        return;
    // The existing new-record handler is kept and called first, so the new handler adds the
    // "CardGroup" topic to each group inserted in the dialog instead of replacing what was there.
    auto previous = groups->events.onNewRecord;
    groups->events.onNewRecord = [previous](Dataset &d) {
        if (previous)
            previous(d);
        d.field(QStringLiteral("TOPIC_NAME")).setValue(QStringLiteral("CardGroup"));
    };
    ListEditorDialog dialog(m_dm, this);
    dialog.setWindowTitle(QStringLiteral("Edit Group List"));
    dialog.Info->setText(QStringLiteral("Enter items by selecting any of the ones below, then press Insert on your "
                                        "keyboard. To delete one, select it and press Ctrl-Delete. To alter one, "
                                        "select it and edit it as usual."));
    // The dialog edits only the ITEM_VALUE field of qGroups.
    dialog.setDataSource(groups, {QStringLiteral("ITEM_VALUE")});
    dialog.model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Value"));
    CenterFormOnMainForm(&dialog);
    dialog.exec();
    // The earlier handler is put back once the dialog closes, so records added to qGroups later
    // are not given this topic.
    groups->events.onNewRecord = previous;
    try {
        // Posts an edit left unposted in the dialog; a failure is shown and not passed on.
        if (groups->state() != Dataset::State::Browse)
            groups->post();
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
    }
}

void CardFileWindow::closeEvent(QCloseEvent *event)
{
    // An edit that cannot be saved keeps the window open, so it is not lost
    // unseen.
    if (!postPending()) {
        // Ignoring the event keeps the window and its unsaved card on screen.
        event->ignore();
        return;
    }
    const QString section = QStringLiteral("Run-Time Options");
    // Saved under the same keys the constructor reads, so the window reopens where it was.
    const QRect r = geometry();
    try {
        SetRegistryData(rrUser, section, QStringLiteral("CardsTop"), r.top(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("CardsLeft"), r.left(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("CardsWidth"), r.width(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("CardsHeight"), r.height(), rdInteger);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Card file: place not stored: ") + QString::fromUtf8(e.what()));
    }
    try {
        // Closing the shared dataset here is paired with the open in the constructor; a failure is
        // only logged, and the window still closes.
        m_dm.qCards->close();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Card file: ") + QString::fromUtf8(e.what()));
    }
    QWidget::closeEvent(event);
}

} // namespace zqx::accounts
