// The commands of every policy screen: hidden policies brought back or
// purged, a policy moved to another account or rewritten as a copy, values
// dropped from other programs, and the fee tab's posting.
#include "policies/ui/PolicyScreen.h"

#include "accounting/FeePosting.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/ui/DataBinder.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListLookupDialog.h"
#include "policies/PolicyChildRules.h"
#include "policies/PolicyCommands.h"
#include "policies/PolicyDataRules.h"
#include "policies/PolicyNumbers.h"
#include "policies/ui/NullableEditors.h"
#include "policies/ui/PolicyDialogs.h"
#include "policies/ui/PolicyFeeModel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace zqx {

namespace {

// Re-reads a dataset after a command changed the tables behind it. A missing or closed dataset is
// left alone. Any std::exception from the refresh is swallowed, so the command that called it
// still runs the rest of its refreshes and its status-bar update.
void refreshQuietly(Dataset *ds)
{
    if (!ds || !ds->isActive())
        return;
    try {
        ds->refresh();
    } catch (const std::exception &) {
    }
}

} // namespace

// The description's whole message wins when it is set, as the financial line's is. Otherwise the
// message is built from the line's move words and its full-stop flag, so Umbrella, with
// moveFullStop false, gets its sentence without the final stop.
QString PolicyScreen::moveMessage() const
{
    if (!m_description.moveMessage.isEmpty())
        return m_description.moveMessage;
    return NothingToMoveMessage(m_description.moveWords, m_description.moveFullStop);
}

// Built from the line's copy words; RewriteCopythispolicy1Click only reaches this when those words
// are not empty.
QString PolicyScreen::copyMessage() const
{
    return NothingToCopyMessage(m_description.copyWords);
}

// ---- manage deleted policies

void PolicyScreen::mnuUndeletePolicyClick()
{
    const Dataset &ds = policies();
    // The account is the household's PK_ID when the household dataset is open and has a row, and 0
    // otherwise.
    const qint64 account = m_dm.qHousehold && m_dm.qHousehold->isActive() && !m_dm.qHousehold->isEmpty()
                               ? m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger()
                               : 0;
    // The number of the policy now shown, or an empty string when none is shown, is passed with
    // the account to the query of hidden policies.
    const QString shown = ds.isActive() && !ds.isEmpty() ? ds.field(QLatin1String(line().numberColumn)).asString() : QString();
    const QList<HiddenLinePolicy> hidden = HiddenPoliciesOfLine(m_dm.IBCConnection1, line(), account, shown);

    PolicyCheckListDialog dialog(mainWindow() ? mainWindow() : this);
    dialog.setObjectName(QStringLiteral("dlgListViewSelect"));
    dialog.setWindowTitle(line().isFinancial() ? QStringLiteral("Manage Deleted Records")
                                               : QStringLiteral("Manage Deleted Policies"));
    dialog.setText(QStringLiteral("Select carefully. Purge will permanently delete your selection."));
    dialog.setOkCaption(QStringLiteral("Undelete"));
    dialog.showExtraButton(QStringLiteral("Purge"), QStringLiteral("Permanently delete."));
    // Each row holds the number, the key as text, the old status, the producer and the carrier.
    // The key and old-status columns get width 1 and the carrier width 0, so they are carried in
    // the row but barely shown.
    dialog.setColumns({{line().isFinancial() ? QStringLiteral("Contract #") : QStringLiteral("Policy"), 150},
                       {QStringLiteral("Index"), 1},
                       {QStringLiteral("OldStatus"), 1},
                       {QStringLiteral("Producer"), 70},
                       {QStringLiteral("Carrier"), 0}});
    for (const HiddenLinePolicy &p : hidden)
        dialog.addItem({p.number, QString::number(p.key), p.status, p.producer, p.carrier}, false);
    CenterFormOnMainForm(&dialog);
    const int result = dialog.exec();
    // Only Undelete (accepted) or Purge (the extra button) go on; any other way of closing the
    // dialog changes nothing and refreshes nothing.
    if (result != PolicyCheckListDialog::Accepted && result != PolicyCheckListDialog::ExtraButton)
        return;
    // Checked rows are indexes into `hidden`, because the items were added in that list's order.
    const QList<int> checked = dialog.checkedRows();
    if (result == PolicyCheckListDialog::ExtraButton) {
        // Purge asks a second time. Anything but Yes reports that nothing changed and returns
        // before any key is collected.
        if (ZQXTaskDlg(QStringLiteral("Permanently delete your selection?"), mtConfirmation, tcbYes | tcbNo, {},
                       QStringLiteral("CAUTION!"))
            != mrYes) {
            ZQXTaskDlg(QStringLiteral("No changes were made."), mtInformation, tcbOk);
            return;
        }
        QList<qint64> keys;
        for (int row : checked)
            keys << hidden[row].key;
        PurgePolicies(m_dm.IBCConnection1, line(), keys);
    } else {
        // Undeletes one policy at a time. The callback is asked when the policy's number is
        // already in use, showing that number and the temporary one, and it answers true only on
        // Yes.
        for (int row : checked)
            UndeletePolicy(m_dm.IBCConnection1, line(), hidden[row], [](const QString &number, const QString &temporary) {
                return ZQXTaskDlg(UndeleteTakenNumberQuestion(number, temporary), mtConfirmation, tcbYes | tcbNo, {},
                                  QStringLiteral("Policy number in use."))
                       == mrYes;
            });
    }
    // Both branches end here: the line's policies and the summary are re-read, then the status
    // bar's counts for this line's type are updated.
    refreshQuietly(&policies());
    refreshQuietly(m_dm.qPolSum);
    PolicyDataRules::of(m_dm).UpdatePolicyStatusBarPolicyCounts(line().type);
}

// ---- reassign

void PolicyScreen::MovetonewAccount1Click()
{
    Dataset &ds = policies();
    // With no policy shown there is nothing to move, so only the line's message is shown.
    if (!ds.isActive() || ds.isEmpty()) {
        ZQXTaskDlg(moveMessage(), mtInformation, tcbOk);
        return;
    }
    ListLookupDialog dialog(m_dm.IBCConnection1, mainWindow() ? mainWindow() : this);
    dialog.setWindowTitle(QStringLiteral("Browse Accounts"));
    dialog.resize(790, dialog.height());
    dialog.qListLookup->setSql(
        QStringLiteral("SELECT PK_ID, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, "
                       "TRIM(COALESCE(CITY, '')) || ', ' || TRIM(COALESCE(STATE, '')) || '  ' || TRIM(COALESCE(ZIP, '')) AS CSZ "
                       "FROM HOUSEHOLD WHERE STATUS IN (:A, :I, :P) ORDER BY LASTNAME, FIRSTNAME"));
    dialog.qListLookup->setParam(QStringLiteral("A"), QStringLiteral("A"));
    dialog.qListLookup->setParam(QStringLiteral("I"), QStringLiteral("I"));
    dialog.qListLookup->setParam(QStringLiteral("P"), QStringLiteral("P"));
    dialog.qListLookup->open();
    dialog.rebuildColumns();
    // Column 0 is PK_ID and is hidden. The widths array starts with an unused 0, so widths[c]
    // lines up with grid column c for columns 1 to 6.
    dialog.DBGrid1->setColumnHidden(0, true);
    const int widths[] = {0, 100, 100, 145, 120, 120, 120};
    for (int c = 1; c < 7; ++c)
        dialog.DBGrid1->setColumnWidth(c, widths[c]);
    dialog.fillSearchFields(true);
    // A cancelled dialog or an empty list returns before anything is moved.
    if (dialog.exec() != QDialog::Accepted || dialog.qListLookup->isEmpty())
        return;
    const qint64 account = dialog.qListLookup->field(QStringLiteral("PK_ID")).asInteger();
    try {
        ReassignPolicy(ds, account);
    } catch (const std::exception &e) {
        // A SilentAbort ends the move with no message; the text of any other exception is shown as
        // an error. The summary is re-read in either case.
        if (!dynamic_cast<const SilentAbort *>(&e))
            ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
    }
    refreshQuietly(m_dm.qPolSum);
}

// ---- rewrite

void PolicyScreen::RewriteCopythispolicy1Click()
{
    Dataset &ds = policies();
    // An empty copy-words value means the line has no rewrite (the financial line clears it), so
    // the command does nothing at all.
    if (m_description.copyWords.isEmpty())
        return;
    if (!ds.isActive() || ds.isEmpty()) {
        ZQXTaskDlg(copyMessage(), mtInformation, tcbOk);
        return;
    }
    try {
        // Copies the shown policy, and the child tables the description names, under the number
        // DummyPolnum() gives.
        RewritePolicy(ds, line(), m_description.rewriteChildren, DummyPolnum());
    } catch (const std::exception &e) {
        if (!dynamic_cast<const SilentAbort *>(&e))
            ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
    }
    // Fees and the summary are re-read whether the rewrite succeeded or not.
    refreshQuietly(fees());
    refreshQuietly(m_dm.qPolSum);
}

// ---- dropped values

void PolicyScreen::showDropError(const QString &text)
{
    ZQXShowMessage(text, mtError);
}

// The text is trimmed, then parsed as a date. An invalid date is thrown as SilentAbort into the
// same catch as a failed write, so both cancel any edit that was started and show the same error
// with the trimmed text. On success the date is stored and posted, the nullable editors are
// refreshed, and focus moves to the date's box.
bool PolicyScreen::DBDateTargetDrop(const QString &column, const QString &text)
{
    const QString trimmed = text.trimmed();
    const QDate date = ParseDroppedDate(trimmed);
    try {
        if (!date.isValid())
            throw SilentAbort();
        editPolicy();
        policies().field(column).setAsDate(date);
        postPolicy();
        m_nullable->refresh();
        if (QWidget *box = editorOf(column))
            box->setFocus(Qt::OtherFocusReason);
        return true;
    } catch (const std::exception &) {
        if (policyEditing())
            policies().cancel();
        ZQXTaskDlg(DroppedDateMessage(), mtError, tcbOk, QStringLiteral("Drag 'n Drop Error"),
                   trimmed + QStringLiteral(" is not valid ."));
        return false;
    }
}

// The number is checked, including for duplicates through isDuplicatePolNum, before any edit
// starts. A problem shows its own message and returns false with the policy untouched. A failure
// while writing cancels the edit and is reported as Invalid.
bool PolicyScreen::DMTgtPolNumDrop(const QString &text)
{
    const QString trimmed = text.trimmed();
    const DroppedNumberProblem problem = CheckDroppedPolicyNumber(trimmed, [](const QString &n) { return isDuplicatePolNum(n); });
    if (problem != DroppedNumberProblem::None) {
        showDropError(DroppedNumberMessage(problem));
        return false;
    }
    try {
        editPolicy();
        policies().field(QLatin1String(line().numberColumn)).setAsString(trimmed);
        postPolicy();
        m_binder->refresh();
        if (QWidget *box = editorOf(QLatin1String(line().numberColumn)))
            box->setFocus(Qt::OtherFocusReason);
        return true;
    } catch (const std::exception &) {
        if (policyEditing())
            policies().cancel();
        showDropError(DroppedNumberMessage(DroppedNumberProblem::Invalid));
        return false;
    }
}

// Text that does not parse as an amount is refused before any edit. A parsed amount is stored as
// cents, and the nullable editors, not the plain binder, are refreshed, because the premium box is
// a nullable money box.
bool PolicyScreen::DMPremiumTargetDrop(const QString &text)
{
    const std::optional<Money> amount = ParseDroppedPremium(text);
    if (!amount) {
        showDropError(QStringLiteral("Numbers only. Text is not allowed. No change was made."));
        return false;
    }
    try {
        editPolicy();
        policies().field(QStringLiteral("PREMIUM")).setAsCents(amount->cents());
        postPolicy();
        m_nullable->refresh();
        if (QWidget *box = editorOf(QStringLiteral("PREMIUM")))
            box->setFocus(Qt::OtherFocusReason);
        return true;
    } catch (const std::exception &) {
        if (policyEditing())
            policies().cancel();
        showDropError(QStringLiteral("Error while attempting to drop ") + text.trimmed() + QLatin1Char('.'));
        return false;
    }
}

// ---- fees

void PolicyScreen::feesEnter()
{
    // On entering the fee tab, the child rules handle a fee tab that has no parent policy. A
    // SilentAbort from them stays quiet; any other exception is shown as an error.
    try {
        PolicyDataRules::of(m_dm).children().HandleMissingParentPolicy(policies(), fees());
    } catch (const std::exception &e) {
        if (!dynamic_cast<const SilentAbort *>(&e))
            ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
    }
}

// Enabled only when the fee dataset is open, has a row, and its POSTED value, trimmed, is exactly
// "N". "Y", an empty value or any other text disables the button. The call does nothing while the
// button has not been built.
void PolicyScreen::updatePostButton()
{
    if (!m_btnPostFees)
        return;
    const Dataset *f = fees();
    const bool can = f && f->isActive() && !f->isEmpty()
                     && f->field(QStringLiteral("POSTED")).asString().trimmed() == QLatin1String("N");
    m_btnPostFees->setEnabled(can);
}

// Posts the current fee. An invalid fee returns early, before updatePostButton, so the button
// keeps its state. After posting, the dataset is re-read and the same key located again, so the
// posted fee stays current and the button then follows its new POSTED value.
void PolicyScreen::btnPostFeesClick()
{
    Dataset *f = fees();
    if (!f || !f->isActive() || f->isEmpty())
        return;
    try {
        f->checkBrowseMode();
        const qint64 key = f->field(QStringLiteral("PK_ID")).asInteger();
        if (!ValidPolicyFee(f->connectionName(), line().type, key))
            return;
        ProcessFeePosting(f->connectionName(), line().type, key, QDateTime::currentDateTime());
        f->refresh();
        f->locate(QStringLiteral("PK_ID"), key);
    } catch (const std::exception &e) {
        if (!dynamic_cast<const SilentAbort *>(&e))
            ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
    }
    // Reached after a successful post or a caught error, so the button matches whatever fee is
    // current now.
    updatePostButton();
}

} // namespace zqx
