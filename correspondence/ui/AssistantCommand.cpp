#include "correspondence/ui/AiAssistantWindow.h"
#include "correspondence/ui/CorrespondenceWindows.h"

#include "correspondence/AiAssistantRules.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/LetterLibrary.h"
#include "correspondence/WebServices.h"

#include "core/app/AuditLog.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"

namespace zqx::correspondence::ui {

// The assistant's resource buttons reach the rest of the program through
// these: built-in queries through the correspondence services' query path
// (the query grid answers there), letters through the letter library and the
// word-processor hand-off of this object.
ServiceResult CorrespondenceWindows::showAIAssistant()
{
    std::unique_ptr<AiProxyClient> client;
    try {
        const QUrl url = aiProxyAddress();
        if (!url.isEmpty())
            client = std::make_unique<AiProxyClient>(url, grAgent.Agency, agencyAiId(m_dm.IBCConnection1),
                                                     webServiceTls());
    } catch (const std::exception &) {
        // Without a client the window says the assistant is not available.
        client.reset();
    }

    AssistantResourceActions actions;
    actions.openQuery = [](int queryId, const QString &) { return correspondenceServices().OpenQueryIndex(queryId); };
    actions.buildCannedLetter = [this](int code) {
        LetterLibrary library(context());
        library.showLenderPage = [this](const LenderPage &page) { showLenderPage(page); };
        return library.BuildLetterBodyByIndex(code);
    };
    actions.writeBody = [](const QString &text) {
        // The model writes LF line breaks; the body file has one line a line.
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return correspondence::SaveIt(lines.split(QLatin1Char('\n')));
    };
    actions.handOff = [this](int kind) { return SetWPCommands(kind); };
    actions.audit = [this](const QString &group, const QString &description) {
        LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, group, description, Session.CurrentAccountID);
    };

    AiAssistantWindow window(std::move(client), actions, m_mainWindow);
    window.exec();
    return ServiceResult::Done;
}

} // namespace zqx::correspondence::ui
