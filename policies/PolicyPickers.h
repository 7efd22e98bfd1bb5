#pragma once
#include <QString>
#include <QStringList>

// The helpers of the policy screens that let the user pick or edit a list:
// lenders, endorsements, risk addresses and vesting names. Their windows are
// reached through PolicyHelperUi; the choices and what is written stay here.
namespace zqx {

struct VestingChoice;

// The lender list editor over DM->qLenders; on OK a pending insert or edit is
// posted.
void EditLenderList();

// The endorsement list of one policy type ("AUTO", "BOAT", "COMM", "FIRE",
// any case); on OK the chosen form fills the endorsement row of the open
// policy (qAend, qBend, qCend, qFend), posted. Other types write nothing.
void FindEndorsement(const QString &policyType);

// The separator of the fields of one risk-address entry: blank, em dash, blank.
QString LocationSeparator();

// The risk addresses on file for the current account (DM->qHousehold's row,
// also copied into Session.CurrentAccountID and CurrentAccountKey): its
// vehicles', boats', fire, earthquake, flood, commercial and workers'
// compensation policies' addresses, each source skipped when `lineCode`
// ("AUTO", "BOAT", "FIRE", "QUAKE", "FLOOD", "COMMERCIAL", "WORKCOMP") names
// it, and the account's own, of rows whose status is A, I, P or empty.
// Sorted, without duplicates (ignoring case).
QStringList LocationEntries(const QString &lineCode);

// One entry split into its parts; a zip of more than five characters gets a
// blank after the fifth ("123456789" -> "12345 6789").
void SplitLocationEntry(const QString &entry, QString &address, QString &city, QString &state, QString &zip);

// Lets the user pick one of LocationEntries (taken without asking when there
// is exactly one). True with the outputs set on a choice; false, the outputs
// unchanged, on Cancel. Database errors are swallowed (false).
bool GetLocationAddress(const QString &lineCode, QString &address, QString &city, QString &state, QString &zip);

// The vesting name for the ticked members (names in list order) and phrases;
// with "Account Name Only" the account's full name alone.
QString ComposeVestingName(const QStringList &members, const VestingChoice &choice, const QString &accountFullName);

// Lets the user compose the vesting name from the members of account
// Session.CurrentAccountID. True with `vestingName` set on OK; false, the
// output unchanged, on Cancel. Database errors are swallowed (false).
bool GetVestingName(QString &vestingName);

} // namespace zqx
