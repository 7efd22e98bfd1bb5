/*
 * Prints a policy's child list through printPolicyList and checks what a RecordingReportOutput
 * captured: one shown report, in landscape, with the title line, the captions, the first and last
 * rows, a page footer and none of the fields left out of the request. The first case reads 120
 * rows from an open dataset. The second case prints from a dataset whose connection name matches
 * nothing.
 */
#include "RecordingReportOutput.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "core/data/Dataset.h"
#include "policies/PolicyPrintRequests.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

// A policy's child list printed from its dataset: every row, the asked
// fields in the asked order under their captions, whatever the case of the
// field names, and nothing of the fields not asked for.
class TestPolicyListPrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRowOfTheAskedFieldsIsPrinted()
    {
        // SECRETNOTE is never asked for; its value 'hidden' is what the check on the full text
        // must not find.
        TestDatabase db(TestDatabase::BaseSchema{},
                        {QStringLiteral("CREATE TABLE HOLDERS (ID INTEGER NOT NULL PRIMARY KEY, CERTHOLDER VARCHAR(60), "
                                        "PHONE VARCHAR(20), SECRETNOTE VARCHAR(20))")});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // More rows than one read of the dataset holds, so the print must read on.
        for (int i = 1; i <= 120; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO HOLDERS VALUES (%1, 'Holder %1', '555-01%2', 'hidden')")
                                .arg(i)
                                .arg(i % 100, 2, 10, QLatin1Char('0'))));
        // The doubled quote stores O'Brien Lending, so the printed row shows whether an apostrophe
        // in the data comes through whole.
        QVERIFY(db.exec(QStringLiteral("UPDATE HOLDERS SET CERTHOLDER = 'O''Brien Lending' WHERE ID = 1")));
        Dataset ds(db.connectionName());
        ds.setSql(QStringLiteral("SELECT * FROM HOLDERS ORDER BY ID"));
        ds.open();

        RecordingReportOutput output;
        PolicyListPrintRequest request;
        request.title = QStringLiteral("Certificate Holders List");
        request.policyLabel = QStringLiteral("Umbrella policy U-1");
        request.dataset = &ds;
        // The names are lower and mixed case and in the reverse of the table's order, so the print
        // has to match columns without regard to case and keep the asked order.
        request.fields = {QStringLiteral("phone"), QStringLiteral("CertHolder")};
        request.captions = {QStringLiteral("Phone"), QStringLiteral("Certificate Holder")};
        QCOMPARE(printPolicyList(request), ServiceResult::Done);

        QCOMPARE(output.shown.size(), 1);
        const auto &shown = output.shown.first();
        QCOMPARE(shown.orientation, QPageLayout::Landscape);
        // The title and the policy label are joined by " - " into one heading.
        QVERIFY(shown.squeezed.contains(QStringLiteral("Certificate Holders List - Umbrella policy U-1")));
        QVERIFY(shown.squeezed.contains(QStringLiteral("Phone Certificate Holder")));
        QVERIFY(shown.squeezed.contains(QStringLiteral("555-0101 O'Brien Lending")));
        // Row 120 is the last row, so finding it shows the print read past the first batch of
        // rows.
        QVERIFY(shown.squeezed.contains(QStringLiteral("555-0120 Holder 120")));
        // This check looks at text, not squeezed, so the hidden value is absent from the whole
        // rendering.
        QVERIFY(!shown.text.contains(QStringLiteral("hidden")));
        QVERIFY(shown.squeezed.contains(QStringLiteral("Page 1 of %1").arg(shown.pageCount)));
        QVERIFY(shown.pageCount > 1);
    }

    void aClosedDatasetPrintsTheCaptionsAlone()
    {
        // No open database has this connection, so the dataset stays closed and holds no rows; the
        // print still reports Done and shows the header caption.
        Dataset ds(QStringLiteral("no-such-connection"));
        RecordingReportOutput output;
        PolicyListPrintRequest request;
        request.title = QStringLiteral("Certificate Holders List");
        request.dataset = &ds;
        request.fields = {QStringLiteral("CERTHOLDER")};
        request.captions = {QStringLiteral("Certificate Holder")};
        QCOMPARE(printPolicyList(request), ServiceResult::Done);
        QCOMPARE(output.shown.size(), 1);
        QVERIFY(output.shown.first().squeezed.contains(QStringLiteral("Certificate Holder")));
    }
};

ZQX_TEST_CLASS(TestPolicyListPrint)
#include "tst_policylistprint.moc"
