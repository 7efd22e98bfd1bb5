#pragma once
#include <QDialog>
#include <QTime>

class QLabel;
class QPushButton;
class QTimeEdit;

namespace zqx {

// Picks a time of day: SetInitialTime before showing, GetSelectedTime after OK.
class TimePickerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TimePickerDialog(QWidget *parent = nullptr);

    QLabel *lblInstruction = nullptr;
    QTimeEdit *RzTimePicker1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void SetInitialTime(const QTime &time);
    QTime GetSelectedTime() const;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace zqx
