/*
 * Gathers the account, member and task rule objects into one rule set that a data module owns.
 * install builds and binds them, adds the activity-log and e-mail-file rules, and then hands the
 * set to the module. Later callers reach the set through of(), which throws an Error when the
 * module never received it. The free functions are shorthands that all go through of().
 */
#include "accounts/AccountDataRules.h"

#include "accounts/AccountRules.h"
#include "accounts/ActivityLogRules.h"
#include "accounts/EmailFileRules.h"
#include "accounts/MemberRules.h"
#include "accounts/TaskRules.h"
#include "core/app/Errors.h"

namespace zqx {

AccountDataRules::AccountDataRules(DataModule &dm)
    : m_accountRules(std::make_unique<AccountRules>(dm))
    , m_memberRules(std::make_unique<MemberRules>(dm))
    , m_taskRules(std::make_unique<TaskRules>(dm))
{
}

AccountDataRules::~AccountDataRules() = default;

void AccountDataRules::install(DataModule &dm)
{
    // The set is built before anything is installed, so each member object exists when its install
    // binds it to the module's datasets.
    auto rules = std::make_unique<AccountDataRules>(dm);
    rules->m_accountRules->install();
    rules->m_memberRules->install();
    rules->m_taskRules->install();
    // These two install straight onto the module and keep no object in this set.
    ActivityLogRules::install(dm);
    EmailFileRules::install(dm);
    // Ownership passes to the module last, after every rule is bound.
    dm.adoptRuleSet(std::move(rules));
}

AccountDataRules &AccountDataRules::of(const DataModule &dm)
{
    AccountDataRules *rules = dm.ruleSet<AccountDataRules>();
    // Only a data module made before the registration could lack them.
    if (!rules)
        throw Error(QStringLiteral("The account rules are not installed on this data module."));
    return *rules;
}

// Only the account and member rules receive the view; the task rules never get it.
void AccountDataRules::setAccountView(AccountView *view)
{
    m_accountRules->setView(view);
    m_memberRules->setView(view);
}

AccountRules &accountRules(const DataModule &dm) { return AccountDataRules::of(dm).accountRules(); }
MemberRules &memberRules(const DataModule &dm) { return AccountDataRules::of(dm).memberRules(); }
TaskRules &taskRules(const DataModule &dm) { return AccountDataRules::of(dm).taskRules(); }

void setAccountView(DataModule &dm, AccountView *view)
{
    AccountDataRules::of(dm).setAccountView(view);
}

void ProcessUserHistoryEvent(const DataModule &dm, const QString &eventGroup, const QString &text)
{
    accountRules(dm).ProcessUserHistoryEvent(eventGroup, text);
}

void qHHChildNewRecord(const DataModule &dm, Dataset *dataset)
{
    // A null dataset is ignored and needs no installed rules.
    if (dataset)
        accountRules(dm).qHHChildNewRecord(*dataset);
}

void UpdateNavPostButton(const DataModule &dm)
{
    accountRules(dm).UpdateNavPostButton();
}

} // namespace zqx
