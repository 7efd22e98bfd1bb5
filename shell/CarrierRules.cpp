/*
 * Carrier maintenance against the database: renaming a carrier in the carrier list and in the
 * policy detail tables, adding carriers, showing and storing carrier-login passwords, exporting
 * carrier lists to text or spreadsheet files, and mapping unrecognized carrier names in policies
 * to known ones. Each statement goes through prepared and run, which turn any driver failure into
 * a DatasetError. Changes that touch several tables run in one ScopedTransaction, and its commit
 * is reached only after every update has succeeded. The text helpers build the questions and
 * notices for these operations, with singular or plural wording.
 */
#include "CarrierRules.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/DatasetField.h"
#include "accounts/MemberRules.h"
#include "browser/CarrierLoginPassword.h"
#include "core/db/ScopedTransaction.h"
#include "core/app/Symcript.h"
#include "core/app/Utils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <xlsxwriter.h>

namespace zqx::carriers {

namespace {

// The connection is looked up without being opened, so it must already be open by the caller.
QSqlQuery prepared(const QString &connectionName, const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    if (!query.prepare(sql))
        throw DatasetError(QStringLiteral("The statement could not be prepared."), query.lastError().text());
    return query;
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        throw DatasetError(QStringLiteral("The database refused the change."), query.lastError().text());
}

// Changes every row where the column holds the old name. For example, table DETA and column
// CARRIER give "UPDATE DETA SET CARRIER = :NEWNAME WHERE CARRIER = :OLDNAME". A count the driver
// reports as unknown (-1) is returned as 0.
int updateCarrierColumn(const QString &connectionName, const QString &table, const QString &column,
                        const QString &oldName, const QString &newName)
{
    // table and column come from the fixed lists of this file only.
    QSqlQuery q = prepared(connectionName, QStringLiteral("UPDATE %1 SET %2 = :NEWNAME WHERE %2 = :OLDNAME")
                                               .arg(table, column));
    q.bindValue(QStringLiteral(":NEWNAME"), newName);
    q.bindValue(QStringLiteral(":OLDNAME"), oldName);
    run(q);
    return q.numRowsAffected() > 0 ? q.numRowsAffected() : 0;
}

QString plural(int n)
{
    // Gives the suffix for a count: 1 gets none and every other count, 0 included, gets "s".
    return n == 1 ? QString() : QStringLiteral("s");
}

// Stands in for any non-empty password when display text is asked for.
const QString kMask = QStringLiteral("********");

} // namespace

const QStringList &GlobalChangeTables()
{
    // Eleven policy detail tables, each with a CARRIER column.
    static const QStringList tables{"DETA", "DETB", "DETC",    "DETEQ", "DETF", "DETFLD",
                                    "DETHLTH", "DETL", "DETS", "DETU",  "DETW"};
    return tables;
}

const QStringList &CorrectionTables()
{
    // Thirteen tables: the global-change set plus DETFLTR and DETINVEST.
    static const QStringList tables{"DETA", "DETB", "DETC", "DETEQ", "DETF", "DETFLD", "DETFLTR",
                                    "DETHLTH", "DETINVEST", "DETL", "DETS", "DETU", "DETW"};
    return tables;
}

QString CorrectionColumn(const QString &table)
{
    // DETINVEST keeps its carrier in PRODUCTPROVIDER; every other table uses CARRIER.
    return table == QLatin1String("DETINVEST") ? QStringLiteral("PRODUCTPROVIDER") : QStringLiteral("CARRIER");
}

int RenameCarrier(const QString &connectionName, qint64 oldCarrierPk, const QString &newName,
                  const QString &address1, const QString &address2, const QString &address3)
{
    // The row is found by primary key, so the name and all three address lines are replaced
    // together.
    QSqlQuery q = prepared(connectionName, QStringLiteral("UPDATE CARRIERS SET CARRIER = :CARRIER, ADDRESS1 = :A1, "
                                                          "ADDRESS2 = :A2, ADDRESS3 = :A3 WHERE PK_ID = :PK_ID"));
    q.bindValue(QStringLiteral(":CARRIER"), newName);
    q.bindValue(QStringLiteral(":A1"), address1);
    q.bindValue(QStringLiteral(":A2"), address2);
    q.bindValue(QStringLiteral(":A3"), address3);
    q.bindValue(QStringLiteral(":PK_ID"), oldCarrierPk);
    run(q);
    return q.numRowsAffected() > 0 ? q.numRowsAffected() : 0;
}

// The result counts policy detail rows only, summed over the eleven tables; the carrier-list row
// is not included.
int RenameCarriersAssignedToPolicies(const QString &connectionName, const QString &oldName, const QString &newName)
{
    int changed = 0;
    for (const QString &table : GlobalChangeTables())
        changed += updateCarrierColumn(connectionName, table, QStringLiteral("CARRIER"), oldName, newName);
    return changed;
}

int RunGlobalChange(const QString &connectionName, const GlobalChange &change)
{
    // The list rename and the policy updates commit together; a throw from any of them skips the
    // commit.
    ScopedTransaction transaction(connectionName);
    if (change.changeList)
        RenameCarrier(connectionName, change.oldCarrierPk, change.newCarrierName, change.address1, change.address2,
                      change.address3);
    const int changed = RenameCarriersAssignedToPolicies(connectionName, change.oldCarrierName, change.newCarrierName);
    transaction.commit();
    return changed;
}

QString GlobalChangeQuestion(const QString &oldName, const QString &newName, bool changeList)
{
    QString text = QStringLiteral("This will change ALL policies with \"") + oldName +
                   QStringLiteral("\" as the assigned carrier to have \"") + newName +
                   QStringLiteral("\" as the assigned carrier. ");
    if (changeList)
        text += QStringLiteral("It will also change the carrier list accordingly.");
    return text + QStringLiteral("\n\nContinue?");
}

AddResult AddKnownCarrier(const QString &connectionName, const QString &carrier, const QString &naicCode)
{
    QSqlQuery q = prepared(connectionName, QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE) "
                                                          "VALUES (NEXT VALUE FOR GEN_CARRIERS_ID, :CARRIER, :NAIC)"));
    q.bindValue(QStringLiteral(":CARRIER"), carrier);
    q.bindValue(QStringLiteral(":NAIC"), naicCode);
    // A failure whose driver text mentions a duplicate store is reported as Duplicate instead of
    // thrown; any other failure raises.
    if (q.exec())
        return AddResult::Added;
    const QString reason = q.lastError().text();
    if (reason.contains(QLatin1String("attempt to store duplicate"), Qt::CaseInsensitive))
        return AddResult::Duplicate;
    throw DatasetError(QStringLiteral("The carrier could not be added."), reason);
}

QString LoginPasswordDisplayText(const QString &stored, bool displayText)
{
    if (stored.isEmpty())
        return QString();
    // When display is true the mask is returned; when editing, the clear password is returned. An
    // empty stored value gives empty either way.
    return displayText ? kMask : browser::LoginPasswordClear(stored);
}

QString LoginPasswordStoredText(const QString &typed)
{
    // An empty entry stays empty, so the setText handler clears the field.
    if (typed.isEmpty())
        return QString();
    // The grid hands back a stored value unchanged when the cell was not edited.
    if (browser::IsProtectedLoginPassword(typed))
        return typed;
    // A value of the old scrambled form is encrypted as what it hides.
    return browser::ProtectLoginPassword(browser::LoginPasswordClear(typed));
}

void InstallCarrierFieldRules(DataModule &dm)
{
    // Rows saved before the passwords were encrypted (scrambled, or as typed)
    // are protected at their next save.
    auto rulesBefore = dm.qLUCarrier->events.beforePost;
    // Any beforePost handler that was already installed runs first, and the password check comes
    // after it.
    dm.qLUCarrier->events.beforePost = [rulesBefore](Dataset &ds) {
        if (rulesBefore)
            rulesBefore(ds);
        DatasetField &field = ds.field(QStringLiteral("USERLOGINPW"));
        const QString stored = field.asString();
        // Only values that are non-empty and not yet protected are rewritten; already protected
        // values are left as they are.
        if (!stored.isEmpty() && !browser::IsProtectedLoginPassword(stored))
            field.setAsString(LoginPasswordStoredText(stored));
    };
    FieldEvents &pw = dm.qLUCarrier->fieldEvents(QStringLiteral("USERLOGINPW"));
    // The display flag picks between the mask and the clear text when the cell is shown or edited.
    pw.getText = [](DatasetField &f, QString &text, bool display) { text = LoginPasswordDisplayText(f.asString(), display); };
    pw.setText = [](DatasetField &f, const QString &text) {
        const QString stored = LoginPasswordStoredText(text);
        if (stored.isEmpty())
            f.clear();
        else
            f.setAsString(stored);
    };
}

QList<CarrierEntry> CarrierEntries(const QString &connectionName)
{
    // Sorted by name and then by the first address line, so carriers with the same name appear in
    // address order.
    QSqlQuery q = prepared(connectionName, QStringLiteral("SELECT PK_ID, CARRIER, ADDRESS1, ADDRESS2, ADDRESS3 "
                                                          "FROM CARRIERS ORDER BY CARRIER, ADDRESS1"));
    run(q);
    QList<CarrierEntry> entries;
    while (q.next())
        entries << CarrierEntry{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()};
    return entries;
}

ExportFormat ExportFormatFor(const QString &path)
{
    // The suffix is compared upper-cased, so "list.csv" and "LIST.CSV" both give Csv. Any other
    // suffix, none included, gives Pipe.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("XLSX"))
        return ExportFormat::Spreadsheet;
    if (suffix == QLatin1String("CSV"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("ASC"))
        return ExportFormat::Tab;
    return ExportFormat::Pipe;
}

bool WriteTextExport(const QString &path, ExportFormat format, const QStringList &headers,
                     const QList<QStringList> &rows)
{
    // QSaveFile writes to a temporary file, and the target is replaced only at commit, so a failed
    // write leaves any old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    auto line = [format](const QStringList &cells) {
        if (format == ExportFormat::Csv) {
            // Each cell is quoted and inner quotes are doubled, e.g. a"b becomes "a""b".
            QStringList quoted;
            for (const QString &c : cells)
                quoted << QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"');
            return quoted.join(QLatin1Char(','));
        }
        return cells.join(format == ExportFormat::Tab ? QStringLiteral("\t") : QStringLiteral("|"));
    };
    // The header line comes first, and every line, the last one included, ends in a newline; the
    // whole file is built in memory and written at once.
    QByteArray data = line(headers).toUtf8() + '\n';
    for (const QStringList &row : rows)
        data += line(row).toUtf8() + '\n';
    return file.write(data) == data.size() && file.commit();
}

bool WriteSpreadsheetExport(const QString &path, const QStringList &headers, const QList<QStringList> &rows)
{
    // The library writes the file itself: aside first, then renamed, so a
    // failed export never leaves half a workbook under the chosen name.
    const QString partial = path + QStringLiteral(".part");
    // A null workbook means the file could not be created; no partial file needs removing then.
    lxw_workbook *workbook = workbook_new(QFile::encodeName(partial).constData());
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Carriers");
    bool ok = sheet != nullptr;
    auto write = [&](int row, const QStringList &cells) {
        // Writing stops at the first failing cell; empty cells are skipped and left blank in the
        // sheet.
        for (int c = 0; ok && c < cells.size(); ++c) {
            if (cells.at(c).isEmpty())
                continue;
            ok = worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(c), cells.at(c).toUtf8().constData(),
                                        nullptr) == LXW_NO_ERROR;
        }
    };
    // Headers fill row 0, and data row r goes to sheet row r + 1.
    write(0, headers);
    for (int r = 0; ok && r < rows.size(); ++r)
        write(r + 1, rows.at(r));
    // Close is called first so the workbook is always freed, even after a failed write.
    ok = workbook_close(workbook) == LXW_NO_ERROR && ok;
    if (!ok) {
        QFile::remove(partial);
        return false;
    }
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    return QFile::rename(partial, path);
}

bool WriteExport(const QString &path, ExportFormat format, const QStringList &headers, const QList<QStringList> &rows)
{
    return format == ExportFormat::Spreadsheet ? WriteSpreadsheetExport(path, headers, rows)
                                               : WriteTextExport(path, format, headers, rows);
}

ExportNotice ExportDoneNotice(const QString &path, bool cloudMode)
{
    // The first field of the notice says whether to offer to open the file. The suffix is compared
    // exactly as given, and in cloud mode a spreadsheet gets the plain saved notice.
    const QString full = QFileInfo(path).absoluteFilePath();
    const QString quoted = QLatin1Char('"') + full + QStringLiteral(".\"");
    const QString suffix = QFileInfo(path).suffix();
    if (suffix == QLatin1String("XLSX") && !cloudMode)
        return {true, QStringLiteral("The Excel spreadsheet was saved in ") + quoted +
                          QStringLiteral("\nIf you have Microsoft Excel on this computer, you can open the spreadsheet "
                                         "now.\n\nWould you like to open it?")};
    if (suffix == QLatin1String("TXT"))
        return {true, QStringLiteral("The text file was saved as ") + quoted + QStringLiteral("\nWould you like to open it now?")};
    if (suffix == QLatin1String("CSV"))
        return {true, QStringLiteral("The \"CSV\" text file was saved as ") + quoted +
                          QStringLiteral(" This file format is common to many spreadsheet programs. If you wish to use "
                                         "Microsoft Excel you should select the .XLS format. If you use another "
                                         "spreadsheet, this format will probably work.\n\nTry to open it now?")};
    return {false, QStringLiteral("The file was successfully saved as ") + quoted};
}

// ---- name correction

void EnsureCatchAllCarriers(const QString &connectionName)
{
    // Each of the two names is inserted only when no carrier has that name yet, so repeated calls
    // add nothing.
    for (const QString &name : {QStringLiteral("Missing"), QStringLiteral("Unassigned")}) {
        QSqlQuery count = prepared(connectionName, QStringLiteral("SELECT COUNT(*) FROM CARRIERS WHERE CARRIER = :NAME"));
        count.bindValue(QStringLiteral(":NAME"), name);
        run(count);
        if (count.next() && count.value(0).toInt() > 0)
            continue;
        QSqlQuery insert = prepared(connectionName, QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) "
                                                                   "VALUES (NEXT VALUE FOR GEN_CARRIERS_ID, :NAME)"));
        insert.bindValue(QStringLiteral(":NAME"), name);
        run(insert);
    }
}

QStringList CarrierNames(const QString &connectionName)
{
    // Null names are left out, and the rest come back sorted.
    QSqlQuery q = prepared(connectionName, QStringLiteral("SELECT CARRIER FROM CARRIERS WHERE CARRIER IS NOT NULL "
                                                          "ORDER BY CARRIER"));
    run(q);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

CleanupRows LoadCleanupRows(const QString &connectionName)
{
    QSqlQuery q = prepared(
        connectionName,
        QStringLiteral("SELECT V.CARRIER, COUNT(*) AS TOTAL_COUNT, "
                       "SUM(IIF(V.STAT = 'A', 1, 0)) AS ACTIVE_COUNT, SUM(IIF(V.STAT = 'I', 1, 0)) AS INACTIVE_COUNT, "
                       "SUM(IIF(V.STAT = 'P', 1, 0)) AS PROSPECT_COUNT, LIST(DISTINCT TRIM(V.LOB), ' ') AS LOB_LIST "
                       "FROM VIEW_POLICY_SUMMARY V WHERE V.CARRIER IS NOT NULL AND TRIM(V.CARRIER) <> '' "
                       "AND NOT EXISTS (SELECT 1 FROM CARRIERS C WHERE C.CARRIER = V.CARRIER) "
                       "GROUP BY V.CARRIER ORDER BY 2 DESC, 1"));
    q.setForwardOnly(true);
    run(q);
    CleanupRows rows;
    while (q.next()) {
        CleanupRow row;
        row.InvalidName = q.value(0).toString();
        row.TotalCount = q.value(1).toInt();
        row.ActiveCount = q.value(2).toInt();
        row.InactiveCount = q.value(3).toInt();
        row.ProspectCount = q.value(4).toInt();
        row.LOBList = q.value(5).toString();
        // Correction is left for the user to fill; ApplyCorrections reads it.
        rows << row;
    }
    return rows;
}

int ApplyCorrections(const QString &connectionName, const CleanupRows &rows)
{
    ScopedTransaction transaction(connectionName);
    int corrected = 0;
    for (const CleanupRow &row : rows) {
        // Rows with no correction, or with a correction equal to the bad name, are skipped and not
        // counted.
        if (row.Correction.isEmpty() || row.Correction == row.InvalidName)
            continue;
        // Each name is replaced in all thirteen tables inside the one transaction.
        for (const QString &table : CorrectionTables())
            updateCarrierColumn(connectionName, table, CorrectionColumn(table), row.InvalidName, row.Correction);
        // The result counts names corrected, not rows changed.
        ++corrected;
    }
    transaction.commit();
    return corrected;
}

QString CleanupSummaryText(const CleanupRows &rows)
{
    if (rows.isEmpty())
        return QStringLiteral("No unrecognized carrier names found.  Your policy records are clean.");
    int policies = 0;
    for (const CleanupRow &row : rows)
        policies += row.TotalCount;
    // The count of names is spelled in words through IntToWords and ProperCase, and the policy
    // total is summed over TotalCount. For example, totals of 4 and 1 give 5 policy records.
    return ProperCase(IntToWords(int(rows.size()))) +
           QStringLiteral(" unrecognized carrier name%1 found affecting %2 policy record%3.  Select the correct "
                          "carrier for each row, then click Save.")
               .arg(plural(int(rows.size())))
               .arg(policies)
               .arg(plural(policies));
}

QString CleanupProgressText(int mapped, int total)
{
    return QStringLiteral("%1 of %2 names mapped").arg(mapped).arg(total);
}

QString CleanupSaveQuestion(int mapped, int total)
{
    // With mapped 3 and total 5, the text reads "3 of 5 carrier names will be corrected now" and
    // "2 names will remain for a future session".
    if (mapped == total)
        return QStringLiteral("%1 carrier name%2 will be corrected.\r\n\r\nProceed?").arg(mapped).arg(plural(mapped));
    return QStringLiteral("%1 of %2 carrier name%3 will be corrected now.\r\n%4 name%5 will remain for a future "
                          "session.\r\n\r\nProceed?")
        .arg(mapped)
        .arg(total)
        .arg(plural(mapped))
        .arg(total - mapped)
        .arg(plural(total - mapped));
}

QString CleanupDoneText(int corrected, int total)
{
    // When every name was corrected the text says "All done"; otherwise it also gives the number
    // still unresolved, e.g. corrected 1 of 3 leaves 2 names.
    if (corrected == total)
        return QStringLiteral("All done.  %1 carrier name%2 corrected successfully.").arg(corrected).arg(plural(corrected));
    return QStringLiteral("%1 carrier name%2 corrected.\r\n%3 name%4 still unresolved.")
        .arg(corrected)
        .arg(plural(corrected))
        .arg(total - corrected)
        .arg(plural(total - corrected));
}

} // namespace zqx::carriers
