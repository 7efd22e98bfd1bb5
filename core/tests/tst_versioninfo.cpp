/*
 * Checks VersionInfo, which serves version-resource keys for the running program by default or for
 * another file after OpenFile. The tests also cover the program-version helpers: ProgramVersion,
 * setProgramVersion, ParseVersionNumber and DownloadVersionNewer. setProgramVersion overrides the
 * version for the whole process, which changes what VersionInfo reports as FileVersion. cleanup
 * clears that override after every test. An attached callback receives a key's value when attached
 * and again after each OpenFile.
 */
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/app/VersionInfo.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

class TestVersionInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty override brings ProgramVersion back to the build's version for the next test.
    void cleanup() { setProgramVersion({}); }

    void runningProgramsBlock()
    {
        const VersionInfo info;
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // A default VersionInfo has no file name yet answers for the running executable, whose
        // file name fills InternalName and OriginalFileName.
        QVERIFY(info.fileName().isEmpty());
        QCOMPARE(info.GetKey("CompanyName"), QString("Morvane, Inc."));
        QCOMPARE(info.GetKey("ProductName"), QString("ZQX"));
        QCOMPARE(info.GetKey("FileVersion"), QString(ZQX_VERSION));
        QCOMPARE(info.GetKey("ProductVersion"), QString(ZQX_VERSION));
        QCOMPARE(info.GetKey("InternalName"), exe);
        QCOMPARE(info.GetKey("OriginalFileName"), exe);
        QVERIFY(!info.GetKey("LegalCopyRight").isEmpty());
        // An unknown key yields empty text, not an error.
        QVERIFY(info.GetKey("NoSuchKey").isEmpty());
    }

    void keysByIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        const char *keys[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                              "LegalCopyRight", "OriginalFileName", "ProductName", "ProductVersion"};
        // Indexes 1 to 8 map to the keys in this order; 0 and 9 are out of range and give an empty
        // key and an empty value.
        for (int i = 1; i <= 8; ++i)
            QTest::newRow(keys[i - 1]) << i << keys[i - 1];
        QTest::newRow("0") << 0 << "";
        QTest::newRow("9") << 9 << "";
    }
    void keysByIndex()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        const VersionInfo info;
        QCOMPARE(VersionInfo::keyName(index), key);
        QCOMPARE(info.GetIndexKey(index), info.GetKey(key));
        QCOMPARE(info.GetIndexKey(index).isEmpty(), key.isEmpty());
    }

    void versionFollowsProgramVersion()
    {
        // With no override this matches ZQX_VERSION, as the check after the reset confirms.
        QCOMPARE(ProgramVersion(), QString("3.12.0.0"));
        setProgramVersion("3.12.9.9");
        QCOMPARE(ProgramVersion(), QString("3.12.9.9"));
        QCOMPARE(VersionInfo().GetKey("FileVersion"), QString("3.12.9.9"));
        setProgramVersion({});
        QCOMPARE(ProgramVersion(), QString(ZQX_VERSION));
    }

    void openAnotherProgram()
    {
        QTemporaryDir dir;
        QFile program(dir.filePath("ZQXIMG"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();

        VersionInfo info;
        QStringList shown;
        // Index 4 is InternalName. The callback fires at once with the running program's name,
        // then again after each OpenFile.
        info.attach(4, [&shown](const QString &v) { shown << v; });
        info.OpenFile(program.fileName());
        QCOMPARE(info.fileName(), program.fileName());
        QCOMPARE(info.GetKey("InternalName"), QString("ZQXIMG"));
        QCOMPARE(info.GetKey("CompanyName"), QString("Morvane, Inc."));
        // Keys other than InternalName for the empty file still match the running program's block.
        QCOMPARE(info.GetKey("FileVersion"), QString(ZQX_VERSION));
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(shown, QStringList({exe, "ZQXIMG"}));

        // An empty name returns to the running program's block and notifies the callback again.
        info.OpenFile(QString());
        QCOMPARE(info.GetKey("InternalName"), exe);
        QCOMPARE(shown.last(), exe);
    }

    void relativeNameIsLookedUpInTheProgramFolder()
    {
        // The test's working folder is not the program folder.
        QVERIFY(QDir::currentPath() != QCoreApplication::applicationDirPath());
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        VersionInfo info;
        info.OpenFile(exe);
        QCOMPARE(info.GetKey("OriginalFileName"), exe);
    }

    void missingFileRaisesAndKeepsTheBlock()
    {
        VersionInfo info;
        const QString before = info.GetKey("InternalName");
        try {
            info.OpenFile("NoSuchProgram");
            QFAIL("no error raised");
        } catch (const SystemInfoError &e) {
            QCOMPARE(e.message(), QString("Cannot retrieve Version Information for NoSuchProgram"));
        }
        // A failed OpenFile leaves the previously loaded block in place.
        QCOMPARE(info.GetKey("InternalName"), before);
        QTemporaryDir dir;
        // A folder path fails the same way as a missing file.
        QVERIFY_THROWS_EXCEPTION(SystemInfoError, info.OpenFile(dir.path())); // a folder
    }

    void parseVersionNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("outputs"); // in the routine's output order
        QTest::newRow("four parts") << "3.12.5.7" << QList<int>{3, 12, 7, 5};
        // Anything other than exactly three points sets all four outputs to zero. A part that is
        // not a number becomes zero on its own.
        QTest::newRow("two points") << "3.12.5" << QList<int>{0, 0, 0, 0};
        QTest::newRow("four points") << "3.12.5.7.1" << QList<int>{0, 0, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
        QTest::newRow("part not a number") << "3.x.5.7" << QList<int>{3, 0, 7, 5};
        QTest::newRow("empty parts") << "..." << QList<int>{0, 0, 0, 0};
        QTest::newRow("large fourth") << "10.0.1.1234" << QList<int>{10, 0, 1234, 1};
    }
    void parseVersionNumber()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, outputs);
        int a = -1, b = -1, c = -1, d = -1;
        ParseVersionNumber(text, a, b, c, d);
        QCOMPARE((QList<int>{a, b, c, d}), outputs);
    }

    void downloadVersionNewer_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");
        QTest::newRow("higher minor") << "3.12.9.9" << "3.13.0.0" << true;
        QTest::newRow("lower fourth") << "3.12.9.9" << "3.12.9.1" << false;
        QTest::newRow("higher fourth is not compared") << "3.12.9.9" << "3.12.9.99" << false;
        QTest::newRow("higher third") << "3.12.9.9" << "3.12.10.0" << true;
        QTest::newRow("higher major") << "3.12.9.9" << "4.0.0.0" << true;
        QTest::newRow("lower major") << "3.12.9.9" << "2.99.99.99" << false;
        QTest::newRow("lower minor") << "3.12.9.9" << "3.11.99.0" << false;
        QTest::newRow("same") << "3.12.9.9" << "3.12.9.9" << false;
        QTest::newRow("not a version") << "3.12.9.9" << "latest" << false;
        // Parts compare as numbers, so 10 beats 9 even though "10" sorts before "9" as text.
        QTest::newRow("numbers not text order") << "3.9.0.0" << "3.10.0.0" << true;
    }
    void downloadVersionNewer()
    {
        QFETCH(QString, running);
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        setProgramVersion(running);
        QCOMPARE(DownloadVersionNewer(offered), newer);
    }
};

ZQX_TEST_CLASS(TestVersionInfo)
#include "tst_versioninfo.moc"
