#pragma once
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// Where correspondence's printouts meet a printer: the grid report, the
// query labels, the campaign labels and lists. One small seam, so the
// program's shared print layer can take its place in one spot.
namespace zqx::correspondence::ui {

using PagePainter = std::function<bool(QPagedPaintDevice &)>;

class PrintOutput
{
public:
    virtual ~PrintOutput();
    // A print preview (maximised) from which the user prints; false when the
    // pages could not be painted.
    virtual bool preview(QWidget *parent, const QString &documentName, const PagePainter &paint);
    // The pages as a PDF file.
    virtual bool pdf(const QString &path, const QString &documentName, const PagePainter &paint);
};

// The current output; not owned. nullptr goes back to the default.
PrintOutput &printOutput();
void setPrintOutput(PrintOutput *output);

} // namespace zqx::correspondence::ui
