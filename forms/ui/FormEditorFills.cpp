// The form editor's fills: the insured picker, the insured and insurer
// groups, and what a double click on a yellow field writes.
#include "FormEditorWindow.h"
#include "PickDialogs.h"

#include "forms/EditorFills.h"
#include "forms/FormFields.h"
#include "forms/FormsDataModule.h"

#include "core/app/MessageService.h"
#include "core/app/Utils.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace zqx::forms {

namespace {

// An informational box with only an OK button.
void fyi(const QString &text)
{
    MyMessageDialog(text, mtInformation, tcbOk, QStringLiteral("FYI"));
}

} // namespace

// Fills are written in list order through UpdateFieldByName; a name with no field is skipped, and
// a later fill for the same name overwrites an earlier one.
void FormEditorWindow::applyFills(const QList<FieldFill> &fills)
{
    for (const FieldFill &f : fills)
        UpdateFieldByName(f.name, f.value);
}

bool FormEditorWindow::hasField(const QString &name) const
{
    return fieldByName(name) != nullptr;
}

// Returns an empty string for an unknown name, since value starts empty, and "Y" or "N" for a
// check box.
QString FormEditorWindow::fieldText(const QString &name) const
{
    QString value;
    GetFieldValueByName(name, value);
    return value;
}

// InsuredName is cleared first; with zero or one candidate no picker appears and ChooseInsured is
// not called.
void FormEditorWindow::SelectInsured()
{
    if (!m_dm)
        return;
    m_dm->InsuredName.clear();
    const QList<InsuredCandidate> rows = InsuredCandidates(*m_dm);
    if (rows.size() < 2)
        return;
    ListViewSelectDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Select Insured"));
    dialog.resize(550, 282);
    dialog.ListView->setHeaderLabels({QStringLiteral("Insured Name to print on form.   (Key at bottom)"),
                                      QStringLiteral("Address 1"), QStringLiteral("Address 2"), QStringLiteral("City"),
                                      QStringLiteral("St"), QStringLiteral("Zip")});
    // One width for each of the six header labels, in the same order.
    const int widths[] = {550, 135, 110, 105, 29, 75};
    for (int c = 0; c < 6; ++c)
        dialog.ListView->setColumnWidth(c, widths[c]);
    dialog.ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < rows.size(); ++i) {
        const InsuredCandidate &r = rows.at(i);
        auto *item = new QTreeWidgetItem(dialog.ListView, {InsuredRowCaption(i + 1, r), r.address1, r.address2, r.city,
                                                           r.state, r.zip});
        // The row's index is stored on the item, so the choice maps back into rows by data, not by
        // the item's position in the view.
        item->setData(0, Qt::UserRole, i);
    }
    QString legend = InsuredLegend(rows);
    // CR LF pairs are turned into one LF before lone CRs are replaced; in the other order each
    // pair would become two line breaks.
    legend.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dialog.lblLegend->setText(legend);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTreeWidgetItem *chosen = dialog.ListView->currentItem();
    // Accepted with no current row: a beep, and no insured is chosen.
    if (!chosen) {
        ErrorBeep();
        return;
    }
    ChooseInsured(*m_dm, rows.at(chosen->data(0, Qt::UserRole).toInt()));
}

void FormEditorWindow::UpdateInsdNameAddr()
{
    if (m_dm)
        applyFills(InsuredNameAddressFills(*m_dm, m_formNumber));
}

void FormEditorWindow::ApplyInsurerLetters()
{
    if (!m_dm)
        return;
    // The callbacks let InsurerLetterFills read the fields' current text and test which names
    // exist on this form.
    applyFills(InsurerLetterFills(
        *m_dm, [this](const QString &n) { return fieldText(n); }, [this](const QString &n) { return hasField(n); }));
}

// Routes a double click by field name. The insured-name fields are handled before the Surplus
// check, so they still fill on DETS policies; every later case is skipped for DETS. After the date
// and prior-carrier cases, at most one case of the final chain runs, then all colours are
// refreshed.
void FormEditorWindow::LenderDblClick(QWidget *field)
{
    if (!field || !m_dm)
        return;
    const QString name = field->objectName();
    const QString table = m_dm->PolicyTable;
    if (name == QLatin1String("NmdInsdFullNmA") || name == QLatin1String("NmdInsdFullNmAA")) {
        // The insured picker appears only for DETC and DETW policies; other tables fill the name
        // and address directly.
        if (table == QLatin1String("DETC") || table == QLatin1String("DETW"))
            SelectInsured();
        UpdateInsdNameAddr();
        UpdateFieldColor();
    }
    if (table == QLatin1String("DETS")) {
        fyi(QStringLiteral("Double click not valid for Surplus policies."));
        return;
    }
    if (name == QLatin1String("FrmCmplDtA")) {
        // Today's date in the user's locale short format.
        UpdateFieldByName(name, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        UpdateFieldColor();
    }
    if (name == QLatin1String("PriorCovPolYearA") || name == QLatin1String("PriorCovEffYearA")) {
        // The effective-year field uses prior-carrier table "130" and the policy-year field uses
        // "125"; nothing is written unless the user answers Yes.
        const PriorCarrierTable prior =
            PriorCarriers(name == QLatin1String("PriorCovEffYearA") ? QStringLiteral("130") : QStringLiteral("125"));
        if (MyMessageDialog(prior.question, mtConfirmation, tcbYes | tcbNo, QStringLiteral("IMPORTANT")) == mrYes)
            applyFills(PriorCarrierShift(prior, [this](const QString &n) { return fieldText(n); }));
    }
    // Holder targets are worked out before the chain; a non-empty target name marks a
    // certificate-holder field.
    const HolderTargets targets = HolderTargetsFor(name, m_formNumber);
    if (name == QLatin1String("ProContPersFullNmA")) {
        fillProducerContact();
    } else if (name == QLatin1String("ProContPersEmailAddrA")) {
        fillProducerEmail();
    } else if (name == QLatin1String("PolAutLibPolNumIdA") && table == QLatin1String("DETA")) {
        applyFills(VehicleLiabilityFills(*m_dm));
    } else if (!targets.name.isEmpty()) {
        // The field name's last letter is passed as the suffix for the filled names.
        fillHolder(targets, name.right(1));
    } else if (name == QLatin1String("PolAutLibPolNumIdA")) {
        fillOtherLine(OtherLine::CommercialAuto);
    } else if (name == QLatin1String("PolGenLibPolNumIdA")) {
        fillOtherLine(OtherLine::GeneralLiability);
    } else if (name == QLatin1String("PolPolNumIdD") || name == QLatin1String("PolExcessLibPolNumIdA")) {
        fillOtherLine(OtherLine::Umbrella);
    } else if (name == QLatin1String("PolPolNumIdE") || name == QLatin1String("PolWrkCompensationAndEmployersLibPolNumIdA")) {
        fillOtherLine(OtherLine::WorkComp);
    } else if (name == QLatin1String("NmdInsdContFullNmA") || name == QLatin1String("NmdInsdContFullNmB")) {
        fillInsuredContact(name.right(1));
    }
    UpdateFieldColor();
}

// Lists every producer, then the agency as the last item. An index past the producers picks the
// agency name, and since there is no email at that index the warning shows and the email field is
// cleared. Example: with three producers, choosing item 3 gives the agency. Needs m_dm to be set,
// as LenderDblClick checks.
void FormEditorWindow::fillProducerContact()
{
    Dataset producers(m_dm->connectionName());
    producers.setSql(QStringLiteral("SELECT PRODUCERNAME, EMAIL FROM PRODUCERS"));
    producers.open();
    QStringList names;
    QStringList emails;
    for (producers.first(); !producers.eof(); producers.next()) {
        names << producers.field(QStringLiteral("PRODUCERNAME")).asString();
        emails << producers.field(QStringLiteral("EMAIL")).asString();
    }
    ContactsDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Select Contact"));
    for (const QString &n : names)
        dialog.addItem(n);
    dialog.addItem(m_dm->Agency.Agency);
    // A cancel, or no item chosen, leaves both fields unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.itemIndex() < 0)
        return;
    const int chosen = dialog.itemIndex();
    UpdateFieldByName(QStringLiteral("ProContPersFullNmA"), chosen < names.size() ? names.at(chosen) : m_dm->Agency.Agency);
    const QString email = chosen < emails.size() ? emails.at(chosen).trimmed() : QString();
    if (!email.isEmpty()) {
        UpdateFieldByName(QStringLiteral("ProContPersEmailAddrA"), email);
        return;
    }
    MyMessageDialog(QStringLiteral("No Email address found in the employee's record.\r\rFor automatic entry, add the "
                                   "email address using the ZQX Admin program, or by clicking \"Admin\u00bbUser/Employee "
                                   "List & HR info\" in the main app."),
                    mtWarning, tcbOk, QStringLiteral("EMAIL ADDRESS MISSING"));
    UpdateFieldByName(QStringLiteral("ProContPersEmailAddrA"), QString());
}

// Only non-blank producer emails are listed, with the agency's email added last when it is not
// blank.
void FormEditorWindow::fillProducerEmail()
{
    Dataset producers(m_dm->connectionName());
    producers.setSql(QStringLiteral("SELECT EMAIL FROM PRODUCERS"));
    producers.open();
    QStringList emails;
    for (producers.first(); !producers.eof(); producers.next())
        if (!producers.field(QStringLiteral("EMAIL")).asString().trimmed().isEmpty())
            emails << producers.field(QStringLiteral("EMAIL")).asString();
    if (!m_dm->Agency.Email.trimmed().isEmpty())
        emails << m_dm->Agency.Email;
    // With nothing to offer, the email field is cleared after the warning.
    if (emails.isEmpty()) {
        MyMessageDialog(QStringLiteral("No Email address found in the employee's record.\r\rFor automatic entry in the "
                                       "future, add the email address using the ZQX Admin program, or by clicking "
                                       "\"Admin\u00bbUser/Employee List & HR info\" in the main app."),
                        mtWarning, tcbOk, QStringLiteral("EMAIL ADDRESS MISSING"));
        UpdateFieldByName(QStringLiteral("ProContPersEmailAddrA"), QString());
        return;
    }
    ContactsDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Employees with email addresses"));
    for (const QString &e : emails)
        dialog.addItem(e);
    if (dialog.exec() == QDialog::Accepted && dialog.itemIndex() >= 0)
        UpdateFieldByName(QStringLiteral("ProContPersEmailAddrA"), emails.value(dialog.itemIndex()));
}

void FormEditorWindow::fillHolder(const HolderTargets &targets, const QString &suffix)
{
    // Holding Ctrl while double-clicking lists every holder instead of only this policy's; the
    // modifiers are read as the call runs.
    const bool all = QApplication::keyboardModifiers() & Qt::ControlModifier;
    // On a DETFLD policy only the Ctrl list is allowed; otherwise the call beeps and returns.
    if (!all && m_dm->PolicyTable == QLatin1String("DETFLD")) {
        ErrorBeep();
        return;
    }
    const QList<HolderRow> rows = all ? AllHolderRows(*m_dm) : PolicyHolderRows(*m_dm);
    if (rows.isEmpty()) {
        // An empty list is reported only in per-policy mode; an empty Ctrl list returns silently.
        if (!all)
            MyMessageDialog(QStringLiteral("No Certificate Holders assigned to this policy."), mtInformation, tcbOk,
                            QStringLiteral("SKIPPED"));
        return;
    }
    ListViewSelectDialog dialog(this);
    dialog.setWindowTitle(all ? QStringLiteral("Select Certificate Holder") : QStringLiteral("List Lookup"));
    dialog.resize(850, 400);
    dialog.ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Address1"), QStringLiteral("Address2"),
                                      QStringLiteral("Address3"), QStringLiteral("Address4"), QStringLiteral("Interest")});
    const int widths[] = {200, 200, 120, 110, 100, 80};
    for (int c = 0; c < 6; ++c)
        dialog.ListView->setColumnWidth(c, widths[c]);
    for (int i = 0; i < rows.size(); ++i) {
        const HolderRow &r = rows.at(i);
        auto *item = new QTreeWidgetItem(dialog.ListView,
                                         {r.name, r.address1, r.address2, r.address3, r.address4, r.interest});
        item->setData(0, Qt::UserRole, i);
    }
    if (dialog.exec() != QDialog::Accepted || !dialog.ListView->currentItem())
        return;
    applyFills(HolderFills(rows.at(dialog.ListView->currentItem()->data(0, Qt::UserRole).toInt()), targets, suffix));
}

void FormEditorWindow::fillOtherLine(OtherLine line)
{
    // Umbrella reads DETU, work comp reads DETW, and the two remaining lines read DETC.
    const QString table = line == OtherLine::Umbrella ? QStringLiteral("DETU")
        : line == OtherLine::WorkComp                 ? QStringLiteral("DETW")
                                                      : QStringLiteral("DETC");
    const QList<PolicyChoice> policies = ActivePolicies(*m_dm, table);
    if (policies.isEmpty()) {
        fyi(noOtherLinePolicyText(line));
        return;
    }
    // One policy is filled at once, whatever its line.
    if (policies.size() == 1) {
        applyFills(OtherLineFills(*m_dm, line, policies.first().key, false));
        return;
    }
    ListViewSelectDialog dialog(this);
    dialog.setWindowTitle(otherLinePickerCaption(line));
    dialog.resize(710, 300);
    QStringList headers = {QStringLiteral("Status"), QStringLiteral("Carrier"), QStringLiteral("Policy Number"),
                           QStringLiteral("Effective")};
    // Work comp has no Type column; the cells below are built in the same order as these headers.
    if (line != OtherLine::WorkComp)
        headers << QStringLiteral("Type.");
    headers << QStringLiteral("Internal ID.");
    dialog.ListView->setHeaderLabels(headers);
    for (const PolicyChoice &p : policies) {
        QStringList cells = {p.status, p.carrier, p.number, p.effective};
        if (line != OtherLine::WorkComp)
            cells << p.type;
        cells << p.key;
        auto *item = new QTreeWidgetItem(dialog.ListView, cells);
        // Rows are picked by ticking, not by selection.
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, p.key);
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The first ticked row in list order is filled and any other ticks are ignored; no tick means
    // no fill.
    for (int i = 0; i < dialog.ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = dialog.ListView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            applyFills(OtherLineFills(*m_dm, line, item->data(0, Qt::UserRole).toString(), true));
            return;
        }
    }
}

void FormEditorWindow::fillInsuredContact(const QString &suffix)
{
    const QList<MemberContact> members = AccountMembers(*m_dm);
    RadioButtonsDialog dialog(this);
    QStringList items;
    for (const MemberContact &m : members)
        items << m.firstName + QLatin1Char(' ') + m.lastName;
    dialog.setItems(items);
    // The index is checked against the members list before use.
    if (dialog.exec() == QDialog::Accepted && dialog.itemIndex() >= 0 && dialog.itemIndex() < members.size()) {
        Dataset account(m_dm->connectionName());
        account.setSql(QStringLiteral("SELECT PHONE, HH_EMAIL FROM HOUSEHOLD WHERE PK_ID = :KEY"));
        account.setParam(QStringLiteral("KEY"), m_dm->AccountKey.trimmed().toLongLong());
        account.open();
        // Phone and household email come from the account's household row, or are empty when no
        // row is found.
        applyFills(ContactFills(members.at(dialog.itemIndex()), suffix,
                                account.isEmpty() ? QString() : account.field(QStringLiteral("PHONE")).asString(),
                                account.isEmpty() ? QString() : account.field(QStringLiteral("HH_EMAIL")).asString()));
    }
}

} // namespace zqx::forms
