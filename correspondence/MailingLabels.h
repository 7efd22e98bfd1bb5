#pragma once
#include "QueryExport.h"

#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>

class QPagedPaintDevice;

// Address labels on standard letter-size label sheets: the two sheet
// layouts in millimetres, the print order, the address block of one row and
// the painting of the pages. The query grid and the campaigns print through
// the same layouts.
namespace zqx::correspondence {

enum class LabelTraversal { Vertical, Horizontal };

struct LabelSheet
{
    QString type;           // "5160" or "5161"
    QString documentName;   // "5160 Mailing Labels (ZQX)"
    QList<double> columnLeft; // from the page's left edge
    double columnWidth = 0;
    int rows = 10;
    double topMargin = 12.7;
    double labelHeight = 25.4;
    std::array<double, 5> lineTop{};
    double lineLeft = 2.117;
    double lineHeight = 4.233;
    double firstLineWidth = 0;
    double lineWidth = 0;
    double codeLeft = 0, codeTop = 0, codeWidth = 0;
    QString memberFallbackField; // "FAMILY MEMBER" or "BIRTHDAY PERSON"

    int labelsPerPage() const { return int(columnLeft.size()) * rows; }
};

// The per-user settings ("Run-Time Options"): the sheet ("5161", else 5160)
// and the order ("H" across, anything else down).
inline constexpr char AddressLabelsSetting[] = "Address Labels";
inline constexpr char AddressLabelTraversalSetting[] = "Address Label Traversal";
LabelSheet labelSheet(const QString &setting);
LabelTraversal labelTraversal(const QString &setting);
// The stored values, with the fallbacks above.
QString storedLabelSheetType();
QString storedLabelTraversal();
void storeLabelSheetType(const QString &type);
void storeLabelTraversal(const QString &value);

// Page, column and row of the n-th label (from 0).
struct LabelCell
{
    int page = 0;
    int column = 0;
    int row = 0;
};
LabelCell labelCell(int index, const LabelSheet &sheet, LabelTraversal traversal);

// One label's record: field (caption upper-cased) -> value.
using LabelRecord = QMap<QString, QString>;

// The five address lines and the code (line 6) of one record: entity, name,
// address 1 and 2, "City, ST  ZIP"; empty lines squeezed out from the top,
// the non-empty ones keeping their order. The code only for the birthdays.
std::array<QString, 6> labelAddressBlock(const LabelRecord &record, const LabelSheet &sheet, bool birthdayCodes);

// Moves the non-empty lines up over the empty ones and empties what is left
// below them (nothing is ever printed twice).
void squeezeLines(QStringList &lines);

// The label work file: one line per row, every value in double quotes, no
// captions line; read back with the grid's captions as the field names.
bool writeLabelWorkFile(const QString &path, const ExportTable &table, QString *error = nullptr);
QList<LabelRecord> readLabelWorkFile(const QString &path, const QStringList &captions);

// Where each text of each label goes, in millimetres from the page's top
// left corner.
struct PlacedText
{
    int page = 0;
    QRectF rect; // mm
    QString text;
    bool rightAligned = false;
};
QList<PlacedText> layoutLabels(const QList<std::array<QString, 6>> &labels, const LabelSheet &sheet,
                               LabelTraversal traversal);

// Paints the placed texts on letter-size pages of the device (Tahoma 10 or
// the nearest font); false when it cannot be painted on.
bool paintLabelPages(QPagedPaintDevice &device, const QList<PlacedText> &texts, const QString &fontFamily,
                     double pointSize);

} // namespace zqx::correspondence
