#pragma once
#include <QString>

// Parts of the system that other subsystems provide are reached through
// service interfaces (PolicyServices, AccountingServices, ...). Until a
// subsystem is built, its interface answers with the defaults here: the user
// is told plainly that the feature is not there, and the caller gets a
// "not done" result it can act on, never a pretended success.
namespace zqx {

enum class ServiceResult {
    NotAvailable, // the feature is not built; the user was told so
    Done,         // the operation ran (a dialog: closed with OK)
    Cancelled,    // the operation ran and the user cancelled it
};

// "<feature> is not available in this version yet."
QString NotAvailableText(const QString &feature);
// Tells the user, through the message service, that `feature` is not
// available yet; returns ServiceResult::NotAvailable for the caller to pass on.
ServiceResult ShowNotAvailable(const QString &feature);

} // namespace zqx
