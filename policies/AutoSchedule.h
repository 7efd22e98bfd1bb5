#pragma once
#include "core/report/ReportPage.h"

#include <QDateTime>

#include <optional>

class QAbstractItemModel;

namespace zqx {

class DataModule;

namespace autoprint {

// One choice of the "Policy Coverage Report" menu: the policies' status, the
// vehicles' condition and the report's title.
struct ScheduleSelection
{
    QString policyStatus;
    QString vehicleCondition; // SQL condition on DETA_AUTOS, fixed text
    QString title;
};

// The selection of a menu tag (10 to 13, 2, 3); none for any other tag.
std::optional<ScheduleSelection> scheduleSelection(int tag);

inline constexpr char ScheduleNoData[] = "There are no auto policies for this selection.";

// The personal auto schedule of the account for a menu tag, read through the
// data module's report datasets (closed and cleared again afterwards).
// Throws zqx::Error "Programmer Error: Menu Tag not set." for an unknown tag.
report::ReportDocument buildAutoSchedule(DataModule &dm, qint64 accountKey, int tag);

// The certificate-holder list: the holder grid as shown, with its title and
// the carrier and print time in the footer.
report::ReportDocument buildHolderList(const QAbstractItemModel &holders, const QString &screenCaption,
                                       const QString &polNum, const QString &carrier,
                                       const QDateTime &printed = QDateTime::currentDateTime());

} // namespace autoprint
} // namespace zqx
