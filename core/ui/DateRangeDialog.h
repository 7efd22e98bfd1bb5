#pragma once
#include <QDate>
#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace zqx {

// The reporting-period picker. The ending always follows the beginning (one
// month on, less a day); the shortcuts Today, This Month, Next Month and Last
// Month set the beginning and exclude each other, and clearing a shortcut
// puts back the dates from before it was ticked. On closing, by OK or Cancel,
// MinDate and MaxDate hold the beginning and the ending.
class DateRangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DateRangeDialog(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QDateEdit *BeginningDate = nullptr;
    QDateEdit *EndingDate = nullptr;
    QCheckBox *ckToday = nullptr;
    QCheckBox *ckLastMonth = nullptr;
    QCheckBox *ckThisMonth = nullptr;
    QCheckBox *ckNextMonth = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    QDate saveBeginningDate;
    QDate saveEndingDate;
    QDateTime MinDate;
    QDateTime MaxDate;

    // The day the dialog counts from; the current date unless set (tests).
    void setToday(const QDate &today) { m_today = today; }
    QDate today() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void beginningChanged(const QDate &date);
    void endingChanged(const QDate &date);
    void shortcutClicked(QCheckBox *box, bool checked);
    void beginningLeft();

    QDate m_today;
};

} // namespace zqx
