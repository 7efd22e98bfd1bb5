/*
 * Builds a new agency database from the schema script in a temporary directory, has the separate
 * administration program add the first user with every right, and then runs the real start-up
 * sequence. A ModalDriver answers each modal dialog by its object name and records that name. A
 * 200 ms polling timer waits for the main window and the tip dialog, triggers three actions,
 * counts the MDI sub-windows and closes the window. Once RunStartup returns, the test checks which
 * dialogs came up and how often, the stored agreement, the registry date, the logged-in producer
 * code and the exit code.
 */
#include "ModalDriver.h"
#include "ProgramStartup.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/db/DatabaseCreator.h"
#include "core/data/DataModule.h"
#include "shell/FormsAgreement.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/app/Startup.h"
#include "core/ui/TaskDialog.h"
#include "shell/ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QTemporaryDir>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

using namespace zqx;

// A new agency from nothing: the database is created, the first user comes
// from the administration program, and the program starts, logs that user in
// and shows its main window.
class TestWholeProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newAgencyLogsInAndReachesTheMainWindow()
    {
        zqx::test::TestDatabase::engineRoot();
        // The database file lives in this directory, which is removed when the test method
        // returns.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ZQX3.FDB"));
        const DatabaseLocation location = DatabaseLocation::embedded(file);
        DatabaseCreator::create(location,
                                qEnvironmentVariable("ZQX_TEST_SOURCE_DIR") + QStringLiteral("/schema/base.sql"));
        // With no ALIAS, ZQXAdmin opens the database named in the user's connection settings, so
        // the settings must point at the new file before the administration program runs.
        DatabaseCreator::writeConnectionSettings(location);

        // The first user, made by the administration program as a new agency does.
        const QString passwordFile = dir.filePath(QStringLiteral("pw"));
        // The administration program reads the password from the first line of a file rather than
        // from its command line.
        QFile pw(passwordFile);
        QVERIFY(pw.open(QIODevice::WriteOnly));
        pw.write("Start-Here1");
        pw.close();
        QProcess admin;
        // Merged channels let readAll carry both output and error text into the failure message
        // below.
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ZQXAdmin"),
                    {QStringLiteral("--add-user"), QStringLiteral("ADM"), QStringLiteral("--name"),
                     QStringLiteral("Ann Admin"), QStringLiteral("--password-file"), passwordFile,
                     QStringLiteral("--all-rights")});
        // Returns false if the program fails to start or is still running after 60 seconds.
        QVERIFY(admin.waitForFinished(60000));
        // ZQXAdmin returns 0 for a user added, 1 with a reason, and 2 for a command line it
        // rejects.
        QVERIFY2(admin.exitCode() == 0, admin.readAll().constData());

        TaskDialog messages;
        // Repeats main()'s set-up that RunStartup relies on: the global message service and the
        // schema upgrade.
        setMessageService(&messages);
        installSchemaUpgrade();
        ResetSessionState();

        // The login dialog gets the user's id and password and is confirmed;
        // a new agency is then asked to accept the forms terms, and the
        // account screen shows the first tip of the day.
        QStringList asked;
        // Every modal dialog the driver sees is passed to this lambda, and its name goes into
        // `asked` before anything else. That lets the assertions below count how many times each
        // dialog appeared.
        zqx::test::ModalDriver login(
            zqx::test::ModalDriver::EveryModal,
            [&asked](QWidget *dialog) {
                asked << dialog->objectName();
                if (dialog->objectName() == QLatin1String("dlgEULA")) {
                    dialog->findChild<QAbstractButton *>(QStringLiteral("btnAccept"))->click();
                    return;
                }
                if (dialog->objectName() == QLatin1String("frmBuckSlipList")) {
                    dialog->close();
                    return;
                }
                if (dialog->objectName() == QLatin1String("dlgBuckSlip")) {
                    dialog->findChild<QAbstractButton *>(QStringLiteral("btnCancel"))->click();
                    return;
                }
                if (dialog->objectName() == QLatin1String("dlgTipForm")) {
                    dialog->findChild<QAbstractButton *>(QStringLiteral("btnClose"))->click();
                    return;
                }
                // Any other dialog counts as the login dialog only if it has both fields;
                // otherwise it is left alone.
                auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("User"));
                auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("Password"));
                if (!user || !password)
                    return;
                // The id is typed in lower case; the check at the end expects the producer code
                // "ADM", as given to ZQXAdmin.
                user->setText(QStringLiteral("adm"));
                password->setText(QStringLiteral("Start-Here1"));
                if (QAbstractButton *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("OKBtn")))
                    ok->click();
            },
            60000);

        // Once the main window is up, look at it and close it.
        bool sawMainWindow = false;
        // Stays -1 if the watch never reaches its checks, so the comparison below fails.
        int openScreens = -1;
        bool sawAccountScreen = false;
        bool agreementRecorded = false;
        QTimer watch;
        watch.setInterval(200);
        connect(&watch, &QTimer::timeout, this, [&] {
            // Waits until the main window is visible and no modal dialog is open.
            if (!MainForm || !MainForm->isVisible() || QApplication::activeModalWidget())
                return;
            if (!asked.contains(QLatin1String("dlgTipForm")))
                return; // the tip comes with the account screen's first painting
            watch.stop();
            sawMainWindow = true;
            // Read here, while the data module's connection is still open.
            agreementRecorded = FormsAgreementAccepted(DM->IBCConnection1);
            // Triggered while the window is up; with the driver's answers, the count below expects
            // only the account and life screens to remain as sub-windows.
            MainForm->action(QStringLiteral("Action_ViewInterofficeMessage"))->trigger();
            MainForm->action(QStringLiteral("Action_Send_Buckslip"))->trigger();
            MainForm->action(QStringLiteral("ActionOpenLifeForm"))->trigger();
            openScreens = int(MainForm->mdiArea()->subWindowList().size());
            for (QMdiSubWindow *sub : MainForm->mdiArea()->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAccnt"))
                    sawAccountScreen = true;
            // Deferred with a zero timer so the close runs after this timeout slot has returned.
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
        });
        watch.start();
        // A stuck start ends the loop with code 9 after two minutes, so the test fails on the exit
        // code instead of hanging.
        QTimer::singleShot(120000, qApp, [] { QApplication::exit(9); });

        int code = -1;
        {
            // No login runner or agreement gate is set, so the real login window and agreement
            // dialog appear for the driver to answer.
            ProgramStartup startup({});
            code = RunStartup(startup);
            // Called as main() does, whether or not the start succeeded.
            startup.finish();
        }
        // Cleared because `messages` goes out of scope at the end of this method.
        setMessageService(nullptr);
        QVERIFY(login.acted());
        QVERIFY(!login.timedOut());
        QCOMPARE(asked.count(QStringLiteral("dlgEULA")), 1);
        QCOMPARE(asked.count(QStringLiteral("frmBuckSlipList")), 1);
        QCOMPARE(asked.count(QStringLiteral("dlgBuckSlip")), 1);
        QVERIFY(agreementRecorded);
        QVariant lastShown;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("LastShown"), lastShown);
        // The "M/d/yyyy" format writes the month and day without leading zeros.
        QCOMPARE(lastShown.toString(), QDate::currentDate().toString(QStringLiteral("M/d/yyyy")));
        QVERIFY(sawMainWindow);
        // The account screen, opened by the start-up, and the life screen.
        QCOMPARE(openScreens, 2);
        QVERIFY(sawAccountScreen);
        QCOMPARE(grUser.ProducerCode, QStringLiteral("ADM"));
        QCOMPARE(code, 0);
    }
};

ZQX_TEST_CLASS(TestWholeProgram)
#include "tst_wholeprogram.moc"
