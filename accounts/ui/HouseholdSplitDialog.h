#pragma once
#include "accounts/HouseholdSplit.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "Split Households": the user checks the members who move out and types
// their new residence; OK makes the new account and moves them there (the
// rules in HouseholdSplit), shows what was moved, and puts the account list
// on the new account. A refused check or a failed split keeps the dialog open
// with what was typed.
class HouseholdSplitDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HouseholdSplitDialog(DataModule &dm, QWidget *parent = nullptr);

    QListWidget *MemberList = nullptr;
    QLineEdit *FirstName = nullptr;
    QLineEdit *LastName = nullptr;
    QLineEdit *Address1 = nullptr;
    QLineEdit *Address2 = nullptr;
    QLineEdit *City = nullptr;
    QLineEdit *St = nullptr;
    QLineEdit *ZipCode = nullptr;
    QLineEdit *Phone = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The new account's key once the split is done; 0 before.
    qint64 newAccountKey() const { return m_newAccount; }

    // Copies the selected member's names into the new residence's names.
    void prefillSelectedMember();
    // Leaving "Zip:": city and state from the zip list.
    void ZipCodeExit();
    // "&OK".
    void btnOKClick();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    HouseholdSplit::Request request() const;
    void refreshAfterSplit();

    DataModule &m_dm;
    QList<HouseholdSplit::Member> m_members;
    qint64 m_sourceAccount = 0;
    qint64 m_newAccount = 0;
};

// The main window's "Split Household": the dialog for the current account,
// and the audit row "Split Household." (group "Tools") once a split is done.
void SplitHouseholdCommand(DataModule &dm, QWidget *parent);

} // namespace zqx::accounts
