/*
 * Hands a letter, member letter, memo or mail merge to a word processor. SetWPCommands checks the
 * letters right and the kind, makes a new hand-off folder and fills it through writeMergeData,
 * then copies the body and a memo's subject into it. It then starts the ZQX word processor as a
 * detached process with the folder in its environment (startWordProcessor). Under the "WORD"
 * setting it instead merges the template itself and opens the saved document (mergeAndOpen). The
 * constructor sets the start and openFile function members, which the launches go through. A
 * failure shows a ZQXTaskDlg and leaves the result's done false.
 */
#include "correspondence/WordProcessorHandOff.h"

#include "correspondence/LetterMerge.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cstring>

namespace zqx::correspondence {

namespace {

QString setting(const char *name, const QString &fallback)
{
    QVariant value;
    // Falls back when the read fails or the value is invalid. Unlike the web-service setting, the
    // text is not trimmed.
    if (!GetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(name), value) || !value.isValid())
        return fallback;
    return value.toString();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString kindWord(int kind)
{
    // KindLetter, KindMemberLetter and any other kind all give "Standard", which
    // startWordProcessor uses to decide whether the account key and the note are passed.
    switch (kind) {
    case KindMailMerge:
        return QStringLiteral("MailMerge");
    case KindMemo:
        return QStringLiteral("Memo");
    default:
        return QStringLiteral("Standard");
    }
}

// Returns false when the source cannot be opened. The error text from writeWholeFile is discarded.
bool copyInto(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return writeWholeFile(to, source.readAll());
}

} // namespace

QString wordProcessorProgram()
{
    return paths::programDir() + QStringLiteral("ZQX_WP");
}

QString templatePath(int kind, const QString &letterStyle)
{
    // Only the exact text "letterhead" selects the letterhead templates. For example, a letter
    // with the style "plain" gives the user's Documents/ZQX Templates/ZQXNLHD.ZQX, while memos
    // always come from the program's DOCUMENT folder.
    const bool letterhead = letterStyle == QLatin1String("letterhead");
    if (kind == KindMemo)
        return paths::programDir() + QStringLiteral("DOCUMENT/")
               + (letterhead ? QStringLiteral("ZQXLMEMO") : QStringLiteral("ZQXNMEMO")) + QStringLiteral(".ZQX");
    return qEnvironmentVariable("HOME").trimmed() + QStringLiteral("/Documents/ZQX Templates/")
           + (letterhead ? QStringLiteral("ZQXLHD") : QStringLiteral("ZQXNLHD")) + QStringLiteral(".ZQX");
}

QString shippedTemplatePath(const QString &path)
{
    // Keeps only the file name, so a user template path maps to the file of the same name in the
    // program's DOCUMENT folder. mergeAndOpen uses it when the user's copy is missing.
    return paths::programDir() + QStringLiteral("DOCUMENT/") + QFileInfo(path).fileName();
}

MergeRecipient accountRecipient(const LetterAccount &a)
{
    MergeRecipient r;
    r.first = a.firstName;
    r.mid = a.middleName;
    r.last = a.lastName;
    r.salutation = a.salutation;
    r.address1 = a.address1;
    r.address2 = a.address2;
    r.city = a.city;
    r.state = a.state;
    r.zip = a.zip;
    r.entity = a.entityName;
    return r;
}

MergeRecipient memberRecipient(const LetterAccount &a, const MergeRecipient &member)
{
    // The account supplies the address. The member's names are trimmed and replace the account's,
    // and the middle name is cleared.
    MergeRecipient r = accountRecipient(a);
    r.first = member.first.trimmed();
    r.mid.clear();
    r.last = member.last.trimmed();
    r.salutation = member.salutation.trimmed();
    return r;
}

WordProcessorHandOff::WordProcessorHandOff()
{
    // start returns an empty string on success or the error text. The executable check gives a "no
    // such file" message before any launch is tried. The child's standard input is the null
    // device, and startDetached lets the child outlive this process.
    start = [](const QString &program, const QStringList &arguments, const QProcessEnvironment &env) {
        if (!QFileInfo(program).isExecutable())
            return program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT));
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        if (!process.startDetached())
            return process.errorString();
        return QString();
    };
    // openFile's result is read as an errno-style code: 0 means opened, anything else is passed to
    // strerror by mergeAndOpen.
    openFile = [](const QString &path) { return platform::DesktopLauncher::openFile(path); };
}

bool WordProcessorHandOff::writeMergeData(const HandOffRequest &request, const QString &folder)
{
    const QString shared = paths::userDataDir();
    QByteArray data;
    // A letter or member letter writes one recipient, and a memo writes empty data. Mail merge
    // copies the shared merge data and merge body into the folder and its document subfolder, and
    // returns true even when a copy fails.
    switch (request.kind) {
    case KindLetter:
        data = mergeDataFile({accountRecipient(request.account)});
        break;
    case KindMemberLetter:
        data = mergeDataFile({memberRecipient(request.account, request.member)});
        break;
    case KindMemo:
        break; // a memo has no recipient: both files empty
    case KindMailMerge: {
        // The grid or the campaign wrote the merge data; this letter keeps its own copy.
        QDir().mkpath(folder + QLatin1String(DocumentFolderName));
        copyInto(shared + QLatin1String(MergeDataFileName), folder + QLatin1String(MergeDataFileName));
        copyInto(shared + QLatin1String(MergeDataFileName),
                 folder + QLatin1String(DocumentFolderName) + QLatin1Char('/') + QLatin1String(MergeDataFileName));
        copyInto(shared + QLatin1String(MergeBodyFileName), folder + QLatin1String(MergeBodyFileName));
        return true;
    }
    default:
        return false;
    }
    QString error;
    // The same data goes to four places: the shared folder, its document subfolder, the hand-off
    // folder and that folder's document subfolder. The first failed write stops the loop and shows
    // the error. A memo overwrites every earlier shared merge data with empty data.
    const QStringList targets{shared, shared + QLatin1String(DocumentFolderName) + QLatin1Char('/'), folder,
                              folder + QLatin1String(DocumentFolderName) + QLatin1Char('/')};
    for (const QString &dir : targets) {
        QDir().mkpath(dir);
        if (!writeWholeFile(dir + QLatin1String(MergeDataFileName), data, &error)) {
            ZQXTaskDlg(QStringLiteral("Unable to send text to the word processor.\n") + error, mtError, tcbOk);
            return false;
        }
    }
    return true;
}

HandOffResult WordProcessorHandOff::SetWPCommands(const HandOffRequest &request)
{
    HandOffResult result;
    // Both early returns give a result with done false and no folder. Only the missing right calls
    // the permission hook.
    if (!request.lettersRight) {
        taskHelperHooks().PermissionDenied();
        return result;
    }
    if (request.kind != KindLetter && request.kind != KindMemberLetter && request.kind != KindMailMerge
        && request.kind != KindMemo)
        return result;

    const QString folder = newHandOffFolder();
    if (folder.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Unable to send text to the word processor.\nThe hand-off folder cannot be made in ")
                       + paths::userDataDir(),
                   mtError, tcbOk);
        return result;
    }
    // The folder is recorded as soon as it exists, so the caller sees it even when a later step
    // fails.
    result.folder = folder;
    if (!writeMergeData(request, folder))
        return result;

    QString wordProcessor = setting("Word Processor", QStringLiteral("ZQXWP"));
    // Anything other than exactly "WORD", "word" included, becomes "ZQXWP".
    if (wordProcessor != QLatin1String("WORD"))
        wordProcessor = QStringLiteral("ZQXWP");
    const QString letterStyle = setting("Letter Style", QStringLiteral("letterhead"));

    // The body: the letter's own, or one empty line for a mail merge.
    const QString sharedBody = bodyFilePath();
    // A mail merge first overwrites the shared body with one empty line. Other kinds copy the
    // shared body left by an earlier step, and when it is missing the folder gets one empty line
    // instead.
    if (request.kind == KindMailMerge && !writeWholeFile(sharedBody, linesText({QString()})))
        return result;
    if (!copyInto(sharedBody, folder + QLatin1String(BodyFileName)))
        writeWholeFile(folder + QLatin1String(BodyFileName), linesText({QString()}));
    if (request.kind == KindMemo)
        copyInto(paths::userDataDir() + QLatin1String(SubjectFileName), folder + QLatin1String(SubjectFileName));

    const QString templ = templatePath(request.kind, letterStyle);
    // The quoted template and kind word are kept on the object. The process arguments below take
    // them unquoted.
    WordProcessorTemplate = quoted(templ);
    WordProcessorDocKind = quoted(kindWord(request.kind));

    if (wordProcessor == QLatin1String("WORD")) {
        // This refusal comes after the merge data and body have already been written into the
        // folder.
        if (request.kind == KindMailMerge) {
            ZQXTaskDlg(QStringLiteral("Mail Merge documents are currently only supported by the ZQX Word Processor "
                                      "(ZQXWP)."),
                       mtError, tcbOk, QString(), QStringLiteral("Word Processor Error"));
            return result;
        }
        HandOffResult merged = mergeAndOpen(request, folder, templ);
        merged.folder = folder;
        return merged;
    }
    HandOffResult started = startWordProcessor(request, folder, templ, kindWord(request.kind));
    started.folder = folder;
    return started;
}

HandOffResult WordProcessorHandOff::startWordProcessor(const HandOffRequest &request, const QString &folder,
                                                       const QString &templ, const QString &word)
{
    HandOffResult result;
    const bool standard = word == QLatin1String("Standard");
    result.program = wordProcessorProgram();
    // A letter with account key 1234 gets template, "Standard", "1234", dataPath, dbHost and the
    // note. A memo or mail merge gets "0" in place of the key and a single blank in place of the
    // note.
    result.arguments = {templ,
                        word,
                        standard ? QString::number(request.account.key) : QStringLiteral("0"),
                        request.dataPath,
                        request.dbHost,
                        standard ? request.note : QStringLiteral(" ")};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the hand-off folder variable is added; the rest of the environment is inherited.
    env.insert(QLatin1String(HandOffFolderVariable), folder);
    const QString error = start(result.program, result.arguments, env);
    if (!error.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("The word processor could not be started.\n") + error, mtError, tcbOk, QString(),
                   QStringLiteral("Word Processor Error"));
        return result;
    }
    result.done = true;
    return result;
}

HandOffResult WordProcessorHandOff::mergeAndOpen(const HandOffRequest &request, const QString &folder,
                                                 const QString &templ)
{
    HandOffResult result;
    QTextDocument document;
    QString error;
    QString source = templ;
    // A user template that is missing falls back to the shipped copy of the same name.
    if (!QFileInfo::exists(source))
        source = shippedTemplatePath(templ);
    if (!loadTemplate(document, source, &error)) {
        ZQXTaskDlg(QStringLiteral("Unable to send text to the word processor.\n") + error, mtError, tcbOk);
        return result;
    }
    QFile bodyFile(folder + QLatin1String(BodyFileName));
    QStringList body;
    // An unreadable body in the folder leaves the letter's body empty.
    if (bodyFile.open(QIODevice::ReadOnly))
        body = textLines(bodyFile.readAll());

    const LetterAccount &a = request.account;
    MergeValues values;
    values.date = letterDate(request.today);
    // The address block and subject use the account's names, whatever the kind.
    values.internalAddress = addressBlock(accountRecipient(a), body);
    values.subject = a.firstName + QLatin1Char(' ') + a.lastName;
    values.body = body;
    mergeLetter(document, values);

    // A file of its own for every letter: one still open in the word
    // processor is never replaced underneath.
    const QString dir = paths::userDataDir() + QStringLiteral("Letters");
    QDir().mkpath(dir);
    // The XXXXXX is replaced by a unique suffix. Turning off auto-removal keeps the file after the
    // object goes, and closing it lets saveOpenDocument write to the path.
    QTemporaryFile file(dir + QStringLiteral("/MergedLetter-XXXXXX.odt"));
    file.setAutoRemove(false);
    if (!file.open()) {
        ZQXTaskDlg(QStringLiteral("Unable to send text to the word processor."), mtError, tcbOk);
        return result;
    }
    const QString path = file.fileName();
    file.close();
    if (!saveOpenDocument(document, path, &error)) {
        QFile::remove(path);
        ZQXTaskDlg(QStringLiteral("Unable to send text to the word processor."), mtError, tcbOk);
        return result;
    }
    // mergedLetter is set before the open is tried, so the caller has the saved path even when no
    // program opens it.
    result.mergedLetter = path;
    const int opened = openFile(path);
    if (opened != 0) {
        ZQXTaskDlg(QStringLiteral("The letter was saved as %1 but no program could open it.\n%2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(opened))),
                   mtError, tcbOk);
        return result;
    }
    result.done = true;
    return result;
}

} // namespace zqx::correspondence
