/*
 * Checks the fallback behaviour of the policy, accounting, correspondence, document, forms, backup
 * and browser services when no built subsystem has been registered. The command table pairs each
 * entry point with the feature phrase its message must name. The data-driven test calls each entry
 * twice and expects NotAvailable plus one information message per call. Each test sends messages
 * to a RecordingMessageService through a ScopedMessageService and then counts what was recorded.
 * Two further tests check that background hooks post nothing, and that a registered PolicyServices
 * object takes over until setPolicyServices(nullptr) puts the default back.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "accounting/AccountingServices.h"
#include "backup/BackupServices.h"
#include "browser/CarrierBrowserServices.h"
#include "correspondence/CorrespondenceServices.h"
#include "documents/DocumentManagerServices.h"
#include "forms/InsuranceFormsServices.h"
#include "policies/PolicyServices.h"

#include <QtTest>

#include <functional>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;

namespace {

// One row of the data-driven test: name labels the QTest row, feature is the phrase the
// not-available text must begin with, and call invokes the entry point and returns its result.
struct Command
{
    const char *name;
    QString feature;
    std::function<ServiceResult()> call;
};

const QList<Command> &commands()
{
    // A function-local static builds the table once, so the indices handed out by the _data
    // function still point at the same rows inside the test function.
    static const QList<Command> all{
        {"auto screen", "The Auto policy screen", [] { return policyServices().openPolicyScreen(ptAuto); }},
        {"workers' comp screen", "The Workers' Compensation policy screen",
         [] { return policyServices().openPolicyScreen(ptWorkComp); }},
        {"building info", "The building information dialog", [] { return policyServices().showBuildingInfo(); }},
        {"policy pick", "Picking policies",
         [] {
             // Row 3 goes in as selected, and the default must empty the list; if it does not,
             // Done is returned, which fails the NotAvailable comparison.
             QList<int> rows{3};
             const ServiceResult r = policyServices().selectPolicies({}, rows);
             return rows.isEmpty() ? r : ServiceResult::Done; // nothing may look checked
         }},
        {"renewals", "Automatic data maintenance",
         [] {
             // stop starts true and the default must clear it; a stop still set turns the result
             // into Done, so the same single comparison catches it.
             bool stop = true;
             const ServiceResult r = accountingServices().showRenewals(stop);
             return stop ? ServiceResult::Done : r; // the program must not be told to stop
         }},
        {"receipts", "The receipts screen", [] { return accountingServices().openReceiptManager(); }},
        {"query", "Running built-in queries", [] { return correspondenceServices().OpenQueryIndex(4); }},
        {"report grid", "The report \"X-Dates\"",
         [] { return correspondenceServices().showQueryResult({"SELECT 1 FROM RDB$DATABASE", "X-Dates", {}, {}, 0}); }},
        {"letter", "Writing letters",
         [] { return correspondenceServices().composeLetter(CannedLetter::NewDecPage, {}); }},
        {"documents", "The document manager", [] { return documentManagerServices().openAccountDocuments({}); }},
        {"acord", "The ACORD forms program", [] { return insuranceFormsServices().openAcordForms({}); }},
        {"backup", "The backup program", [] { return backupServices().startBackup(); }},
        {"carrier site", "The carrier web browser",
         [] {
             // The request carries a password so the test can check that the not-available text
             // never echoes request contents.
             CarrierBrowserRequest request;
             request.carrierPassword = QStringLiteral("hunter2");
             return carrierBrowserServices().openCarrierSite(request);
         }},
    };
    return all;
}

// The policy line services as a built subsystem would register them.
class BuiltPolicyServices : public PolicyServices
{
public:
    // Records each requested line and reports Done, so the test can tell the call reached this
    // object rather than the default.
    ServiceResult openPolicyScreen(PolicyType line) override
    {
        opened.append(line);
        return ServiceResult::Done;
    }
    QList<PolicyType> opened;
};

} // namespace

class TestNeighbourServices : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Adds one row per command, labelled by its name and carrying its index into commands().
    void defaultCommandSaysNotAvailable_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < commands().size(); ++i)
            QTest::newRow(commands().at(i).name) << i;
    }

    void defaultCommandSaysNotAvailable()
    {
        QFETCH(int, index);
        const Command &command = commands().at(index);
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);

        QCOMPARE(command.call(), ServiceResult::NotAvailable);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, command.feature + " is not available in this version yet.");
        QCOMPARE(messages.requests().first().kind, int(mtInformation));
        QVERIFY(!messages.requests().first().text.contains("hunter2"));

        // A second call must post a second message: the notice is given on every call, not once
        // per run.
        QCOMPARE(command.call(), ServiceResult::NotAvailable);
        QCOMPARE(messages.requests().size(), 2); // once per call
    }

    void backgroundHooksStayQuiet()
    {
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        // Run on every account move: no screen is open, nothing blocks the move.
        QVERIFY(accountingServices().closeReceiptManager());
        QVERIFY(!policyServices().CalcAnnualPremiun().has_value());
        policyServices().ApplyDropDownLists();
        QVERIFY(messages.requests().isEmpty());
    }

    void registeredServicesReplaceTheDefaults()
    {
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        BuiltPolicyServices built;
        setPolicyServices(&built);
        const ServiceResult result = policyServices().openPolicyScreen(ptFire);
        // The registration is cleared before any QCOMPARE can return early, so the global never
        // keeps pointing at the stack object built after it is destroyed.
        setPolicyServices(nullptr);

        QCOMPARE(result, ServiceResult::Done);
        QCOMPARE(built.opened, QList<PolicyType>{ptFire});
        QVERIFY(messages.requests().isEmpty());
        // Clearing with nullptr brings back the default, which again answers NotAvailable and
        // posts one message.
        QCOMPARE(policyServices().openPolicyScreen(ptFire), ServiceResult::NotAvailable);
        QCOMPARE(messages.requests().size(), 1);
    }
};

ZQX_TEST_CLASS(TestNeighbourServices)
#include "tst_neighbourservices.moc"
