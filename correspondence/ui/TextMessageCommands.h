#pragma once
class QWidget;

// The main window's two text-message commands: the send list of the current
// account's members or of the employees, then the text-message window. The
// caller has checked the text-message right.
namespace zqx {
class DataModule;
}

namespace zqx::correspondence::ui {

// mnuSendSMSClick
void SendTextMessageToClient(DataModule &dm, QWidget *parent);
// mnuSendTextMessagetoEMPLOYEEClick
void SendTextMessageToEmployee(DataModule &dm, QWidget *parent);

} // namespace zqx::correspondence::ui
