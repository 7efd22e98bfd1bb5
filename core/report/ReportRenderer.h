#pragma once
#include "core/report/ReportPage.h"

class QPainter;
class QPagedPaintDevice;

namespace zqx::report {

// Draws every page of the document on a paged device (a PDF writer, a
// printer): sets the device's page layout from the document (unless
// `applyLayout` is false: a printer whose paper the user chose), then one
// device page per document page. Page numbers are filled first. False when
// the painter could not start on the device (a file that cannot be written).
bool renderDocument(ReportDocument &document, QPagedPaintDevice &device, bool applyLayout = true);

// Draws one page with a painter already on its device; `unitsPerMm` is the
// device's resolution in its units per millimetre.
void renderPage(QPainter &painter, const Page &page, qreal unitsPerMm);

// Writes the document as a PDF file. False, with `error` set, when the file
// cannot be written or the document has no page.
bool writePdf(ReportDocument &document, const QString &path, QString *error = nullptr);

} // namespace zqx::report
