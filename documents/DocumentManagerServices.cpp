#include "documents/DocumentManagerServices.h"

namespace zqx {

namespace {
DocumentManagerServices *g_registered = nullptr;
} // namespace

DocumentManagerServices::~DocumentManagerServices() = default;

ServiceResult DocumentManagerServices::openAccountDocuments(const DocumentManagerRequest &)
{
    return ShowNotAvailable(QStringLiteral("The document manager"));
}

DocumentManagerServices &documentManagerServices()
{
    static DocumentManagerServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setDocumentManagerServices(DocumentManagerServices *services)
{
    g_registered = services;
}

} // namespace zqx
