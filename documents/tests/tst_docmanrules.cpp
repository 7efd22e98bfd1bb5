/*
 * Tests the document manager's rules one function at a time: reading its command line, naming new
 * files from a clock, and account labels. It also covers the document index, adding documents by
 * import, paste and drop, size text and delete questions, export, file properties, and starting
 * the manager from the main program. Tests that touch the index open a TestDatabase seeded with
 * kAccounts. Tests that show messages install a RecordingMessageService through
 * ScopedMessageService, so each request is recorded with its caption and text and answered with
 * the default answer. Files are made in QTemporaryDir folders.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "documents/DocManCommandLine.h"
#include "documents/DocManFileNames.h"
#include "documents/DocManSession.h"
#include "documents/DocumentAdding.h"
#include "documents/DocumentManagerServices.h"
#include "ArgEcho.h"
#include "core/app/AppPaths.h"
#include "documents/DocumentIndex.h"
#include "documents/DocumentOutput.h"
#include "documents/DocumentProperties.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zqx;
using namespace zqx::documents;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Parses times with milliseconds, so clock-driven tests can fix the exact millisecond.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Creates a file of size 'x' bytes; returns true only when every byte was written.
bool writeBytes(const QString &path, qsizetype size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(size, 'x')) == size;
}

// Two accounts, 1234 and 77, plus member 5 of account 1234. Account 1234 also has two policies: 11
// with status A and 12 with status D.
const QStringList kAccounts = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1234, 'A', 'Baker', 'Ann')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (77, 'A', 'Cole', 'Ben')",
    "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (5, 1234, 'Ann', 'Baker')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (11, 1234, 'A', 'PA-1-2', 'Acme')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (12, 1234, 'D', 'GONE-1', 'Acme')",
};

} // namespace

class TestDocManRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row passes the first count values of the fixed list. Fewer than four are too few; four,
    // six and seven are accepted; five and eight are refused. Alias and user code come from the
    // fifth and seventh values, trimmed.
    void commandLineCounts_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("user");
        QTest::newRow("none") << 0 << int(DocManLaunch::TooFew) << "" << "";
        QTest::newRow("three") << 3 << int(DocManLaunch::TooFew) << "" << "";
        QTest::newRow("four") << 4 << int(DocManLaunch::Accepted) << "" << "";
        QTest::newRow("five") << 5 << int(DocManLaunch::Refused) << "" << "";
        QTest::newRow("six") << 6 << int(DocManLaunch::Accepted) << "alias5" << "";
        QTest::newRow("seven") << 7 << int(DocManLaunch::Accepted) << "alias5" << "USER7";
        QTest::newRow("eight") << 8 << int(DocManLaunch::Refused) << "" << "";
    }
    void commandLineCounts()
    {
        QFETCH(int, count);
        QFETCH(int, outcome);
        QFETCH(QString, alias);
        QFETCH(QString, user);
        // The values carry spaces so the test shows that key, alias and user code come back
        // trimmed.
        const QStringList all = {"/data/ZQX3DATA.FDB", " 1234 ", "Ann Baker", "V3", " alias5 ", " host6 ", " USER7 ", "x"};
        const DocManLaunch launch = ReadDocManCommandLine(all.mid(0, count));
        QCOMPARE(int(launch.outcome), outcome);
        QCOMPARE(launch.alias, alias);
        QCOMPARE(launch.userCode, user);
        if (outcome == DocManLaunch::Accepted) {
            QCOMPARE(launch.accountKey, QStringLiteral("1234"));
            QCOMPARE(launch.accountName, QStringLiteral("Ann Baker"));
        }
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        // Only an accepted launch reports true and shows nothing; every other outcome shows
        // exactly one message.
        QCOMPARE(ReportDocManLaunch(launch), outcome == DocManLaunch::Accepted);
        QCOMPARE(messages.requests().size(), outcome == DocManLaunch::Accepted ? 0 : 1);
        if (outcome == DocManLaunch::TooFew) {
            // Too few arguments shows the fixed text under the caption FYI.
            QCOMPARE(messages.requests().first().caption, QStringLiteral("FYI"));
            QCOMPARE(messages.requests().first().text, DocManTooFewArgumentsText());
        }
        if (outcome == DocManLaunch::Refused)
            QVERIFY(!messages.requests().first().text.trimmed().isEmpty());
    }

    // Expected names for fixed times, covering midnight, one- and two-digit days and a year past
    // 2100. Each name begins with the account key and an underscore and ends with the extension.
    void fileNameFromFixedClock_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("the example") << at("2026-12-16 04:05:07.089") << "1234_AALGD57089.PDF";
        QTest::newRow("hour 0") << at("2026-01-01 00:00:00.000") << "1234_AAA1@00000.PDF";
        QTest::newRow("day 9") << at("2025-03-09 23:59:59.999") << "1234_AZC9W5959999.PDF";
        QTest::newRow("day 10") << at("2025-03-10 13:10:01.005") << "1234_AZCAM101005.PDF";
        QTest::newRow("day 31, 2101") << at("2101-12-31 01:02:03.040") << "1234_BBLVA23040.PDF";
    }
    void fileNameFromFixedClock()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QCOMPARE(NewDocManFileName(dir.path() + QLatin1Char('/'), QStringLiteral(".PDF"), QStringLiteral("1234"),
                                   [time] { return time; }),
                 name);
        // Making the name also creates the file of that name in the folder.
        QVERIFY(QFile::exists(dir.filePath(name)));
    }

    void twoAddsInOneMillisecondGetDistinctNames()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // Both adds read the same millisecond first; the second must move on.
        QList<QDateTime> times = {at("2026-12-16 04:05:07.089"), at("2026-12-16 04:05:07.089"),
                                  at("2026-12-16 04:05:07.090")};
        // Each call to the clock takes the next time; past the end it keeps returning the last
        // one, .090.
        int next = 0;
        const DocManNameClock clock = [&] { return times.at(qMin(next++, int(times.size()) - 1)); };
        const QString first = NewDocManFileName(folder, QStringLiteral(".JPG"), QStringLiteral("9"), clock);
        const QString second = NewDocManFileName(folder, QStringLiteral(".JPG"), QStringLiteral("9"), clock);
        // The second name must differ from the first and carry the later millisecond.
        QVERIFY(first != second);
        QCOMPARE(second, QStringLiteral("9_AALGD57090.JPG"));
    }

    // The name is preferred to the entity. A blank name falls back to the entity, and both blank
    // give "Prior". Each & is doubled so a Qt label shows it as a plain character instead of a
    // shortcut marker.
    void lastAccountLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("label");
        QTest::newRow("name") << "Ann & Ben Baker" << "Corp" << "Ann && Ben Baker";
        QTest::newRow("entity") << "" << "B&B LLC" << "B&&B LLC";
        QTest::newRow("prior") << " " << "" << "Prior";
    }
    void lastAccountLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, entity);
        QFETCH(QString, label);
        LastAccount last;
        last.name = name;
        last.entity = entity;
        QCOMPARE(LastAccountLabel(last), label);
        // The warning about the still-open account starts with a fixed sentence ending in the
        // label.
        QVERIFY(SingleInstanceWarningText(label).startsWith(QStringLiteral("You are still working on the ") + label));
    }

    void indexListsSortsAndFilters()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DocumentIndex index(db.connectionName());
        const qint64 a = index.addRow(1234, "Ann Baker", "1234_A.PDF", "Beta");
        const qint64 b = index.addRow(1234, "Ann Baker", "1234_B.JPG", "alpha");
        index.addRow(77, "Ben Cole", "77_C.PDF", "Other account");
        // A row with an empty image name must never be listed.
        QVERIFY(db.exec("INSERT INTO ZQXIMG (PK_ID, FK_ID, IMAGENAME) VALUES (999, 1234, '')"));
        DocumentRow rowA = index.row(a);
        rowA.category = "Claims";
        rowA.linkType = "AUTO";
        rowA.polNum = "PA-1-2";
        rowA.dateStamp = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        // Row a gets a category, a link and an old date stamp, so the later queries can filter and
        // sort by them.
        index.saveFields(rowA);

        QList<DocumentRow> rows = index.list(1234, {});
        QCOMPARE(rows.size(), 2); // no nameless row, no other account
        QCOMPARE(rows.at(0).pk, b); // newest on top
        QCOMPARE(rows.at(1).ext(), QStringLiteral(".PDF"));
        // With 11 as the third query value, row a comes first instead of the newer row b.
        rows = index.list(1234, {DocumentListQuery::None, {}, 11});
        QCOMPARE(rows.at(0).pk, a);
        // Sorting while filtered reorders only the filtered rows.
        rows = index.list(1234, {DocumentListQuery::ByLink, "PA-1-2", 12});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).pk, a);
        // Filtering by category finds only row a, the one given "Claims".
        rows = index.list(1234, {DocumentListQuery::ByCategory, "Claims", 14});
        QCOMPARE(rows.size(), 1);
        // linkedPairs returns the link type and policy number set on the account's rows, which
        // here are only row a's.
        QCOMPARE(index.linkedPairs(1234), (QList<QPair<QString, QString>>{{"AUTO", "PA-1-2"}}));

        // Only live policies are offered for a link; members by name.
        const QList<LinkChoice> policies = index.linkChoices("AUTO", 1234);
        // Policy 12 has status D and is left out. The text joins policy number and carrier with "
        // - ".
        QCOMPARE(policies.size(), 1);
        QCOMPARE(policies.at(0).text, QStringLiteral("PA-1-2 - Acme"));
        QCOMPARE(index.linkChoices("MEMB", 1234).at(0).text, QStringLiteral("Ann Baker"));
        QVERIFY(index.linkChoices("BOGUS", 1234).isEmpty());
    }

    // After reassigning, the row belongs to account 77 under the new name, and its member key,
    // link type and policy number are all cleared.
    void reassignMovesAndClearsTheLinks()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DocumentIndex index(db.connectionName());
        const qint64 pk = index.addRow(1234, "Ann Baker", "1234_A.PDF", "Policy");
        DocumentRow row = index.row(pk);
        row.linkType = "MEMB";
        row.polNum = "Ann Baker";
        row.memberKey = 5;
        index.saveFields(row);
        // Moves row pk to account 77 under the name Ben Cole.
        index.reassign(pk, 77, "Ben Cole");
        row = index.row(pk);
        QCOMPARE(row.accountKey, qint64(77));
        QCOMPARE(row.hhName, QStringLiteral("Ben Cole"));
        QCOMPARE(row.memberKey, qint64(0));
        QVERIFY(row.linkType.isEmpty());
        QVERIFY(row.polNum.isEmpty());
        QVERIFY(index.list(1234, {}).isEmpty());
        QCOMPARE(index.list(77, {}).size(), 1);
    }

    void deleteRemovesTheRowFirst()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/");
        DocumentIndex index(db.connectionName());
        QVERIFY(writeBytes(folder + "1234_A.PDF", 10));
        const qint64 pk = index.addRow(1234, "Ann Baker", "1234_A.PDF", "Doc");
        // An empty string means the row and its file were both removed; row(pk) then gives a pk of
        // 0.
        QCOMPARE(index.deleteDocument(pk, folder), QString());
        QCOMPARE(index.row(pk).pk, qint64(0));
        QVERIFY(!QFile::exists(folder + "1234_A.PDF"));

        // A file that cannot be removed is reported, not passed over.
        QDir().mkpath(folder + "locked");
        QVERIFY(writeBytes(folder + "locked/1234_B.PDF", 10));
        const qint64 pk2 = index.addRow(1234, "Ann Baker", "1234_B.PDF", "Doc");
        // With read and execute only, files in the folder cannot be removed.
        QFile::setPermissions(folder + "locked", QFile::ReadOwner | QFile::ExeOwner);
        const QString why = index.deleteDocument(pk2, folder + "locked/");
        // Permissions are restored before any check, so the temporary folder can still be cleaned
        // up when a check fails.
        QFile::setPermissions(folder + "locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::geteuid() != 0) { // root ignores folder permissions
            QVERIFY(why.contains(QStringLiteral("could not be deleted")));
            QVERIFY(QFile::exists(folder + "locked/1234_B.PDF"));
        }
        // The row is gone even though its file stayed.
        QCOMPARE(index.row(pk2).pk, qint64(0));

        // A row that is already gone leaves the file alone.
        QVERIFY(writeBytes(folder + "keep.PDF", 10));
        // An unknown pk returns a message and deletes no file.
        QVERIFY(!index.deleteDocument(123456, folder).isEmpty());
        QVERIFY(QFile::exists(folder + "keep.PDF"));
    }

    // Files below 1,024 bytes raise one question and are stored only on yes, while 1,024 bytes ask
    // nothing. A .jpeg is stored with its extension in upper case, and a .txt file adds nothing.
    void importAddsOneFileAndOneRow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("storedExt");
        QTest::newRow("1,024 bytes: no question") << "scan.pdf" << 1024 << int(mrNo) << 0 << ".PDF";
        QTest::newRow("1,023 bytes: asked, yes") << "scan.pdf" << 1023 << int(mrYes) << 1 << ".PDF";
        QTest::newRow("1,023 bytes: asked, no") << "scan.pdf" << 1023 << int(mrNo) << 1 << "";
        QTest::newRow(".jpeg kept") << "photo.jpeg" << 2000 << int(mrOk) << 0 << ".JPEG";
        QTest::newRow("unsupported: nothing") << "notes.txt" << 2000 << int(mrOk) << 0 << "";
    }
    void importAddsOneFileAndOneRow()
    {
        QFETCH(QString, source);
        QFETCH(int, size);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QString, storedExt);
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/DocMan");
        const QString folder = dir.path() + "/DocMan/";
        QVERIFY(writeBytes(dir.filePath(source), size));
        RecordingMessageService messages;
        messages.setDefaultAnswer(answer);
        ScopedMessageService scope(&messages);
        DocumentIndex index(db.connectionName());
        // The fourth field is false here; captionFromOriginalName sets it to true.
        AddContext context{folder, 1234, "Ann Baker", false, {}, {}};
        const AddOutcome outcome = ImportDocument(index, context, dir.filePath(source));
        QCOMPARE(messages.requests().size(), questions);
        // The original base name is recorded in the context even when nothing is stored.
        QCOMPARE(context.originalName, QFileInfo(source).completeBaseName());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (storedExt.isEmpty()) {
            // When nothing is stored, the outcome is pk -1, with no file and no row.
            QCOMPARE(outcome.pk, qint64(-1));
            QVERIFY(files.isEmpty());
            QVERIFY(index.list(1234, {}).isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith("1234_"));
        QVERIFY(files.first().endsWith(storedExt));
        // The stored copy keeps the source's size, and its name starts with the account key and an
        // underscore.
        QCOMPARE(QFileInfo(folder + files.first()).size(), qint64(size));
        const QList<DocumentRow> rows = index.list(1234, {});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().pk, outcome.pk);
        QCOMPARE(rows.first().imageName, files.first());
        QVERIFY(rows.first().caption.startsWith("Imported "));
        QCOMPARE(rows.first().hhName, QStringLiteral("Ann Baker"));
    }

    // A pasted .jpeg is stored as .JPG and a dropped .png as .PNG. Text on the clipboard refuses
    // the paste even when a file is present. An empty path, an unsupported type, a missing
    // extension or a missing file each show one message with the given caption and add nothing.
    void pasteAndDrop_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("caption");   // message caption; empty: none
        QTest::addColumn<QString>("storedExt"); // empty: nothing added
        QTest::newRow("pasted .jpeg becomes .JPG") << int(AddWay::Paste) << false << "a.jpeg" << "" << ".JPG";
        QTest::newRow("text wins over files") << int(AddWay::Paste) << true << "a.jpeg" << "Text not supported." << "";
        QTest::newRow("no file list") << int(AddWay::Paste) << false << "" << "PASTE FAILED" << "";
        QTest::newRow("pasted unsupported") << int(AddWay::Paste) << false << "a.txt" << "Document not supported." << "";
        QTest::newRow("dropped png") << int(AddWay::Drop) << false << "a.png" << "" << ".PNG";
        QTest::newRow("dropped without extension") << int(AddWay::Drop) << false << "README" << "DROP FAILED" << "";
        QTest::newRow("dropped missing file is reported") << int(AddWay::Drop) << false << "missing.pdf" << "DROP FAILED" << "";
    }
    void pasteAndDrop()
    {
        QFETCH(int, way);
        QFETCH(bool, hasText);
        QFETCH(QString, source);
        QFETCH(QString, caption);
        QFETCH(QString, storedExt);
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/DocMan");
        const QString folder = dir.path() + "/DocMan/";
        const QString path = source.isEmpty() ? QString() : dir.filePath(source);
        // Files whose names start with "missing" are not created, so the drop finds no file.
        if (!source.isEmpty() && !source.startsWith("missing"))
            QVERIFY(writeBytes(path, 3000));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DocumentIndex index(db.connectionName());
        AddContext context{folder, 1234, "Ann Baker", false, {}, {}};
        const AddOutcome outcome = AddWay(way) == AddWay::Paste ? PasteDocument(index, context, hasText, path)
                                                                : DropDocument(index, context, path);
        if (caption.isEmpty()) {
            QCOMPARE(messages.requests().size(), 0);
        } else {
            QCOMPARE(messages.requests().size(), 1);
            QCOMPARE(messages.requests().first().caption, caption);
        }
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (storedExt.isEmpty()) {
            QVERIFY(files.isEmpty()); // no half-made file stays behind
            QCOMPARE(outcome.pk, qint64(-1));
        } else {
            QCOMPARE(files.size(), 1);
            QVERIFY(files.first().endsWith(storedExt));
            // A stored row's caption starts with the word for the way it was added.
            QCOMPARE(index.row(outcome.pk).caption.section(' ', 0, 0), CaptionWord(AddWay(way)));
        }
    }

    void captionFromOriginalName()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, kAccounts};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/DocMan");
        QVERIFY(writeBytes(dir.filePath("Declarations page.pdf"), 3000));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DocumentIndex index(db.connectionName());
        // With the fourth context field true, the caption is the dropped file's name without its
        // extension.
        AddContext context{dir.path() + "/DocMan/", 1234, "Ann Baker", true, {}, {}};
        const AddOutcome outcome = DropDocument(index, context, dir.filePath("Declarations page.pdf"));
        QCOMPARE(index.row(outcome.pk).caption, QStringLiteral("Declarations page"));
    }

    // Up to 1,024 the count stays in bytes; above that it shows KB, MB or GB. 1,025 gives 1 KB,
    // 1,536 gives 1.5 KB, 1,048,577 gives 1 MB, and 2,415,919,104 (2.25 × 1,073,741,824) gives
    // 2.25 GB.
    void convertBytes_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 Bytes";
        QTest::newRow("1024") << qint64(1024) << "1024 Bytes";
        QTest::newRow("1025") << qint64(1025) << "1 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        QTest::newRow("1 MB + 1") << qint64(1048577) << "1 MB";
        QTest::newRow("2.25 GB") << qint64(2415919104LL) << "2.25 GB";
    }
    void convertBytes()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(ConvertBytes(count), text);
    }

    // A TIFF of two or more pages asks about all of them: "both" for two, words for three to ten,
    // and digits from 11. A one-page TIFF and any other file are asked about by caption.
    void deleteQuestion_data()
    {
        QTest::addColumn<bool>("tiff");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("start");
        QTest::newRow("TIFF of 2") << true << 2 << "This will delete both pages";
        QTest::newRow("TIFF of 3") << true << 3 << "This will delete all three pages";
        QTest::newRow("TIFF of 10") << true << 10 << "This will delete all ten pages";
        QTest::newRow("TIFF of 11") << true << 11 << "This will delete all 11 pages";
        QTest::newRow("TIFF of 1") << true << 1 << "Really delete \"Policy\"?";
        QTest::newRow("PDF") << false << 0 << "Really delete \"Policy\"?";
    }
    void deleteQuestion()
    {
        QFETCH(bool, tiff);
        QFETCH(int, pages);
        QFETCH(QString, start);
        // The full question is printed when its start does not match.
        QVERIFY2(DeleteQuestion(tiff, pages, "Policy").startsWith(start), qPrintable(DeleteQuestion(tiff, pages, "Policy")));
    }

    void exportKeepsTheExistingFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("doc.PDF"), 50));
        // The export target already exists with 7 bytes, and the export must not overwrite it.
        QVERIFY(writeBytes(dir.filePath("ZQX_DocMan_Exported.PDF"), 7));
        QCOMPARE(ExportDescription(".DOCX"), QStringLiteral("Microsoft Word Document"));
        // An unknown extension gives "ZIPPE" rather than a known description.
        QCOMPARE(ExportDescription(".zipped"), QStringLiteral("ZIPPE"));
        QCOMPARE(ExportFileName(".DOCX"), QStringLiteral("ZQX_DocMan_Exported.DOCX"));
        const QString written = ExportDocument(dir.filePath("doc.PDF"), dir.filePath("ZQX_DocMan_Exported.PDF"));
        // The copy is written under the target's name with " copy" before the extension.
        QCOMPARE(written, dir.filePath("ZQX_DocMan_Exported copy.PDF"));
        QCOMPARE(QFileInfo(dir.filePath("ZQX_DocMan_Exported.PDF")).size(), qint64(7));
        QCOMPARE(QFileInfo(written).size(), qint64(50));
    }

    // A PDF 1.3 file with that Creator is expected to report the given Producer text. A PDF 1.4
    // file has its create date read from the XMP block.
    void pdfProperties_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("PDF 1.3 of the report engine")
            << QByteArray("%PDF-1.3\n1 0 obj\n<< /Creator (ReportBuilder)\n/Title (Renewal)\n>>\nendobj\n")
            << "Producer" << "ZQX ACORD Forms";
        QTest::newRow("PDF 1.4 with XMP")
            << QByteArray("%PDF-1.4\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n<xmp:CreateDate>2026-01-02</xmp:CreateDate>\n"
                          "<dc:title>\n<rdf:Alt>\n<rdf:li xml:lang='x-default'>Policy</rdf:li>\n</rdf:Alt>\n</dc:title>\n"
                          "</x:xmpmeta>\n")
            << "Create date" << "2026-01-02";
    }
    void pdfProperties()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QFile f(dir.filePath("doc.PDF"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const auto rows = DocumentProperties(dir.filePath("doc.PDF"));
        // Every file reports its name.
        QVERIFY(rows.contains(qMakePair(QStringLiteral("Name"), QStringLiteral("doc.PDF"))));
        QVERIFY2(rows.contains(qMakePair(name, value)), qPrintable(name));
    }

    void mainProgramStartsTheDocumentManager()
    {
        // The echo program is linked as ZQXIMG in a temporary program folder, so the launcher
        // starts it and its arguments are recorded.
        QTemporaryDir programDir;
        QVERIFY(QFile::link(test::ArgEcho::program(), programDir.filePath("ZQXIMG")));
        paths::setProgramDir(programDir.path() + QLatin1Char('/'));
        test::ArgEcho echo(programDir.filePath("record.json"));
        DocumentManagerRequest request;
        request.dataPath = "/srv/ZQX3DATA.FDB";
        request.accountKey = " 1234 ";
        // The quotes and the tab in the name show how the name is rewritten for the command line.
        request.accountName = "Ann \"Red\" Baker\tJr";
        request.alias = "";
        request.host = "srv1";
        request.userCode = "ANN";
        DocumentManagerLauncher launcher;
        QCOMPARE(launcher.openAccountDocuments(request), ServiceResult::Done);
        const QStringList args = echo.waitForArgs();
        // The program folder is reset before the checks, so a failing check does not leave it set
        // for later tests.
        paths::setProgramDir({});
        // The key is trimmed, straight quotes become curly ones, and the tab becomes a space. V3
        // is added as the fourth value, and an empty alias is passed as a single space.
        QCOMPARE(args, (QStringList{"/srv/ZQX3DATA.FDB", "1234", QString::fromUtf8("Ann \u201cRed\u201d Baker Jr"), "V3",
                                    " ", "srv1", "ANN"}));
        // What the document manager reads back from it.
        const DocManLaunch launch = ReadDocManCommandLine(args);
        // Seven arguments are accepted, matching the "seven" row of commandLineCounts.
        QCOMPARE(int(launch.outcome), int(DocManLaunch::Accepted));
        QCOMPARE(launch.accountKey, QStringLiteral("1234"));
        QCOMPARE(launch.userCode, QStringLiteral("ANN"));
    }

    // A JPG shows only file-system properties, none read from the image itself.
    void jpgHasOnlyFileProperties()
    {
        QTemporaryDir dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("photo.JPG"), "JPG"));
        const auto rows = DocumentProperties(dir.filePath("photo.JPG"));
        QVERIFY(!rows.isEmpty());
        const QStringList fileNames = {"Name", "Size", "Item type", "Date modified", "Date created", "Date accessed"};
        for (const auto &row : rows)
            QVERIFY2(fileNames.contains(row.first), qPrintable(row.first));
    }
};

ZQX_TEST_CLASS(TestDocManRules)
#include "tst_docmanrules.moc"
