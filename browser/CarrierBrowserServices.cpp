/*
 * Keeps one registered browser service, which it does not own. Without one, a static default is
 * used, and its openCarrierSite only tells the user the browser is not available.
 */
#include "browser/CarrierBrowserServices.h"

namespace zqx {

namespace {
CarrierBrowserServices *g_registered = nullptr;
} // namespace

CarrierBrowserServices::~CarrierBrowserServices() = default;

ServiceResult CarrierBrowserServices::openCarrierSite(const CarrierBrowserRequest &)
{
    return ShowNotAvailable(QStringLiteral("The carrier web browser"));
}

CarrierBrowserServices &carrierBrowserServices()
{
    static CarrierBrowserServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setCarrierBrowserServices(CarrierBrowserServices *services)
{
    g_registered = services;
}

} // namespace zqx
