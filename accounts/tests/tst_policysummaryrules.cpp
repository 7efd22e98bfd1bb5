/*
 * Tests the policy summary rules on a real, upgraded database. Row colours, premium text and the
 * choice of screen for a line are checked as functions over tables of cases. Opening a policy
 * screen, opening a carrier site and listing carrier web addresses run through a DataModule
 * positioned on a fixture account. Screens and browsers are replaced by lambdas or a recorder that
 * note what would be opened, and message boxes go to a RecordingMessageService. Each test compares
 * the returned result enum, what was opened and the exact messages shown, and the session state is
 * reset before every test.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/PolicySummaryRules.h"
#include "browser/CarrierBrowserServices.h"
#include "core/app/Symcript.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include <QSqlError>
#include <QSqlQuery>
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"

#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

// These enums must be registered as metatypes so they can be QTest columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(zqx::accounts::PolSumColor)
Q_DECLARE_METATYPE(zqx::accounts::ViewPolicyResult)
Q_DECLARE_METATYPE(zqx::accounts::CarrierSiteResult)

namespace {

// An upgraded database with one account (100) holding two auto policies, a
// fire policy and a boat policy, and the data module over it, on that account.
struct Fixture
{
    // Upgrades the schema with ModifyDatabaseIfNeeded and inserts the base rows and then the
    // test's rows. If any statement fails, construction stops there, leaving ready false and dm
    // null.
    explicit Fixture(const QStringList &rows = {})
        : db(TestDatabase::BaseSchema{})
        , scoped(&messages)
    {
        if (!db.isOpen())
            return;
        QSqlDatabase connection = db.database();
        ModifyDatabaseIfNeeded(connection);
        const QStringList base{
            "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (100, 'A', 'Baker')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 100, 'A', 'A-1')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (11, 100, 'A', 'A-2')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (20, 100, 'A', 'F-1')",
            "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (30, 100, 'A', 'B-1')",
        };
        // The test's rows run after the base rows, so they can update household 100 or add
        // carriers next to it.
        for (const QString &row : base + rows)
            if (!db.exec(row))
                return;
        dm = std::make_unique<DataModule>(db.connectionName());
        dm->qHousehold->open();
        // ready is true only if account 100 was found and the household is positioned on it; tests
        // check ready before using dm.
        ready = dm->qHousehold->locate(QStringLiteral("PK_ID"), 100);
        // Drops any messages raised while upgrading and opening, so tests count only their own.
        messages.clear();
    }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
    bool ready = false;
};

// Returns the column on the current row, or an empty string when the dataset is closed or has no
// rows, so a screen that was not filled fails the comparison instead of reading a missing row.
QString polnumOf(Dataset *dataset, const QString &column)
{
    return dataset->isActive() && !dataset->isEmpty() ? dataset->field(column).asString() : QString();
}

} // namespace

// How the policy summary colours its rows, which screen a line opens on which
// row, and the carrier web sites, on a real database.
class TestPolicySummaryRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { ResetSessionState(); }

    // The cases show the rules. Policy status "A" gives navy bold text, "I" black, "P" red and an
    // empty status grey; the status is trimmed. A prospect vehicle makes the text red. An active
    // vehicle on an inactive policy gives white bold text on red. A zero or missing premium on an
    // active policy gives a light green background. An inactive vehicle without a premium gives
    // the window colour with black text, and this wins over the dates. On the effective column,
    // dates that differ give a sky blue background for an auto line (any letter case), even on an
    // otherwise red row, but not for fire.
    void cellStyle_data()
    {
        QTest::addColumn<QStringList>("row"); // S, V, P, E, PE, L
        QTest::addColumn<bool>("effectiveColumn");
        QTest::addColumn<PolSumColor>("background");
        QTest::addColumn<PolSumColor>("text");
        QTest::addColumn<bool>("bold");
        using C = PolSumColor;
        // Equal dates, so no row in this first group is highlighted for differing dates.
        const QStringList dates{"01/01/2026", "01/01/2026"};
        QTest::newRow("active policy") << (QStringList{"A", "", "$100.00"} + dates + QStringList{"FIRE"}) << false
                                       << C::White << C::Navy << true;
        QTest::newRow("inactive policy") << (QStringList{"I", "", "$100.00"} + dates + QStringList{"FIRE"}) << false
                                         << C::White << C::Black << false;
        QTest::newRow("prospect policy") << (QStringList{"P", "", "$100.00"} + dates + QStringList{"FIRE"}) << false
                                         << C::White << C::Red << false;
        QTest::newRow("no policy status") << (QStringList{"", "", "$100.00"} + dates + QStringList{"FIRE"}) << false
                                          << C::White << C::Grey << false;
        QTest::newRow("prospect vehicle on an inactive policy")
            << (QStringList{"I", "P", "$100.00"} + dates + QStringList{"AUTO"}) << false << C::White << C::Red << false;
        QTest::newRow("active vehicle, inactive policy")
            << (QStringList{"I", "A", "$100.00"} + dates + QStringList{"AUTO"}) << false << C::Red << C::White << true;
        QTest::newRow("active, zero premium, active vehicle")
            << (QStringList{"A", "A", "$.00"} + dates + QStringList{"AUTO"}) << false << C::LightGreen << C::Navy
            << true;
        QTest::newRow("active fire policy without premium")
            << (QStringList{"A", "", ""} + dates + QStringList{"FIRE"}) << false << C::LightGreen << C::Black << true;
        QTest::newRow("active vehicle with premium") << (QStringList{" A ", "A", "$1,200.00"} + dates
                                                          + QStringList{"AUTO"})
                                                     << false << C::White << C::Navy << true;
        QTest::newRow("inactive vehicle on active policy without premium")
            << (QStringList{"A", "I", "$.00"} + dates + QStringList{"AUTO"}) << false << C::Window << C::Black << false;
        const QStringList differing{"02/15/2026", "01/01/2026"};
        QTest::newRow("auto, dates differ, effective column")
            << (QStringList{"A", "A", "$100.00"} + differing + QStringList{"auto"}) << true << C::SkyBlue << C::Navy
            << true;
        QTest::newRow("auto, dates differ, other column")
            << (QStringList{"A", "A", "$100.00"} + differing + QStringList{"AUTO"}) << false << C::White << C::Navy
            << true;
        QTest::newRow("fire, dates differ, effective column")
            << (QStringList{"P", "", "$100.00"} + differing + QStringList{"FIRE"}) << true << C::White << C::Black
            << false;
        QTest::newRow("auto, dates differ, red row keeps its background only elsewhere")
            << (QStringList{"I", "A", "$100.00"} + differing + QStringList{"AUTO"}) << true << C::SkyBlue << C::Navy
            << true;
        QTest::newRow("inactive vehicle without premium wins over the dates")
            << (QStringList{"I", "I", ""} + differing + QStringList{"AUTO"}) << true << C::Window << C::Black << false;
    }
    // The list is passed to PolSumCellStyleFor in column order, together with the flag that says
    // whether this is the effective column.
    void cellStyle()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, effectiveColumn);
        QFETCH(PolSumColor, background);
        QFETCH(PolSumColor, text);
        QFETCH(bool, bold);
        const PolSumCellStyle style =
            PolSumCellStyleFor({row[0], row[1], row[2], row[3], row[4], row[5]}, effectiveColumn);
        QCOMPARE(style.background, background);
        QCOMPARE(style.text, text);
        QCOMPARE(style.bold, bold);
    }

    // Dollars with thousands separators and two decimals, without a zero before the point ("0.5"
    // becomes "$.50"). A minus sign goes before the dollar sign, and null gives an empty text.
    // Both strings and integers are accepted.
    void premiumText_data()
    {
        QTest::addColumn<QVariant>("premium");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << QVariant(QStringLiteral("0.00")) << "$.00";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("cents only") << QVariant(QStringLiteral("0.5")) << "$.50";
        QTest::newRow("thousands") << QVariant(QStringLiteral("1234567.89")) << "$1,234,567.89";
        QTest::newRow("whole") << QVariant(qint64(300)) << "$300.00";
        QTest::newRow("negative") << QVariant(QStringLiteral("-1200.05")) << "-$1,200.05";
    }
    void premiumText()
    {
        QFETCH(QVariant, premium);
        QFETCH(QString, expected);
        QCOMPARE(PolSumPremiumText(premium), expected);
    }

    // AUTO and SURPLUS are found anywhere in the line, in any case, and "Commercial auto" opens
    // the auto screen rather than the commercial one. FIRE must equal the whole line, though not
    // in case, so "FIRE 2" finds nothing. FINANCIAL searches Contract_Num while every other line
    // searches Polnum. Unknown and empty lines give no screen.
    void screenForLine_data()
    {
        QTest::addColumn<QString>("lob");
        QTest::addColumn<int>("screen"); // -1: none
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("column");
        using namespace zqx::shell;
        QTest::newRow("auto") << "AUTO" << int(fmAuto) << "qAuto" << "Polnum";
        QTest::newRow("auto contained, any case") << "Commercial auto" << int(fmAuto) << "qAuto" << "Polnum";
        QTest::newRow("fire") << "fire" << int(fmFire) << "qFire" << "Polnum";
        QTest::newRow("fire is equality") << "FIRE 2" << -1 << "" << "";
        QTest::newRow("earthquake") << "EARTHQUAKE" << int(fmEarthQuake) << "qEquake" << "Polnum";
        QTest::newRow("commercial") << "COMMERCIAL" << int(fmCommercial) << "qComm" << "Polnum";
        QTest::newRow("workcomp") << "WORKCOMP" << int(fmWorkComp) << "qWC" << "Polnum";
        QTest::newRow("umbrella") << "UMBRELLA" << int(fmUmbrella) << "qUmb" << "Polnum";
        QTest::newRow("boat") << "BOAT" << int(fmBoat) << "qBoat" << "Polnum";
        QTest::newRow("life") << "LIFE" << int(fmLife) << "qLife" << "Polnum";
        QTest::newRow("flood") << "FLOOD" << int(fmFlood) << "qFlood" << "Polnum";
        QTest::newRow("health") << "HEALTH" << int(fmHealth) << "qHealth" << "Polnum";
        QTest::newRow("surplus contained") << "SURPLUS LINES" << int(fmSurplus) << "qSurp" << "Polnum";
        QTest::newRow("financial by contract") << "FINANCIAL" << int(fmFin) << "qFin" << "Contract_Num";
        QTest::newRow("unknown") << "PET" << -1 << "" << "";
        QTest::newRow("empty") << "" << -1 << "" << "";
    }
    // A screen of -1 stands for an empty optional, and then there is nothing more to compare.
    void screenForLine()
    {
        QFETCH(QString, lob);
        QFETCH(int, screen);
        QFETCH(QString, dataset);
        QFETCH(QString, column);
        const auto choice = PolicyScreenFor(lob);
        QCOMPARE(choice.has_value(), screen >= 0);
        if (!choice)
            return;
        QCOMPARE(int(choice->screen), screen);
        QCOMPARE(choice->dataset, dataset);
        QCOMPARE(choice->searchColumn, column);
    }

    // The fixture holds auto A-1 and A-2, fire F-1 and boat B-1 on account 100. Policy numbers are
    // matched exactly, and only within the dataset for the line. An unknown line shows an
    // information message that quotes the policy number, and a read-only user gets NoRight with no
    // screen and no message.
    void viewPolicyDetails_data()
    {
        QTest::addColumn<QString>("polNum");
        QTest::addColumn<QString>("lob");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<ViewPolicyResult>("result");
        QTest::addColumn<int>("screen"); // -1: nothing opened
        QTest::addColumn<QString>("message");
        using namespace zqx::shell;
        QTest::newRow("second auto policy") << "A-2" << "AUTO" << false << ViewPolicyResult::Opened << int(fmAuto)
                                            << "";
        QTest::newRow("fire") << "F-1" << "FIRE" << false << ViewPolicyResult::Opened << int(fmFire) << "";
        QTest::newRow("boat") << "B-1" << "BOAT" << false << ViewPolicyResult::Opened << int(fmBoat) << "";
        QTest::newRow("policy number compared exactly")
            << "a-2" << "AUTO" << false << ViewPolicyResult::NotFound << -1 << "";
        QTest::newRow("policy of another line") << "F-1" << "AUTO" << false << ViewPolicyResult::NotFound << -1 << "";
        QTest::newRow("unknown line") << "P-9" << "PET" << false << ViewPolicyResult::UnknownLine << -1
                                      << "Can' Find policy P-9.";
        QTest::newRow("no right") << "A-2" << "AUTO" << true << ViewPolicyResult::NoRight << -1 << "";
    }
    void viewPolicyDetails()
    {
        QFETCH(QString, polNum);
        QFETCH(QString, lob);
        QFETCH(bool, readOnly);
        QFETCH(ViewPolicyResult, result);
        QFETCH(int, screen);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.ready);
        Session.UserReadOnly = readOnly;
        const auto choice = PolicyScreenFor(lob);
        // dataset is null only for an unknown line, and for such a line the opener is never
        // called.
        Dataset *dataset = choice ? f.dm->dataset(choice->dataset) : nullptr;
        QList<int> opened;
        QString rowWhenOpened;
        // The opener notes the screen and the dataset row at the moment the screen opens, then
        // moves the dataset to its first row. The later check therefore shows that the dataset is
        // still, or again, on the policy after the opener has moved it.
        const ViewPolicyResult got = ViewPolicyDetails(*f.dm, polNum, lob, [&](shell::ScreenId id) {
            opened << int(id);
            rowWhenOpened = polnumOf(dataset, choice->searchColumn);
            dataset->first(); // opening a screen may move its dataset
        });
        QCOMPARE(got, result);
        QCOMPARE(opened, screen < 0 ? QList<int>{} : QList<int>{screen});
        if (screen >= 0) {
            QCOMPARE(rowWhenOpened, polNum);
            QCOMPARE(polnumOf(dataset, choice->searchColumn), polNum);
            // Opening the boat screen also opens qBend.
            if (screen == shell::fmBoat)
                QVERIFY(f.dm->qBend->isActive());
        }
        const auto requests = f.messages.requests();
        QCOMPARE(requests.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(requests.first().text, message);
            QCOMPARE(requests.first().kind, int(mtInformation));
        }
    }

    void browseCarrierSite_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<CarrierSiteResult>("result");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("address trimmed") << " Acme " << false << CarrierSiteResult::Opened << "https://acme.example/"
                                         << "" << "";
        QTest::newRow("no address") << "Bare" << false << CarrierSiteResult::NoWebAddress << "" << "Can't Launch"
                                    << "Web Address missing for \"Bare\".  Edit Carrier info via the Edit menu.";
        QTest::newRow("name compared exactly") << "ACME" << false << CarrierSiteResult::NotInList << ""
                                               << "Efficiency tip."
                                               << "\"ACME\" not in carrier in list. Add it via the Edit menu.";
        QTest::newRow("quote in the name is a value")
            << "O'Neil' OR ''='" << false << CarrierSiteResult::NotInList << "" << "Efficiency tip."
            << "\"O'Neil' OR ''='\" not in carrier in list. Add it via the Edit menu.";
        QTest::newRow("no name") << "  " << false << CarrierSiteResult::NoName << "" << "" << "Carrier name missing.";
        QTest::newRow("no right") << "Acme" << true << CarrierSiteResult::NoRight << "" << "" << "";
        QTest::newRow("bare host opens as http") << "Plain" << false << CarrierSiteResult::Opened
                                                 << "http://www.plain.example" << "" << "";
        QTest::newRow("file address refused")
            << "Local" << false << CarrierSiteResult::NotWebAddress << "" << ""
            << "\"file:///etc/passwd\" is not a web address (http or https) and was not opened.";
        QTest::newRow("script refused")
            << "Script" << false << CarrierSiteResult::NotWebAddress << "" << ""
            << "\"javascript:alert(1)\" is not a web address (http or https) and was not opened.";
    }
    // The opener records the address and returns 0. The expected title may come back as the
    // message's title or inside its caption, and both are accepted.
    void browseCarrierSite()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, readOnly);
        QFETCH(CarrierSiteResult, result);
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Fixture f({"INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Acme', '  https://acme.example/ ')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (2, 'Bare', '')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (3, 'Plain', 'www.plain.example')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (4, 'Local', 'file:///etc/passwd')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (5, 'Script', 'javascript:alert(1)')"});
        QVERIFY(f.ready);
        Session.UserReadOnly = readOnly;
        QStringList opened;
        const CarrierSiteResult got = BrowseCarrierSite(*f.dm, carrier, [&](const QString &address) {
            opened << address;
            return 0;
        });
        QCOMPARE(got, result);
        QCOMPARE(opened, url.isEmpty() ? QStringList{} : QStringList{url});
        const auto requests = f.messages.requests();
        QCOMPARE(requests.size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            QCOMPARE(requests.first().text, text);
            if (!title.isEmpty())
                QVERIFY2(requests.first().title == title || requests.first().caption.contains(title),
                         qPrintable(requests.first().title + " / " + requests.first().caption));
        }
    }

    // Here the carrier name is matched in any letter case. A carrier argument that is itself an
    // address, given with no agency or policy, is trimmed and opened directly. A carrier that is
    // missing from the list gives NoWebAddress rather than NotInList. A file address, given
    // directly or through a carrier, gives NotWebAddress.
    void carrierLoginSite_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("agencyId");
        QTest::addColumn<QString>("polNum");
        QTest::addColumn<CarrierSiteResult>("result");
        QTest::addColumn<QString>("url");
        QTest::newRow("letter case differs") << "ACME" << "AG-1" << "A-1" << CarrierSiteResult::Opened
                                             << "https://acme.example/";
        QTest::newRow("no agency id, a policy") << "acme" << "" << "A-1" << CarrierSiteResult::Opened
                                                << "https://acme.example/";
        QTest::newRow("carrier without address") << "Bare" << "" << "B-1" << CarrierSiteResult::NoWebAddress << "";
        QTest::newRow("carrier not in the list") << "Nobody" << "" << "B-1" << CarrierSiteResult::NoWebAddress << "";
        QTest::newRow("address alone") << " https://direct.example " << "" << "" << CarrierSiteResult::Opened
                                       << "https://direct.example";
        QTest::newRow("empty address alone") << "" << "" << "" << CarrierSiteResult::NoWebAddress << "";
        QTest::newRow("file address alone") << "file:///etc/passwd" << "" << "" << CarrierSiteResult::NotWebAddress
                                            << "";
        QTest::newRow("carrier with a file address") << "Local" << "AG-1" << "" << CarrierSiteResult::NotWebAddress
                                                     << "";
    }
    // Each failure shows exactly one message and a success shows none.
    void carrierLoginSite()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, agencyId);
        QFETCH(QString, polNum);
        QFETCH(CarrierSiteResult, result);
        QFETCH(QString, url);
        Fixture f({"INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Acme', '  https://acme.example/ ')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (2, 'Bare', '')",
                   "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (4, 'Local', 'file:///etc/passwd')"});
        QVERIFY(f.ready);
        QStringList opened;
        const CarrierSiteResult got = OpenCarrierPortavelBrowser(*f.dm, carrier, agencyId, polNum,
                                                                 [&](const QString &address) {
                                                                     opened << address;
                                                                     return 0;
                                                                 });
        QCOMPARE(got, result);
        QCOMPARE(opened, url.isEmpty() ? QStringList{} : QStringList{url});
        QCOMPARE(f.messages.requests().size(),
                 result == CarrierSiteResult::NoWebAddress || result == CarrierSiteResult::NotWebAddress ? 1 : 0);
    }

    // Without an opener of the caller's the site goes to the carrier web
    // window or browser with the account's and the login's data; the stored
    // (scrambled) password arrives in clear.
    void carrierLoginGoesToTheCarrierBrowser()
    {
        // Stands in for the carrier browser: it keeps every request and reports Done.
        struct Recorder : CarrierBrowserServices
        {
            QList<CarrierBrowserRequest> requests;
            ServiceResult openCarrierSite(const CarrierBrowserRequest &r) override
            {
                requests << r;
                return ServiceResult::Done;
            }
        } recorder;
        // The recorder lives on the stack, so the services are cleared again right after the call,
        // before the comparisons that could return early.
        setCarrierBrowserServices(&recorder);
        Fixture f({"UPDATE HOUSEHOLD SET ENTITYNAME = 'Baker Bakery', FIRSTNAME = 'Ann' WHERE PK_ID = 100"});
        QVERIFY(f.ready);
        QSqlQuery insert(f.db.database());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS, USERLOGINID, USERLOGINPW) "
                                              "VALUES (1, 'Acme', 'https://acme.example/', 'agent7', ?)")));
        // The password is stored scrambled through a bound value; the request must carry it in
        // clear as "pw-9".
        insert.addBindValue(ScrambleText(QStringLiteral("pw-9")));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        f.dm->qHousehold->refresh();
        const CarrierSiteResult got = OpenCarrierPortavelBrowser(*f.dm, QStringLiteral("acme"), QStringLiteral("AG-1"),
                                                                 QStringLiteral("A-1"));
        setCarrierBrowserServices(nullptr);
        QCOMPARE(got, CarrierSiteResult::Opened);
        QCOMPARE(recorder.requests.size(), 1);
        const CarrierBrowserRequest &r = recorder.requests.constFirst();
        // The one request carries the trimmed address, the entity, last and first names of account
        // 100, the policy and agency numbers as passed, and the carrier's login id and password.
        QCOMPARE(QStringList({r.url, r.entityName, r.lastName, r.firstName, r.policyNumber, r.agencyAccountNumber,
                              r.carrierLoginId, r.carrierPassword}),
                 QStringList({"https://acme.example/", "Baker Bakery", "Baker", "Ann", "A-1", "AG-1", "agent7", "pw-9"}));
    }

    // A carrier list that cannot be read is an error, not "not in the list".
    void aFailedCarrierReadIsAnError()
    {
        // Closing the module's connection leaves the carrier query unable to run; passing false to
        // QSqlDatabase::database does not reopen it.
        Fixture f({"INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Acme', 'https://acme.example/')"});
        QVERIFY(f.ready);
        QSqlDatabase::database(f.dm->IBCConnection1, false).close();
        int opened = 0;
        const CarrierSiteResult got = BrowseCarrierSite(*f.dm, QStringLiteral("Acme"), [&](const QString &) {
            ++opened;
            return 0;
        });
        // A failed read gives ReadFailed, opens nothing and shows one message, instead of
        // reporting the carrier as not in the list.
        QCOMPARE(got, CarrierSiteResult::ReadFailed);
        QCOMPARE(opened, 0);
        const auto requests = f.messages.requests();
        QCOMPARE(requests.size(), 1);
        QVERIFY2(requests.first().text.startsWith("The carrier list could not be read:"),
                 qPrintable(requests.first().text));
    }

    // Carriers whose address is empty or NULL are left out and the rest are sorted by name. When
    // none is left, the list holds a single hint entry with an empty address.
    void webAddressList_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected"); // name|address
        QTest::newRow("none with an address")
            << QStringList{"INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Bare', '')",
                           "INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (2, 'Null')"}
            << QStringList{"Enter Web Address under Edit > Carriers.|"};
        QTest::newRow("by name, only those with an address")
            << QStringList{"INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (1, 'Zeta', 'z.example')",
                           "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (2, 'Acme & Co', 'a.example')",
                           "INSERT INTO CARRIERS (PK_ID, CARRIER, WEBADDRESS) VALUES (3, 'Bare', '')"}
            << QStringList{"Acme & Co|a.example", "Zeta|z.example"};
    }
    void webAddressList()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        Fixture f(rows);
        QVERIFY(f.ready);
        QStringList got;
        // Each name and address pair is joined with "|" so the whole list compares as one string
        // list.
        for (const auto &[name, address] : CarrierWebAddressList(f.db.database()))
            got << name + QLatin1Char('|') + address;
        QCOMPARE(got, expected);
    }
};

// Registers the class with the test runner; the moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
ZQX_TEST_CLASS(TestPolicySummaryRules)
#include "tst_policysummaryrules.moc"
