#pragma once
#include "core/report/ReportPage.h"
#include "policies/AutoPrintData.h"

namespace zqx::autoprint {

// The printed pages of the auto policy, laid out on Letter paper from the
// texts the rules worked out.
report::ReportDocument evidenceDocument(const CardData &data, const EvidenceTexts &texts);
report::ReportDocument texasCardDocument(const CardData &data, const TexasCard &card);
// The two Arizona cards with their cover letter; `carrierLine` and `code`
// are what the cards print for the carrier.
report::ReportDocument arizonaCardDocument(const CardData &data, const QString &carrierLine, const QString &code);

// The numbered instructions of the cards' "in case of accident" blocks.
const QStringList &accidentInstructions();

} // namespace zqx::autoprint
