/*
 * Tests the form list updater against temporary program folders and a scratch database. It covers
 * splitting tab-separated list lines into id, number and name, and merging a list file into
 * ACORD_FORM_LIST. It also covers reporting failed lines, the prerequisite checks, and resolving
 * blank-form file names only inside the forms folder. Each merge test builds a ProgramFolder and a
 * TestDatabase and puts a RecordingMessageService in place through ScopedMessageService, so
 * messages are captured instead of shown. It then runs the updater and checks the table rows, the
 * onLine reports, the recorded messages and which files remain.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "forms/FormFiles.h"
#include "forms/FormListUpdater.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// Returns true only when the file opened and every byte was written, so a short write counts as a
// failure.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A program folder with a forms folder holding the named blank forms and a
// list file with the given content.
struct ProgramFolder
{
    // Each write is evaluated before the "&& ok", so every file is still attempted after an
    // earlier failure, and ok ends false if any of them failed.
    explicit ProgramFolder(const QStringList &forms, const QByteArray &list)
    {
        QDir(dir.path()).mkpath(QStringLiteral("XFDL"));
        for (const QString &f : forms)
            ok = writeFile(dir.filePath(QStringLiteral("XFDL/") + f), "<XFDL/>") && ok;
        ok = writeFile(listFile(), list) && ok;
    }
    // The returned path ends with a slash; this is the form in which every test hands the program
    // folder to the updater, xfdlFolder and the prerequisite check.
    QString path() const { return dir.path() + QLatin1Char('/'); }
    // The list file sits at the top of the program folder, beside the forms folder rather than
    // inside it.
    QString listFile() const { return dir.filePath(QLatin1String(FormListFileName)); }
    // QTemporaryDir removes the folder and everything in it when the ProgramFolder is destroyed,
    // so each test starts from an empty folder.
    QTemporaryDir dir;
    bool ok = true;
};

struct Row
{
    QString number, name, exists, selected;
};

Row row(TestDatabase &db, const QString &id)
{
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED FROM ACORD_FORM_LIST "
                             "WHERE PK_ID = :ID"));
    q.bindValue(QStringLiteral(":ID"), id);
    if (!q.exec() || !q.next())
        return {QStringLiteral("<none>"), {}, {}, {}};
    // The two flags are trimmed so trailing blanks in the stored values do not break comparisons
    // with "Y" or "N".
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed(),
            q.value(3).toString().trimmed()};
}

// The condition is pasted into the SQL text as it stands; the default "1 = 1" counts every row.
int count(TestDatabase &db, const QString &where = QStringLiteral("1 = 1"))
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACORD_FORM_LIST WHERE ") + where).toInt();
}

} // namespace

class TestFormListUpdater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A name is only expected when a tab follows it, so "no tab after name" yields an empty name.
    // A line with no tab at all yields an empty id even though the line is not empty. Fields after
    // the name are ignored.
    void splitsTheLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("all fields") << "0024\t24\tEvidence\tY\tx" << "0024" << "24" << "Evidence";
        QTest::newRow("tab after name") << "0024\t24\tEvidence\t" << "0024" << "24" << "Evidence";
        QTest::newRow("no tab after name") << "0024\t24\tEvidence" << "0024" << "24" << "";
        QTest::newRow("number only") << "0024\t24" << "0024" << "" << "";
        QTest::newRow("no tab at all") << "0024" << "" << "" << "";
    }
    void splitsTheLine()
    {
        QFETCH(QString, line);
        const FormListLine parsed = parseFormListLine(line);
        QTEST(parsed.id, "id");
        QTEST(parsed.number, "number");
        QTEST(parsed.name, "name");
    }

    // The sample list over a table that already knows two forms: existing rows
    // are updated (their selection kept or set to "N"), new ones inserted, the
    // obsolete form is removed and its blank form moved aside, and the list
    // file goes away after the clean merge.
    void mergesTheSampleList()
    {
        // The list comes from a fixed file in the source tree, so the counts and order checked
        // below follow that file's lines.
        QFile sample(test::sourceDir() + QStringLiteral("/forms/tests/data/ACORDFormList.txt"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        // Form 24 is stored in lower case and form 1 with an upper-case extension, to exercise
        // case-insensitive lookup. 3020 is the blank form expected to be moved to the Obsolete
        // folder.
        ProgramFolder folder({"24.xfdl", "1.XFDL", "3020.xfdl"}, sample.readAll());
        QVERIFY(folder.ok);
        // Seeded rows: 0024 with a stale name, not found and selected; 0001 with a NULL selection;
        // 3020, which the updater treats as withdrawn.
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
                         "VALUES ('0024', '24', 'Old name', 'N', 'Y')",
                         "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
                         "VALUES ('0001', '1', 'Old', 'Y', NULL)",
                         "INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
                         "VALUES ('3020', '3020', 'Withdrawn', 'Y', 'N')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        test::RecordingMessageService messages;
        // The recorder receives messages only while this scoped object lives, to the end of the
        // test.
        test::ScopedMessageService scoped(&messages);

        FormListUpdater updater(db.connectionName(), folder.path());
        QStringList reported;
        // Called once per list line in file order, with whether a blank form was found; for
        // example, 24 becomes "24=Yes".
        updater.onLine = [&](const FormListLine &line, bool exists) {
            reported << line.number + QLatin1Char('=') + (exists ? QStringLiteral("Yes") : QStringLiteral("No"));
        };
        const FormListUpdateResult result = updater.run();
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QVERIFY(result.clean());
        QCOMPARE(result.failures, 0);
        QCOMPARE(result.newForms, 3); // 0025, 3020 (listed again), 0777
        QCOMPARE(reported, QStringList({"24=Yes", "25=No", "1=Yes", "3020=No", "777=No"}));
        // A clean merge shows no message at all.
        QVERIFY(messages.requests().isEmpty());

        const Row r24 = row(db, "0024");
        QCOMPARE(r24.name, QStringLiteral("Evidence of Property Cover"));
        QCOMPARE(r24.exists, QStringLiteral("Y"));
        QCOMPARE(r24.selected, QStringLiteral("Y"));
        const Row r1 = row(db, "0001");
        QCOMPARE(r1.name, QString()); // no TAB after the name
        QCOMPARE(r1.exists, QStringLiteral("Y")); // 1.XFDL found without regard to case
        QCOMPARE(r1.selected, QStringLiteral("N")); // null becomes "N"
        const Row r25 = row(db, "0025");
        QCOMPARE(r25.name, QStringLiteral("Certificate of Liability Cover"));
        QCOMPARE(r25.exists, QStringLiteral("N"));
        QCOMPARE(r25.selected, QStringLiteral("N"));
        // The withdrawn form's file was moved aside, so the listed line finds
        // no blank form; saved forms still find it in the obsolete folder.
        QCOMPARE(row(db, "3020").exists, QStringLiteral("N"));
        QVERIFY(!QFile::exists(folder.dir.filePath("XFDL/3020.xfdl")));
        QVERIFY(QFile::exists(folder.dir.filePath("XFDL/Obsolete/3020.xfdl")));
        // Asked for the upper-case name, the lookup still returns the lower-case file, now in the
        // Obsolete subfolder.
        QCOMPARE(findFormFile(xfdlFolder(folder.path()), "3020.XFDL"),
                 QFileInfo(folder.dir.filePath("XFDL/Obsolete/3020.xfdl")).absoluteFilePath());
        // Five rows: 0024, 0001 and 3020 updated or re-added, plus 0025 and 0777 inserted.
        QCOMPARE(count(db), 5);
        // A short list that holds a "Y" row is left alone.
        QCOMPARE(count(db, "FORM_SELECTED = 'Y'"), 1);
        // The list file is deleted only after a clean merge; compare reportsAtMostThreeFailures,
        // where it stays.
        QVERIFY(!QFile::exists(folder.listFile()));
    }

    // An empty table takes four new forms. Three end up selected and 0099 stays "N", so here the
    // short list covers 0001, 0002 and 0024.
    void appliesTheDefaultShortList()
    {
        ProgramFolder folder({"1.xfdl", "2.xfdl", "24.xfdl"},
                             "0001\t1\tOne\t\n0002\t2\tTwo\t\n0024\t24\tTwenty-four\t\n0099\t99\tOther\t\n");
        QVERIFY(folder.ok);
        TestDatabase db(TestDatabase::BaseSchema{});
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        const FormListUpdateResult result = FormListUpdater(db.connectionName(), folder.path()).run();
        QVERIFY(result.clean());
        QCOMPARE(result.newForms, 4);
        QCOMPARE(count(db, "FORM_SELECTED = 'Y'"), 3);
        QCOMPARE(row(db, "0099").selected, QStringLiteral("N"));
    }

    // The list has no lines, yet the only row changes from "N" to "Y" while its name is kept, so
    // the short-list step runs even when nothing was merged.
    void emptyListStillGivesTheShortList()
    {
        ProgramFolder folder({}, "");
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
                         "VALUES ('0025', '25', 'Kept', 'Y', 'N')"});
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        const FormListUpdateResult result = FormListUpdater(db.connectionName(), folder.path()).run();
        QVERIFY(result.clean());
        QCOMPARE(result.newForms, 0);
        QCOMPARE(row(db, "0025").name, QStringLiteral("Kept"));
        QCOMPARE(row(db, "0025").selected, QStringLiteral("Y"));
    }

    // An id in other case updates the existing row rather than adding one.
    void matchesTheIdWithoutRegardToCase()
    {
        // The line's id is lower case while the stored key is upper case.
        ProgramFolder folder({}, "0050ab\t50AB\tNew name\t\n");
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO ACORD_FORM_LIST (PK_ID, FORMNUMBER, FORMNAME, FORM_EXISTS, FORM_SELECTED) "
                         "VALUES ('0050AB', '50AB', 'Old', 'Y', 'Y')"});
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        const FormListUpdateResult result = FormListUpdater(db.connectionName(), folder.path()).run();
        QVERIFY(result.clean());
        QCOMPARE(result.newForms, 0);
        QCOMPARE(count(db), 1);
        // The lookup by the lower-case id finds a row while the count stays 1, so the existing row
        // was updated in place and its "Y" selection kept.
        QCOMPARE(row(db, "0050ab").name, QStringLiteral("New name"));
        QCOMPARE(row(db, "0050ab").selected, QStringLiteral("Y"));
    }

    // Four lines the table cannot hold: three messages, the third followed by
    // "Further errors suppressed.", the fourth silent; the good lines are
    // stored and the list file is kept so the update runs again.
    void reportsAtMostThreeFailures()
    {
        // Each bad id is twenty X's plus a digit, 21 characters, which the test treats as more
        // than the table can hold; their numbers run from 101 to 104.
        const QByteArray longId = QByteArray(20, 'X');
        QByteArray list = "0024\t24\tGood one\t\n";
        // Lines two to five are the bad ones; the first and last lines are good, so storing
        // continues past the failures.
        for (int i = 1; i <= 4; ++i)
            list += longId + QByteArray::number(i) + "\t" + QByteArray::number(100 + i) + "\tBad\t\n";
        list += "0025\t25\tGood two\t\n";
        ProgramFolder folder({"24.xfdl"}, list);
        TestDatabase db(TestDatabase::BaseSchema{});
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        QStringList reported;
        FormListUpdater updater(db.connectionName(), folder.path());
        updater.onLine = [&](const FormListLine &line, bool) { reported << line.number; };
        const FormListUpdateResult result = updater.run();
        // The run still commits the good lines but is not clean; newForms counts only the two
        // inserted good forms.
        QCOMPARE(result.failures, 4);
        QVERIFY(result.committed);
        QVERIFY(!result.clean());
        QCOMPARE(result.newForms, 2);
        // Six reports: two good lines plus four failed ones.
        QCOMPARE(reported.size(), 6); // failed lines are listed too

        const QList<MessageRequest> shown = messages.requests();
        QCOMPARE(shown.size(), 4);
        // Each of the first three messages starts "Error updating form <id> / <number>" followed
        // by two carriage returns. For example, the first is the id ending in 1 with number 101.
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(shown.at(i).text.startsWith(QStringLiteral("Error updating form ") + QString::fromLatin1(longId)
                                                 + QString::number(i + 1) + QStringLiteral(" / ")
                                                 + QString::number(101 + i) + QStringLiteral("\r\r")),
                     qPrintable(shown.at(i).text));
            QCOMPARE(shown.at(i).caption, QStringLiteral("Error"));
        }
        QCOMPARE(shown.at(3).text, QStringLiteral("Further errors suppressed."));
        QCOMPARE(count(db), 2);
        QCOMPARE(row(db, "0025").name, QStringLiteral("Good two"));
        // The list file is kept after failures so the update runs again next time.
        QVERIFY(QFile::exists(folder.listFile()));
    }

    // The checks run in a fixed order: the list file first, then the forms folder. The result
    // converts to false only when both are present.
    void refusesWithoutItsFiles()
    {
        QTemporaryDir dir;
        const QString programDir = dir.path() + QLatin1Char('/');
        auto refusal = checkUpdatePrerequisites(programDir);
        QVERIFY(refusal);
        QCOMPARE(refusal->caption, QStringLiteral("Required support file missing."));
        QVERIFY(refusal->text.endsWith(QStringLiteral("\r\r") + programDir + QStringLiteral("ACORDFormList.txt")));
        // An empty list file is enough to pass the first check.
        QVERIFY(writeFile(dir.filePath("ACORDFormList.txt"), ""));
        refusal = checkUpdatePrerequisites(programDir);
        QVERIFY(refusal);
        QCOMPARE(refusal->caption, QStringLiteral("XFDL folder missing."));
        QCOMPARE(refusal->text, QStringLiteral("Form file folder does not exist. Please reinstall ZQX version 3."));
        QVERIFY(QDir(dir.path()).mkdir("XFDL"));
        QVERIFY(!checkUpdatePrerequisites(programDir));
    }

    // Names from the list file or the database never lead out of the forms
    // folder.
    void findsFormFilesOnlyInsideTheFolder_data()
    {
        // Covers case differences, attempts to leave the folder by parent paths, absolute paths or
        // backslashes, empty and bare ".." names, a symbolic link and a file that does not exist.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << "24.xfdl" << true;
        QTest::newRow("other case") << "24.XFDL" << true;
        QTest::newRow("parent folder") << "../secret.xfdl" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\secret.xfdl" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("link leading out") << "link.xfdl" << false;
        QTest::newRow("missing") << "25.xfdl" << false;
    }
    void findsFormFilesOnlyInsideTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // Each row builds a fresh folder with 24.xfdl inside the forms folder and secret.xfdl one
        // level above it.
        ProgramFolder folder({"24.xfdl"}, "");
        QVERIFY(writeFile(folder.dir.filePath("secret.xfdl"), "<XFDL/>"));
        // The link lies inside the forms folder but points at the file above it, so a name-only
        // check would accept it.
        QVERIFY(QFile::link(folder.dir.filePath("secret.xfdl"), folder.dir.filePath("XFDL/link.xfdl")));
        const QString path = findFormFile(xfdlFolder(folder.path()), name);
        // Found means a non-empty path, and a found file must sit directly in the forms folder
        // itself.
        QCOMPARE(!path.isEmpty(), found);
        if (found)
            QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.dir.filePath("XFDL")).absoluteFilePath());
    }
};

// The test class is declared in this source file, so its meta-object code is generated into the
// .moc file included after it.
ZQX_TEST_CLASS(TestFormListUpdater)
#include "tst_formlistupdater.moc"
