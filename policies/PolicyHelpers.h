#pragma once
#include <QString>

// Helpers the policy screens, the account screen and the main window share:
// the account row's per-line policy counters, the cascade of an account's
// status to its policies, the active records the insurance-forms program
// reads, user-defined captions, state names and the quality-assurance scan.
// They work on the data module DM and speak through the message service.
// Temporary numbers and policy names: PolicyNumbers.h; fire defaults:
// FireDefaults.h; the pickers: PolicyPickers.h.
namespace zqx {

// ---- counters and account status

// Runs the counter procedure of one line ("AUTO", "BOAT", "COMM", "QUAKE",
// "FIRE", "FLOOD", "HEALTH", "LIFE", "SURP", "UMBR" or "UMB", "WC", "FIN";
// any case) for the account, then reads the current row of DM->qHousehold
// again. Another code runs nothing; a failing procedure is ignored.
void GetPolicyCounts(const QString &lineCode, qint64 accountKey);

// Copies the current account's key into Session.CurrentAccountKey and, when
// the account screen is open, shows its status box in alarm colours when the
// account is active without any active policy (with the QA tone when
// Settings.QAWarningsOn). Returns whether that alarm applies.
bool SetAccountStatusColor();

// When the account Session.CurrentAccountID has active policies, asks whether
// to make them inactive too and does so on Yes (then reminds the user to
// enter a cancellation date). A failure shows "Error comparing policy and
// account status.".
void WarnIfActivePolicies();

// The question WarnIfActivePolicies asks for `count` active policies.
QString ActivePoliciesQuestion(int count);

// Sets `status` on every active policy of the account in the twelve policy
// tables and on the active vehicles of its auto policies, all in one
// transaction, then refreshes the open policy datasets of DM.
void InactivatePolicies(qint64 accountKey, const QString &status);

// ---- the active records of the insurance-forms program

// "ActiveRecords"/"AccountKey".
void RegisterActiveAccount(const QString &accountKey);
// "ActiveRecords"/"LOB" and "PolNum".
void RegisterActivePolicy(const QString &lineCode, const QString &polNum);

// ---- captions and names

struct PolicyUserDefinedCaptions
{
    QString Check1;
    QString Check2;
    QString Text1;
    QString Text2;
};

// The captions of the user-defined fields of one policy type ("Auto",
// "Work Comp", ...); the generic "User Defined Check 1" ... for each one not
// set. Reads through DM->qPolUD, which is closed again.
void GetPolicyUserDefinedCaptions(const QString &policyType, QString &check1, QString &check2, QString &text1,
                                  QString &text2);
PolicyUserDefinedCaptions GetPolicyUserDefinedCaptions(const QString &policyType);

// The state's name for an upper-case USPS code (fifty states and "DC");
// anything else comes back unchanged.
QString GetStateName(const QString &code);

// ---- quality assurance

// The policy and premium findings, one line per finding, each beginning with
// a carriage return. True when there is any; false when there is none or the
// scan failed.
bool Verify_Premium(QString &report);

} // namespace zqx
