/*
 * Turns query rows into printed address labels. The per-user registry settings pick a sheet layout
 * and a fill order, and labelAddressBlock builds each label's six texts. layoutLabels then uses
 * labelCell to place them as millimetre rectangles per page, and paintLabelPages draws them on a
 * paged device. The work file carries grid rows through CSV, so readLabelWorkFile can rebuild
 * records keyed by upper-cased captions, the form that field() looks them up in.
 */
#include "MailingLabels.h"
#include "HandOffFiles.h"

#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace zqx::correspondence {

namespace {

// Reads a string under the user's RunTimeOptions key; exists tells whether anything was stored,
// since an absent value and a stored empty string both come back as an empty QString.
QString runTimeValue(const char *name, bool *exists = nullptr)
{
    QVariant value;
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(name), value);
    if (exists)
        *exists = value.isValid();
    return value.toString();
}

// The key is upper-cased to match the upper-cased captions from readLabelWorkFile; a missing field
// gives an empty string, and trimming makes blank values count as empty in squeezeLines.
QString field(const LabelRecord &record, const QString &name)
{
    return record.value(name.toUpper()).trimmed();
}

} // namespace

LabelSheet labelSheet(const QString &setting)
{
    LabelSheet s;
    // Only the exact text "5161", after trimming, selects the two-column sheet; anything else, an
    // empty setting included, falls through to the three-column 5160 layout.
    if (setting.trimmed() == QLatin1String("5161")) {
        s.type = QStringLiteral("5161");
        s.documentName = QStringLiteral("5161 Mailing Labels (ZQX)");
        s.columnLeft = {4.826, 106.426};
        s.columnWidth = 101.6;
        // Offsets of the five lines from the top of each label, in millimetres like every measure
        // here.
        s.lineTop = {3.44, 7.673, 11.906, 16.14, 20.373};
        s.firstLineWidth = 86.784;
        s.lineWidth = 98.954;
        s.codeLeft = 89.165;
        s.codeTop = 1.058;
        s.codeWidth = 10.054;
        s.memberFallbackField = QStringLiteral("BIRTHDAY PERSON");
        return s;
    }
    s.type = QStringLiteral("5160");
    s.documentName = QStringLiteral("5160 Mailing Labels (ZQX)");
    s.columnLeft = {4.826, 76.2, 146.05};
    s.columnWidth = 66.802;
    s.lineTop = {3.175, 7.408, 11.642, 15.875, 20.108};
    s.firstLineWidth = 51.594;
    s.lineWidth = 62.442;
    s.codeLeft = 53.988;
    s.codeTop = 1.323;
    s.codeWidth = 10.566;
    s.memberFallbackField = QStringLiteral("FAMILY MEMBER");
    return s;
}

LabelTraversal labelTraversal(const QString &setting)
{
    // Only the exact "H" fills across; any other text, empty included, fills down.
    return setting == QLatin1String("H") ? LabelTraversal::Horizontal : LabelTraversal::Vertical;
}

QString storedLabelSheetType()
{
    const QString v = runTimeValue(AddressLabelsSetting);
    // An unset value reads as empty and so also yields "5160".
    return v == QLatin1String("5161") ? v : QStringLiteral("5160");
}

QString storedLabelTraversal()
{
    bool exists = false;
    const QString v = runTimeValue(AddressLabelTraversalSetting, &exists);
    if (!exists)
        return QStringLiteral("Vt");
    // A stored value other than "H" or "V" is replaced by "V".
    return (v == QLatin1String("H") || v == QLatin1String("V")) ? v : QStringLiteral("V");
}

void storeLabelSheetType(const QString &type)
{
    SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(AddressLabelsSetting), type, rdString);
}

void storeLabelTraversal(const QString &value)
{
    SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(AddressLabelTraversalSetting), value,
                    rdString);
}

LabelCell labelCell(int index, const LabelSheet &sheet, LabelTraversal traversal)
{
    // With 5160 (3 columns of 10 rows, 30 per page), index 34 gives page 1 and k 4; vertical gives
    // column 0, row 4, and horizontal gives row 1, column 1. The index must not be negative, and
    // the sheet needs at least one column so perPage is not zero.
    const int perPage = sheet.labelsPerPage();
    const int columns = int(sheet.columnLeft.size());
    LabelCell cell;
    cell.page = index / perPage;
    const int k = index % perPage;
    if (traversal == LabelTraversal::Vertical) {
        cell.column = k / sheet.rows;
        cell.row = k % sheet.rows;
    } else {
        cell.row = k / columns;
        cell.column = k % columns;
    }
    return cell;
}

void squeezeLines(QStringList &lines)
{
    QStringList kept;
    for (const QString &l : std::as_const(lines))
        if (!l.isEmpty())
            kept << l;
    // The original count is kept so the list comes back at the same length, padded with empties;
    // {"", "Ann", "", "1 Main", "City"} becomes {"Ann", "1 Main", "City", "", ""}.
    const qsizetype n = lines.size();
    lines = kept;
    while (lines.size() < n)
        lines << QString();
}

std::array<QString, 6> labelAddressBlock(const LabelRecord &record, const LabelSheet &sheet, bool birthdayCodes)
{
    // The separators stay even when city, state and zip are all empty, so this line is never empty
    // and is never squeezed out.
    const QString city = field(record, QStringLiteral("City")) + QStringLiteral(", ")
        + field(record, QStringLiteral("State")) + QStringLiteral("  ") + field(record, QStringLiteral("Zip"));
    QString name = field(record, QStringLiteral("Client"));
    // The name falls back from Client to First, Mid and Last (trimmed only at the ends), then to
    // the sheet's member field.
    if (name.isEmpty())
        name = (field(record, QStringLiteral("First")) + QLatin1Char(' ') + field(record, QStringLiteral("Mid"))
                + QLatin1Char(' ') + field(record, QStringLiteral("Last")))
                   .trimmed();
    if (name.isEmpty())
        name = field(record, sheet.memberFallbackField);
    QStringList lines{field(record, QStringLiteral("Entity")), name, field(record, QStringLiteral("Address1")),
                      field(record, QStringLiteral("Address2")), city};
    squeezeLines(lines);
    std::array<QString, 6> block;
    // squeezeLines kept all five entries, so at(i) is in range for 0 to 4.
    for (int i = 0; i < 5; ++i)
        block[size_t(i)] = lines.at(i);
    // Slot 5 is filled only for birthday labels; layoutLabels prints it right-aligned in the code
    // box.
    block[5] = birthdayCodes ? field(record, QStringLiteral("Code")) : QString();
    return block;
}

bool writeLabelWorkFile(const QString &path, const ExportTable &table, QString *error)
{
    QByteArray data;
    for (const QVariantList &row : table.rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << exportText(v);
        data += csvLine(values);
    }
    // Each row becomes one csvLine of exportText values, with no captions line; success and error
    // are those of writeWholeFile.
    return writeWholeFile(path, data, error);
}

QList<LabelRecord> readLabelWorkFile(const QString &path, const QStringList &captions)
{
    QFile file(path);
    // An unreadable file gives an empty list, the same as a file with no rows.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The reader of the merge data skips its first line; the work file has
    // no captions line, so one is put in front.
    const QList<QStringList> rows = parseMergeData(QByteArrayLiteral("-\r\n") + file.readAll());
    QList<LabelRecord> records;
    for (const QStringList &row : rows) {
        LabelRecord r;
        // Each caption becomes an upper-cased key; short rows give empty strings for the missing
        // columns, and each value is cut to 255 characters.
        for (int i = 0; i < captions.size(); ++i)
            r.insert(captions.at(i).toUpper(), i < row.size() ? row.at(i).left(255) : QString());
        records << r;
    }
    return records;
}

QList<PlacedText> layoutLabels(const QList<std::array<QString, 6>> &labels, const LabelSheet &sheet,
                               LabelTraversal traversal)
{
    QList<PlacedText> placed;
    for (int i = 0; i < labels.size(); ++i) {
        const LabelCell cell = labelCell(i, sheet, traversal);
        const double left = sheet.columnLeft.at(cell.column);
        // Row 2 of a 5160 sheet starts at 12.7 + 2 * 25.4 = 63.5 mm; its first line in column 1
        // sits at x 76.2 + 2.117 = 78.317 and y 63.5 + 3.175 = 66.675.
        const double top = sheet.topMargin + cell.row * sheet.labelHeight;
        const auto &lines = labels.at(i);
        // Empty lines are skipped rather than placed; the first line is narrower than the rest, so
        // on both sheets it ends before codeLeft, where the code box begins.
        for (int l = 0; l < 5; ++l) {
            if (lines[size_t(l)].isEmpty())
                continue;
            PlacedText t;
            t.page = cell.page;
            t.rect = QRectF(left + sheet.lineLeft, top + sheet.lineTop[size_t(l)],
                            l == 0 ? sheet.firstLineWidth : sheet.lineWidth, sheet.lineHeight);
            t.text = lines[size_t(l)];
            placed << t;
        }
        if (!lines[5].isEmpty()) {
            PlacedText t;
            t.page = cell.page;
            t.rect = QRectF(left + sheet.codeLeft, top + sheet.codeTop, sheet.codeWidth, sheet.lineHeight);
            t.text = lines[5];
            t.rightAligned = true;
            placed << t;
        }
    }
    return placed;
}

bool paintLabelPages(QPagedPaintDevice &device, const QList<PlacedText> &texts, const QString &fontFamily,
                     double pointSize)
{
    // Zero margins on a letter page are set before the painter begins, so the millimetre
    // rectangles count from the paper's edge.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Millimetres become device pixels through the logical X resolution on both axes; at 96 dpi
    // that is about 3.78 per millimetre.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    QFont font(fontFamily);
    font.setPointSizeF(pointSize);
    painter.setFont(font);
    int page = 0;
    for (const PlacedText &t : texts) {
        // Pages only advance, so texts must come in non-decreasing page order, as layoutLabels
        // produces them; a text for an earlier page would land on the current one.
        while (t.page > page) {
            device.newPage();
            ++page;
        }
        const QRectF r(t.rect.x() * dotsPerMm, t.rect.y() * dotsPerMm, t.rect.width() * dotsPerMm,
                       t.rect.height() * dotsPerMm);
        painter.drawText(r, int(t.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter
                                | Qt::TextSingleLine, t.text);
    }
    painter.end();
    return true;
}

} // namespace zqx::correspondence
