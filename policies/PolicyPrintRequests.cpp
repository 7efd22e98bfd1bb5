/*
 * Turns a print request into a grid report. buildPolicyList reads the request's dataset to its end
 * into an item model, one column per requested field under its caption, then sets the title and
 * footers. printPolicyList builds the report with the current time and hands it to the report
 * output's preview, where a refused show becomes Cancelled.
 */
#include "policies/PolicyPrintRequests.h"

#include "core/data/Dataset.h"
#include "core/report/GridReport.h"
#include "core/report/ReportOutput.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace zqx {

report::ReportDocument buildPolicyList(const PolicyListPrintRequest &request, const QDateTime &printed)
{
    QStandardItemModel model;
    model.setColumnCount(int(request.captions.size()));
    model.setHorizontalHeaderLabels(request.captions);
    Dataset *ds = request.dataset;
    if (ds && ds->isActive()) {
        // Fetches in batches of 500 until the dataset reports everything fetched or a batch brings
        // nothing, so the grid gets every row and not only those already loaded.
        while (!ds->allFetched() && ds->fetchMore(500) > 0) {
        }
        const QStringList names = ds->fieldNames();
        QList<int> columns;
        // Each requested field is matched against the dataset's whole field names, ignoring case;
        // a field the dataset lacks gets index -1 and an empty cell in every row.
        for (const QString &name : request.fields)
            columns << int(names.indexOf(QRegularExpression(QRegularExpression::escape(name),
                                                            QRegularExpression::CaseInsensitiveOption)));
        for (int row = 0; row < ds->fetchedRowCount(); ++row) {
            QList<QStandardItem *> items;
            for (int c : columns)
                items << new QStandardItem(c < 0 ? QString() : ds->textAt(row, c));
            model.appendRow(items);
        }
    }
    report::GridPrintOptions options;
    // With the label "Umbrella policy U-1", the title "Certificate Holders List" becomes
    // "Certificate Holders List - Umbrella policy U-1"; an empty label leaves the title alone.
    options.title = request.policyLabel.isEmpty() ? request.title : request.title + QStringLiteral(" - ") + request.policyLabel;
    options.footerCenter = QStringLiteral("Page {page} of {pages}");
    options.footerRight = QStringLiteral("Printed: ") + printed.toString(QStringLiteral("M/d/yyyy h:mm ap"));
    options.setup.documentName = request.title;
    return report::buildGridReport(model, options);
}

ServiceResult printPolicyList(const PolicyListPrintRequest &request)
{
    report::ReportDocument document = buildPolicyList(request, QDateTime::currentDateTime());
    if (!report::reportOutput().show(document, report::PreviewRequest{request.title, true}))
        return ServiceResult::Cancelled;
    return ServiceResult::Done;
}

} // namespace zqx
