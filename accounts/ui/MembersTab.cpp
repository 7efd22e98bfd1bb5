/*
 * Builds the account screen's members tab. It combines a grid over the members dataset, a
 * navigator, a photo panel and a popup menu of member commands. The grid has one column per
 * kColumns entry, and MembersDelegate picks each column's editor and colours every row. The tab
 * observes the members dataset, so the photo follows resets and changes of the current row. Adding
 * and editing run a modal MemberEditorDialog, published in dlgFamilyMembers while it is open, and
 * save through MemberEditRules after OK. Moving a member picks a destination in a lookup dialog,
 * runs MemberMove and then refreshes the affected datasets.
 */
#include "accounts/ui/MembersTab.h"

#include "accounts/MemberEditRules.h"
#include "accounts/MemberMove.h"
#include "accounts/MemberTabRules.h"
#include "accounts/ui/MemberEditorDialog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "documents/DocumentStore.h"
#include "core/app/MessageService.h"
#include "core/ui/DatasetNavigator.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/GridSettings.h"
#include "core/ui/ListLookupDialog.h"
#include "shell/ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// How MembersDelegate edits and paints a column. Text means the default styled-delegate editor.
enum class Editor { Text, Phone, Date, BirthDate, List, Check };

// One grid column: the dataset field, the header caption, the editor kind and an optional list of
// drop-down items.
struct Column
{
    const char *field;
    const char *caption;
    Editor editor = Editor::Text;
    const char *items = nullptr; // '|'-separated fixed items; "MemberTypes": the vocabulary
};

// Item list shared by both accident type columns.
const char kAccidentTypes[] = "At fault|Not at flt|Con. Neg.";

// The array order is the model's column order. The delegate and rememberClickedColumn index this
// array directly with a logical column number, so moving header sections does not disturb it.
const Column kColumns[] = {
    {"LASTNAME", "Last Name"},
    {"FIRSTNAME", "First Name"},
    {"SALUTATION", "Salutation"},
    {"DOB", "DOB", Editor::BirthDate},
    {"AGE", "Age Now"},
    {"RELATIONSHIP", "Relationship", Editor::List, "MemberTypes"},
    {"DRLICENSE", "Dr. License"},
    {"SSN", "SSN"},
    {"POINTS", "Points"},
    {"CELLPHONE", "Cell Phone", Editor::Phone},
    {"WORKPHONE", "Wk. Phone", Editor::Phone},
    {"WORKEXT", "Wk. Ext."},
    {"PAGER", "Pager", Editor::Phone},
    {"FAX", "Fax", Editor::Phone},
    {"EMAIL", "Email"},
    {"MARITALSTATUS", "Marital stat", Editor::List,
     "Single|Married|Divorced|Separated|Widow|Domestic Partner|Civil Union|Unknown|Other"},
    {"OCCUPATION", "Occupation"},
    {"FIRSTLIC", "1st Licensed", Editor::Date},
    {"CITE1DATE", "Cite 1 Date", Editor::Date},
    {"CITE1TYPE", "Cite 1 Type"},
    {"CITE2DATE", "Cite 2 Date", Editor::Date},
    {"CITE2TYPE", "Cite 2 Type"},
    {"ACCD1DATE", "Accdnt 1 Date", Editor::Date},
    {"ACCD1TYPE", "Accdnt 1 Type", Editor::List, kAccidentTypes},
    {"ACCD2DATE", "Accdnt 2 Date", Editor::Date},
    {"ACCD2TYPE", "Accdnt 2 type", Editor::List, kAccidentTypes},
    {"NOTES", "Notes"},
    {"DRLICENSESTATE", "Dr. Lic. State"},
    {"DRLICENSESTATUS", "Dr Lic Status"},
    {"DRLICENSESUSPTO", "Dr Lic Suspd To", Editor::Date},
    {"FILINGREASON", "Filing Reason"},
    {"SR22DATE", "Rewrite", Editor::Date},
    {"DEAD", "Deceased", Editor::Check},
    {"CREDITSCORE", "Ins. Score"},
    {"GENDER", "Gender", Editor::List, "M|F|U"},
    {"SMSOPTIN", "Text Msg Opt In", Editor::Check},
};

// The exception text, read as UTF-8, for message boxes and the log.
QString exceptionText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The members' cells: drop-downs, check boxes, phones edited from their
// stored digits, the birth date's century correction, and the deceased
// members' row colour.
class MembersDelegate : public QStyledItemDelegate
{
public:
    // Keeps references only, so the dataset and the model must outlive the delegate.
    MembersDelegate(Dataset &members, DatasetModel &model, QObject *parent)
        : QStyledItemDelegate(parent), m_members(members), m_model(model)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The logical column indexes kColumns unchecked. This relies on buildGrid giving the model
        // exactly these columns in this order.
        const Column &column = kColumns[index.column()];
        switch (column.editor) {
        case Editor::Check:
            // Check columns get no editor widget; editorEvent toggles them.
            return nullptr;
        case Editor::List: {
            auto *combo = new QComboBox(parent);
            // Editable, so a value outside the list can still be typed.
            combo->setEditable(true);
            combo->addItems(items(column));
            return combo;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const Column &column = kColumns[index.column()];
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Set as text, so a stored value missing from the list still shows.
            combo->setCurrentText(index.data(Qt::EditRole).toString());
            return;
        }
        if (column.editor == Editor::Phone) {
            // The digits as stored, not the display form, and the member
            // in edit from here on.
            if (auto *line = qobject_cast<QLineEdit *>(editor)) {
                line->setText(storedText(index));
                // Edit is started only when the cell's row is the dataset's current row. A failure
                // is only logged, and the editor still opens with the digits.
                try {
                    if (m_members.currentRow() == index.row())
                        m_members.edit();
                } catch (const std::exception &e) {
                    WriteLog(QStringLiteral("Members: edit not started: ") + exceptionText(e));
                }
                return;
            }
        }
        // Every other column gets the model's EditRole value through the default path.
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const Column &column = kColumns[index.column()];
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // Typed free text is stored as well as chosen items.
            model->setData(index, combo->currentText());
            return;
        }
        if (column.editor == Editor::BirthDate) {
            auto *line = qobject_cast<QLineEdit *>(editor);
            // An editor that is not a line edit counts as empty, which clears the date.
            const QString typed = line ? line->text().trimmed() : QString();
            if (typed.isEmpty()) {
                model->setData(index, QString());
                return;
            }
            const QDate read = MemberEditRules::ReadDate(typed);
            if (!read.isValid()) {
                // A refused date writes nothing, so the cell keeps its old value. The title
                // matches the one the member editor uses for date errors.
                ZQXTaskDlg(QStringLiteral("Please re-enter a valid date."), mtError, tcbOk, QString(),
                           MemberEditRules::DateErrorTitle());
                return;
            }
            // A two-digit year read into the future meant the last century.
            const QDate birth = read > QDate::currentDate() ? read.addMonths(-1200) : read;
            // Moving back 1200 months is exactly one hundred years with the same month and day.
            // The result is stored as text in M/d/yyyy form.
            model->setData(index, birth.toString(QStringLiteral("M/d/yyyy")));
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Non-check columns, and read-only check cells, keep the default handling.
        if (kColumns[index.column()].editor != Editor::Check || !(index.flags() & Qt::ItemIsEditable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left-button release inside the cell toggles. Presses are not counted, so one
            // click toggles once.
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        // Unhandled events are reported as not consumed.
        if (!toggle)
            return false;
        // Only a stored "Y" counts as checked. "N", empty or null all toggle to "Y".
        const bool checked = storedText(index) == QLatin1String("Y");
        return model->setData(index, checked ? QStringLiteral("N") : QStringLiteral("Y"));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // DEAD is looked up by name for every cell, so a deceased member's whole row gets the
        // colour, not just the Deceased column.
        const bool deceased = textOf(index.row(), "DEAD") == QLatin1String("Y");
        const QColor background = deceased ? MembersTab::DeceasedRowColour() : QColor(Qt::white);
        const QColor text = deceased ? QColor(Qt::white) : QColor(Qt::black);
        // Every row gets explicit colours: living members are black on white, deceased ones white
        // on DeceasedRowColour.
        option->backgroundBrush = background;
        option->palette.setColor(QPalette::Text, text);
        option->font.setBold(false);
        if (kColumns[index.column()].editor == Editor::Check) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = storedText(index) == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked;
            // The stored Y/N text is cleared so that only the check box is drawn.
            option->text.clear();
        }
    }

private:
    QStringList items(const Column &column) const
    {
        if (!column.items)
            return {};
        // The "MemberTypes" marker reads the vocabulary each time an editor is created instead of
        // splitting the string.
        if (qstrcmp(column.items, "MemberTypes") == 0)
            return dropDownVocabularyLists().list(QStringLiteral("MemberTypes"));
        // For example, "M|F|U" gives the three items M, F and U.
        return QString::fromLatin1(column.items).split(QLatin1Char('|'));
    }
    QString storedText(const QModelIndex &index) const
    {
        // Maps the grid column to a dataset field through the model. An unmapped column reads as
        // empty.
        const int field = m_model.fieldIndex(index.column());
        return field < 0 ? QString() : m_members.valueAt(index.row(), field).toString();
    }
    QString textOf(int row, const char *name) const
    {
        // A missing DEAD field reads as empty, so no row is then treated as deceased.
        const DatasetField *field = m_members.findField(QLatin1String(name));
        return field ? m_members.valueAt(row, field->index()).toString() : QString();
    }

    Dataset &m_members;
    DatasetModel &m_model;
};

} // namespace

MembersTab::MembersTab(DataModule &dm, MainWindow *mainWindow, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_main(mainWindow)
{
    setObjectName(QStringLiteral("MembersTab"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("grdMembers"));
    auto *gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    m_view = new QTableView(grid);
    m_view->setObjectName(QStringLiteral("grdMembersDBTableView1"));
    gridLayout->addWidget(m_view, 1);
    layout->addWidget(grid, 1);

    buildGrid();
    buildNavigator();
    gridLayout->addWidget(m_navigator);
    buildPhotoPanel();
    layout->addWidget(m_photoPanel);
    // The popup must exist before photoSwitchChanged below, which sets the check of m_photoAction.
    buildPopupMenu();

    // Registers for the dataset callbacks that reload the photo. m_membersAlive decides whether
    // the destructor unregisters.
    m_dm.qMembers->addObserver(this);
    m_membersAlive = m_dm.qMembers;

    // With the main window's switch, the panel takes its current state and follows its toggles;
    // without it, the panel is shown.
    if (QAction *photo = mainPhotoSwitch()) {
        photoSwitchChanged(photo->isChecked());
        connect(photo, &QAction::toggled, this, &MembersTab::photoSwitchChanged);
    } else {
        photoSwitchChanged(true);
    }
    // Sets the empty text and the photo for whatever the dataset already holds.
    updateEmptyText();
    updatePhoto();
}

MembersTab::~MembersTab()
{
    // Unregisters only while m_membersAlive is still set.
    if (m_membersAlive)
        m_dm.qMembers->removeObserver(this);
}

QWidget *MembersTab::photoPanel() const
{
    return m_photoPanel;
}

QColor MembersTab::DeceasedRowColour()
{
    // Background for deceased members' rows; the delegate pairs it with white text.
    return QColor(242, 40, 227);
}

void MembersTab::buildGrid()
{
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row is selected at a time, and a click selects the whole row.
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click adds the account holder; cells are edited by typing,
    // F2 or a click on the current cell.
    m_view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->verticalHeader()->setVisible(true);
    // Row height is the font height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);

    m_model = new DatasetModel(*m_dm.qMembers, this);
    QStringList fields;
    for (const Column &column : kColumns)
        fields << QLatin1String(column.field);
    // Columns are set before the captions, so header i matches kColumns[i].
    m_model->setColumns(fields);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QLatin1String(kColumns[i].caption));
    m_model->setErrorHandler([](const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Members"));
    });
    m_view->setModel(m_model);
    // The selection model exists only after setModel, so this must follow it.
    m_model->followSelection(m_view->selectionModel());
    // Parented to the view; it uses the dataset and the model built just above.
    m_view->setItemDelegate(new MembersDelegate(*m_dm.qMembers, *m_model, m_view));

    // Placed on the viewport at 8,8 and shown only while the model has no rows.
    m_emptyText = new QLabel(QStringLiteral("<No members to display>"), m_view->viewport());
    m_emptyText->setObjectName(QStringLiteral("lblMembersEmpty"));
    m_emptyText->move(8, 8);
    // Inserted or removed rows and model resets re-evaluate the empty text.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MembersTab::updateEmptyText);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &MembersTab::updateEmptyText);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &MembersTab::updateEmptyText);

    // A left click remembers the column for "Copy from this field".
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { rememberClickedColumn(index.column()); });
    // A right click on a cell also remembers its column; on an empty area the previous column
    // stays. The menu opens with copy and paste enabled.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        if (index.isValid())
            rememberClickedColumn(index.column());
        showPopup(m_view->viewport()->mapToGlobal(pos), true);
    });
    // The view's filter handles focus-in, the viewport's filter handles double clicks and the
    // corner button's filter opens the menu.
    m_view->installEventFilter(this);
    // Anywhere in the grid, rows or not.
    m_view->viewport()->installEventFilter(this);
    // The row indicator's header opens the menu without the cell commands.
    if (auto *corner = m_view->findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

void MembersTab::buildNavigator()
{
    using N = DatasetNavigator;
    // Navigator buttons for moving, inserting, deleting, posting, cancelling and refreshing
    // members.
    m_navigator = new DatasetNavigator(*m_dm.qMembers,
                                       N::Moves | N::Insert | N::Delete | N::Post | N::Cancel | N::Refresh, this);
    m_navigator->setObjectName(QStringLiteral("navMembers"));
    // The member rules check the right and ask before a member goes.
    m_navigator->setErrorHandler([](const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Members"));
    });
}

void MembersTab::buildPhotoPanel()
{
    m_photoPanel = new QGroupBox(QStringLiteral("Photo"), this);
    m_photoPanel->setObjectName(QStringLiteral("pnlPhoto"));
    auto *layout = new QVBoxLayout(m_photoPanel);
    layout->setContentsMargins(4, 4, 4, 4);
    m_photo = new QLabel(m_photoPanel);
    m_photo->setObjectName(QStringLiteral("imgPhoto"));
    m_photo->setAlignment(Qt::AlignCenter);
    // Fixed at 120 by 150 with scaled contents, so any photo is stretched to that box.
    m_photo->setFixedSize(120, 150);
    m_photo->setScaledContents(true);
    m_photo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_photo);
    layout->addStretch(1);
    // A right click on the photo opens the photo menu.
    connect(m_photo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { photoMenu(m_photo->mapToGlobal(pos)); });
}

void MembersTab::buildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("MembersPopupMenu"));
    using Slot = void (MembersTab::*)();
    // A null slot leaves the action unconnected here.
    auto add = [this](const char *name, const char *caption, Slot slot) {
        QAction *action = m_popup->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add("PopUpAddNewMember", "Add &New Member", &MembersTab::PopUpAddNewMemberClick);
    add("PopUpEditMember", "&Edit Member", &MembersTab::PopUpEditMemberClick);
    add("PopUpDeleteMember", "&Delete Member", &MembersTab::PopUpDeleteMemberClick);
    add("PopUpMoveMember", "&Move Member to another account", &MembersTab::PopUpMoveMemberClick);
    // Checkable so that its check mirrors the panel; photoSwitchChanged keeps it in step.
    m_photoAction = add("PopUpShowMemberPhoto", "Show Member Photo", nullptr);
    m_photoAction->setCheckable(true);
    connect(m_photoAction, &QAction::triggered, this, &MembersTab::PopUpShowMemberPhotoClick);
    m_popup->addSeparator();
    add("PopUpPrintBlankLetter", "Print Blank Letter", &MembersTab::PopUpPrintBlankLetterClick);
    m_popup->addSeparator();
    // Copy and paste actions are kept so that showPopup can disable them for one showing.
    m_copyAction = add("PopUpCopyFromField", "&Copy from this field", &MembersTab::PopUpCopyFromFieldClick);
    m_pasteAction = add("PopUpPasteIntoField", "&Paste into this field", nullptr);
    m_popup->addSeparator();
    add("PopUpEncryptionRepair", "Encryption Repair ", nullptr);
    m_popup->addSeparator();
    QAction *exit = add("PopUpExitMenu", "E&xit Menu", nullptr);
    connect(exit, &QAction::triggered, m_popup, &QMenu::close);
}

void MembersTab::showPopup(const QPoint &globalPos, bool copyAndPaste)
{
    // Disabled only for this showing: exec is modal, and both actions are re-enabled once it
    // returns.
    m_copyAction->setEnabled(copyAndPaste);
    m_pasteAction->setEnabled(copyAndPaste);
    m_popup->exec(globalPos);
    m_copyAction->setEnabled(true);
    m_pasteAction->setEnabled(true);
}

bool MembersTab::eventFilter(QObject *watched, QEvent *event)
{
    // Focus entering the grid posts pending account edits through checkBrowseMode. SilentAbort is
    // swallowed, other errors are shown under "Account", and the event still passes on.
    if (watched == m_view && event->type() == QEvent::FocusIn) {
        // Entering the members saves what was typed into the account.
        try {
            if (m_dm.qHousehold->isActive())
                m_dm.qHousehold->checkBrowseMode();
        } catch (const SilentAbort &) {
        } catch (const std::exception &e) {
            ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Account"));
        }
    } else if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click anywhere in the viewport quick-adds the account holder. It is consumed,
        // so the view does not start editing.
        grdMembersDblClick();
        return true;
    } else if (watched != m_view && qobject_cast<QAbstractButton *>(watched)
               && event->type() == QEvent::MouseButtonRelease) {
        showPopup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint(), false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MembersTab::rememberClickedColumn(int column)
{
    // Out-of-range columns are ignored, and the previous choice stays.
    if (column < 0 || column >= int(std::size(kColumns)))
        return;
    // Copy uses the field name rather than the index.
    FLastClickedColumn = column;
    FLastClickedColumnName = QLatin1String(kColumns[column].field);
}

void MembersTab::updateEmptyText()
{
    m_emptyText->setVisible(m_model->rowCount() == 0);
}

// ---- photo

QAction *MembersTab::mainPhotoSwitch() const
{
    // Null without a main window or without that menu item.
    return m_main ? m_main->menuItem(QStringLiteral("mnuShowMemberPhoto")) : nullptr;
}

void MembersTab::photoSwitchChanged(bool shown)
{
    m_photoPanel->setVisible(shown);
    m_photoAction->setChecked(shown);
}

void MembersTab::PopUpShowMemberPhotoClick()
{
    // Triggering the main switch toggles it, and its toggled connection calls photoSwitchChanged.
    // isVisibleTo(this) reads the panel's own state even while the tab itself is hidden.
    if (QAction *photo = mainPhotoSwitch())
        photo->trigger(); // the main window's switch; its toggle shows or hides the panel
    else
        photoSwitchChanged(!m_photoPanel->isVisibleTo(this));
}

void MembersTab::updatePhoto()
{
    const Dataset &m = *m_dm.qMembers;
    // PHOTO is read only for an open, non-empty dataset. A missing field, a null value or
    // undecodable bytes clear the picture.
    const DatasetField *photo = m.isActive() && !m.isEmpty() ? m.findField(QStringLiteral("PHOTO")) : nullptr;
    QImage image;
    if (photo && !photo->isNull())
        image.loadFromData(photo->asBytes());
    if (image.isNull())
        m_photo->clear();
    else
        m_photo->setPixmap(QPixmap::fromImage(image));
}

void MembersTab::setPhoto(const QByteArray &jpeg)
{
    Dataset &m = *m_dm.qMembers;
    // Does nothing without a current member.
    if (!m.isActive() || m.isEmpty())
        return;
    try {
        // Empty bytes clear the field; otherwise the bytes are stored and posted at once.
        m.edit();
        if (jpeg.isEmpty())
            m.field(QStringLiteral("PHOTO")).clear();
        else
            m.field(QStringLiteral("PHOTO")).setAsBytes(jpeg);
        m.post();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        // On an error the edit is cancelled, so the member is not left half-changed. A SilentAbort
        // shows nothing and cancels nothing.
        if (m.state() == Dataset::State::Edit)
            m.cancel();
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Photo"));
    }
    // Reloads from the dataset either way, so the label shows what was actually stored.
    updatePhoto();
}

void MembersTab::photoMenu(const QPoint &globalPos)
{
    // Pasted and loaded pictures are both stored as JPG bytes.
    auto jpegOf = [](const QImage &image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return bytes;
    };
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Copy"));
    QAction *paste = menu.addAction(QStringLiteral("Paste"));
    QAction *remove = menu.addAction(QStringLiteral("Delete"));
    QAction *load = menu.addAction(QStringLiteral("Load..."));
    // Copy and Delete need a picture on show; Paste needs an image on the clipboard.
    const bool hasPhoto = !m_photo->pixmap().isNull();
    copy->setEnabled(hasPhoto);
    remove->setEnabled(hasPhoto);
    paste->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasImage());
    QAction *chosen = menu.exec(globalPos);
    if (chosen == copy) {
        QApplication::clipboard()->setPixmap(m_photo->pixmap());
    } else if (chosen == paste) {
        const QImage image = QApplication::clipboard()->image();
        if (!image.isNull())
            setPhoto(jpegOf(image));
    } else if (chosen == remove) {
        // Empty bytes clear the stored photo.
        setPhoto({});
    } else if (chosen == load) {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Member Photo"), QString(),
                                                          QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp)"));
        QImage image;
        // A cancelled dialog or an unreadable file changes nothing.
        if (!file.isEmpty() && image.load(file))
            setPhoto(jpegOf(image));
    }
}

// ---- dataset

void MembersTab::datasetReset(Dataset &)
{
    // Each dataset callback, whether reset, row change or new current row, reloads the photo.
    updatePhoto();
}

void MembersTab::rowChanged(Dataset &, int)
{
    updatePhoto();
}

void MembersTab::currentChanged(Dataset &)
{
    updatePhoto();
}

qint64 MembersTab::accountKey() const
{
    const Dataset &h = *m_dm.qHousehold;
    // 0 when no account is open. A 0 key never equals a real destination key, which the move
    // checks for above 0.
    return h.isActive() && !h.isEmpty() ? h.field(QStringLiteral("PK_ID")).asInteger() : 0;
}

void MembersTab::restoreLayout()
{
    RestoreGridSettings(m_view);
}

void MembersTab::saveLayout()
{
    SaveGridSettings(m_view);
}

// ---- the member editor

void MembersTab::PopulateMemberDetails()
{
    // Does nothing unless an editor is open.
    if (!dlgFamilyMembers)
        return;
    try {
        dlgFamilyMembers->setDetails(MemberEditRules::PopulateMemberDetails(*m_dm.qMembers));
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Member Details"));
    }
}

void MembersTab::UpdateFamilyMemberTable(int mode)
{
    if (!dlgFamilyMembers)
        return;
    try {
        const QString accountLastName = m_dm.qHousehold->field(QStringLiteral("LASTNAME")).asString();
        // For an insert with a blank last name, the account's last name is filled in before
        // details() is read.
        if (mode == MemberEditRules::InsertMember && dlgFamilyMembers->edLastName->text().trimmed().isEmpty())
            dlgFamilyMembers->edLastName->setText(accountLastName);
        // Failures report that the member was not saved; a SilentAbort is silent.
        MemberEditRules::UpdateFamilyMemberTable(*m_dm.qMembers, dlgFamilyMembers->details(), mode, accountLastName);
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ZQXTaskDlg(QStringLiteral("The member was not saved: ") + exceptionText(e), mtError, tcbOk, QString(),
                   QStringLiteral("Member Details"));
    }
}

void MembersTab::PopUpAddNewMemberClick()
{
    // The dialog lives on the stack; dlgFamilyMembers points at it only while it exists.
    MemberEditorDialog dialog(window());
    dlgFamilyMembers = &dialog;
    CenterFormOnMainForm(&dialog);
    // Saved only after OK; Cancel discards everything typed.
    if (dialog.exec() == QDialog::Accepted)
        UpdateFamilyMemberTable(MemberEditRules::InsertMember);
}

void MembersTab::PopUpEditMemberClick()
{
    const Dataset &m = *m_dm.qMembers;
    // Without a current member, Edit behaves as Add.
    if (!m.isActive() || m.isEmpty()) {
        PopUpAddNewMemberClick();
        return;
    }
    MemberEditorDialog dialog(window());
    dlgFamilyMembers = &dialog;
    // dlgFamilyMembers must be set first, because PopulateMemberDetails returns early without it.
    PopulateMemberDetails();
    CenterFormOnMainForm(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        UpdateFamilyMemberTable(MemberEditRules::UpdateMember);
}

void MembersTab::PopUpDeleteMemberClick()
{
    MemberTabRules::ShowDeleteMemberAdvice();
}

// ---- quick add, copy, letter

void MembersTab::grdMembersDblClick()
{
    // The wait cursor is restored by Restore's destructor on every exit, including the early
    // return and a caught failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    try {
        const Dataset &h = *m_dm.qHousehold;
        // Without an open account there is nobody to add.
        if (!h.isActive() || h.isEmpty())
            return;
        // Adds a member from the account holder's first and last names.
        MemberTabRules::QuickAddMember(*m_dm.qMembers, h.field(QStringLiteral("FIRSTNAME")).asString(),
                                       h.field(QStringLiteral("LASTNAME")).asString());
    } catch (const std::exception &e) {
        // The quick add is a convenience: a failure leaves things as they were.
        WriteLog(QStringLiteral("Members: quick add failed: ") + exceptionText(e));
    }
}

void MembersTab::PopUpCopyFromFieldClick()
{
    // Nothing is copied before a column has been clicked.
    if (FLastClickedColumnName.isEmpty())
        return;
    QApplication::clipboard()->setText(MemberTabRules::CopyText(*m_dm.qMembers, FLastClickedColumnName));
}

void MembersTab::PopUpPrintBlankLetterClick()
{
    const Dataset &m = *m_dm.qMembers;
    if (!m.isActive() || m.isEmpty())
        return;
    try {
        // The letter uses the current user's producer code and the open account's key.
        MemberTabRules::PrintBlankLetter(m, grUser.ProducerCode, accountKey());
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Print Blank Letter"));
    }
}

// ---- moving a member

void MembersTab::PopUpMoveMemberClick()
{
    Dataset &m = *m_dm.qMembers;
    if (!m.isActive() || m.isEmpty())
        return;
    qint64 destination = 0;
    {
        // The lookup dialog is scoped so that it is destroyed before the move runs.
        ListLookupDialog dialog(m_dm.IBCConnection1, window());
        try {
            dialog.setWindowTitle(QStringLiteral("Select Destination Account"));
            dialog.qListLookup->setSql(MemberMove::DestinationAccountsSql());
            dialog.qListLookup->open();
            dialog.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
            dialog.rebuildColumns();
            dialog.DBGrid1->setColumnHidden(0, true);
            const int widths[] = {100, 100, 145, 120, 120, 120};
            // The first column is hidden and widths go to the next ones, as far as fieldCount
            // allows. With 5 fields, i runs 0..3 and sets columns 1..4.
            for (int i = 0; i < 6 && i + 1 < dialog.qListLookup->fieldCount(); ++i)
                dialog.DBGrid1->setColumnWidth(i + 1, widths[i]);
            dialog.fillSearchFields(true, QStringLiteral("LASTNAME"));
            dialog.resize(790, dialog.height());
            CenterFormOnMainForm(&dialog);
            // Cancel, or an empty list, ends without moving anything.
            if (dialog.exec() != QDialog::Accepted || dialog.qListLookup->isEmpty())
                return;
            destination = dialog.qListLookup->field(QStringLiteral("PK_ID")).asInteger();
        } catch (const std::exception &e) {
            ZQXTaskDlg(exceptionText(e), mtError, tcbOk, QString(), QStringLiteral("Select Destination Account"));
            return;
        }
    }
    const qint64 source = accountKey();
    // A missing destination, or the member's own account, ends here.
    if (destination <= 0 || destination == source)
        return;

    MemberMove::Request request;
    try {
        // Posts any pending edit of the member before its values are read.
        m.checkBrowseMode();
        request.memberKey = m.field(QStringLiteral("PK_ID")).asInteger();
        request.sourceAccountKey = source;
        request.destinationAccountKey = destination;
        request.firstName = m.field(QStringLiteral("FIRSTNAME")).asString();
        request.lastName = m.field(QStringLiteral("LASTNAME")).asString();
        request.documentFolder = getDocManPath();
        request.producerCode = grUser.ProducerCode;
        request.now = QDateTime::currentDateTime();
        MemberMove(m_dm.IBCConnection1).run(request);
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Members: move failed: ") + exceptionText(e));
        // The move may have partly happened, so the message asks the user to check.
        ZQXTaskDlg(QStringLiteral("An error occurred while trying to move this member, log, policy or document "
                                  "linked to him/her. You should see if the move actually took place."),
                   mtError, tcbOk, QString(), QStringLiteral("Action Required."));
    }
    // Refreshes even after a failure or a SilentAbort, because rows may already have moved.
    refreshAfterMove();
}

void MembersTab::refreshAfterMove()
{
    // Each active dataset is refreshed in turn; null or inactive ones are skipped. A failing
    // refresh is logged, and the rest still run.
    for (Dataset *ds : {m_dm.qMembers, m_dm.qVeh, m_dm.qAuto, m_dm.qLife, m_dm.qActLog, m_dm.qActLogShortList,
                        m_dm.qDocManList, m_dm.qPolSum}) {
        try {
            if (ds && ds->isActive())
                ds->refresh();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Members: not refreshed after the move: ") + exceptionText(e));
        }
    }
}

} // namespace zqx::accounts
