/*
 * Drives AdminWindow directly in the test process against a fresh database with the installer's
 * schema. A RecordingMessageService is in scope, so every prompt and error is counted instead of
 * shown. The widgets are reached through their public pointers or by object name and filled as a
 * user would fill them, and each result is checked with SQL on the same connection.
 * createEditAndSetPassword() takes one user from creation through editing to a refused duplicate.
 * The data-driven test covers what Save does with the password fields for a user who is already
 * saved.
 */
#include "AdminWindow.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace zqx::admin;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

class TestAdminWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createEditAndSetPassword()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        AdminWindow window(db.connectionName());
        // A new database has no users, so the window starts empty and in new-user mode.
        QCOMPARE(window.lstUsers->rowCount(), 0);
        // The installer's schema has no text-message right yet.
        QVERIFY(!window.findChild<QCheckBox *>(QStringLiteral("chkBSMSPERMISSION"))->isEnabled());
        QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("chkBNEW"))->isEnabled());

        // The id is typed in lower case; the row is expected under "JD".
        window.edtUserId->setText(QStringLiteral("jd"));
        window.edtName->setText(QStringLiteral("Jo Doe"));
        window.cboStatus->setCurrentIndex(window.cboStatus->findData(QStringLiteral("P")));
        window.findChild<QCheckBox *>(QStringLiteral("chkBNEW"))->setChecked(true);
        window.findChild<QCheckBox *>(QStringLiteral("chkBLOCALADMIN"))->setChecked(true);
        // Without a password a new user is not saved at all.
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        // The click without a password raises exactly one prompt and writes nothing to the table
        // or the database.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Password needed"));
        QCOMPARE(window.lstUsers->rowCount(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PRODUCERS").toInt(), 0);
        messages.clear();
        window.edtPassword->setText(QStringLiteral("first"));
        window.edtPasswordAgain->setText(QStringLiteral("first"));
        QTest::mouseClick(window.btnSave, Qt::LeftButton);
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(window.lstUsers->rowCount(), 1);
        // BDELETE was never ticked and is stored as N. The status comes from the combo's data, not
        // its text.
        QCOMPARE(db.scalar("SELECT PRODUCERNAME || '/' || STATUS || '/' || BNEW || '/' || BLOCALADMIN || '/' || "
                           "BDELETE FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'")
                     .toString(),
                 QStringLiteral("Jo Doe/P/Y/Y/N"));
        const QString firstPw = db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString();
        QVERIFY2(firstPw.startsWith(QLatin1String("pbkdf2-sha256$")), qPrintable(firstPw));

        // Edit: the id stays, the rights change.
        window.lstUsers->setCurrentCell(0, 0);
        QVERIFY(window.edtUserId->isReadOnly());
        window.findChild<QCheckBox *>(QStringLiteral("chkBNEW"))->setChecked(false);
        window.edtName->setText(QStringLiteral("Jo Doe-Ray"));
        // The password fields are empty, so this save keeps the first hash.
        QVERIFY(window.saveUser());
        QCOMPARE(db.scalar("SELECT PRODUCERNAME || '/' || BNEW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString(),
                 QStringLiteral("Jo Doe-Ray/N"));

        // Two different entries are refused; the same one twice is stored hashed.
        window.edtPassword->setText(QStringLiteral("one"));
        window.edtPasswordAgain->setText(QStringLiteral("two"));
        QVERIFY(!window.setPassword());
        // The refused pair leaves the stored hash unchanged.
        QCOMPARE(db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString(), firstPw);
        window.edtPasswordAgain->setText(QStringLiteral("one"));
        QVERIFY(window.setPassword());
        const QString pw = db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString();
        // The new hash carries 120000 iterations and does not contain the plain text.
        QVERIFY2(pw.startsWith(QLatin1String("pbkdf2-sha256$120000$")), qPrintable(pw));
        QVERIFY(!pw.contains(QLatin1String("one")));
        // After reload() the password column shows "set".
        QCOMPARE(window.lstUsers->item(0, 3)->text(), QStringLiteral("set"));

        // A second user with the same id is refused with a message.
        messages.clear();
        window.newUser();
        // The same id in upper case: the database refuses the insert, so exactly one error message
        // appears and the list still has one row.
        window.edtUserId->setText(QStringLiteral("JD"));
        window.edtName->setText(QStringLiteral("Other"));
        window.edtPassword->setText(QStringLiteral("other"));
        window.edtPasswordAgain->setText(QStringLiteral("other"));
        QVERIFY(!window.saveUser());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().kind, int(zqx::mtError));
        QCOMPARE(window.lstUsers->rowCount(), 1);
    }

    // Save with a password typed for a user already saved: the password goes
    // with it, or the save stops when the two entries differ; nothing typed
    // keeps the old one.
    void savingAKnownUserKeepsATypedPassword_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("passwordChanged");
        // "only the first box" counts as typed and is refused like a mismatch. "nothing typed"
        // saves and keeps the old hash.
        QTest::newRow("same twice") << "second" << "second" << true << true;
        QTest::newRow("different") << "second" << "sekond" << false << false;
        QTest::newRow("only the first box") << "second" << "" << false << false;
        QTest::newRow("nothing typed") << "" << "" << true << false;
    }
    void savingAKnownUserKeepsATypedPassword()
    {
        QFETCH(QString, typed);
        QFETCH(QString, again);
        QFETCH(bool, saved);
        QFETCH(bool, passwordChanged);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        AdminWindow window(db.connectionName());
        window.edtUserId->setText(QStringLiteral("jd"));
        window.edtName->setText(QStringLiteral("Jo Doe"));
        window.edtPassword->setText(QStringLiteral("first"));
        window.edtPasswordAgain->setText(QStringLiteral("first"));
        // Creates JD with the password "first"; its hash is the baseline for the comparison below.
        QVERIFY(window.saveUser());
        const QString firstPw = db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString();
        messages.clear();

        // With row 0 current, the editor edits JD, so the rules for a saved user's password fields
        // apply.
        window.lstUsers->setCurrentCell(0, 0);
        window.edtName->setText(QStringLiteral("Jo Doe-Ray"));
        window.edtPassword->setText(typed);
        window.edtPasswordAgain->setText(again);
        QCOMPARE(window.saveUser(), saved);
        QCOMPARE(messages.requests().size(), saved ? 0 : 1);
        // A refused save writes nothing, so the old name stays as well.
        QCOMPARE(db.scalar("SELECT PRODUCERNAME FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString(),
                 saved ? QStringLiteral("Jo Doe-Ray") : QStringLiteral("Jo Doe"));
        // Any change of the stored hash counts as a changed password.
        QCOMPARE(db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'JD'").toString() != firstPw,
                 passwordChanged);
    }
};

ZQX_TEST_CLASS(TestAdminWindow)
#include "tst_adminwindow.moc"
