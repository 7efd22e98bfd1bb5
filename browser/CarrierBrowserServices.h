#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>

namespace zqx {

// What the carrier web browser is to show: the address and the seven values
// shown beside the page for dragging into it. The carrier password is a
// secret: an implementation never writes it to a log or a message, and hands
// it to the browser by a way other users of the computer cannot read (not on
// the command line, which any process may list).
struct CarrierBrowserRequest
{
    QString url;
    QString entityName;
    QString lastName;
    QString firstName;
    QString policyNumber;
    QString agencyAccountNumber;
    QString carrierLoginId;
    QString carrierPassword;
};

// The carrier web browser as the main program reaches it. The program that
// starts it registers its object with setCarrierBrowserServices(); until then
// the default tells the user it is not available.
class CarrierBrowserServices
{
public:
    CarrierBrowserServices() = default;
    CarrierBrowserServices(const CarrierBrowserServices &) = delete;
    CarrierBrowserServices &operator=(const CarrierBrowserServices &) = delete;
    virtual ~CarrierBrowserServices();

    // Opens the browser on the carrier's site; the caller does not wait.
    virtual ServiceResult openCarrierSite(const CarrierBrowserRequest &request);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
CarrierBrowserServices &carrierBrowserServices();
void setCarrierBrowserServices(CarrierBrowserServices *services);

} // namespace zqx
