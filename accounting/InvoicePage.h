#pragma once
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

#include "core/report/ReportPage.h"

// The one-page client invoice. Its page is a panel of controls laid out at
// 96 pixels an inch; the editor builds its widgets from the same table, and
// the printed page draws every control of the table in its place, so what is
// printed is what the user saw. Nothing is written to a picture file.
namespace zqx {

struct InvoiceControl
{
    enum class Kind { Label, Memo, Edit, Shape };
    QString name;
    Kind kind = Kind::Label;
    QRect geometry; // pixels on the 771 x 1056 page
    QString caption; // a label's fixed caption
    int pointSize = 9;
    bool bold = false;
    bool rightAligned = false;
};

inline constexpr int InvoiceLineCount = 13;
inline constexpr int InvoicePageWidth = 771;
inline constexpr int InvoicePageHeight = 1056;

// The controls of the page in the order in which they are drawn.
const QList<InvoiceControl> &InvoicePageControls();

// An amount box: "Amt1".."Amt13", "SubTot", "AMTPaid", "TotalDue".
bool IsInvoiceMoneyBox(const QString &name);

// The size settings of the printed page: the scale step (0..3 giving
// 1.0, 1.25, 1.5, 1.75) and the fine adjustment (-100..100, hundredths of an
// inch added to the picture's width and height).
struct InvoiceScale
{
    double factor = 1.0;
    int adjustment = 0;
};
// The factor of a stored scale step: 1.0 when missing, not a whole number or
// outside 1..3.
double InvoiceScaleFactor(const QVariant &storedStep);
// The step (0..3) of a factor, for the choice presetting.
int InvoiceScaleStep(double factor);
// The stored fine adjustment: 0 when missing or not a whole number, kept
// within -100..100.
int InvoiceScaleAdjustment(const QVariant &stored);
// "%3.2f" of adjustment / 100, as the label beside the track bar shows it.
QString InvoiceScaleText(int adjustment);

// The page of the invoice: `texts` gives, by control name, the text of
// every edit box and memo and of the labels whose caption is filled in
// (agency block); a label without an entry prints its own caption.
report::ReportDocument BuildInvoicePage(const QHash<QString, QString> &texts, const InvoiceScale &scale = {});

} // namespace zqx
