/*
 * Implements the reference-list operations behind the auto screen on the shared DataModule
 * datasets: qVeh and qAuto for the current policy and vehicle, qModels and qMakes for the
 * drop-downs, qMakeModel4Editing for the make and model editor, and a separately created
 * AUTODEFAULTS dataset for editing profiles. Both methods that write vehicle fields first call
 * editOrInsertVehicle, so qVeh is in edit or insert when its fields are set. An editor session is
 * open, then locate, then close; closing posts any pending change and refreshes the drop-down
 * datasets so they show the edits.
 */
#include "policies/AutoReferenceLists.h"

#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/SilentAbort.h"

namespace zqx {

namespace {

bool editing(const Dataset &ds)
{
    // Edit and Insert both count as pending changes, so a freshly appended row is treated the same
    // as an edited one.
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

} // namespace

AutoReferenceLists::AutoReferenceLists(DataModule &dm)
    : m_dm(dm)
{
}

void AutoReferenceLists::editOrInsertVehicle()
{
    Dataset &veh = *m_dm.qVeh;
    if (!veh.isActive())
        veh.open();
    // A row already in edit or insert is left alone so its pending field changes stay. Otherwise
    // an empty dataset gets a new row and a non-empty one puts its current row into edit.
    if (editing(veh))
        return;
    if (veh.isEmpty())
        veh.append();
    else
        veh.edit();
}

void AutoReferenceLists::makeChosen(const QString &make)
{
    editOrInsertVehicle();
    Dataset &veh = *m_dm.qVeh;
    veh.field(QStringLiteral("VEHMAKE")).setAsString(make);
    // The model is cleared whenever the make changes, so the vehicle never keeps a model chosen
    // under the previous make.
    veh.field(QStringLiteral("VEHMODEL")).clear();
}

void AutoReferenceLists::modelsFor(const QString &makeText)
{
    Dataset &models = *m_dm.qModels;
    // The parameter is set before opening or refreshing so the query runs with the new make.
    models.setParam(QStringLiteral("VEHMAKE"), makeText);
    if (models.isActive())
        models.refresh();
    else
        models.open();
}

bool AutoReferenceLists::openMakeModelList()
{
    // Any std::exception from open or refresh is reported to the user and turned into false.
    try {
        Dataset &list = *m_dm.qMakeModel4Editing;
        if (list.isActive())
            list.refresh();
        else
            list.open();
        return true;
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Could not open Make/Model list."), mtError);
        return false;
    }
}

bool AutoReferenceLists::locateMake(const QString &make)
{
    // Matching ignores case and accepts a prefix, so "fo" finds the first make starting with those
    // letters.
    return m_dm.qMakeModel4Editing->locate(QStringLiteral("MAKE"), make,
                                           Dataset::CaseInsensitive | Dataset::PartialKey);
}

bool AutoReferenceLists::locateMakeModel(const QString &make, const QString &model)
{
    // "MAKE;MODEL" names two key fields, matched in order against the two values, each by
    // case-insensitive prefix.
    return m_dm.qMakeModel4Editing->locate(QStringLiteral("MAKE;MODEL"), QVariantList{make, model},
                                           Dataset::CaseInsensitive | Dataset::PartialKey);
}

void AutoReferenceLists::closeMakeModelList()
{
    Dataset &list = *m_dm.qMakeModel4Editing;
    // When posting fails, the row is cancelled so the dataset leaves edit mode. A failure of
    // cancel itself is ignored.
    try {
        if (editing(list))
            list.post();
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Changes might not have been saved."), mtError);
        try {
            list.cancel();
        } catch (const std::exception &) {
        }
    }
    // The drop-downs show the changes from now on.
    for (Dataset *ds : {m_dm.qModels, m_dm.qMakes}) {
        // Each refresh error is swallowed separately, so one failing list does not keep the other
        // from refreshing.
        try {
            if (ds->isActive())
                ds->refresh();
        } catch (const std::exception &) {
        }
    }
}

const QList<QPair<QString, QString>> &AutoReferenceLists::profileColumns()
{
    // Nine pairs keep the same column name; only TOW maps to TOWING and RENT maps to RENTAL_CAR.
    static const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("BI"), QStringLiteral("BI")},     {QStringLiteral("PD"), QStringLiteral("PD")},
        {QStringLiteral("UM"), QStringLiteral("UM")},     {QStringLiteral("UIM"), QStringLiteral("UIM")},
        {QStringLiteral("UMPD"), QStringLiteral("UMPD")}, {QStringLiteral("COMP"), QStringLiteral("COMP")},
        {QStringLiteral("COLL"), QStringLiteral("COLL")}, {QStringLiteral("MED"), QStringLiteral("MED")},
        {QStringLiteral("PIP"), QStringLiteral("PIP")},   {QStringLiteral("TOW"), QStringLiteral("TOWING")},
        {QStringLiteral("RENT"), QStringLiteral("RENTAL_CAR")},
    };
    return columns;
}

QString AutoReferenceLists::profileLookupSql()
{
    // After NAME, the selected columns are the profile columns in the same order as
    // profileColumns.
    return QStringLiteral("SELECT NAME, BI, PD, UM, UIM, UMPD, COMP, COLL, MED, PIP, TOW, RENT FROM AUTODEFAULTS "
                          "ORDER BY UPPER(NAME)");
}

void AutoReferenceLists::applyCoverageProfile(const QVariantMap &profile)
{
    Dataset &autos = *m_dm.qAuto;
    if (!autos.isActive())
        autos.open();
    // A policy is appended and posted only when no auto row exists and none is pending, so the
    // vehicle has a policy to belong to.
    if (!editing(autos) && autos.isEmpty()) {
        // The vehicle needs a policy to belong to: an empty one with the
        // new-policy defaults.
        autos.append();
        // Only SilentAbort is caught and treated as saved; any other exception from post leaves
        // this method before the vehicle is touched.
        try {
            autos.post();
        } catch (const SilentAbort &) {
            // Saved under a temporary number: the policy exists.
        }
    }
    editOrInsertVehicle();
    Dataset &veh = *m_dm.qVeh;
    for (const auto &[from, to] : profileColumns()) {
        QVariant value;
        // Keys are matched case-insensitively; if several keys differ only in case, the last one
        // in map order wins. A missing or null value clears the vehicle column, so the whole
        // profile replaces the vehicle's limits.
        for (auto it = profile.cbegin(); it != profile.cend(); ++it)
            if (it.key().compare(from, Qt::CaseInsensitive) == 0)
                value = it.value();
        if (value.isNull())
            veh.field(to).clear();
        else
            veh.field(to).setAsString(value.toString());
    }
}

bool AutoReferenceLists::mayEditCoverageProfiles()
{
    // Global admins pass without a message. Everyone else sees the permission notice and gets
    // false.
    if (grUser.bGlobalAdmin)
        return true;
    ZQXTaskDlg(QStringLiteral("Your office administrator did not give you permission to do this. \r"
                              "If you need to use this feature, please contact your Office Manager \r"
                              "or the Agency Owner. This permission is defined by them and not ZQX."),
               mtInformation, tcbOk, QString(), QStringLiteral("Permission Denied"));
    return false;
}

std::unique_ptr<Dataset> AutoReferenceLists::openCoverageProfiles()
{
    // The caller owns the dataset through unique_ptr. Posts go to AUTODEFAULTS, and new keys come
    // from the named generator.
    auto profiles = std::make_unique<Dataset>(m_dm.IBCConnection1);
    profiles->setSql(QStringLiteral("SELECT * FROM AUTODEFAULTS ORDER BY UPPER(NAME)"));
    profiles->setUpdatingTable(QStringLiteral("AUTODEFAULTS"));
    profiles->setKeyGenerator(QStringLiteral("GEN_AUTODEFAULTS_ID"));
    profiles->open();
    return profiles;
}

void AutoReferenceLists::finishCoverageProfiles(Dataset &profiles)
{
    try {
        if (editing(profiles))
            profiles.post();
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Changes might not have been saved."), mtError);
    }
    // The audit row is written whether or not the post succeeded. The list is then closed and its
    // SQL cleared.
    LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edit"),
                   QStringLiteral("Auto default coverages."), 0);
    profiles.close();
    profiles.setSql(QString());
}

} // namespace zqx
