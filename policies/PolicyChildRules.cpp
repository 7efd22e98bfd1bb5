/*
 * Installs the event handlers of the DataModule's policy child datasets and provides helpers that
 * save pending edits and supply a parent policy row. install() sets new-record defaults and delete
 * guards on fee rows, prepends before-post rules that copy the current policy's PK_ID into each
 * child's FK_ID, and wires vehicle, holder, FEIN, driver and certificate holder field rules. The
 * vehicle handlers read and reset the change flags that PolicyDataRules keeps in m_rules.autoFlags
 * and call back through m_rules.hooks(). Before-post handlers already installed when install()
 * runs end up after these rules.
 */
#include "policies/PolicyChildRules.h"
#include "policies/BuildingInfo.h"

#include "accounting/FeePosting.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "policies/PolicyDataRules.h"
#include "policies/PolicyNumbers.h"

namespace zqx {

namespace {

// Empty text when the dataset has no such column, so rules also work on datasets lacking it.
QString text(const Dataset &ds, const char *name)
{
    const DatasetField *f = ds.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// True only for an open dataset in Edit or Insert; a null pointer gives false, so callers can pass
// datasets that were not created.
bool editing(const Dataset *ds)
{
    return ds && ds->isActive()
           && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert);
}

void setIfPresent(Dataset &ds, const char *name, const QVariant &value)
{
    // A column missing from the dataset is skipped without error.
    if (DatasetField *f = ds.findField(QLatin1String(name)))
        f->setValue(value);
}

// Runs `rule` before the handler a rule installed earlier (the stamp stays last).
void prependBeforePost(Dataset *ds, std::function<void(Dataset &)> rule)
{
    if (!ds)
        return;
    // The previous handler is moved out and captured by value, so each call nests it; of two
    // prepends on one dataset, the later one runs first.
    auto later = std::move(ds->events.beforePost);
    ds->events.beforePost = [rule = std::move(rule), later](Dataset &d) {
        rule(d);
        if (later)
            later(d);
    };
}

qint64 keyOf(const Dataset *policy)
{
    // Zero when there is no policy or it is closed or empty, which callers treat as no key to
    // copy.
    return policy && policy->isActive() && !policy->isEmpty() ? policy->field(QStringLiteral("PK_ID")).asInteger() : 0;
}

} // namespace

PolicyChildRules::PolicyChildRules(DataModule &dm, PolicyDataRules &rules)
    : m_dm(dm), m_rules(rules)
{
}

void PolicyChildRules::install()
{
    DataModule &dm = m_dm;
    InstallBuildingInfoRules(dm);
    // The fee rows start unposted and dated; the remark and holder rows
    // need nothing beyond the link their master gives them.
    for (const PolicyLine &line : policyLines()) {
        // Each policy line names its fee dataset as a member pointer; lines whose fee dataset was
        // not created are skipped.
        Dataset *fees = dm.*line.feeDataset;
        if (!fees)
            continue;
        fees->events.onNewRecord = [](Dataset &ds) {
            setIfPresent(ds, "ENTER_DATE", QDateTime::currentDateTime());
            setIfPresent(ds, "POSTED", QStringLiteral("N"));
        };
        // A posted fee is in the reconciliation data and the receivables:
        // deleting it needs the user's yes.
        fees->events.beforeDelete = [](Dataset &ds) {
            // A true result from DeleteFeeWarning on the POSTED value cancels the delete through
            // SilentAbort, with no error message.
            if (DeleteFeeWarning(text(ds, "POSTED")))
                throw SilentAbort();
        };
    }
    if (dm.qCDrv)
        dm.qCDrv->events.onNewRecord = [](Dataset &ds) { setIfPresent(ds, "ACTIVE_DRIVER", QStringLiteral("Y")); };

    // Child rows always carry their policy's key, whatever moved meanwhile.
    const auto linkTo = [&dm](Dataset *DataModule::*policy) {
        // The member pointer is resolved at post time, so the policy's current row is used rather
        // than the one current at install; with no key, FK_ID is left as is.
        return [&dm, policy](Dataset &ds) {
            if (const qint64 key = keyOf(dm.*policy))
                setIfPresent(ds, "FK_ID", key);
        };
    };
    prependBeforePost(dm.qAend, linkTo(&DataModule::qAuto));
    prependBeforePost(dm.qAHoldr, linkTo(&DataModule::qAuto));
    prependBeforePost(dm.qBHoldr, linkTo(&DataModule::qBoat));
    prependBeforePost(dm.qCHoldr, linkTo(&DataModule::qComm));
    prependBeforePost(dm.qFHoldr, linkTo(&DataModule::qFire));
    prependBeforePost(dm.qUHoldr, linkTo(&DataModule::qUmb));
    prependBeforePost(dm.qWHoldr, linkTo(&DataModule::qWC));
    for (Dataset *ds : {dm.qCend, dm.qCLoc, dm.qCequip, dm.qCondo, dm.qCDrv})
        prependBeforePost(ds, linkTo(&DataModule::qComm));
    // Commercial vehicles also take the policy number of the current commercial policy.
    prependBeforePost(dm.qCveh, [&dm](Dataset &ds) {
        if (const qint64 key = keyOf(dm.qComm)) {
            setIfPresent(ds, "FK_ID", key);
            setIfPresent(ds, "POLNUM", dm.qComm->field(QStringLiteral("POLNUM")).asString());
        }
    });
    prependBeforePost(dm.qWLocs, linkTo(&DataModule::qWC));
    // Before a qWC_CL row posts, a pending edit or insert of qWC is posted, so the policy row is
    // saved before its child.
    prependBeforePost(dm.qWC_CL, [&dm](Dataset &) {
        if (editing(dm.qWC))
            dm.qWC->post();
    });

    prependBeforePost(dm.qVeh, [this](Dataset &ds) { vehicleBeforePost(ds); });
    if (dm.qVeh) {
        dm.qVeh->events.afterPost = [this](Dataset &ds) { vehicleAfterPost(ds); };
        dm.qVeh->events.beforeDelete = [this](Dataset &ds) { vehicleBeforeDelete(ds); };
    }
    if (dm.qAend)
        dm.qAend->events.afterPost = [this](Dataset &) {
            // Logs only when PolicyDataRules set endorsementChanged and a producer code exists;
            // the flag is not reset here.
            if (!m_rules.autoFlags.endorsementChanged || grUser.ProducerCode.trimmed().isEmpty())
                return;
            LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Auto Endorsement"),
                           QStringLiteral("Pol: ") + text(*m_dm.qAuto, "POLNUM") + QStringLiteral(" changed."),
                           Session.CurrentAccountID);
        };

    for (Dataset *ds : {dm.qAHoldr, dm.qBHoldr, dm.qCHoldr, dm.qFHoldr, dm.qUHoldr, dm.qWHoldr})
        if (ds)
            installPhoneNumberDisplay(*ds, {QStringLiteral("PHONE"), QStringLiteral("FAX")});
    for (Dataset *ds : {dm.qComm, dm.qWC}) {
        if (!ds)
            continue;
        installPhoneNumberDisplay(*ds, {QStringLiteral("BUSINESS_PHONE"), QStringLiteral("FAX")});
        FieldEvents &fein = ds->fieldEvents(QStringLiteral("FEIN"));
        // FEINs are stored without dashes: display adds one through FeinDisplay, and typed dashes
        // are removed before storing.
        fein.getText = [](DatasetField &, QString &shown, bool) { shown = FeinDisplay(shown); };
        fein.setText = [](DatasetField &f, const QString &typed) {
            f.setAsString(QString(typed).remove(QLatin1Char('-')));
        };
    }
    if (dm.qCDrv)
        for (const QString &name : {QStringLiteral("STATE"), QStringLiteral("ST_LIC")})
            dm.qCDrv->fieldEvents(name).setText = [](DatasetField &f, const QString &typed) {
                f.setAsString(typed.toUpper());
            };
    if (dm.qCertholders)
        dm.qCertholders->fieldEvents(QStringLiteral("CERTHOLDER")).setText = [this](DatasetField &f,
                                                                                    const QString &typed) {
            // The row's own key is excluded, so re-entering its existing name is not a duplicate;
            // names compare case-insensitively.
            const qint64 key = f.dataset().field(QStringLiteral("PK_ID")).asInteger();
            if (CertHolderCompanyExists(typed, key)) {
                ZQXTaskDlg(QStringLiteral("A Certificate Holder named \"") + typed
                               + QStringLiteral("\" already exists. Please use a different name."),
                           mtError, tcbOk, QStringLiteral("Data input error"),
                           QStringLiteral("Duplicate Certificate Holder"));
                // On a duplicate the typed name is dropped and the field keeps its previous value.
                return;
            }
            f.setAsString(typed);
        };
}

// ---- vehicles

void PolicyChildRules::vehicleBeforePost(Dataset &ds)
{
    // Assigns only when trimming changes the text, so limits that are already trimmed are not
    // written again.
    for (const char *name : {"BI", "UM", "UIM"})
        if (DatasetField *f = ds.findField(QLatin1String(name)); f && !f->isNull() && f->asString() != f->asString().trimmed())
            f->setAsString(f->asString().trimmed());
    // Without a lender name, the lender's id and loan number are cleared too.
    if (text(ds, "LENDER1_NAME").trimmed().isEmpty()) {
        if (DatasetField *f = ds.findField(QStringLiteral("LENDER1_ID")); f && !f->isNull())
            f->clear();
        if (DatasetField *f = ds.findField(QStringLiteral("LENDER1_LOAN_NUMBER")); f && !f->asString().isEmpty())
            f->setAsString(QString());
    }
    if (text(ds, "STATUS").trimmed().isEmpty())
        ds.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("P"));
    // Only when all three are blank do all three become 'Unknown'; if one is filled, the others
    // stay blank.
    if (text(ds, "VEHMAKE").trimmed().isEmpty() && text(ds, "VEHMODEL").trimmed().isEmpty()
        && text(ds, "VIN").trimmed().isEmpty())
        for (const char *name : {"VEHMAKE", "VEHMODEL", "VIN"})
            ds.field(QLatin1String(name)).setAsString(QStringLiteral("Unknown"));
}

void PolicyChildRules::vehicleAfterPost(Dataset &ds)
{
    try {
        if (m_dm.qPolSum && m_dm.qPolSum->isActive())
            m_dm.qPolSum->refresh();
    } catch (const std::exception &) {
        // Read again with the next account move.
    }
    // Each flag is reset once handled, so the next post reports only new changes; the coverage
    // flag is reset even when no producer code allows logging.
    AutoChangeFlags &flags = m_rules.autoFlags;
    const QString vehicle = text(ds, "CARYEAR") + QLatin1Char(' ') + text(ds, "VEHMAKE") + QLatin1Char(' ')
                            + text(ds, "VEHMODEL");
    if (flags.coverageChanged) {
        if (!grUser.ProducerCode.trimmed().isEmpty())
            LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Vehicle info changed"),
                           QStringLiteral("Pol: ") + text(*m_dm.qAuto, "POLNUM")
                               + QStringLiteral(" - coverage or other info for ") + vehicle,
                           Session.CurrentAccountID);
        flags.coverageChanged = false;
    }
    if (flags.vehicleStatusChanged) {
        ProcessPolicyHistoryEvent(m_dm, QStringLiteral("Veh. Status Changed"),
                                  vehicle + QStringLiteral(" Status changed to ") + text(ds, "STATUS"));
        flags.vehicleStatusChanged = false;
    }
    if (flags.vehiclePremiumChanged) {
        ProcessPolicyHistoryEvent(m_dm, QStringLiteral("Veh. Premium Changed"),
                                  vehicle + QStringLiteral(" Premium changed to ") + text(ds, "PREMIUM"));
        flags.vehiclePremiumChanged = false;
        // Vehicle premiums are summed only when vehiclePremiumCalc is set, while the annual
        // premium below is recalculated after every post.
        if (flags.vehiclePremiumCalc)
            m_rules.hooks().sumVehiclePremiums();
    }
    m_rules.CalcAnnualPremiun();
}

void PolicyChildRules::vehicleBeforeDelete(Dataset &ds)
{
    // Users without delete rights get the denial message, and the delete is cancelled.
    if (!grUser.bDelete) {
        DeleteAccessDeniedMsg();
        throw SilentAbort();
    }
    // A vehicle deleted on its own is hidden as "D", whatever its status was,
    // and marked so that undeleting its policy leaves it deleted. The mark
    // goes first: on a live vehicle it means nothing, and hiding the policy
    // clears it from the vehicles that go with the policy.
    {
        // A separate statement on the vehicle's own connection, executed before the status change
        // below.
        Dataset mark(ds.connectionName());
        mark.setSql(QStringLiteral("UPDATE DETA_AUTOS SET DELETED_ALONE = 'Y' WHERE PK_ID = :PK_ID"));
        mark.setParam(QStringLiteral("PK_ID"), ds.field(QStringLiteral("PK_ID")).asInteger());
        mark.execute();
    }
    // The row is kept: status D is posted and the view refreshed, then SilentAbort cancels the
    // real delete.
    if (ds.state() == Dataset::State::Browse)
        ds.edit();
    ds.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("D"));
    ds.post();
    ds.refresh();
    m_rules.hooks().synchronizeVehicleTabs();
    throw SilentAbort();
}

// ---- saving everything

bool PolicyChildRules::SaveTheChildren()
{
    DataModule &dm = m_dm;
    // The policies first, then their children; fees, remarks and the other
    // children are saved too, so no pending edit is lost when a screen closes.
    const QList<Dataset *> order = {
        dm.qAuto,  dm.qBoat,   dm.qComm,  dm.qEquake,  dm.qFire,  dm.qFlood, dm.qHealth, dm.qLife,
        dm.qSurp,  dm.qUmb,    dm.qWC,    dm.qFin,     dm.qVeh,   dm.qAend,  dm.qAHoldr, dm.qCondo,
        dm.qCLoc,  dm.qCveh,   dm.qCequip, dm.qCend,   dm.qCDrv,  dm.qCHoldr, dm.qFend,  dm.qSPP,
        dm.qBldInfo, dm.qFHoldr, dm.qWC_CL, dm.qWHoldr, dm.qBend, dm.qBHoldr, dm.qUHoldr, dm.qWend,
        dm.qWLocs, dm.qARmk,   dm.qBRmk,  dm.qCRmk,    dm.qFRmk,  dm.qURmk,  dm.qWRmk,   dm.qAFee,
        dm.qBFee,  dm.qCFee,   dm.qEqFee, dm.qFFee,    dm.qFldFee, dm.qHlthFee, dm.qLFee, dm.qSFee,
        dm.qUFee,  dm.qWFee,   dm.qFinFee,
    };
    // Null, closed or browsing datasets are skipped; the first failure ends the loop and leaves
    // the later datasets unposted.
    for (Dataset *ds : order) {
        if (!editing(ds))
            continue;
        try {
            ds->post();
        } catch (const SilentAbort &) {
            // A duplicate number saved under a temporary one ends this way.
            if (!editing(ds))
                continue;
            ZQXShowMessage(QStringLiteral("Your changes were not automatically saved."), mtError);
            return false;
        } catch (const std::exception &) {
            ZQXShowMessage(QStringLiteral("Your changes were not automatically saved."), mtError);
            return false;
        }
    }
    return true;
}

// ---- placeholder policies

void PolicyChildRules::createPlaceholder(Dataset &policy)
{
    const PolicyLine *line = policyLineOf(m_dm, &policy);
    // The number column comes from the policy's line, or POLNUM when the dataset belongs to no
    // line.
    const QString numberColumn = line ? QLatin1String(line->numberColumn) : QStringLiteral("POLNUM");
    policy.append();
    // The placeholder is tied to the household's current row when there is one; otherwise FK_ID
    // keeps what append gave it.
    if (m_dm.qHousehold && m_dm.qHousehold->isActive() && !m_dm.qHousehold->isEmpty())
        policy.field(QStringLiteral("FK_ID")).setAsInteger(m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger());
    // A dummy number and status P give children a saved, pending row to point to.
    policy.field(numberColumn).setAsString(DummyPolnum());
    policy.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("P"));
    policy.post();
    m_rules.hooks().showStatusHint(QStringLiteral("Always enter policy info first."));
}

void PolicyChildRules::HandleMissingParentForField(Dataset &policy)
{
    // Only an open, empty policy that is not being edited gets a placeholder.
    if (policy.isActive() && policy.isEmpty() && !editing(&policy))
        createPlaceholder(policy);
}

void PolicyChildRules::HandleMissingParentPolicy(Dataset &policy, Dataset *child)
{
    // A policy being edited is only posted; no child row is appended in this case.
    if (editing(&policy)) {
        policy.post();
        return;
    }
    if (policy.isActive() && policy.isEmpty())
        createPlaceholder(policy);
    // An empty child gets a first row tied to the policy's current key, which is the placeholder's
    // when one was just created.
    if (child && child->isActive() && child->isEmpty()) {
        child->append();
        setIfPresent(*child, "FK_ID", policy.field(QStringLiteral("PK_ID")).asInteger());
    }
}

bool PolicyChildRules::CertHolderCompanyExists(const QString &name, qint64 exceptKey) const
{
    Dataset q(m_dm.IBCConnection1);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM CERTHOLDERS WHERE UPPER(CERTHOLDER) = UPPER(:NAME) AND PK_ID <> :PK_ID"));
    q.setParam(QStringLiteral("NAME"), name);
    q.setParam(QStringLiteral("PK_ID"), exceptKey);
    q.open();
    // COUNT(*) returns a single row, read by position.
    return q.field(0).asInteger() > 0;
}

QString PolicyChildRules::FeinDisplay(const QString &stored)
{
    // Empty or already dashed text is shown unchanged; otherwise '123456789' shows as
    // '12-3456789', and at most seven characters after the first two are kept.
    if (stored.isEmpty() || stored.contains(QLatin1Char('-')))
        return stored;
    return stored.left(2) + QLatin1Char('-') + stored.mid(2, 7);
}

} // namespace zqx
