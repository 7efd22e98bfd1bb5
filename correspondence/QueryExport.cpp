/*
 * Turns a plain table of captions and rows into a file in one of four formats, and builds the
 * message shown afterwards. exportFormatFor picks the format from the extension. writeExport sends
 * the pipe, comma and tab formats to writeText and the workbook to writeSpreadsheet, and
 * exportConfirmation gives the follow-up text. The text formats share exportText for each value,
 * and CSV adds csvField's quoting on top. Failures come back through the optional error pointer,
 * not as exceptions.
 */
#include "QueryExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace zqx::correspondence {

namespace {

// Only these types count as numbers. A number held as a string, such as "12" from a text column,
// is treated as text by both csvField and the spreadsheet.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Writes the captions line and then each row, every line ending in CR LF and encoded as UTF-8.
// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed export
// leaves any existing file at path as it was.
bool writeText(const QString &path, const QString &separator, bool quoted, const ExportTable &table, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    auto line = [&](const QList<QVariant> &values) {
        QStringList fields;
        for (const QVariant &v : values)
            fields << (quoted ? csvField(v) : exportText(v));
        file.write((fields.join(separator) + QStringLiteral("\r\n")).toUtf8());
    };
    // Captions become variants so the header gets the same quoting as the cells: in CSV a caption
    // such as "-Net" becomes "'-Net".
    QVariantList captions;
    for (const QString &c : table.captions)
        captions << c;
    line(captions);
    for (const QVariantList &row : table.rows)
        line(row);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeSpreadsheet(const QString &path, const ExportTable &table, QString *error)
{
    // encodeName gives the path in the local file-system encoding that the C library expects.
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(name.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("The spreadsheet could not be created.");
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "mm/dd/yyyy");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // Captions fill row 0 in bold, so data row r goes to sheet row r + 1.
    for (int c = 0; c < table.captions.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.captions.at(c).toUtf8().constData(), bold);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &row = table.rows.at(r);
        const lxw_row_t xr = lxw_row_t(r + 1);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row.at(c);
            const lxw_col_t xc = lxw_col_t(c);
            // A null value leaves the cell empty instead of writing 0 or an empty string.
            if (v.isNull())
                continue;
            if (isNumber(v)) {
                worksheet_write_number(sheet, xr, xc, v.toDouble(), nullptr);
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                // A QDate converts to midnight of that day, so both types share one path. The
                // format shows only mm/dd/yyyy.
                const QDateTime dt = v.toDateTime();
                lxw_datetime when{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                                  dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(sheet, xr, xc, &when, dateFormat);
            } else {
                // Always a text cell: a value beginning with "=" stays text.
                worksheet_write_string(sheet, xr, xc, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // The workbook is written to disk on close, so a path that cannot be written fails here with
    // the library's own message.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

} // namespace

// Case does not matter: "report.csv" and "REPORT.CSV" both give Csv. A name without an extension
// gives Unknown.
ExportFormat exportFormatFor(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("TXT"))
        return ExportFormat::Text;
    if (ext == QLatin1String("CSV"))
        return ExportFormat::Csv;
    if (ext == QLatin1String("ASC"))
        return ExportFormat::Asc;
    if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX"))
        return ExportFormat::Spreadsheet;
    return ExportFormat::Unknown;
}

// Dates have no leading zeros, so month 3, day 7 starts "3/7/". Date-times add a 12-hour clock
// with AM or PM. Anything else uses QVariant's own string conversion.
QString exportText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("M/d/yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return value.toString();
}

// Numbers are exempt from the apostrophe, so a numeric -5 stays "-5" while the text "-5" becomes
// "'-5". Quotes are doubled after the prefix is added: a"b is written as "a""b".
QString csvField(const QVariant &value)
{
    QString text = exportText(value);
    if (!isNumber(value) && !text.isEmpty()) {
        const QChar first = text.at(0);
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@'))
            text.prepend(QLatin1Char('\''));
    }
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Each text format has its own separator and quoting: Text uses | unquoted, Csv uses a comma with
// every field quoted, and Asc uses a tab unquoted.
bool writeExport(const QString &path, ExportFormat format, const ExportTable &table, QString *error)
{
    switch (format) {
    case ExportFormat::Text:
        return writeText(path, QStringLiteral("|"), false, table, error);
    case ExportFormat::Csv:
        return writeText(path, QStringLiteral(","), true, table, error);
    case ExportFormat::Asc:
        return writeText(path, QStringLiteral("\t"), false, table, error);
    case ExportFormat::Spreadsheet:
        return writeSpreadsheet(path, table, error);
    // Unknown falls through to the error below, and no file is written.
    case ExportFormat::Unknown:
        break;
    }
    if (error)
        *error = QStringLiteral("Use one of the file types .TXT, .CSV, .XLS or .ASC.");
    return false;
}

// A spreadsheet outside cloud mode, Text and Csv ask whether to open the file. Cloud-mode
// spreadsheets, Asc and Unknown get the plain saved message, with question left false.
ExportConfirmation exportConfirmation(ExportFormat format, const QString &fileName, bool cloudMode,
                                      bool lenderWording)
{
    const QString quoted = QLatin1Char('"') + fileName + QLatin1Char('"');
    ExportConfirmation c;
    switch (format) {
    case ExportFormat::Spreadsheet:
        if (!cloudMode) {
            c.question = true;
            c.text = QStringLiteral("The Excel spreadsheet was saved in ") + quoted + QStringLiteral(".\r\n")
                + QStringLiteral("If you have Microsoft Excel on this computer, you can open the spreadsheet now.")
                + QStringLiteral("\r\n\r\n")
                + (lenderWording ? QStringLiteral("Would you like to open it?")
                                 : QStringLiteral("Would you like to open it now?"));
            return c;
        }
        break;
    case ExportFormat::Text:
        c.question = true;
        c.text = QStringLiteral("The text file was saved as ") + quoted
            + QStringLiteral(".\r\nWould you like to open it now?");
        return c;
    case ExportFormat::Csv:
        c.question = true;
        c.text = (lenderWording ? QStringLiteral("The text file was saved as ")
                                : QStringLiteral("The \"CSV\" text file was saved as "))
            + quoted
            + QStringLiteral(". This file format is common to many spreadsheet programs. If you wish to use "
                             "Microsoft Excel you should select the .XLS format. If you use another spreadsheet, "
                             "this format will probably work.\r\n\r\nTry to open it now?");
        return c;
    case ExportFormat::Asc:
    case ExportFormat::Unknown:
        break;
    }
    c.text = QStringLiteral("The file was successfully saved as ") + quoted + QStringLiteral(".");
    return c;
}

} // namespace zqx::correspondence
