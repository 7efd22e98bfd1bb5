/*
 * Reads one user's record and rights from the producers dataset into the shared grUser and sets
 * Session.UserReadOnly from them. UserRightColumns ties each right's column name to its UserRecord
 * member, so the reading loop and the read-only test walk the same table.
 */
#include "core/app/UserRights.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"

namespace zqx {

const UserRightColumn UserRightColumns[UserRightColumnCount] = {
    {"BNEW", &UserRecord::bNew},
    {"BDELETE", &UserRecord::bDelete},
    {"BRATE", &UserRecord::bRate},
    {"BBRIDGE", &UserRecord::bBridge},
    {"BLETTERS", &UserRecord::bLetters},
    {"BGRAPHS", &UserRecord::bGraphs},
    {"BEDITDEFAULTS", &UserRecord::bEditDefaults},
    {"BREPORTS_ADMIN", &UserRecord::bReportsAdmin},
    {"BREPORTS_SERVICE", &UserRecord::bReportsService},
    {"BREPORTS_SALES", &UserRecord::bReportsSales},
    {"BREPORTS_MANAGEMENT", &UserRecord::bReportsManagement},
    {"BQUERIES", &UserRecord::bQueries},
    {"BCAMPAIGNS", &UserRecord::bCampaigns},
    {"BDATAMAINT", &UserRecord::bDataMaint},
    {"BGLOBALCHANGES", &UserRecord::bGlobalChanges},
    {"BDOWNLOAD", &UserRecord::bDownload},
    {"BRECEIPTS", &UserRecord::bReceipts},
    {"BDOCMAN", &UserRecord::bDocman},
    {"BFORMS", &UserRecord::bForms},
    {"BCOMMISSIONADMIN", &UserRecord::bCommissionAdmin},
    {"BGLOBALADMIN", &UserRecord::bGlobalAdmin},
    {"BLOCALADMIN", &UserRecord::bLocalAdmin},
    {"BRENEWALREPT", &UserRecord::bRenewalRept},
    {"BSMSPERMISSION", &UserRecord::bSMStext},
};

bool IsReadOnlyUser(const UserRecord &user)
{
    // Walks all but the table's last two entries, so a user whose only rights lie in those two
    // still counts as read-only.
    for (int i = 0; i < UserRightColumnCount - 2; ++i)
        if (user.*UserRightColumns[i].field)
            return false;
    return true;
}

bool GetUserPermissions(Dataset &producers, const QString &userId)
{
    // An open dataset is refreshed so that rights changed since it was opened are seen.
    if (producers.isActive())
        producers.refresh();
    else
        producers.open();

    UserRecord user;
    user.ProducerCode = userId;
    // The match ignores case; when a row is found, ProducerCode takes the row's own spelling, so
    // "abc" becomes the stored "ABC".
    const bool found = producers.locate(QStringLiteral("PK_PRODUCERS"), userId, Dataset::CaseInsensitive);
    if (found) {
        user.ProducerCode = producers.field(QStringLiteral("PK_PRODUCERS")).asString();
        user.ProducerName = producers.field(QStringLiteral("PRODUCERNAME")).asString();
        user.ProducerName.replace(QLatin1Char('\''), QChar(0x2019));
        user.ProducerCell = producers.field(QStringLiteral("PHONE_CELL")).asString();
        user.PW = producers.field(QStringLiteral("PW")).asString();
        user.LastUsed = producers.field(QStringLiteral("LASTUSED")).asDateTime();
        user.SMSVendor = producers.field(QStringLiteral("SMSVENDOR")).asString();
        for (const UserRightColumn &right : UserRightColumns)
            user.*right.field = producers.field(QLatin1String(right.column)).asString() == QLatin1String("Y");
    }
    // grUser is replaced even when no row matched: it then holds only the given code, with the
    // rights of a default UserRecord.
    grUser = user;
    Session.UserReadOnly = IsReadOnlyUser(grUser);
    return found;
}

bool GetUserPermissions(const QString &userId)
{
    if (!DM)
        throw Error(QStringLiteral("GetUserPermissions: no data module"));
    return GetUserPermissions(*DM->qProducers, userId);
}

} // namespace zqx
