#pragma once
#include "correspondence/LetterLibrary.h"
#include "correspondence/LetterMenu.h"
#include "correspondence/WordProcessorHandOff.h"
#include "correspondence/ui/LetterDialogs.h"

#include "correspondence/CorrespondenceServices.h"

#include <array>

class QMenu;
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
};

} // namespace zqx::correspondence::ui
