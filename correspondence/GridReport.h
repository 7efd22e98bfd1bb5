#pragma once
#include "QueryExport.h"

#include <QDate>
#include <QString>

class QPagedPaintDevice;

namespace zqx::correspondence {

// A grid as a printed report: landscape letter pages with half-inch
// margins, the title on top, the columns' captions, the rows, and the
// footer "Printed m/d/yyyy" on the right with the print title on the left.
bool paintGridReport(QPagedPaintDevice &device, const QString &title, const QString &printTitle,
                     const ExportTable &table, const QDate &printed);

} // namespace zqx::correspondence
