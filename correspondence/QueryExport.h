#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The result grid's exports: what is left after the user's filter, in the
// grid's order, with the visible columns, as text (| or tab), CSV or a
// spreadsheet. The grid hands over a plain table, so the rules and their
// tests need no window.
namespace zqx::correspondence {

enum class ExportFormat { Text, Csv, Asc, Spreadsheet, Unknown };

// By the upper-cased extension: ".TXT", ".CSV", ".ASC", ".XLS" (and ".XLSX",
// which is what is written); anything else is Unknown.
ExportFormat exportFormatFor(const QString &fileName);

struct ExportTable
{
    QStringList captions;
    QList<QVariantList> rows;
};

// One value as the text formats write it (dates as m/d/yyyy, numbers as
// the database gave them).
QString exportText(const QVariant &value);
// A CSV field: in double quotes, inner quotes doubled; a text that a
// spreadsheet would read as a formula (=, +, -, @ first) gets a leading '.
QString csvField(const QVariant &value);

// Writes the file; false with `error` set when it cannot. The text formats
// start with the captions line; the spreadsheet has the captions as its
// first row, numbers as numbers and every text as a text (never a formula).
bool writeExport(const QString &path, ExportFormat format, const ExportTable &table, QString *error = nullptr);

// What the user is told after an export, by format.
struct ExportConfirmation
{
    QString text;
    bool question = false; // Yes/No: open the file now?
};
// `lenderWording`: the lender list's variant of the texts.
ExportConfirmation exportConfirmation(ExportFormat format, const QString &fileName, bool cloudMode,
                                      bool lenderWording = false);

inline constexpr char ExportFailedText[] =
    "The file could not be exported. If this problem continues, please contact your software vendor.";

} // namespace zqx::correspondence
