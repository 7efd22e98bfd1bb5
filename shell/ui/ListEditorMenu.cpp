/*
 * Sets up and runs the list editors reached from the Edit menu. A list number selects an entry
 * from the list-editor table. PrepareListEditor then configures a ListEditorDialog for it, either
 * as a lookup table with a hidden key column or as a one-column vocabulary read through the shared
 * qZList dataset. OpenListEditor wraps that with the global-admin check, the modal dialog, the
 * audit row and the drop-down refresh. The endorsement editors reuse qEndList, reloading it with
 * every row or with one policy type's rows before the dialog opens. wireListEditors adds one Edit
 * menu action per table entry and registers the makes-and-models handler on the main window.
 */
#include "ListEditorMenu.h"

#include "MainWindow.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/UserRights.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/Vocabularies.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListEditorDialog.h"
#include "policies/PolicyServices.h"
#include "shell/ListEditors.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace zqx::shell {

namespace {

// The instructions keep their carriage returns as line breaks on screen.
QString onScreen(QString text)
{
    // The string is taken by value, so only the copy is changed: "a\rb" comes back as "a\nb".
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Widths are applied from column `first` onward; the default of 1 skips the hidden key column, so
// {150, 100} sets columns 1 and 2.
void setWidths(ListEditorDialog &editor, const QList<int> &widths, int first = 1)
{
    for (int i = 0; i < widths.size(); ++i)
        editor.DBGrid1->setColumnWidth(first + i, widths.at(i));
}

// A lookup table's editor: the grid shows every column but the key.
void tableSetup(ListEditorDialog &editor, Dataset *ds, const QList<int> &widths, int windowWidth,
                const QString &firstTitle = {})
{
    // The dataset is opened only when it is not already active, so an open lookup is used as it
    // stands.
    if (!ds->isActive())
        ds->open();
    editor.setDataSource(ds);
    editor.DBGrid1->setColumnHidden(0, true);
    // An empty title leaves column 1 with the header the model already gives it.
    if (!firstTitle.isEmpty())
        editor.model()->setHeaderData(1, Qt::Horizontal, firstTitle);
    setWidths(editor, widths);
    // A width of 0 keeps the 410 set by PrepareListEditor; the zip code list passes 0.
    if (windowWidth > 0)
        editor.resize(windowWidth, editor.height());
    editor.Info->setText(onScreen(ListEditorInstructions()));
}

// Runs after the dialog closes, whatever the result. It writes the audit row under the user's
// producer code with account key 0, then calls CopyCboLists.
void afterEditor(DataModule &dm, const QString &auditText)
{
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"), auditText, 0);
    CopyCboLists();
}

} // namespace

void PrepareListEditor(ListEditorDialog &editor, DataModule &dm, int number, const QString &menuCaption)
{
    // Called directly with an unknown number, this throws; OpenListEditor checks the entry first
    // and returns quietly instead.
    const ListEditorEntry *entry = ListEditorEntryFor(number);
    if (!entry)
        throw std::runtime_error("There is no list of that number.");
    // The list number travels on the OK button's "Tag" property.
    editor.btnOK->setProperty("Tag", number);
    // These reset the search field and hide the search controls and row numbers; only list 7 turns
    // them back on below.
    editor.SearchField.clear();
    editor.DBGrid1->verticalHeader()->setVisible(false);
    editor.lblSearch->setVisible(false);
    editor.cxEdSearch->setVisible(false);
    editor.setWindowTitle(ListEditorCaption(menuCaption));
    editor.Info->setText(onScreen(ListEditorInstructions()));
    editor.resize(410, editor.height());

    // Numbers 7, 10, 11, 14 and 600 are lookup tables, each with its own dataset and widths. Every
    // other number falls through to the vocabulary setup below.
    switch (number) {
    case 7:
        // The lenders list is searched on LIENHOLDER and is the only one that shows row numbers.
        editor.SearchField = QStringLiteral("LIENHOLDER");
        editor.lblSearch->setVisible(true);
        editor.cxEdSearch->setVisible(true);
        editor.DBGrid1->verticalHeader()->setVisible(true);
        tableSetup(editor, dm.qLenders, {150, 100, 100, 100, 70, 110, 130}, 830);
        return;
    case 10:
        tableSetup(editor, dm.qPremFinCo, {150, 100, 100, 100, 70, 70, 130}, 800, QStringLiteral("Company Name"));
        return;
    case 11:
        tableSetup(editor, dm.qPropMan, {150, 100, 100, 100, 70, 70, 140}, 800, QStringLiteral("Company Name"));
        return;
    case 14:
        tableSetup(editor, dm.qZips, {75, 180, 50}, 0);
        return;
    case 600: {
        // The certificate-holder dataset is made writable, and it is refreshed when already open
        // so the grid shows current rows. When it is closed, tableSetup opens it.
        dm.qCertholders->setReadOnly(false);
        if (dm.qCertholders->isActive())
            dm.qCertholders->refresh();
        tableSetup(editor, dm.qCertholders, {150, 95, 95, 95, 95, 85, 85, 140}, 800);
        // Column 9 is hidden in addition to the key column that tableSetup hides.
        editor.DBGrid1->setColumnHidden(9, true);
        return;
    }
    default:
        break;
    }
    // A drop-down vocabulary: one column, the value.
    Dataset *list = dm.qZList;
    // qZList serves every vocabulary list, so it must be closed before its SQL, tag and TOPIC
    // parameter are replaced for this entry, then reopened.
    list->close();
    list->setProperty("Tag", number);
    list->setSql(VocabularyListSql(*entry));
    list->setParam(QStringLiteral("TOPIC"), QString::fromLatin1(entry->topic));
    list->open();
    // Only ITEM_VALUE is shown, so the value sits at column 0 and is sized to the 410 default less
    // 40, which is 370.
    editor.setDataSource(list, {QStringLiteral("ITEM_VALUE")});
    editor.model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Value"));
    editor.DBGrid1->setColumnWidth(0, 410 - 40);
    // List 800 alone allows selecting several rows and is given a height of 350.
    if (number == 800) {
        editor.DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
        editor.resize(editor.width(), 350);
    }
}

void OpenListEditor(DataModule &dm, QWidget *parent, int number, const QString &menuCaption)
{
    // The right is checked before the entry is looked up. An unknown number then returns without
    // any message.
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    const ListEditorEntry *entry = ListEditorEntryFor(number);
    if (!entry)
        return;
    // Errors from PrepareListEditor, such as a failed open, land in the catch below. afterEditor
    // runs however the dialog was closed.
    try {
        ListEditorDialog editor(dm, parent);
        PrepareListEditor(editor, dm, number, menuCaption);
        CenterFormOnMainForm(&editor);
        editor.exec();
        afterEditor(dm, QString::fromLatin1(entry->audit));
    } catch (const std::exception &e) {
        // Said, not swallowed: the list may not have been saved.
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("OpenListEditor"));
    }
}

namespace {

// Columns 0, 1 and 5 are hidden. Columns 2 to 4 take the three titles and widths[0..2] in order,
// so `widths` needs at least three values.
void endorsementColumns(ListEditorDialog &editor, Dataset &list, const QList<int> &widths)
{
    editor.setDataSource(&list);
    editor.DBGrid1->setColumnHidden(0, true);
    editor.DBGrid1->setColumnHidden(1, true);
    editor.DBGrid1->setColumnHidden(5, true);
    const QStringList titles = {QStringLiteral("End. #"), QStringLiteral("Endorsement Name"),
                                QStringLiteral("Edition Date")};
    for (int i = 0; i < titles.size(); ++i) {
        editor.model()->setHeaderData(2 + i, Qt::Horizontal, titles.at(i));
        editor.DBGrid1->setColumnWidth(2 + i, widths.at(i));
    }
    editor.lblSearch->setVisible(false);
    editor.cxEdSearch->setVisible(false);
    editor.resize(570, editor.height());
}

} // namespace

void EditFullEndorsementList(DataModule &dm, QWidget *parent)
{
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    try {
        Dataset &list = *dm.qEndList;
        list.close();
        // No WHERE clause: the full list loads every policy type's rows.
        list.setSql(QStringLiteral("SELECT * FROM EndorsementList"));
        list.open();
        ListEditorDialog editor(dm, parent);
        // Only the second part is upper-cased, giving "Edit ENDORSEMENT LIST.".
        editor.setWindowTitle(QStringLiteral("Edit ") + QStringLiteral("Endorsement List.").toUpper());
        endorsementColumns(editor, list, {64, 327, 120});
        editor.Info->setText(onScreen(FullEndorsementInstructions()));
        editor.Info->setWordWrap(true);
        CenterFormOnMainForm(&editor);
        editor.exec();
        // Each row of the full list keeps the type it has: the pending row
        // is posted here as it stands, not by the editor's OK (which would
        // give it one policy type).
        if (list.state() == Dataset::State::Insert || list.state() == Dataset::State::Edit)
            list.post();
        // The audit row is written after any pending row has been posted.
        LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"), QStringLiteral("Endorsement list."),
                       0);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("EditFullEndorsementList"));
    }
}

void EditEndorsementList(DataModule &dm, QWidget *parent, const QString &policyType, int itemNumber)
{
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    try {
        Dataset &list = *dm.qEndList;
        list.close();
        // The type is bound as the :POLICYTYPE parameter rather than placed into the SQL text.
        list.setSql(QStringLiteral("SELECT * FROM EndorsementList WHERE PolicyType = :POLICYTYPE"));
        list.setParam(QStringLiteral("POLICYTYPE"), policyType);
        list.open();
        ListEditorDialog editor(dm, parent);
        // The whole title is upper-cased: "Auto" gives "EDIT AUTO ENDORSEMENT LIST.".
        editor.setWindowTitle((QStringLiteral("Edit ") + policyType + QStringLiteral(" endorsement list.")).toUpper());
        // The caller's item number rides on the OK button's "Tag", as the list number does in
        // PrepareListEditor.
        editor.btnOK->setProperty("Tag", itemNumber);
        endorsementColumns(editor, list, {74, 354, 72});
        editor.Info->setText(onScreen(EndorsementTypeInstructions()));
        CenterFormOnMainForm(&editor);
        editor.exec();
        LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"),
                       policyType + QStringLiteral(" endorsement list."), 0);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("EditEndorsementList"));
    }
}

void wireListEditors(DataModule &dm, MainWindow &form)
{
    QMenu *edit = form.menu(QStringLiteral("Edit1"));
    QMenu *admin = form.menu(QStringLiteral("Admin1"));
    // Both menus must be found, or no item is added at all.
    if (!edit || !admin)
        return;
    // Plain pointers are copied into the lambdas, which outlive this call.
    MainWindow *main = &form;
    DataModule *module = &dm;
    edit->addSeparator();
    auto listItem = [main, module](QMenu *menu, const ListEditorEntry &e) {
        QAction *a = menu->addAction(QString::fromLatin1(e.caption));
        a->setObjectName(QStringLiteral("mnuList%1").arg(e.number));
        a->setProperty("Tag", e.number);
        // The number and caption are read back from the action when it fires, so the caption
        // passed on is the action's current text.
        QObject::connect(a, &QAction::triggered, main, [main, module, a] {
            OpenListEditor(*module, main, a->property("Tag").toInt(), a->text());
        });
    };
    QMenu *policyLists = nullptr;
    QMap<QString, QMenu *> lines;
    for (const ListEditorEntry &e : ListEditorEntries()) {
        // An entry with an empty submenu string goes straight into Edit.
        if (!*e.submenu) {
            listItem(edit, e);
            continue;
        }
        // "Policy Drop Down Lists" is created on the first entry that names a submenu, so it does
        // not appear when no entry names one.
        if (!policyLists) {
            policyLists = edit->addMenu(QStringLiteral("Policy &Drop Down Lists"));
            policyLists->setObjectName(QStringLiteral("mnuPolicyDropDownLists"));
        }
        // The reference into the map creates each named submenu once and reuses it for later
        // entries with the same name.
        QMenu *&line = lines[QString::fromLatin1(e.submenu)];
        if (!line)
            line = policyLists->addMenu(QString::fromLatin1(e.submenu));
        listItem(line, e);
    }
    QAction *endorsements = edit->addAction(QStringLiteral("Endorsement Lists"));
    endorsements->setObjectName(QStringLiteral("mnuEndorsementList1"));
    QObject::connect(endorsements, &QAction::triggered, main, [main, module] { EditFullEndorsementList(*module, main); });
    // The main window's makes-and-models action, if present, is also placed in Edit under a
    // shorter caption.
    if (QAction *makes = form.action(QStringLiteral("Action_Auto_EditMakesAndModels"))) {
        edit->addAction(makes);
        makes->setText(QStringLiteral("Auto Makes/Models"));
    }
    // Registered with the bGlobalAdmin right, so runAction checks that right before this handler
    // runs.
    form.setActionHandler(
        QStringLiteral("Action_Auto_EditMakesAndModels"),
        [] {
            try {
                // The editor writes its own audit row when it closes.
                policyServices().editAutoMakesAndModels();
            } catch (const std::exception &e) {
                ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("EditAutoMakes"));
            }
        },
        &UserRecord::bGlobalAdmin);
}

} // namespace zqx::shell
