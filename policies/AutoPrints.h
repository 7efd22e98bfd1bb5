#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractItemModel;

namespace zqx {

class DataModule;

// The prints of the auto policy: each reads the current policy, vehicle and
// account, tells the user what is missing, hands the pages to the report
// output (the preview) and says what the activity log is to record. The
// screen opens the activity log itself.
namespace autoprint {

struct PrintOutcome
{
    bool printed = false;
    QString activityNote; // empty: the note is left as it was
    QString logEvent;     // the activity log's preset event; empty: no dialog
};

// "EOI": the evidence of insurance for the current vehicle.
PrintOutcome printEvidence(DataModule &dm);
// "ADOT Card": the two Arizona cards for the current vehicle.
PrintOutcome printArizonaCards(DataModule &dm);
// The pick list of the Texas card: the lines of the policy's vehicles; the
// rows checked, or nothing when cancelled.
using TexasPicker = std::function<std::optional<QList<int>>(const QStringList &vehicleLines)>;
// "Texas Liability Ins. Card" for the policy's vehicles (asks `pick` when
// there are two or more).
PrintOutcome printTexasCard(DataModule &dm, const TexasPicker &pick);
// "Policy Coverage Report" for a menu tag, of the current account.
PrintOutcome printAutoSchedule(DataModule &dm, int tag);
// The certificate-holder grid of the screen.
PrintOutcome printHolderList(const QAbstractItemModel &holders, const QString &screenCaption, const QString &polNum,
                             const QString &carrier);

} // namespace autoprint
} // namespace zqx
