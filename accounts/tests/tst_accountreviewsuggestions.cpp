/*
 * Checks the review proposal built by AccountReviewSuggestions, first through its separate pieces
 * and then through Build. The pieces are the paragraph for one vehicle, the fire liability check
 * and whether to suggest life cover, each run against table rows. Build then runs over a test
 * database whose rows describe one account with something to say and one with nothing. The
 * expected sentences are spelled out here, so any change of wording in the rules fails a
 * comparison. Build's messages go to a scoped recording service, so the tests can check which
 * error or information message it asked for.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/AccountReviewSuggestions.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;

namespace {

// Expected sentence for low bodily-injury limits; it must match the rules' text exactly, including
// spacing and quotes.
const QString kLiability = QStringLiteral(
    "Auto Liability should be increased. While your current liability limits satisfy State law, they could put "
    "you at serious financial risk if you have an accident where someone gets hurt. Consider the cost of a few "
    "weeks in the hospitalization, especially if lost wages are involved.");
// Expected sentence for a low property-damage limit.
const QString kPd = QStringLiteral(
    "Auto Property Damage should be increased. Your current limits may satisfy State insurance law, they would not "
    "cover severe damages, or a \"total\" of almost any newer car. Consider the cost of replacing a new car.");
// kComp and kColl are for one low deductible; kBoth replaces both when the two are low together.
const QString kComp = QStringLiteral(
    "You may be able to lower your auto insurance premium by increasing your Comprehensive Deductible.");
const QString kColl =
    QStringLiteral("You may be able to lower your auto insurance premium by increasing your Collision Deductible.");
const QString kBoth = QStringLiteral("You may be able to lower your auto insurance premium by increasing your "
                                     "Comprehensive and/or Collision Deductibles.");
// The standalone sentence for a recent car that has no comprehensive or collision coverage.
QString newModel(int year)
{
    return QStringLiteral("A %1 model is new enough for you to consider adding comprehensive and collision "
                          "coverage. They cover accidental damage to your vehicle caused by you or by "
                          "circumstances beyond your control.")
        .arg(year);
}
// The follow-on text appended to the collision sentence. It begins with a space, so it is joined
// without a separator.
QString also(int year)
{
    return QStringLiteral(" Also, since you have a %1 model, you should probably consider adding coverage for "
                          "physical damage to that car. Comprehensive and collision covers accidental damage to "
                          "your vehicle caused by you or acts beyond your control.")
        .arg(year);
}

// Every year-dependent case is judged against 2026 rather than the clock, so results don't change
// with the day the tests run; kToday is a day in that year.
const int kYear = 2026;
const QDate kToday(kYear, 6, 15);

// Account 1: an auto policy with an active, an inactive and a second active
// vehicle, a second auto policy, a fire policy; no life policy. Account 2:
// nothing to suggest.
QStringList rows(const QString &fireLiability)
{
    // fireLiability goes into the fire policy's LIABILITY column, so buildFromAccount can vary
    // only that. Household 1 has an empty SLIFEA and SFIREA '1', which asks for the life sentence.
    // Vehicle 111 is inactive and must give no paragraph. Vehicle 120 sits under policy 101, whose
    // status is 'P', and still appears in the expected proposal. Household 2 has life set and fire
    // empty.
    return {
        QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, SLIFEA, SFIREA) VALUES (1, 'A', 'Harper', "
                       "'', '1')"),
        QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, SLIFEA, SFIREA) VALUES (2, 'A', 'Plain', "
                       "'1', '')"),
        QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (100, 1, 'A', 'PA-1')"),
        QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'P', 'PA-2')"),
        QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, BI, PD) "
                       "VALUES (110, 100, 'A', '2024', 'Ford', 'Focus', '25/50', '10')"),
        QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, BI, PD) "
                       "VALUES (111, 100, 'I', '2024', 'Kia', 'Rio', '15/30', '5')"),
        QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, BI, PD, COMP, "
                       "COLL) VALUES (120, 101, 'A', '2010', 'Dodge', 'Ram', '100/300', '50', '100', '500')"),
        QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, LIABILITY) "
                       "VALUES (200, 1, 'A', 'HO-1', '1 Main St', '%1')")
            .arg(fireLiability),
    };
}

} // namespace

class TestAccountReviewSuggestions : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the raw text fields of one vehicle and the sentences expected in order. An
    // empty list means ForVehicle returns no text at all.
    void vehicle_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("bi");
        QTest::addColumn<QString>("pd");
        QTest::addColumn<QString>("comp");
        QTest::addColumn<QString>("coll");
        QTest::addColumn<QStringList>("sentences"); // empty: no paragraph

        // 25/50 and 10 are both low, and 2024 is two years before kYear, so all three sentences
        // appear, in this order.
        QTest::newRow("low limits, new car") << "2024" << "25/50" << "10" << "" << ""
                                             << QStringList{kLiability, kPd, newModel(2024)};
        // 30/60 and 25 are high enough, and 2010 is too old for the new-model sentence, so nothing
        // is said.
        QTest::newRow("good limits, old car") << "2010" << "30/60" << "25" << "" << "" << QStringList{};
        // Blanks inside " 26 /52" are ignored and the limits still count as low, while a PD of 11
        // no longer gets the sentence that 10 got.
        QTest::newRow("liability edge") << "2010" << " 26 /52" << "11" << "" << "" << QStringList{kLiability};
        // Text that is not a number gives no sentence rather than an error, for the year as well
        // as the limits.
        QTest::newRow("not numbers") << "abc" << "x/y" << "ten" << "" << "" << QStringList{};
        // Dollar signs are dropped, so these read as 25/50 and 10, as in the first row.
        QTest::newRow("limits typed with dollars") << "2010" << "$25/$50" << "$10" << "" << ""
                                                   << QStringList{kLiability, kPd};
        // A comprehensive deductible of 250 is low and 500 is not; an empty collision deductible
        // is not treated as low.
        QTest::newRow("comp only low") << "2010" << "50/100" << "25" << "250" << "" << QStringList{kComp};
        QTest::newRow("comp only high") << "2010" << "50/100" << "25" << "500" << "" << QStringList{};
        // Low collision on a new car joins also() to the collision sentence instead of adding a
        // separate newModel sentence.
        QTest::newRow("coll only low, new car") << "2023" << "50/100" << "25" << "" << "100"
                                                << QStringList{kColl + also(2023)};
        // Two low deductibles give the single combined sentence, and the 2025 car gets no
        // new-model text because it already has both coverages.
        QTest::newRow("both low") << "2025" << "50/100" << "25" << "100" << "500" << QStringList{kBoth};
        QTest::newRow("both high") << "2025" << "50/100" << "25" << "1000" << "1000" << QStringList{};
        // A two-digit year is widened before the age test: 24 becomes 2024 and is new, while 98 is
        // read as a year of the last century and is too old.
        QTest::newRow("two-digit year") << "24" << "50/100" << "25" << "" << "" << QStringList{newModel(2024)};
        QTest::newRow("last century") << "98" << "50/100" << "25" << "" << "" << QStringList{};
        // Against 2026, a 2021 car (five years old) still counts as new and a 2020 car (six years
        // old) does not.
        QTest::newRow("six years old") << "2020" << "50/100" << "25" << "" << "" << QStringList{};
        QTest::newRow("five years old") << "2021" << "50/100" << "25" << "" << "" << QStringList{newModel(2021)};
    }
    // The make and model are fixed, so only the rows' fields vary.
    void vehicle()
    {
        QFETCH(QString, year);
        QFETCH(QString, bi);
        QFETCH(QString, pd);
        QFETCH(QString, comp);
        QFETCH(QString, coll);
        QFETCH(QStringList, sentences);
        const VehicleCoverage v{year, QStringLiteral("Ford"), QStringLiteral("Focus"), bi, pd, comp, coll};
        const QString text = AccountReviewSuggestions::ForVehicle(v, kYear);
        if (sentences.isEmpty()) {
            QCOMPARE(text, QString());
            return;
        }
        // The heading shows ModelYear's four-digit year, so the row "24" expects "Regarding your
        // 2024 Ford Focus".
        const int model = AccountReviewSuggestions::ModelYear(year, kYear);
        // The heading ends in a blank and a newline, and the sentences follow joined by single
        // spaces.
        QCOMPARE(text, QStringLiteral("Regarding your %1 Ford Focus: \n").arg(model) + sentences.join(QLatin1Char(' ')));
    }

    // 100000 still counts as Low, so the boundary is inclusive. Commas, a dollar sign and
    // surrounding blanks are stripped. Blank text means None, while other text that is not a
    // number means Invalid.
    void fireLiability_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("result");
        using L = AccountReviewSuggestions::Liability;
        QTest::newRow("high") << "300000" << int(L::None);
        QTest::newRow("limit") << "100000" << int(L::Low);
        QTest::newRow("low") << " 50000 " << int(L::Low);
        QTest::newRow("with comma") << "300,000" << int(L::None);
        QTest::newRow("with dollar and comma") << "$100,000" << int(L::Low);
        QTest::newRow("not a number") << "lots" << int(L::Invalid);
        QTest::newRow("empty") << "  " << int(L::None);
    }
    void fireLiability()
    {
        QFETCH(QString, value);
        QFETCH(int, result);
        // The enum is compared through its int value, the form the data rows store.
        QCOMPARE(int(AccountReviewSuggestions::CheckFireLiability(value)), result);
    }

    // Life is suggested only when the life field is empty or "0" and the fire field is neither
    // empty nor "0"; a fire count of 2 counts like 1.
    void life_data()
    {
        QTest::addColumn<QString>("life");
        QTest::addColumn<QString>("fire");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("no life, fire") << "0" << "2" << true;
        QTest::newRow("empty life, fire") << " " << "1" << true;
        QTest::newRow("life") << "1" << "1" << false;
        QTest::newRow("no fire") << "0" << "0" << false;
        QTest::newRow("empty fire") << "0" << "" << false;
    }
    void life()
    {
        QFETCH(QString, life);
        QFETCH(QString, fire);
        QFETCH(bool, wanted);
        QCOMPARE(AccountReviewSuggestions::WantsLife(life, fire), wanted);
    }

    // The whole proposal for an account, from its datasets: the active
    // vehicles of every auto policy, the fire policy and the life sentence.
    void buildFromAccount_data()
    {
        QTest::addColumn<QString>("liability");
        QTest::addColumn<bool>("liabilitySentence");
        QTest::addColumn<QString>("error");
        QTest::newRow("low liability") << "100000" << true << "";
        QTest::newRow("high liability") << "300000" << false << "";
        QTest::newRow("typed with comma") << "300,000" << false << "";
        // An invalid value adds no liability sentence and shows exactly one error with this text.
        QTest::newRow("not a number") << "lots" << false
                                      << "Error evaluating Fire Liability coverage. \"lots\" is not a valid "
                                         "Liability coverage.";
    }
    void buildFromAccount()
    {
        QFETCH(QString, liability);
        QFETCH(bool, liabilitySentence);
        QFETCH(QString, error);
        // The database holds rows() with this row's liability value in the fire policy.
        test::TestDatabase db(test::TestDatabase::BaseSchema{}, rows(liability));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 1));
        // The auto dataset is moved to its last row, and its key is read before Build, so a later
        // check can confirm that Build walks the vehicles and still leaves the dataset where it
        // found it.
        dm.qAuto->open();
        dm.qAuto->last();
        const qint64 current = dm.qAuto->field(QStringLiteral("PK_ID")).asInteger();

        const QString text = AccountReviewSuggestions::Build(dm, kToday);

        // Expected layout: the first vehicle's paragraph ends in a blank line, the second
        // vehicle's paragraph ends in a single newline, and the fire sentence with the policy's
        // address follows. The optional liability sentence and the life sentence come after it,
        // each ending in a blank line.
        QString expected = QStringLiteral("Regarding your 2024 Ford Focus: \n") + kLiability + QLatin1Char(' ') + kPd
                           + QLatin1Char(' ') + newModel(2024) + QStringLiteral("\n\n")
                           + QStringLiteral("Regarding your 2010 Dodge Ram: \n") + kBoth + QStringLiteral("\n")
                           + AccountReviewSuggestions::FireSentence(QStringLiteral("1 Main St"))
                           + QStringLiteral("\n\n");
        if (liabilitySentence)
            expected += AccountReviewSuggestions::FireLiabilitySentence() + QStringLiteral("\n\n");
        expected += AccountReviewSuggestions::LifeSentence() + QStringLiteral("\n\n");
        QCOMPARE(text, expected);
        QCOMPARE(dm.qAuto->field(QStringLiteral("PK_ID")).asInteger(), current);
        const auto shown = messages.requests();
        // A valid or blank value must leave the message service untouched.
        if (error.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().text, error);
            QCOMPARE(shown.first().kind, int(mtError));
        }
    }

    // Account 2 has no policies and already has life cover, so Build returns empty text and shows
    // one information message with NothingText.
    void nothingToSuggest()
    {
        test::TestDatabase db(test::TestDatabase::BaseSchema{}, rows(QStringLiteral("300000")));
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 2));
        QCOMPARE(AccountReviewSuggestions::Build(dm, kToday), QString());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, AccountReviewSuggestions::NothingText());
        QCOMPARE(messages.requests().first().kind, int(mtInformation));
    }
};

ZQX_TEST_CLASS(TestAccountReviewSuggestions)
#include "tst_accountreviewsuggestions.moc"
