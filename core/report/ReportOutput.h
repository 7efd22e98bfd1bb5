#pragma once
#include "core/report/ReportPage.h"

namespace zqx::report {

// How a finished print reaches the user. The rules make a document and hand
// it here; the main program registers the print preview of core/ui (from
// which the user prints or saves a PDF), tests register one that keeps the
// documents. Until one is registered, nothing is shown and show() says so.
struct PreviewRequest
{
    QString caption;             // the preview window's title
    bool zoomToPageWidth = true; // else the whole page
};

class ReportOutput
{
public:
    ReportOutput() = default;
    ReportOutput(const ReportOutput &) = delete;
    ReportOutput &operator=(const ReportOutput &) = delete;
    virtual ~ReportOutput();

    // Shows the document; false when it could not be shown.
    virtual bool show(ReportDocument &document, const PreviewRequest &request);
};

ReportOutput &reportOutput();
// Not owned; nullptr goes back to the default.
void setReportOutput(ReportOutput *output);

} // namespace zqx::report
