#pragma once
#include <QString>

namespace zqx {

class DataModule;
class Dataset;
class PolicyDataRules;

// The rules of the policies' child datasets: new rows linked to their
// policy, values filled or normalised before a save, the vehicle rules and
// history, the display of phone and tax numbers, the unique certificate
// holder names, the saving of every pending edit, and the placeholder policy
// made when the user starts on a child first.
class PolicyChildRules
{
public:
    PolicyChildRules(DataModule &dm, PolicyDataRules &rules);
    void install();

    // Posts every policy and child dataset being edited or inserted; the
    // first failure stops and shows "Your changes were not automatically
    // saved.". False when something was left unsaved.
    bool SaveTheChildren();
    // Makes a prospect policy with a temporary number when `policy` has no
    // row and none is being entered (with the status-bar hint).
    void HandleMissingParentForField(Dataset &policy);
    // Posts a pending policy; else makes the placeholder policy as above and
    // then, when `child` is given and empty, starts a new child row.
    void HandleMissingParentPolicy(Dataset &policy, Dataset *child);
    // Whether another CERTHOLDERS row (not `exceptKey`) has this name, in
    // any letter case.
    bool CertHolderCompanyExists(const QString &name, qint64 exceptKey) const;

    // The tax number as shown: "12-3456789" for nine characters without a
    // hyphen; anything else as stored.
    static QString FeinDisplay(const QString &stored);

private:
    void vehicleBeforePost(Dataset &ds);
    void vehicleAfterPost(Dataset &ds);
    void vehicleBeforeDelete(Dataset &ds);
    void createPlaceholder(Dataset &policy);

    DataModule &m_dm;
    PolicyDataRules &m_rules;
};

} // namespace zqx
