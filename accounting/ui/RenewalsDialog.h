#pragma once
#include "accounting/DailyMaintenance.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zqx {

// "Automatic Data Maintenance": shows the computer's date, and on the user's
// word runs the daily maintenance with its progress, then closes by itself
// 20 seconds after the run unless closed first.
class RenewalsDialog : public QDialog
{
    Q_OBJECT
public:
    RenewalsDialog(const QString &connectionName, const QDate &today, QWidget *parent = nullptr);

    // The user chose "Don't Renew": the program is to end now.
    bool stopRequested() const { return m_stop; }
    const MaintenanceReport &report() const { return m_report; }

    void renew();     // "&Renew Policies"
    void dontRenew(); // "Don't Renew"

private:
    void showMoreInfo();

    QString m_connection;
    QDate m_today;
    bool m_stop = false;
    MaintenanceReport m_report;
    QLabel *m_caution;
    QLabel *m_date;
    QPlainTextEdit *m_progress;
    QProgressBar *m_bar;
    QPushButton *m_close;
    QPushButton *m_stopButton;
    QPushButton *m_renew;
    QPushButton *m_info;
    QTimer *m_closeTimer;
};

} // namespace zqx
