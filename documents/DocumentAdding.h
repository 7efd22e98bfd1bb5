#pragma once
#include "DocManFileNames.h"

#include <QString>
#include <QStringList>

// Adding a document to an account: by import, paste, drop or scan. Each way
// ends alike: a new name by the naming rule, the file copied into the
// document folder, one ZQXIMG row; the messages of each way are its own.
namespace zqx::documents {

class DocumentIndex;

enum class AddWay { Import, Paste, Drop, Scan };

// The extensions a way accepts (capitals, with the dot).
QStringList AcceptedExtensions(AddWay way);
// The extension stored for a source extension: capitals, trimmed; paste and
// drop store ".JPEG" as ".JPG", import keeps it.
QString StoredExtension(AddWay way, const QString &sourceExtension);
// "Imported", "Pasted", "Drag-Drop", "Scanned".
QString CaptionWord(AddWay way);

// Extension of a path from its last "." on, or empty.
QString ExtensionOf(const QString &path);

// Copies in blocks of 1 MiB into `target` (created or truncated). False on
// any failure.
bool CopyFileInBlocks(const QString &source, const QString &target);

// What an add needs of the running document manager.
struct AddContext
{
    QString folder;       // the document folder, ending with '/'
    qint64 accountKey = 0;
    QString accountName;
    bool captionFromFileName = false; // "Use Original File Name as Caption"
    QString originalName; // name without extension of the last added file
    DocManNameClock clock;            // the computer's clock when empty
};

struct AddOutcome
{
    qint64 pk = -1;      // the new row; -1 when nothing was added
    QString fileName;    // the new file's name in the folder
};

// The caption of a new row: the original name when the option is on, else
// the way's word, a blank and the date and time in the system's format.
QString NewDocumentCaption(AddWay way, const AddContext &context);

// Copies `source` into the folder under a new name and adds its row. The
// extension must be one the way accepts (callers check with their own
// messages). A copy that fails leaves no file behind and shows the way's
// message; a row that cannot be stored removes the copy again and shows
// the failure.
AddOutcome AddDocumentFile(DocumentIndex &index, AddContext &context, AddWay way, const QString &source);

// Import as the window's Import command runs it after the file dialog:
// the size question under 1,024 bytes, the accepted list, then the add.
AddOutcome ImportDocument(DocumentIndex &index, AddContext &context, const QString &source);

// Paste of a file from the clipboard. `hasText`: the clipboard holds text
// (that message wins); `source` empty when the clipboard has no file list.
AddOutcome PasteDocument(DocumentIndex &index, AddContext &context, bool hasText, const QString &source);

// Drop of one file onto the drop zone.
AddOutcome DropDocument(DocumentIndex &index, AddContext &context, const QString &source);

} // namespace zqx::documents
