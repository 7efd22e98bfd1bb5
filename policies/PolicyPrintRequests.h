#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>
#include <QStringList>

// What the policy screens print of a policy's child datasets: a grid printed
// as a list (landscape, shrunk to the page width, the page number and
// "Printed: " with the time in the footer), shown in the print preview.
class QDateTime;

namespace zqx {

class Dataset;
namespace report {
class ReportDocument;
}

struct PolicyListPrintRequest
{
    QString title;       // "Certificate Holders List"
    QString policyLabel; // the policy the list belongs to ("Umbrella policy U-1")
    Dataset *dataset = nullptr;
    QStringList fields;
    QStringList captions;
};

// The list's pages: every row of the dataset (read to its end), the fields
// in order under their captions.
report::ReportDocument buildPolicyList(const PolicyListPrintRequest &request, const QDateTime &printed);
// Builds the list and shows it through the report output.
ServiceResult printPolicyList(const PolicyListPrintRequest &request);

} // namespace zqx
