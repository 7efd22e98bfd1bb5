/*
 * Dialog for editing the agency's list of auto makes and models in a grid, plus free functions for
 * that editor and for the coverage-limit profiles. The grid's DatasetModel reads and writes
 * dm.qMakeModel4Editing directly. AutoReferenceLists opens that list in the constructor and closes
 * it once in done(), and m_ready gates every later list operation. Typing a make locates it and
 * enables the model box; typing a model locates the make and model together. An event filter on
 * the grid turns Insert into addRow and Ctrl+Delete into a confirmed deleteRow. The free functions
 * each build a dialog on the stack, run it modally and act on the outcome.
 */
#include "policies/ui/AutoMakesDialog.h"

#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListEditorDialog.h"
#include "core/ui/ListLookupDialog.h"
#include "policies/AutoReferenceLists.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx {

// m_lists is built in the initializer list, so openMakeModelList can already run in the
// constructor body.
AutoMakesDialog::AutoMakesDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_lists(std::make_unique<AutoReferenceLists>(dm))
{
    setObjectName(QStringLiteral("dlgEditAutoMakes"));
    setWindowTitle(QStringLiteral("Edit Auto Makes & Models"));
    // The result is kept even when it is false. The caller checks isReady before showing the
    // dialog, and the locate, add and delete handlers skip list work.
    m_ready = m_lists->openMakeModelList();

    auto *layout = new QVBoxLayout(this);
    auto *instructions = new QLabel(QStringLiteral("To Edit, locate the make & model, and edit as usual.\n"
                                                   "You can add anywhere. Records are always sorted by Make and Model."),
                                    this);
    instructions->setObjectName(QStringLiteral("lblInstructions"));
    layout->addWidget(instructions);

    auto *locate = new QHBoxLayout();
    auto *lblMake = new QLabel(QStringLiteral("Locate Make:"), this);
    edLocateMake = new QLineEdit(this);
    edLocateMake->setObjectName(QStringLiteral("edLocateMake"));
    edLocateMake->setMaxLength(20);
    lblMake->setBuddy(edLocateMake);
    lblLocateModel = new QLabel(QStringLiteral("Locate Model:"), this);
    lblLocateModel->setObjectName(QStringLiteral("lblLocateModel"));
    edLocateModel = new QLineEdit(this);
    edLocateModel->setObjectName(QStringLiteral("edLocateModel"));
    edLocateModel->setMaxLength(20);
    lblLocateModel->setBuddy(edLocateModel);
    // Model search starts disabled; makeTyped enables it once the make box holds text.
    lblLocateModel->setEnabled(false);
    edLocateModel->setEnabled(false);
    locate->addWidget(lblMake);
    locate->addWidget(edLocateMake);
    locate->addSpacing(12);
    locate->addWidget(lblLocateModel);
    locate->addWidget(edLocateModel);
    layout->addLayout(locate);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid shows only MAKE and MODEL, read straight from the editing dataset.
    m_model = new DatasetModel(*dm.qMakeModel4Editing, this);
    m_model->setColumns({QStringLiteral("MAKE"), QStringLiteral("MODEL")});
    // Errors thrown inside the model are shown as error messages instead of leaving the model.
    m_model->setErrorHandler([](const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
    });
    DBGrid1->setModel(m_model);
    m_model->followSelection(DBGrid1->selectionModel());
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 200);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // The filter lets the Insert and Ctrl+Delete keys reach addRow and deleteRow before the grid
    // handles them.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    btnAddRow = new QPushButton(QStringLiteral("Click here to add a new Make and/or Model"), this);
    btnAddRow->setObjectName(QStringLiteral("btnAddRow"));
    btnAddRow->setFlat(true);
    btnAddRow->setToolTip(QStringLiteral("Add new Make and/or Model"));
    layout->addWidget(btnAddRow);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // textEdited fires only for user typing, not for setText, so filling the boxes from code
    // triggers no locate.
    connect(edLocateMake, &QLineEdit::textEdited, this, &AutoMakesDialog::makeTyped);
    connect(edLocateModel, &QLineEdit::textEdited, this, &AutoMakesDialog::modelTyped);
    connect(btnAddRow, &QPushButton::clicked, this, &AutoMakesDialog::addRow);
    // Close accepts the dialog, so the commit and list closing in done() run.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(edLocateMake, edLocateModel);
    setTabOrder(edLocateModel, DBGrid1);
    setTabOrder(DBGrid1, btnAddRow);
    setTabOrder(btnAddRow, btnClose);
    resize(520, 560);
}

AutoMakesDialog::~AutoMakesDialog() = default;

void AutoMakesDialog::makeTyped(const QString &text)
{
    // Clearing the make disables the model box again, and no locate runs on empty text.
    const bool any = !text.isEmpty();
    lblLocateModel->setEnabled(any);
    edLocateModel->setEnabled(any);
    if (any && m_ready)
        m_lists->locateMake(text);
}

void AutoMakesDialog::modelTyped(const QString &text)
{
    // Both boxes' texts are passed, so the model is searched within the typed make.
    if (!text.isEmpty() && m_ready)
        m_lists->locateMakeModel(edLocateMake->text(), text);
}

void AutoMakesDialog::addRow()
{
    if (!m_ready)
        return;
    try {
        // After append, the grid's current index is moved to the new row and an editor opens on
        // its first column (MAKE), so the user can type at once.
        m_dm.qMakeModel4Editing->append();
        DBGrid1->setFocus();
        DBGrid1->setCurrentIndex(m_model->index(m_dm.qMakeModel4Editing->currentRow(), 0));
        DBGrid1->edit(DBGrid1->currentIndex());
    } catch (const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
    }
}

void AutoMakesDialog::deleteRow()
{
    Dataset &list = *m_dm.qMakeModel4Editing;
    // With an empty list there is nothing to delete, and the record is removed only after the user
    // confirms with OK.
    if (!m_ready || list.isEmpty())
        return;
    if (MyMessageDialog(QStringLiteral("Delete record?"), mtConfirmation, tcbOk | tcbCancel) != mrOk)
        return;
    try {
        list.deleteRecord();
    } catch (const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
    }
}

bool AutoMakesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Insert counts only with no modifier, and Delete only with exactly Control. Handled keys
        // return true so the grid does not process them too.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            addRow();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            deleteRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AutoMakesDialog::done(int result)
{
    // done() can be reached more than once (Close, Escape, window close). m_closed makes the
    // commit and the list closing run only on the first call.
    if (!m_closed) {
        m_closed = true;
        // Leaving the current cell commits an open cell editor to the row.
        DBGrid1->setCurrentIndex(QModelIndex());
        // The list is closed only if it was opened.
        if (m_ready)
            m_lists->closeMakeModelList();
    }
    QDialog::done(result);
}

void EditAutoMakesAndModels(DataModule &dm, QWidget *parent)
{
    AutoMakesDialog dialog(dm, parent);
    // When the list cannot be read, the dialog is not shown, but the history row below is still
    // written.
    if (dialog.isReady()) {
        CenterFormOnMainForm(&dialog);
        dialog.exec();
    }
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"),
                   QStringLiteral("Auto makes and models ."), 0);
}

bool ApplyCoverageProfile(DataModule &dm, QWidget *parent)
{
    ListLookupDialog lookup(dm.IBCConnection1, parent);
    lookup.setWindowTitle(QStringLiteral("Select Default Coverage"));
    // The lookup's query comes from AutoReferenceLists; every column after the first is hidden
    // below.
    lookup.qListLookup->setSql(AutoReferenceLists::profileLookupSql());
    lookup.qListLookup->open();
    lookup.rebuildColumns();
    // Column 0 stays visible at 200 pixels and is the one searched through NAME.
    for (int c = 1; c < lookup.qListLookup->fieldCount(); ++c)
        lookup.DBGrid1->setColumnHidden(c, true);
    lookup.DBGrid1->setColumnWidth(0, 200);
    lookup.fillSearchFields(false, QStringLiteral("NAME"));
    lookup.resize(300, lookup.height());
    CenterFormOnMainForm(&lookup);
    // Cancelling, or accepting an empty lookup, applies nothing and returns false.
    if (lookup.exec() != QDialog::Accepted || lookup.qListLookup->isEmpty())
        return false;
    // Every field of the chosen lookup row is copied into a map keyed by field name, and that map
    // is what applyCoverageProfile receives.
    QVariantMap profile;
    for (const QString &name : lookup.qListLookup->fieldNames())
        profile.insert(name, lookup.qListLookup->field(name).value());
    try {
        AutoReferenceLists(dm).applyCoverageProfile(profile);
    } catch (const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
        return false;
    }
    return true;
}

void EditCoverageProfiles(DataModule &dm, QWidget *parent)
{
    // Users without the right get no editor and no message.
    if (!AutoReferenceLists::mayEditCoverageProfiles())
        return;
    AutoReferenceLists lists(dm);
    std::unique_ptr<Dataset> profiles;
    // If the profiles cannot be opened, the error is shown and the editor never appears.
    try {
        profiles = lists.openCoverageProfiles();
    } catch (const std::exception &error) {
        ZQXShowMessage(QString::fromUtf8(error.what()), mtError);
        return;
    }
    {
        ListEditorDialog editor(dm, parent);
        editor.setWindowTitle(QStringLiteral("Default Limits"));
        editor.Info->setText(QStringLiteral("Enter items by selecting any of the rows below, then press Insert on "
                                            "your keyboard. To delete one, select it and press Ctrl-Delete. To alter "
                                            "one, select it and edit it as usual."));
        // NAME comes first, followed by the first element of each profile column pair, in the
        // order profileColumns gives.
        QStringList columns{QStringLiteral("NAME")};
        for (const auto &column : AutoReferenceLists::profileColumns())
            columns.append(column.first);
        editor.setDataSource(profiles.get(), columns);
        editor.resize(760, editor.height());
        CenterFormOnMainForm(&editor);
        editor.exec();
    }
    // This runs however the editor was closed, as long as the profiles opened.
    lists.finishCoverageProfiles(*profiles);
}

} // namespace zqx
