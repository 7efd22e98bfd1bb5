#pragma once
#include <QString>

class QWidget;

namespace zqx {

class DataModule;
class ListEditorDialog;
class MainWindow;

// The Edit menu's list items, the endorsement lists and the administration
// openers (auto makes and models, commission wizard, pay periods,
// receivables reconciliation).
namespace shell {

// Sets the list editor up for the list of that number (the grid, its
// columns, the caption from the menu caption, the instructions) and opens
// its dataset. Raises on a database error.
void PrepareListEditor(ListEditorDialog &editor, DataModule &dm, int number, const QString &menuCaption);

// The whole command: the right, the editor shown modally, then the audit row
// and the drop-down vocabularies read again. An error says so.
void OpenListEditor(DataModule &dm, QWidget *parent, int number, const QString &menuCaption);

// "Endorsement Lists": every policy type's endorsements.
void EditFullEndorsementList(DataModule &dm, QWidget *parent);
// One policy type's endorsements ("Auto", "Comm", "Boat", "Fire"); new rows
// take that type.
void EditEndorsementList(DataModule &dm, QWidget *parent, const QString &policyType, int itemNumber);

// Adds the items to the Edit and Admin menus and connects them.
void wireListEditors(DataModule &dm, MainWindow &form);

} // namespace shell
} // namespace zqx
