/*
 * Builds two printable reports for the auto screen: an account's personal auto schedule and the
 * certificate-holder grid. scheduleSelection turns a menu tag into a policy status, a vehicle SQL
 * condition and a title. buildAutoSchedule runs the queries on the data module's report datasets
 * and copies every row into ReportRows. It then closes the datasets before any layout. BandReport
 * draw callbacks lay out a title, a footer, one band per policy and one sub-band per vehicle, and
 * the vehicle rows reach the sub-band through a hash keyed by the policy's PK_ID.
 */
#include "policies/AutoSchedule.h"

#include "core/app/Errors.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/report/BandReport.h"
#include "core/report/GridReport.h"

#include <QHash>

namespace zqx::autoprint {

using report::Band;
using report::BandCanvas;
using report::BandContext;
using report::BandReport;
using report::ReportRows;

namespace {

// Vehicles that are not hidden: a soft-deleted vehicle (D, E, F) is never
// printed, whatever the selection.
constexpr char LiveVehicles[] = "(STATUS IS NULL OR STATUS IN ('A', 'I', 'P'))";

// Every text on the schedule goes through this helper, so the family is fixed and only the size,
// in fractional points, and the weight vary.
QFont font(qreal points, bool bold = false)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A value that moneyValue cannot read prints as a default Money rather than as an empty string.
QString dollars(const QVariant &value)
{
    const auto amount = report::moneyValue(value);
    return report::formatDollars(amount.value_or(Money()), false);
}

// A null or non-date value gives an empty string, so a policy without a renewal shows a bare
// "Expires:" line.
QString dateText(const QVariant &value)
{
    const QDate date = value.toDate();
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString();
}

// Draws caption/value pairs as stacked 8-point rows, bold captions on the left and plain values
// after them, and returns the y just below the last row. Three rows started at y = 2 return 2 + 3
// × line height, which callers use to place the next item or to set the band height.
qreal captionRows(BandCanvas &canvas, qreal x, qreal y, qreal captionWidth, qreal valueWidth,
                  const QList<QPair<QString, QString>> &rows)
{
    const QFont plain = font(8);
    const QFont bold = font(8, true);
    const qreal h = report::lineHeight(plain);
    for (const auto &[caption, value] : rows) {
        canvas.text(QRectF(x, y, captionWidth, h), caption, bold);
        canvas.text(QRectF(x + captionWidth, y, valueWidth, h), value, plain);
        y += h;
    }
    return y;
}

} // namespace

// Tags 10 to 13 all select active policies and differ only in which vehicle statuses they print.
// Tags 2 and 3 select prospect or inactive policies with every live vehicle. Any other tag gives
// nullopt, which buildAutoSchedule turns into an error.
std::optional<ScheduleSelection> scheduleSelection(int tag)
{
    const QString live = QString::fromLatin1(LiveVehicles);
    switch (tag) {
    // Tag 10 names the three statuses one by one, so unlike LiveVehicles it leaves out vehicles
    // whose STATUS is NULL.
    case 10:
        return ScheduleSelection{QStringLiteral("A"), QStringLiteral("STATUS IN ('A', 'I', 'P')"),
                                 QStringLiteral("Personal Auto Schedule: Active Policies")};
    case 11:
        return ScheduleSelection{QStringLiteral("A"), QStringLiteral("STATUS = 'A'"),
                                 QStringLiteral("Personal Auto Schedule: Active Policies - Active Vehicles")};
    case 12:
        return ScheduleSelection{QStringLiteral("A"), QStringLiteral("STATUS = 'P'"),
                                 QStringLiteral("Personal Auto Schedule: Active Policies - Prospect Vehicles")};
    case 13:
        return ScheduleSelection{QStringLiteral("A"), QStringLiteral("STATUS = 'I'"),
                                 QStringLiteral("Personal Auto Schedule: Active Policies - Inactive Vehicles")};
    case 2:
        return ScheduleSelection{QStringLiteral("P"), live, QStringLiteral("Personal Auto Schedule: Prospect Policies")};
    case 3:
        return ScheduleSelection{QStringLiteral("I"), live, QStringLiteral("Personal Auto Schedule: Inactive Policies")};
    default:
        return std::nullopt;
    }
}

report::ReportDocument buildAutoSchedule(DataModule &dm, qint64 accountKey, int tag)
{
    // The tag is checked before any dataset is touched, so an unknown tag leaves the report
    // datasets as they were.
    const auto selection = scheduleSelection(tag);
    if (!selection)
        throw Error(QStringLiteral("Programmer Error: Menu Tag not set."));

    // The policies and, for each, its vehicles, read through the report
    // datasets and released before the pages are laid out.
    Dataset &policies = *dm.qRptMaster1;
    Dataset &vehicles = *dm.qRptMaster2;
    ReportRows policyRows;
    QHash<qint64, ReportRows> vehicleRows;
    policies.close();
    vehicles.close();
    policies.setSql(QStringLiteral("SELECT * FROM DETA WHERE FK_ID = :ACCOUNT_ID AND STATUS = :POLICY_STATUS "
                                   "ORDER BY POLNUM"));
    policies.setParam(QStringLiteral("ACCOUNT_ID"), accountKey);
    policies.setParam(QStringLiteral("POLICY_STATUS"), selection->policyStatus);
    // The condition is spliced into the SQL text rather than bound as a parameter, and its text
    // comes only from the fixed strings of scheduleSelection.
    vehicles.setSql(QStringLiteral("SELECT * FROM DETA_AUTOS WHERE FK_ID = :PK_ID AND ") + selection->vehicleCondition
                    + QStringLiteral(" ORDER BY CARYEAR, VEHMAKE, VEHMODEL, PK_ID"));
    // On any exception both datasets are closed and their SQL cleared before rethrowing. This is
    // the same cleanup as the success path below, so the shared report datasets do not keep this
    // report's queries.
    try {
        policies.open();
        policyRows = ReportRows::fromDataset(policies);
        // The vehicle dataset is opened on the first pass only. Each policy's vehicle rows are
        // stored under that policy's PK_ID, the key that sub.rows looks up later.
        for (policies.first(); !policies.eof(); policies.next()) {
            if (!vehicles.isActive())
                vehicles.open();
            vehicleRows.insert(policies.field(QStringLiteral("PK_ID")).asInteger(), ReportRows::fromDataset(vehicles));
        }
    } catch (...) {
        policies.close();
        vehicles.close();
        policies.setSql(QString());
        vehicles.setSql(QString());
        throw;
    }
    policies.close();
    vehicles.close();
    policies.setSql(QString());
    vehicles.setSql(QString());

    Dataset &household = *dm.qHousehold;
    // Missing household data never fails the report: an inactive or empty household dataset, or an
    // absent field, gives an empty string.
    auto accountText = [&household](const char *name) {
        const DatasetField *field = household.isActive() && !household.isEmpty()
                                        ? household.findField(QLatin1String(name))
                                        : nullptr;
        return field ? field->asString() : QString();
    };
    QStringList preparedFor{accountText("ENTITYNAME"),
                            accountText("FIRSTNAME") + QLatin1Char(' ') + accountText("LASTNAME"),
                            accountText("ADDRESS1")};
    // The second address line is added only when it is not empty, so the city line moves up
    // instead of leaving a gap.
    if (!accountText("ADDRESS2").isEmpty())
        preparedFor << accountText("ADDRESS2");
    preparedFor << accountText("CITY") + QStringLiteral(", ") + accountText("STATE") + QStringLiteral("  ")
                       + accountText("ZIP");
    QStringList preparedBy{grAgent.FullName, grAgent.Street, grAgent.CSZ, grAgent.Phone};
    if (!grAgent.License.trimmed().isEmpty())
        preparedBy << QStringLiteral("License: ") + grAgent.License;

    BandReport report;
    report.setup.documentName = QStringLiteral("Auto Schedule");
    report.noDataText = QString::fromLatin1(ScheduleNoData);
    const QString title = selection->title;
    // The title is centred in the top 8 units. Both address blocks start at y = 10 under bold
    // headings: Prepared For in the left half less a 4-unit gap, Prepared By in the right half.
    // The final setHeight adds 4 units under the height the canvas reports after the memos.
    report.title.draw = [=](BandCanvas &c, const BandContext &) {
        c.text(QRectF(0, 0, c.width(), 8), title, font(13, true), Qt::AlignHCenter | Qt::AlignTop);
        const qreal h = report::lineHeight(font(8));
        const qreal half = c.width() / 2;
        c.text(QRectF(0, 10, half, h), QStringLiteral("Prepared For:"), font(8, true));
        c.text(QRectF(half, 10, half, h), QStringLiteral("Prepared By:"), font(8, true));
        c.memo(QRectF(0, 10 + h, half - 4, 0), preparedFor.join(QLatin1Char('\n')), font(8));
        c.memo(QRectF(half, 10 + h, half, 0), preparedBy.join(QLatin1Char('\n')), font(8));
        c.setHeight(c.height() + 4);
    };
    // A thin rule at y = 1, then the footnote on the left and the page number on the right on one
    // shared row.
    report.pageFooter.draw = [](BandCanvas &c, const BandContext &) {
        const qreal h = report::lineHeight(font(7));
        c.line(QPointF(0, 1), QPointF(c.width(), 1), 0.2);
        c.text(QRectF(0, 2, c.width(), h), QStringLiteral("* Values may be expressed in thousands of dollars."), font(7));
        c.pageNumberText(QRectF(0, 2, c.width(), h), QStringLiteral("Page {page} of {pages}"), font(7),
                         Qt::AlignRight | Qt::AlignTop);
    };
    // Draws one band per policy: three caption rows with 28-unit captions, a rule 1 unit below
    // them, and the band ending 1 unit under that rule.
    report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
        const qreal y = captionRows(c, 0, 2, 28, c.width() - 28,
                                    {{QStringLiteral("Policy:"), ctx.text(QStringLiteral("POLNUM")) + QStringLiteral("   ")
                                                                     + ctx.text(QStringLiteral("CARRIER"))},
                                     {QStringLiteral("Expires:"), dateText(ctx.value(QStringLiteral("RENEWAL")))},
                                     {QStringLiteral("Policy Premium:"), dollars(ctx.value(QStringLiteral("PREMIUM")))}});
        c.line(QPointF(0, y + 1), QPointF(c.width(), y + 1), 0.3);
        c.setHeight(y + 2);
    };
    // The hash is copied into the lambda. A policy whose PK_ID has no entry gets a
    // default-constructed ReportRows from QHash::value.
    report.sub.rows = [vehicleRows](const BandContext &master) {
        return vehicleRows.value(master.value(QStringLiteral("PK_ID")).toLongLong());
    };
    // Draws one band per vehicle: a bold heading memo, then three equal columns of five caption
    // rows. With a band 184 units wide, each column is (184 − 4) / 3 = 60 units, of which the
    // caption takes 36, 38 or 28.
    report.sub.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
        auto t = [&ctx](const char *name) { return ctx.text(QLatin1String(name)); };
        const QString heading = t("CARYEAR") + QLatin1Char(' ') + t("VEHMAKE") + QLatin1Char(' ') + t("VEHMODEL")
                                + QStringLiteral("  ") + t("VIN") + QStringLiteral("        Driver: ") + t("FIRSTNAME")
                                + QLatin1Char(' ') + t("LASTNAME") + QStringLiteral("        Vehicle Status: ")
                                + t("STATUS");
        c.memo(QRectF(4, 2, c.width() - 4, 0), heading, font(8, true));
        // The heading memo may wrap, so the columns start 1 unit below the height the canvas
        // reports after it.
        const qreal top = c.height() + 1;
        const qreal third = (c.width() - 4) / 3;
        qreal y1 = captionRows(c, 4, top, 36, third - 36,
                               {{QStringLiteral("*Bodily Injury:"), t("BI")},
                                {QStringLiteral("*Property Damage:"), t("PD")},
                                {QStringLiteral("*Uninsured Motorist:"), t("UM")},
                                {QStringLiteral("*Underinsured Motorist:"), t("UIM")},
                                {QStringLiteral("*U.M. Property Damage:"), t("UMPD")}});
        qreal y2 = captionRows(c, 4 + third, top, 38, third - 38,
                               {{QStringLiteral("Persnl Injury Protection:"), t("PIP")},
                                {QStringLiteral("Medical Payments:"), t("MED")},
                                {QStringLiteral("Comp. Deductible:"), t("COMP")},
                                {QStringLiteral("Coll. Deductible:"), t("COLL")},
                                {QStringLiteral("Towing:"), t("TOWING")}});
        qreal y3 = captionRows(c, 4 + 2 * third, top, 28, third - 28,
                               {{QStringLiteral("Body Type:"), t("BODY_TYPE")},
                                {QStringLiteral("Ann. Miles:"), t("MILES")},
                                {QStringLiteral("Commute Miles:"), t("COMMUTEMILES")},
                                {QStringLiteral("Points:"), t("POINTS")},
                                {QStringLiteral("Veh. Premium:"), dollars(ctx.value(QStringLiteral("PREMIUM")))}});
        // The band is as tall as its tallest column plus 2 units.
        c.setHeight(std::max({y1, y2, y3}) + 2);
    };
    return report.build(policyRows);
}

report::ReportDocument buildHolderList(const QAbstractItemModel &holders, const QString &screenCaption,
                                       const QString &polNum, const QString &carrier, const QDateTime &printed)
{
    report::GridPrintOptions options;
    // For example, caption "Auto" and number "123" give "Certificate Holders for Auto Policy 123".
    // The footer puts the carrier on the left and the print time on the right.
    options.title = QStringLiteral("Certificate Holders for ") + screenCaption + QStringLiteral(" Policy ") + polNum;
    options.footerLeft = QStringLiteral("Carrier: ") + carrier;
    options.footerRight = QStringLiteral("Printed: ") + printed.toString(QStringLiteral("M/d/yyyy h:mm ap"));
    options.setup.documentName = QStringLiteral("Certificate Holders");
    return report::buildGridReport(holders, options);
}

} // namespace zqx::autoprint
