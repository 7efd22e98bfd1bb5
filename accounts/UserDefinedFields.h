#pragma once
#include <QList>
#include <QString>

// The account's ten user-defined fields as the agency names them.
namespace zqx {

// One user-defined column of HOUSEHOLD and the caption the agency gave it.
struct UserFieldCaption
{
    QString column;  // BUSERDEFINED0..4, SUSERDEFINED0..4
    QString caption; // USERDEFINEDCAPTIONS.CAPTION, or the field's design caption when no row is stored
};

// The ten user-defined fields in the order the emptying tool maps them: the
// five check boxes first (BUSERDEFINED0..4, captions "bUser1".."bUser5"),
// then the five texts (SUSERDEFINED0..4, "sUser1".."sUser5"). Always ten
// entries whatever rows USERDEFINEDCAPTIONS holds and in whatever order the
// engine returns them, so a position never names another column. A field
// without a row (or with a blank caption) keeps its design caption ("User Defined Check 1" ...).
// Raises when the captions cannot be read.
QList<UserFieldCaption> UserFieldCaptionsInColumnOrder(const QString &connectionName);

} // namespace zqx
