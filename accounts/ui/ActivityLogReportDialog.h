#pragma once
#include "accounts/ActivityLogReport.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zqx {
class RadioGroup;
class DataModule;
}

namespace zqx::accounts {

// "Report Selector": which activity-log entries the report prints. On
// Accepted the data module's qRptActLog holds the chosen statement (closed)
// and pageBreakOnAccount() the layout; the opener prints. "This Account
// Only" hands over to viewCurrentAccountLog and closes with Rejected.
class ActivityLogReportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ActivityLogReportDialog(DataModule &dm, QWidget *parent = nullptr);
    ~ActivityLogReportDialog() override;

    RadioGroup *rgCriteria = nullptr;
    RadioGroup *rgReportLayout = nullptr;
    RadioGroup *rgSortOrder = nullptr;
    QLabel *lblFrom = nullptr;
    QDateEdit *dtpFrom = nullptr;
    QLabel *lblTo = nullptr;
    QDateEdit *dtpTo = nullptr;
    QLabel *lblPhrase = nullptr;
    QLineEdit *edPhrase = nullptr;
    QLabel *lblUserName = nullptr;
    QComboBox *cboUserName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // Prints the current account's log at once (the main window's "View
    // Activity Logs"); set by the opener.
    std::function<void()> viewCurrentAccountLog;

    bool pageBreakOnAccount() const;
    // The choice as the controls hold it.
    LogReportChoice choice() const;

    // Shows the inputs of the chosen criterion only.
    void rgCriteriaClick();
    void btnOKClick();

private:
    DataModule &m_dm;
};

// The Reports menu's "Activity Log": asks for the choice, then prints the
// report through ActivityLogReport::Print and writes the audit row.
void RunActivityLogReportSelector(DataModule &dm, QWidget *parent, const std::function<void()> &viewCurrentAccountLog);

} // namespace zqx::accounts
