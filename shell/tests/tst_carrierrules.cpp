/*
 * Tests the carrier-list rules on a real base-schema database. It covers renaming a carrier across
 * policy tables and the carrier list, and adding known carriers. It also covers the login
 * password's protected storage in the carrier dataset and the cleanup of policy carrier names
 * missing from the list. The remaining tests check the text, CSV, tab and spreadsheet exports and
 * their notices. Fixture seeds two carriers and adds policy rows per table. All-or-nothing
 * behaviour is proven by a trigger that raises a database exception on update, and a spreadsheet
 * is checked by unzipping it and reading its XML back.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "shell/CarrierRules.h"
#include "browser/CarrierLoginPassword.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/DatasetField.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/Symcript.h"

#include <QSqlQuery>
#include <QXmlStreamReader>
#include <QtTest>

#include <zip.h>

#include <memory>

using namespace zqx;
using namespace zqx::carriers;
using zqx::test::TestDatabase;

namespace {

// A base-schema database with a small carrier list and policies in several
// lines; keys come from the test.
struct Fixture
{
    // ok stays false when the database did not open or any seeding statement fails; every test
    // checks it first and prints the last database error.
    Fixture()
        : db(TestDatabase::BaseSchema{})
    {
        if (!db.isOpen())
            return;
        // The generator starts at 1000, so keys generated by the code under test (from 1001) never
        // meet the fixed keys 1 and 2 used here.
        const QStringList sql{
            "SET GENERATOR GEN_CARRIERS_ID TO 1000",
            "INSERT INTO CARRIERS (PK_ID, CARRIER, ADDRESS1) VALUES (1, 'Granite Mutual', 'Old Street 1')",
            "INSERT INTO CARRIERS (PK_ID, CARRIER, ADDRESS1) VALUES (2, 'Harbor Casualty', 'Quay 2')",
        };
        for (const QString &s : sql)
            if (!db.exec(s))
                return;
        ok = true;
    }
    bool addPolicy(const QString &table, int key, const QString &carrier, const QString &status = QStringLiteral("A"))
    {
        // Example: ("DETA", 10, "Granite Mutual") inserts PK_ID 10, FK_ID 1, STATUS 'A', policy
        // number 'N-10' and the carrier into the table's CorrectionColumn. DETINVEST keeps its
        // number in CONTRACT_NUM instead of POLNUM.
        const QString column = CorrectionColumn(table);
        const QString number = table == QLatin1String("DETINVEST") ? QStringLiteral("CONTRACT_NUM") : QStringLiteral("POLNUM");
        return db.exec(QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, %2, %3) VALUES (%4, 1, '%5', 'N-%4', '%6')")
                           .arg(table, number, column)
                           .arg(key)
                           .arg(status, carrier));
    }
    QString carrierOf(const QString &table, int key)
    {
        // Reads back the same column that addPolicy wrote.
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE PK_ID = %3").arg(CorrectionColumn(table), table).arg(key))
            .toString();
    }
    TestDatabase db;
    bool ok = false;
};

} // namespace

class TestCarrierRules : public QObject
{
    Q_OBJECT
private slots:
    void globalChangeRenamesListAndPolicies_data();
    void globalChangeRenamesListAndPolicies();
    void globalChangeIsAllOrNothing();
    void globalChangeQuestion_data();
    void globalChangeQuestion();
    void addKnownCarrier();
    void loginPasswordIsStoredScrambled();
    void cleanupRowsListUnknownNames();
    void correctionsRewriteAllTablesTogether();
    void correctionsRollBackOnError();
    void cleanupTexts_data();
    void cleanupTexts();
    void exportWritesChosenFormat_data();
    void exportWritesChosenFormat();
    void oldPasswordFormsAreProtectedAtNextSave_data();
    void oldPasswordFormsAreProtectedAtNextSave();
    void spreadsheetExportReadsBack_data();
    void spreadsheetExportReadsBack();
};

void TestCarrierRules::globalChangeRenamesListAndPolicies_data()
{
    QTest::addColumn<bool>("changeList");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("expectedListName");
    QTest::addColumn<QString>("expectedAddress");
    // With changeList, list row 1 takes the new name and address. Without it, the policies are
    // pointed at another carrier already on the list, and row 1 keeps its name and address.
    QTest::newRow("option 0, new name") << true << "Granite Mutual Group" << "Granite Mutual Group" << "New Road 9";
    // Only the address changes: no policy may lose its carrier.
    QTest::newRow("option 0, address only") << true << "Granite Mutual" << "Granite Mutual" << "New Road 9";
    QTest::newRow("option 1, other list carrier") << false << "Harbor Casualty" << "Granite Mutual" << "Old Street 1";
}

void TestCarrierRules::globalChangeRenamesListAndPolicies()
{
    QFETCH(bool, changeList);
    QFETCH(QString, newName);
    QFETCH(QString, expectedListName);
    QFETCH(QString, expectedAddress);
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    // One matching policy, key 10, in every global-change table.
    for (const QString &table : GlobalChangeTables())
        QVERIFY2(f.addPolicy(table, 10, QStringLiteral("Granite Mutual")), qPrintable(f.db.lastError()));
    // The test expects this upper-case spelling to stay untouched, so only the exact name is
    // renamed.
    QVERIFY(f.addPolicy(QStringLiteral("DETA"), 11, QStringLiteral("GRANITE MUTUAL"))); // other letter case
    // DETINVEST and DETFLTR also hold the old name and are expected unchanged, so they are outside
    // the global change.
    QVERIFY(f.addPolicy(QStringLiteral("DETINVEST"), 10, QStringLiteral("Granite Mutual")));
    QVERIFY(f.addPolicy(QStringLiteral("DETFLTR"), 10, QStringLiteral("Granite Mutual")));

    GlobalChange change;
    change.changeList = changeList;
    change.oldCarrierPk = 1;
    change.oldCarrierName = QStringLiteral("Granite Mutual");
    change.newCarrierName = newName;
    change.address1 = QStringLiteral("New Road 9");
    // The return value equals the number of global-change tables, one renamed row in each.
    QCOMPARE(RunGlobalChange(f.db.connectionName(), change), GlobalChangeTables().size());

    for (const QString &table : GlobalChangeTables())
        QCOMPARE(f.carrierOf(table, 10), newName);
    QCOMPARE(f.carrierOf(QStringLiteral("DETA"), 11), QStringLiteral("GRANITE MUTUAL"));
    QCOMPARE(f.carrierOf(QStringLiteral("DETINVEST"), 10), QStringLiteral("Granite Mutual"));
    QCOMPARE(f.carrierOf(QStringLiteral("DETFLTR"), 10), QStringLiteral("Granite Mutual"));
    QCOMPARE(f.db.scalar("SELECT CARRIER FROM CARRIERS WHERE PK_ID = 1").toString(), expectedListName);
    QCOMPARE(f.db.scalar("SELECT ADDRESS1 FROM CARRIERS WHERE PK_ID = 1").toString(), expectedAddress);
}

void TestCarrierRules::globalChangeIsAllOrNothing()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    QVERIFY(f.addPolicy(QStringLiteral("DETA"), 10, QStringLiteral("Granite Mutual")));
    // The last table refuses the change: nothing before it may stay changed.
    QVERIFY2(f.db.exec("CREATE EXCEPTION E_NO_CHANGE 'refused'"), qPrintable(f.db.lastError()));
    QVERIFY2(f.db.exec("CREATE TRIGGER T_DETW_REFUSE FOR DETW BEFORE UPDATE AS BEGIN EXCEPTION E_NO_CHANGE; END"),
             qPrintable(f.db.lastError()));
    QVERIFY(f.addPolicy(QStringLiteral("DETW"), 10, QStringLiteral("Granite Mutual")));
    GlobalChange change;
    change.oldCarrierPk = 1;
    change.oldCarrierName = QStringLiteral("Granite Mutual");
    change.newCarrierName = QStringLiteral("Granite Renamed");
    // After the DatasetError, DETA and the list row must be as they were, so the whole change ran
    // as one unit.
    QVERIFY_THROWS_EXCEPTION(DatasetError, RunGlobalChange(f.db.connectionName(), change));
    QCOMPARE(f.carrierOf(QStringLiteral("DETA"), 10), QStringLiteral("Granite Mutual"));
    QCOMPARE(f.db.scalar("SELECT CARRIER FROM CARRIERS WHERE PK_ID = 1").toString(), QStringLiteral("Granite Mutual"));
}

void TestCarrierRules::globalChangeQuestion_data()
{
    QTest::addColumn<bool>("changeList");
    QTest::addColumn<QString>("expected");
    QTest::newRow("option 0") << true
                              << "This will change ALL policies with \"Old Co\" as the assigned carrier to have \"New Co\" "
                                 "as the assigned carrier. It will also change the carrier list accordingly.\n\nContinue?";
    // Without the list change, the text keeps a space before the two line breaks.
    QTest::newRow("option 1") << false
                              << "This will change ALL policies with \"Old Co\" as the assigned carrier to have \"New Co\" "
                                 "as the assigned carrier. \n\nContinue?";
}

void TestCarrierRules::globalChangeQuestion()
{
    QFETCH(bool, changeList);
    QFETCH(QString, expected);
    QCOMPARE(GlobalChangeQuestion(QStringLiteral("Old Co"), QStringLiteral("New Co"), changeList), expected);
}

void TestCarrierRules::addKnownCarrier()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    // A new name is added with its NAIC code. A name already on the list gives Duplicate and adds
    // no second row.
    QCOMPARE(AddKnownCarrier(f.db.connectionName(), QStringLiteral("Summit Re"), QStringLiteral("12345")), AddResult::Added);
    QCOMPARE(f.db.scalar("SELECT NAIC_CODE FROM CARRIERS WHERE CARRIER = 'Summit Re'").toString(), QStringLiteral("12345"));
    QCOMPARE(AddKnownCarrier(f.db.connectionName(), QStringLiteral("Harbor Casualty"), QStringLiteral("1")),
             AddResult::Duplicate);
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM CARRIERS WHERE CARRIER = 'Harbor Casualty'").toInt(), 1);
}

void TestCarrierRules::loginPasswordIsStoredScrambled()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    QSqlDatabase connection = f.db.database();
    // The schema is upgraded before the data module opens the carrier dataset.
    ModifyDatabaseIfNeeded(connection);
    DataModule dm(f.db.connectionName());
    Dataset &carriers = *dm.qLUCarrier;
    carriers.open();
    QVERIFY(carriers.locate(QStringLiteral("PK_ID"), 2));
    carriers.edit();
    DatasetField &pw = carriers.field(QStringLiteral("USERLOGINPW"));
    // Setting text through the field and then posting must store the protected form, not the text
    // typed.
    pw.setText(QStringLiteral("s3cret!"));
    carriers.post();

    const QString stored = f.db.scalar("SELECT USERLOGINPW FROM CARRIERS WHERE PK_ID = 2").toString();
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(QStringLiteral("s3cret!")));
    QVERIFY(browser::IsProtectedLoginPassword(stored));
    QCOMPARE(browser::LoginPasswordClear(stored), QStringLiteral("s3cret!"));
    // The field displays eight asterisks while text() still returns the clear password.
    QCOMPARE(pw.displayText(), QStringLiteral("********"));
    QCOMPARE(pw.text(), QStringLiteral("s3cret!"));
    // Handing the stored value back (an unedited cell) keeps it as it is.
    QCOMPARE(LoginPasswordStoredText(stored), stored);
    QCOMPARE(LoginPasswordStoredText(QString()), QString());
}

// A row saved in the old scrambled or plain form is encrypted when it is
// next saved, whatever field changed.
void TestCarrierRules::oldPasswordFormsAreProtectedAtNextSave_data()
{
    QTest::addColumn<bool>("scrambled");
    QTest::newRow("scrambled") << true;
    QTest::newRow("as typed") << false;
}

void TestCarrierRules::oldPasswordFormsAreProtectedAtNextSave()
{
    QFETCH(bool, scrambled);
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    QSqlDatabase connection = f.db.database();
    ModifyDatabaseIfNeeded(connection);
    QSqlQuery old(connection);
    QVERIFY(old.prepare(QStringLiteral("UPDATE CARRIERS SET USERLOGINPW = ? WHERE PK_ID = 2")));
    // Written by plain SQL, bypassing the dataset, either in the form ScrambleText gives or as
    // typed.
    old.addBindValue(scrambled ? ScrambleText(QStringLiteral("old-pw")) : QStringLiteral("old-pw"));
    QVERIFY(old.exec());
    DataModule dm(f.db.connectionName());
    Dataset &carriers = *dm.qLUCarrier;
    carriers.open();
    QVERIFY(carriers.locate(QStringLiteral("PK_ID"), 2));
    // Both old forms read back as the clear password.
    QCOMPARE(carriers.field(QStringLiteral("USERLOGINPW")).text(), QStringLiteral("old-pw"));
    carriers.edit();
    // Only the phone changes, yet the password is rewritten in protected form.
    carriers.field(QStringLiteral("MAINPHONE")).setValue(QStringLiteral("555-0100"));
    carriers.post();
    const QString stored = f.db.scalar("SELECT USERLOGINPW FROM CARRIERS WHERE PK_ID = 2").toString();
    QVERIFY(browser::IsProtectedLoginPassword(stored));
    QCOMPARE(browser::LoginPasswordClear(stored), QStringLiteral("old-pw"));
}

void TestCarrierRules::cleanupRowsListUnknownNames()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    QVERIFY(f.addPolicy(QStringLiteral("DETA"), 10, QStringLiteral("Granit Mutual"), QStringLiteral("A")));
    QVERIFY(f.addPolicy(QStringLiteral("DETF"), 11, QStringLiteral("Granit Mutual"), QStringLiteral("P")));
    QVERIFY(f.addPolicy(QStringLiteral("DETINVEST"), 12, QStringLiteral("Granit Mutual"), QStringLiteral("I")));
    QVERIFY(f.addPolicy(QStringLiteral("DETU"), 13, QStringLiteral("harbor casualty"))); // case differs: unknown
    QVERIFY(f.addPolicy(QStringLiteral("DETB"), 14, QStringLiteral("Harbor Casualty"))); // on the list
    QVERIFY(f.addPolicy(QStringLiteral("DETC"), 15, QStringLiteral("   ")));            // blank: ignored

    // Called twice, yet the catch-all carriers Missing and Unassigned are each added once.
    EnsureCatchAllCarriers(f.db.connectionName());
    EnsureCatchAllCarriers(f.db.connectionName()); // a second opening adds nothing
    QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM CARRIERS WHERE CARRIER IN ('Missing', 'Unassigned')").toInt(), 2);
    QVERIFY(CarrierNames(f.db.connectionName()).contains(QStringLiteral("Unassigned")));

    const CleanupRows rows = LoadCleanupRows(f.db.connectionName());
    // Two unknown names: the misspelling and the lower-case spelling. The blank name is not
    // listed, and Harbor Casualty matches the list.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].InvalidName, QStringLiteral("Granit Mutual"));
    QCOMPARE(rows[0].TotalCount, 3);
    QCOMPARE(rows[0].ActiveCount, 1);
    QCOMPARE(rows[0].InactiveCount, 1);
    QCOMPARE(rows[0].ProspectCount, 1);
    const QStringList lobs = rows[0].LOBList.split(QLatin1Char(' '));
    // Compared as a set, since the order of lines within LOBList is not fixed.
    QCOMPARE(QSet<QString>(lobs.begin(), lobs.end()), (QSet<QString>{"Auto", "Fire", "Financial"}));
    QCOMPARE(rows[1].InvalidName, QStringLiteral("harbor casualty"));
    // Four records: three with the misspelling plus one with the lower-case name.
    QCOMPARE(CleanupSummaryText(rows),
             QStringLiteral("Two unrecognized carrier names found affecting 4 policy records.  Select the correct "
                            "carrier for each row, then click Save."));
}

void TestCarrierRules::correctionsRewriteAllTablesTogether()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    for (const QString &table : CorrectionTables())
        QVERIFY2(f.addPolicy(table, 10, QStringLiteral("Granit Mutual")), qPrintable(f.db.lastError()));
    QVERIFY(f.addPolicy(QStringLiteral("DETA"), 11, QStringLiteral("Harbr")));
    // Row 0 is the misspelling. Only it gets a correction, so ApplyCorrections reports one name
    // mapped.
    CleanupRows rows = LoadCleanupRows(f.db.connectionName());
    QCOMPARE(rows.size(), 2);
    rows[0].Correction = QStringLiteral("Granite Mutual");
    QCOMPARE(ApplyCorrections(f.db.connectionName(), rows), 1);
    for (const QString &table : CorrectionTables())
        QCOMPARE(f.carrierOf(table, 10), QStringLiteral("Granite Mutual"));
    QCOMPARE(f.carrierOf(QStringLiteral("DETA"), 11), QStringLiteral("Harbr"));
    // Reloading shows the corrected name gone from every correction table while the uncorrected
    // one remains.
    const CleanupRows after = LoadCleanupRows(f.db.connectionName());
    QCOMPARE(after.size(), 1);
    QCOMPARE(after[0].InvalidName, QStringLiteral("Harbr"));
}

void TestCarrierRules::correctionsRollBackOnError()
{
    Fixture f;
    QVERIFY2(f.ok, qPrintable(f.db.lastError()));
    QVERIFY(f.addPolicy(QStringLiteral("DETA"), 10, QStringLiteral("Granit Mutual")));
    QVERIFY(f.addPolicy(QStringLiteral("DETW"), 10, QStringLiteral("Granit Mutual")));
    QVERIFY2(f.db.exec("CREATE EXCEPTION E_NO_CHANGE 'refused'"), qPrintable(f.db.lastError()));
    QVERIFY2(f.db.exec("CREATE TRIGGER T_DETW_REFUSE FOR DETW BEFORE UPDATE AS BEGIN EXCEPTION E_NO_CHANGE; END"),
             qPrintable(f.db.lastError()));
    CleanupRows rows = LoadCleanupRows(f.db.connectionName());
    QCOMPARE(rows.size(), 1);
    rows[0].Correction = QStringLiteral("Granite Mutual");
    // The refusal on DETW undoes the DETA rewrite as well.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ApplyCorrections(f.db.connectionName(), rows));
    QCOMPARE(f.carrierOf(QStringLiteral("DETA"), 10), QStringLiteral("Granit Mutual"));
}

void TestCarrierRules::cleanupTexts_data()
{
    QTest::addColumn<int>("mapped");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");
    // A partial correction names the remainder; when mapped equals total the texts drop it.
    // Singular or plural follows each count: "1 carrier name", "2 carrier names".
    QTest::newRow("2 of 5") << 2 << 5
                            << "2 of 5 carrier names will be corrected now.\r\n3 names will remain for a future "
                               "session.\r\n\r\nProceed?"
                            << "2 carrier names corrected.\r\n3 names still unresolved.";
    QTest::newRow("1 of 2") << 1 << 2
                            << "1 of 2 carrier name will be corrected now.\r\n1 name will remain for a future "
                               "session.\r\n\r\nProceed?"
                            << "1 carrier name corrected.\r\n1 name still unresolved.";
    QTest::newRow("all of 1") << 1 << 1 << "1 carrier name will be corrected.\r\n\r\nProceed?"
                              << "All done.  1 carrier name corrected successfully.";
    QTest::newRow("all of 3") << 3 << 3 << "3 carrier names will be corrected.\r\n\r\nProceed?"
                              << "All done.  3 carrier names corrected successfully.";
}

void TestCarrierRules::cleanupTexts()
{
    QFETCH(int, mapped);
    QFETCH(int, total);
    QFETCH(QString, question);
    QFETCH(QString, done);
    QCOMPARE(CleanupSaveQuestion(mapped, total), question);
    QCOMPARE(CleanupDoneText(mapped, total), done);
    // The empty-list summary and the zero progress text do not depend on the data row.
    QCOMPARE(CleanupSummaryText({}), QStringLiteral("No unrecognized carrier names found.  Your policy records are clean."));
    QCOMPARE(CleanupProgressText(0, 0), QStringLiteral("0 of 0 names mapped"));
}

void TestCarrierRules::exportWritesChosenFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("question");
    // The format follows the extension: TXT or txt writes pipe-separated text, CSV quotes every
    // field and doubles inner quotes, and ASC separates with tabs. The question flag differs by
    // name: TXT and CSV ask, lower-case txt and ASC do not.
    QTest::newRow("TXT") << "list.TXT" << "Company Name|NAIC\nSay \"Hi\" Co|1\n" << true;
    QTest::newRow("lower-case txt") << "list.txt" << "Company Name|NAIC\nSay \"Hi\" Co|1\n" << false;
    QTest::newRow("CSV") << "list.CSV" << "\"Company Name\",\"NAIC\"\n\"Say \"\"Hi\"\" Co\",\"1\"\n" << true;
    QTest::newRow("ASC") << "list.ASC" << "Company Name\tNAIC\nSay \"Hi\" Co\t1\n" << false;
}

void TestCarrierRules::exportWritesChosenFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QFETCH(bool, question);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    QVERIFY(WriteTextExport(path, ExportFormatFor(path), {"Company Name", "NAIC"}, {{"Say \"Hi\" Co", "1"}}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    const ExportNotice notice = ExportDoneNotice(path);
    QCOMPARE(notice.question, question);
    // The notice quotes the full path, with the closing period inside the quotes.
    QVERIFY(notice.text.contains(QLatin1Char('"') + path + QStringLiteral(".\"")));
    if (!question)
        QVERIFY(notice.text.startsWith(QStringLiteral("The file was successfully saved as ")));
    // A folder that does not exist: the export reports the failure.
    QVERIFY(!WriteTextExport(dir.filePath(QStringLiteral("missing/") + fileName), ExportFormat::Pipe, {"A"}, {}));
}

namespace {

QByteArray zipEntry(const QString &path, const char *name)
{
    int error = 0;
    // Returns empty when the archive cannot be opened, the entry is missing, or fewer bytes than
    // the stated size are read.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        if (zip_file_t *file = zip_fopen(archive, name, 0)) {
            data.resize(qsizetype(st.size));
            if (zip_fread(file, data.data(), st.size) != zip_int64_t(st.size))
                data.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

// Reads the first sheet of a workbook back as rows of texts, as a
// spreadsheet program would see them.
QList<QStringList> readWorkbook(const QString &path)
{
    QStringList shared;
    QXmlStreamReader strings(zipEntry(path, "xl/sharedStrings.xml"));
    QString current;
    bool inItem = false;
    while (!strings.atEnd()) {
        strings.readNext();
        // One shared string may be split into several <t> runs inside an <si>; they are joined,
        // and list indices follow <si> order.
        if (strings.isStartElement() && strings.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (inItem && strings.isStartElement() && strings.name() == QLatin1String("t")) {
            current += strings.readElementText();
        } else if (strings.isEndElement() && strings.name() == QLatin1String("si")) {
            shared << current;
            inItem = false;
        }
    }
    QList<QStringList> rows;
    QXmlStreamReader sheet(zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!sheet.atEnd()) {
        sheet.readNext();
        // Each cell's reference and type are kept until its <v> arrives; a cell without a <v> is
        // never recorded.
        if (sheet.isStartElement() && sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            type = sheet.attributes().value(QLatin1String("t")).toString();
        } else if (sheet.isStartElement() && sheet.name() == QLatin1String("v")) {
            const QString value = sheet.readElementText();
            int column = 0, i = 0;
            // Column letters count in base 26 from A = 1: "AB12" gives column 1*26 + 2 = 28 and
            // row 12.
            while (i < ref.size() && ref.at(i).isLetter())
                column = column * 26 + (ref.at(i++).unicode() - 'A' + 1);
            const int row = ref.mid(i).toInt();
            // Rows and cells are padded with empty entries up to the reference, so skipped cells
            // read as empty strings.
            while (rows.size() < row)
                rows.append(QStringList());
            QStringList &cells = rows[row - 1];
            while (cells.size() < column)
                cells.append(QString());
            // Type "s" means the value is an index into the shared strings.
            cells[column - 1] = type == QLatin1String("s") ? shared.value(value.toInt()) : value;
        }
    }
    return rows;
}

} // namespace

void TestCarrierRules::spreadsheetExportReadsBack_data()
{
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<bool>("question");
    // In cloud mode the notice asks no question and uses the plain saved text; on a workstation it
    // asks and names the Excel spreadsheet.
    QTest::newRow("on a workstation") << false << true;
    QTest::newRow("in cloud mode") << true << false;
}

void TestCarrierRules::spreadsheetExportReadsBack()
{
    QFETCH(bool, cloud);
    QFETCH(bool, question);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ZQX_CarrierList.XLSX"));
    // Upper-case .XLSX maps to the spreadsheet format.
    QCOMPARE(ExportFormatFor(path), ExportFormat::Spreadsheet);
    const QStringList headers{"Company Name", "NAIC", "Web Address"};
    // Quotes, a non-ASCII apostrophe and accent, and XML's special characters exercise the
    // escaping.
    const QList<QStringList> rows{{"Say \"Hi\" Co", "10001", "https://hi.example"},
                                  {"Mutuelle d\u2019Épargne", "", "https://me.example"},
                                  {"Granite <& Mutual>", "20002", ""}};
    QVERIFY(WriteExport(path, ExportFormatFor(path), headers, rows));
    QList<QStringList> expected{headers};
    expected << QStringList{"Say \"Hi\" Co", "10001", "https://hi.example"}
             << QStringList{"Mutuelle d\u2019Épargne", "", "https://me.example"}
             << QStringList{"Granite <& Mutual>", "20002"};
    QCOMPARE(readWorkbook(path), expected);
    // No .part file may be left beside the finished workbook.
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    const ExportNotice notice = ExportDoneNotice(path, cloud);
    QCOMPARE(notice.question, question);
    QVERIFY(notice.text.startsWith(cloud ? QStringLiteral("The file was successfully saved as ")
                                         : QStringLiteral("The Excel spreadsheet was saved in ")));
    // A folder that does not exist makes the spreadsheet export return false.
    QVERIFY(!WriteSpreadsheetExport(dir.filePath(QStringLiteral("missing/list.XLSX")), headers, rows));
}

ZQX_TEST_CLASS(TestCarrierRules)
#include "tst_carrierrules.moc"
