/*
 * Keeps one process-wide pointer to the registered forms services, and returns either that object
 * or a function-local default whose openAcordForms only reports that the forms program is not
 * available.
 */
#include "forms/InsuranceFormsServices.h"

namespace zqx {

namespace {
InsuranceFormsServices *g_registered = nullptr;
} // namespace

InsuranceFormsServices::~InsuranceFormsServices() = default;

ServiceResult InsuranceFormsServices::openAcordForms(const InsuranceFormsRequest &)
{
    return ShowNotAvailable(QStringLiteral("The ACORD forms program"));
}

InsuranceFormsServices &insuranceFormsServices()
{
    static InsuranceFormsServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setInsuranceFormsServices(InsuranceFormsServices *services)
{
    g_registered = services;
}

} // namespace zqx
