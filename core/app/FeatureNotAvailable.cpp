/*
 * Builds the fixed "not available yet" sentence for a feature, shows it as information, and
 * answers NotAvailable.
 */
#include "core/app/FeatureNotAvailable.h"

#include "core/app/MessageService.h"

namespace zqx {

QString NotAvailableText(const QString &feature)
{
    return feature + QStringLiteral(" is not available in this version yet.");
}

ServiceResult ShowNotAvailable(const QString &feature)
{
    ZQXShowMessage(NotAvailableText(feature), mtInformation);
    return ServiceResult::NotAvailable;
}

} // namespace zqx
