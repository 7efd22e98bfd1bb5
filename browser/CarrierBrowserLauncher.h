#pragma once
#include "browser/CarrierBrowserServices.h"

#include <QProcessEnvironment>
#include <QString>

class QProcess;

namespace zqx::browser {

// Starts the carrier web browser program as the main program does: the
// values as an argument list, the carrier password written to the program's
// standard input (never its command line). The caller does not wait; the
// started process is kept until it ends, and ended with the main program.
class CarrierBrowserLauncher : public CarrierBrowserServices
{
public:
    // `program` is the browser's path; empty: ZQX_Chromium in the program folder.
    explicit CarrierBrowserLauncher(QString program = {});
    ~CarrierBrowserLauncher() override;

    ServiceResult openCarrierSite(const CarrierBrowserRequest &request) override;

    // The last process started, for the caller that must watch it (tests).
    QProcess *lastProcess() const { return m_last; }

private:
    QString m_program;
    QProcess *m_last = nullptr;
};

} // namespace zqx::browser
