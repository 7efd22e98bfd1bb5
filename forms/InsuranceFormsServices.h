#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>

namespace zqx {

// The account and policy whose ACORD forms are to open: the values of the
// forms program's command line, in order ("ZQX3.INI" is always the sixth).
struct InsuranceFormsRequest
{
    QString accountKey;
    QString policyKey;
    QString secondKey;
    QString policyTable;
    QString userCode;
    QString lenderKey;
    QString alias;
};

// The insurance-forms program as the main program reaches it. The program
// that starts it registers its object with setInsuranceFormsServices(); until
// then the default tells the user it is not available.
class InsuranceFormsServices
{
public:
    InsuranceFormsServices() = default;
    InsuranceFormsServices(const InsuranceFormsServices &) = delete;
    InsuranceFormsServices &operator=(const InsuranceFormsServices &) = delete;
    virtual ~InsuranceFormsServices();

    // Opens the ACORD forms of the account and policy; the caller does not
    // wait for it.
    virtual ServiceResult openAcordForms(const InsuranceFormsRequest &request);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
InsuranceFormsServices &insuranceFormsServices();
void setInsuranceFormsServices(InsuranceFormsServices *services);

} // namespace zqx
