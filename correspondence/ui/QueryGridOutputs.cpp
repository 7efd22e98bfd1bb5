// The result grid's outputs: the printed report, labels, exports, mail
// merge, the text-message send list and the jumps to an account.
#include "LabelDialogs.h"
#include "PrintOutput.h"
#include "QueryGridWindow.h"

#include "correspondence/SmsSendList.h"
#include "QueryResultModel.h"

#include "correspondence/BuiltInQuery.h"
#include "correspondence/GridReport.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/MailingLabels.h"
#include "correspondence/SmsSendList.h"

#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"
#include "platform/DesktopLauncher.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

namespace zqx::correspondence::ui {

// Previews a report of exactly what the grid shows. visibleTable supplies only the unhidden
// columns, in header order, and only the rows that pass the filter, in grouping order. The window
// title serves as both the report caption and the preview's document name, and today's date is
// passed to the painter.
void QueryGridWindow::printReport()
{
    const ExportTable table = visibleTable();
    const QString title = windowTitle();
    const QString printTitle = m_hooks.productTitle + QStringLiteral(" Query Report");
    printOutput().preview(this, title, [&](QPagedPaintDevice &device) {
        return paintGridReport(device, title, printTitle, table, QDate::currentDate());
    });
}

void QueryGridWindow::printLabels()
{
    // Hidden columns are counted as all fields minus the visible ones. For example, 12 fields with
    // 10 shown gives 2, which for query 504 picks the plural wording below. Any nonzero count asks
    // the user before printing goes on.
    const int hidden = int(m_table.fieldNames.size() - visibleColumns().size());
    if (hidden != 0) {
        QString text;
        if (m_queryId == 504 && hidden == 1)
            text = QStringLiteral("You have hidden a column. When printing labels, the \"Code\" column is the only "
                                  "one that can be safely hidden, and then only to remove the day.year numbers from "
                                  "the top right corner.\r\n\r\nCancel now if you need to unhide columns.");
        else if (m_queryId == 504)
            text = QStringLiteral("You have hidden %1 columns. When printing labels, the \"Code\" column is the only "
                                  "one that can be safely hidden, and then only to remove the day.year numbers from "
                                  "the top right corner.\r\n\r\nCancel now if you need to unhide columns.")
                       .arg(hidden);
        else
            text = QStringLiteral("Columns should not be hidden when printing labels. The labels may be incorrect. "
                                  "\r\n\r\nCancel now if you need to unhide columns. Click OK to continue.");
        // Anything but OK, including Cancel, abandons printing. OK prints with the columns as they
        // are.
        if (ZQXTaskDlg(text, mtError, tcbOk | tcbCancel, QString(), QStringLiteral("IMPORTANT LABEL INFO.")) != mrOk)
            return;
    }
    const ExportTable table = visibleTable();
    // The work file is deleted before it is written. done() deletes it again when the window
    // closes.
    const QString work = QDir(paths::userDataDir()).filePath(QStringLiteral("ZQXLabels.txt"));
    QFile::remove(work);
    QString error;
    // Labels make a round trip through a file. The visible table is written out and then read back
    // as records keyed by the raw captions of the visible columns, not the headerText forms that
    // visibleTable uses.
    if (!writeLabelWorkFile(work, table, &error)) {
        ZQXTaskDlg(QString::fromLatin1(ExportFailedText) + QStringLiteral("\r\n\r\n") + error, mtError, tcbOk);
        return;
    }
    QStringList fieldNames;
    for (int c : visibleColumns())
        fieldNames << m_table.captions.value(c);
    const QList<LabelRecord> records = readLabelWorkFile(work, fieldNames);
    // The sheet and the traversal order come from stored preferences. Each record becomes a
    // six-line address block, with a flag that is true only for query 504. layoutLabels then
    // places the blocks on the sheet's pages.
    const LabelSheet sheet = labelSheet(storedLabelSheetType());
    QList<std::array<QString, 6>> blocks;
    for (const LabelRecord &r : records)
        blocks << labelAddressBlock(r, sheet, m_queryId == 504);
    const QList<PlacedText> placed = layoutLabels(blocks, sheet, labelTraversal(storedLabelTraversal()));
    printOutput().preview(this, sheet.documentName, [&](QPagedPaintDevice &device) {
        return paintLabelPages(device, placed, QStringLiteral("Tahoma"), 10);
    });
}

bool QueryGridWindow::exportTo(const QString &fileName)
{
    // The format is chosen from the file name's extension. An unknown extension reports the
    // accepted ones and returns false without writing anything.
    const ExportFormat format = exportFormatFor(fileName);
    if (format == ExportFormat::Unknown) {
        ZQXTaskDlg(QStringLiteral("Nothing was exported: the file name must end in .TXT, .CSV, .XLS or .ASC."),
                   mtInformation, tcbOk);
        return false;
    }
    QString error;
    // Only the visible columns and shown rows are written.
    if (!writeExport(fileName, format, visibleTable(), &error)) {
        ZQXTaskDlg(QString::fromLatin1(ExportFailedText), mtError, tcbOk);
        return false;
    }
    // exportConfirmation decides, from the format, the name and cloud mode, whether to just inform
    // or to offer to open the file. When question is false a plain notice is shown and the export
    // counts as done.
    const ExportConfirmation confirm = exportConfirmation(format, fileName, m_hooks.cloudMode);
    if (!confirm.question) {
        ZQXTaskDlg(confirm.text, mtInformation, tcbOk);
        return true;
    }
    // Opening is tried only after Yes. A nonzero result from openFile reports a failure, with
    // wording specific to spreadsheets. Either way the export itself returns true.
    if (ZQXTaskDlg(confirm.text, mtConfirmation, tcbYes | tcbNo) == mrYes
        && platform::DesktopLauncher::openFile(fileName) != 0)
        ZQXTaskDlg(format == ExportFormat::Spreadsheet ? QStringLiteral("Unable to open Microsoft Excel.")
                                                       : QStringLiteral("Unable to open the file."),
                   mtInformation, tcbOk);
    return true;
}

void QueryGridWindow::exportFile()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Text File (*.TXT)"), QStringLiteral("Comma Separated Values (*.CSV)"),
                           QStringLiteral("Microsoft Excel (*.XLSX *.XLS)"),
                           QStringLiteral("Tab Delimited ASCII (*.ASC)")});
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.selectFile(QStringLiteral("ZQX_Export.TXT"));
    // The four name filters and the extensions list are index-aligned. Choosing filter i sets the
    // default suffix to extensions[i] and renames the chosen file, keeping its base name. For
    // example, switching to CSV with "Report.TXT" selected gives "Report.CSV". The spreadsheet
    // filter defaults to XLSX.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        static const QStringList extensions{QStringLiteral("TXT"), QStringLiteral("CSV"), QStringLiteral("XLSX"),
                                            QStringLiteral("ASC")};
        const int i = int(dialog.nameFilters().indexOf(filter));
        if (i < 0)
            return;
        dialog.setDefaultSuffix(extensions.at(i));
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + QLatin1Char('.') + extensions.at(i));
    });
    // Cancelling, or accepting with no file, does nothing. exportTo reports its own outcome, so
    // its result is not used here.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    exportTo(dialog.selectedFiles().first());
}

void QueryGridWindow::mailMerge()
{
    // The merge body file is removed first. The data file is then written as CSV: a caption line,
    // then one line per shown row, with each value passed through exportText.
    const QString shared = paths::userDataDir();
    QFile::remove(shared + QLatin1String(MergeBodyFileName));
    const ExportTable table = visibleTable();
    QByteArray data = csvLine(table.captions);
    for (const QVariantList &row : table.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << exportText(v);
        data += csvLine(values);
    }
    QString error;
    if (!writeWholeFile(shared + QLatin1String(MergeDataFileName), data, &error)) {
        ZQXTaskDlg(QStringLiteral("An error was encountered while attempting the mail merge. The Error "
                                  "was:\r\n\r\n")
                       + error,
                   mtError, tcbOk);
        return;
    }
    // The word-processor hook runs only after the data file was written, and only when a hook is
    // set.
    if (m_hooks.mailMerge)
        m_hooks.mailMerge();
}

void QueryGridWindow::textMessages()
{
    // Without the text-messages right, the permission-denied helper is shown and no send list is
    // written.
    if (!m_hooks.textMessagesRight) {
        taskHelperHooks().PermissionDenied();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each role's column starts at -1 and is set by matching the trimmed, upper-cased caption. If
    // two captions match one role, the later column wins. A role left at -1 reads as an empty
    // string through the at lambda.
    int first = -1, last = -1, cell = -1, type = -1, phone = -1, member = -1;
    for (int c = 0; c < m_table.captions.size(); ++c) {
        const QString name = m_table.captions.at(c).trimmed().toUpper();
        if (name == QLatin1String("FIRST") || name == QLatin1String("MEMBER FIRST"))
            first = c;
        else if (name == QLatin1String("LAST") || name == QLatin1String("MEMBER LAST"))
            last = c;
        else if (name == QLatin1String("CELLPHONE"))
            cell = c;
        else if (name == QLatin1String("PHN TYPE") || name == QLatin1String("PHN TYP"))
            type = c;
        else if (name == QLatin1String("PHONE"))
            phone = c;
        else if (name == QLatin1String("MMBR ID"))
            member = c;
    }
    QList<SmsRecipient> recipients;
    bool skipped = false;
    // Recipients come from the shown rows, in grid order. The number is the Cellphone column
    // unless the phone-type column says CELLPHONE (in any case), in which case Phone is used. For
    // example, type "cellphone" with phone "555" yields "555" even when Cellphone is blank.
    for (int r : shownSourceRows()) {
        const QVariantList &row = m_table.rows.at(r);
        auto at = [&](int c) { return c < 0 ? QString() : exportText(row.value(c)).trimmed(); };
        QString number = at(cell);
        if (at(type).toUpper() == QLatin1String("CELLPHONE"))
            number = at(phone);
        const QString key = at(member);
        // Opted-out and deceased members are never texted, whatever the grid shows.
        const bool allowed = key.isEmpty() || !m_hooks.mayText || m_hooks.mayText(key.toLongLong());
        // A row passes when it has no member id or there is no mayText hook; otherwise the id,
        // read as a 64-bit number, must pass mayText. Rows with no number, or refused ones, are
        // dropped, and the skipped flag is handed to the hook.
        if (number.isEmpty() || !allowed) {
            skipped = true;
            continue;
        }
        recipients.append({at(first) + QLatin1Char(' ') + at(last), number, key});
    }
    // writeSendList reports failure by throwing. The wait cursor is restored on both paths because
    // override cursors stack.
    try {
        writeSendList(recipients);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (m_hooks.textMessages)
        m_hooks.textMessages(sendListPath(), skipped);
}

void QueryGridWindow::chooseLabelType()
{
    // Both preference dialogs are modal, and their results are not used here.
    LabelPickerDialog picker(this);
    CenterFormOnMainForm(&picker);
    picker.exec();
}

void QueryGridWindow::chooseTraversal()
{
    LabelTraversalDialog dialog(this);
    CenterFormOnMainForm(&dialog);
    dialog.exec();
}

bool QueryGridWindow::navigateToSelectedAccount()
{
    // A jump needs an "Accnt. No." column, a current row and a jump hook. If any is missing it
    // returns false, so neither jump button closes the window. The current row is a position in
    // shownSourceRows, which maps it to a table row in both the flat and the grouped view.
    const int accountColumn = m_table.fieldIndex(QStringLiteral("Accnt. No."));
    const int row = currentRow();
    if (m_table.rows.isEmpty() || accountColumn < 0 || row < 0 || !m_hooks.jumpToAccount)
        return false;
    const int source = shownSourceRows().at(row);
    const QVariantList &values = m_table.rows.at(source);
    QString polNum;
    // PolNum is passed only when the table has a "Total Vehicle Premium" column. If PolNum itself
    // is absent, value() at an out-of-range index gives an empty string.
    if (m_table.fieldIndex(QStringLiteral("Total Vehicle Premium")) >= 0)
        polNum = values.value(m_table.fieldIndex(QStringLiteral("PolNum"))).toString();
    // Any exception from the hook counts as a failed jump.
    try {
        return m_hooks.jumpToAccount(values.value(accountColumn).toLongLong(), polNum);
    } catch (...) {
        return false;
    }
}

void QueryGridWindow::jumpAndReturn()
{
    // The hide result is one that done() never deletes the window for, so the grid can be shown
    // again as it was left.
    if (navigateToSelectedAccount())
        done(kQueryGridHideResult);
}

void QueryGridWindow::jumpAndClose()
{
    if (!navigateToSelectedAccount())
        return;
    // Jump & Close forgets the last query id in both places before closing with the free result,
    // matching the tooltip's note that Ctrl+Q does not return here.
    queryState().lastQueryId = -1;
    TaskGlobals.LastQueryID = -1;
    done(kQueryGridFreeResult);
}

} // namespace zqx::correspondence::ui
