/*
 * Checks HouseholdSplit, which moves the checked members of an account, and the records tied to
 * them, into a newly created account. SplitFixture seeds the Smith household, writes two document
 * files into a temporary folder and builds a Request that moves Mary. The tests call run() for the
 * split itself, check() for the refusals it can give beforehand, and findZip() for the zip lookup.
 * Results are verified by querying the tables directly and by looking at which files exist in the
 * folder.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/HouseholdSplit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TestDatabase;

namespace {

// The Smith household (account 1): John (21) and Mary (22) with one auto
// policy of two vehicles, one rated to each, Mary's life policy, her call in
// the activity log and her scanned document. Mary moves out. Account 3 (the
// Jones) has the phone 555-000-1111.
const QStringList kRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE) VALUES (1, 'A', 'Smith', 'John', '5552223333')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE) VALUES (3, 'A', 'Jones', 'Jim', '5550001111')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE) VALUES (4, 'P', 'Empty', 'Phone', '')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (21, 1, 'John', 'Smith')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (22, 1, 'Mary', 'Smith')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, LOGTYPE) VALUES (31, 1, 22, 'Call')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, LOGTYPE) VALUES (32, 1, 21, 'Call')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, LINK_TO_PERSON) VALUES (201, 1, 'A', 'L-1', 22)"),
    QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) VALUES (41, 1, 22, '1_MARY.pdf')"),
    QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) VALUES (42, 1, 21, '1_JOHN.pdf')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'A', 'A-101')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1011, 101, 'A', 21, 'John', 'Smith')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1012, 101, 'A', 22, 'Mary', 'Smith')"),
    QStringLiteral("INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (1, '97201', 'Portland', 'OR')"),
    QStringLiteral("ALTER SEQUENCE GEN_HOUSEHOLD_ID RESTART WITH 100"),
};

// Extra statements run after kRows, so one test can add a member and another a trigger, each on
// top of the same household.
struct SplitFixture
{
    explicit SplitFixture(const QStringList &extra = {})
        : db(TestDatabase::BaseSchema{}, kRows + extra)
    {
        // Each file's content is its own name. ok goes false if any open or write fails, and the
        // tests check it together with the database.
        for (const char *name : {"1_MARY.pdf", "1_JOHN.pdf"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            // ok is evaluated last, so the second file is still written even if the first one
            // failed.
            ok = file.open(QIODevice::WriteOnly) && file.write(name) > 0 && ok;
        }
        request.sourceAccountKey = 1;
        // The last value of each member is its checked flag: John stays, Mary moves.
        request.members = {{21, QStringLiteral("John"), QStringLiteral("Smith"), false},
                           {22, QStringLiteral("Mary"), QStringLiteral("Smith"), true}};
        // The phone is typed with punctuation; the split is expected to store it as digits only.
        // Address 2 is left empty.
        request.residence = {QStringLiteral("Mary"), QStringLiteral("Smith"), QStringLiteral("12 Elm St"), {},
                             QStringLiteral("Portland"), QStringLiteral("OR"), QStringLiteral("97201"),
                             QStringLiteral("(555) 777-8888")};
        // The folder path is given with a trailing separator, so a file name can be appended to it
        // directly.
        request.documentFolder = folder.path() + QLatin1Char('/');
        request.producerCode = QStringLiteral("JS");
        request.now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 42));
    }
    // Reads a single value as an int, for keys and counts.
    int scalar(const QString &sql) { return db.scalar(sql).toInt(); }
    bool exists(const QString &name) const { return QFile::exists(folder.filePath(name)); }

    TestDatabase db;
    QTemporaryDir folder;
    HouseholdSplit::Request request;
    bool ok = true;
};

} // namespace

// Splitting a household into a new account.
class TestHouseholdSplit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spouseMovesOutWithHerRecords()
    {
        SplitFixture f;
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        const HouseholdSplit::Outcome outcome = HouseholdSplit(f.db.connectionName()).run(f.request);
        const QString n = QString::number(outcome.newAccountKey);
        // GEN_HOUSEHOLD_ID was restarted at 100, so the new key is expected above it and cannot
        // clash with the seeded accounts 1, 3 and 4.
        QVERIFY(outcome.newAccountKey > 100);

        // The new account at her new residence, phone stored as digits.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS || '/' || LASTNAME || '/' || FIRSTNAME || '/' || CITY || '/' || STATE || '/' "
                                            "|| PHONE || '/' || PRODUCER FROM HOUSEHOLD WHERE PK_ID = ") + n).toString(),
                 QStringLiteral("A/Smith/Mary/Portland/OR/5557778888/JS"));
        // She and her records are there.
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 22")), int(outcome.newAccountKey));
        // Mary's activity log (FK_MEMBER_ID 22), her life policy (LINK_TO_PERSON 22) and her
        // document (FMKEY 22) all follow her to the new account.
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 31")), int(outcome.newAccountKey));
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM DETL WHERE PK_ID = 201")), int(outcome.newAccountKey));
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 41")), int(outcome.newAccountKey));
        // A temporary auto policy holding only her vehicle.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE FK_ID = ") + n), 1);
        // The new account's only auto policy has a POLNUM starting with TEMP.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE POLNUM STARTING WITH 'TEMP' AND FK_ID = ") + n), 1);
        // Of policy 101's two vehicles, only 1012, rated to driver 22, moves to the temporary
        // policy.
        QCOMPARE(f.scalar(QStringLiteral("SELECT A.PK_ID FROM DETA_AUTOS A JOIN DETA D ON D.PK_ID = A.FK_ID "
                                         "WHERE D.FK_ID = ") + n),
                 1012);
        // The old account keeps the rest.
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 21")), 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 32")), 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 42")), 1);
        // The original auto policy stays with account 1 and keeps John's vehicle, so one vehicle
        // is left on it.
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM DETA WHERE PK_ID = 101")), 1);
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 101")), 1);
        // Her document file carries the new account's key; his is untouched.
        const QString newName = n + QStringLiteral("_MARY.pdf");
        // Only Mary's file is renamed: the old account key in front of "_MARY.pdf" is replaced by
        // the new key.
        QCOMPARE(outcome.renamedFiles, QStringList{newName});
        QVERIFY(f.exists(newName));
        QVERIFY(!f.exists(QStringLiteral("1_MARY.pdf")));
        QVERIFY(f.exists(QStringLiteral("1_JOHN.pdf")));
        // The stored IMAGENAME is changed to the file's new name.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT IMAGENAME FROM ZQXIMG WHERE PK_ID = 41")).toString(), newName);
        // The notice tells it all.
        QCOMPARE(outcome.notice,
                 QStringLiteral("New Account was created with Mary Smith as Head-of-Household.\n\n"
                                " Members added to new account: \n\tMary Smith\n1 Life Policies were moved.\n"
                                "1 Activity Logs were moved.\n1 Document Manager documents were moved.\n"
                                "A temporary Auto Policy was created. You may need to do whatever is necessary to "
                                "acquire a new policy or policies.\n"));
    }

    // A member with nothing of his own adds only his name line.
    void memberWithoutRecordsAddsOnlyHisName()
    {
        // Tim is a member with no log, policy, vehicle or document of his own.
        SplitFixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) "
                                       "VALUES (23, 1, 'Tim', 'Smith')")});
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        // Only Tim is checked, so Mary and everything tied to her stay behind.
        f.request.members = {{21, QStringLiteral("John"), QStringLiteral("Smith"), false},
                             {22, QStringLiteral("Mary"), QStringLiteral("Smith"), false},
                             {23, QStringLiteral("Tim"), QStringLiteral("Smith"), true}};
        const HouseholdSplit::Outcome outcome = HouseholdSplit(f.db.connectionName()).run(f.request);
        // With nothing moved, the notice ends at the member list, with no counts and no temporary
        // auto policy line.
        QVERIFY(outcome.notice.endsWith(QStringLiteral("Members added to new account: \n\tTim Smith\n")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT FK_ID FROM DETA WHERE PK_ID = 101")), 1);
        // No checked member drives, so both vehicles stay on policy 101 and no temporary policy is
        // needed.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 101")), 2);
    }

    // The database refuses a late step (moving her vehicle): the new account,
    // her member row, logs, policies and files are all as they were.
    void aFailureLeavesBothAccountsAsTheyWere()
    {
        // The trigger raises an exception whenever a DETA_AUTOS row's FK_ID changes, so the split
        // fails when it moves Mary's vehicle, after the earlier steps have run.
        SplitFixture f({QStringLiteral("CREATE EXCEPTION E_NO_MOVE 'vehicles stay'"),
                        QStringLiteral("CREATE TRIGGER T_NO_MOVE FOR DETA_AUTOS BEFORE UPDATE AS BEGIN "
                                       "IF (NEW.FK_ID <> OLD.FK_ID) THEN EXCEPTION E_NO_MOVE; END")});
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        // The failure reaches the caller as an exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, HouseholdSplit(f.db.connectionName()).run(f.request));
        // Three households (1, 3 and 4): the new account did not survive the failure.
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM HOUSEHOLD")), 3);
        QCOMPARE(f.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA")), 1);
        // Each of Mary's rows is back on, or still on, its old owner: the vehicle on policy 101,
        // everything else on account 1.
        for (const char *query : {"SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 22",
                                  "SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 31",
                                  "SELECT FK_ID FROM DETL WHERE PK_ID = 201", "SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 41",
                                  "SELECT FK_ID FROM DETA_AUTOS WHERE PK_ID = 1012"})
            QCOMPARE(f.scalar(QLatin1String(query)), QLatin1String(query).contains(QLatin1String("DETA_AUTOS")) ? 101 : 1);
        // Her document file keeps its old name.
        QVERIFY(f.exists(QStringLiteral("1_MARY.pdf")));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("phone");
        // Members are John, then Mary; each letter sets the checked flag of the member at that
        // position.
        QTest::addColumn<QString>("checked"); // one letter per member, Y checked
        QTest::addColumn<QString>("text");    // start of the refusal; empty: none
        QTest::addColumn<QString>("title");
        QTest::newRow("fine") << "Smith" << "OR" << "555-777-8888" << "NY" << "" << "";
        QTest::newRow("no last name") << " " << "OR" << "" << "NY" << "Last Name is a required field." << "";
        QTest::newRow("no state") << "Smith" << "" << "" << "NY" << "State is a required field." << "";
        QTest::newRow("nobody checked") << "Smith" << "OR" << "" << "NN" << "You haven't checked any members." << "";
        // Checking every member is refused with its own title, unlike the other refusals, which
        // have none.
        QTest::newRow("everybody checked") << "Smith" << "OR" << "" << "YY"
                                           << "All members?  Really?\n\nThat's not allowed." << "You must be kidding.";
        // A phone typed with punctuation is matched against account 3's stored digits, and the
        // refusal names that account.
        QTest::newRow("phone as typed matches stored digits")
            << "Smith" << "OR" << "(555) 000-1111" << "NY"
            << "The phone number you entered belongs to the Jim Jones account." << "Consider this:";
        // A blank phone gives no refusal, even though account 4 stores an empty phone.
        QTest::newRow("empty phone matches nobody") << "Smith" << "OR" << " " << "NY" << "" << "";
    }
    void checks()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, state);
        QFETCH(QString, phone);
        QFETCH(QString, checked);
        QFETCH(QString, text);
        QFETCH(QString, title);
        SplitFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.request.residence.lastName = lastName;
        f.request.residence.state = state;
        f.request.residence.phone = phone;
        // The checked string has one letter per member, so it must be as long as the member list
        // (two).
        for (int i = 0; i < f.request.members.size(); ++i)
            f.request.members[i].checked = checked.at(i) == QLatin1Char('Y');
        const auto refusal = HouseholdSplit(f.db.connectionName()).check(f.request);
        // An empty expected text means check() returns no refusal at all.
        QCOMPARE(refusal.has_value(), !text.isEmpty());
        if (refusal) {
            QVERIFY2(refusal->text.startsWith(text), qPrintable(refusal->text));
            QCOMPARE(refusal->title, title);
        }
    }

    void zipFillsCityAndState()
    {
        SplitFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        HouseholdSplit split(f.db.connectionName());
        // A partial zip finds the seeded 97201 row and gives its city and state. A zip with no row
        // gives nothing.
        const auto place = split.findZip(QStringLiteral("972"));
        QVERIFY(place.has_value());
        QCOMPARE(place->city, QStringLiteral("Portland"));
        QCOMPARE(place->state, QStringLiteral("OR"));
        QVERIFY(!split.findZip(QStringLiteral("10001")).has_value());
    }
};

ZQX_TEST_CLASS(TestHouseholdSplit)
#include "tst_householdsplit.moc"
