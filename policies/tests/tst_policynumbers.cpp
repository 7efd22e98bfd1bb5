/*
 * Tests the policy-number helpers. DummyPolnum is checked both with an explicit moment and with
 * the moment that setPolicyClock installs, and the clock is reset after each test.
 * isDuplicatePolNum, GetPolicyName, GetPolicyList and WarnIfCarrierNotFound run against a
 * PolicyFixture seeded with rows. The fixture's message recorder shows which prompts each call
 * raised.
 */
#include "PolicyTestFixture.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "policies/PolicyNumbers.h"

#include <QSet>
#include <QtTest>

using namespace zqx;
using zqx::test::PolicyFixture;

class TestPolicyNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears any clock that a row installed, so later tests see the clock's default source again.
    void cleanup() { setPolicyClock({}); }

    void temporaryNumberEncodesTheMoment_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        // Builds a local date and time to the millisecond, which the temporary number includes.
        const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
        };
        QTest::newRow("first moment of 2000") << at(2000, 1, 1, 0, 0, 0, 0) << "TEMPA1AA0000000";
        QTest::newRow("minutes and seconds padded") << at(2025, 3, 7, 14, 5, 9, 42) << "TEMPC7ZO0509042";
        QTest::newRow("day 10 is a letter") << at(2024, 6, 10, 9, 30, 0, 5) << "TEMPFAYJ3000005";
        // From 2026 on the expected numbers are 16 characters long, one more than in the earlier
        // rows.
        QTest::newRow("last moment of 2026") << at(2026, 12, 31, 23, 59, 59, 999) << "TEMPLV26X5959999";
        QTest::newRow("2027") << at(2027, 10, 15, 1, 2, 3, 4) << "TEMPJF27B0203004";
        QTest::newRow("2099") << at(2099, 2, 28, 12, 0, 0, 0) << "TEMPBS99M0000000";
    }
    void temporaryNumberEncodesTheMoment()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(DummyPolnum(moment), expected);
        // With no argument, DummyPolnum has to read the installed clock and give the same text as
        // the explicit call.
        setPolicyClock([moment] { return moment; });
        QCOMPARE(DummyPolnum(), expected);
    }

    // 1:23 and 12:03 once gave the same number; every year of the century
    // once needed a character beyond "Z".
    void temporaryNumbersAreAlphanumericAndDistinct()
    {
        const QTime early(10, 1, 23, 500);
        // Unpadded, 01:23 and 12:03 would both read "123"; only fixed-width minutes and seconds
        // keep the two apart.
        const QTime late(10, 12, 3, 500);
        QVERIFY(DummyPolnum(QDateTime(QDate(2026, 5, 5), early)) != DummyPolnum(QDateTime(QDate(2026, 5, 5), late)));
        QSet<QString> names;
        for (int year = 2000; year <= 2099; ++year) {
            const QString name = DummyPolnum(QDateTime(QDate(year, 12, 31), QTime(23, 59, 59, 999)));
            // Every character must be an uppercase ASCII letter or a digit.
            for (QChar c : name)
                QVERIFY2((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c.isDigit(), qPrintable(name));
            // Both lengths are allowed because later years take one more character.
            QVERIFY2(name.size() == 15 || name.size() == 16, qPrintable(name));
            names.insert(name);
        }
        // A set of 100 names for the 100 years shows that no two years collided.
        QCOMPARE(names.size(), 100);
    }

    void duplicateNumbersIgnoreCaseAndBlanks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("duplicate");
        // The typed value has blanks on both sides and differs in case from one stored value, yet
        // both rows must count as duplicates.
        QTest::newRow("upper on file") << "AB-1" << " ab-1 " << true;
        QTest::newRow("lower on file") << "ab-1" << " ab-1 " << true;
        QTest::newRow("other number") << "AB-1" << "AB-12" << false;
        // A typed value of blanks only must never match, even though a number is on file.
        QTest::newRow("blank typed") << "AB-1" << "   " << false;
    }
    void duplicateNumbersIgnoreCaseAndBlanks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, duplicate);
        // Seeds a single active DETB row whose number is the stored value.
        PolicyFixture f({QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 7, 'A', '%1')")
                             .arg(stored)});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(isDuplicatePolNum(typed), duplicate);
    }

    void policyNameNeedsExactlyOneRow_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("expected");
        // The carrier is matched without regard to case, and the risk class FIRE matches the
        // stored Fire.
        QTest::newRow("one row, other case") << QStringList{"Homeowner 3"} << "acme mutual" << "Homeowner 3";
        // Two matching rows give an empty name, just as no row does.
        QTest::newRow("two rows") << QStringList{"Homeowner 3", "Dwelling Fire"} << "Acme Mutual" << "";
        QTest::newRow("no row") << QStringList{} << "Acme Mutual" << "";
        QTest::newRow("apostrophe") << QStringList{"Homeowner 3"} << "Acme's Mutual" << "";
    }
    void policyNameNeedsExactlyOneRow()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, carrier);
        QFETCH(QString, expected);
        QStringList rows;
        for (int i = 0; i < names.size(); ++i)
            rows << QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) "
                                   "VALUES (%1, 'Acme Mutual', 'Fire', '%2')")
                        .arg(i + 1)
                        .arg(names.at(i));
        // This Auto row has the same carrier. The risk class must filter it out, or the one-row
        // case would find two rows.
        rows << "INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) VALUES (9, 'Acme Mutual', 'Auto', 'X')";
        PolicyFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(GetPolicyName(carrier, QStringLiteral("FIRE")), expected);
        QVERIFY(f.messages.requests().isEmpty());
    }

    void policyListOpensTheSelectionOrTellsWhy_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        // In the rows column, -1 marks a refused carrier, where no row count is expected.
        QTest::newRow("found") << "ACME MUTUAL" << 1 << "";
        QTest::newRow("missing") << "Other Co" << 0 << "MISSING POLICY INFO FOR THIS CARRIER. Commission, ";
        QTest::newRow("apostrophe") << "Acme's" << -1 << "Invalid characters found in Carrier Name or policy name. ";
    }
    void policyListOpensTheSelectionOrTellsWhy()
    {
        QFETCH(QString, carrier);
        QFETCH(int, rows);
        QFETCH(QString, title);
        PolicyFixture f({"INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) "
                         "VALUES (1, 'Acme Mutual', 'Fire', 'HO-3')",
                         "INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME) "
                         "VALUES (2, 'Other Co', 'Auto', 'PAP')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        GetPolicyList(carrier, QStringLiteral("fire"));
        // The lookup dataset is left active in every case, whether it found rows, found none or
        // refused the carrier.
        QVERIFY(DM->qLUPolNames->isActive());
        if (rows >= 0)
            QCOMPARE(DM->qLUPolNames->recordCount(), rows);
        else // refused: the drop-down keeps its former list
            QCOMPARE(DM->qLUPolNames->recordCount(), 2);
        const auto requests = f.messages.requests();
        // The found case raises no message, and each other case raises exactly one, whose title is
        // compared.
        QCOMPARE(requests.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(requests.first().title, title);
    }

    void carrierCheckWarnsOnlyWhenMissing_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<bool>("warned");
        QTest::newRow("in the list") << "Acme Mutual" << false;
        // Here the name must match exactly, case included, unlike the policy-name lookup.
        QTest::newRow("other case is not the name") << "ACME MUTUAL" << true;
        QTest::newRow("missing") << "Nobody Inc" << true;
    }
    void carrierCheckWarnsOnlyWhenMissing()
    {
        QFETCH(QString, carrier);
        QFETCH(bool, warned);
        PolicyFixture f({"INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (1, 'Acme Mutual')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(WarnIfCarrierNotFound(carrier), warned);
        const auto requests = f.messages.requests();
        QCOMPARE(requests.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(requests.first().title, QStringLiteral("***  INVALID INSURANCE COMPANY NAME  ***"));
            // The message text breaks lines with \r and marks its entry with a bullet character.
            QVERIFY(requests.first().text.contains(
                QStringLiteral("List:\r    \u2022   The green [+] button beside the Carrier field opens the list.\r")));
        }
    }
};

ZQX_TEST_CLASS(TestPolicyNumbers)
#include "tst_policynumbers.moc"
