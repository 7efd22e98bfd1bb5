/*
 * Lays out the invoice page as a fixed list of labels, shapes, edit boxes and memos in page units,
 * and renders it into a one-page report document. InvoicePageControls builds the list once.
 * BuildInvoicePage walks it in list order, takes each control's text from the hash by control name
 * (a label falls back to its caption), and maps each rectangle to millimetres with the scale
 * factor and adjustment. The scale helpers convert the stored step and adjustment settings into
 * the values an InvoiceScale carries, and back.
 */
#include "accounting/InvoicePage.h"

#include <QtMath>

namespace zqx {

namespace {

using Kind = InvoiceControl::Kind;

// Unless given otherwise, a control is 9 pt, not bold and left-aligned.
InvoiceControl control(const QString &name, Kind kind, QRect geometry, const QString &caption = {},
                       int pointSize = 9, bool bold = false, bool right = false)
{
    InvoiceControl c;
    c.name = name;
    c.kind = kind;
    c.geometry = geometry;
    c.caption = caption;
    c.pointSize = pointSize;
    c.bold = bold;
    c.rightAligned = right;
    return c;
}

constexpr int LinesTop = 322;
constexpr int LineStep = 40;

// Each invoice line has a description box, a second box indented 24 units beneath it, and, when
// asked for, a right-aligned amount box beside the first.
void addLine(QList<InvoiceControl> &list, int n, bool amount)
{
    const int top = LinesTop + (n - 1) * LineStep;
    list << control(QStringLiteral("ItemA%1").arg(n), Kind::Edit, QRect(24, top, 580, 18));
    list << control(QStringLiteral("ItemB%1").arg(n), Kind::Edit, QRect(48, top + 18, 556, 18));
    if (amount)
        list << control(QStringLiteral("Amt%1").arg(n), Kind::Edit, QRect(620, top, 128, 18), {}, 9, false, true);
}

// The list order is the drawing order in BuildInvoicePage.
QList<InvoiceControl> makeControls()
{
    QList<InvoiceControl> list;
    // The header's labels and shapes.
    list << control(QStringLiteral("lblAgencyName"), Kind::Label, QRect(20, 20, 420, 24), {}, 14, true);
    list << control(QStringLiteral("lblAgentName"), Kind::Label, QRect(20, 48, 420, 18));
    list << control(QStringLiteral("lblAddress"), Kind::Label, QRect(20, 66, 420, 18));
    list << control(QStringLiteral("lblCSZ"), Kind::Label, QRect(20, 84, 420, 18));
    list << control(QStringLiteral("lblPhones"), Kind::Label, QRect(20, 102, 420, 18));
    list << control(QStringLiteral("lblInvoice"), Kind::Label, QRect(560, 14, 190, 36), QStringLiteral("INVOICE"), 22,
                    true);
    list << control(QStringLiteral("shpInvoiceNum"), Kind::Shape, QRect(476, 58, 140, 44));
    list << control(QStringLiteral("shpInvoiceDate"), Kind::Shape, QRect(616, 58, 140, 44));
    list << control(QStringLiteral("shpAccountNum"), Kind::Shape, QRect(476, 102, 140, 44));
    list << control(QStringLiteral("shpDueDate"), Kind::Shape, QRect(616, 102, 140, 44));
    list << control(QStringLiteral("lblInvoiceNum"), Kind::Label, QRect(482, 61, 128, 16), QStringLiteral("INVOICE #"),
                    8, true);
    list << control(QStringLiteral("lblInvoiceDate"), Kind::Label, QRect(622, 61, 128, 16), QStringLiteral("DATE"), 8,
                    true);
    list << control(QStringLiteral("lblAccountNum"), Kind::Label, QRect(482, 105, 128, 16),
                    QStringLiteral("ACCOUNT #"), 8, true);
    list << control(QStringLiteral("lblDueDate"), Kind::Label, QRect(622, 105, 128, 16), QStringLiteral("DUE DATE"), 8,
                    true);
    list << control(QStringLiteral("lblC"), Kind::Label, QRect(482, 80, 12, 18), QStringLiteral("C"));
    list << control(QStringLiteral("lblBillTo"), Kind::Label, QRect(20, 158, 120, 16), QStringLiteral("BILL TO:"), 9,
                    true);
    list << control(QStringLiteral("shpBillTo"), Kind::Shape, QRect(16, 176, 364, 112));
    list << control(QStringLiteral("shpPaymentBorder"), Kind::Shape, QRect(392, 176, 364, 112));
    list << control(QStringLiteral("lblDescription"), Kind::Label, QRect(24, 300, 400, 16),
                    QStringLiteral("DESCRIPTION"), 9, true);
    list << control(QStringLiteral("lblAmount"), Kind::Label, QRect(620, 300, 128, 16), QStringLiteral("AMOUNT ($)"),
                    9, true);
    // The frame is as tall as InvoiceLineCount lines plus 4 units.
    list << control(QStringLiteral("shpLines"), Kind::Shape, QRect(16, 318, 740, InvoiceLineCount * LineStep + 4));
    list << control(QStringLiteral("lblSubTot"), Kind::Label, QRect(476, 852, 140, 18), QStringLiteral("SUB TOTAL"), 9,
                    true);
    list << control(QStringLiteral("lblAMTPaid"), Kind::Label, QRect(476, 876, 140, 18), QStringLiteral("AMOUNT PAID"),
                    9, true);
    list << control(QStringLiteral("lblTotalDue"), Kind::Label, QRect(476, 900, 140, 18),
                    QStringLiteral("TOTAL AMOUNT DUE"), 9, true);
    list << control(QStringLiteral("shpRemark"), Kind::Shape, QRect(16, 848, 448, 100));
    list << control(QStringLiteral("lblThanks"), Kind::Label, QRect(20, 960, 440, 20),
                    QStringLiteral("We appreciate your business!"), 10, true);
    // The boxes, in the order the editor makes them.
    list << control(QStringLiteral("InvoiceNum"), Kind::Edit, QRect(496, 80, 116, 18));
    list << control(QStringLiteral("InvoiceDate"), Kind::Edit, QRect(622, 80, 128, 18));
    list << control(QStringLiteral("AccountNum"), Kind::Edit, QRect(482, 124, 128, 18));
    list << control(QStringLiteral("DueDate"), Kind::Edit, QRect(622, 124, 128, 18));
    for (int n = 1; n <= 11; ++n)
        addLine(list, n, true);
    list << control(QStringLiteral("mmoBottomRemark"), Kind::Memo, QRect(20, 852, 440, 92));
    list << control(QStringLiteral("SubTot"), Kind::Edit, QRect(620, 852, 128, 18), {}, 9, false, true);
    list << control(QStringLiteral("AMTPaid"), Kind::Edit, QRect(620, 876, 128, 18), {}, 9, false, true);
    list << control(QStringLiteral("TotalDue"), Kind::Edit, QRect(620, 900, 128, 18), {}, 9, true, true);
    list << control(QStringLiteral("BottomTagLine"), Kind::Edit, QRect(20, 984, 440, 18));
    list << control(QStringLiteral("mmoBillTo"), Kind::Memo, QRect(24, 182, 350, 100));
    addLine(list, 12, false);
    addLine(list, 13, false);
    list << control(QStringLiteral("Amt12"), Kind::Edit, QRect(620, LinesTop + 11 * LineStep, 128, 18), {}, 9, false,
                    true);
    list << control(QStringLiteral("Amt13"), Kind::Edit, QRect(620, LinesTop + 12 * LineStep, 128, 18), {}, 9, false,
                    true);
    list << control(QStringLiteral("mmoPaymentInstructions"), Kind::Memo, QRect(398, 182, 350, 100));
    return list;
}

} // namespace

const QList<InvoiceControl> &InvoicePageControls()
{
    // Built on first use; the static local is initialized once and is returned by reference.
    static const QList<InvoiceControl> controls = makeControls();
    return controls;
}

bool IsInvoiceMoneyBox(const QString &name)
{
    // Matches Amt1 to Amt13 and AMTPaid, since the prefix test ignores case, plus SubTot and
    // TotalDue.
    return name.toUpper().startsWith(QLatin1String("AMT")) || name == QLatin1String("SubTot")
           || name == QLatin1String("TotalDue");
}

// Stored steps 1, 2 and 3 give 1.25, 1.5 and 1.75. Anything else, such as 0, 5, empty or
// non-numeric text, gives 1.0.
double InvoiceScaleFactor(const QVariant &storedStep)
{
    bool ok = false;
    const int step = storedStep.toString().trimmed().toInt(&ok);
    if (!ok || step < 1 || step > 3)
        return 1.0;
    return 1.0 + 0.25 * step;
}

// The inverse of InvoiceScaleFactor. Each threshold sits 0.005 below its factor, so a factor that
// is slightly short still maps back, e.g. 1.6 gives 2 and 1.1 gives 0.
int InvoiceScaleStep(double factor)
{
    if (factor >= 1.745)
        return 3;
    if (factor >= 1.495)
        return 2;
    if (factor >= 1.245)
        return 1;
    return 0;
}

// Non-numeric text gives 0, and numbers are clamped, e.g. "250" gives 100.
int InvoiceScaleAdjustment(const QVariant &stored)
{
    bool ok = false;
    const int value = stored.toString().trimmed().toInt(&ok);
    if (!ok)
        return 0;
    return qBound(-100, value, 100);
}

// The adjustment is in hundredths, e.g. -5 gives "-0.05".
QString InvoiceScaleText(int adjustment)
{
    return QString::number(adjustment / 100.0, 'f', 2);
}

report::ReportDocument BuildInvoicePage(const QHash<QString, QString> &texts, const InvoiceScale &scale)
{
    report::PageSetup setup;
    setup.documentName = QStringLiteral("Invoice");
    setup.margins = QMarginsF(12.7, 12.7, 6.35, 12.7);
    report::ReportDocument document(setup);
    report::Page &page = document.addPage();

    // The page is a picture 860 units wide and (860 div 8) * 10 / F high,
    // placed at 0.2 inch from the corner and stretched to 8F + A by 10F + A
    // inches: the scale step enlarges it, the adjustment fine-tunes it.
    const double f = scale.factor > 0 ? scale.factor : 1.0;
    const double a = scale.adjustment / 100.0;
    // (860 / 8) is integer division, giving 107. E.g. at f = 1 the picture is 1070 units high, and
    // at f = 1.25 it is 856. With a = 0 and f = 1, sx = 8 * 25.4 / 860 ≈ 0.236 and sy = 254 / 1070
    // ≈ 0.237.
    const double pictureHeight = qRound((860 / 8) * 10 / f);
    const double sx = (8 * f + a) * 25.4 / 860.0;
    const double sy = (10 * f + a) * 25.4 / pictureHeight;
    const double origin = 0.2 * 25.4;
    auto mmX = [&](double units) { return origin + units * sx; };
    auto mmY = [&](double units) { return origin + units * sy; };

    // The payment border is drawn only when there are payment instructions to frame.
    const bool instructions = !texts.value(QStringLiteral("mmoPaymentInstructions")).trimmed().isEmpty();
    for (const InvoiceControl &c : InvoicePageControls()) {
        const QRect &g = c.geometry;
        // Text and shapes start 4 units right of the rectangle's left edge.
        const double x = mmX(g.left() + 4);
        const double y = mmY(g.top());
        const double width = g.width() * sx;
        if (c.kind == Kind::Shape) {
            if (c.name == QLatin1String("shpPaymentBorder") && !instructions)
                continue;
            page.box(QRectF(x, y, width, g.height() * sy));
            continue;
        }
        QFont font(QStringLiteral("Sans Serif"));
        // Point sizes are of the 96-dpi page: the font shrinks or grows with it.
        font.setPointSizeF(c.pointSize * sx / report::mmPerPixel96);
        font.setBold(c.bold);
        // A label missing from the hash shows its caption. A label present in the hash shows that
        // text even when it is empty, and is then skipped as blank.
        QString text = c.kind == Kind::Label && !texts.contains(c.name) ? c.caption : texts.value(c.name);
        // Carriage returns are dropped so that CR LF breaks split like plain LF.
        text.remove(QLatin1Char('\r'));
        // Memos stay untrimmed so that their leading blank lines keep their place.
        if (c.kind != Kind::Memo)
            text = text.trimmed();
        if (text.trimmed().isEmpty())
            continue;
        const double lineHeight = report::lineHeight(font);
        if (c.kind == Kind::Edit && IsInvoiceMoneyBox(c.name) && !text.contains(QLatin1Char('\n'))) {
            // Amounts stand right-aligned in their box so that the points line up.
            page.text(QRectF(x - 4 * sx, y, width, lineHeight), text, font, Qt::AlignRight | Qt::AlignTop);
            continue;
        }
        // Memo lines get 3 extra units of spacing between them.
        const double step = lineHeight + (c.kind == Kind::Memo ? 3 * sy : 0);
        // A line that fits stays as typed (its blanks included); a longer one
        // breaks at blanks. A memo keeps its own line breaks.
        QStringList lines;
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            if (report::textWidth(paragraph, font) <= width)
                lines << paragraph;
            else
                lines << report::wrapLines(paragraph, font, width);
        }
        double top = y;
        for (const QString &line : lines) {
            if (!line.isEmpty())
                page.text(QRectF(x, top, qMax(width, report::textWidth(line, font) + 1), lineHeight), line, font);
            top += step;
        }
    }
    return document;
}

} // namespace zqx
