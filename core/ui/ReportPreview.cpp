/*
 * Turns a ReportDocument into a Qt print preview. The printer takes its page layout and name from
 * the document's setup, and the pages are drawn by renderDocument whenever the preview asks to
 * repaint. exec keeps the printer on its own stack and deletes the dialog before returning.
 * PreviewDialogOutput routes every report shown through the program's output into exec.
 */
#include "core/ui/ReportPreview.h"

#include "core/report/ReportRenderer.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace zqx {

QPrintPreviewDialog *ReportPreview::create(report::ReportDocument &document, const report::PreviewRequest &request,
                                           QPrinter &printer, QWidget *parent)
{
    printer.setPageLayout(document.setup().layout());
    printer.setDocName(document.setup().documentName);
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setObjectName(QStringLiteral("dlgPrintPreview"));
    if (!request.caption.isEmpty())
        dialog->setWindowTitle(request.caption);
    // The user may change the paper or orientation in the preview; the pages
    // are then drawn on what the user chose.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [&document](QPrinter *target) { report::renderDocument(document, *target, false); });
    // Through the dialog's own zoom buttons, so they show the zoom chosen.
    const QString zoom = request.zoomToPageWidth ? QStringLiteral("Fit width") : QStringLiteral("Fit page");
    // The first action whose text matches the wanted zoom is triggered. If no action's text
    // matches, the preview widget is zoomed directly instead, and the buttons do not show the
    // choice.
    bool zoomed = false;
    for (QAction *action : dialog->findChildren<QAction *>())
        if (!zoomed && action->text() == zoom) {
            action->trigger();
            zoomed = true;
        }
    if (auto *widget = dialog->findChild<QPrintPreviewWidget *>(); widget && !zoomed) {
        if (request.zoomToPageWidth)
            widget->fitToWidth();
        else
            widget->fitInView();
    }
    dialog->resize(900, 1000);
    return dialog;
}

void ReportPreview::exec(report::ReportDocument &document, const report::PreviewRequest &request, QWidget *parent)
{
    // The printer lives on this stack, and the dialog, which draws on it, is deleted before the
    // printer goes out of scope.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog *dialog = create(document, request, printer, parent);
    dialog->exec();
    delete dialog;
}

bool ReportPreview::print(report::ReportDocument &document, QPrinter &printer)
{
    printer.setDocName(document.setup().documentName);
    return report::renderDocument(document, printer);
}

bool PreviewDialogOutput::show(report::ReportDocument &document, const report::PreviewRequest &request)
{
    // If the given parent was destroyed, the QPointer is null and the active window is used, which
    // may itself be null.
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    ReportPreview::exec(document, request, parent);
    // Returns true however the user closed the preview.
    return true;
}

} // namespace zqx
