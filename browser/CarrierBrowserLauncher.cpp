/*
 * Starts the browser program without making the caller wait. The values go on its command line,
 * the password goes on its standard input, and an environment flag tells it to read that line.
 * Each process is a child of the application object and deletes itself when it ends or fails to
 * start. m_last follows the latest process until that process is destroyed.
 */
#include "browser/CarrierBrowserLauncher.h"

#include "browser/CarrierBrowserCommandLine.h"
#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/TraceLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace zqx::browser {

CarrierBrowserLauncher::CarrierBrowserLauncher(QString program)
    : m_program(std::move(program))
{
}

CarrierBrowserLauncher::~CarrierBrowserLauncher() = default;

ServiceResult CarrierBrowserLauncher::openCarrierSite(const CarrierBrowserRequest &request)
{
    const QString dir = paths::programDir();
    const QString program = m_program.isEmpty() ? dir + QLatin1String(ProgramName) : m_program;
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(LaunchArguments(request));
    process->setWorkingDirectory(QFileInfo(program).absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(PasswordOnStdinVariable), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A process that never starts emits no finished signal, so it is freed here instead.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(10000)) {
        WriteLog(QStringLiteral("The carrier web browser did not start: %1").arg(process->errorString()));
        ZQXShowMessage(QStringLiteral("An error occurred while trying to launch the carrier web browser."), mtError);
        return ServiceResult::Cancelled; // not started; the user was told
    }
    // The password is written only once the process runs. Closing the channel gives the child an
    // end of input after its one line.
    process->write(PasswordLine(request.carrierPassword));
    process->closeWriteChannel();
    m_last = process;
    QObject::connect(process, &QObject::destroyed, process, [this, process] {
        if (m_last == process)
            m_last = nullptr;
    });
    return ServiceResult::Done;
}

} // namespace zqx::browser
