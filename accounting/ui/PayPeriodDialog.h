#pragma once
#include "accounting/PayPeriods.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace zqx {

// "Pay Period Utility": prepares the year's pay periods for a payday
// schedule and a start date, and saves them (numbered from 1) on "SAVE".
class PayPeriodDialog : public QDialog
{
    Q_OBJECT
public:
    PayPeriodDialog(const QString &connectionName, const QDate &today, QWidget *parent = nullptr);

    PaySchedule schedule() const;
    void setSchedule(PaySchedule schedule);
    void setStartDate(const QDate &date);
    bool isChanged() const { return m_changed; }
    int savedCount() const; // the grid's saved rows (its last row is blank)
    bool save(); // false when nothing was saved (the user was told why)
    // Saves the grid row's own edit (or appends it, on the last, blank row);
    // false when it was refused and the row shows what is saved again.
    bool saveGridRow(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void prepare();
    void showSaved();
    void addBlankRow();
    void setChanged(bool changed);

    QString m_connection;
    bool m_changed = false;
    bool m_loading = true;
    bool m_filling = false;
    QList<PayPeriod> m_prepared;
    QDateEdit *m_start;
    QButtonGroup *m_schedules;
    QTableWidget *m_grid;
    QPushButton *m_save;
    QPushButton *m_exit;
};

} // namespace zqx
