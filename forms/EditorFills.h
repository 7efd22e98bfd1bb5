#pragma once
#include "forms/CertificateFills.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The fills of the form editor that write whole groups of fields: the insured
// candidates of the "Select Insured" picker, the insured's name and address
// in the layout each form expects, the insurer table completed from the
// insurer letters, and the double-click fills (holders, other-line policies,
// prior carriers, contacts). Each gives the fields to write; the editor
// writes them through its field access.
namespace zqx::forms {

class FormsDataModule;

// ---- the insured

struct InsuredCandidate
{
    QString label; // "Account Name", "Entity Name", ...
    QString name;
    QString address1, address2, city, state, zip;
};
// The names the insured may print as: the account holder, the entity, the
// policy's DBA and named insured, the entity with its DBA. Only the first
// when the account has no entity name (then no choice is offered).
QList<InsuredCandidate> InsuredCandidates(FormsDataModule &dm);
// The list row's caption: number, ".  ", name, three blanks, en dash, two
// blanks and the first address line.
QString InsuredRowCaption(int number, const InsuredCandidate &candidate);
// The key below the list, one line per row.
QString InsuredLegend(const QList<InsuredCandidate> &candidates);
// Makes the candidate the insured of the open form.
void ChooseInsured(FormsDataModule &dm, const InsuredCandidate &candidate);

// The insured's name and address written into the named-insured fields in
// the full or the compact layout of the form.
QList<FieldFill> InsuredNameAddressFills(const FormsDataModule &dm, const QString &formNumber);
bool usesFullInsuredLayout(const QString &formNumber);

// ---- the insurer table

using FieldReader = std::function<QString(const QString &name)>;
using FieldExists = std::function<bool(const QString &name)>;
// The insurer names and NAIC codes for the letters put beside each coverage
// line, each line looked up by its own policy-number field.
QList<FieldFill> InsurerLetterFills(FormsDataModule &dm, const FieldReader &field, const FieldExists &exists);
// The carrier of the first policy with that number (empty when none).
QString CarrierOfPolicyNumber(FormsDataModule &dm, const QString &policyNumber);
// A carriage return and the first interest named on the form; empty when
// none is.
QString GetFirstInterestName(const FieldReader &field);

// ---- double-click fills

// 7 characters: 3 + "-" + 4; 10: "(" 3 ") " 3 "-" 4; otherwise trimmed.
QString FormatPhoneNumber(const QString &text);

// The name, two address lines and city line a holder fill writes, by the
// double-clicked field ("AddIntFullNmA".."G", "CanNonRnwDistFullNmA",
// "CertificateHolderFullNmA"); empty names for any other field.
struct HolderTargets
{
    QString name, line1, line2, city;
};
HolderTargets HolderTargetsFor(const QString &fieldName, const QString &formNumber);

struct HolderRow
{
    QString key;
    QString name;
    QString address1, address2, address3, address4;
    QString interest;
    QString source;
};
// The holders and lenders of the launched policy, lenders first.
QList<HolderRow> PolicyHolderRows(FormsDataModule &dm);
// Every agency certificate holder and lender, sorted by name descending.
QList<HolderRow> AllHolderRows(FormsDataModule &dm);
// The fields a holder writes: name and address by the holder address rule,
// and the interest indicators of the field's suffix ("Y" for the holder's
// interest, "N" for the others).
QList<FieldFill> HolderFills(const HolderRow &holder, const HolderTargets &targets, const QString &suffix);

// The account's active policies of one table, for the other-line fills.
struct PolicyChoice
{
    QString key, status, carrier, number, effective, type;
};
QList<PolicyChoice> ActivePolicies(FormsDataModule &dm, const QString &table);

enum class OtherLine { CommercialAuto, GeneralLiability, Umbrella, WorkComp };
// The fields one chosen policy fills; `picked` marks a choice made in the
// picker (the umbrella and work-compensation fills write less then).
QList<FieldFill> OtherLineFills(FormsDataModule &dm, OtherLine line, const QString &policyKey, bool picked);
QString noOtherLinePolicyText(OtherLine line);
QString otherLinePickerCaption(OtherLine line);

// The vehicle-liability fill of an auto policy's own vehicle.
QList<FieldFill> VehicleLiabilityFills(FormsDataModule &dm);

// The prior-carrier rows of forms 125 and 130: each row's fields, and the
// question asked first.
struct PriorCarrierTable
{
    QStringList stems;
    QString rows; // the row letters, first to last
    QString question;
};
PriorCarrierTable PriorCarriers(const QString &formNumber);
// The shift one row down: each row takes the row above, the first is
// emptied, the last row's old values are gone.
QList<FieldFill> PriorCarrierShift(const PriorCarrierTable &table, const FieldReader &field);

// An insured contact (a member of the account) written into the A or B set.
struct MemberContact
{
    QString firstName, lastName, workPhone, workExt, cellPhone, email;
};
QList<MemberContact> AccountMembers(FormsDataModule &dm);
QList<FieldFill> ContactFills(const MemberContact &member, const QString &suffix, const QString &accountPhone,
                              const QString &accountEmail);

} // namespace zqx::forms
