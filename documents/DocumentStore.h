#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// Where the scanned and imported documents of the accounts live, and how a new
// document file is named. The documents are plain files in one folder
// "DocMan" beside the database file; every part of the system that opens,
// renames or moves a document joins the folder of getDocManPath() and the
// file's IMAGENAME.
namespace zqx {

// Under "Data Connection": the mounted folder through which this workstation
// sees the database's folder on a server (for a hosted database in cloud
// mode: the folder under which the host's per-office folders are mounted).
// Not needed when the database is on this computer.
inline constexpr char DocManFolderSettingSection[] = "Data Connection";
inline constexpr char DocManFolderSettingName[] = "DocMan Folder";

// The text shown when the folder cannot be formed for a server database.
QString DocManPathUnresolvedText();

// The document folder for a database file path as the server reports it,
// ending with '/': beside the file for an embedded database and for
// "LOCALHOST" (any case); below the mounted folder for any other host; the
// CloudPath in cloud mode. Without a mounted folder where one is needed it
// shows DocManPathUnresolvedText (information) and gives an empty text.
QString DocManPathFor(const QString &databasePath, const QString &host, bool cloudMode,
                      const QString &mountedFolder);

// The same for the running session: the database's path from the server
// (MON$DATABASE of the data module's connection), Session.DBHost,
// Session.CloudMode and the mounted-folder setting.
QString getDocManPath();

// The document folder of a hosted database: the mounted folder, the name of
// the folder holding the database file (either delimiter), "DocMan", '/'.
// Throws zqx::Error for an empty database path.
QString CloudPath(const QString &databasePath, const QString &mountedFolder);

// Tests that files can be made where `testFilePath` names one: writes a fresh
// one-line temporary file in that folder and deletes it again (a file already
// at the path is never touched; a folder at the path is an error). Empty when
// the write succeeded; otherwise the
// explanation for the user, chosen by the error the system reported: a
// missing folder or a non-folder in the path, a refused permission (also a
// read-only file system), or any other error with its own text.
QString HasDocManPermission(const QString &testFilePath);

// The year of a document name, by its last two digits: "A" for 00 to "Z"
// for 25 (2000 to 2025), then the two digits themselves ("26" for 2026), as
// temporary policy numbers write it. Every year of a century has its own.
QString DocManYearCode(int year);

// The date-and-time code of a document name: year code, month letter ("B"
// January ... "M" December), day ("1"-"9", then "A" 10 ... "V" 31), hour
// ("0" for midnight, "A" 1 h ... "W" 23 h), minutes and seconds as two digits
// each and milliseconds as three. Every character is a letter or digit and
// two different times give two different codes.
QString DocManTimeCode(const QDateTime &time);

using DocManClock = std::function<QDateTime()>;

// A new document file name for the account: key + "_" + time code +
// extension (appended unchanged, dot included). The file is created, empty,
// in the folder, exclusively: a name that exists already (made by this or
// any other workstation) takes the clock's next time instead. The caller
// writes the document into that file. Throws zqx::Error when the file cannot
// be created for any other reason, or when the clock does not move on.
QString GetDocManFileName(const QString &folder, const QString &extension, const QString &accountKey,
                          const DocManClock &clock);
// Creates folder + accountKey + "_" + code + extension exclusively, asking
// `nextCode` for another code while the name is taken (or the same as the
// last one tried), and returns the name; throws when the file cannot be
// created or the codes stop changing for five seconds.
QString ClaimNewDocumentName(const QString &folder, const QString &extension, const QString &accountKey,
                             const std::function<QString()> &nextCode);
// For the current account (PK_ID of the data module's qHousehold) and the
// computer's clock.
QString GetDocManFileName(const QString &folder, const QString &extension);

} // namespace zqx
