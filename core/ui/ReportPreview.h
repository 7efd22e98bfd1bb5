#pragma once
#include "core/report/ReportOutput.h"

#include <QPointer>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace zqx {

// The print preview of a document: the user looks at the pages, prints them
// or saves them as PDF (the print dialog's "Print to File").
class ReportPreview
{
public:
    // Sets the printer's paper from the document and opens the dialog
    // (modal) over `parent`.
    static void exec(report::ReportDocument &document, const report::PreviewRequest &request, QWidget *parent);
    // The dialog, made but not shown, for callers that show it themselves
    // (and for a look at it); deleted with `parent` or by the caller.
    static QPrintPreviewDialog *create(report::ReportDocument &document, const report::PreviewRequest &request,
                                       QPrinter &printer, QWidget *parent);
    // Prints straight to a printer the caller set up.
    static bool print(report::ReportDocument &document, QPrinter &printer);
};

// The report output of the programs: every print opens the preview over the
// window that is active.
class PreviewDialogOutput : public report::ReportOutput
{
public:
    explicit PreviewDialogOutput(QWidget *parent = nullptr) : m_parent(parent) {}
    bool show(report::ReportDocument &document, const report::PreviewRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace zqx
