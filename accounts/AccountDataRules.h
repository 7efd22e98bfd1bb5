#pragma once
#include "core/data/DataModule.h"

#include <QString>

#include <memory>

namespace zqx {

class AccountRules;
class AccountView;
class Dataset;
class MemberRules;
class TaskRules;

// The account subsystem's rules on the data module's datasets: the account
// (qHousehold), its members, tasks, activity log and stored e-mails. They
// are put on every data module of a program that links this library, and
// reached again through the functions below.
class AccountDataRules : public DataModuleRuleSet
{
public:
    explicit AccountDataRules(DataModule &dm);
    ~AccountDataRules() override;

    // Builds the rules, binds them to `dm`'s datasets and hands them to it.
    static void install(DataModule &dm);
    // The rules of `dm`; they exist once this library is linked.
    static AccountDataRules &of(const DataModule &dm);

    AccountRules &accountRules() const { return *m_accountRules; }
    MemberRules &memberRules() const { return *m_memberRules; }
    TaskRules &taskRules() const { return *m_taskRules; }

    // The main window and account screen as the rules see them; null (the
    // default) when there is none. Not owned.
    void setAccountView(AccountView *view);

private:
    std::unique_ptr<AccountRules> m_accountRules;
    std::unique_ptr<MemberRules> m_memberRules;
    std::unique_ptr<TaskRules> m_taskRules;
};

// Shorthands for the rules of a data module.
AccountRules &accountRules(const DataModule &dm);
MemberRules &memberRules(const DataModule &dm);
TaskRules &taskRules(const DataModule &dm);
void setAccountView(DataModule &dm, AccountView *view);
// The account-labelled user-history row the policy rules write.
void ProcessUserHistoryEvent(const DataModule &dm, const QString &eventGroup, const QString &text);
// New-row rule of the account's details.
void qHHChildNewRecord(const DataModule &dm, Dataset *dataset);
// The save button of the main window.
void UpdateNavPostButton(const DataModule &dm);

} // namespace zqx
