#pragma once
#include <QString>

namespace zqx {

// One phone number of the phone log's lookup: a member's (or an account's)
// number with the name it belongs to. The main window fills the data module's
// list of them; FindPhoneMatches searches it.
struct PhoneLookupEntry
{
    qint64 PK_ID = 0;
    qint64 MEM_ID = 0;
    QString PhoneNumber;
    QString LastName;
    QString FirstName;
    QString PhoneType;
};

} // namespace zqx
