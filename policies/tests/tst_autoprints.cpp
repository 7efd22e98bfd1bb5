/*
 * Tests the auto print routines: state-dependent evidence of insurance, the Texas liability card
 * with its vehicle pick list and driver list, and the Arizona cards. AutoPrintFixture adds one
 * auto policy and the account's address to the policy rules fixture. It puts the account back on
 * the current row, opens the auto policies and vehicles, and installs a RecordingReportOutput so
 * the text of every printed PDF can be searched. setAgency fills the global agent record; its
 * state decides which form prints. Some tests call the pure text builders evidenceTexts and
 * texasCard on hand-filled data, with no database.
 */
#include "PolicyRulesFixture.h"
#include "RecordingReportOutput.h"
#include "TestRegistry.h"
#include "policies/AutoPrintData.h"
#include "policies/AutoPrints.h"
#include "policies/PolicyLine.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;
using namespace zqx::autoprint;

namespace {

// The single auto policy, key 10, belonging to account 1; vehicle() links to it by default.
const QString Policy = QStringLiteral(
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, RENEWAL, PREMIUM) "
    "VALUES (10, 1, 'A', 'PA-10', 'Acme Mutual', '2026-01-15', '2026-07-15', 523.17)");

// Builds a vehicle row whose VIN is "VIN" plus the key, so key 11 gives VIN11, which the tests
// search for. A null others writes SQL NULL into ADDDRIVERS; any other value is quoted.
QString vehicle(int key, const QString &status, const QString &year, const QString &make, const QString &model,
                const QString &first = QStringLiteral("Alice"), const QString &last = QStringLiteral("Harper"),
                const QString &others = QString(), int policy = 10)
{
    // .arg(key) fills %1 and .arg(policy) then fills the lowest marker left, %2; the last call
    // fills %3 to %9.
    return QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, FIRSTNAME, "
                          "LASTNAME, ADDDRIVERS, BI, PREMIUM) VALUES (%1, %2, '%3', '%4', '%5', '%6', 'VIN%1', '%7', "
                          "'%8', %9, '100/300', 100.5)")
        .arg(key)
        .arg(policy)
        .arg(status, year, make, model, first, last,
             others.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + others + QLatin1Char('\''));
}

// Gives the account an address, so the insured and mailing blocks have lines to print.
const QString AccountAddress = QStringLiteral(
    "UPDATE HOUSEHOLD SET ENTITYNAME = 'Harper Family', ADDRESS1 = '12 Elm St', CITY = 'Tulsa', STATE = 'OK', "
    "ZIP = '74101' WHERE PK_ID = 1");

// Fills every agent field the forms print, then calls compose; the state argument selects the
// form.
void setAgency(const QString &state)
{
    grAgent.Agency = QStringLiteral("Lakeside Insurance");
    grAgent.FirstName = QStringLiteral("Dana");
    grAgent.LastName = QStringLiteral("Reyes");
    grAgent.License = QStringLiteral("L-778");
    grAgent.Street = QStringLiteral("1 Main St");
    grAgent.City = QStringLiteral("Springfield");
    grAgent.State = state;
    grAgent.Zip = QStringLiteral("12345");
    grAgent.Phone = QStringLiteral("555-0100");
    grAgent.Fax = QStringLiteral("555-0101");
    grAgent.compose();
}

struct AutoPrintFixture : PolicyRulesFixture
{
    // The rows are run after the policy and address, so vehicle rows can point to policy 10 and
    // carrier updates apply to existing rows.
    explicit AutoPrintFixture(const QStringList &rows)
        : PolicyRulesFixture(QStringList{Policy, AccountAddress} + rows)
    {
        // After the refresh, account 1 is located again, so the prints read that account.
        dm->qHousehold->refresh();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        // Called only to open the auto policy dataset; the returned reference is not needed.
        policies(ptAuto);
        // Opened so there is a current vehicle, which every print starts from.
        dm->qVeh->open();
    }
    RecordingReportOutput output;
};

} // namespace

class TestAutoPrints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the agency state, the carrier code, texts that must print, texts that must
    // not, and whether the user gets a message. For example, Arizona without a code prints "ADOT
    // Code: Unknown" and shows one message.
    void evidenceFollowsTheAgencysState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("told");
        QTest::newRow("California") << "CA" << "12345"
                                    << QStringList{"EVIDENCE OF LIABILITY INSURANCE - State of California",
                                                   "Acme Mutual, an authorized California Insurer, in compliance",
                                                   "NAIC Code: 12345", "DMV REGISTRATION COPY",
                                                   "INVALID UNLESS PREMIUM IS PAID"}
                                    << QStringList{} << false;
        // An empty code still prints the "NAIC Code:" label here, and the DMV copy of the
        // California row is absent.
        QTest::newRow("Oklahoma without a code")
            << "OK" << ""
            << QStringList{"OKLAHOMA SECURITY VERIFICATION", "Acme Mutual, an authorized Oklahoma Insurer, certifies",
                           "NAIC Code:"}
            << QStringList{"DMV REGISTRATION COPY"} << false;
        // No NAIC line at all for this state.
        QTest::newRow("Washington") << "WA" << ""
                                    << QStringList{"CERTIFICATE OF LIABILITY INSURANCE - State of Washington",
                                                   "Mandatory Insurance Law of Washington"}
                                    << QStringList{"NAIC Code:"} << false;
        QTest::newRow("Arizona without a code")
            << "AZ" << "" << QStringList{"CERTIFICATE OF LIABILITY INSURANCE - State of Arizona", "ADOT Code: Unknown"}
            << QStringList{"an authorized"} << true;
        // The blanks around the code check that it is printed trimmed.
        QTest::newRow("Arizona with a code") << "AZ" << " 4455 " << QStringList{"ADOT Code: 4455"}
                                             << QStringList{"Unknown"} << false;
        QTest::newRow("another state") << "TX" << "777"
                                       << QStringList{"CERTIFICATE OF LIABILITY INSURANCE - State of Texas",
                                                      "Acme Mutual, an authorized Texas Insurer, certifies",
                                                      "NAIC Code: 777"}
                                       << QStringList{} << false;
    }
    void evidenceFollowsTheAgencysState()
    {
        QFETCH(QString, state);
        QFETCH(QString, code);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        QFETCH(bool, told);
        // An empty code writes '' into CARRIERCODE rather than NULL.
        AutoPrintFixture f({vehicle(11, QStringLiteral("A"), QStringLiteral("2020"), QStringLiteral("Ford"),
                                    QStringLiteral("Focus")),
                            QStringLiteral("UPDATE CARRIERS SET CARRIERCODE = '%1' WHERE PK_ID = 41").arg(code)});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        setAgency(state);
        const PrintOutcome outcome = printEvidence(*f.dm);
        QVERIFY(outcome.printed);
        QCOMPARE(outcome.activityNote, QStringLiteral("Policy: PA-10 Veh: 2020 Ford Focus"));
        QVERIFY(outcome.logEvent.isEmpty());
        QCOMPARE(f.output.shown.size(), 1);
        // The squeezed text is used so line breaks the PDF reader inserts cannot split an expected
        // phrase.
        const QString text = f.output.shown.first().squeezed;
        QCOMPARE(f.output.shown.first().documentName, QStringLiteral("AutoCert"));
        for (const QString &expected : printed)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected));
        QVERIFY(text.contains(QStringLiteral("Policy Number: PA-10")));
        QVERIFY(text.contains(QStringLiteral("Vehicle ID No: VIN11")));
        // Only the row with told set expects a message, and its title must match word for word.
        QCOMPARE(f.messages.requests().size(), told ? 1 : 0);
        if (told)
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("User setup not unfinished or not done."));
    }

    // With an Oklahoma agency the insured block lists only the primary and additional drivers, and
    // the empty line between the CRLF-separated names is dropped. With a Kansas agency the block
    // also gets the street and the "city, state zip" line, while the mailing block holds the
    // primary driver and the address.
    void oklahomaInsuredBlockHoldsOnlyTheDrivers()
    {
        CardData data;
        data.vehicle.firstName = QStringLiteral("Alice");
        data.vehicle.lastName = QStringLiteral("Harper");
        data.vehicle.additionalDrivers = QStringLiteral("Bob Harper\r\n\r\nCarl Harper");
        data.account.address1 = QStringLiteral("12 Elm St");
        data.account.city = QStringLiteral("Tulsa");
        data.account.state = QStringLiteral("OK");
        data.account.zip = QStringLiteral("74101");
        data.agency.State = QStringLiteral("OK");
        QCOMPARE(evidenceTexts(data).insured, (QStringList{"Alice Harper", "Bob Harper", "Carl Harper"}));
        data.agency.State = QStringLiteral("KS");
        const EvidenceTexts kansas = evidenceTexts(data);
        QCOMPARE(kansas.insured, (QStringList{"Alice Harper", "Bob Harper", "Carl Harper", "12 Elm St",
                                              "Tulsa, OK 74101"}));
        QCOMPARE(kansas.mailing, (QStringList{"Alice Harper", "12 Elm St", "Tulsa, OK 74101"}));
        // The licence line only when there is a licence.
        data.agency.License = QString();
        // The lines are joined, so a "Lic:" in any agent line would be caught.
        QVERIFY(!evidenceTexts(data).agent.join(QLatin1Char('|')).contains(QStringLiteral("Lic:")));
        data.agency.License = QStringLiteral("L-1");
        QVERIFY(evidenceTexts(data).agent.contains(QStringLiteral("Lic:\tL-1")));
    }

    // With a single vehicle the picker is never called; the block is always five lines, so the
    // vehicle is followed by four filler lines of 42 X.
    void oneVehicleTexasCardHasFourFillerLines()
    {
        AutoPrintFixture f({vehicle(11, QStringLiteral("A"), QStringLiteral("2020"), QStringLiteral("Ford"),
                                    QStringLiteral("Focus"))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        setAgency(QStringLiteral("TX"));
        bool asked = false;
        const PrintOutcome outcome = printTexasCard(*f.dm, [&asked](const QStringList &) {
            asked = true;
            return std::optional<QList<int>>();
        });
        QVERIFY(!asked);
        QVERIFY(outcome.printed);
        QCOMPARE(outcome.logEvent, QStringLiteral("Texas Liability Card"));
        QCOMPARE(outcome.activityNote, QStringLiteral("Liability Card printed for: \n2020/Ford/Focus/VIN11"));
        QCOMPARE(f.output.shown.size(), 1);
        const QString text = f.output.shown.first().text;
        QVERIFY(text.contains(QStringLiteral("2020/Ford/Focus/VIN11")));
        QCOMPARE(text.count(QString(42, QLatin1Char('X'))), 4);
        // No run of 43 X shows that the fillers are exactly 42 wide, since a longer run would also
        // contain 42.
        QCOMPARE(text.count(QString(43, QLatin1Char('X'))), 0);
        QVERIFY(f.output.shown.first().squeezed.contains(QStringLiteral("Texas Liability Insurance Card")));
    }

    // The checked positions the picker returns. No vehicle or more than five is refused with a
    // message; two vehicles leave three fillers and five leave none.
    void texasCardPickList_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("fillers");
        QTest::newRow("none checked") << QList<int>{} << false << 0;
        QTest::newRow("six checked") << QList<int>{0, 1, 2, 3, 4, 5} << false << 0;
        // Given in reverse order; the note must still follow list order.
        QTest::newRow("two checked") << QList<int>{3, 0} << true << 3;
        QTest::newRow("five checked") << QList<int>{0, 1, 2, 3, 4} << true << 0;
    }
    void texasCardPickList()
    {
        QFETCH(QList<int>, checked);
        QFETCH(bool, printed);
        QFETCH(int, fillers);
        QStringList rows;
        for (int i = 0; i < 6; ++i)
            rows << vehicle(11 + i, QStringLiteral("A"), QString::number(2011 + i), QStringLiteral("Ford"),
                            QStringLiteral("Model%1").arg(i), QStringLiteral("Alice"), QStringLiteral("Harper"),
                            i == 0 ? QStringLiteral("Bob Harper") : QString());
        AutoPrintFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        setAgency(QStringLiteral("TX"));
        // Another vehicle is made current, so the test can check that printing returns to it.
        f.dm->qVeh->locate(QStringLiteral("PK_ID"), 13);
        QStringList offered;
        const PrintOutcome outcome = printTexasCard(*f.dm, [&](const QStringList &lines) {
            offered = lines;
            return std::optional<QList<int>>(checked);
        });
        QCOMPARE(offered.size(), 6);
        // Offered lines separate the parts with " / ", while the card and the note use a bare "/".
        QCOMPARE(offered.first(), QStringLiteral("2011 / Ford / Model0 / VIN11"));
        QCOMPARE(outcome.printed, printed);
        QCOMPARE(f.output.shown.size(), printed ? 1 : 0);
        if (!printed) {
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().text,
                     QStringLiteral("The Texas Liability Card must have at least one, but not more than five vehicles."));
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Can't print."));
            return;
        }
        const QString text = f.output.shown.first().text;
        // The same driver of several vehicles is named once.
        QCOMPARE(text.count(QStringLiteral("Alice Harper")), 1);
        QCOMPARE(text.count(QStringLiteral("Bob Harper")), 1);
        QCOMPARE(text.count(QString(42, QLatin1Char('X'))), fillers);
        // The note lists the whole block, fillers included, in list order.
        const QStringList noteLines = outcome.activityNote.split(QLatin1Char('\n'));
        // One heading line and then the five block lines, so the first vehicle is at position 1.
        QCOMPARE(noteLines.size(), 6);
        QCOMPARE(noteLines.at(1), QStringLiteral("2011/Ford/Model0/VIN11"));
        // Back on the vehicle that was current.
        QCOMPARE(f.dm->qVeh->field(QStringLiteral("PK_ID")).asInteger(), 13);
    }

    void texasCardDrivers_data()
    {
        QTest::addColumn<QStringList>("drivers");   // first, last, others per vehicle, three by three
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("expected");
        // With one vehicle and no pick list, the driver list starts with an empty line before the
        // name.
        QTest::newRow("one vehicle keeps the empty line")
            << QStringList{"Alice", "Harper", ""} << false << QStringList{"", "Alice Harper"};
        // In the second vehicle the first name "B" and the blank last name make a name too short
        // to keep; its additional driver stays.
        QTest::newRow("picked drops empty and one-letter names")
            << QStringList{"Alice", "Harper", "B", " ", "", "Zed Harper"} << true
            << QStringList{"Alice Harper", "Zed Harper"};
        // The first vehicle's additional driver is the second vehicle's primary driver; the result
        // is sorted and names it once.
        QTest::newRow("picked, sorted, each once")
            << QStringList{"Zoe", "Harper", "Alice Harper", "Alice", "Harper", ""} << true
            << QStringList{"Alice Harper", "Zoe Harper"};
    }
    void texasCardDrivers()
    {
        QFETCH(QStringList, drivers);
        QFETCH(bool, picked);
        QFETCH(QStringList, expected);
        QList<VehicleInfo> vehicles;
        // Reads the data three at a time and ignores an incomplete last group.
        for (int i = 0; i + 2 < drivers.size(); i += 3) {
            VehicleInfo v;
            v.year = QStringLiteral("2020");
            v.firstName = drivers.at(i);
            v.lastName = drivers.at(i + 1);
            v.additionalDrivers = drivers.at(i + 2);
            vehicles << v;
        }
        const TexasCard card = texasCard(vehicles, picked);
        QCOMPARE(card.drivers, expected);
        // The vehicle block has five lines whatever the number of vehicles.
        QCOMPARE(card.vehicleBlock.size(), 5);
    }

    void texasCardWithoutVehicleTellsTheUser()
    {
        AutoPrintFixture f({});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // An empty picker is passed; with no vehicle the routine must stop and tell the user
        // before it asks anything.
        const PrintOutcome outcome = printTexasCard(*f.dm, {});
        QVERIFY(!outcome.printed);
        QVERIFY(f.output.shown.isEmpty());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Please select a vehicle."));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("User Error"));
    }

    void arizonaCards_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<bool>("printed");
        QTest::addColumn<QString>("line");
        // The code is printed trimmed, and the empty ADDRESS2 is left out of the bullet-separated
        // line.
        QTest::newRow("complete carrier")
            << "UPDATE CARRIERS SET CARRIERCODE = ' 88 ', ADDRESS1 = 'PO Box 1', ADDRESS2 = '', ADDRESS3 = 'Phoenix AZ', "
               "MAINPHONE = '555-0199' WHERE PK_ID = 41"
            << true << QStringLiteral("PO Box 1 \u2022 Phoenix AZ \u2022 Phone: 555-0199");
        // A blank code and no address: the cards are refused with a message and nothing is shown.
        QTest::newRow("carrier without any information")
            << "UPDATE CARRIERS SET CARRIERCODE = ' ', ADDRESS1 = NULL WHERE PK_ID = 41" << false << QString();
    }
    void arizonaCards()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, printed);
        QFETCH(QString, line);
        AutoPrintFixture f({vehicle(11, QStringLiteral("A"), QStringLiteral("2020"), QStringLiteral("Ford"),
                                    QStringLiteral("Focus")),
                            carrier});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        setAgency(QStringLiteral("AZ"));
        const PrintOutcome outcome = printArizonaCards(*f.dm);
        QCOMPARE(outcome.printed, printed);
        if (!printed) {
            QVERIFY(f.output.shown.isEmpty());
            QCOMPARE(f.messages.requests().size(), 1);
            QVERIFY(f.messages.requests().first().text.contains(QStringLiteral("The Carrier Code, Address, or Phone")));
            return;
        }
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(outcome.logEvent, QStringLiteral("ADOT Card"));
        QCOMPARE(outcome.activityNote, QStringLiteral("Policy: PA-10 Veh: 2020 Ford"));
        const QString text = f.output.shown.first().squeezed;
        // Each printed text appears twice, since the document carries two cards.
        QCOMPARE(text.count(QStringLiteral("ARIZONA AUTOMOBILE INSURANCE CARD")), 2);
        QCOMPARE(text.count(line), 2);
        QCOMPARE(text.count(QStringLiteral("ADOT CODE 88")), 2);
    }
};

ZQX_TEST_CLASS(TestAutoPrints)
#include "tst_autoprints.moc"
