#pragma once
#include "correspondence/Appointment.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// "Outlook Appointment": the person, date, time and place of an appointment of
// 30 minutes with the current account; OK hands it to the desktop's calendar.
namespace zqx::correspondence::ui {

class AppointmentDialog : public QDialog
{
    Q_OBJECT
public:
    AppointmentDialog(const AppointmentAccount &account, const QString &productTitle, const QString &producerName,
                      QWidget *parent = nullptr);

    QLineEdit *edWith = nullptr;
    QDateEdit *dtpDate = nullptr;
    QTimeEdit *dtpTime = nullptr;
    QPushButton *cmdLocation = nullptr;
    QLineEdit *edLocation = nullptr;

    // The appointment the fields describe now.
    Appointment appointment() const;

    void cmdLocationClick();
    void edLocationExit();

private:
    void SetCmdLocationCaption();
    void okClick();

    AppointmentAccount m_account;
    QString m_productTitle;
    QString m_producerName;
};

} // namespace zqx::correspondence::ui
