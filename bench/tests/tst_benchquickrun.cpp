#include "TestEnvironment.h"
#include "TestRegistry.h"

#include "core/db/DatabaseConnection.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The generator and the benchmark harness as a user runs them: a small agency
// made by the generator's command, then the harness in its quick mode over it.
// Only that they run and print every figure is checked, never how fast, and
// that the harness leaves the agency's users as it found them.
class TestBenchQuickRun : public QObject
{
    Q_OBJECT

private:
    static QString program(const char *name)
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    }

    // One statement on the file, as its owner.
    static bool execute(const QString &database, const QString &sql, int *count = nullptr)
    {
        bool ok = false;
        {
            QSqlDatabase db = zqx::addFirebirdConnection(QStringLiteral("check"));
            if (zqx::openFirebird(db, database, QStringLiteral("EMBEDDED"), QString(), QStringLiteral("SYSDBA"),
                                  QString())) {
                QSqlQuery q(db);
                ok = q.exec(sql);
                if (ok && count)
                    ok = q.next(), *count = q.value(0).toInt();
                q.finish();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return ok;
    }

private slots:
    void generatorAndHarnessRunOnASmallAgency()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString database = dir.filePath(QStringLiteral("agency.fdb"));

        QProcess generate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQX_BASE_SCHEMA"), zqx::test::sourceDir() + QStringLiteral("/schema/base.sql"));
        generate.setProcessEnvironment(env);
        generate.start(program("zqx_generate"), {database, QStringLiteral("1000"), QStringLiteral("42")});
        QVERIFY(generate.waitForFinished(240000));
        const QString generated = QString::fromUtf8(generate.readAllStandardOutput());
        QVERIFY2(generate.exitCode() == 0, generate.readAllStandardError().constData());
        QVERIFY2(generated.contains(QStringLiteral("1000 accounts")), qPrintable(generated));

        // The same file twice gives the growth section too.
        QProcess bench;
        bench.start(program("zqx_bench"), {QStringLiteral("--quick"), database, database});
        QVERIFY(bench.waitForFinished(240000));
        const QString out = QString::fromUtf8(bench.readAllStandardOutput());
        QVERIFY2(bench.exitStatus() == QProcess::NormalExit && bench.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(bench.readAllStandardError())));
        QVERIFY2(out.contains(QStringLiteral("accounts 1000")), qPrintable(out));

        // Measured figures carry two numbers and a ratio, the start-up ones
        // too: the generated users let the program reach its login window,
        // and the scripted login its main window.
        for (const char *name : {"startup.first_window", "startup.login_dialog", "startup.main_window_ready",
                                 "dataset.open_first_row", "dataset.last_row", "dataset.moves_1000",
                                 "memory.rss_after_open", "memory.peak_rss"}) {
            const QRegularExpression line(QStringLiteral("^%1\\s+\\S+\\s+[0-9.]+\\s+[0-9.]+\\s+[0-9.]+")
                                              .arg(QRegularExpression::escape(QLatin1String(name))),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(line.match(out).hasMatch(), qPrintable(QStringLiteral("%1 missing in:\n%2").arg(name, out)));
        }
        QVERIFY2(!out.contains(QStringLiteral("pending")), qPrintable(out));
        // The login window has its goal line; the main window is only reported.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^startup\\.login_dialog\\s.*<= 1\\.5x floor: (met|MISSED)$"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^startup\\.main_window_ready\\s+ms(\\s+[0-9.]+){3}\\s*$"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));
        // The bench user's password was only lent for the runs.
        int withPassword = -1;
        QVERIFY(execute(database, QStringLiteral("SELECT COUNT(*) FROM PRODUCERS WHERE PW IS NOT NULL AND PW <> ''"),
                        &withPassword));
        QCOMPARE(withPassword, 0);
        QVERIFY2(out.contains(QStringLiteral("growth 1000 -> 1000 accounts")), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^dataset\\.open_first_row\\s+x[0-9.]+\\s+x[0-9.]+\\s+flat"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));
    }

    // Without a user the program would start its administration program
    // instead of the login: the start-up figures are then not taken at all,
    // the others are.
    void anAgencyWithoutUsersIsNotStarted()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString database = dir.filePath(QStringLiteral("agency.fdb"));
        QProcess generate;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQX_BASE_SCHEMA"), zqx::test::sourceDir() + QStringLiteral("/schema/base.sql"));
        generate.setProcessEnvironment(env);
        generate.start(program("zqx_generate"), {database, QStringLiteral("20"), QStringLiteral("7")});
        QVERIFY(generate.waitForFinished(240000));
        QVERIFY2(generate.exitCode() == 0, generate.readAllStandardError().constData());
        QVERIFY(execute(database, QStringLiteral("UPDATE PRODUCERS SET STATUS = 'I'")));

        QProcess bench;
        bench.start(program("zqx_bench"), {QStringLiteral("--quick"), database});
        QVERIFY(bench.waitForFinished(240000));
        const QString out = QString::fromUtf8(bench.readAllStandardOutput());
        QVERIFY2(bench.exitStatus() == QProcess::NormalExit && bench.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(bench.readAllStandardError())));
        for (const char *name : {"startup.first_window", "startup.login_dialog", "startup.main_window_ready"})
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^%1\\s+ms\\s+pending\\s.*no user").arg(name),
                                                     QRegularExpression::MultilineOption)),
                     qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^dataset\\.open_first_row\\s+ms\\s+[0-9.]+"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(out));
    }
};

ZQX_TEST_CLASS(TestBenchQuickRun)
#include "tst_benchquickrun.moc"
