#include "accounting/ui/InvoiceFromPoliciesCommand.h"

#include <QDate>

#include "accounting/InvoicePage.h"
#include "accounting/ui/InvoiceEditor.h"
#include "accounts/TaskHelperHooks.h"
#include "core/app/MessageService.h"
#include "policies/PolicyServices.h"

namespace zqx {

namespace {

// The policy check list belongs to the policy windows; it is reached through
// their services.
bool pickWithCheckList(const QList<QStringList> &rows, QList<int> &checked)
{
    // Each column is a caption and a width. Only ServiceResult::Done counts as picked, so any
    // other result is handled like a cancel.
    PolicyPickRequest request;
    request.caption = QStringLiteral("SELECT POLICIES FOR INVOICE");
    request.columns = {{QStringLiteral("Status"), 48},
                       {QStringLiteral("Renewal"), 70},
                       {QStringLiteral("Carrier or Description"), 165},
                       {QStringLiteral("Type"), 80},
                       {QStringLiteral("Policy No"), 105},
                       {QStringLiteral("AMT"), 50},
                       {QStringLiteral("Period"), 50}};
    request.items = rows;
    return policyServices().selectPolicies(request, checked) == ServiceResult::Done;
}

} // namespace

bool RunInvoiceFromPolicies(const InvoiceFromPoliciesContext &context)
{
    const QList<PolicySummaryRow> rows = LoadPolicySummary(context.connectionName, context.accountKey);
    InvoiceEditor editor(context.connectionName, context.accountKey, context.userCode, context.parent);
    for (auto it = context.letterhead.cbegin(); it != context.letterhead.cend(); ++it)
        editor.setText(it.key(), it.value());
    editor.setText(QStringLiteral("mmoBillTo"), context.billTo);
    editor.setText(QStringLiteral("InvoiceDate"), InvoiceDateText(QDate::currentDate()));
    editor.setText(QStringLiteral("AccountNum"), context.accountNum);

    QList<InvoiceLineText> placed;
    // Only a single row skips the picker; zero rows still go through it. In the single-row case
    // placed stays empty for the activity note.
    if (rows.size() == 1) {
        const InvoiceLineText line = SinglePolicyLine(context.connectionName, rows.first());
        editor.setLine(1, line.first, line.second, line.amount);
        editor.amtValueChanged();
    } else {
        const QList<InvoiceCandidate> candidates = InvoiceCandidates(context.connectionName, rows);
        QList<QStringList> columns;
        for (const InvoiceCandidate &c : candidates)
            columns << c.columns;
        QList<int> checked;
        const bool picked = context.pick ? context.pick(columns, checked)
                                         : pickWithCheckList(columns, checked);
        if (!picked)
            return false;
        QList<InvoiceLineText> lines;
        // Checked indexes outside the candidate list are skipped; the kept lines follow the order
        // of checked.
        for (int row : std::as_const(checked))
            if (row >= 0 && row < candidates.size())
                lines << candidates.at(row).line;
        const PlacedLines result = PlaceCheckedLines(lines);
        for (int n = 1; n <= result.lines.size(); ++n)
            editor.setLine(n, result.lines.at(n - 1).first, result.lines.at(n - 1).second,
                           result.lines.at(n - 1).amount);
        // The lines that fit are already set; the warning only reports that the rest were left
        // off.
        if (result.overflow)
            ZQXTaskDlg(QStringLiteral("More than thirteen entries will not fit on this invoice. The excess was ignored."),
                       mtWarning, tcbOk, {}, QStringLiteral("Important. Pay attention!"));
        placed = result.lines;
        // The totals are recomputed once, after all lines are on the page.
        editor.amtValueChanged();
    }
    // The activity log below is opened whatever the editor ended with, printed or not.
    if (context.runEditor)
        context.runEditor(editor);
    else
        editor.exec();

    ActivityLogRequest request;
    request.accountKey = context.accountKey;
    request.event = QStringLiteral("Invoice");
    // TotalDue is read after the editor has closed, so edits made in the editor show in the note.
    request.notes = InvoiceActivityNote(placed, editor.text(QStringLiteral("TotalDue")));
    taskHelperHooks().openActivityLog(request);
    return true;
}

} // namespace zqx
