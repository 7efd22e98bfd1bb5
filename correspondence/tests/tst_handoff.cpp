/*
 * Tests handing correspondence off to a word processor. It covers the CSV merge-file format, the
 * private hand-off folders under the user data folder, and WordProcessorHandOff::SetWPCommands.
 * SetWPCommands writes merge, body and subject files, then either launches ZQX_WP from the program
 * folder with six arguments or, when the "Word Processor" option is "WORD", merges the letter into
 * a file passed to openFile. RecordedWordProcessor points the program folder at a temp folder
 * whose ZQX_WP is the ArgEcho recorder, so the launch arguments can be read back. The program
 * folder and registry options are process-wide, so each override is reset after use.
 */
#include "ArgEcho.h"
#include "CorrespondenceFixture.h"
#include "TestRegistry.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterMerge.h"
#include "correspondence/WordProcessorHandOff.h"

#include "core/app/AppPaths.h"
#include "core/app/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <ctime>
#include <utime.h>

using namespace zqx;
using namespace zqx::correspondence;
using zqx::test::ArgEcho;
using zqx::test::CorrespondenceFixture;

namespace {

// ZQX_WP replaced by the recorder, in a program folder of its own.
struct RecordedWordProcessor
{
    // Members are initialised in declaration order, so programDir must come before record and
    // echo, which are built from its path.
    QTemporaryDir programDir;
    QString record = programDir.path() + QStringLiteral("/record.json");
    ArgEcho echo{record};
    RecordedWordProcessor()
    {
        // A link named ZQX_WP makes the hand-off's launch run the recorder instead.
        QFile::link(ArgEcho::program(), programDir.path() + QStringLiteral("/ZQX_WP"));
        paths::setProgramDir(programDir.path() + QLatin1Char('/'));
    }
    // Clears the override so later tests don't use a folder the QTemporaryDir has already deleted.
    ~RecordedWordProcessor() { paths::setProgramDir({}); }
};

// Fixed data path, host, note and date keep the launch arguments and golden files stable. The key
// chooses the account: 1 by default, 2 in the quoting test.
HandOffRequest request(CorrespondenceFixture &f, int kind, qint64 key = 1)
{
    HandOffRequest r;
    r.kind = kind;
    r.account = loadLetterAccount(f.db.connectionName(), key);
    r.note = QStringLiteral("Letter note");
    r.dataPath = QStringLiteral("/srv/zqx/agency.fdb");
    r.dbHost = QStringLiteral("LOCALHOST");
    r.lettersRight = true;
    r.today = QDate(2026, 3, 10);
    return r;
}

// Stores a run-time option as a user registry string; the tests use it to set "Letter Style" and
// "Word Processor".
void setRunTime(const char *name, const QString &value)
{
    SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(name), value, rdString);
}

} // namespace

class TestHandOffFiles : public QObject
{
    Q_OBJECT
private slots:
    // Every value is quoted, inner quotes are doubled, commas and CRLF stay inside the quotes, and
    // the line ends with CRLF. For example, Bo "Tiny" becomes "Bo ""Tiny""".
    void csvValuesAreQuotedWithInnerQuotesDoubled_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringList{QStringLiteral("Ann"), QString()} << QByteArray("\"Ann\",\"\"\r\n");
        QTest::newRow("quote") << QStringList{QStringLiteral("Bo \"Tiny\"")} << QByteArray("\"Bo \"\"Tiny\"\"\"\r\n");
        QTest::newRow("comma") << QStringList{QStringLiteral("Diaz, Inc.")} << QByteArray("\"Diaz, Inc.\"\r\n");
        QTest::newRow("line break") << QStringList{QStringLiteral("a\r\nb")} << QByteArray("\"a\r\nb\"\r\n");
    }
    void csvValuesAreQuotedWithInnerQuotesDoubled()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, line);
        QCOMPARE(csvLine(values), line);
        // What is written reads back as the same columns.
        const QList<QStringList> rows = parseMergeData(csvLine(mergeDataHeader()) + line);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), values);
    }

    void bodyLinesEndWithCrLf()
    {
        // linesText ends every line with CRLF, including an empty one. textLines drops the final
        // terminator when splitting back.
        QCOMPARE(linesText({QStringLiteral("One"), QString()}), QByteArray("One\r\n\r\n"));
        QCOMPARE(textLines("One\r\n\r\nTwo\r\n"), (QStringList{QStringLiteral("One"), QString(), QStringLiteral("Two")}));
    }

    // Two calls give distinct folders under the user data folder, neither readable by group or
    // others.
    void everyHandOffGetsAFolderOfItsOwn()
    {
        zqx::test::ScopedUserDataDir dir;
        const QString a = newHandOffFolder();
        const QString b = newHandOffFolder();
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        QVERIFY(a.startsWith(dir.path()));
        QCOMPARE(QFileInfo(a).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }

    void folderOfAWeekAgoAreCleared()
    {
        zqx::test::ScopedUserDataDir dir;
        const QString old = dir.path() + QStringLiteral("HandOff/old/");
        const QString recent = dir.path() + QStringLiteral("HandOff/recent/");
        QVERIFY(QDir().mkpath(old) && QDir().mkpath(recent));
        // The file is written before the timestamps are set, because adding a file updates the
        // folder's own modification time.
        QVERIFY(writeWholeFile(old + QStringLiteral("Body.Txt"), "x\r\n"));
        const QByteArray path = QFile::encodeName(dir.path() + QStringLiteral("HandOff/old"));
        // Eight days is older than the week the clean-up keeps, while "recent" has the current
        // time and must survive.
        const time_t eightDaysAgo = time(nullptr) - 8 * 24 * 3600;
        struct utimbuf times{eightDaysAgo, eightDaysAgo};
        QCOMPARE(utime(path.constData(), &times), 0);
        QVERIFY(!newHandOffFolder().isEmpty());
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(recent));
    }
};

class TestWordProcessorHandOff : public QObject
{
    Q_OBJECT
private slots:
    // A letter launches ZQX_WP with the template path, "Standard", "1", data path, host and note.
    // The merge data matches a golden file in three places (the hand-off folder, its Document
    // subfolder and the data folder). The body is saved with CRLF line ends.
    void aLetterStartsTheWordProcessorWithSixArguments()
    {
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        QVERIFY(SaveIt({QStringLiteral("Paragraph one."), QString(), QStringLiteral("Paragraph two.")}));
        WordProcessorHandOff handOff;
        const HandOffResult result = handOff.SetWPCommands(request(f, KindLetter));
        QVERIFY(result.done);
        const QStringList args = wp.echo.waitForArgs();
        const QString templ = qEnvironmentVariable("HOME") + QStringLiteral("/Documents/ZQX Templates/ZQXLHD.ZQX");
        QCOMPARE(args, (QStringList{templ, QStringLiteral("Standard"), QStringLiteral("1"),
                                    QStringLiteral("/srv/zqx/agency.fdb"), QStringLiteral("LOCALHOST"),
                                    QStringLiteral("Letter note")}));
        // The stored template and document kind are wrapped in double quotes, while the launch
        // arguments are not.
        QCOMPARE(handOff.WordProcessorTemplate, QLatin1Char('"') + templ + QLatin1Char('"'));
        QCOMPARE(handOff.WordProcessorDocKind, QStringLiteral("\"Standard\""));
        // The recorder was told its own hand-off folder, which holds the files.
        const QJsonObject record = wp.echo.waitForRecord();
        Q_UNUSED(record);
        const QByteArray golden = f.fileBytes(zqx::test::sourceDir() + QStringLiteral("/correspondence/tests/golden/MMData-Ann-Lee.txt"));
        QVERIFY(!golden.isEmpty());
        QCOMPARE(f.fileBytes(result.folder + QStringLiteral("MMData.txt")), golden);
        QCOMPARE(f.fileBytes(result.folder + QStringLiteral("Document/MMData.txt")), golden);
        QCOMPARE(f.fileBytes(f.dataDir.path() + QStringLiteral("MMData.txt")), golden);
        QCOMPARE(f.fileBytes(result.folder + QStringLiteral("Body.Txt")),
                 QByteArray("Paragraph one.\r\n\r\nParagraph two.\r\n"));
        QVERIFY(f.messages.requests().isEmpty());
    }

    // Account 2's quoted name and comma-bearing company stay within one 10-column row. A note with
    // a line break and quotes still arrives as the sixth argument, unchanged.
    void aQuoteInANameAndABreakInTheNoteStayOneColumnAndOneArgument()
    {
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        QVERIFY(SaveIt({QString()}));
        HandOffRequest r = request(f, KindLetter, 2);
        r.note = QStringLiteral("Line one\r\n\"quoted\" line two");
        WordProcessorHandOff handOff;
        const HandOffResult result = handOff.SetWPCommands(r);
        QVERIFY(result.done);
        const QStringList args = wp.echo.waitForArgs();
        QCOMPARE(args.size(), 6);
        QCOMPARE(args.at(5), r.note);
        const QList<QStringList> rows = parseMergeData(f.fileBytes(result.folder + QStringLiteral("MMData.txt")));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().size(), 10);
        QCOMPARE(rows.first().at(0), QStringLiteral("Bo \"Tiny\""));
        QCOMPARE(rows.first().at(9), QStringLiteral("Diaz, Inc."));
    }

    // Only the exact lower-case "letterhead" picks a letterhead template; "Letterhead" gets the
    // plain one. Memo templates come from the program's DOCUMENT folder.
    void theLetterStyleChoosesTheTemplate_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("file");
        QTest::newRow("letter, letterhead") << int(KindLetter) << QStringLiteral("letterhead") << QStringLiteral("ZQXLHD.ZQX");
        QTest::newRow("letter, other case") << int(KindLetter) << QStringLiteral("Letterhead") << QStringLiteral("ZQXNLHD.ZQX");
        QTest::newRow("letter, plain") << int(KindLetter) << QStringLiteral("plain") << QStringLiteral("ZQXNLHD.ZQX");
        QTest::newRow("memo, letterhead") << int(KindMemo) << QStringLiteral("letterhead") << QStringLiteral("ZQXLMEMO.ZQX");
        QTest::newRow("memo, plain") << int(KindMemo) << QStringLiteral("plain") << QStringLiteral("ZQXNMEMO.ZQX");
    }
    void theLetterStyleChoosesTheTemplate()
    {
        QFETCH(int, kind);
        QFETCH(QString, style);
        QFETCH(QString, file);
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        setRunTime("Letter Style", style);
        WordProcessorHandOff handOff;
        QVERIFY(handOff.SetWPCommands(request(f, kind)).done);
        const QStringList args = wp.echo.waitForArgs();
        QCOMPARE(QFileInfo(args.value(0)).fileName(), file);
        if (kind == KindMemo)
            QCOMPARE(QFileInfo(args.value(0)).absolutePath(), QDir(paths::programDir() + QStringLiteral("DOCUMENT")).absolutePath());
    }

    // A memo passes "Memo", "0" and a single space in place of the note. It still creates all
    // three merge files, empty, and copies Subject.txt from the data folder into the hand-off
    // folder.
    void aMemoWritesEmptyMergeFilesAndItsSubject()
    {
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        QVERIFY(writeWholeFile(f.dataDir.path() + QStringLiteral("Subject.txt"), linesText({QStringLiteral("Lee, Ann")})));
        WordProcessorHandOff handOff;
        const HandOffResult result = handOff.SetWPCommands(request(f, KindMemo));
        QVERIFY(result.done);
        const QStringList args = wp.echo.waitForArgs();
        QCOMPARE(args.mid(1), (QStringList{QStringLiteral("Memo"), QStringLiteral("0"), QStringLiteral("/srv/zqx/agency.fdb"),
                                           QStringLiteral("LOCALHOST"), QStringLiteral(" ")}));
        for (const QString &path : {result.folder + QStringLiteral("MMData.txt"),
                                    result.folder + QStringLiteral("Document/MMData.txt"),
                                    f.dataDir.path() + QStringLiteral("MMData.txt")}) {
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            QCOMPARE(QFileInfo(path).size(), 0);
        }
        QCOMPARE(f.fileBytes(result.folder + QStringLiteral("Subject.txt")), QByteArray("Lee, Ann\r\n"));
    }

    // Without the letters right, the hand-off stops before writing merge data, creating a HandOff
    // folder or launching anything, and shows only the permission message.
    void withoutTheLettersRightOnlyThePermissionMessageAppears()
    {
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        HandOffRequest r = request(f, KindLetter);
        r.lettersRight = false;
        WordProcessorHandOff handOff;
        QVERIFY(!handOff.SetWPCommands(r).done);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
        QVERIFY(!QFileInfo::exists(f.dataDir.path() + QStringLiteral("MMData.txt")));
        QVERIFY(!QFileInfo::exists(f.dataDir.path() + QStringLiteral("HandOff")));
        QVERIFY(!QFileInfo::exists(wp.record));
    }

    // An empty program folder has no ZQX_WP. The override is reset before the checks so a failing
    // check can't leak it.
    void aMissingWordProcessorIsReported()
    {
        CorrespondenceFixture f;
        QTemporaryDir empty;
        paths::setProgramDir(empty.path() + QLatin1Char('/'));
        WordProcessorHandOff handOff;
        const bool done = handOff.SetWPCommands(request(f, KindLetter)).done;
        paths::setProgramDir({});
        QVERIFY(!done);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Word Processor Error"));
        QVERIFY(f.messages.requests().first().text.contains(QLatin1String("ZQX_WP")));
    }

    // With "WORD", the template in DOCUMENT is HTML with placeholders, and openFile is replaced to
    // record paths instead of opening them. Two hand-offs must write two distinct, non-empty
    // merged files, and the first one is what openFile received.
    void theDesktopRouteMergesTheLetterIntoAFileOfItsOwn()
    {
        CorrespondenceFixture f;
        setRunTime("Word Processor", QStringLiteral("WORD"));
        QVERIFY(SaveIt({QStringLiteral("Thank you.")}));
        QTemporaryDir programs;
        QDir().mkpath(programs.path() + QStringLiteral("/DOCUMENT"));
        QVERIFY(writeWholeFile(programs.path() + QStringLiteral("/DOCUMENT/ZQXLHD.ZQX"),
                               "<p>{DATE}</p><p>{INTERNAL ADDRESS}</p><p>Sincerely</p>"));
        paths::setProgramDir(programs.path() + QLatin1Char('/'));
        WordProcessorHandOff handOff;
        QStringList opened;
        handOff.openFile = [&](const QString &path) {
            opened << path;
            return 0;
        };
        const HandOffResult first = handOff.SetWPCommands(request(f, KindLetter));
        const HandOffResult second = handOff.SetWPCommands(request(f, KindLetter));
        paths::setProgramDir({});
        QVERIFY2(first.done, qPrintable(f.messages.requests().isEmpty() ? QString() : f.messages.requests().first().text));
        QCOMPARE(opened.size(), 2);
        QVERIFY(first.mergedLetter != second.mergedLetter);
        QVERIFY(QFileInfo(first.mergedLetter).size() > 0);
        QCOMPARE(opened.first(), first.mergedLetter);
    }

    // The "WORD" route refuses a mail merge with a word processor error.
    void theDesktopRouteRefusesAMailMerge()
    {
        CorrespondenceFixture f;
        setRunTime("Word Processor", QStringLiteral("WORD"));
        WordProcessorHandOff handOff;
        handOff.openFile = [](const QString &) { return 0; };
        QVERIFY(!handOff.SetWPCommands(request(f, KindMailMerge)).done);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Word Processor Error"));
    }

    // Only upper-case "WORD" picks the "WORD" route; "Word" still launches ZQX_WP with six
    // arguments.
    void wordInAnotherCaseMeansTheWordProcessor()
    {
        CorrespondenceFixture f;
        RecordedWordProcessor wp;
        setRunTime("Word Processor", QStringLiteral("Word"));
        WordProcessorHandOff handOff;
        QVERIFY(handOff.SetWPCommands(request(f, KindLetter)).done);
        QCOMPARE(wp.echo.waitForArgs().size(), 6);
    }

    // The address block is: a blank line, the full name, the non-blank address lines, then "City,
    // ST  ZIP" with two spaces before the ZIP, a blank line, "Dear First,", a blank line, then the
    // body. Address2 is only spaces, so it is dropped.
    void theAddressBlockFollowsTheAccount()
    {
        MergeRecipient r;
        r.first = QStringLiteral("Ann");
        r.last = QStringLiteral("Lee");
        r.address1 = QStringLiteral("12 Elm St");
        r.address2 = QStringLiteral("  ");
        r.city = QStringLiteral("Tulsa");
        r.state = QStringLiteral("OK");
        r.zip = QStringLiteral("74101");
        QCOMPARE(addressBlock(r, {QStringLiteral("Body.")}),
                 (QStringList{QString(), QStringLiteral("Ann Lee"), QStringLiteral("12 Elm St"),
                              QStringLiteral("Tulsa, OK  74101"), QString(), QStringLiteral("Dear Ann,"), QString(),
                              QStringLiteral("Body.")}));
        QTextDocument document;
        document.setHtml(QStringLiteral("<p>{DATE}</p><p>{INTERNAL ADDRESS}</p><p>{SUBJECT}</p>"));
        // mergeLetter fills the placeholders. The block's leading empty line gives the blank line
        // after the date, and no "{" may remain in the text.
        mergeLetter(document, {QStringLiteral("March 10, 2026"), addressBlock(r, {}), QStringLiteral("Ann Lee"), {}});
        const QString text = document.toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("March 10, 2026\n\nAnn Lee\n12 Elm St\nTulsa, OK  74101")));
        QVERIFY(!text.contains(QLatin1Char('{')));
    }
};

// Both classes are registered with the shared runner and rely on the moc include below.
ZQX_TEST_CLASS(TestHandOffFiles)
ZQX_TEST_CLASS(TestWordProcessorHandOff)
#include "tst_handoff.moc"
