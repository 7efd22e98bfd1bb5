#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The files a letter leaves through: the body, the memo subject and the merge
// data that the word processor reads. Text files are UTF-8 with CR LF after
// every line, the last one included.
namespace zqx::correspondence {

// One recipient of the merge data, in the column order of its header.
struct MergeRecipient
{
    QString first, mid, last, salutation, address1, address2, city, state, zip, entity;
    QStringList values() const;
};

// "First","Mid","Last","Salutation","Address1","Address2","City","State","Zip","Entity"
QStringList mergeDataHeader();

// One line of comma-separated values, each in double quotes with inner quotes
// doubled, ended by CR LF. A line break inside a value stays inside its quotes,
// so a reader that follows the quotes keeps it one column.
QByteArray csvLine(const QStringList &values);
// The header and one line per recipient.
QByteArray mergeDataFile(const QList<MergeRecipient> &recipients);
// The values of every line after the header of a merge-data file (the reading
// side of csvLine: quoted values, doubled quotes, breaks inside quotes).
QList<QStringList> parseMergeData(const QByteArray &data);

// Each line followed by CR LF, as UTF-8.
QByteArray linesText(const QStringList &lines);
// Lines of a text written by linesText (CR LF or LF), without the last empty one.
QStringList textLines(const QByteArray &data);

// Writes `data` to `path` whole (a new file replaces the old one only when it
// is complete). False with `error` set when it cannot.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error = nullptr);

// File names inside a hand-off folder.
inline constexpr char BodyFileName[] = "Body.Txt";
inline constexpr char SubjectFileName[] = "Subject.txt";
inline constexpr char MergeDataFileName[] = "MMData.txt";
inline constexpr char MergeBodyFileName[] = "ZQXBody.rtf";
inline constexpr char DocumentFolderName[] = "Document";

// The environment variable that tells the word processor which hand-off folder
// is its own.
inline constexpr char HandOffFolderVariable[] = "ZQX_HANDOFF_DIR";

// The letter body of the next hand-off in the per-user folder (Body.Txt).
QString bodyFilePath();
// SaveIt: writes the lines as the letter body; shows "Unable to save the
// letter file." with the reason and returns false when it cannot.
bool SaveIt(const QStringList &lines);

// A new folder of its own for one hand-off, under the per-user folder's
// "HandOff" folder, readable by this user only; empty when it cannot be made.
// Each hand-off gets its own, so a second letter started before the word
// processor has read the first can never mix with it.
QString newHandOffFolder();

} // namespace zqx::correspondence
