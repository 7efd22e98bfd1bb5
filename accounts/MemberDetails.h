#pragma once
#include <QDate>
#include <QString>

namespace zqx::accounts {

// What the member editor shows and edits of one member, in clear text: the
// identity and licence numbers unscrambled, the phones in their display form.
// A date that is not set is an invalid QDate.
struct MemberDetails
{
    QString firstName;
    QString lastName;
    QString relationship;
    QString points;        // as typed; stored only when it is a whole number
    QString workExtension;
    QString occupation;
    QString notes;
    QString accident1Type;
    QString accident2Type;
    QString citation1Type;
    QString citation2Type;
    QString ssn;
    QString drLicense;
    QString cellPhone;
    QString fax;
    QString pager;
    QString workPhone;
    QString email;
    bool deceased = false;

    QDate dob;
    QDate rewrite;         // SR22DATE
    QDate firstLicensed;
    QDate accident1;
    QDate accident2;
    QDate citation1;
    QDate citation2;
};

} // namespace zqx::accounts
