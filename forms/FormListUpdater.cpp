/*
 * Merges the forms list file into ACORD_FORM_LIST inside one transaction. The constructor
 * snapshots the blank-form file names once. run first retires the obsolete forms: it moves their
 * files into the obsolete folder, prunes the snapshot and deletes their rows. It then reads the
 * list line by line, updating the row found by a case-insensitive PK_ID or inserting one, with
 * FORM_EXISTS taken from the snapshot, and finally selects a default short list when nothing is
 * selected. Errors on single lines are counted and skipped; any other throw abandons the whole
 * merge.
 */
#include "FormListUpdater.h"

#include "FormFiles.h"

#include "core/app/MessageService.h"
#include "core/db/ScopedTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace zqx::forms {

namespace {

// Carriage return used to break message texts into paragraphs; two in a row leave a blank line.
const QString CR = QStringLiteral("\r");

// Joins the program folder and the list file name, adding '/' only when it is missing; an empty
// folder yields the bare file name.
QString listFilePath(const QString &programDir)
{
    QString dir = programDir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QLatin1String(FormListFileName);
}

// Runs one prepared statement; throws the driver's message on failure.
void execOrThrow(QSqlQuery &query)
{
    if (!query.exec()) {
        const QString text = query.lastError().text().trimmed();
        // An empty driver message is replaced by a fixed text, so the caught exception always
        // carries something to show.
        throw std::runtime_error((text.isEmpty() ? QStringLiteral("The statement failed.") : text).toStdString());
    }
}

} // namespace

FormListLine parseFormListLine(const QString &line)
{
    // Every field but the last is followed by a TAB; the text after the last
    // TAB belongs to no field.
    QStringList fields = line.split(QLatin1Char('\t'));
    // split always yields at least one part, so removeLast has one to drop. Example:
    // "0024\t24\tName\t" gives id "0024", number "24", name "Name", while "0024\t24\tName" leaves
    // the name empty. A line with no TAB gives all three empty, and parts beyond the third are
    // ignored.
    fields.removeLast();
    FormListLine parsed;
    if (fields.size() > 0)
        parsed.id = fields.at(0);
    if (fields.size() > 1)
        parsed.number = fields.at(1);
    if (fields.size() > 2)
        parsed.name = fields.at(2);
    return parsed;
}

QStringList obsoleteFormIds()
{
    return {"3020", "3021", "3022", "3023", "3045", "3080", "3090", "3098", "3101",
            "3129", "3137", "3163", "3823", "3825", "3826", "3827", "0050MO(set)", "0050WM(set)"};
}

std::optional<UpdateRefusal> checkUpdatePrerequisites(const QString &programDir)
{
    // The list file is checked before the folder, so when both are missing only the list-file
    // refusal comes back; its text ends with the path that was looked for.
    const QString list = listFilePath(programDir);
    if (!QFileInfo::exists(list))
        return UpdateRefusal{QStringLiteral("Required support file missing."),
                             QStringLiteral("To update your ACORD form list, run the Forms Update installation "
                                            "program. Active users may download it from the Internet.")
                                 + CR + CR + list};
    if (!QFileInfo(xfdlFolder(programDir)).isDir())
        return UpdateRefusal{QStringLiteral("XFDL folder missing."),
                             QStringLiteral("Form file folder does not exist. Please reinstall ZQX version 3.")};
    return std::nullopt;
}

FormListUpdater::FormListUpdater(const QString &connectionName, const QString &programDir)
    : m_connection(connectionName)
    , m_programDir(programDir)
{
    // Only names matching "*.xfdl", sorted ignoring case; the snapshot is never reread, and only
    // retireObsoleteForms removes names from it.
    QDir dir(xfdlFolder(programDir));
    dir.setNameFilters({QStringLiteral("*.xfdl")});
    m_fileNames = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool FormListUpdater::formFileExists(const QString &formNumber) const
{
    // Example: number " 24 " looks for "24.xfdl" and also matches "24.XFDL". The match is against
    // the snapshot taken at construction, not the disk.
    const QString wanted = formNumber.trimmed() + QStringLiteral(".xfdl");
    for (const QString &name : m_fileNames)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void FormListUpdater::retireObsoleteForms()
{
    // The blank forms of withdrawn numbers are moved aside, not deleted: saved
    // forms of those numbers are still opened from them.
    const QString folder = xfdlFolder(m_programDir);
    const QString archive = QDir(folder).filePath(obsoleteFolderName());
    QSqlQuery remove(QSqlDatabase::database(m_connection));
    remove.prepare(QStringLiteral("DELETE FROM ACORD_FORM_LIST WHERE PK_ID = :PK_ID"));
    // The row delete runs for every obsolete id whether or not its file was found. A failure there
    // throws out to run's outer handler and abandons the whole merge.
    for (const QString &id : obsoleteFormIds()) {
        const QString fileName = id + QStringLiteral(".xfdl");
        // Walks backwards so that removeAt does not skip the entry sliding into the freed slot;
        // more than one name can match ignoring case.
        for (qsizetype i = m_fileNames.size() - 1; i >= 0; --i) {
            const QString present = m_fileNames.at(i);
            if (present.compare(fileName, Qt::CaseInsensitive) != 0)
                continue;
            // The archive folder is created on demand, and an archived file of the same name is
            // removed first because QFile::rename does not overwrite an existing target.
            QDir().mkpath(archive);
            const QString target = QDir(archive).filePath(present);
            QFile::remove(target);
            // Only a successful move drops the name from the snapshot. A form moved aside
            // therefore later reports FORM_EXISTS 'N', while one whose move failed still counts as
            // present.
            if (QFile::rename(QDir(folder).filePath(present), target))
                m_fileNames.removeAt(i);
        }
        remove.bindValue(QStringLiteral(":PK_ID"), id);
        execOrThrow(remove);
    }
}

void FormListUpdater::applyDefaultShortList()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery count(db);
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM ACORD_FORM_LIST WHERE FORM_SELECTED = 'Y'"));
    execOrThrow(count);
    // A single selected row leaves the selection as it is. The fixed numbers below are selected
    // only when nothing is selected, and they are compared upper-cased.
    if (count.next() && count.value(0).toInt() > 0)
        return;
    QSqlQuery select(db);
    select.prepare(QStringLiteral("UPDATE ACORD_FORM_LIST SET FORM_SELECTED = 'Y' "
                                  "WHERE UPPER(FORMNUMBER) IN ('1', '2', '3', '24', '25', '27')"));
    execOrThrow(select);
}

FormListUpdateResult FormListUpdater::run()
{
    FormListUpdateResult result;
    QFile file(listFilePath(m_programDir));
    // Failing to open returns before any transaction starts, with committed false, so the list
    // file stays for the next start.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        result.error = QStringLiteral("The forms list cannot be read: ") + file.errorString();
        return result;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    try {
        // Everything from the retirement to the default short list runs under this transaction;
        // commit is reached only after the whole loop.
        ScopedTransaction transaction(m_connection);
        retireObsoleteForms();

        QSqlQuery find(db);
        // The match ignores case, so a row stored as "abc" is found for a line "ABC". Its stored
        // key becomes OLD_ID, and the update rewrites PK_ID to the list's spelling.
        find.prepare(QStringLiteral("SELECT FIRST 1 PK_ID FROM ACORD_FORM_LIST WHERE UPPER(PK_ID) = UPPER(:PK_ID)"));
        QSqlQuery update(db);
        // FORM_SELECTED keeps 'Y' and turns anything else, NULL included, into 'N', so the user's
        // selection survives the merge.
        update.prepare(QStringLiteral(
            "UPDATE ACORD_FORM_LIST SET PK_ID = :NEW_ID, FORMNUMBER = :FORMNUMBER, FORMNAME = :FORMNAME, "
            "FORM_EXISTS = :FORM_EXISTS, "
            "FORM_SELECTED = CASE WHEN FORM_SELECTED = 'Y' THEN 'Y' ELSE 'N' END "
            "WHERE PK_ID = :OLD_ID"));
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, "
                                      "FORM_SELECTED) VALUES (:PK_ID, :FORMNUMBER, :FORMNAME, :FORM_EXISTS, 'N')"));

        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QString text = in.readLine();
            // Blank lines are skipped without being counted and without a callback.
            if (text.trimmed().isEmpty())
                continue;
            const FormListLine line = parseFormListLine(text);
            const bool exists = formFileExists(line.number);
            const QString existsFlag = exists ? QStringLiteral("Y") : QStringLiteral("N");
            try {
                find.bindValue(QStringLiteral(":PK_ID"), line.id);
                execOrThrow(find);
                if (find.next()) {
                    const QString oldId = find.value(0).toString();
                    // finish releases the lookup's result so the same query can be bound again for
                    // the next line, and it runs before the update or insert.
                    find.finish();
                    update.bindValue(QStringLiteral(":NEW_ID"), line.id);
                    update.bindValue(QStringLiteral(":FORMNUMBER"), line.number);
                    update.bindValue(QStringLiteral(":FORMNAME"), line.name);
                    update.bindValue(QStringLiteral(":FORM_EXISTS"), existsFlag);
                    update.bindValue(QStringLiteral(":OLD_ID"), oldId);
                    execOrThrow(update);
                } else {
                    find.finish();
                    insert.bindValue(QStringLiteral(":PK_ID"), line.id);
                    insert.bindValue(QStringLiteral(":FORMNUMBER"), line.number);
                    insert.bindValue(QStringLiteral(":FORMNAME"), line.name);
                    insert.bindValue(QStringLiteral(":FORM_EXISTS"), existsFlag);
                    execOrThrow(insert);
                    ++result.newForms;
                }
                ++result.linesMerged;
            } catch (const std::exception &e) {
                find.finish();
                ++result.failures;
                if (result.failures <= 3)
                    MyMessageDialog(QStringLiteral("Error updating form ") + line.id + QStringLiteral(" / ")
                                        + line.number + CR + CR + QString::fromUtf8(e.what()),
                                    mtError, tcbOk, QStringLiteral("Error"));
                if (result.failures == 3)
                    MyMessageDialog(QStringLiteral("Further errors suppressed."), mtError, tcbOk,
                                    QStringLiteral("Error"));
            }
            // The callback also runs for lines that failed, with the existence flag from the
            // snapshot.
            if (onLine)
                onLine(line, exists);
            // Lets pending events run between lines of a long merge, while the transaction is
            // still open.
            QCoreApplication::processEvents();
        }
        applyDefaultShortList();
        transaction.commit();
        result.committed = true;
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
        result.newForms = 0;
        result.linesMerged = 0;
        return result;
    }
    file.close();
    // The file is closed before removal and deleted only when the transaction committed and no
    // line failed.
    if (result.clean())
        QFile::remove(file.fileName());
    return result;
}

} // namespace zqx::forms
