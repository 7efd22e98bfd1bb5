#pragma once
#include "accounting/ReceivablesReconciliation.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace zqx {

class Dataset;
class DatasetModel;

// "ACCOUNTS  RECEIVABLE": the receivables of the last months in one of three
// views, the balance of the selected receivable, and the posting of a
// carrier's payment or chargeback against it.
class ReceivablesReconciliationWindow : public QDialog
{
    Q_OBJECT
public:
    // `mode` is the agency's period setting (0..5) the rows are loaded for;
    // `statusMode` the one read for the status bar when the window is shown.
    ReceivablesReconciliationWindow(const QString &connectionName, const QDate &today, int mode, int statusMode,
                                    QWidget *parent = nullptr);
    ~ReceivablesReconciliationWindow() override;

    ReconciliationView view() const;
    void setView(ReconciliationView view); // loads
    bool load();                           // false when it failed (the user was told)
    Dataset &rows() const { return *m_rows; }
    void selectRow(int row);
    void showBalance();
    bool postPayment();                    // false when nothing was posted
    QString reportHtml();
    void print();

    QString balanceCaption() const;
    QString balanceText() const;
    QString bottomText() const;
    bool warningShown() const;

private:
    void clearEntry();

    QString m_connection;
    QDate m_today;
    int m_mode;
    std::unique_ptr<Dataset> m_rows;
    DatasetModel *m_model = nullptr;
    QButtonGroup *m_views;
    QTableView *m_grid;
    QLabel *m_caption;
    QLabel *m_balance;
    QLabel *m_notes;
    QLabel *m_warning;
    QLabel *m_bottom;
    QLineEdit *m_amount;
    QLineEdit *m_bank;
    QLineEdit *m_checkNo;
    QDateEdit *m_checkDate;
    QPlainTextEdit *m_comment;
    QPushButton *m_post;
    QPushButton *m_saveCommission;
    QStatusBar *m_status;
};

} // namespace zqx
