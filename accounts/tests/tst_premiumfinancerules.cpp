/*
 * Checks the premium-finance rules two ways: the pure annual-premium calculation over policy lists
 * parsed from short text, and the account-level compute and add operations over a fixture agency
 * whose premium-finance account has key 300. FinanceFixture runs each test's setup SQL first and
 * only then refreshes the household and opens the policy summary and finance datasets, so the
 * rules see the inserted rows as the tab would. PickingPolicyServices stands in for the policy
 * pick dialog and is installed for one test through ScopedPolicyServices. Questions go to the
 * fixture's recording message service, whose queued answer the rule reads.
 */
#include "AccountsFixture.h"
#include "TestRegistry.h"
#include "accounts/PremiumFinanceRules.h"
#include "policies/PolicyServices.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;

namespace {

// Turns one premium text into the optional amount the rules expect; an empty text means no premium
// at all, which is how the "/12" row reaches the missing-premium message.
std::optional<Money> amount(const char *text)
{
    if (!*text)
        return std::nullopt;
    return Money::parse(QString::fromLatin1(text));
}

// "1200.00/12;300.00/6": premium/period per policy; an empty side is empty.
QList<FinancedPolicy> policiesOf(const QString &rows)
{
    QList<FinancedPolicy> list;
    // Splitting on ';' with empty parts skipped turns an empty string into an empty list, which is
    // the "no policies" row.
    for (const QString &one : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = one.split(QLatin1Char('/'));
        FinancedPolicy p;
        // value(0) gives an empty string when the part is absent; the temporary QByteArray lives
        // to the end of this statement, so amount() reads valid text.
        p.premium = amount(parts.value(0).toLatin1().constData());
        // An empty period leaves periodMonths at FinancedPolicy's default, so "300.00/" tests the
        // absent case while "/0" and "/-6" store 0 and -6 explicitly.
        if (!parts.value(1).isEmpty())
            p.periodMonths = parts.value(1).toInt();
        list << p;
    }
    return list;
}

// The policy pick dialog as a user answers it: records what it was shown
// and ticks the items whose policy number is in `tick`.
class PickingPolicyServices : public PolicyServices
{
public:
    // Policy numbers to tick, matched exactly against item column 4, which holds the policy number
    // in the offered rows checked below, so letter case matters here.
    QStringList tick;
    // Every request the dialog received, in call order, so a test can count how often it opened
    // and inspect caption, columns and items.
    QList<PolicyPickRequest> shown;
    ServiceResult selectPolicies(const PolicyPickRequest &request, QList<int> &checkedRows) override
    {
        shown << request;
        for (int i = 0; i < request.items.size(); ++i)
            if (tick.contains(request.items.at(i).value(4)))
                checkedRows << i;
        // Reports Done whatever was ticked, so an empty tick list confirms the dialog with nothing
        // chosen.
        return ServiceResult::Done;
    }
};

// Installs a PolicyServices for the object's lifetime and clears it on destruction, so no later
// test reaches a picker that is gone; it must be declared after the picker so it is destroyed
// first.
class ScopedPolicyServices
{
public:
    explicit ScopedPolicyServices(PolicyServices *services) { setPolicyServices(services); }
    ~ScopedPolicyServices() { setPolicyServices(nullptr); }
};

// The fixture agency with Bob O`Neil (key 4) financed by premium-finance
// account 300, and the account's data open as the main window opens it.
struct FinanceFixture : AccountsFixture
{
    // Each statement runs even after an earlier one failed, because exec is the left operand; ok
    // stays false once any fails and the test prints the database's last error. Without a data
    // module the datasets are left alone and the test's f.dm check fails instead.
    explicit FinanceFixture(const QStringList &rows = {})
    {
        for (const QString &sql : rows)
            ok = db.exec(sql) && ok;
        if (!dm)
            return;
        // The household is refreshed and the datasets opened only after the setup SQL, so they
        // hold the inserted rows.
        dm->qHousehold->refresh();
        for (Dataset *ds : {dm->qPolSum, dm->qPremFin, dm->qPremFinPols})
            ds->open();
    }
    QVariant totalPremium()
    {
        // Cast to text so the check compares the stored cents exactly, e.g. "1800.00"; a NULL
        // total comes back as a null QVariant, which the missing-period test relies on.
        return db.scalar(QStringLiteral("SELECT CAST(TOTPREMIUM AS VARCHAR(30)) FROM PREMFINANCE WHERE PK_ID = 300"));
    }
    QStringList financed()
    {
        QSqlQuery q(db.database());
        // One "POLNUM|POLTYPE|PREMIUM|POLPERIOD" line per financed policy of account 300, NULLs as
        // empty, so a row holding only a number reads "umb-1|||"; ordering by POLNUM keeps the
        // list stable.
        q.exec(QStringLiteral("SELECT POLNUM || '|' || COALESCE(POLTYPE, '') || '|' || COALESCE(CAST(PREMIUM AS "
                              "VARCHAR(30)), '') || '|' || COALESCE(CAST(POLPERIOD AS VARCHAR(6)), '') FROM "
                              "PREMFINANCEPOLICIES WHERE FK_ID = 300 ORDER BY POLNUM"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

// Premium and period are pasted into the SQL as written, so "0" stores a zero period rather than
// NULL.
QString financedPolicy(int key, const char *polNum, const char *premium, const char *period)
{
    return QStringLiteral("INSERT INTO PREMFINANCEPOLICIES (PK_ID, FK_ID, POLNUM, PREMIUM, POLPERIOD) "
                          "VALUES (%1, 300, '%2', %3, %4)")
        .arg(key)
        .arg(QLatin1String(polNum), QLatin1String(premium), QLatin1String(period));
}

} // namespace

// The premium-finance tab's rules over a real agency: the annual premium from
// the financed policies (exact cents), and the policies added from the
// policy summary.
class TestPremiumFinanceRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An empty total means the rule stopped and returned no amount; missing holds the message it
    // gave instead.
    void annualPremiumIsExact_data()
    {
        QTest::addColumn<QString>("policies");
        QTest::addColumn<QString>("total"); // empty: stopped
        QTest::addColumn<QString>("missing");
        QTest::newRow("a year and half a year") << "1200.00/12;300.00/6" << "1800.00" << "";
        QTest::newRow("no policies") << "" << "0.00" << "";
        // 100.00 × 12 / 7 = 171.428…, rounded once at the end to 171.43; likewise the next row
        // sums 3 × 0.01714… = 0.0514… before rounding, giving 0.05.
        QTest::newRow("seven months, rounded once") << "100.00/7" << "171.43" << "";
        // Rounding each policy would give 0.06.
        QTest::newRow("three tiny seven-month premiums") << "0.01/7;0.01/7;0.01/7" << "0.05" << "";
        // 0.01 × 12 / 24 = 0.005, exactly half a cent, which must come out as 0.01 rather than
        // 0.00.
        QTest::newRow("half a cent rounds away from zero") << "0.01/24" << "0.01" << "";
        // A negative premium counts with its sign: −60.00 × 12 / 6 = −120.00, plus 200.00, gives
        // 80.00.
        QTest::newRow("a return premium") << "-60.00/6;200.00/12" << "80.00" << "";
        // One bad period anywhere stops the whole total, even after a good policy has already been
        // summed.
        QTest::newRow("period 0 after a good one")
            << "1200.00/12;300.00/0" << "" << "Missing Policy Period. Can't total.";
        QTest::newRow("no period") << "300.00/" << "" << "Missing Policy Period. Can't total.";
        QTest::newRow("a negative period") << "300.00/-6" << "" << "Missing Policy Period. Can't total.";
        // A zero premium counts as missing; the row expects the premium message although the next
        // policy's period is also 0.
        QTest::newRow("premium 0") << "0.00/12;100.00/0" << "" << "Missing premium. Can't total.";
        QTest::newRow("no premium") << "/12" << "" << "Missing premium. Can't total.";
    }
    void annualPremiumIsExact()
    {
        QFETCH(QString, policies);
        QFETCH(QString, total);
        QFETCH(QString, missing);
        // An absent total becomes an empty string, matching the empty total column of the rows
        // that stop.
        const AnnualPremium result = AnnualPremiumOf(policiesOf(policies));
        QCOMPARE(result.total ? result.total->toString() : QString(), total);
        QCOMPARE(result.missing, missing);
    }

    // Two policies, 1200.00 for 12 months and 300.00 for 6, annualise to 1200.00 + 600.00 =
    // 1800.00, written to TOTPREMIUM of account 300.
    void computingWritesTheTotalToTheAccount()
    {
        FinanceFixture f({financedPolicy(301, "H-1", "1200.00", "12"), financedPolicy(302, "A-2", "300.00", "6")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        QCOMPARE(ComputeAnnualPremium(*f.dm), ComputePremiumOutcome::Written);
        QCOMPARE(f.totalPremium().toString(), QStringLiteral("1800.00"));
        // Nothing was there to replace: no question.
        QVERIFY(f.messages.requests().isEmpty());
    }

    // Only Yes replaces the earlier 999.99; No and a dismissed question both keep it.
    void anExistingPremiumIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("total");
        QTest::newRow("yes") << int(mrYes) << "1800.00";
        QTest::newRow("no") << int(mrNo) << "999.99";
        QTest::newRow("dismissed") << int(mrCancel) << "999.99";
    }
    void anExistingPremiumIsReplacedOnlyOnYes()
    {
        QFETCH(int, answer);
        QFETCH(QString, total);
        // The UPDATE gives the account a total before computing, which is what makes the rule ask.
        FinanceFixture f({QStringLiteral("UPDATE PREMFINANCE SET TOTPREMIUM = 999.99 WHERE PK_ID = 300"),
                          financedPolicy(301, "H-1", "1200.00", "12"), financedPolicy(302, "A-2", "300.00", "6")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        // The answer is queued before computing because the question is asked during
        // ComputeAnnualPremium.
        f.messages.queueAnswer(answer);
        ComputeAnnualPremium(*f.dm);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Replace existing annual premium?"));
        QCOMPARE(f.totalPremium().toString(), total);
    }

    // A zero period stops with the Missing outcome, shows its message once and leaves TOTPREMIUM
    // NULL, so nothing partial is written.
    void aPolicyWithoutPeriodStopsAndChangesNothing()
    {
        FinanceFixture f({financedPolicy(301, "H-1", "1200.00", "12"), financedPolicy(302, "A-2", "300.00", "0")});
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        QCOMPARE(ComputeAnnualPremium(*f.dm), ComputePremiumOutcome::Missing);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Missing Policy Period. Can't total."));
        QVERIFY(f.totalPremium().isNull());
    }

    // The financed type comes from the kind for Fire, Life and Surplus lines and otherwise from
    // the line name: the life row keeps only "term", and the surplus row drops the six characters
    // "Surp: " to keep "Liquor Liab".
    void financedTypeFollowsTheKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("lob");
        QTest::addColumn<QString>("type");
        QTest::newRow("fire kind") << "Fire HO-3" << "Fire" << "Fire";
        QTest::newRow("life kind, any case") << "term life 20" << "Life" << "term";
        QTest::newRow("surplus kind from the seventh character") << "Surp: Liquor Liab" << "Surplus" << "Liquor Liab";
        QTest::newRow("any other line") << "Sedan" << "Auto" << "Auto";
        QTest::newRow("no kind") << "" << "Umbrella" << "Umbrella";
    }
    void financedTypeFollowsTheKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, lob);
        QFETCH(QString, type);
        QCOMPARE(FinancedPolicyType(kind, lob), type);
    }

    // Three policies are ticked but only one is added: the prospect with status P is never
    // offered, and UMB-1 is offered yet skipped because "umb-1" is already financed, so the
    // duplicate check ignores letter case.
    void onlyActivePoliciesAreOfferedAndAddedOnce()
    {
        FinanceFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, POLTYPE, CARRIER, PREMIUM, POLPERIOD, "
                           "RENEWAL) VALUES (400, 4, 'A', 'HO-77', 'Fire HO-3', 'Acme', 1200, 12, '2025-03-09')"),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM, POLPERIOD) "
                           "VALUES (401, 4, 'A', 'UMB-1', 'Beta', 300.5, 6)"),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM, POLPERIOD) "
                           "VALUES (402, 4, 'P', 'UMB-PROSPECT', 'Beta', 100, 12)"),
            // Already financed, typed in another letter case.
            QStringLiteral("INSERT INTO PREMFINANCEPOLICIES (PK_ID, FK_ID, POLNUM) VALUES (310, 300, 'umb-1')"),
        });
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        PickingPolicyServices picker;
        picker.tick = {QStringLiteral("HO-77"), QStringLiteral("UMB-1"), QStringLiteral("UMB-PROSPECT")};
        ScopedPolicyServices scoped(&picker);

        QCOMPARE(AddFinancedPolicies(*f.dm), 1);
        QCOMPARE(picker.shown.size(), 1);
        const PolicyPickRequest &request = picker.shown.first();
        QCOMPARE(request.caption, QStringLiteral("Select Policies"));
        QCOMPARE(request.columns.size(), 7);
        QStringList offered;
        for (const QStringList &item : request.items)
            offered << item.join(QLatin1Char('|'));
        // Items carry seven columns: status, renewal date as month/day/year (blank when NULL),
        // carrier, type, policy number, premium with two decimals and period. The umbrella insert
        // sets no POLTYPE, yet its row shows Umbrella.
        QCOMPARE(offered, QStringList({QStringLiteral("A|3/9/2025|Acme|Fire|HO-77|1200.00|12"),
                                       QStringLiteral("A||Beta|Umbrella|UMB-1|300.50|6")}));
        // The added policy takes its type, premium and period from the summary; the earlier
        // "umb-1" row is left untouched.
        QCOMPARE(f.financed(), QStringList({QStringLiteral("HO-77|Fire|1200.00|12"), QStringLiteral("umb-1|||")}));
        // The summary is left on its first row.
        QCOMPARE(f.dm->qPolSum->recNo(), 1);

        // A second pass with the same ticks adds nothing, since both ticked active policies are
        // now financed.
        QCOMPARE(AddFinancedPolicies(*f.dm), 0);
        QCOMPARE(f.financed().size(), 2);
    }

    // The chosen policies are financed together or not at all.
    void aRefusedPolicyLeavesNoneOfTheChoiceFinanced()
    {
        // A CHECK constraint makes the database refuse UMB-1, so the add must throw and take HO-77
        // back out as well.
        FinanceFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, POLTYPE, CARRIER, PREMIUM, POLPERIOD) "
                           "VALUES (400, 4, 'A', 'HO-77', 'Fire HO-3', 'Acme', 1200, 12)"),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM, POLPERIOD) "
                           "VALUES (401, 4, 'A', 'UMB-1', 'Beta', 300.5, 6)"),
            QStringLiteral("ALTER TABLE PREMFINANCEPOLICIES ADD CONSTRAINT CHK_TEST_REFUSE CHECK (POLNUM <> 'UMB-1')"),
        });
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        PickingPolicyServices picker;
        picker.tick = {QStringLiteral("HO-77"), QStringLiteral("UMB-1")};
        ScopedPolicyServices scoped(&picker);
        bool refused = false;
        try {
            AddFinancedPolicies(*f.dm);
        } catch (const std::exception &) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(f.financed(), QStringList{});
        // Counting the whole table, not just account 300, shows no row landed anywhere.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM PREMFINANCEPOLICIES")).toInt(), 0);
        // The open dataset must also be left empty, not holding rows the database refused.
        QVERIFY(f.dm->qPremFinPols->isEmpty());
    }

    void addingWithoutAFinanceAccountIsRefused()
    {
        FinanceFixture f;
        QVERIFY2(f.ok && f.dm, qPrintable(f.db.lastError()));
        // Household 1 has no premium-finance account, so the rule refuses before the picker opens
        // and shows one titled message.
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        QVERIFY(f.dm->qPremFin->isEmpty());
        PickingPolicyServices picker;
        ScopedPolicyServices scoped(&picker);
        QCOMPARE(AddFinancedPolicies(*f.dm), 0);
        QVERIFY(picker.shown.isEmpty());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Please create a premium finance account first."));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Can't add policies."));
    }
};

ZQX_TEST_CLASS(TestPremiumFinanceRules)
#include "tst_premiumfinancerules.moc"
