/*
 * Drives the auto-policy prints. Each entry point gathers the current data from the DataModule,
 * warns the user about missing carrier or vehicle information, builds a ReportDocument with the
 * page builders, and passes it to the report output's preview. The result is a PrintOutcome:
 * whether the preview reported printing, which activity note to keep, and which log event to
 * preset. After the Arizona or Texas card prints, the vehicle dataset is moved back to the vehicle
 * that was current when the data was read.
 */
#include "policies/AutoPrints.h"

#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/report/ReportOutput.h"
#include "policies/AutoPrintData.h"
#include "policies/AutoPrintPages.h"
#include "policies/AutoSchedule.h"

namespace zqx::autoprint {

namespace {

bool show(report::ReportDocument &document, const QString &caption)
{
    report::PreviewRequest request;
    request.caption = caption;
    // Returns whatever reportOutput().show reports, and callers store it directly as
    // outcome.printed.
    return report::reportOutput().show(document, request);
}

void returnToVehicle(DataModule &dm, qint64 key)
{
    Dataset &veh = *dm.qVeh;
    // A zero key means no vehicle was current, so nothing is located. An inactive dataset is left
    // as it is rather than opened.
    if (key && veh.isActive())
        veh.locate(QStringLiteral("PK_ID"), key);
}

} // namespace

PrintOutcome printEvidence(DataModule &dm)
{
    PrintOutcome outcome;
    const CardData data = currentCardData(dm);
    const EvidenceTexts texts = evidenceTexts(data);
    outcome.activityNote = texts.activityNote;
    // Incomplete carrier data only informs the user; the evidence is still built and shown.
    if (texts.carrierIncomplete)
        ZQXTaskDlg(QStringLiteral("Carrier information is incomplete. Use the \"Admin - Carrier list\" menu to fix."),
                   mtInformation, tcbOk, QString(), QStringLiteral("User setup not unfinished or not done."));
    report::ReportDocument document = evidenceDocument(data, texts);
    outcome.printed = show(document, QStringLiteral("Evidence of Insurance"));
    return outcome;
}

PrintOutcome printArizonaCards(DataModule &dm)
{
    PrintOutcome outcome;
    const CardData data = currentCardData(dm);
    // A blank carrier stops the Arizona print before any page is built, and the outcome keeps its
    // defaults with printed false.
    if (arizonaCarrierBlank(data.carrier)) {
        MissingInfoMsg(QStringLiteral("Please edit the carrier list from the main Account Screen's Admin menu.\r"
                                      "The Carrier Code, Address, or Phone Number is missing."));
        return outcome;
    }
    const QString line = arizonaCarrierLine(data.carrier);
    const QString code = data.carrier.code.trimmed();
    // A missing line or code warns but still prints. For an empty line, the page builder prints
    // its own instruction text instead.
    if (line.isEmpty() || code.isEmpty())
        ZQXShowMessage(QStringLiteral("Carrier information is incomplete. Use the Admin Menu to fix."), mtInformation);
    // For example, policy A1 with vehicle year 2019 and make M gives the note "Policy: A1 Veh:
    // 2019 M".
    outcome.activityNote = QStringLiteral("Policy: ") + data.policy.polNum + QStringLiteral(" Veh: ") + data.vehicle.year
                           + QLatin1Char(' ') + data.vehicle.make;
    report::ReportDocument document = arizonaCardDocument(data, line, code);
    outcome.printed = show(document, QStringLiteral("ADOT Card"));
    if (outcome.printed) {
        returnToVehicle(dm, data.vehicle.key);
        outcome.logEvent = QStringLiteral("ADOT Card");
    }
    return outcome;
}

PrintOutcome printTexasCard(DataModule &dm, const TexasPicker &pick)
{
    PrintOutcome outcome;
    const CardData data = currentCardData(dm);
    const QList<VehicleInfo> vehicles = policyVehicles(dm);
    if (vehicles.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Please select a vehicle."), mtInformation, tcbOk, QString(),
                   QStringLiteral("User Error"));
        return outcome;
    }
    QList<VehicleInfo> chosen;
    bool picked = false;
    // A single vehicle prints without asking, and picked stays false.
    if (vehicles.size() == 1) {
        chosen = vehicles;
    } else {
        QStringList lines;
        for (const VehicleInfo &v : vehicles)
            lines << texasVehicleLine(v, true);
        // A missing picker is treated like a cancelled pick: no rows, and nothing is printed.
        const std::optional<QList<int>> rows = pick ? pick(lines) : std::nullopt;
        if (!rows)
            return outcome;
        // texasSelectionError judges only how many rows were checked. Any non-empty text it
        // returns refuses the print.
        const QString refusal = texasSelectionError(int(rows->size()));
        if (!refusal.isEmpty()) {
            ZQXTaskDlg(refusal, mtWarning, tcbOk, QString(), QStringLiteral("Can't print."));
            return outcome;
        }
        // In the order of the list, whatever order they were checked in.
        QList<int> ordered = *rows;
        std::sort(ordered.begin(), ordered.end());
        // Indexes outside the vehicle list are skipped. After sorting, checked rows 3 and 0
        // produce vehicles 0 then 3.
        for (int row : ordered)
            if (row >= 0 && row < vehicles.size())
                chosen << vehicles.at(row);
        picked = true;
    }
    const TexasCard card = texasCard(chosen, picked);
    outcome.activityNote = card.activityNote;
    report::ReportDocument document = texasCardDocument(data, card);
    outcome.printed = show(document, QStringLiteral("Texas Liability Ins. Card"));
    if (outcome.printed) {
        returnToVehicle(dm, data.vehicle.key);
        outcome.logEvent = QStringLiteral("Texas Liability Card");
    }
    return outcome;
}

PrintOutcome printAutoSchedule(DataModule &dm, int tag)
{
    PrintOutcome outcome;
    // Without an active, non-empty household the account is 0, and that value is passed to
    // buildAutoSchedule unchanged.
    const qint64 account = dm.qHousehold->isActive() && !dm.qHousehold->isEmpty()
                               ? dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger()
                               : 0;
    report::ReportDocument document = buildAutoSchedule(dm, account, tag);
    outcome.printed = show(document, QStringLiteral("Auto Schedule"));
    return outcome;
}

PrintOutcome printHolderList(const QAbstractItemModel &holders, const QString &screenCaption, const QString &polNum,
                             const QString &carrier)
{
    PrintOutcome outcome;
    report::ReportDocument document = buildHolderList(holders, screenCaption, polNum, carrier);
    outcome.printed = show(document, QStringLiteral("Certificate Holders"));
    return outcome;
}

} // namespace zqx::autoprint
