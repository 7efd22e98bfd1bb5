#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>
#include <QStringList>

// What the policy screens hand to the page and print layer: a grid of one of
// the policy's child datasets printed as a list (landscape, shrunk to the
// page width, "Printed: " and the time in the footer). The print layer
// registers its handler; until then the user is told the print is not
// available and nothing pretends to print.
namespace zqx {

class Dataset;

struct PolicyListPrintRequest
{
    QString title;       // "Certificate Holders List"
    QString policyLabel; // the policy the list belongs to ("Umbrella policy U-1")
    Dataset *dataset = nullptr;
    QStringList fields;
    QStringList captions;
};

using PolicyListPrinter = ServiceResult (*)(const PolicyListPrintRequest &request);

// The registered printer, or none (nullptr restores that).
void setPolicyListPrinter(PolicyListPrinter printer);
ServiceResult printPolicyList(const PolicyListPrintRequest &request);

} // namespace zqx
