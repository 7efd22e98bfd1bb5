// The data module's datasets get their rules, which live in classes by
// subject in the subsystems' folders.
#include "core/data/DataModule.h"

#include "core/data/Dataset.h"
#include "core/data/ListRules.h"

#include <algorithm>
#include <vector>

namespace zqx {

namespace {

// Pairs a rule installer with its sort key; wireRules calls the installers in ascending order.
struct Installer
{
    DataModuleRuleInstaller install;
    int order;
};

// The list is a function-local static, so it is built on first use, even when registration happens
// during another file's static initialisation.
std::vector<Installer> &installers()
{
    static std::vector<Installer> list;
    return list;
}

} // namespace

void DataModule::registerRuleInstaller(DataModuleRuleInstaller installer, int order)
{
    // A repeated installer is ignored and keeps its first order. The stable sort keeps the
    // registration order among equal keys: A(5), B(1), C(5) run as B, A, C.
    auto &list = installers();
    for (const Installer &i : list)
        if (i.install == installer)
            return;
    list.push_back({installer, order});
    std::stable_sort(list.begin(), list.end(), [](const Installer &a, const Installer &b) { return a.order < b.order; });
}

void DataModule::adoptRuleSet(std::unique_ptr<DataModuleRuleSet> rules)
{
    m_ruleSets.push_back(std::move(rules));
}

void DataModule::wireRules()
{
    // The list rules are always installed first, before any registered installer.
    m_listRules = std::make_unique<ListRules>(*this);
    m_listRules->install();
    for (const Installer &i : installers())
        i.install(*this);
}

} // namespace zqx
