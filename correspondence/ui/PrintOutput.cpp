/*
 * Sends correspondence printouts either to a maximised print preview or to a PDF file, both driven
 * by one PagePainter that draws the pages. printOutput() returns the object set by setPrintOutput,
 * or a built-in default while none is set.
 */
#include "PrintOutput.h"

#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zqx::correspondence::ui {

namespace {
PrintOutput g_default;
PrintOutput *g_current = nullptr;
} // namespace

PrintOutput::~PrintOutput() = default;

bool PrintOutput::preview(QWidget *parent, const QString &documentName, const PagePainter &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    bool painted = true;
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(documentName);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *p) { painted = paint(*p) && painted; });
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    return painted;
}

bool PrintOutput::pdf(const QString &path, const QString &documentName, const PagePainter &paint)
{
    QPdfWriter writer(path);
    writer.setTitle(documentName);
    return paint(writer);
}

PrintOutput &printOutput()
{
    return g_current ? *g_current : g_default;
}

void setPrintOutput(PrintOutput *output)
{
    g_current = output;
}

} // namespace zqx::correspondence::ui
