/*
 * Checks that the daily maintenance benchmark runs on a small agency and reports the same result
 * for the run and for the set-based pass, without checking how fast either one is. It first runs
 * the generator, then the benchmark, as separate processes taken from the test binary's own
 * directory, on a file in a temporary directory. Both processes get the same --today date. The
 * test passes when the benchmark exits normally with status 0 and prints the renewed count, the
 * timing name and the agreement line.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The daily maintenance's benchmark as a user runs it, on a small agency:
// it must finish and find the run and the set-based pass in agreement. How
// fast either is, is never checked.
class TestMaintenanceBench : public QObject
{
    Q_OBJECT

private:
    // Resolves a program built beside the test binary.
    static QString program(const char *name)
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    }

private slots:
    // One policy count fits in a single commit group, the other spans more than one.
    void runAndSetBasedPassAgree_data()
    {
        QTest::addColumn<QString>("policies");
        QTest::newRow("a few of every line") << "55";
        QTest::newRow("more than one commit group") << "460";
    }
    void runAndSetBasedPassAgree()
    {
        QFETCH(QString, policies);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString database = dir.filePath(QStringLiteral("agency.fdb"));
        QProcess generate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQX_BASE_SCHEMA"), zqx::test::sourceDir() + QStringLiteral("/schema/base.sql"));
        generate.setProcessEnvironment(env);
        // The generator finds the base schema through ZQX_BASE_SCHEMA, which points into the
        // source tree.
        generate.start(program("zqx_generate"), {database, QStringLiteral("20"), QStringLiteral("3"),
                                                 QStringLiteral("--today"), QStringLiteral("2026-12-17")});
        QVERIFY(generate.waitForFinished(240000));
        QVERIFY2(generate.exitCode() == 0, generate.readAllStandardError().constData());

        QProcess bench;
        bench.start(program("zqx_maintenance_bench"), {database, QStringLiteral("--policies"), policies,
                                                       QStringLiteral("--today"), QStringLiteral("2026-12-17")});
        // A timeout after 240 s makes waitForFinished return false, which fails the test.
        QVERIFY(bench.waitForFinished(240000));
        const QString out = QString::fromUtf8(bench.readAllStandardOutput());
        QVERIFY2(bench.exitStatus() == QProcess::NormalExit && bench.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(bench.readAllStandardError())));
        // The trailing comma keeps 55 from matching a line such as "renewed 550,".
        QVERIFY2(out.contains(QStringLiteral("renewed %1,").arg(policies)), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("maintenance.daily_run")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("same result: yes")), qPrintable(out));
    }
};

ZQX_TEST_CLASS(TestMaintenanceBench)
#include "tst_maintenancebench.moc"
