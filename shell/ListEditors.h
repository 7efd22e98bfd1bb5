#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The agency's own vocabularies as the Edit menu opens them in the list
// editor: each list's number (which also files new drop-down values under
// their topic), its menu caption and place, what it reads and the audit text.
namespace zqx::shell {

struct ListEditorEntry
{
    int number = 0;
    const char *caption = "";  // the menu item's caption ("&" marks its key)
    const char *submenu = "";  // "" on the Edit menu, else the policy line's submenu
    const char *topic = "";    // Z_LISTS topic; "" for the lookup tables
    const char *dataset = "";  // the data module's dataset of a lookup table
    bool byValue = false;      // ordered by value (else as stored)
    const char *audit = "";
};

// Every list in menu order.
const QList<ListEditorEntry> &ListEditorEntries();
// The entry of a number; nullptr for an unknown number.
const ListEditorEntry *ListEditorEntryFor(int number);

// The statement that reads a drop-down list's rows; the topic goes in the
// parameter :TOPIC (never into the text).
QString VocabularyListSql(const ListEditorEntry &entry);

// "Edit " and the menu caption without its "&" marks.
QString ListEditorCaption(const QString &menuCaption);

// The instructions of the drop-down editors.
QString ListEditorInstructions();
// The endorsement editors' instructions: the full list, and one policy type.
QString FullEndorsementInstructions();
QString EndorsementTypeInstructions();

// The policy lines whose endorsement list the policy screens edit, and the
// number the list editor files their new rows by.
int EndorsementItemNumber(const QString &policyType);

} // namespace zqx::shell
