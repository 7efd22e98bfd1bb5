#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zqx {
class DataBinder;
class DatasetModel;
class DatasetNavigator;
class DataModule;

namespace accounts {

// The account screen's "Prem. Finance" tab: the account's premium-finance
// account (the data module's qPremFin) with its navigator and fields, the
// annual premium computed from the financed policies, and the financed
// policies (qPremFinPols) with their own grid, navigator and "add from the
// policy list" button.
//
// The financed policies' grid, navigator and add button are enabled exactly
// when the account has a premium-finance account: decided when the screen is
// shown, after every post of one and whenever the account's premium-finance
// rows are read again (moving to another account).
class PremFinanceTab : public QWidget
{
    Q_OBJECT
public:
    explicit PremFinanceTab(DataModule &dm, QWidget *parent = nullptr);
    ~PremFinanceTab() override;

    QTableView *policiesView() const { return grdPolsFinanced; }
    DatasetModel *policiesModel() const { return m_policiesModel; }
    QPushButton *addPolicyButton() const { return btnAddPolicy; }
    QPushButton *computeButton() const { return cmdComputePremium; }

    // The financed policies' controls on exactly when the account has a
    // premium-finance account.
    void EnablePremFinGrid();

    void cmdComputePremiumClick();
    void btnAddPolicyClick();
    // The finance companies of the lookup (read again), for the company drop-down.
    void fillCompanies();

private:
    class Follower;

    DataModule &m_dm;
    DataBinder *m_binder = nullptr;
    std::unique_ptr<Follower> m_follower;
    QPointer<QObject> m_financeAlive; // the data module may go first at the program's end
    std::shared_ptr<PremFinanceTab *> m_self; // the post hook's way back, cleared on destruction
    QComboBox *cboFinCompany = nullptr;
    QComboBox *cboPayMode = nullptr;
    QComboBox *cboPayDay = nullptr;
    QPushButton *cmdComputePremium = nullptr;
    QTableView *grdPolsFinanced = nullptr;
    DatasetModel *m_policiesModel = nullptr;
    DatasetNavigator *dbNavPremFinAccounts = nullptr;
    DatasetNavigator *cxDBNavigator1 = nullptr;
    QPushButton *btnAddPolicy = nullptr;
};

} // namespace accounts
} // namespace zqx
