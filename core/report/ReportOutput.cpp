/*
 * Keeps one registered ReportOutput pointer; reportOutput() returns it, or else a static base
 * instance whose show() returns false.
 */
#include "core/report/ReportOutput.h"

namespace zqx::report {

namespace {
ReportOutput *registered = nullptr;
}

ReportOutput::~ReportOutput() = default;

bool ReportOutput::show(ReportDocument &, const PreviewRequest &)
{
    return false;
}

ReportOutput &reportOutput()
{
    static ReportOutput fallback;
    return registered ? *registered : fallback;
}

void setReportOutput(ReportOutput *output)
{
    registered = output;
}

} // namespace zqx::report
