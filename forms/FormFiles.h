#pragma once
#include <QString>

// Where the blank forms lie and how a form's file is found. The names come from
// the forms list file and from saved forms in the database; neither may lead
// outside the forms folder, so only a plain file name is ever looked up, and
// only inside that folder.
namespace zqx::forms {

// The folder of the blank forms, "XFDL" in the program folder, trailing '/'.
QString xfdlFolder(const QString &programDir);

// Forms withdrawn by the forms update are kept here, inside the forms folder,
// so saved forms of those numbers still open.
QString obsoleteFolderName();

// The file name of a blank form: the trimmed form number + ".XFDL".
QString blankFormFileName(const QString &formNumber);

// True for a name that names a file directly in a folder: not empty, no folder
// separator of either kind, not "." or "..", no control character.
bool isPlainFileName(const QString &name);

// The full path of the form file `fileName` in `folder` (then in its obsolete
// forms folder), the name compared without regard to case. Empty when the
// name is not a plain file name, when no such file exists, or when the file
// found resolves (through a link) to a place outside the folder.
QString findFormFile(const QString &folder, const QString &fileName);

} // namespace zqx::forms
