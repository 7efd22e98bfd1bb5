#pragma once
#include "core/app/MessageService.h"

class QWidget;

namespace zqx {

// The message service with windows. A task dialog is owned by the main window
// when there is a usable one (exists, not minimised, at least 10 pixels high)
// and by the application otherwise; a classic dialog always by the main
// window. Either is kept on top, centred over the main window inside its
// monitor's work area (or on the primary screen), and the taskbar flashes
// when the program is in the background.
class TaskDialog : public MessageService
{
protected:
    int present(const MessageRequest &request) override;
};

// The task dialog on screen, or null.
QWidget *CurrentTaskDialogHandle();

} // namespace zqx
