/*
 * A dialog for editing a dataset's rows in a grid. setDataSource builds a DatasetModel over the
 * caller's dataset and columns and links it to the grid's selection. Keys on the grid insert and
 * delete rows, typing in the search box locates a row by SearchField, and a header click reopens
 * the dataset sorted by that column's field. OK posts pending changes through the ListEditorTarget
 * chosen by the button's Tag and, for vocabularies, calls refreshVocabularies. Data errors are
 * shown as messages rather than passed on.
 */
#include "core/ui/ListEditorDialog.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/ListEditorTarget.h"
#include "core/data/ListLookupSql.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx {

ListEditorDialog::ListEditorDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgListEditor"));
    setWindowTitle(QStringLiteral("List Editor"));
    resize(640, 480);

    Info = new QLabel(QStringLiteral("ADD:  Select any row, press the keyboard Insert key [Ins].\n"
                                     "CHANGE:  Select the row and edit in the usual maner.\n"
                                     "DELETE:  Select the row and press Ctrl+Delete."),
                      this);
    Info->setObjectName(QStringLiteral("Info"));
    lblSearch = new QLabel(QStringLiteral("Search:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    cxEdSearch = new QLineEdit(this);
    cxEdSearch->setObjectName(QStringLiteral("cxEdSearch"));
    lblSearch->setBuddy(cxEdSearch);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a cell start editing it.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setMinimumSectionSize(60);
    // The filter on the grid itself feeds eventFilter its key and focus events.
    DBGrid1->installEventFilter(this);

    btnOK = new QPushButton(QStringLiteral("&Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // -1 is the Tag unless a caller sets another; okClicked maps it to a target with
    // ListEditorTarget::forTag.
    btnOK->setProperty("Tag", -1);

    auto *search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(cxEdSearch, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Info);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    setTabOrder(cxEdSearch, DBGrid1);
    setTabOrder(DBGrid1, btnOK);

    connect(cxEdSearch, &QLineEdit::textChanged, this, &ListEditorDialog::searchChanged);
    connect(btnOK, &QPushButton::clicked, this, &ListEditorDialog::okClicked);
    // A header section is a model column; fieldIndex maps it to the dataset field whose name the
    // sort statement needs, and a negative index is ignored.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_model)
            return;
        const int index = m_model->fieldIndex(section);
        if (index >= 0)
            sortByField(m_dataset->field(index).name());
    });
}

ListEditorDialog::~ListEditorDialog()
{
    // The view lets go of the model before the dialog's children, the model among them, are
    // deleted.
    DBGrid1->setModel(nullptr);
}

void ListEditorDialog::setDataSource(Dataset *dataset, const QStringList &columns)
{
    // The view is detached before the old model is deleted; a null dataset leaves the grid without
    // a model.
    DBGrid1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_dataset = dataset;
    if (!dataset)
        return;
    m_model = new DatasetModel(*dataset, this);
    m_model->setColumns(columns);
    // Errors raised inside the model are shown as messages.
    m_model->setErrorHandler([](const std::exception &e) { ShowGenericErrorMessage(QString::fromUtf8(e.what()), {}); });
    DBGrid1->setModel(m_model);
    m_model->followSelection(DBGrid1->selectionModel());
    DBGrid1->resizeColumnsToContents();
}

void ListEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the program's own show, not one from the window system, centres the dialog.
    if (!event->spontaneous())
        CenterFormOnMainForm(this);
}

void ListEditorDialog::searchChanged(const QString &text)
{
    // Typing does nothing until a caller sets SearchField to a field present in an open dataset.
    if (SearchField.isEmpty() || !m_dataset || !m_dataset->isActive() || !m_dataset->findField(SearchField))
        return;
    try {
        // Example: typing "ab" moves to the first record whose field begins with "ab", "AB" or
        // "Ab".
        m_dataset->locate(SearchField, text, Dataset::LocateOptions(Dataset::CaseInsensitive | Dataset::PartialKey));
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
    }
}

void ListEditorDialog::sortByField(const QString &field)
{
    if (!m_dataset || !m_dataset->isActive())
        return;
    QStringList columns;
    QStringList text;
    for (int i = 0; i < m_dataset->fieldCount(); ++i) {
        const DatasetField &f = m_dataset->field(i);
        // Calculated fields are left out; string and memo fields are also listed as text for the
        // statement builder.
        if (f.isCalculated())
            continue;
        columns << f.name();
        if (f.kind() == DatasetField::Kind::String || f.kind() == DatasetField::Kind::Memo)
            text << f.name();
    }
    const QString sql = ListLookupSql::sortStatement(m_dataset->sql(), field, columns, text);
    try {
        // The dataset is closed before its SQL changes and reopened with the sorted statement; an
        // exception is shown and stops the sequence where it occurred.
        m_dataset->checkBrowseMode();
        m_dataset->close();
        m_dataset->setSql(sql);
        m_dataset->open();
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
    }
}

void ListEditorDialog::deleteCurrent()
{
    // A closed or empty dataset has nothing to delete, so no question is asked.
    if (!m_dataset || !m_dataset->isActive() || m_dataset->isEmpty())
        return;
    if (MyMessageDialog(QStringLiteral("Delete record?"), mtConfirmation, tcbOk | tcbCancel) != mrOk)
        return;
    try {
        m_dataset->deleteRecord();
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
    }
}

bool ListEditorDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && m_dataset && m_dataset->isActive()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only a bare Insert adds a row; returning true keeps the grid from also acting on the
            // key.
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
                try {
                    m_dataset->insert();
                } catch (const std::exception &e) {
                    ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
                }
                return true;
            }
            // Ctrl+Delete exactly; a plain Delete goes on to the grid.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
                deleteCurrent();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_dataset->state() == Dataset::State::Insert
                   && !m_dataset->isModified() && !DBGrid1->isAncestorOf(QApplication::focusWidget())) {
            // A row inserted and left untouched goes away when the grid is left.
            m_dataset->cancel();
        }
    }
    // Every other event, and these keys when the dataset is not open, go on as usual.
    return QDialog::eventFilter(watched, event);
}

void ListEditorDialog::okClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The Tag is read at click time, so a caller may set it at any point before OK.
    const ListEditorTarget target = ListEditorTarget::forTag(btnOK->property("Tag").toInt());
    try {
        target.postPending(m_dm);
        // processEvents lets queued events run before and after the refresh while the wait cursor
        // shows; an unset refreshVocabularies callback is skipped.
        if (target.vocabulary) {
            QApplication::processEvents();
            if (refreshVocabularies)
                refreshVocabularies();
            QApplication::processEvents();
        }
    } catch (const std::exception &e) {
        // The cursor is restored before the message box, and the dialog still closes as accepted
        // after an error.
        QApplication::restoreOverrideCursor();
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
        accept();
        return;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace zqx
