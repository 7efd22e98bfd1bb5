#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// Policy numbers and the carrier and policy-name checks the twelve policy
// screens share. They work on the data module DM and speak through the
// message service.
namespace zqx {

// ---- temporary policy numbers

// A temporary policy number for the given moment: "TEMP", the month as a
// letter (January "A" .. December "L"), the day (1..9 as a digit, 10..31 as
// "A".."V"), the two-digit year, the hour as a letter (0 h "A" .. 23 h "X"),
// then the minutes and the seconds as two digits each and the milliseconds as
// three. The years 00..25 are one letter ("A".."Z"), the years from 26 on the
// two digits themselves, so every character is a letter or a digit and two
// different moments of a century never give the same number:
//   7 March 2025 14:05:09.042      -> TEMPC7ZO0509042   (15 characters)
//   31 December 2026 23:59:59.999  -> TEMPLV26X5959999  (16 characters)
QString DummyPolnum(const QDateTime &moment);
// The same for the clock's current time (the local time unless a test set
// another clock).
QString DummyPolnum();

// The clock DummyPolnum() reads; an empty function restores the real one.
using PolicyClock = std::function<QDateTime()>;
void setPolicyClock(PolicyClock clock);
QDateTime policyClockNow();

// ---- duplicates, carriers and policy names

// Whether some policy of any line (VIEW_POLICY_SUMMARY) has this number,
// ignoring case and blanks around it. A blank number is never a duplicate.
bool isDuplicatePolNum(const QString &polNum);

// False when the carrier is in the master carrier list (exact name). Not
// found: shows the "INVALID INSURANCE COMPANY NAME" warning and returns
// true. A database error shows the short error message and returns false.
bool WarnIfCarrierNotFound(const QString &carrierName);

// The texts of the carrier warning, for whoever presents it.
QString CarrierNotFoundCaption();
QString CarrierNotFoundTitle();
QString CarrierNotFoundText();

// Opens DM->qLUPolNames on the POLICYDAT rows of this carrier and risk class
// (both ignoring case). No row: "MISSING POLICY INFO FOR THIS CARRIER" is
// shown. A carrier holding an apostrophe (and not blank) is refused with the
// "Invalid characters" message and qLUPolNames reopened as it was.
void GetPolicyList(const QString &carrierName, const QString &riskClass);

// The POLNAME of the one POLICYDAT row of this carrier and risk class; empty
// when there are none or several, or at once when the carrier holds an
// apostrophe. qLUPolNames stays open on the selection.
QString GetPolicyName(const QString &carrierName, const QString &riskClass);

} // namespace zqx
