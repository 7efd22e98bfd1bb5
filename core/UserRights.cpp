/*
 * Loads a user's rights from the producers dataset into the global grUser and records whether the
 * session is read-only. A table pairs each right's column with the TUserRec member it fills, so
 * the loading loop and the read-only test walk the same list. GetUserPermissions refreshes or
 * opens the dataset, finds the user by key and copies the row. The overload that takes only an id
 * uses the global data module's producers dataset.
 */
#include "core/UserRights.h"

#include "core/DataModule.h"
#include "core/Dataset.h"
#include "core/Errors.h"

namespace zqx {

// Order matters: IsReadOnlyUser skips the last two entries, so a right appended at the end is left
// out of that test.
const UserRightColumn UserRightColumns[UserRightColumnCount] = {
    {"BNEW", &TUserRec::bNew},
    {"BDELETE", &TUserRec::bDelete},
    {"BRATE", &TUserRec::bRate},
    {"BBRIDGE", &TUserRec::bBridge},
    {"BLETTERS", &TUserRec::bLetters},
    {"BGRAPHS", &TUserRec::bGraphs},
    {"BEDITDEFAULTS", &TUserRec::bEditDefaults},
    {"BREPORTS_ADMIN", &TUserRec::bReportsAdmin},
    {"BREPORTS_SERVICE", &TUserRec::bReportsService},
    {"BREPORTS_SALES", &TUserRec::bReportsSales},
    {"BREPORTS_MANAGEMENT", &TUserRec::bReportsManagement},
    {"BQUERIES", &TUserRec::bQueries},
    {"BCAMPAIGNS", &TUserRec::bCampaigns},
    {"BDATAMAINT", &TUserRec::bDataMaint},
    {"BGLOBALCHANGES", &TUserRec::bGlobalChanges},
    {"BDOWNLOAD", &TUserRec::bDownload},
    {"BRECEIPTS", &TUserRec::bReceipts},
    {"BDOCMAN", &TUserRec::bDocman},
    {"BFORMS", &TUserRec::bForms},
    {"BCOMMISSIONADMIN", &TUserRec::bCommissionAdmin},
    {"BGLOBALADMIN", &TUserRec::bGlobalAdmin},
    {"BLOCALADMIN", &TUserRec::bLocalAdmin},
    {"BRENEWALREPT", &TUserRec::bRenewalRept},
    {"BSMSPERMISSION", &TUserRec::bSMStext},
};

bool IsReadOnlyUser(const TUserRec &user)
{
    // A user holding only renewal-report or SMS rights, or none at all, counts as read-only; any
    // other right is enough to make the user not read-only.
    for (int i = 0; i < UserRightColumnCount - 2; ++i)
        if (user.*UserRightColumns[i].field)
            return false;
    return true;
}

bool GetUserPermissions(Dataset &producers, const QString &userId)
{
    if (producers.isActive())
        producers.refresh();
    else
        producers.open();

    TUserRec user;
    user.ProducerCode = userId;
    // The match ignores case, and when it is found the stored code, in its own case, replaces
    // userId. When it is not found, grUser is still replaced by a fresh record that carries just
    // the given code.
    const bool found = producers.locate(QStringLiteral("PK_PRODUCERS"), userId, Dataset::CaseInsensitive);
    if (found) {
        user.ProducerCode = producers.field(QStringLiteral("PK_PRODUCERS")).asString();
        user.ProducerName = producers.field(QStringLiteral("PRODUCERNAME")).asString();
        // Apostrophes become U+2019, so O'Neil is stored as O’Neil.
        user.ProducerName.replace(QLatin1Char('\''), QChar(0x2019));
        user.ProducerCell = producers.field(QStringLiteral("PHONE_CELL")).asString();
        user.PW = producers.field(QStringLiteral("PW")).asString();
        user.LastUsed = producers.field(QStringLiteral("LASTUSED")).asDateTime();
        user.SMSVendor = producers.field(QStringLiteral("SMSVENDOR")).asString();
        for (const UserRightColumn &right : UserRightColumns)
            user.*right.field = producers.field(QLatin1String(right.column)).asString() == QLatin1String("Y");
    }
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
