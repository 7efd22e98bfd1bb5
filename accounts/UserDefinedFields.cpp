/*
 * Reads every stored caption into a lookup keyed by the lower-cased field name. It then walks the
 * five check-box columns and then the five text columns, pairing each column with its stored
 * caption or, failing that, its design caption.
 */
#include "accounts/UserDefinedFields.h"

#include "core/data/Dataset.h"

#include <QHash>

namespace zqx {

QList<UserFieldCaption> UserFieldCaptionsInColumnOrder(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIELDNAME, CAPTION FROM USERDEFINEDCAPTIONS"));
    q.open();
    // Field names are matched whatever their letter case, as the screen does.
    QHash<QString, QString> stored;
    // If two rows differ only in letter case, insert keeps whichever the engine returned last.
    for (q.first(); !q.eof(); q.next())
        stored.insert(q.field(0).asString().trimmed().toLower(), q.field(1).asString());

    QList<UserFieldCaption> fields;
    const struct
    {
        const char *key;
        const char *column;
        const char *design;
    } kinds[] = {{"buser", "BUSERDEFINED", "User Defined Check "}, {"suser", "SUSERDEFINED", "User Defined Text "}};
    for (const auto &kind : kinds)
        for (int i = 0; i < 5; ++i) {
            // Keys count from 1 but columns count from 0, so the second text field (i = 1) looks
            // up "suser2" for column SUSERDEFINED1.
            const QString key = QLatin1String(kind.key) + QString::number(i + 1);
            const auto found = stored.constFind(key);
            const bool named = found != stored.constEnd() && !found.value().trimmed().isEmpty();
            fields.append({QLatin1String(kind.column) + QString::number(i),
                           named ? found.value() : QLatin1String(kind.design) + QString::number(i + 1)});
        }
    return fields;
}

} // namespace zqx
