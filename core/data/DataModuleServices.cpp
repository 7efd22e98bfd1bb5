// The data module's shared services, wired onto its datasets. The rules
// themselves live in ChangeStamp, DataServices and DatasetHelpers.
#include "DataModule.h"

#include "core/data/ChangeStamp.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetHelpers.h"
#include "core/app/SessionState.h"

namespace zqx {

namespace {

// Tables whose rows carry the writer's stamp: the account, its members and
// work, the users, and the policies with every child record. The activity
// log stamps its rows in its own rule, which never stops a post.
const char *const kStampedDatasets[] = {
    "qHousehold", "qMembers", "qProducers", "qPending", "qPendGrid", "qClaims", "qEmailFiles",
    "qAuto", "qFire", "qBoat", "qComm", "qEquake", "qHealth", "qLife", "qSurp", "qUmb", "qFlood", "qWC", "qFin",
    "qVeh", "qAend", "qFend", "qSPP", "qBend", "qCend", "qWC_CL", "qCLoc", "qCveh", "qCequip", "qCondo", "qCDrv",
    "qCHoldr", "qFHoldr", "qWHoldr", "qBHoldr", "qAHoldr", "qUHoldr", "qWLocs", "qWend", "qPmtInfo", "qPmtPols",
    "qBldInfo",
};

// Members and policies are deleted with the stamp written first, so the
// change log credits the user who deleted them.
const char *const kStampedDeletes[] = {
    "qMembers", "qAuto", "qFire", "qBoat", "qComm", "qEquake", "qHealth", "qLife", "qSurp", "qUmb", "qFlood",
    "qWC", "qFin", "qVeh", "qAend", "qFend", "qSPP", "qBend", "qCend", "qWC_CL", "qCLoc", "qCveh", "qCequip",
    "qCondo", "qCDrv", "qCHoldr", "qFHoldr", "qWHoldr", "qBHoldr", "qAHoldr", "qUHoldr", "qWLocs", "qWend",
};

bool hasStampColumn(const Dataset &ds)
{
    return ds.findField(QStringLiteral("USER_FOR_LOGGING")) != nullptr;
}

// Keeps a handler a rule installed earlier and runs `last` after it.
DatasetEvents::Handler then(DatasetEvents::Handler first, DatasetEvents::Handler last)
{
    if (!first)
        return last;
    return [first = std::move(first), last = std::move(last)](Dataset &ds) {
        first(ds);
        last(ds);
    };
}

} // namespace

void DataModule::wireServices()
{
    for (const char *name : kStampedDatasets) {
        Dataset *ds = dataset(QString::fromLatin1(name));
        if (!ds)
            continue;
        ds->events.beforePost = then(ds->events.beforePost, [](Dataset &d) {
            if (!hasStampColumn(d))
                return;
            setStampUserCode(grUser.ProducerCode);
            UserEventLog_BeforePost(d);
        });
    }
    for (const char *name : kStampedDeletes) {
        Dataset *ds = dataset(QString::fromLatin1(name));
        if (!ds)
            continue;
        ds->events.beforeDelete = then(ds->events.beforeDelete, [](Dataset &d) {
            if (!hasStampColumn(d))
                return;
            setStampUserCode(grUser.ProducerCode);
            UserEventLog_BeforeDelete(d);
        });
    }

    installPhoneNumberDisplay(*qHousehold, {QStringLiteral("PHONE"), QStringLiteral("OTHERPHONE")});
    installPostalCodeDisplay(*qHousehold, {QStringLiteral("ZIP")});
    installPhoneNumberDisplay(*qLenders, {QStringLiteral("PHONE")});
    installPhoneNumberDisplay(*qMembers, {QStringLiteral("CELLPHONE"), QStringLiteral("WORKPHONE"),
                                          QStringLiteral("PAGER"), QStringLiteral("FAX")});

    // Empty dates (before 1900 or zero) show blank on every date field of
    // every dataset; the fields are known once a dataset has opened.
    for (Dataset *ds : std::as_const(m_datasets)) {
        ds->events.afterOpen = then(ds->events.afterOpen, [](Dataset &d) {
            for (int i = 0; i < d.fieldCount(); ++i) {
                DatasetField &field = d.field(i);
                if (field.kind() != DatasetField::Kind::Date && field.kind() != DatasetField::Kind::DateTime)
                    continue;
                FieldEvents &events = d.fieldEvents(field.name());
                if (!events.getText)
                    events.getText = GenericDateFieldGetText;
            }
        });
    }
}

void DataModule::HideRecord(Dataset *dataset)
{
    if (!dataset)
        return;
    zqx::HideRecord(*dataset, Cascade_D_Status, UpdateStatusbarHouseholdCounts);
}

int DataModule::GetConnectionCount() const
{
    return zqx::GetConnectionCount(IBCConnection1);
}

void DataModule::GetCurrentBirthdayList(BirthdayBox *box) const
{
    if (!qHousehold->isActive() || qHousehold->isEmpty())
        return;
    const qint64 account = qHousehold->field(QStringLiteral("PK_ID")).value().toLongLong();
    const bool hasMembers = qMembers->isActive() && !qMembers->isEmpty();
    zqx::GetCurrentBirthdayList(IBCConnection1, account, hasMembers, box);
}

QList<const PhoneLookupEntry *> DataModule::FindPhoneMatches(const QString &text) const
{
    if (!PhoneLookupLoaded && LoadPhoneLookup)
        LoadPhoneLookup();
    return zqx::FindPhoneMatches(PhoneLookupList, text);
}

void DataModule::CancelEditsInsertsInDatamodules()
{
    CancelEditsInserts(m_datasets);
}

} // namespace zqx
