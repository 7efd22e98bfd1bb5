#pragma once
#include "policies/ui/PolicyScreen.h"

class QPushButton;

namespace zqx {

// The life screen: the insured picked from the account's members fills age,
// first and last name.
class LifeScreen : public PolicyScreen
{
    Q_OBJECT
public:
    explicit LifeScreen(DataModule &dm, QWidget *parent = nullptr);
    // The insured box's list closed on the entry at `index` (-1: none).
    void insuredPicked(int index);
};

// The health screen: covered members, the plan, and the premium tax credit
// that moves the premium to the carrier premium.
class HealthScreen : public PolicyScreen
{
    Q_OBJECT
public:
    explicit HealthScreen(DataModule &dm, QWidget *parent = nullptr);
    void cxdbchckbxAPTCClick();
    void aptcAmountExit();
    void btnAddMembersClick();
    void btnAPTCinfoClick();
    void cboCarrierDblClick();
    // Enables the credit boxes or the premium by "Has APTC".
    void applyAptcState();
    QPushButton *btnAddMembers = nullptr;

protected:
    void lineActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The financial screen: contract numbers, the client and the product; its
// dates take today on a double-click.
class FinancialScreen : public PolicyScreen
{
    Q_OBJECT
public:
    explicit FinancialScreen(DataModule &dm, QWidget *parent = nullptr);

protected:
    bool dateDoubleClicked(const QString &column) override;
};

// The umbrella screen: certificate holders with their list print, carrier
// remarks.
class UmbrellaScreen : public PolicyScreen
{
    Q_OBJECT
public:
    explicit UmbrellaScreen(DataModule &dm, QWidget *parent = nullptr);
    void printCertificateHolders();
};

// The screen of a line: its own class where it has one, else the pattern.
PolicyScreen *CreatePolicyScreen(DataModule &dm, PolicyType line, QWidget *parent = nullptr);

} // namespace zqx
