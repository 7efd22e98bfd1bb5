#pragma once
#include "correspondence/HandOffFiles.h"

#include <QString>
#include <QStringList>

class QTextDocument;

// Merging a letter template with one recipient: the template is rich text of
// our own (HTML) holding the place-holders {DATE}, {INTERNAL ADDRESS},
// {SUBJECT} and {BODY}. The word processor and the desktop route both merge
// through here, so a letter reads the same whichever way it leaves.
namespace zqx::correspondence {

// The address block and the body below it, one paragraph each: the entity
// name (always, even empty), first + " " + last, Address1, Address2 when not
// blank, city + ", " + state + two blanks + zip, an empty line, "Dear " +
// first name + ",", an empty line, then the body lines.
QStringList addressBlock(const MergeRecipient &recipient, const QStringList &bodyLines);

struct MergeValues
{
    QString date;               // "mmmm d, yyyy"
    QStringList internalAddress; // the address block (with the body), or empty
    QString subject;            // replaces {SUBJECT} when the template has it
    QStringList body;           // replaces {BODY} when the template has it
};

// Loads the template file into `document`; false with `error` set when it
// cannot be read.
bool loadTemplate(QTextDocument &document, const QString &path, QString *error = nullptr);
// Replaces the first of each place-holder. Line breaks inside a value (CR,
// LF or both) start new paragraphs.
void mergeLetter(QTextDocument &document, const MergeValues &values);

// The document as OpenDocument text or as PDF; false with `error` set.
bool saveOpenDocument(const QTextDocument &document, const QString &path, QString *error = nullptr);
bool savePdf(const QTextDocument &document, const QString &path, QString *error = nullptr);

} // namespace zqx::correspondence
