#pragma once
#include <QSize>
#include <QString>

#include <functional>

// What leaves the form editor: the printed page geometry, the page status
// texts, the document-manager copy of an exported form with its index row,
// and the activity-log and audit rows of a printed form. The drawing itself
// is the editor's; these rules need no window.
namespace zqx::forms {

class FormsDataModule;

// Where one form page lands on the paper, in inches: its printed width and
// height (grown by the fine adjustment) and the step from one page to the
// next.
struct OutputPage
{
    double widthInches = 0;
    double heightInches = 0;
    double pageLengthInches = 0;
};
OutputPage OutputPageGeometry(bool landscape, double fineAdjustment);

// The drawing size of one page before it is printed: 1262 x 990 in
// landscape, 990 x 1262 in portrait, 990 x 1631 for the long forms whose
// number holds "302"; divided by the print scale (halves rounded to even).
QSize PageDrawingSize(bool landscape, const QString &formNumber, double printScale);

// The signature's vertical offset in the preview of a form.
int GetSignatureOffset(const QString &formNumber);

// "Creating page " + the page's word ("one" to "nine", the number after
// that) + ".".
QString CreatingPageText(int page);

// The print scales the "EMF Scale Factor" index chooses (0 to 4); any other
// index keeps `current`.
double PrintScaleForIndex(int index, double current);

// The PDF file of a copy filed in the document manager, written by `write`
// into the file whose path it is given. The file name is claimed in the
// document folder first (never reusing another document's name), the PDF is
// written and checked, and only then is the index row added. Empty on
// success; otherwise what went wrong, and no index row points to a missing
// file.
struct DocManCopy
{
    QString formNumber;
    QString formName;
    QString fileName; // set on success: the name in the document folder
};
QString FileDocManCopy(FormsDataModule &dm, DocManCopy &copy, const std::function<bool(const QString &path)> &write);

// The "COPY MADE" text of a filed copy.
QString copyMadeText(const QString &formNumber);

// The PDF's document properties.
struct PdfProperties
{
    QString title, author, subject, keywords;
};
PdfProperties DocManCopyProperties(FormsDataModule &dm, const QString &formNumber, const QString &formName);

// The user's name as the producer list holds it (empty when unknown).
QString ProducerNameOf(FormsDataModule &dm);

// After a printed preview: the activity-log row "ACORD Form Printed" of the
// account ("Prepared <form name> (ACORD form <number>) for <insured>.").
// `entityName`, `firstName` and `lastName` are the account names the
// dashboard shows. False when the row could not be written.
bool LogFormPrinted(FormsDataModule &dm, const QString &entityName, const QString &firstName,
                    const QString &lastName);
// The audit row of a printed or e-mailed form.
bool LogFormPrintedAudit(FormsDataModule &dm);

// The e-mail of a form: subject and body, and the attachment's file name.
QString formMailSubject();
QString formMailBody();
QString formAttachmentName(FormsDataModule &dm, const QString &savedFileName);

} // namespace zqx::forms
