#include "TestRegistry.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

using zqx::platform::SingleInstance;

namespace {

QString probe()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zqx_singleinstance_probe");
}

QStringList lines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Waits until the record has `count` lines (the probe writes them).
bool waitForLines(const QString &file, int count)
{
    return QTest::qWaitFor([&] { return lines(file).size() >= count; }, 20000);
}

QString uniqueKey()
{
    return QStringLiteral("ZQX3_test_") + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two real processes of the same key: the later one brings the first
    // forward and ends with 0; another key runs side by side.
    void laterStartRaisesTheFirstAndEnds()
    {
        QTemporaryDir dir;
        const QString key = uniqueKey();
        const QString firstRecord = dir.filePath("first.txt");
        QProcess first;
        first.start(probe(), {key, firstRecord});
        QVERIFY(first.waitForStarted());
        QVERIFY(waitForLines(firstRecord, 1));
        QCOMPARE(lines(firstRecord), QStringList({"first"}));

        const QString laterRecord = dir.filePath("later.txt");
        QProcess later;
        later.start(probe(), {key, laterRecord});
        QVERIFY(later.waitForFinished(20000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(lines(laterRecord), QStringList({"later"}));
        QVERIFY(waitForLines(firstRecord, 2));
        QCOMPARE(lines(firstRecord), QStringList({"first", "raised"}));

        // Another user's key is not affected by the first.
        const QString otherRecord = dir.filePath("other.txt");
        QProcess other;
        other.start(probe(), {uniqueKey(), otherRecord});
        QVERIFY(waitForLines(otherRecord, 1));
        QCOMPARE(lines(otherRecord), QStringList({"first"}));

        other.kill();
        other.waitForFinished();
        first.kill(); // a crash: the lock must not outlive the process
        first.waitForFinished();

        const QString afterRecord = dir.filePath("after.txt");
        QProcess after;
        after.start(probe(), {key, afterRecord});
        QVERIFY(waitForLines(afterRecord, 1));
        QCOMPARE(lines(afterRecord), QStringList({"first"}));
        after.kill();
        after.waitForFinished();
    }

    // In one process: the first holder hears the request of a second object.
    void activationReachesTheFirstInstance()
    {
        const QString key = uniqueKey();
        SingleInstance firstInstance(key);
        QVERIFY(firstInstance.tryAcquire());
        QSignalSpy raised(&firstInstance, &SingleInstance::activationRequested);
        SingleInstance second(key);
        QVERIFY(!second.tryAcquire());
        QVERIFY(!second.isPrimary());
        // The first answers from the event loop, which the second's blocking
        // wait would not run in this one thread: a helper thread asks.
        bool answered = false;
        QThread *asker = QThread::create([&] { answered = SingleInstance(key).activatePrimary(); });
        asker->start();
        QVERIFY(QTest::qWaitFor([&] { return asker->isFinished(); }, 20000));
        delete asker;
        QVERIFY(answered);
        QCOMPARE(raised.count(), 1);
    }

    void noFirstInstanceMeansNoAnswer()
    {
        SingleInstance nobody(uniqueKey());
        QVERIFY(!nobody.activatePrimary(500));
    }

    // Without a runtime folder the lock goes into a folder of this user's
    // own, closed to others, and never straight into the shared one.
    void theFallbackFolderIsPrivate()
    {
        QTemporaryDir shared;
        const QString own = SingleInstance::privateFolderIn(shared.path());
        QCOMPARE(own, shared.path() + QStringLiteral("/zqx-%1").arg(::getuid()));
        QFileInfo info(own);
        QVERIFY(info.isDir());
        QCOMPARE(int(info.permissions() & 0x077), 0);
        // Again: the same folder; opened to others in between, closed again.
        QVERIFY(QFile::setPermissions(own, QFileDevice::Permissions(0x7777)));
        QCOMPARE(SingleInstance::privateFolderIn(shared.path()), own);
        QCOMPARE(int(QFileInfo(own).permissions() & 0x077), 0);
    }

    void aLinkInPlaceOfTheFolderIsRefused()
    {
        QTemporaryDir shared;
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), shared.path() + QStringLiteral("/zqx-%1").arg(::getuid())));
        QCOMPARE(SingleInstance::privateFolderIn(shared.path()), QString());
    }

    void runtimeFolderWithoutXdgIsNotTheSharedTemp()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString folder = SingleInstance::runtimeFolder();
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(!folder.isEmpty());
        QVERIFY(QFileInfo(folder).absoluteFilePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        QCOMPARE(int(QFileInfo(folder).permissions() & 0x077), 0);
    }
};

ZQX_TEST_CLASS(TestSingleInstance)
#include "tst_singleinstance.moc"
