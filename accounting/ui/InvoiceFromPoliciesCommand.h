#pragma once
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

#include "accounting/InvoiceFromPolicies.h"

class QDialog;
class QWidget;

namespace zqx {

class InvoiceEditor;

// "Print Invoice" for the current account: one policy goes straight onto
// line 1; otherwise the user checks the policies, endorsements and fees to
// invoice. The editor is shown, and afterwards the activity-log entry with a
// note of what was invoiced.
struct InvoiceFromPoliciesContext
{
    QString connectionName;
    qint64 accountKey = 0;
    QString accountNum;
    QString userCode;
    QHash<QString, QString> letterhead; // lblAgencyName, lblAgentName, lblAddress, lblCSZ, lblPhones
    QString billTo;
    QWidget *parent = nullptr;
    // The picker: the rows' columns in, the checked rows out; false when
    // cancelled. Default: the policy check list.
    std::function<bool(const QList<QStringList> &rows, QList<int> &checked)> pick;
    // Shows the filled editor. Default: modally.
    std::function<void(InvoiceEditor &)> runEditor;
};

// False when the picker was cancelled (nothing more happens then).
bool RunInvoiceFromPolicies(const InvoiceFromPoliciesContext &context);

} // namespace zqx
