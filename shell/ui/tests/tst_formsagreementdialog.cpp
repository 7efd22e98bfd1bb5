/*
 * Tests the forms license agreement dialog and the gate that asks for it once per database. init
 * points the program folder at a temporary directory and writes the license file there, so each
 * test reads known terms; cleanupTestCase clears the program folder again. The gate tests run
 * GetACORDagreement against a TestDatabase, answer the modal dialog through a ModalDriver, then
 * check FormsAgreementAccepted and the MAINTENANCERECORD rows.
 */
#include "ModalDriver.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/Errors.h"
#include "shell/FormsAgreement.h"
#include "shell/ui/FormsAgreementDialog.h"

#include <QAbstractButton>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;
using zqx::test::ModalDriver;
using zqx::test::TestDatabase;

class TestFormsAgreementDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_programDir.isValid());
        paths::setProgramDir(m_programDir.path());
        // The file is truncated and written again before every test, so a test that deletes it
        // leaves the next one unaffected.
        QFile file(m_programDir.filePath(QString::fromLatin1(FormsAgreementDialog::LicenseFileName)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text is written as UTF-8 bytes; the next test expects the section sign decoded, so
        // the dialog must read the file as UTF-8.
        file.write("Terms for the test agency.\n\xc2\xa7 2 Keep the forms as published.\n");
    }

    void cleanupTestCase() { paths::setProgramDir({}); }

    void showsTheTermsOfTheProgramFolder()
    {
        FormsAgreementDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("End User License Agreement"));
        // The memo must hold the file's text unchanged, trailing newline included.
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText(),
                 QStringLiteral("Terms for the test agency.\n\u00a7 2 Keep the forms as published.\n"));
    }

    void missingTermsRaise()
    {
        QFile::remove(m_programDir.filePath(QString::fromLatin1(FormsAgreementDialog::LicenseFileName)));
        // Without the license file, constructing the dialog throws zqx::Error rather than showing
        // an empty agreement.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, FormsAgreementDialog());
    }

    // The gate over a real database: once accepted, never asked again;
    // refused (button, Esc), nothing is recorded and the gate says no.
    void gateAsksOncePerDatabase_data()
    {
        QTest::addColumn<QString>("answer"); // a button's objectName, or "escape"
        QTest::addColumn<bool>("passes");
        QTest::newRow("accept") << "btnAccept" << true;
        QTest::newRow("don't accept") << "btnDontAccept" << false;
        QTest::newRow("escape") << "escape" << false;
    }

    void gateAsksOncePerDatabase()
    {
        QFETCH(QString, answer);
        QFETCH(bool, passes);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // A fresh base-schema database starts with no acceptance recorded.
        QVERIFY(!FormsAgreementAccepted(db.connectionName()));

        bool passed = !passes;
        {
            ModalDriver driver([&](QWidget *modal) {
                QCOMPARE(modal->objectName(), QStringLiteral("dlgEULA"));
                // Escape rejects the dialog like the refusal button; any other answer clicks the
                // button with that object name.
                if (answer == QLatin1String("escape"))
                    QTest::keyClick(modal, Qt::Key_Escape);
                else
                    modal->findChild<QAbstractButton *>(answer)->click();
            });
            passed = GetACORDagreement(db.connectionName(), nullptr);
            QVERIFY(driver.acted());
            // timedOut() is false only when the callback ran before the driver's time limit.
            QVERIFY(!driver.timedOut());
        }
        QCOMPARE(passed, passes);
        QCOMPARE(FormsAgreementAccepted(db.connectionName()), passes);
        // Acceptance must leave exactly one 'License2020' row dated today; a refusal leaves none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = "
                                          "'License2020' AND LASTPERFORMED = CURRENT_DATE"))
                     .toInt(),
                 passes ? 1 : 0);

        if (passes) {
            // Accepted once: the next start passes without a window.
            ModalDriver never([](QWidget *modal) { modal->close(); }, 500);
            QVERIFY(GetACORDagreement(db.connectionName(), nullptr));
            QVERIFY(!never.acted());
        }
    }

    void recordingTwiceKeepsOneRow()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Recording a second time must not add a second row.
        RecordFormsAgreement(db.connectionName());
        RecordFormsAgreement(db.connectionName());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = "
                                          "'License2020'"))
                     .toInt(),
                 1);
    }

    void unreadableRecordIsNotTakenAsAccepted()
    {
        // A TestDatabase without the base schema has no MAINTENANCERECORD, and the check must
        // throw instead of reporting acceptance.
        TestDatabase db; // an empty database: no MAINTENANCERECORD
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY_THROWS_EXCEPTION(zqx::Error, FormsAgreementAccepted(db.connectionName()));
    }

private:
    QTemporaryDir m_programDir;
};

ZQX_TEST_CLASS(TestFormsAgreementDialog)
#include "tst_formsagreementdialog.moc"
