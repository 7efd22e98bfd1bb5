/*
 * Turns ZQX_WP's six arguments into a launch record, then builds the letter in a QTextDocument
 * from the template and the files in the hand-off folder. parseLaunch has to succeed first,
 * because it checks the argument count and kind word and settles the folder that composeLetter
 * reads the body, merge data and subject from. composeLetter merges one copy of the template for a
 * memo or a standard letter. For a mail merge it joins one merged copy per merge row. A missing
 * hand-off file reads as empty, so only an unloadable template or, outside memos, a merge file
 * with no rows makes it fail.
 */
#include "correspondence/WordProcessorLetter.h"

#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterAccount.h"
#include "correspondence/LetterMerge.h"
#include "correspondence/WordProcessorHandOff.h"

#include "core/app/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <memory>

namespace zqx::correspondence {

namespace {

// A missing or unreadable file gives an empty array rather than an error; callers then see no
// body, no subject or no rows.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A merge row by the header's column names, so that a grid's own columns fill
// what they can.
MergeRecipient recipientFrom(const QStringList &header, const QStringList &row)
{
    // Columns are matched without regard to case, so "ZIP" fills zip too; a name the header lacks,
    // or a row shorter than the header, yields an empty value.
    auto value = [&](const char *name) {
        for (int i = 0; i < header.size(); ++i)
            if (header.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return row.value(i).trimmed();
        return QString();
    };
    MergeRecipient r;
    r.first = value("First");
    r.mid = value("Mid");
    r.last = value("Last");
    r.salutation = value("Salutation");
    r.address1 = value("Address1");
    r.address2 = value("Address2");
    r.city = value("City");
    r.state = value("State");
    r.zip = value("Zip");
    r.entity = value("Entity");
    return r;
}

// Prepending a throwaway line makes parseMergeData drop that line instead of the real header,
// which therefore comes back as row 0.
QStringList headerOf(const QByteArray &data)
{
    // The header is the first line; parseMergeData drops it, so read it as a row.
    const QList<QStringList> rows = parseMergeData(QByteArray("x\r\n") + data);
    return rows.value(0);
}

} // namespace

bool parseLaunch(const QStringList &arguments, WordProcessorLaunch &launch, QString *error)
{
    // The note must be passed even when blank, so five arguments fail here, with the count in the
    // message.
    if (arguments.size() != 6) {
        if (error)
            *error = QStringLiteral("ZQX_WP expects six arguments: template, kind, account key, database, host and "
                                    "note; it was given %1.")
                         .arg(arguments.size());
        return false;
    }
    launch.templatePath = arguments.at(0);
    launch.kindWord = arguments.at(1);
    launch.accountKey = arguments.at(2);
    launch.dataPath = arguments.at(3);
    launch.dbHost = arguments.at(4);
    // A note of only spaces becomes a null string, so later code sees no note at all; a non-blank
    // note is kept untrimmed.
    launch.note = arguments.at(5).trimmed().isEmpty() ? QString() : arguments.at(5);
    // The fields are filled before this check, so on a false return `launch` may already hold the
    // arguments.
    if (launch.kindWord != QLatin1String("Standard") && launch.kindWord != QLatin1String("MailMerge")
        && launch.kindWord != QLatin1String("Memo")) {
        if (error)
            *error = QStringLiteral("Unknown kind of document: ") + launch.kindWord;
        return false;
    }
    QString folder = qEnvironmentVariable(HandOffFolderVariable);
    if (folder.isEmpty())
        folder = paths::userDataDir();
    // The slash lets file names be appended directly, e.g. "/tmp/h" becomes "/tmp/h/" and the body
    // is read from "/tmp/h/" + BodyFileName.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    launch.folder = folder;
    return true;
}

bool composeLetter(QTextDocument &document, const WordProcessorLaunch &launch, const QDate &today, QString *error)
{
    QString templ = launch.templatePath;
    // When neither path exists, loadTemplate reports the shipped path, not the one passed in.
    if (!QFileInfo::exists(templ))
        templ = shippedTemplatePath(templ);
    QTextDocument pattern;
    if (!loadTemplate(pattern, templ, error))
        return false;

    const QStringList body = textLines(readAll(launch.folder + QLatin1String(BodyFileName)));
    const QByteArray mergeData = readAll(launch.folder + QLatin1String(MergeDataFileName));
    const QStringList header = headerOf(mergeData);
    const QList<QStringList> rows = parseMergeData(mergeData);

    MergeValues values;
    values.date = letterDate(today);
    // Memos are handled before the recipient check, so a memo needs no merge data.
    if (launch.kindWord == QLatin1String("Memo")) {
        values.subject = textLines(readAll(launch.folder + QLatin1String(SubjectFileName))).value(0);
        values.body = body;
        document.setHtml(pattern.toHtml());
        mergeLetter(document, values);
        return true;
    }
    if (rows.isEmpty()) {
        if (error)
            *error = QStringLiteral("The letter has no recipient: ") + launch.folder + QLatin1String(MergeDataFileName)
                     + QStringLiteral(" holds no address.");
        return false;
    }
    // Only the first row is used; any further rows of a standard letter are ignored. The subject
    // is first and last name, e.g. "Ann Lee".
    if (launch.kindWord == QLatin1String("Standard")) {
        const MergeRecipient r = recipientFrom(header, rows.first());
        values.internalAddress = addressBlock(r, body);
        values.subject = r.first + QLatin1Char(' ') + r.last;
        document.setHtml(pattern.toHtml());
        mergeLetter(document, values);
        return true;
    }
    // A mail merge: one letter per recipient, each on a page of its own.
    document.clear();
    QTextCursor out(&document);
    bool first = true;
    for (const QStringList &row : rows) {
        const MergeRecipient r = recipientFrom(header, row);
        QTextDocument one;
        // Each recipient starts from a fresh copy of the template, so one merge never leaks into
        // the next.
        one.setHtml(pattern.toHtml());
        // The copy keeps the shared date while the address and subject change per recipient.
        MergeValues v = values;
        v.internalAddress = addressBlock(r, body);
        v.subject = r.first + QLatin1Char(' ') + r.last;
        mergeLetter(one, v);
        // A break goes before every letter but the first, so three rows give two breaks and no
        // blank leading page.
        if (!first) {
            QTextBlockFormat pageBreak;
            pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            out.insertBlock(pageBreak);
        }
        out.insertFragment(QTextDocumentFragment(&one));
        first = false;
    }
    return true;
}

} // namespace zqx::correspondence
