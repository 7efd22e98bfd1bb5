#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

class QTextDocument;

// The receiving side of the word-processor hand-off: what ZQX_WP makes of its
// six arguments and the files of its hand-off folder.
namespace zqx::correspondence {

struct WordProcessorLaunch
{
    QString templatePath;
    QString kindWord;   // "Standard", "MailMerge" or "Memo"
    QString accountKey;
    QString dataPath;
    QString dbHost;
    QString note;       // the activity-log note of a standard letter
    QString folder;     // the hand-off folder, with a trailing '/'
};

// The launch from the program's arguments (without the program name) and the
// hand-off folder ($ZQX_HANDOFF_DIR, else the per-user folder). False with
// `error` set when there are not six arguments or the kind is unknown.
bool parseLaunch(const QStringList &arguments, WordProcessorLaunch &launch, QString *error);

// Merges the letter into `document`: the template (or the one of the same
// name shipped beside the programs), today's date, the address block and
// body of a standard letter, the subject and body of a memo, one letter per
// recipient of a mail merge. False with `error` set when the template or the
// merge data cannot be read.
bool composeLetter(QTextDocument &document, const WordProcessorLaunch &launch, const QDate &today,
                   QString *error);

} // namespace zqx::correspondence
