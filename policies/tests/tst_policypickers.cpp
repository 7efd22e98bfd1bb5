/*
 * Tests the policy pickers by putting ScriptedUi in place of the dialogs through
 * setPolicyHelperUi. ScriptedUi logs each request, returns a preset answer and choice, and can act
 * on the dataset handed to it as a user would. Each test seeds a PolicyFixture and opens the
 * household dataset before calling a picker. It then checks the requests the picker made, its
 * out-parameters and the rows it wrote. The cases cover the risk-address list, zip splitting,
 * vesting names, endorsement lookup and the lender list editor.
 */
#include "PolicyTestFixture.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "policies/PolicyHelperUi.h"
#include "policies/PolicyPickers.h"

#include <QtTest>

#include <functional>

using namespace zqx;
using zqx::test::PolicyFixture;

namespace {

// Plays the user's part in the lists: records what it was asked and answers
// as the test says.
class ScriptedUi : public PolicyHelperUi
{
public:
    // Logs the request, lets onEdit change the list through request.dataset, then returns answer;
    // request.dataset is dereferenced, so it must not be null when onEdit is set.
    ServiceResult editList(const ListEditorRequest &request) override
    {
        editorRequests << request;
        if (onEdit)
            onEdit(*request.dataset);
        return answer;
    }
    // onLookup acts on the lookup dataset, for example by moving its cursor to the row a user
    // would pick, before answer is returned.
    ServiceResult lookupList(const ListLookupRequest &request) override
    {
        lookupRequests << request;
        if (onLookup)
            onLookup(*request.dataset);
        return answer;
    }
    // chosen is written with choose whatever answer is, so a Cancelled answer still hands back an
    // index.
    ServiceResult selectOne(const RadioSelectRequest &request, int &chosen) override
    {
        radioRequests << request;
        chosen = choose;
        return answer;
    }
    // The preset vesting choice is copied out on every call, cancelled or not.
    ServiceResult selectVesting(const VestingRequest &request, VestingChoice &choice) override
    {
        vestingRequests << request;
        choice = vesting;
        return answer;
    }

    // The one answer shared by all four dialogs, so a test cannot make them answer differently.
    ServiceResult answer = ServiceResult::Done;
    // An index into the items of the radio request; the tests set it to the last entry offered.
    int choose = 0;
    VestingChoice vesting;
    std::function<void(Dataset &)> onEdit;
    std::function<void(Dataset &)> onLookup;
    QList<ListEditorRequest> editorRequests;
    QList<ListLookupRequest> lookupRequests;
    QList<RadioSelectRequest> radioRequests;
    QList<VestingRequest> vestingRequests;
};

// Joins address, city, state and zip within one list entry; the tests split entries on it to get
// the four parts back.
const QString kSep = QStringLiteral(" \u2014 ");

} // namespace

class TestPolicyPickers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void riskAddressesAreSortedWithoutDuplicates_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("entries");
        const QString home = "1 Elm St" + kSep + "Reno" + kSep + "NV" + kSep + "89501";
        const QString lake = "9 Lake Rd" + kSep + "Tahoe" + kSep + "CA" + kSep + "96150";
        QTest::newRow("own address only")
            << QStringList{} << "FIRE" << QStringList{home};
        // The boat row differs only by surrounding blanks. After trimming it equals home, so the
        // list keeps one entry and no dialog is shown.
        QTest::newRow("same address on a boat, blanks around")
            << QStringList{"INSERT INTO DETB (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (1, 1, 'A', ' 1 Elm St ', 'Reno ', 'NV', '89501')"}
            << "FIRE" << QStringList{home};
        // The vehicle hangs from an Auto policy of account 1 and carries its own address. The list
        // holds the two entries in sorted order, 1 Elm St before 9 Lake Rd.
        QTest::newRow("vehicle garaged elsewhere")
            << QStringList{"INSERT INTO DETA (PK_ID, FK_ID, STATUS) VALUES (5, 1, 'I')",
                           "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (50, 5, 'A', '9 Lake Rd', 'Tahoe', 'CA', '96150')"}
            << "FIRE" << QStringList{home, lake};
        // DETF is the fire table, so when the picker is asked for the FIRE line it skips that
        // table's addresses.
        QTest::newRow("own line left out")
            << QStringList{"INSERT INTO DETF (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (1, 1, 'A', '9 Lake Rd', 'Tahoe', 'CA', '96150')"}
            << "FIRE" << QStringList{home};
        // One row has status D and the other belongs to account 2; neither may add an entry.
        QTest::newRow("deleted and other accounts' rows left out")
            << QStringList{"INSERT INTO DETEQ (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (1, 1, 'D', '9 Lake Rd', 'Tahoe', 'CA', '96150')",
                           "INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (1, 2, 'A', '9 Lake Rd', 'Tahoe', 'CA', '96150')"}
            << "BOAT" << QStringList{home};
        // A NULL status is treated as live, so the lake address joins the list.
        QTest::newRow("empty status counts")
            << QStringList{"INSERT INTO DETW (PK_ID, FK_ID, STATUS, ADDRESS1, CITY, STATE, ZIP) "
                           "VALUES (1, 1, NULL, '9 Lake Rd', 'Tahoe', 'CA', '96150')"}
            << "AUTO" << QStringList{home, lake};
    }
    void riskAddressesAreSortedWithoutDuplicates()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, line);
        QFETCH(QStringList, entries);
        // Account 1 with the home address goes first in every case, so the household dataset has a
        // row to open.
        rows.prepend("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, ADDRESS1, CITY, STATE, ZIP) "
                     "VALUES (1, 'A', 'Lee', '1 Elm St', 'Reno', 'NV', '89501')");
        PolicyFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        ScriptedUi ui;
        // Picks the last entry. With one entry no dialog is shown and the value goes unused.
        ui.choose = int(entries.size()) - 1;
        setPolicyHelperUi(&ui);
        DM->qHousehold->open();
        QString address, city, state, zip;
        QVERIFY(GetLocationAddress(line, address, city, state, zip));
        // The picker sets the session's current account from the household row, as both a number
        // and a string key.
        QCOMPARE(Session.CurrentAccountID, qint64(1));
        QCOMPARE(Session.CurrentAccountKey, QStringLiteral("1"));
        if (entries.size() == 1) {
            QVERIFY(ui.radioRequests.isEmpty());
        } else {
            QCOMPARE(ui.radioRequests.size(), 1);
            QCOMPARE(ui.radioRequests.first().items, entries);
            QCOMPARE(ui.radioRequests.first().caption, QStringLiteral("CURRENT ADDRESS LIST"));
        }
        // The out-parameters come from the chosen entry split on kSep; with a single entry that
        // entry is home.
        QCOMPARE(QStringList({address, city, state, zip}), entries.last().split(kSep));
    }

    void cancelledPickLeavesTheAddress()
    {
        PolicyFixture f({"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, ADDRESS1) VALUES (1, 'A', 'Lee', '1 Elm')",
                         "INSERT INTO DETB (PK_ID, FK_ID, STATUS, ADDRESS1) VALUES (1, 1, 'A', '2 Oak')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        ScriptedUi ui;
        // The cancelled answer makes GetLocationAddress return false and leave its out-parameters
        // as they were.
        ui.answer = ServiceResult::Cancelled;
        setPolicyHelperUi(&ui);
        DM->qHousehold->open();
        QString address = QStringLiteral("typed"), city, state, zip;
        QVERIFY(!GetLocationAddress(QStringLiteral("FIRE"), address, city, state, zip));
        QCOMPARE(address, QStringLiteral("typed"));
    }

    void zipGetsABlankAfterFive_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five") << "89501" << "89501";
        // A blank goes in after the fifth character: 123456789 becomes 12345 6789.
        QTest::newRow("nine") << "123456789" << "12345 6789";
        // The blank goes in even when a dash follows, giving 12345 -6789.
        QTest::newRow("with dash") << "12345-6789" << "12345 -6789";
        QTest::newRow("empty") << "" << "";
    }
    void zipGetsABlankAfterFive()
    {
        QFETCH(QString, zip);
        QFETCH(QString, expected);
        QString a, c, s, z;
        // The address has blanks around it, which the split trims away. The zip is the only part
        // that is changed.
        SplitLocationEntry(" 1 Elm St " + kSep + "Reno" + kSep + "NV" + kSep + zip, a, c, s, z);
        QCOMPARE(QStringList({a, c, s, z}), QStringList({"1 Elm St", "Reno", "NV", expected}));
    }

    void vestingNames_data()
    {
        // Indexes into the member list Ann, Bo, Cy, as the dialog was given it.
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("phrases"); // O account only, M married, S single, J joint, I interests, V survivorship
        QTest::addColumn<QString>("expected");
        // With the account-name-only flag set, the result is just Ann Lee, whatever other phrases
        // are checked.
        QTest::newRow("account name only") << QList<int>{0, 1} << "OMJ" << "Ann Lee";
        QTest::newRow("married couple, all phrases")
            << QList<int>{0, 1} << "MJIV"
            << "Ann Lee and Bo Lee, husband and wife, as joint tenants as interest may apply with equal rights of "
               "surviorship.";
        // Married with three members gives no husband-and-wife phrase, only the names joined by
        // "and" and a final period.
        QTest::newRow("married three") << QList<int>{0, 1, 2} << "M" << "Ann Lee and Bo Lee and Cy Lee.";
        // The single phrase follows the count: one member gives "a single individual", two give
        // "an unmarried couple", three give "all single individuals".
        QTest::newRow("single one") << QList<int>{2} << "S" << "Cy Lee a single individual.";
        QTest::newRow("single two") << QList<int>{1, 2} << "S" << "Bo Lee and Cy Lee, an unmarried couple.";
        // The order {2, 0, 1} still yields Ann, Bo, Cy, so names follow the list order, not the
        // order they were checked.
        QTest::newRow("single three")
            << QList<int>{2, 0, 1} << "S" << "Ann Lee and Bo Lee and Cy Lee, all single individuals.";
    }
    void vestingNames()
    {
        QFETCH(QList<int>, checked);
        QFETCH(QString, phrases);
        QFETCH(QString, expected);
        PolicyFixture f({"INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (1, 'A', 'Ann', 'Lee')",
                         "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (1, 1, 'Ann', 'Lee')",
                         "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (2, 1, 'Bo', 'Lee')",
                         "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (3, 1, 'Cy', 'Lee')",
                         "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (4, 2, 'Di', 'Ng')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        ScriptedUi ui;
        ui.vesting.checkedMembers = checked;
        ui.vesting.accountNameOnly = phrases.contains('O');
        ui.vesting.married = phrases.contains('M');
        ui.vesting.single = phrases.contains('S');
        ui.vesting.jointTenants = phrases.contains('J');
        ui.vesting.asInterestsMayApply = phrases.contains('I');
        ui.vesting.survivorship = phrases.contains('V');
        setPolicyHelperUi(&ui);
        DM->qHousehold->open();
        // Pins the session to account 1, so the members are read for that account.
        Session.CurrentAccountID = 1;
        QString name;
        QVERIFY(GetVestingName(name));
        QCOMPARE(name, expected);
        QCOMPARE(ui.vestingRequests.first().members, QStringList({"Ann Lee", "Bo Lee", "Cy Lee"}));

        ui.answer = ServiceResult::Cancelled;
        // A cancelled dialog returns false and leaves name holding the text from the earlier call.
        QVERIFY(!GetVestingName(name));
        QCOMPARE(name, expected);
    }

    void endorsementFillsTheOpenPolicysRow_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("fireRows");
        QTest::newRow("fire") << "Fire" << 1;
        QTest::newRow("flood writes nothing") << "FLOD" << 0;
    }
    void endorsementFillsTheOpenPolicysRow()
    {
        QFETCH(QString, type);
        QFETCH(int, fireRows);
        PolicyFixture f({"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Lee')",
                         "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (7, 1, 'A', 'F-7')",
                         "INSERT INTO ENDORSEMENTLIST (PK_ID, POLICYTYPE, FRMNO, FNAME, FEDDT, DEREF) "
                         "VALUES (1, 'Fire', 'HO 04 10', 'Additional Interests', '10/00', 'Y')",
                         "INSERT INTO ENDORSEMENTLIST (PK_ID, POLICYTYPE, FRMNO, FNAME, FEDDT, DEREF) "
                         "VALUES (2, 'FIRE', 'HO 04 90', 'Replacement Cost', '10/00', 'N')",
                         "INSERT INTO ENDORSEMENTLIST (PK_ID, POLICYTYPE, FRMNO, FNAME) VALUES (3, 'Auto', 'PP 03', 'X')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        ScriptedUi ui;
        // Stands in for the user by moving the list's cursor to the FIRE row HO 04 90. For a Fire
        // request that row is then the one copied.
        ui.onLookup = [](Dataset &list) { list.locate("FRMNO", QStringLiteral("HO 04 90")); };
        setPolicyHelperUi(&ui);
        DM->qHousehold->open();
        // Opens the fire policies and their endorsements, so the pick is attached to policy 7
        // through FK_ID.
        DM->qFire->open();
        DM->qFend->open();
        FindEndorsement(type);
        QCOMPARE(ui.lookupRequests.size(), 1);
        const ListLookupRequest &request = ui.lookupRequests.first();
        QCOMPARE(request.searchFields, QStringList({"POLICYTYPE", "FRMNO", "FNAME", "FEDDT", "DEREF"}));
        // The copied row must take FRMNO, FNAME and DEREF from the picked list row.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM DETF_ENDORSEMENTS WHERE FK_ID = 7 AND FRMNO = 'HO 04 90' "
                             "AND FNAME = 'Replacement Cost' AND DEREF = 'N'")
                     .toInt(),
                 fireRows);
    }

    void lenderEditsArePostedOnOk_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("ok") << int(ServiceResult::Done) << 1;
        QTest::newRow("cancel") << int(ServiceResult::Cancelled) << 0;
    }
    void lenderEditsArePostedOnOk()
    {
        QFETCH(int, answer);
        QFETCH(int, stored);
        PolicyFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        ScriptedUi ui;
        ui.answer = ServiceResult(answer);
        // Adds a lender as the user would in the editor. Whether it is stored depends only on the
        // answer returned.
        ui.onEdit = [](Dataset &lenders) {
            lenders.append();
            lenders.field("LIENHOLDER").setValue(QStringLiteral("First Bank"));
        };
        setPolicyHelperUi(&ui);
        EditLenderList();
        QCOMPARE(ui.editorRequests.size(), 1);
        QCOMPARE(ui.editorRequests.first().caption, QStringLiteral("Edit, Add, or Delete Lenders"));
        // Column 0 is hidden in the editor.
        QCOMPARE(ui.editorRequests.first().hiddenColumns, QList<int>{0});
        // One stored row after OK and none after Cancel, so the edits are posted only on Done.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM LOOKUPLIENHOLDER WHERE LIENHOLDER = 'First Bank'").toInt(), stored);
    }
};

ZQX_TEST_CLASS(TestPolicyPickers)
#include "tst_policypickers.moc"
