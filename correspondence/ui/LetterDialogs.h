#pragma once
#include "correspondence/LetterPrompts.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;

// The letters' questions as windows: the one-line input box and "Lapse Alert".
namespace zqx::correspondence::ui {

// "Lapse Alert": the cancel date, the payment due date and the amount due; the
// caller hides what its letter does not ask.
class LapseAlertDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LapseAlertDialog(const LapseAlertRequest &request, QWidget *parent = nullptr);
    LapseAlertAnswer answer() const;

    QDateEdit *edCanDate = nullptr;
    QDateEdit *edDueDate = nullptr;
    QLineEdit *edAmtDue = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label2 = nullptr;
};

class WindowLetterPrompts : public LetterPrompts
{
public:
    bool inputBox(const QString &caption, const QString &prompt, QString &value) override;
    LapseAlertAnswer lapseAlert(const LapseAlertRequest &request) override;
    void beep() override;
};

} // namespace zqx::correspondence::ui
