/*
 * Tests the carrier default coverages for fire policies. Each case seeds one POLICYDAT row with
 * policyRow into a PolicyFixture. Coverage cases first confirm with HasDefaultFireCoverage that
 * the defaults exist, then call ComputeFireCoverage and inspect both the result string and the
 * warnings recorded by the fixture's message service.
 */
#include "PolicyTestFixture.h"
#include "TestRegistry.h"
#include "policies/FireDefaults.h"

#include <QtTest>

using namespace zqx;
using zqx::test::PolicyFixture;

namespace {

// A fire policy of "Acme" whose nine defaults are all filled in, with CASH
// and SEPSTRUCT given by the test.
QString policyRow(const QString &cash, const QString &sepStruct)
{
    // A null QString becomes SQL NULL, while any other string, the empty one included, is quoted.
    // This lets the "one empty" and "one null" rows store different values.
    return QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, SEPSTRUCT, PERSPROP, "
                          "LOSSUSE, CASH, COMPUTER, GUNS, JEWLFUR, SECURITIES, SILVER) VALUES (1, 'Acme', 'Fire', "
                          "'HO-3', %1, '50%', '20%', %2, '5000', '2500', '1500', '1000', '2500')")
        .arg(sepStruct.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + sepStruct + QLatin1Char('\''),
             cash.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + cash + QLatin1Char('\''));
}

} // namespace

class TestFireDefaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A percentage default is applied to the base and rounded: 5% of 200000 is 10000, 12.5% of
    // 1000 is 125, 10% of 250000.50 is 25000, and 2.5% of 100 = 2.5 rounds up to 3. Text after the
    // sign is ignored, and a fixed amount is copied as is. An empty or non-numeric base, or an
    // unknown coverage, leaves the result unchanged. Above 100% gives "0" and one warning.
    // "SepStruct" reads the 10% default.
    void coverageFollowsTheDefault_data()
    {
        QTest::addColumn<QString>("coverage");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("percentage") << "Money" << "5%" << "200000" << "10000" << false;
        QTest::newRow("fixed amount") << "Money" << "2500" << "200000" << "2500" << false;
        QTest::newRow("empty base") << "Money" << "5%" << "" << "before" << false;
        QTest::newRow("base not a number") << "Money" << "5%" << "lots" << "before" << false;
        QTest::newRow("decimal percentage") << "Money" << "12.5%" << "1000" << "125" << false;
        QTest::newRow("decimal base") << "Money" << "10%" << "250000.50" << "25000" << false;
        QTest::newRow("half rounds up") << "Money" << "2.5%" << "100" << "3" << false;
        QTest::newRow("text after the sign") << "Money" << "10% of dwelling" << "250000" << "25000" << false;
        QTest::newRow("above 100") << "Money" << "150%" << "1000" << "0" << true;
        QTest::newRow("just above 100") << "Money" << "100.5%" << "1000" << "0" << true;
        QTest::newRow("100 is allowed") << "Money" << "100%" << "1000" << "1000" << false;
        QTest::newRow("other column") << "SepStruct" << "5%" << "250000" << "25000" << false;
        QTest::newRow("unknown coverage") << "Boats" << "5%" << "250000" << "before" << false;
    }
    void coverageFollowsTheDefault()
    {
        QFETCH(QString, coverage);
        QFETCH(QString, cash);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QFETCH(bool, warned);
        PolicyFixture f({policyRow(cash, QStringLiteral("10%"))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QVERIFY(HasDefaultFireCoverage(QStringLiteral("ALL"), QStringLiteral("Acme"), QStringLiteral("HO-3")));
        // Starting from "before" makes cases that leave the result untouched visible.
        QString result = QStringLiteral("before");
        ComputeFireCoverage(coverage, base, result);
        QCOMPARE(result, expected);
        const auto requests = f.messages.requests();
        QCOMPARE(requests.size(), warned ? 1 : 0);
        if (warned)
            QCOMPARE(requests.first().text, QStringLiteral("Default percentage greater than 100 are not allowed."));
    }

    // Scope "all" matches in any letter case. One empty or null default, any other scope, or a
    // carrier without a row gives false.
    void defaultsNeedAllNineAndScopeAll_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("sepStruct");
        QTest::addColumn<bool>("expected");
        QTest::newRow("all set") << "all" << "Acme" << "10%" << true;
        QTest::newRow("one empty") << "ALL" << "Acme" << "" << false;
        QTest::newRow("one null") << "ALL" << "Acme" << QString() << false;
        QTest::newRow("other scope") << "SOME" << "Acme" << "10%" << false;
        QTest::newRow("no row") << "ALL" << "Zenith" << "10%" << false;
    }
    void defaultsNeedAllNineAndScopeAll()
    {
        QFETCH(QString, scope);
        QFETCH(QString, carrier);
        QFETCH(QString, sepStruct);
        QFETCH(bool, expected);
        PolicyFixture f({policyRow(QStringLiteral("5%"), sepStruct)});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(HasDefaultFireCoverage(scope, carrier, QStringLiteral("HO-3")), expected);
    }

    // CoveragePct returns a fraction: "10" gives 0.10 and "12.5" gives 0.125. Non-numeric text and
    // values above 100 give 0.
    void percentageAsFraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "10" << 0.10;
        QTest::newRow("decimal") << "12.5" << 0.125;
        QTest::newRow("not a number") << "ten" << 0.0;
        QTest::newRow("above 100") << "101" << 0.0;
    }
    void percentageAsFraction()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        test::RecordingMessageService messages;
        // For the rest of the test, messages raised by CoveragePct go to this recorder.
        test::ScopedMessageService scoped(&messages);
        QCOMPARE(CoveragePct(text), expected);
    }
};

ZQX_TEST_CLASS(TestFireDefaults)
#include "tst_firedefaults.moc"
