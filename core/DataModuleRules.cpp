// The data module's datasets get their rules, which live in classes by
// subject.
#include "DataModule.h"

#include "core/AccountRules.h"
#include "core/CarrierRules.h"
#include "core/ActivityLogRules.h"
#include "core/Dataset.h"
#include "core/EmailFileRules.h"
#include "core/ListRules.h"
#include "core/MemberRules.h"
#include "core/TaskRules.h"

namespace zqx {

// Each rule object is given this data module before any install call runs. setAccountView and the
// forwarding methods below use m_accountRules and m_memberRules without a null check, so wireRules
// must run first.
void TDM::wireRules()
{
    m_accountRules = std::make_unique<AccountRules>(*this);
    m_memberRules = std::make_unique<MemberRules>(*this);
    m_listRules = std::make_unique<ListRules>(*this);
    m_taskRules = std::make_unique<TaskRules>(*this);
    m_accountRules->install();
    m_memberRules->install();
    m_listRules->install();
    m_taskRules->install();
    ActivityLogRules::install(*this);
    EmailFileRules::install(*this);
    carriers::InstallCarrierFieldRules(*this);
}

void TDM::setAccountView(AccountView *view)
{
    // The account rules and the member rules both get the same view.
    m_accountRules->setView(view);
    m_memberRules->setView(view);
}

void TDM::ProcessUserHistoryEvent(const QString &eventGroup, const QString &text)
{
    m_accountRules->ProcessUserHistoryEvent(eventGroup, text);
}

void TDM::qHHChildNewRecord(Dataset *dataset)
{
    // A null dataset is ignored; otherwise it goes to the account rules by reference.
    if (dataset)
        m_accountRules->qHHChildNewRecord(*dataset);
}

void TDM::UpdateNavPostButton()
{
    m_accountRules->UpdateNavPostButton();
}

} // namespace zqx
