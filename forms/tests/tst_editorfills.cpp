/*
 * Tests the EditorFills helpers against a test database seeded with kRows, through a
 * FormsDataModule opened on that database. Most helpers return lists of FieldFill name/value
 * pairs; asHash turns each list into a map so a case can check a single field. Form contents are
 * stood in by lambdas that read or test a local QHash, in place of a live form. The user locale is
 * fixed to US English for the whole class because the expected amounts use comma grouping.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/Utils.h"
#include "forms/EditorFills.h"
#include "forms/FormsDataModule.h"

#include <QHash>
#include <QLocale>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// Account 1 has an entity name and a nine-digit ZIP; account 2's entity name is a single blank,
// which the candidates test treats as no entity. The work comp policy names its carrier in
// different case from the CARRIERS row, yet its NAIC code is still expected.
const QStringList kRows = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, MIDDLENAME, LASTNAME, ENTITYNAME, ADDRESS1, CITY, STATE, ZIP) "
    "VALUES (1, 'A', 'Ann', '', 'Baker', 'Alpha Foods', '4 Elm St', 'Urbana', 'IL', '618011234')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ENTITYNAME) VALUES (2, 'A', 'Bo', 'Brown', ' ')",
    "INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE) VALUES (1, 'Northern Mutual', '12345')",
    "INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE) VALUES (2, 'WORKSAFE CASUALTY', '67890')",
    "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, DBA, NAMEDINSURED, ADDRESS1, CITY, STATE, ZIP, CAUTO_BI, "
    "CAUTO_PD, CAUTO_SCHED) VALUES (301, 1, 'A', 'COM-301', 'Northern Mutual', 'Corner Deli', 'Holding One', "
    "'7 Market St', 'Champaign', 'IL', '61820', '100/300', '50', 'Y')",
    "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM) VALUES (302, 1, 'A', 'COM-302')",
    "INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, SIC, EL_EA_ACC) VALUES (901, 1, 'A', 'WC-1', "
    "'Worksafe Casualty', '5812', 500000)",
    "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, LIABILITY, LIABPEROCC, CLAIM_BASIS) VALUES (801, 1, 'A', "
    "'UMB-1', 'Northern Mutual', '1 MIL', '2 MIL', 0)",
    "INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3) VALUES (7, 'First Bank', "
    "'PO Box 1', 'Springfield, IL', '')",
    "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, LENDER1_ID) VALUES (501, 1, 'A', 'FIRE-1', 7)",
    "INSERT INTO DETF_HOLDERS (PK_ID, FK_ID, CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, INTEREST) "
    "VALUES (5011, 501, 'City Hall', 'Attn Clerk', '1 Main St', 'Suite 2', 'Springfield, IL', 'Additional Insured')",
    "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, WORKPHONE, WORKEXT, CELLPHONE) VALUES "
    "(11, 1, 'Ann', 'Baker', '2175551234', '12', '5551234')",
};

// Each test builds its own Fixture, so no rows or module state carry over between cases.
struct Fixture
{
    // db is declared before dm, so it is built first and its connection name is ready when dm
    // opens on it.
    Fixture()
        : db(TestDatabase::BaseSchema{}, kRows)
        , dm(db.connectionName())
    {
        dm.AccountKey = QStringLiteral("1");
    }
    TestDatabase db;
    FormsDataModule dm;
};

// If a name appears twice in the list, the later value replaces the earlier one in the hash.
QHash<QString, QString> asHash(const QList<FieldFill> &fills)
{
    QHash<QString, QString> h;
    for (const FieldFill &f : fills)
        h.insert(f.name, f.value);
    return h;
}

} // namespace

class TestEditorFills : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Amounts such as 500,000 and 1,000,000 in the expected values depend on this locale.
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { resetUserLocale(); }

    // Candidates come from the account's person, its entity, and the policy's DBA and named
    // insured, in that order, plus a combined "entity, dba DBA" row when both exist.
    void insuredCandidates_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no entity: no choice") << "2" << "DETC" << "301" << QStringList{"Bo Brown"};
        QTest::newRow("no dba: two rows") << "1" << "DETC" << "302" << QStringList{"Ann Baker", "Alpha Foods"};
        QTest::newRow("dba and named insured")
            << "1" << "DETC" << "301"
            << QStringList{"Ann Baker", "Alpha Foods", "Corner Deli", "Holding One", "Alpha Foods, dba Corner Deli"};
    }
    void insuredCandidates()
    {
        QFETCH(QString, account);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QStringList, names);
        Fixture f;
        f.dm.AccountKey = account;
        f.dm.PolicyTable = table;
        f.dm.PolicyKey = key;
        const QList<InsuredCandidate> rows = InsuredCandidates(f.dm);
        QStringList got;
        for (const InsuredCandidate &r : rows)
            got << r.name;
        QCOMPARE(got, names);
        // The legend joins the rows with CRLF, so it holds one separator fewer than there are
        // rows; qMax covers an empty list.
        QCOMPARE(InsuredLegend(rows).count(QStringLiteral("\r\n")), qMax(0, int(rows.size()) - 1));
        if (rows.size() == 5) {
            // The DBA rows carry the policy's address; the last the account's.
            QCOMPARE(rows.at(2).address1, QStringLiteral("7 Market St"));
            QCOMPARE(rows.at(4).address1, QStringLiteral("4 Elm St"));
            // The stored ZIP 618011234 is shown as five digits, a blank and four digits.
            QCOMPARE(rows.at(4).zip, QStringLiteral("61801 1234"));
            // Caption layout: number, period, two blanks, name, three blanks, an en dash (U+2013),
            // two blanks, first address line.
            QCOMPARE(InsuredRowCaption(5, rows.at(4)),
                     QStringLiteral("5.  Alpha Foods, dba Corner Deli   ") + QChar(0x2013) + QStringLiteral("  4 Elm St"));
            // Choosing a row copies it into the module's Insured fields, so the account's city
            // (Urbana) follows the combined row.
            ChooseInsured(f.dm, rows.at(4));
            QCOMPARE(f.dm.InsuredName, QStringLiteral("Alpha Foods, dba Corner Deli"));
            QCOMPARE(f.dm.InsuredCity, QStringLiteral("Urbana"));
        }
    }

    void insuredLayouts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // Form 125 puts city, state, two blanks and the ZIP on one line, and fills the B block the
        // same way.
        QTest::newRow("125 compact city line") << "125" << "" << "NmdInsdMailAddrLn2A" << "Urbana, IL  61801";
        QTest::newRow("125 B block too") << "125" << "" << "NmdInsdMailAddrLn2B" << "Urbana, IL  61801";
        // A second address line is placed in front of the city line, joined by a comma.
        QTest::newRow("address two kept apart") << "125" << "Unit 3" << "NmdInsdPhysAddrLn2A" << "Unit 3, Urbana, IL  61801";
        QTest::newRow("80 compact: no B lines") << "80" << "" << "NmdInsdMailAddrLn2B" << "<none>";
        QTest::newRow("50 full: B address") << "50" << "" << "NmdInsdMailAddrCityNmB" << "Urbana";
        // On "50 WV" the city moves up into the line-2 field, and the state field of the B block
        // holds the ZIP.
        QTest::newRow("50 WV moves up") << "50 WV" << "" << "NmdInsdMailAddrLn2A" << "Urbana";
        QTest::newRow("50 WV state field holds zip") << "50 WV" << "" << "NmdInsdMailAddrStOrProvCdB" << "61801";
        QTest::newRow("101 clears names") << "101" << "" << "NmdInsdFullNmC" << "";
    }
    void insuredLayouts()
    {
        QFETCH(QString, form);
        QFETCH(QString, address2);
        QFETCH(QString, field);
        Fixture f;
        f.dm.InsuredName = QStringLiteral("Ann Baker");
        f.dm.InsuredAddress1 = QStringLiteral("4 Elm St");
        f.dm.InsuredAddress2 = address2;
        f.dm.InsuredCity = QStringLiteral("Urbana");
        f.dm.InsuredState = QStringLiteral("IL");
        f.dm.InsuredZip = QStringLiteral("61801");
        const QHash<QString, QString> fills = asHash(InsuredNameAddressFills(f.dm, form));
        QTEST(fills.value(field, QStringLiteral("<none>")), "expected");
    }

    // Each line finds its insurer by its own policy number.
    void insurerLetters_data()
    {
        // Each row gives a letter field and a policy number field as they would read on the form,
        // plus the insurer and NAIC code expected in that letter's slot.
        QTest::addColumn<QString>("letterField");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("numberField");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("insurer");
        QTest::addColumn<QString>("naic");
        // A lower-case letter is accepted; the slot is taken from its upper-case form.
        QTest::newRow("general liability A") << "GenLibInsrLetterCdA" << "a" << "PolGenLibPolNumIdA" << "COM-301" << "Northern Mutual"
                                             << "12345";
        // Letter F produces no fills at all, even though the policy number exists.
        QTest::newRow("letter F not handled") << "GenLibInsrLetterCdA" << "F" << "PolGenLibPolNumIdA" << "COM-301" << "" << "";
        QTest::newRow("work comp D") << "WrkCompensationEmployersLibInsrLetterCdA" << "D"
                                     << "PolWrkCompensationAndEmployersLibPolNumIdA" << "WC-1" << "Worksafe Casualty"
                                     << "67890";
        QTest::newRow("umbrella C") << "ExcessUmbrellaInsrLetterCdA" << "C" << "PolExcessLibPolNumIdA" << "UMB-1"
                                    << "Northern Mutual" << "12345";
        // A policy number with no matching policy also produces no fills.
        QTest::newRow("unknown number") << "VehInsrLetterCdA" << "B" << "PolAutLibPolNumIdA" << "NOPE" << "" << "";
    }
    void insurerLetters()
    {
        QFETCH(QString, letterField);
        QFETCH(QString, letter);
        QFETCH(QString, numberField);
        QFETCH(QString, number);
        QFETCH(QString, insurer);
        QFETCH(QString, naic);
        Fixture f;
        const QHash<QString, QString> form = {{letterField, letter}, {numberField, number},
                                              {QStringLiteral("InsrFullNmC"), QStringLiteral("Northern Mutual")}};
        // The first lambda reads a field's value and the second says whether the form has that
        // field at all.
        const QList<FieldFill> fills = InsurerLetterFills(
            f.dm, [&](const QString &n) { return form.value(n); }, [&](const QString &n) { return form.contains(n); });
        // Only the first character, upper-cased, picks the slot, so "a" fills InsrFullNmA.
        const QString slot = letter.toUpper().left(1);
        if (insurer.isEmpty()) {
            // An empty expected insurer means the helper must return nothing, not blank values.
            QVERIFY(fills.isEmpty());
            return;
        }
        const QHash<QString, QString> h = asHash(fills);
        QCOMPARE(h.value(QStringLiteral("InsrFullNm") + slot), insurer);
        QCOMPARE(h.value(QStringLiteral("InsrNAICCd") + slot), naic);
    }

    void firstInterest()
    {
        const QHash<QString, QString> form = {{QStringLiteral("CertificateHolderFullNmA"), QStringLiteral(" City Hall ")}};
        // The name is trimmed and led by a carriage return; an empty field gives an empty result
        // with no carriage return.
        QCOMPARE(GetFirstInterestName([&](const QString &n) { return form.value(n); }), QStringLiteral("\rCity Hall"));
        QCOMPARE(GetFirstInterestName([](const QString &) { return QString(); }), QString());
    }

    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Seven digits become 3-4, ten digits get the area code in brackets, and a number that
        // already has dashes is only trimmed.
        QTest::newRow("seven") << "5551234" << "555-1234";
        QTest::newRow("ten") << "2175551234" << "(217) 555-1234";
        QTest::newRow("dashed only trimmed") << " 217-555-1234 " << "217-555-1234";
    }
    void phoneNumbers()
    {
        QFETCH(QString, stored);
        QTEST(FormatPhoneNumber(stored), "shown");
    }

    void holderFills_data()
    {
        QTest::addColumn<QString>("interest");
        QTest::addColumn<QString>("address4");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ticked");
        // With a fourth address line, the first address line is joined to the name ("Bank" + "Attn
        // Loans"); with three, the name stands alone.
        QTest::newRow("four lines: first joins the name") << "Lienholder" << "Springfield, IL" << "Bank Attn Loans"
                                                          << "AddIntIntLienholderIndB";
        // The interest is matched regardless of case; an unknown interest ticks no box.
        QTest::newRow("three lines") << "additional insured" << "" << "Bank" << "AddIntIntAddInsdIndB";
        QTest::newRow("unknown interest") << "Unknown" << "" << "Bank" << "";
    }
    void holderFills()
    {
        QFETCH(QString, interest);
        QFETCH(QString, address4);
        QFETCH(QString, ticked);
        const HolderRow holder{"1", "Bank", "Attn Loans", "PO Box 1", "Peoria, IL", address4, interest, "Lender"};
        // The targets are derived from the name field and form 25, and "B" is the slot suffix the
        // fills use.
        const QHash<QString, QString> h =
            asHash(HolderFills(holder, HolderTargetsFor(QStringLiteral("AddIntFullNmB"), QStringLiteral("25")), "B"));
        QTEST(h.value(QStringLiteral("AddIntFullNmB")), "name");
        // Counts the interest boxes set to Y; at most one may be set, and it must be the expected
        // one.
        int yes = 0;
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            if (it.key().startsWith(QLatin1String("AddIntInt")) && it.value() == QLatin1String("Y")) {
                ++yes;
                QCOMPARE(it.key(), ticked);
            }
        QCOMPARE(yes, ticked.isEmpty() ? 0 : 1);
        // The Other box is filled with N in every one of these cases.
        QCOMPARE(h.value(QStringLiteral("AddIntIntOthIndB")), QStringLiteral("N"));
    }

    void policyHolders()
    {
        Fixture f;
        f.dm.PolicyTable = QStringLiteral("DETF");
        f.dm.PolicyKey = QStringLiteral("501");
        // The lender from LENDER1_ID (lookup row 7) comes first, as a Lienholder; the DETF_HOLDERS
        // row follows, marked as coming from the certificate holder tab.
        const QList<HolderRow> rows = PolicyHolderRows(f.dm);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).name, QStringLiteral("First Bank"));
        QCOMPARE(rows.at(0).interest, QStringLiteral("Lienholder"));
        QCOMPARE(rows.at(1).source, QStringLiteral("Cert Holder Tab"));
        // Any other table, here DETFLD, yields no holders even with the same key.
        f.dm.PolicyTable = QStringLiteral("DETFLD");
        QVERIFY(PolicyHolderRows(f.dm).isEmpty());
    }

    void otherLineFills_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // When picked is false, amounts are formatted with grouping (500000 becomes 500,000); when
        // true, the stored value is kept as is.
        QTest::newRow("work comp insurer naic") << int(OtherLine::WorkComp) << "901" << false << "InsrNAICCdD" << "67890";
        QTest::newRow("work comp limit") << int(OtherLine::WorkComp) << "901" << false
                                         << "WrkCompensationEmployersLibEmployersLibEachAccLimAmtA" << "500,000";
        QTest::newRow("work comp picked: limit as stored") << int(OtherLine::WorkComp) << "901" << true
                                                           << "WrkCompensationEmployersLibEmployersLibEachAccLimAmtA"
                                                           << "500000";
        // The umbrella's stored "1 MIL" becomes 1,000,000, and CLAIM_BASIS 0 ticks the occurrence
        // box.
        QTest::newRow("umbrella millions") << int(OtherLine::Umbrella) << "801" << false
                                           << "ExcessUmbrellaUmbrellaAggregateAmtA" << "1,000,000";
        QTest::newRow("umbrella occurrence") << int(OtherLine::Umbrella) << "801" << false << "ExcessUmbrellaOccIndA" << "Y";
        // Commercial auto: PD 50 becomes 50,000; BI 100/300 fills the per-accident limit from the
        // second figure, 300,000; CAUTO_SCHED Y ticks scheduled autos.
        QTest::newRow("commercial auto pd") << int(OtherLine::CommercialAuto) << "301" << false << "VehPropDmgPerAccLimAmtA"
                                            << "50,000";
        QTest::newRow("commercial auto bi") << int(OtherLine::CommercialAuto) << "301" << false
                                            << "VehBodilyInjPerAccLimAmtA" << "300,000";
        QTest::newRow("commercial scheduled") << int(OtherLine::CommercialAuto) << "301" << false << "VehScheduledAutosIndA"
                                              << "Y";
    }
    void otherLineFills()
    {
        QFETCH(int, line);
        QFETCH(QString, key);
        QFETCH(bool, picked);
        QFETCH(QString, field);
        Fixture f;
        // The line is stored as an int in the data table and cast back to OtherLine here.
        QTEST(asHash(OtherLineFills(f.dm, OtherLine(line), key, picked)).value(field), "expected");
    }

    void activePolicies()
    {
        Fixture f;
        // Account 1 has two active DETC policies (301, 302) and one DETW policy (901).
        QCOMPARE(ActivePolicies(f.dm, QStringLiteral("DETC")).size(), 2);
        QCOMPARE(ActivePolicies(f.dm, QStringLiteral("DETW")).size(), 1);
        // Only the three lines of these fills may name a table.
        QVERIFY(ActivePolicies(f.dm, QStringLiteral("HOUSEHOLD")).isEmpty());
    }

    void priorCarrierShift()
    {
        // Each prior-carrier row of form 130 is filled with "Carrier" plus its own letter before
        // the shift.
        const PriorCarrierTable table = PriorCarriers(QStringLiteral("130"));
        QHash<QString, QString> form;
        for (const QChar row : table.rows)
            form.insert(QStringLiteral("PriorCovInsrFullNm") + row, QStringLiteral("Carrier ") + row);
        const QHash<QString, QString> h = asHash(PriorCarrierShift(table, [&](const QString &n) { return form.value(n); }));
        // The shift moves each carrier down one row and clears row A; form 125 has only rows A to
        // C.
        QCOMPARE(h.value(QStringLiteral("PriorCovInsrFullNmA")), QString());
        QCOMPARE(h.value(QStringLiteral("PriorCovInsrFullNmB")), QStringLiteral("Carrier A"));
        QCOMPARE(h.value(QStringLiteral("PriorCovInsrFullNmE")), QStringLiteral("Carrier D"));
        QCOMPARE(PriorCarriers(QStringLiteral("125")).rows, QStringLiteral("ABC"));
    }

    void contact()
    {
        Fixture f;
        // Account 1 has one family member, Ann Baker.
        const QList<MemberContact> members = AccountMembers(f.dm);
        QCOMPARE(members.size(), 1);
        const QHash<QString, QString> h = asHash(ContactFills(members.first(), "A", QStringLiteral("555-0000"),
                                                              QStringLiteral("a@example.com")));
        // The ten-digit work phone is formatted and followed by two blanks and its extension; the
        // seven-digit cell goes to the secondary number and ticks the cell box.
        QCOMPARE(h.value(QStringLiteral("NmdInsdContPriPhNumA")), QStringLiteral("(217) 555-1234  ext: 12"));
        QCOMPARE(h.value(QStringLiteral("NmdInsdContSecPhNumA")), QStringLiteral("555-1234"));
        QCOMPARE(h.value(QStringLiteral("NmdInsdContSecEmailAddrA")), QStringLiteral("a@example.com"));
        QCOMPARE(h.value(QStringLiteral("NmdInsdContSecCellPhIndA")), QStringLiteral("Y"));
    }
};

ZQX_TEST_CLASS(TestEditorFills)
#include "tst_editorfills.moc"
