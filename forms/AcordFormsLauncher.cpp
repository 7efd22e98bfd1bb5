/*
 * Starts the separate ACORD forms program on the request's account, passing the keys as a fixed
 * list of positional arguments. It refuses with an information message when no account is chosen,
 * and reports a start failure as an error.
 */
#include "AcordFormsLauncher.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"

namespace zqx::forms {

QStringList AcordFormsLauncher::arguments(const InsuranceFormsRequest &request)
{
    // A blank value becomes one space, so every argument keeps its position. For example, an empty
    // lender key still fills slot 7. The alias is passed as given.
    const auto orBlank = [](const QString &value) { return value.isEmpty() ? QStringLiteral(" ") : value; };
    return {orBlank(request.accountKey), orBlank(request.policyKey), orBlank(request.secondKey),
            orBlank(request.policyTable), orBlank(request.userCode), QStringLiteral("ZQX3.INI"),
            orBlank(request.lenderKey), request.alias};
}

ServiceResult AcordFormsLauncher::openAcordForms(const InsuranceFormsRequest &request)
{
    // An account key made only of spaces counts as none.
    if (request.accountKey.trimmed().isEmpty()) {
        MyMessageDialog(QStringLiteral("Please select an account first."), mtInformation, tcbOk,
                        QStringLiteral("Information"));
        return ServiceResult::Cancelled;
    }
    // Each value reaches the program as one argument: no shell reads them.
    const int error = Shell32(paths::programDir() + QStringLiteral("ZQXAcord"), arguments(request), ShowState::Normal);
    // Any nonzero code from Shell32 is treated as a failed start.
    if (error != 0) {
        MyMessageDialog(QStringLiteral("The ACORD forms program could not be started."), mtError, tcbOk,
                        QStringLiteral("ERROR"));
        return ServiceResult::Cancelled;
    }
    return ServiceResult::Done;
}

} // namespace zqx::forms
