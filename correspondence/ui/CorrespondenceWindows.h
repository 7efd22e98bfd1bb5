#pragma once
#include <functional>
#include "correspondence/BuiltInQuery.h"
#include "correspondence/LetterLibrary.h"
#include "correspondence/LetterMenu.h"
#include "correspondence/WordProcessorHandOff.h"
#include "correspondence/ui/LetterDialogs.h"

#include "correspondence/CorrespondenceServices.h"

#include <array>

class QMenu;
namespace zqx::correspondence::ui {
struct QueryGridHooks;
}
class QWidget;

namespace zqx {
class DataModule;
}

// The letters, the hand-off, the Print menu and the appointment of the main
// program over its data module: registered as the correspondence services, it
// answers the account screen's letter and e-mail commands.
namespace zqx::correspondence::ui {

class CorrespondenceWindows : public CorrespondenceServices
{
public:
    CorrespondenceWindows(DataModule &dm, QWidget *mainWindow);
    ~CorrespondenceWindows() override;

    // Registers this object as the correspondence services and its windows as
    // the letters' prompts (and takes both back when destroyed).
    void install();

    ServiceResult SaveIt(const QStringList &lines) override;
    ServiceResult composeLetter(CannedLetter letter, const LetterArguments &arguments) override;
    ServiceResult SetWPCommands(int kind) override;
    ServiceResult showAppointment(const AppointmentRequest &request) override;
    // The AI assistant window, modally (AssistantCommand.cpp).
    ServiceResult showAIAssistant() override;

    // The connection of the data module the windows work on.
    QString connectionName() const;
    // The built-in queries and their grid.
    ServiceResult OpenQueryIndex(int queryId) override;
    // A ready-made query of the Reports menu: its own choices and caption.
    ServiceResult showBuiltInQuery(int queryId, const QueryChoices &choices, const QString &caption);
    ServiceResult showQueryResult(const QueryGridRequest &request) override;
    void RestoreHiddenQueryGrid() override;
    ServiceResult pickLabelType(QString &labelType) override;
    ServiceResult openCampaigns() override;
    // The mass activity-log dialog that campaigns open before logging (it
    // belongs to the accounts' windows, so the program hands it in).
    void setMassLogDialog(std::function<bool(QString &event, QString &note, QString &user)> dialog)
    {
        m_massLogDialog = std::move(dialog);
    }
    // "Queries": the catalogue, modal.
    void showQueryCatalogue();
    // The lender list report, modal.
    void showLenderList();
    // What the grids of this program ask of it (jumps, hand-offs, rights).
    struct QueryGridHooks queryGridHooks();

    // The "&Print" submenu for the main window's File menu.
    QMenu *createPrintMenu(QWidget *parent);
    bool runPrintItem(const PrintMenuItem &item);
    // The calendar command's desktop appointment for the current account;
    // false when the desktop has no program to open it with.
    bool openAppointment();

    // The four label lines on the printer the user picks; true when printed or
    // cancelled by the user, false when printing failed.
    bool printLabel(const std::array<QString, 4> &lines);
    void showLenderPage(const LenderPage &page);

    WordProcessorHandOff handOff;

private:
    bool runPrintItemUnguarded(const PrintMenuItem &item);
    LetterContext context();
    HandOffRequest handOffRequest(int kind);

    DataModule &m_dm;
    QWidget *m_mainWindow;
    WindowLetterPrompts m_prompts;
    bool m_installed = false;
    std::function<bool(QString &event, QString &note, QString &user)> m_massLogDialog;
};

} // namespace zqx::correspondence::ui
