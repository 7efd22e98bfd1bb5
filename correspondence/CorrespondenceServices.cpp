/*
 * Supplies the fallback behaviour of the correspondence hooks and the switch between it and a
 * registered implementation. Every command reports its feature as not available through
 * ShowNotAvailable, while the grid create and restore calls succeed doing nothing;
 * correspondenceServices() hands out the registered object when one is set and a built-in default
 * instance otherwise.
 */
#include "correspondence/CorrespondenceServices.h"

namespace zqx {

namespace {
// Set only by setCorrespondenceServices; it is never owned or deleted here.
CorrespondenceServices *g_registered = nullptr;
} // namespace

CorrespondenceServices::~CorrespondenceServices() = default;

bool CorrespondenceServices::createSharedQueryGrid()
{
    return true;
}

void CorrespondenceServices::RestoreHiddenQueryGrid() {}

ServiceResult CorrespondenceServices::showQueryResult(const QueryGridRequest &request)
{
    // Blankness is judged on the trimmed caption, but the caption is quoted as given.
    const QString what = request.caption.trimmed().isEmpty() ? QStringLiteral("This report")
                                                             : QStringLiteral("The report \"%1\"").arg(request.caption);
    return ShowNotAvailable(what);
}

ServiceResult CorrespondenceServices::OpenQueryIndex(int)
{
    return ShowNotAvailable(QStringLiteral("Running built-in queries"));
}

ServiceResult CorrespondenceServices::openCampaigns()
{
    return ShowNotAvailable(QStringLiteral("The campaigns screen"));
}

ServiceResult CorrespondenceServices::showAIAssistant()
{
    return ShowNotAvailable(QStringLiteral("The AI assistant"));
}

ServiceResult CorrespondenceServices::showAppointment(const AppointmentRequest &)
{
    return ShowNotAvailable(QStringLiteral("Making a calendar appointment"));
}

ServiceResult CorrespondenceServices::pickLabelType(QString &labelType)
{
    // Cleared first so a caller never reads a label type left over from an earlier pick.
    labelType.clear();
    return ShowNotAvailable(QStringLiteral("Printing mailing labels"));
}

ServiceResult CorrespondenceServices::printActivityLogReport()
{
    return ShowNotAvailable(QStringLiteral("The activity log report"));
}

ServiceResult CorrespondenceServices::showAccountEventHistory()
{
    return ShowNotAvailable(QStringLiteral("The user action history"));
}

ServiceResult CorrespondenceServices::showUserEventHistory()
{
    return ShowNotAvailable(QStringLiteral("The user event history"));
}

ServiceResult CorrespondenceServices::showAccountReview(qint64)
{
    return ShowNotAvailable(QStringLiteral("The account review"));
}

ServiceResult CorrespondenceServices::SaveIt(const QStringList &)
{
    return ShowNotAvailable(QStringLiteral("Writing letters"));
}

ServiceResult CorrespondenceServices::composeLetter(CannedLetter, const LetterArguments &)
{
    return ShowNotAvailable(QStringLiteral("Writing letters"));
}

ServiceResult CorrespondenceServices::SetWPCommands(int)
{
    return ShowNotAvailable(QStringLiteral("Writing letters"));
}

CorrespondenceServices &correspondenceServices()
{
    // The default object is built on the first call and lives until program exit; it answers
    // whenever no object is registered.
    static CorrespondenceServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setCorrespondenceServices(CorrespondenceServices *services)
{
    g_registered = services;
}

} // namespace zqx
