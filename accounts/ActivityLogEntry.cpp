/*
 * Builds and saves activity-log entries. The static text helpers shape the stamp, the
 * missing-field message, the header and the preset event. The read helpers fill the entry's
 * member, producer and topic lists from their own statements. PolicyLines() picks the DataModule
 * dataset of the launching policy screen through a pointer-to-member table. Write() appends one
 * ACTIVITYLOG row through a dataset whose beforePost hook runs ActivityLogRules, then refreshes
 * the open account's log datasets.
 */
#include "ActivityLogEntry.h"

#include "accounts/ActivityLogRules.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <memory>
#include <stdexcept>

namespace zqx::accounts {

namespace {

// The dataset is returned unopened, so the caller can set parameters before calling open().
std::unique_ptr<Dataset> statement(const QString &connectionName, const QString &sql)
{
    auto ds = std::make_unique<Dataset>(connectionName);
    ds->setSql(sql);
    return ds;
}

// The policy dataset and caption of each policy screen.
struct PolicySource
{
    const char *source;
    // A pointer to a DataModule member, so one table serves all screens and the dataset is looked
    // up on whichever DataModule is passed in.
    Dataset *DataModule::*dataset;
    const char *caption;
};

const PolicySource kPolicySources[] = {
    {"frmauto", &DataModule::qAuto, "Auto Policy "},         {"frmboat", &DataModule::qBoat, "Boat Policy "},
    {"frmcomm", &DataModule::qComm, "Commercial Policy "},   {"frmeq", &DataModule::qEquake, "Earthquake Policy "},
    {"frmfire", &DataModule::qFire, "Fire Policy "},         {"frmflood", &DataModule::qFlood, "Flood Policy "},
    {"frmhealth", &DataModule::qHealth, "Health Policy "},   {"frmlife", &DataModule::qLife, "Life Policy "},
    {"frmsurp", &DataModule::qSurp, "Surplus Policy "},      {"frmumb", &DataModule::qUmb, "Umbrella Policy "},
    {"frmwc", &DataModule::qWC, "Work Comp Policy "},
};

bool hasRow(const Dataset *ds)
{
    return ds && ds->isActive() && !ds->isEmpty();
}

QString text(const Dataset &ds, const char *field)
{
    const DatasetField *f = ds.findField(QString::fromLatin1(field));
    return f ? f->asString() : QString();
}

} // namespace

QString ActivityLogEntry::StampText(const QDateTime &time)
{
    return time.toString(QStringLiteral("M/d/yyyy h:mm:ss"));
}

QString ActivityLogEntry::BackQuoted(const QString &text)
{
    QString result = text;
    return result.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString ActivityLogEntry::MissingInfoText(bool memberMissing, bool userMissing, bool eventMissing, bool entryMissing)
{
    struct Part
    {
        bool missing;
        const char *first;
        const char *later;
    };
    const Part parts[] = {
        {memberMissing, "Member information is missing", nullptr},
        {userMissing, "User information is missing", ",\rand user information is missing"},
        {eventMissing, "Event information is missing", ",\rand event information is missing"},
        {entryMissing, "Log entry is missing", ",\rand log entry is missing"},
    };
    QString message;
    for (const Part &p : parts) {
        if (!p.missing)
            continue;
        // The first missing part opens the sentence, and each later one is joined with ",\rand".
        // For example, user and entry missing give "User information is missing,\rand log entry is
        // missing.". The member part has no later form because it can only come first.
        message += QString::fromLatin1(message.isEmpty() ? p.first : p.later);
    }
    // Nothing missing gives an empty text, with no period added.
    return message.isEmpty() ? message : message + QLatin1Char('.');
}

QString ActivityLogEntry::HeaderText(const QString &entityName, const QString &firstName, const QString &lastName)
{
    // An entity name that is blank after trimming falls back to "First Last". The ampersands are
    // doubled so a Qt caption shows them rather than treating them as shortcut marks.
    QString header = entityName.trimmed().isEmpty() ? firstName + QLatin1Char(' ') + lastName : entityName;
    return header.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ActivityLogEntry::PresetEvent(const QString &context, const QString &userDefault, const QString &openerEvent)
{
    // The opener's event wins over everything, then the fixed contexts, then the user's default.
    // An empty default or "0" gives a single blank.
    if (!openerEvent.isEmpty())
        return openerEvent;
    if (context == u"PENDING")
        return QStringLiteral("Task Completed");
    if (context == u"EMAIL")
        return QStringLiteral("e-mail Letter sent");
    if (context == u"Texas Liability Card")
        return context;
    if (context == u"Invoice")
        return QStringLiteral("Invoice");
    if (userDefault.isEmpty() || userDefault == u"0")
        return QStringLiteral(" ");
    return userDefault;
}

QString ActivityLogEntry::UserDefaultEvent()
{
    QVariant value;
    // Without a stored default, or with an invalid value, the preset is "Phone Conversation".
    if (!GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Activity Log Default"), value)
        || !value.isValid())
        return QStringLiteral("Phone Conversation");
    return value.toString();
}

QStringList ActivityLogEntry::PolicyLines(const QString &launchSource, DataModule &dm)
{
    // The launch source is lower-cased before it is compared, so "frmAuto" and "FRMAUTO" both
    // match "frmauto".
    const QString source = launchSource.toLower();
    for (const PolicySource &p : kPolicySources) {
        if (source != QLatin1String(p.source))
            continue;
        const Dataset *policy = dm.*(p.dataset);
        // The policy screen is known but its dataset has no current row, so no policy lines are
        // added.
        if (!hasRow(policy))
            return {};
        QStringList lines{QString::fromLatin1(p.caption) + text(*policy, "POLNUM")};
        // Only the auto screen adds a second line, and only when the vehicle dataset has a current
        // row.
        if (p.dataset == &DataModule::qAuto && hasRow(dm.qVeh)) {
            const Dataset &veh = *dm.qVeh;
            lines << QStringLiteral("Vehicle: ") + text(veh, "CARYEAR") + QLatin1Char(' ') + text(veh, "VEHMAKE")
                    + QLatin1Char(' ') + text(veh, "VEHMODEL") + QStringLiteral(" (") + text(veh, "VIN")
                    + QLatin1Char(')');
        }
        return lines;
    }
    return {};
}

QList<ActivityLogMember> ActivityLogEntry::Members(const QString &connectionName, qint64 accountKey)
{
    auto q = statement(connectionName,
                       QStringLiteral("SELECT PK_ID, FIRSTNAME, LASTNAME FROM FAMILYMEMBERS WHERE FK_ID = :FK_ID "
                                      "ORDER BY PK_ID"));
    q->setParam(QStringLiteral("FK_ID"), accountKey);
    q->open();
    QList<ActivityLogMember> members;
    for (q->first(); !q->eof(); q->next())
        members.append({q->field(QStringLiteral("PK_ID")).asInteger(),
                        q->field(QStringLiteral("FIRSTNAME")).asString().trimmed() + QLatin1Char(' ')
                            + q->field(QStringLiteral("LASTNAME")).asString().trimmed()});
    return members;
}

QStringList ActivityLogEntry::ProducerNames(const QString &connectionName)
{
    auto q = statement(connectionName,
                       QStringLiteral("SELECT PRODUCERNAME FROM PRODUCERS ORDER BY PRODUCERNAME"));
    q->open();
    QStringList names;
    for (q->first(); !q->eof(); q->next())
        names << q->field(QStringLiteral("PRODUCERNAME")).asString();
    return names;
}

QStringList ActivityLogEntry::TopicValues(const QString &connectionName, const QString &topic)
{
    auto q = statement(connectionName,
                       QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = :TOPIC ORDER BY PK_ID"));
    q->setParam(QStringLiteral("TOPIC"), topic);
    q->open();
    QStringList values;
    for (q->first(); !q->eof(); q->next())
        values << q->field(QStringLiteral("ITEM_VALUE")).asString();
    return values;
}

QString ActivityLogEntry::AccountHeader(const QString &connectionName, qint64 accountKey, bool preferEntity)
{
    auto q = statement(connectionName,
                       QStringLiteral("SELECT ENTITYNAME, FIRSTNAME, LASTNAME FROM HOUSEHOLD WHERE PK_ID = :PK_ID"));
    q->setParam(QStringLiteral("PK_ID"), accountKey);
    q->open();
    if (q->isEmpty())
        return {};
    // With preferEntity false a null entity name is passed, so HeaderText() always falls back to
    // the first and last name.
    return HeaderText(preferEntity ? q->field(QStringLiteral("ENTITYNAME")).asString() : QString(),
                      q->field(QStringLiteral("FIRSTNAME")).asString(),
                      q->field(QStringLiteral("LASTNAME")).asString());
}

qint64 ActivityLogEntry::Write(DataModule &dm, const ActivityLogRow &row, const QDateTime &now)
{
    // The key -1 is used only to open an editable ACTIVITYLOG dataset before append(). Updates are
    // directed to that table, and every post first runs ActivityLogRules::qActLogBeforePost.
    auto log = statement(dm.IBCConnection1, QStringLiteral("SELECT * FROM ACTIVITYLOG WHERE PK_ID = :PK_ID"));
    log->setUpdatingTable(QStringLiteral("ACTIVITYLOG"));
    log->setParam(QStringLiteral("PK_ID"), -1);
    log->events.beforePost = [](Dataset &d) { ActivityLogRules::qActLogBeforePost(d); };
    log->open();
    log->append();
    log->field(QStringLiteral("FK_ID")).setAsInteger(row.accountKey);
    log->field(QStringLiteral("FK_MEMBER_ID")).setAsInteger(row.memberKey);
    // Apostrophes in the member name, log type and notes are stored as back-quotes; the producer
    // name is stored as given.
    log->field(QStringLiteral("MEMBERNAME")).setAsString(BackQuoted(row.memberName));
    log->field(QStringLiteral("DATESTAMP")).setAsDateTime(now);
    log->field(QStringLiteral("LOGTYPE")).setAsString(BackQuoted(row.logType));
    log->field(QStringLiteral("NOTES")).setAsString(BackQuoted(row.notes));
    log->field(QStringLiteral("PNAME")).setAsString(row.producerName);
    log->post();
    // A post that leaves the dataset in any state other than Browse is treated as a failed save
    // and throws.
    if (log->state() != Dataset::State::Browse)
        throw std::runtime_error("The activity log row was not saved.");
    // The key is read after post(), so it is whatever value the field holds once the post is done.
    const qint64 key = log->field(QStringLiteral("PK_ID")).asInteger();
    log->close();

    // The account's diary shows the new entry at once.
    if (dm.qHousehold && dm.qHousehold->isActive()
        && dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger() == row.accountKey) {
        // Only datasets that are open and in Browse are refreshed, so a log row being edited is
        // not thrown away. This happens only when the current household is the account written to.
        for (Dataset *ds : {dm.qActLog, dm.qActLogShortList}) {
            if (ds->isActive() && ds->state() == Dataset::State::Browse)
                ds->refresh();
        }
    }
    return key;
}

} // namespace zqx::accounts
