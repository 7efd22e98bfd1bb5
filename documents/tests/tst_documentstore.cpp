/*
 * Tests the document-store helpers: file names built from a key and an injected clock, the
 * document folder worked out from a database path, host and mounted folder, and the
 * write-permission probe with its message texts. Clocks are passed as callables so every expected
 * name is fixed in advance. Paths that raise a message are checked through a recording message
 * service, installed only for the scope of one test. The cleanup slot removes the user settings
 * file, resets the session state and clears DM, so no test's setup leaks into the next.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "documents/DocumentStore.h"
#include "core/app/Errors.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

QDateTime at(const QString &text)
{
    // Parses with milliseconds so each row can fix the three-digit millisecond tail of the name; a
    // text that does not match this format gives an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

bool writeFile(const QString &path)
{
    QFile f(path);
    // Writes one byte so the file really exists on disk; false comes back if either the open or
    // the write fails, which lets callers wrap it in QVERIFY.
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

} // namespace

class TestDocumentStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Stops the whole run early when no engine root is configured, before any test tries to
        // open a database.
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("docstore_engine_setup"));
        // The connection is removed straight after being added, so no open connection under this
        // name is left for the tests.
        QSqlDatabase::removeDatabase(QStringLiteral("docstore_engine_setup"));
    }
    void cleanup()
    {
        // Deleting the user settings file undoes the mounted folder stored by sessionFolder, so a
        // later row never sees an earlier row's value.
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        ResetSessionState();
        // DM was pointed at a DataModule on sessionFolder's stack; nulling it keeps a dangling
        // pointer out of the tests that follow.
        DM = nullptr;
    }

    void fileNameFromFixedClock_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        // 2025 and before keep their one-letter year; minutes and seconds now
        // always take two digits (the old form of the first was 1154_ZD7N59042).
        QTest::newRow("7 March 2025") << "1154" << at("2025-03-07 14:05:09.042") << "1154_ZD7N0509042.PDF";
        QTest::newRow("2000, day 10, 1 h") << "3" << at("2000-01-10 01:02:03.004") << "3_ABAA0203004.PDF";
        // These two rows swap the minute and second digits and still get distinct names: 05 and 19
        // give "0519", 51 and 09 give "5109".
        QTest::newRow("minutes 5, seconds 19") << "9" << at("2025-06-30 14:05:19.042") << "9_ZGUN0519042.PDF";
        QTest::newRow("minutes 51, seconds 9") << "9" << at("2025-06-30 14:51:09.042") << "9_ZGUN5109042.PDF";
        // From 2026 on the year is its two digits, never a character past "Z"
        // and never "A" of 2000 again.
        QTest::newRow("2026 midnight") << "7" << at("2026-01-01 00:00:00.000") << "7_26B100000000.PDF";
        QTest::newRow("17 Dec 2026") << "1154" << at("2026-12-17 10:47:10.123") << "1154_26MHJ4710123.PDF";
        QTest::newRow("2027 last moment") << "5" << at("2027-10-31 23:59:59.999") << "5_27KVW5959999.PDF";
        QTest::newRow("2051") << "5" << at("2051-02-09 12:00:00.000") << "5_51C9L0000000.PDF";
        QTest::newRow("2099") << "5" << at("2099-02-09 12:00:00.000") << "5_99C9L0000000.PDF";
    }
    void fileNameFromFixedClock()
    {
        QFETCH(QString, key);
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        // The lambda captures the row's time by value, so every call to the clock returns the same
        // moment.
        QCOMPARE(GetDocManFileName(folder, QStringLiteral(".PDF"), key, [time] { return time; }), name);
        // The name is taken: the file exists, so no other workstation gets it.
        QVERIFY(QFileInfo::exists(folder + name));
        // Cuts off the key, the underscore and the four-character extension: for key "1154" and
        // name "1154_ZD7N0509042.PDF", mid(5) then chopped(4) leaves "ZD7N0509042".
        const QString code = name.mid(key.size() + 1).chopped(4);
        // Each character of that code must be a digit or an upper-case ASCII letter.
        for (const QChar c : code)
            QVERIFY2(c.isDigit() || (c >= u'A' && c <= u'Z'), qPrintable(code));
    }

    // A name that exists already waits for the clock's next time.
    void takenNameWaitsForNextTime()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QList<QDateTime> times{at("2026-12-17 10:47:10.123"), at("2026-12-17 10:47:10.123"),
                                     at("2026-12-17 10:47:10.123"), at("2026-12-17 10:47:10.124")};
        int next = 0;
        // The clock hands out the listed times in order and then keeps repeating the last one;
        // next counts the calls and is clamped to the last index.
        const DocManClock clock = [&] { return times.at(std::min<int>(next++, int(times.size()) - 1)); };
        // First call: the time ending .123 gives a free name, and that file is created.
        QCOMPARE(GetDocManFileName(folder, QStringLiteral(".PDF"), QStringLiteral("42"), clock),
                 QStringLiteral("42_26MHJ4710123.PDF"));
        // The second and third calls both give .123, whose name now exists, so the fourth call's
        // .124 is used and next ends at 4.
        QCOMPARE(GetDocManFileName(folder, QStringLiteral(".PDF"), QStringLiteral("42"), clock),
                 QStringLiteral("42_26MHJ4710124.PDF"));
        // A document written by another workstation counts the same.
        QVERIFY(writeFile(folder + QStringLiteral("43_26MHJ4710123.PDF")));
        // Rewinding to index 2 makes the clock give .123 again, which clashes with the file
        // written for key 43 just above, and then .124.
        next = 2;
        QCOMPARE(GetDocManFileName(folder, QStringLiteral(".PDF"), QStringLiteral("43"), clock),
                 QStringLiteral("43_26MHJ4710124.PDF"));
    }

    void missingFolderRaises()
    {
        QTemporaryDir dir;
        // The folder "gone" does not exist, so the call throws Error instead of returning a name.
        QVERIFY_THROWS_EXCEPTION(Error, GetDocManFileName(dir.path() + QStringLiteral("/gone/"),
                                                          QStringLiteral(".PDF"), QStringLiteral("1"),
                                                          [] { return at("2026-01-01 00:00:00.000"); }));
    }

    void folderFromDatabasePath_data()
    {
        QTest::addColumn<QString>("databasePath");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("mounted");
        QTest::addColumn<QString>("folder");
        // Embedded and localhost rows keep the folder beside the database and ignore any mounted
        // folder.
        QTest::newRow("embedded") << "/data/agency/ZQX3.FDB" << "EMBEDDED" << false << "/mnt/x" << "/data/agency/DocMan/";
        QTest::newRow("localhost") << "/var/lib/zqx/ZQX3.FDB" << "localhost" << false << "" << "/var/lib/zqx/DocMan/";
        // For a named server the mounted folder takes the place of the database's folder, whatever
        // path form the server uses, and a trailing slash on the mount is not doubled.
        QTest::newRow("server") << "D:\\ZQX3\\ZQX3DATA.FDB" << "SRV1" << false << "/mnt/srv1" << "/mnt/srv1/DocMan/";
        QTest::newRow("server, trailing slash")
            << "/srv/zqx/ZQX3.FDB" << "SRV1" << false << "/mnt/srv1/" << "/mnt/srv1/DocMan/";
        // Cloud rows put the database's parent folder name between the mount and DocMan, whether
        // the server path uses a drive with backslashes or forward slashes.
        QTest::newRow("cloud, server path with drive")
            << "E:\\Hosted\\Office7\\ZQX3DATA.FDB" << "CL01" << true << "/mnt/cl01" << "/mnt/cl01/Office7/DocMan/";
        QTest::newRow("cloud, server path of Linux")
            << "/srv/hosted/Office7/zqx3data.fdb" << "CL01" << true << "/mnt/cl01/" << "/mnt/cl01/Office7/DocMan/";
    }
    void folderFromDatabasePath()
    {
        QFETCH(QString, databasePath);
        QFETCH(QString, host);
        QFETCH(bool, cloud);
        QFETCH(QString, mounted);
        QFETCH(QString, folder);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QCOMPARE(DocManPathFor(databasePath, host, cloud, mounted), folder);
        // A folder that can be resolved raises no message at all.
        QVERIFY(messages.requests().isEmpty());
    }

    void serverWithoutMountedFolderTellsWhy_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("cloud");
        QTest::newRow("server") << "SRV1" << false;
        QTest::newRow("cloud") << "CL01" << true;
    }
    void serverWithoutMountedFolderTellsWhy()
    {
        QFETCH(QString, host);
        QFETCH(bool, cloud);
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // A mounted folder of one space counts as unset for a server or cloud host: the result is
        // empty and exactly one information message is raised.
        QCOMPARE(DocManPathFor(QStringLiteral("D:\\ZQX3\\ZQX3DATA.FDB"), host, cloud, QStringLiteral(" ")), QString());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().at(0).text, DocManPathUnresolvedText());
        QCOMPARE(messages.requests().at(0).title, QStringLiteral("Probable netword or permission issue."));
        QCOMPARE(messages.requests().at(0).kind, int(mtInformation));
        // CloudPath throws when it is given an empty database path.
        QVERIFY_THROWS_EXCEPTION(Error, CloudPath(QString(), QStringLiteral("/mnt/cl01")));
    }

    // The session's own database, as the server reports its file.
    void sessionFolder_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("mounted");
        QTest::addColumn<bool>("besideDatabase");
        QTest::newRow("embedded") << "EMBEDDED" << "" << true;
        QTest::newRow("server with mounted folder") << "srv1" << "/mnt/agency" << false;
    }
    void sessionFolder()
    {
        QFETCH(QString, host);
        QFETCH(QString, mounted);
        QFETCH(bool, besideDatabase);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        // getDocManPath reads through DM and Session, so both must be set before it is called.
        DM = &dm;
        Session.DBHost = host;
        // Only the server row stores a mounted folder in the user settings; the embedded row
        // depends on the database file alone.
        if (!mounted.isEmpty())
            QVERIFY(SetRegistryData(rrUser, QString::fromLatin1(DocManFolderSettingSection),
                                    QString::fromLatin1(DocManFolderSettingName), mounted, rdString));
        const QString expected = besideDatabase
            ? QFileInfo(db.filePath()).canonicalPath() + QStringLiteral("/DocMan/")
            : mounted + QStringLiteral("/DocMan/");
        QCOMPARE(getDocManPath(), expected);
    }

    void permissionTest_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("startsWith");
        // A writable target gives an empty answer; a missing folder and a plain file in a folder's
        // place give the same not-found text; a folder at the file's path gets the general
        // tested-by-saving text.
        QTest::newRow("writable") << "chk.txt" << "";
        QTest::newRow("missing folder") << "gone/chk.txt" << "I can't find the folder";
        QTest::newRow("a file where a folder should be") << "plain/chk.txt" << "I can't find the folder";
        QTest::newRow("a folder where the file should be") << "sub" << "Accessability was tested";
    }
    void permissionTest()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, startsWith);
        QTemporaryDir dir;
        // Every row gets the same layout: a file named "plain" and a folder named "sub".
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString path = dir.filePath(relativePath);
        const QString answer = HasDocManPermission(path);
        if (startsWith.isEmpty()) {
            QCOMPARE(answer, QString());
        } else {
            QVERIFY2(answer.startsWith(startsWith), qPrintable(answer));
        }
        // The test file is never left behind.
        QCOMPARE(QFileInfo(path).isFile(), false);
        // No hidden ".zqx-access-*" probe file may be left in the parent folder, whatever the
        // answer was.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral(".zqx-access-*")}, QDir::Hidden | QDir::Files),
                 QStringList{});
    }

    // A file already there under the tested name is left whole.
    void permissionTestLeavesAnExistingFileAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chk.txt"));
        {
            QFile existing(path);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("a document that must stay");
        }
        // A file already at the path still gives an empty answer, and its content must come back
        // unchanged.
        QCOMPARE(HasDocManPermission(path), QString());
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("a document that must stay"));
    }

    void otherErrorsQuoteTheSystem()
    {
        QTemporaryDir dir;
        const QString path = dir.path();
        // With the folder itself as the target, the answer quotes the system text for EISDIR and
        // uses carriage returns as its line breaks.
        QCOMPARE(HasDocManPermission(path),
                 QStringLiteral("Accessability was tested by attempting to save a file to this path: \r\r") + path
                     + QStringLiteral("\rThe error that triggered this message is:\r\r")
                     + QString::fromLocal8Bit(std::strerror(EISDIR)));
        // The not-found message ends with the note that Document Manager stays unavailable and the
        // offer of more help.
        QVERIFY(HasDocManPermission(path + QStringLiteral("/missing/chk.txt"))
                    .endsWith(QStringLiteral("Note: Document Manager will not be available until this has been "
                                             "resolved.\r\r\rDo you want more detailed help?")));
    }

    void refusedPermission()
    {
        QTemporaryDir dir;
        QString folder;
        // The root branch depends on /sys refusing new files, because folder permission bits do
        // not stop root.
        if (::geteuid() == 0) {
            // Folder permissions do not stop root; the kernel's own sysfs
            // refuses a new file to everyone.
            if (!QFileInfo(QStringLiteral("/sys/kernel")).isDir())
                QSKIP("Running as root without /sys: no folder refuses root a new file.");
            folder = QStringLiteral("/sys");
        } else {
            folder = dir.filePath(QStringLiteral("locked"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
            // Read and execute without write, so creating a file inside the folder fails for a
            // non-root owner.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString answer = HasDocManPermission(folder + QStringLiteral("/chk.txt"));
        if (folder.startsWith(dir.path()))
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(answer.startsWith(QStringLiteral("Windows permission has blocked access to the folder")),
                 qPrintable(answer));
        // The answer has to carry the numbered steps and the credentials advice, not just the
        // opening line.
        QVERIFY(answer.contains(QStringLiteral("\r     1: Open \"Windows File Explorer.\"\r")));
        QVERIFY(answer.contains(QStringLiteral("Make sure to check the \"Remember credentials\" box.\r\r")));
    }
};

ZQX_TEST_CLASS(TestDocumentStore)
#include "tst_documentstore.moc"
