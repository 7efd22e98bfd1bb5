/*
 * Checks where zqx::paths places user data and the program folder. It covers the default under
 * XDG_DATA_HOME, the ZQX_DATA_DIR variable, and setUserDataDir, which wins over the variable.
 * Returned folders end with a slash. cleanup clears both the override and the variable, so no test
 * sees another test's setting.
 */
#include "TestRegistry.h"
#include "core/app/AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestAppPaths : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { zqx::paths::setUserDataDir({}); qunsetenv("ZQX_DATA_DIR"); }

    void defaultIsUnderXdgDataHome()
    {
        const QString dir = zqx::paths::userDataDir();
        QVERIFY(dir.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QVERIFY(dir.endsWith("/ZQX/"));
        QVERIFY(QDir(dir).exists());
    }

    void environmentAndOverrideWin()
    {
        QTemporaryDir a, b;
        qputenv("ZQX_DATA_DIR", QFile::encodeName(a.path() + "/x"));
        QCOMPARE(zqx::paths::userDataDir(), a.path() + "/x/");
        zqx::paths::setUserDataDir(b.path());
        QCOMPARE(zqx::paths::userDataDir(), b.path() + "/");
    }

    void programDirIsTheExecutablesFolder()
    {
        QCOMPARE(zqx::paths::programDir(), QCoreApplication::applicationDirPath() + "/");
    }
};

ZQX_TEST_CLASS(TestAppPaths)
#include "tst_apppaths.moc"
