/*
 * Holds the checks and follow-ups attached to the data module's list datasets. install() assigns
 * lambdas that capture this to the datasets' beforePost and afterPost hooks, so it must run after
 * those datasets exist, and this object must outlive them. Carrier and broker names share one
 * check that queries the table on the module's connection and aborts the post with a message.
 * Vocabulary rows take their topic from the tag table before posting and call RefreshVocabularies
 * after.
 */
#include "ListRules.h"

#include "core/data/DataModule.h"
#include "core/data/DatasetError.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/data/SilentAbort.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx {

namespace {

struct TagTopic
{
    int tag;
    const char *topic;
};

// TopicForTag scans this table in order and returns the first match; a tag not listed gives no
// topic.
const TagTopic kTopics[] = {
    {1, "AccountEvents"}, {6, "Languages"},  {8, "MemberTypes"}, {9, "Pending"},     {12, "PlanName"},
    {13, "Sources"},      {100, "AMILES"},   {101, "APKG"},      {102, "ABI"},       {103, "AUMPD"},
    {104, "APD"},         {105, "APIP"},     {106, "AMED"},      {107, "ACOMP"},     {108, "ACOLL"},
    {109, "ASYMB"},       {110, "ARENT"},    {111, "AREST"},     {112, "ARTCL"},     {113, "ASVEH"},
    {114, "AABS"},        {115, "AYES"},     {116, "AGB"},       {133, "ATOW"},      {134, "AISOPERF"},
    {200, "FilingType"},  {201, "CPTYPE"},   {202, "CPFORM"},    {300, "FPOLTYPE"},  {301, "FFORM"},
    {302, "FAGE50"},      {303, "FGOOD"},    {304, "FSECU"},     {305, "FGUNS"},     {306, "FJEWL"},
    {307, "FLIAB"},       {308, "FMED"},     {309, "FSILV"},     {310, "FMONY"},     {311, "FCMPTR"},
    {312, "FDED"},        {313, "FLOSAS"},   {400, "LPOLTYPE"},  {500, "UType"},     {501, "ULiab"},
    {800, "HPolType"},
    // The Edit menu's lists that file values under their own topics too:
    // without these a value added there would be stored under no topic.
    {120, "ADED"},        {550, "Roofing"},  {551, "BldgType"},  {552, "Garage"},    {700, "BBoatType"},
};

} // namespace

ListRules::ListRules(DataModule &dm)
    : m_dm(dm)
{
}

void ListRules::install()
{
    m_dm.qLUCarrier->events.beforePost = [this](Dataset &d) { qLUCarrierBeforePost(d); };
    m_dm.qLUBrokr->events.beforePost = [this](Dataset &d) { qLUBrokrBeforePost(d); };
    m_dm.qZList->events.beforePost = [this](Dataset &d) { qZListBeforePost(d); };
    m_dm.qZList->events.afterPost = [this](Dataset &d) { qZListAfterPost(d); };
    m_dm.qLenders->events.afterPost = [this](Dataset &d) { qLendersAfterPost(d); };
    // qProducers is stamped by the data module's shared change stamp.
}

QString ListRules::TopicForTag(int tag)
{
    for (const TagTopic &t : kTopics)
        if (t.tag == tag)
            return QString::fromLatin1(t.topic);
    return QString();
}

void ListRules::checkUniqueName(Dataset &ds, const QString &table, const QString &column, const QString &fieldName,
                                const QString &blankText, const QString &word)
{
    // The name is trimmed before every test, so a name of only blanks counts as blank and " Acme "
    // is checked as "Acme".
    DatasetField &field = ds.field(fieldName);
    const QString n = field.asString().trimmed();
    if (n.isEmpty()) {
        ZQXShowMessage(blankText, mtError);
        throw SilentAbort();
    }
    // Only Edit compares with the old value; an inserted row always gets the database check.
    // Renaming "acme" to "ACME" skips the query, while renaming it to "Acme Co" runs it.
    const bool editing = ds.state() == Dataset::State::Edit;
    // Renaming within letter case needs no check.
    if (editing && n.compare(field.oldValue().toString().trimmed(), Qt::CaseInsensitive) == 0)
        return;
    // Names are compared without regard to case and the row itself never
    // counts as its own duplicate.
    QSqlQuery q(QSqlDatabase::database(m_dm.IBCConnection1, false));
    q.setForwardOnly(true);
    // Table and column are spliced in as text, while the name and key are bound. When the bound
    // PK_ID is null, IS DISTINCT FROM is true for every row with a key, so a new row without a key
    // is compared against all rows.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(TRIM(%2)) = UPPER(CAST(? AS VARCHAR(200))) AND PK_ID IS DISTINCT FROM CAST(? AS BIGINT)")
                  .arg(table, column));
    q.addBindValue(n);
    q.addBindValue(ds.field(QStringLiteral("PK_ID")).value());
    // A failed query or an empty result throws a DatasetError with the driver's text, so the post
    // cannot go ahead unchecked.
    if (!q.exec() || !q.next())
        throw DatasetError(QStringLiteral("The %1 names could not be checked.").arg(word), q.lastError().text());
    // Any count above zero means another row already holds the name in some letter case.
    if (q.value(0).toLongLong() > 0) {
        ZQXShowMessage(QStringLiteral("The %1 name \"").arg(word) + n + QStringLiteral("\" already exists. ")
                           + QStringLiteral("Please use a unique name."),
                       mtError);
        throw SilentAbort();
    }
}

void ListRules::qLUCarrierBeforePost(Dataset &ds)
{
    checkUniqueName(ds, QStringLiteral("CARRIERS"), QStringLiteral("CARRIER"), QStringLiteral("CARRIER"),
                    QStringLiteral("Carrier name cannot be blank."), QStringLiteral("carrier"));
}

void ListRules::qLUBrokrBeforePost(Dataset &ds)
{
    checkUniqueName(ds, QStringLiteral("BROKERLIST"), QStringLiteral("COMPANYNAME"), QStringLiteral("BROKERAGE"),
                    QStringLiteral("Broker name cannot be blank."), QStringLiteral("Broker"));
}

void ListRules::qZListBeforePost(Dataset &ds)
{
    // A missing or non-numeric Tag property reads as 0, which has no topic, so TOPIC_NAME keeps
    // whatever the row already holds.
    const QString topic = TopicForTag(ds.property("Tag").toInt());
    if (!topic.isEmpty())
        ds.field(QStringLiteral("TOPIC_NAME")).setAsString(topic);
}

void ListRules::qZListAfterPost(Dataset &)
{
    // The callback is optional; when none is set, a save does not reload the caches.
    if (RefreshVocabularies)
        RefreshVocabularies();
}

void ListRules::qLendersAfterPost(Dataset &ds)
{
    // Re-reading the dataset after each post shows the saved lender where the query's own ordering
    // places it.
    ds.refresh();
}

} // namespace zqx
