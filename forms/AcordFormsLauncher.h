#pragma once
#include "forms/InsuranceFormsServices.h"

#include <QStringList>

// The main program's way into the insurance forms: it starts the forms
// program beside it on the account and policy, and does not wait. The main
// program registers one with setInsuranceFormsServices().
namespace zqx::forms {

class AcordFormsLauncher : public InsuranceFormsServices
{
public:
    ServiceResult openAcordForms(const InsuranceFormsRequest &request) override;

    // The forms program's command line: account, policy, second key (a blank
    // when there is none), policy table, user, "ZQX3.INI", lender, database.
    static QStringList arguments(const InsuranceFormsRequest &request);
};

} // namespace zqx::forms
