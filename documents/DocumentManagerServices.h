#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>

namespace zqx {

// The account whose documents the document manager is to open: the values
// of its command line, in order ("V3" is always the fourth).
struct DocumentManagerRequest
{
    QString dataPath;
    QString accountKey;
    QString accountName;
    QString alias;
    QString host;
    QString userCode;
};

// The document manager as the main program reaches it. The program that
// starts it registers its object with setDocumentManagerServices(); until
// then the default tells the user it is not available.
class DocumentManagerServices
{
public:
    DocumentManagerServices() = default;
    DocumentManagerServices(const DocumentManagerServices &) = delete;
    DocumentManagerServices &operator=(const DocumentManagerServices &) = delete;
    virtual ~DocumentManagerServices();

    // Opens the documents of the account; the caller does not wait for it.
    virtual ServiceResult openAccountDocuments(const DocumentManagerRequest &request);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
DocumentManagerServices &documentManagerServices();
void setDocumentManagerServices(DocumentManagerServices *services);

} // namespace zqx

namespace zqx::documents {

// The arguments the main program hands the document manager, each cleaned
// as the reader expects: trimmed, control characters as blanks, double
// quotes as typographic quotes (opening and closing in turn), an empty value
// as one blank. They travel as an argument list, never as command text.
QStringList DocumentManagerArguments(const DocumentManagerRequest &request);

// Starts ZQXIMG from the program folder as a companion of this instance
// (ended with the main program), without waiting for it.
class DocumentManagerLauncher : public DocumentManagerServices
{
public:
    ServiceResult openAccountDocuments(const DocumentManagerRequest &request) override;
};

} // namespace zqx::documents
