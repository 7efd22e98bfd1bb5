/*
 * Keeps one process-wide document manager service: a registered object when one is set, else a
 * default that only reports the feature as not available. The launcher variant turns the request
 * into seven cleaned positional arguments and starts a separate program from the program folder,
 * telling the user when it cannot be started.
 */
#include "documents/DocumentManagerServices.h"

namespace zqx {

namespace {
// Not owned and read on every documentManagerServices() call, so a registered object must outlive
// its registration or be replaced by nullptr first.
DocumentManagerServices *g_registered = nullptr;
} // namespace

DocumentManagerServices::~DocumentManagerServices() = default;

ServiceResult DocumentManagerServices::openAccountDocuments(const DocumentManagerRequest &)
{
    return ShowNotAvailable(QStringLiteral("The document manager"));
}

DocumentManagerServices &documentManagerServices()
{
    // Function-local static, built on first use and returned whenever nothing is registered.
    static DocumentManagerServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setDocumentManagerServices(DocumentManagerServices *services)
{
    g_registered = services;
}

} // namespace zqx

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "platform/ProcessLauncher.h"

namespace zqx::documents {

namespace {

// Keeps one value from upsetting the receiver's parsing: '  a "b" c ' becomes 'a “b” c', and an
// empty value becomes one blank so the later positions do not shift.
QString cleanArgument(const QString &value)
{
    QString text = value.trimmed();
    bool opening = true;
    for (QChar &c : text) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('"')) {
            c = opening ? QChar(0x201C) : QChar(0x201D);
            opening = !opening;
        }
    }
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

QStringList DocumentManagerArguments(const DocumentManagerRequest &request)
{
    QStringList arguments;
    for (const QString &value : {request.dataPath, request.accountKey, request.accountName, QStringLiteral("V3"),
                                 request.alias, request.host, request.userCode})
        arguments.append(cleanArgument(value));
    return arguments;
}

ServiceResult DocumentManagerLauncher::openAccountDocuments(const DocumentManagerRequest &request)
{
    const QString program = paths::programDir() + QStringLiteral("ZQXIMG");
    const platform::StartResult started =
        platform::ProcessLauncher::startCompanion(program, DocumentManagerArguments(request));
    if (started.error != 0) {
        ZQXShowMessage(QStringLiteral("The document manager could not be started: ") + program, mtError);
        return ServiceResult::Cancelled;
    }
    return ServiceResult::Done;
}

} // namespace zqx::documents
