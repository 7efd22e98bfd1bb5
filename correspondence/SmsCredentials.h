#pragma once
#include <QString>

// The current user's text-message service credentials, kept in the user's
// PRODUCERS row. The password is stored encrypted (CredentialCipher) and is
// decrypted only to build a request; it is never part of a message, a log
// line or an error text.
namespace zqx::correspondence {

inline constexpr char SmsVendorName[] = "Message Media";
inline constexpr int SmsAddOnTextMaxLength = 75;

struct SmsCredentialValues
{
    QString vendor;
    QString userName;
    QString password; // clear, in memory only
    QString auth;
    QString from;
    QString sid;
    QString addOnText;
};

// GetCredentials: reads the user's row into `values`; true when vendor, user
// name and password are all non-empty. A password still stored in clear is
// stored protected on the way (a failure to do so changes nothing else).
// Raises zqx::Error when the row cannot be read or the password does not
// decrypt.
bool GetCredentials(const QString &connectionName, const QString &userCode, SmsCredentialValues &values);

// SaveMessageMediaCredentials: stores the vendor "Message Media", the user
// name as typed, the password protected, "NA" in the three unused columns and
// the add-on text trimmed (at most 75 characters). Raises zqx::Error when a
// credential is empty after trimming (with "Please complete all vendor
// credentials."), when the password is too long to protect, or when the row
// cannot be written.
void SaveMessageMediaCredentials(const QString &connectionName, const QString &userCode, const QString &userName,
                                 const QString &password, const QString &addOnText);

} // namespace zqx::correspondence
