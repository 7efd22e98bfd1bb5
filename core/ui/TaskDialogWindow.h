#pragma once
#include "core/app/MessageService.h"

#include <QDialog>

namespace zqx {

// The window of one message: icon, bold title, text and the requested buttons
// in a row. Each button ends the dialog with its result; Esc and the close
// box end it with mrCancel, whichever buttons it has. Children carry the
// object names lblIcon, lblTitle, lblText and btnOk, btnYes, btnNo,
// btnCancel, btnRetry, btnClose; a caller's own buttons are btnCustom1,
// btnCustom2 ..., the check box chkVerification, the footer lblFooter.
class TaskDialogWindow : public QDialog
{
public:
    explicit TaskDialogWindow(const MessageRequest &request, QWidget *parent = nullptr);

    void reject() override;
};

} // namespace zqx
