/*
 * Tests the member rules of an account against a real database. Each test builds a Fixture, which
 * creates a database holding one household and opens a DataModule whose household and member
 * datasets apply the rules on edit, post and delete. Before any test runs, the class writes an
 * install settings file and points the environment at it. The session state is reset around every
 * test, so the user's rights and producer code start from the same values. The cases cover
 * apostrophes, scrambled identity numbers, the age saved with the birth date, the delete
 * confirmation, photo size texts and the photo panel as seen by a recording account view.
 */
#include "accounts/AccountDataRules.h"
#include "RecordingAccountView.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/db/InstallSettings.h"
#include "accounts/MemberRules.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "core/app/Symcript.h"
#include "core/app/Utils.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingAccountView;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Builds the database with household 1 and the member id generator set to 1000, then runs the
// test's extra statements. For the Fixture's lifetime, message boxes go to the recorder.
struct Fixture
{
    // The extra statements run after the base ones, so rows they insert can point at household 1.
    explicit Fixture(const QStringList &ddl = {})
        : db(TestDatabase::BaseSchema{},
             QStringList{QStringLiteral("SET GENERATOR GEN_FAMILYMEMBERS_ID TO 1000"),
                         QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Baker')")}
                 + ddl)
        , scoped(&messages)
    {
        // When the database did not open, dm stays null; every test checks db.isOpen() before it
        // touches dm.
        if (!db.isOpen())
            return;
        dm = std::make_unique<DataModule>(db.connectionName());
        // The view is attached before the datasets open, so opening and reopening already report
        // to the recording view; photoPanelFollowsTheMember depends on this.
        setAccountView(*dm, &view);
        // The household opens before the members, so a member appended straight away already gets
        // FK_ID 1.
        dm->qHousehold->open();
        dm->qMembers->open();
    }
    QString scalarText(const QString &sql) { return db.scalar(sql).toString(); }

    // Members are built in declaration order and destroyed in reverse: messages exists before
    // scoped takes its address, and dm is destroyed before the view it reports to.
    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    RecordingAccountView view;
    std::unique_ptr<DataModule> dm;
};

} // namespace

// The rules of the members of an account, on a real database.
class TestMemberRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Requires an engine root, then adds a named connection and removes it at once, so no
    // connection is left behind for the tests.
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("memberrules_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("memberrules_engine_setup"));
        // The settings file lives in m_dir, which exists until the test object is destroyed.
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.path() + QStringLiteral("/install.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Scrambler]\nFixedByte=0xDA\n");
        file.close();
        // Only the owner may read or write the settings file.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Points the environment at the new file and makes InstallSettings drop its current
        // settings, so the next use reads this file.
        qputenv("ZQX_INSTALL_SETTINGS", QFile::encodeName(path));
        InstallSettings::forgetCurrent();
    }
    void cleanupTestCase()
    {
        // Undoes initTestCase, so later tests do not read this file.
        qunsetenv("ZQX_INSTALL_SETTINGS");
        InstallSettings::forgetCurrent();
    }
    void init()
    {
        // Every test starts from a reset session whose producer code is "JS".
        ResetSessionState();
        grUser.ProducerCode = QStringLiteral("JS");
    }
    void cleanup() { ResetSessionState(); }

    // Each apostrophe is replaced by a back quote, both in the stored columns and in the computed
    // FullName. Posting also fills USER_FOR_LOGGING.
    void apostrophesAreStoredAsBackQuotes()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        Dataset &m = *f.dm->qMembers;
        m.append();
        QCOMPARE(m.field("FK_ID").asInteger(), 1);
        m.field("FIRSTNAME").setValue(QStringLiteral("Sea'n"));
        m.field("LASTNAME").setValue(QStringLiteral("O'Brien"));
        m.post();
        QCOMPARE(f.scalarText("select FIRSTNAME || ' ' || LASTNAME from FAMILYMEMBERS"), QStringLiteral("Sea`n O`Brien"));
        QCOMPARE(m.field("FullName").asString(), QStringLiteral("Sea`n O`Brien"));
        QVERIFY(!f.scalarText("select USER_FOR_LOGGING from FAMILYMEMBERS").isEmpty());
    }

    // Rows hold the column, the text typed and the text displayed. An SSN is shown as 3-2-4 digits
    // whether or not dashes were typed; a licence is shown as typed.
    void identityNumbersAreStoredScrambled_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nine digits") << "SSN" << "123456789" << "123-45-6789";
        QTest::newRow("typed with dashes") << "SSN" << "123-45-6789" << "123-45-6789";
        QTest::newRow("licence") << "DRLICENSE" << "WDL12345" << "WDL12345";
    }
    // After posting, the column holds scrambled text that unscrambles to exactly what was typed.
    // For example, "123456789" is stored scrambled, unscrambles to "123456789" and is displayed as
    // "123-45-6789".
    void identityNumbersAreStoredScrambled()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME) VALUES (10, 1, 'Baker')")});
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        Dataset &m = *f.dm->qMembers;
        m.edit();
        m.field(field).setText(typed);
        m.post();
        const QString stored = f.scalarText(QStringLiteral("select %1 from FAMILYMEMBERS where PK_ID = 10").arg(field));
        QVERIFY(MemberRules::IsScrambled(stored));
        QCOMPARE(UnscrambleText(stored), typed);
        QCOMPARE(m.field(field).displayText(), shown);

        // The grid hands back a stored value: it stays as it was.
        m.edit();
        // The grid hands back the stored, already scrambled value; it must not be scrambled a
        // second time, so the column stays equal to stored.
        m.field(field).setText(m.field(field).asString());
        m.post();
        QCOMPARE(f.scalarText(QStringLiteral("select %1 from FAMILYMEMBERS where PK_ID = 10").arg(field)), stored);

        // Clearing the entry removes the number.
        m.edit();
        // Empty text stores NULL and displays as empty.
        m.field(field).setText(QString());
        m.post();
        QVERIFY(f.db.scalar(QStringLiteral("select %1 from FAMILYMEMBERS where PK_ID = 10").arg(field)).isNull());
        QCOMPARE(m.field(field).displayText(), QString());
    }

    // Numbers stored in clear, without scrambling, still display exactly as stored.
    void legacyClearValueShowsUnchanged()
    {
        Fixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, SSN, DRLICENSE) "
                                  "VALUES (10, 1, 'Baker', '123-45-6789', 'D123')")});
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QCOMPARE(f.dm->qMembers->field("SSN").displayText(), QStringLiteral("123-45-6789"));
        QCOMPARE(f.dm->qMembers->field("DRLICENSE").displayText(), QStringLiteral("D123"));
    }

    // Setting the date alone posts the record (the state is back to Browse without a post call)
    // and stores AGE. Born 40 years and 3 days ago, the member turned 40 three days ago, so the
    // age is 40.
    void changingTheBirthDateSavesTheAge()
    {
        Fixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME) VALUES (10, 1, 'Baker')")});
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        Dataset &m = *f.dm->qMembers;
        const QDate born = QDate::currentDate().addYears(-40).addDays(-3);
        m.edit();
        m.field("DOB").setAsDate(born);
        QCOMPARE(m.state(), Dataset::State::Browse);
        QCOMPARE(f.db.scalar("select AGE from FAMILYMEMBERS where PK_ID = 10").toInt(), 40);
        QCOMPARE(f.db.scalar("select DOB from FAMILYMEMBERS where PK_ID = 10").toDate(), born);
    }

    // Without the right, "Permission Denied." is shown and nothing is deleted, even though a yes
    // is queued. With the right, the "Delete?" question is asked, and only mrYes deletes.
    void deletingNeedsTheRightAndAYes_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("title");
        QTest::newRow("no right") << false << int(mrYes) << false << "Permission Denied.";
        QTest::newRow("answer no") << true << int(mrNo) << false << "Delete?";
        QTest::newRow("question refused") << true << int(mrCancel) << false << "Delete?";
        QTest::newRow("answer yes") << true << int(mrYes) << true << "Delete?";
    }
    // A refusal may throw SilentAbort; the test catches it so the row count and the single message
    // can still be checked.
    void deletingNeedsTheRightAndAYes()
    {
        QFETCH(bool, right);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(QString, title);
        Fixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) "
                                  "VALUES (10, 1, 'Ann', 'Baker')")});
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        grUser.bDelete = right;
        f.messages.queueAnswer(answer);
        try {
            f.dm->qMembers->deleteRecord();
        } catch (const SilentAbort &) {
        }
        QCOMPARE(f.db.scalar("select count(*) from FAMILYMEMBERS").toInt(), deleted ? 0 : 1);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, title);
        // The question names the member by first and last name.
        if (right)
            QCOMPARE(f.messages.requests().first().text, QStringLiteral("Really delete: Ann Baker?"));
    }

    // The scroll text is right-aligned in eleven characters and empty for zero bytes. The post
    // text has no padding: 2,500,000 gives "2.5Mb", 51,200 gives "51.2 Kb" and 0 gives "0 Kb".
    // Only the 2.5 million row raises the alert.
    void photoSizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("scrolled");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("posted");
        QTest::newRow("2.5 million") << qint64(2500000) << "    2.44 Mb" << true << "2.5Mb";
        QTest::newRow("50 KiB") << qint64(51200) << "   50.00 Kb" << false << "51.2 Kb";
        QTest::newRow("none") << qint64(0) << "" << false << "0 Kb";
    }
    // gotAlert starts as the opposite of the expected value, so the check fails unless the call
    // writes the flag.
    void photoSizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, scrolled);
        QFETCH(bool, alert);
        QFETCH(QString, posted);
        bool gotAlert = !alert;
        QCOMPARE(MemberRules::PhotoSizeScrollText(bytes, &gotAlert), scrolled);
        QCOMPARE(gotAlert, alert);
        QCOMPARE(MemberRules::PhotoSizePostText(bytes), posted);
    }

    // After a post the view shows the post text; after the dataset reopens it shows the scroll
    // text and the alert for the same 2,500,000 bytes.
    void photoPanelFollowsTheMember()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        Dataset &m = *f.dm->qMembers;
        m.append();
        m.field("LASTNAME").setValue(QStringLiteral("Baker"));
        m.field("PHOTO").setAsBytes(QByteArray(2500000, 'x'));
        m.post();
        QCOMPARE(f.view.photoText, QStringLiteral("2.5Mb"));
        m.close();
        m.open();
        QCOMPARE(f.view.photoText, QStringLiteral("    2.44 Mb"));
        QVERIFY(f.view.photoAlert);
    }

private:
    QTemporaryDir m_dir;
};

// Registers the class with the test runner; the moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
ZQX_TEST_CLASS(TestMemberRules)
#include "tst_memberrules.moc"
