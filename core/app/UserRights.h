#pragma once
#include "core/app/SessionState.h"

#include <QString>

// The current user's rights, read from the users table PRODUCERS after the
// login: one column per right, granted when it holds exactly "Y".
namespace zqx {

class Dataset;

struct UserRightColumn
{
    const char *column;         // the PRODUCERS column
    bool UserRecord::*field;      // the flag of grUser it fills
};

// The 24 rights as the table has them; the last two (the renewal report and
// text messages) do not count for the read-only rule.
inline constexpr int UserRightColumnCount = 24;
extern const UserRightColumn UserRightColumns[UserRightColumnCount];

// True when the user holds none of the 22 rights that make a user more than
// a reader (every right but bRenewalRept and bSMStext).
bool IsReadOnlyUser(const UserRecord &user);

// Fills grUser and Session.UserReadOnly from the row of `producers` (the data
// module's qProducers: opened when closed, read again otherwise) whose
// PK_PRODUCERS equals `userId` in any case. When no such row exists grUser
// holds only the user id, no right, and the user is read-only; returns false
// then. Raises what opening the dataset raises (a missing column included).
bool GetUserPermissions(Dataset &producers, const QString &userId);
// The same on DM->qProducers.
bool GetUserPermissions(const QString &userId);

} // namespace zqx
