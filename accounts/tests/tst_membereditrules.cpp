/*
 * Tests the member editor's rules against an account fixture: how UpdateFamilyMemberTable inserts
 * or updates a member row, how PopulateMemberDetails turns a stored row into editor values that
 * write back unchanged, and how CheckDate accepts, corrects or rejects typed dates. Each database
 * test builds a fresh MemberFixture, checks that it opened, drives qMembers and then reads the
 * FAMILYMEMBERS table back with plain SQL. Dates are typed month-first because the whole class
 * runs under a US English user locale. CheckDate is given a fixed today of 1 June 2025, so its
 * boundaries stay stable.
 */
#include "AccountsFixture.h"
#include "TestRegistry.h"
#include "accounts/MemberEditRules.h"
#include "core/app/Utils.h"

#include <QLocale>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;

namespace {

using Kind = MemberEditRules::DateKind;

// The fixture agency on the account of Bob O`Neil (key 4), whose member is
// Sam Smith (key 12).
struct MemberFixture : AccountsFixture
{
    // Opens the members dataset only when the fixture built its data module. Every test then
    // asserts ok and dm itself, so a failed setup shows the database error instead of crashing
    // here.
    MemberFixture()
    {
        if (dm)
            dm->qMembers->open();
    }
    // Reads the first value of a query straight from the database, going around the datasets, so
    // tests see what was really stored.
    QVariant stored(const QString &sql) { return db.scalar(sql); }
    // Account 4 starts with one member (key 12), so an insert makes this 2 and an update leaves it
    // at 1.
    int memberCount() { return stored(QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE FK_ID = 4")).toInt(); }
};

} // namespace

// Needed so the DateKind enum can be a QTest data column in datesAreChecked_data.
Q_DECLARE_METATYPE(zqx::accounts::MemberEditRules::DateKind)

// What the member editor writes and reads, and how it checks its dates.
class TestMemberEditRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // US English makes the month-first date strings and the phone formats below parse and print as
    // expected; cleanupTestCase restores the user's locale afterwards.
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { resetUserLocale(); }

    void aNewMemberWithoutLastNameTakesTheAccounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // A blank or whitespace-only last name falls back to the account's last name, here O`Neil,
        // while a typed one is kept.
        QTest::newRow("empty") << "" << "O`Neil";
        QTest::newRow("blanks only") << "   " << "O`Neil";
        QTest::newRow("own last name") << "Jones" << "Jones";
    }
    void aNewMemberWithoutLastNameTakesTheAccounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        MemberFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        MemberDetails d;
        d.firstName = QStringLiteral("Tina");
        d.lastName = typed;
        // The fallback last name is taken from the household row, not from the member being
        // edited.
        MemberEditRules::UpdateFamilyMemberTable(*f.dm->qMembers, d, MemberEditRules::InsertMember,
                                                 f.dm->qHousehold->field(QStringLiteral("LASTNAME")).asString());
        QCOMPARE(f.memberCount(), 2);
        QCOMPARE(f.stored(QStringLiteral("SELECT LASTNAME FROM FAMILYMEMBERS WHERE FK_ID = 4 AND FIRSTNAME = 'Tina'"))
                     .toString(),
                 stored);
    }

    void numbersAreStoredScrambled_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ssn");
        QTest::addColumn<QString>("licence");
        QTest::addColumn<QString>("storedSsnClear");
        QTest::addColumn<QString>("storedLicenceClear");
        // Mode 0 inserts and mode 1 updates the current member. The SSN loses its dashes before
        // scrambling, while the licence is scrambled as typed, dashes included.
        QTest::newRow("insert, SSN with dashes") << 0 << "123-45-6789" << "D123-456" << "123456789" << "D123-456";
        QTest::newRow("insert, SSN digits only") << 0 << "123456789" << "X1" << "123456789" << "X1";
        QTest::newRow("update, SSN with dashes") << 1 << "987-65-4321" << "L-9" << "987654321" << "L-9";
    }
    void numbersAreStoredScrambled()
    {
        QFETCH(int, mode);
        QFETCH(QString, ssn);
        QFETCH(QString, licence);
        QFETCH(QString, storedSsnClear);
        QFETCH(QString, storedLicenceClear);
        MemberFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        MemberDetails d;
        d.firstName = QStringLiteral("Zed");
        d.lastName = QStringLiteral("Smith");
        d.ssn = ssn;
        d.drLicense = licence;
        MemberEditRules::UpdateFamilyMemberTable(*f.dm->qMembers, d, mode, QStringLiteral("O`Neil"));
        const QString where = QStringLiteral(" FROM FAMILYMEMBERS WHERE FK_ID = 4 AND FIRSTNAME = 'Zed'");
        const QString storedSsn = f.stored(QStringLiteral("SELECT SSN") + where).toString();
        const QString storedLicence = f.stored(QStringLiteral("SELECT DRLICENSE") + where).toString();
        QCOMPARE(storedSsn, ScrambleText(storedSsnClear));
        QCOMPARE(storedLicence, ScrambleText(storedLicenceClear));
        // Fails if the scrambled SSN is stored identical to the clear digits.
        QVERIFY(storedSsn != storedSsnClear);
        QCOMPARE(f.memberCount(), mode == 0 ? 2 : 1);
    }

    // What the editor shows of a member is written back unchanged: display
    // forms and unscrambled numbers do not creep into the stored values.
    void populatedDetailsWriteBackUnchanged()
    {
        MemberFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        QVERIFY(f.db.exec(QStringLiteral("UPDATE FAMILYMEMBERS SET CELLPHONE = '5551234567', FAX = '5559876', "
                                         "DRLICENSE = '%1', DEAD = 'Y', POINTS = 3, FIRSTLIC = '2001-02-03' "
                                         "WHERE PK_ID = 12")
                              .arg(ScrambleText(QStringLiteral("S530-1234")))));
        // The update went around the dataset, so it must be refreshed before PopulateMemberDetails
        // reads the current row.
        f.dm->qMembers->refresh();
        const MemberDetails d = MemberEditRules::PopulateMemberDetails(*f.dm->qMembers);
        QCOMPARE(d.cellPhone, QStringLiteral("(555) 123-4567"));
        QCOMPARE(d.fax, QStringLiteral("555-9876"));
        // The SSN is not set above; the fixture's stored value comes back unscrambled as these
        // digits.
        QCOMPARE(d.ssn, QStringLiteral("987654321"));
        QCOMPARE(d.drLicense, QStringLiteral("S530-1234"));
        QVERIFY(d.deceased);
        QCOMPARE(d.points, QStringLiteral("3"));
        QCOMPARE(d.firstLicensed, QDate(2001, 2, 3));
        QVERIFY(!d.dob.isValid());

        MemberEditRules::UpdateFamilyMemberTable(*f.dm->qMembers, d, MemberEditRules::UpdateMember,
                                                 QStringLiteral("O`Neil"));
        QCOMPARE(f.stored(QStringLiteral("SELECT CELLPHONE FROM FAMILYMEMBERS WHERE PK_ID = 12")).toString(),
                 QStringLiteral("5551234567"));
        QCOMPARE(f.stored(QStringLiteral("SELECT SSN FROM FAMILYMEMBERS WHERE PK_ID = 12")).toString(),
                 ScrambleText(QStringLiteral("987654321")));
        QCOMPARE(f.stored(QStringLiteral("SELECT DRLICENSE FROM FAMILYMEMBERS WHERE PK_ID = 12")).toString(),
                 ScrambleText(QStringLiteral("S530-1234")));
        // TRIM because DEAD may come back padded; only the flag's letter is compared.
        QCOMPARE(f.stored(QStringLiteral("SELECT TRIM(DEAD) FROM FAMILYMEMBERS WHERE PK_ID = 12")).toString(),
                 QStringLiteral("Y"));
        QCOMPARE(f.stored(QStringLiteral("SELECT POINTS FROM FAMILYMEMBERS WHERE PK_ID = 12")).toInt(), 3);
    }

    void updatingTheBirthDateKeepsTheAge_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("new member") << 0;
        QTest::newRow("existing member") << 1;
    }
    void updatingTheBirthDateKeepsTheAge()
    {
        QFETCH(int, mode);
        MemberFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        MemberDetails d;
        d.firstName = QStringLiteral("Sam");
        d.lastName = QStringLiteral("Smith");
        // Born 30 years ago tomorrow, so the birthday is not yet reached and the stored age must
        // be 29, for an inserted as well as an updated member.
        d.dob = QDate::currentDate().addYears(-30).addDays(1);
        d.occupation = QStringLiteral("Pilot");
        MemberEditRules::UpdateFamilyMemberTable(*f.dm->qMembers, d, mode, QStringLiteral("O`Neil"));
        const QString where = mode == 0 ? QStringLiteral(" WHERE FK_ID = 4 AND PK_ID <> 12")
                                        : QStringLiteral(" WHERE PK_ID = 12");
        QCOMPARE(f.stored(QStringLiteral("SELECT DOB FROM FAMILYMEMBERS") + where).toDate(), d.dob);
        QCOMPARE(f.stored(QStringLiteral("SELECT AGE FROM FAMILYMEMBERS") + where).toInt(), 29);
        // The date of birth saves the member at once; what followed it in the
        // editor is saved too.
        QCOMPARE(f.stored(QStringLiteral("SELECT OCCUPATION FROM FAMILYMEMBERS") + where).toString(),
                 QStringLiteral("Pilot"));
        // After saving, the dataset must be back in browse state, not left in edit or insert.
        QCOMPARE(f.dm->qMembers->state(), Dataset::State::Browse);
    }

    void datesAreChecked_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QDate>("kept");
        QTest::addColumn<QString>("message");
        const QDate none;
        // With today fixed at 1 June 2025, a future birth date is moved back one century and
        // checked again: 60 read as 2060 becomes 1960, 2 June 2125 becomes 2 June 2025 and is
        // still future, and 31 May 2125 becomes 31 May 2025 and passes.
        QTest::newRow("two-digit birth year in the future") << Kind::BirthDate << "1/5/60" << true << QDate(1960, 1, 5) << "";
        QTest::newRow("birth date in the past") << Kind::BirthDate << "7/4/1976" << true << QDate(1976, 7, 4) << "";
        QTest::newRow("birth date a century ahead still future")
            << Kind::BirthDate << "6/2/2125" << false << none << "Future birthdates not allowed.";
        QTest::newRow("birth date a century ahead lands in the past")
            << Kind::BirthDate << "5/31/2125" << true << QDate(2025, 5, 31) << "";
        // 1850 is the earliest birth year accepted; the last day of 1849 is rejected.
        QTest::newRow("last day of 1849")
            << Kind::BirthDate << "12/31/1849" << false << none << "Birthdates prior to 1850 not allowed.";
        QTest::newRow("first day of 1850") << Kind::BirthDate << "1/1/1850" << true << QDate(1850, 1, 1) << "";
        // Licence dates may be today but not later; rewrite dates may be today but not earlier.
        QTest::newRow("licensed tomorrow")
            << Kind::FirstLicensed << "6/2/2025" << false << none << "Future License dates not allowed.";
        QTest::newRow("licensed today") << Kind::FirstLicensed << "6/1/2025" << true << QDate(2025, 6, 1) << "";
        QTest::newRow("rewrite yesterday")
            << Kind::Rewrite << "5/31/2025" << false << none << "Rewrite dates in the past are not allowed.";
        QTest::newRow("rewrite today") << Kind::Rewrite << "6/1/2025" << true << QDate(2025, 6, 1) << "";
        // A future accident or citation is not rejected: it is accepted with an empty date and a
        // message, so the field ends up cleared.
        QTest::newRow("accident tomorrow is cleared")
            << Kind::AccidentOrCitation << "6/2/2025" << true << none << "Future accidents or citations are not allowed.";
        QTest::newRow("citation last year") << Kind::AccidentOrCitation << "3/3/2024" << true << QDate(2024, 3, 3) << "";
        // Blank input is accepted as no date with no message, while text that is no date is
        // rejected.
        QTest::newRow("no date") << Kind::BirthDate << "  " << true << none << "";
        QTest::newRow("not a date") << Kind::Rewrite << "soon" << false << none << "Please re-enter a valid date.";
    }
    void datesAreChecked()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QDate, kept);
        QFETCH(QString, message);
        // Today is passed in rather than read from the clock, so the boundary rows above hold on
        // any day the test runs.
        const auto check = MemberEditRules::CheckDate(kind, typed, QDate(2025, 6, 1));
        QCOMPARE(check.accepted, accepted);
        QCOMPARE(check.date, kept);
        QCOMPARE(check.message, message);
    }
};

// The test class is declared in this .cpp, so the moc output included below is needed for its
// slots.
ZQX_TEST_CLASS(TestMemberEditRules)
#include "tst_membereditrules.moc"
