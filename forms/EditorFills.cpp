/*
 * Builds the lists of field fills (field name and value pairs) that the forms editor writes into a
 * form, reading account, policy, lienholder, certificate holder and family member rows through
 * Dataset queries on the data module's connection. A typical insured flow is InsuredCandidates
 * listing the possible names, ChooseInsured storing one choice on the data module, and
 * InsuredNameAddressFills spreading those stored values into the form's fields according to the
 * form number. Other functions read the form's current values through FieldReader and FieldExists
 * callbacks and only return fills; they never write fields themselves. A list can name the same
 * field twice, a blank followed by a value, so the order of each list matters.
 */
#include "EditorFills.h"

#include "FormsDataModule.h"
#include "PrefillRecords.h"
#include "PrefillValues.h"

#include <QDate>

#include <algorithm>

namespace zqx::forms {

namespace {

// Gives an empty string when the row has no such column, so callers can ask for columns that some
// tables lack without checking first.
QString text(const Dataset &row, const char *column)
{
    DatasetField *field = row.findField(QLatin1String(column));
    return field ? columnText(*field) : QString();
}

// Appends without merging, so a name already in the list is added again rather than replaced.
void fill(QList<FieldFill> &fills, const QString &name, const QString &value)
{
    fills << FieldFill{name, value};
}

// Exact, case-sensitive comparison with no trimming, so "51 GA " would not match "51 GA".
bool oneOf(const QString &value, std::initializer_list<const char *> list)
{
    for (const char *v : list)
        if (value == QLatin1String(v))
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- insured

QList<InsuredCandidate> InsuredCandidates(FormsDataModule &dm)
{
    // Candidates come in a fixed order: Account Name, then Entity Name, then (on a policy table
    // with a DBA) DBA Name, Named Insured when present, and Entity Name + DBA Name. A missing
    // account row gives an empty list, a blank entity name stops after the first row, and a table
    // that isPolicyTable rejects stops after the second row.
    QList<InsuredCandidate> rows;
    Dataset account(dm.connectionName());
    account.setSql(QStringLiteral("SELECT * FROM HOUSEHOLD WHERE PK_ID = :KEY"));
    // A blank or non-numeric key converts to 0 here, which finds no row, so the function returns
    // an empty list.
    account.setParam(QStringLiteral("KEY"), dm.AccountKey.trimmed().toLongLong());
    account.open();
    if (account.isEmpty())
        return rows;
    // Takes the candidate by value and returns a filled copy, so one lambda serves every candidate
    // that uses the account's address.
    auto accountAddress = [&](InsuredCandidate c) {
        c.address1 = text(account, "ADDRESS1");
        c.address2 = text(account, "ADDRESS2");
        c.city = text(account, "CITY");
        c.state = text(account, "STATE");
        c.zip = FormatPostalCode(text(account, "ZIP"));
        return c;
    };
    InsuredCandidate person;
    person.label = QStringLiteral("Account Name");
    // simplified() collapses the double space left by an empty middle name: "Ann", "" and "Lee"
    // give "Ann  Lee", which becomes "Ann Lee".
    person.name = (text(account, "FIRSTNAME") + QLatin1Char(' ') + text(account, "MIDDLENAME") + QLatin1Char(' ')
                   + text(account, "LASTNAME"))
                      .simplified();
    rows << accountAddress(person);
    const QString entity = text(account, "ENTITYNAME").trimmed();
    if (entity.isEmpty())
        return rows;
    InsuredCandidate business;
    business.label = QStringLiteral("Entity Name");
    business.name = entity;
    rows << accountAddress(business);
    // The table name is spliced into the SQL text below rather than bound, so it is used only when
    // isPolicyTable accepts it.
    if (!isPolicyTable(dm.PolicyTable))
        return rows;
    Dataset policy(dm.connectionName());
    policy.setSql(QStringLiteral("SELECT * FROM %1 WHERE PK_ID = :KEY").arg(dm.PolicyTable));
    policy.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed().toLongLong());
    policy.open();
    const QString dba = text(policy, "DBA").trimmed();
    if (policy.isEmpty() || dba.isEmpty())
        return rows;
    // The policy address has no second line, so the DBA and Named Insured candidates always carry
    // an empty address2.
    auto policyAddress = [&](InsuredCandidate c) {
        c.address1 = text(policy, "ADDRESS1");
        c.city = text(policy, "CITY");
        c.state = text(policy, "STATE");
        c.zip = FormatPostalCode(text(policy, "ZIP"));
        return c;
    };
    InsuredCandidate asDba;
    asDba.label = QStringLiteral("DBA Name");
    asDba.name = dba;
    rows << policyAddress(asDba);
    const QString named = text(policy, "NAMEDINSURED").trimmed();
    if (!named.isEmpty()) {
        InsuredCandidate namedInsured;
        namedInsured.label = QStringLiteral("Named Insured");
        namedInsured.name = named;
        rows << policyAddress(namedInsured);
    }
    // The combined row takes the account's address, not the policy's: entity "Acme LLC" and DBA
    // "Acme Shop" give "Acme LLC, dba Acme Shop" at the account's address.
    InsuredCandidate both;
    both.label = QStringLiteral("Entity Name + DBA Name");
    both.name = entity + QStringLiteral(", dba ") + dba;
    rows << accountAddress(both);
    return rows;
}

QString InsuredRowCaption(int number, const InsuredCandidate &candidate)
{
    // Number 2, name "Acme LLC" and address "1 Main St" give "2.  Acme LLC   –  1 Main St", with
    // an en dash between name and street.
    return QString::number(number) + QStringLiteral(".  ") + candidate.name + QStringLiteral("   ") + QChar(0x2013)
        + QStringLiteral("  ") + candidate.address1;
}

// Numbers the labels from 1 in list order, so they line up with captions built from the same list
// with number i + 1.
QString InsuredLegend(const QList<InsuredCandidate> &candidates)
{
    QStringList lines;
    for (int i = 0; i < candidates.size(); ++i)
        lines << QStringLiteral("  ") + QString::number(i + 1) + QStringLiteral(".  ") + candidates.at(i).label;
    // The heading ends with a bare carriage return, while the label lines are joined with carriage
    // return plus line feed.
    return QStringLiteral("KEY:   ORDER OF THE ABOVE NAMES\r") + lines.join(QStringLiteral("\r\n"));
}

// Only the name is trimmed, and the county is left as it was, because a candidate carries no
// county.
void ChooseInsured(FormsDataModule &dm, const InsuredCandidate &candidate)
{
    dm.InsuredName = candidate.name.trimmed();
    dm.InsuredAddress1 = candidate.address1;
    dm.InsuredAddress2 = candidate.address2;
    dm.InsuredCity = candidate.city;
    dm.InsuredState = candidate.state;
    dm.InsuredZip = candidate.zip;
}

// The first two tests are substring matches, so any number containing "50", "4 WI" or "171"
// qualifies, for example "150"; "151" also qualifies through "51", but "51 GA" and "51 NV" do not.
// Every other form must match the list exactly.
bool usesFullInsuredLayout(const QString &formNumber)
{
    const QString f = formNumber.trimmed();
    if (f.contains(QLatin1String("50")) || f.contains(QLatin1String("4 WI")) || f.contains(QLatin1String("171")))
        return true;
    if (f.contains(QLatin1String("51")) && f != QLatin1String("51 GA") && f != QLatin1String("51 NV"))
        return true;
    return oneOf(f, {"11", "12", "52 CA", "62 NY", "64 DE", "64 RI", "65 KY", "65 MA", "65 MD", "65 PA", "66 DC",
                     "66 KY", "66 PA", "66 RI", "67 MA", "67 MO", "67 OH", "68 KY", "68 LA", "68 OH", "72", "139",
                     "159", "177 NY"});
}

// Full-layout forms repeat the name and mailing address under many suffixes. Every other form
// first blanks its fifteen name and address fields and then writes a condensed layout, with the
// second address line, city, state and zip joined on one line.
QList<FieldFill> InsuredNameAddressFills(const FormsDataModule &dm, const QString &formNumber)
{
    const QString f = formNumber.trimmed();
    QList<FieldFill> fills;
    auto set = [&](const QString &suffix, bool withAddress) {
        fill(fills, QStringLiteral("NmdInsdFullNm") + suffix, dm.InsuredName);
        if (!withAddress)
            return;
        fill(fills, QStringLiteral("NmdInsdMailAddrLn1") + suffix, dm.InsuredAddress1);
        fill(fills, QStringLiteral("NmdInsdMailAddrLn2") + suffix, dm.InsuredAddress2);
        fill(fills, QStringLiteral("NmdInsdMailAddrCityNm") + suffix, dm.InsuredCity);
        fill(fills, QStringLiteral("NmdInsdMailAddrStOrProvCd") + suffix, dm.InsuredState);
        fill(fills, QStringLiteral("NmdInsdMailAddrPostCd") + suffix, dm.InsuredZip);
    };
    // Forms whose number contains "80" get the name but no address in the B set, and in the
    // condensed layout the B lines are left blank.
    const bool withB = !f.contains(QLatin1String("80"));
    if (usesFullInsuredLayout(f)) {
        set(QStringLiteral("A"), true);
        set(QStringLiteral("B"), withB);
        for (const char *s : {"C", "D", "E", "F", "AA", "AB", "BA", "AC", "BB", "AD"})
            set(QLatin1String(s), true);
        fill(fills, QStringLiteral("LocPhysAddrCouNmA"), dm.InsuredCounty);
        // On this form the lines sit one place over: the second address line takes the city, the
        // city field the state and the state field the zip. These fills come after the ones
        // written by set(), so a caller applying them in order ends with the shifted values.
        if (f == QLatin1String("50 WV"))
            for (const char *s : {"A", "B"}) {
                fill(fills, QStringLiteral("NmdInsdMailAddrLn2") + QLatin1String(s), dm.InsuredCity);
                fill(fills, QStringLiteral("NmdInsdMailAddrCityNm") + QLatin1String(s), dm.InsuredState);
                fill(fills, QStringLiteral("NmdInsdMailAddrStOrProvCd") + QLatin1String(s), dm.InsuredZip);
            }
    } else {
        for (const char *name :
             {"NmdInsdFullNmA", "NmdInsdMailAddrLn1A", "NmdInsdMailAddrLn2A", "NmdInsdMailAddrCityNmA",
              "NmdInsdMailAddrStOrProvCdA", "NmdInsdMailAddrPostCdA", "NmdInsdMailAddrCityNmB",
              "NmdInsdMailAddrStOrProvCdB", "NmdInsdMailAddrPostCdB", "NmdInsdPhysAddrLn1A", "NmdInsdPhysAddrLn2A",
              "NmdInsdPhysAddrCityNmA", "NmdInsdPhysAddrStOrProvCdA", "NmdInsdPhysAddrPostCdA", "LocPhysAddrCouNmA"})
            fill(fills, QLatin1String(name), QString());
        // The second address line and the city are kept apart by a comma.
        QString cityLine = dm.InsuredAddress2.trimmed();
        // Address2 "Suite 4", city "Reno", state "NV" and zip "89501" give "Suite 4, Reno, NV
        // 89501"; a blank address2 gives "Reno, NV  89501" with no leading comma.
        if (!cityLine.isEmpty())
            cityLine += QStringLiteral(", ");
        cityLine += dm.InsuredCity + QStringLiteral(", ") + dm.InsuredState + QStringLiteral("  ") + dm.InsuredZip;
        fill(fills, QStringLiteral("NmdInsdMailAddrLn1A"), dm.InsuredAddress1);
        fill(fills, QStringLiteral("NmdInsdMailAddrLn2A"), cityLine);
        fill(fills, QStringLiteral("NmdInsdFullNmA"), dm.InsuredName);
        if (withB) {
            fill(fills, QStringLiteral("NmdInsdMailAddrLn1B"), dm.InsuredAddress1);
            fill(fills, QStringLiteral("NmdInsdMailAddrLn2B"), cityLine);
        }
        fill(fills, QStringLiteral("NmdInsdPhysAddrLn1A"), dm.InsuredAddress1);
        fill(fills, QStringLiteral("NmdInsdPhysAddrLn2A"), cityLine);
        fill(fills, QStringLiteral("LocPhysAddrCouNmA"), dm.InsuredCounty);
    }
    // These forms keep only the A name: the B, C and D names are blanked after any value written
    // for them above.
    if (oneOf(f, {"64 NY", "69 NY", "101", "326", "401", "407", "410", "825", "862 LA"}))
        for (const char *s : {"B", "C", "D"})
            fill(fills, QStringLiteral("NmdInsdFullNm") + QLatin1String(s), QString());
    return fills;
}

// ---------------------------------------------------------------- insurers

QString CarrierOfPolicyNumber(FormsDataModule &dm, const QString &policyNumber)
{
    // A blank number gives an empty carrier without running a query; the number is trimmed both
    // here and when it is bound.
    if (policyNumber.trimmed().isEmpty())
        return QString();
    Dataset q(dm.connectionName());
    q.setSql(QStringLiteral("SELECT CARRIER FROM VIEW_POLICY_SUMMARY WHERE POLNUM = :NUMBER"));
    q.setParam(QStringLiteral("NUMBER"), policyNumber.trimmed());
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("CARRIER")).asString();
}

// Runs five lines of coverage. For each, it reads the insurer letter field, takes its uppercased
// first character if the line allows it, and takes the policy number from the first listed key
// field that exists and is not blank. It then looks up that number's carrier and fills the insurer
// name and NAIC code under that letter. Example: letter "b", a blank PolGenLibPolNumIdA and
// PolPolNumIdA "CP123" fill InsrFullNmB and InsrNAICCdB with CP123's carrier.
QList<FieldFill> InsurerLetterFills(FormsDataModule &dm, const FieldReader &field, const FieldExists &exists)
{
    struct Step
    {
        QStringList keys;
        const char *letterField;
        const char *letters;
    };
    // Each line names its insurer through its own policy number.
    const Step steps[] = {
        {{"PolGenLibPolNumIdA", "PolPolNumIdA", "PolPropPolNumIdA", "BinderBinderIdA"}, "GenLibInsrLetterCdA", "ABCDE"},
        {{"PolAutLibPolNumIdA"}, "VehInsrLetterCdA", "ABCD"},
        {{"PolExcessLibPolNumIdA", "PolPolNumIdD"}, "ExcessUmbrellaInsrLetterCdA", "ABCD"},
        {{"OthPolPolNumIdA"}, "OthPolInsrLetterCdA", "ABCD"},
        {{"PolWrkCompensationAndEmployersLibPolNumIdA", "PolPolNumIdE"}, "WrkCompensationEmployersLibInsrLetterCdA",
         "ABCD"}};
    QList<FieldFill> fills;
    for (const Step &step : steps) {
        // The letter field itself is read without an exists check; only its first character is
        // tested, so "AX" counts as A.
        const QString letter = field(QLatin1String(step.letterField)).trimmed().toUpper();
        if (letter.isEmpty() || !QString::fromLatin1(step.letters).contains(letter.at(0)))
            continue;
        // When no key has a value, key stays empty and CarrierOfPolicyNumber returns empty, so the
        // line is skipped.
        QString key;
        for (const QString &k : step.keys)
            if (exists(k) && !field(k).trimmed().isEmpty()) {
                key = field(k).trimmed();
                break;
            }
        const QString carrier = CarrierOfPolicyNumber(dm, key);
        if (carrier.isEmpty())
            continue;
        // Two lines naming the same letter both add fills for it, the later line's coming after
        // the earlier's in the list.
        fill(fills, QStringLiteral("InsrFullNm") + letter.at(0), carrier);
        fill(fills, QStringLiteral("InsrNAICCd") + letter.at(0), GetCarrierNAIC(dm, carrier));
    }
    return fills;
}

QString GetFirstInterestName(const FieldReader &field)
{
    // Takes the first non-blank name in this order: additional interests A to G, then the
    // cancellation notice name, then the certificate holder.
    for (const char *name : {"AddIntFullNmA", "AddIntFullNmB", "AddIntFullNmC", "AddIntFullNmD", "AddIntFullNmE",
                             "AddIntFullNmF", "AddIntFullNmG", "CanNonRnwDistFullNmA", "CertificateHolderFullNmA"}) {
        const QString value = field(QLatin1String(name)).trimmed();
        if (!value.isEmpty())
            return QStringLiteral("\r") + value;
    }
    return QString();
}

// ---------------------------------------------------------------- double clicks

QString FormatPhoneNumber(const QString &text)
{
    // The length is checked before trimming, so " 5551234" (eight characters) is only trimmed and
    // never formatted.
    if (text.size() == 7 || text.size() == 10)
        return FormatPhone(text);
    return text.trimmed();
}

HolderTargets HolderTargetsFor(const QString &fieldName, const QString &formNumber)
{
    // On form 80, a double click on interest C's name sends the address to the B address fields
    // rather than the C ones.
    if (fieldName == QLatin1String("AddIntFullNmC") && formNumber.trimmed() == QLatin1String("80"))
        return {fieldName, QStringLiteral("AddIntMailAddrLn1B"), QStringLiteral("AddIntMailAddrLn2B"),
                QStringLiteral("AddIntMailAddrCityNmB")};
    // Thirteen characters is the twelve of "AddIntFullNm" plus one letter, so only suffixes A to G
    // map to their own address fields.
    if (fieldName.size() == 13 && fieldName.startsWith(QLatin1String("AddIntFullNm")) && fieldName.at(12) >= QLatin1Char('A')
        && fieldName.at(12) <= QLatin1Char('G')) {
        const QString x = fieldName.right(1);
        return {fieldName, QStringLiteral("AddIntMailAddrLn1") + x, QStringLiteral("AddIntMailAddrLn2") + x,
                QStringLiteral("AddIntMailAddrCityNm") + x};
    }
    if (fieldName == QLatin1String("CanNonRnwDistFullNmA"))
        return {fieldName, QStringLiteral("CanNonRnwDistMailAddrLn1A"), QStringLiteral("CanNonRnwDistMailAddrLn2A"),
                QStringLiteral("CanNonRnwDistMailAddrCityNmA")};
    if (fieldName == QLatin1String("CertificateHolderFullNmA"))
        return {fieldName, QStringLiteral("CertificateHolderMailAddrLn1A"), QStringLiteral("CertificateHolderMailAddrLn2A"),
                QStringLiteral("CertificateHolderMailAddrCityNmA")};
    // A default HolderTargets with every name empty means the field is not a holder name field.
    return {};
}

namespace {

void addLender(FormsDataModule &dm, QList<HolderRow> &rows, const QString &key)
{
    bool ok = false;
    // A blank or non-numeric key adds nothing; the row's id is the parsed number, so " 42" is
    // stored as "42".
    const qint64 id = key.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    Dataset lender(dm.connectionName());
    lender.setSql(QStringLiteral("SELECT * FROM LOOKUPLIENHOLDER WHERE PK_ID = :KEY"));
    lender.setParam(QStringLiteral("KEY"), id);
    lender.open();
    if (lender.isEmpty())
        return;
    rows << HolderRow{QString::number(id), text(lender, "LIENHOLDER"), text(lender, "ADDRESS1"), text(lender, "ADDRESS2"),
                      text(lender, "ADDRESS3"), text(lender, "ADDRESS4"), QStringLiteral("Lienholder"),
                      QStringLiteral("Lender")};
}

} // namespace

// Only the six listed tables have holders. Lender rows come first: the current vehicle's lender
// for DETA, the policy's two lenders for the other tables except DETU, which has none. Every
// certificate holder row of the policy follows, in the order the query returns them.
QList<HolderRow> PolicyHolderRows(FormsDataModule &dm)
{
    QList<HolderRow> rows;
    const QString t = dm.PolicyTable;
    if (!oneOf(t, {"DETA", "DETB", "DETC", "DETEQ", "DETU", "DETF"}))
        return rows;
    if (t == QLatin1String("DETA")) {
        Dataset vehicle(dm.connectionName());
        vehicle.setSql(QStringLiteral("SELECT LENDER1_ID FROM DETA_AUTOS WHERE PK_ID = :KEY"));
        // For DETA the lender hangs on the vehicle, found through SubRecordKey, while the
        // certificate holders below still use PolicyKey.
        vehicle.setParam(QStringLiteral("KEY"), dm.SubRecordKey.trimmed().toLongLong());
        vehicle.open();
        if (!vehicle.isEmpty())
            addLender(dm, rows, text(vehicle, "LENDER1_ID"));
    } else if (t != QLatin1String("DETU")) {
        Dataset policy(dm.connectionName());
        // The table name is spliced into the SQL, and only names from the list checked above reach
        // this point.
        policy.setSql(QStringLiteral("SELECT * FROM %1 WHERE PK_ID = :KEY").arg(t));
        policy.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed().toLongLong());
        policy.open();
        if (!policy.isEmpty()) {
            addLender(dm, rows, text(policy, "LENDER1_ID"));
            addLender(dm, rows, text(policy, "LENDER2_ID"));
        }
    }
    Dataset holders(dm.connectionName());
    holders.setSql(QStringLiteral("SELECT * FROM %1_HOLDERS WHERE FK_ID = :KEY").arg(t));
    holders.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed().toLongLong());
    holders.open();
    for (holders.first(); !holders.eof(); holders.next())
        rows << HolderRow{text(holders, "PK_ID"),    text(holders, "CERTHOLDER"), text(holders, "ADDRESS1"),
                          text(holders, "ADDRESS2"), text(holders, "ADDRESS3"),   text(holders, "ADDRESS4"),
                          QStringLiteral("Certholder"), QStringLiteral("Cert Holder Tab")};
    return rows;
}

QList<HolderRow> AllHolderRows(FormsDataModule &dm)
{
    QList<HolderRow> rows;
    Dataset holders(dm.connectionName());
    // ORDER BY 2 sorts on the second column, the name, descending across both sources; the result
    // columns take their names (NAME, SOURCE) from the first SELECT of the UNION.
    holders.setSql(QStringLiteral("SELECT PK_ID, CERTHOLDER AS NAME, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, "
                                  "'Cert Holder' AS SOURCE FROM CERTHOLDERS UNION ALL SELECT PK_ID, LIENHOLDER, ADDRESS1, "
                                  "ADDRESS2, ADDRESS3, ADDRESS4, 'Lender' FROM LOOKUPLIENHOLDER ORDER BY 2 DESC"));
    holders.open();
    for (holders.first(); !holders.eof(); holders.next())
        rows << HolderRow{text(holders, "PK_ID"),    text(holders, "NAME"),     text(holders, "ADDRESS1"),
                          text(holders, "ADDRESS2"), text(holders, "ADDRESS3"), text(holders, "ADDRESS4"),
                          QStringLiteral("Unknown"), text(holders, "SOURCE")};
    return rows;
}

QList<FieldFill> HolderFills(const HolderRow &holder, const HolderTargets &targets, const QString &suffix)
{
    QList<FieldFill> fills;
    // HolderAddressRule condenses the name and four address lines into a name plus three lines;
    // its third line goes to the city target.
    const HolderLines lines =
        HolderAddressRule(holder.name, holder.address1, holder.address2, holder.address3, holder.address4);
    fill(fills, targets.name, lines.name);
    fill(fills, targets.line1, lines.line1);
    fill(fills, targets.line2, lines.line2);
    fill(fills, targets.city, lines.line3);
    static const struct
    {
        const char *interest, *prefix;
    } interests[] = {{"Additional Insured", "AddIntIntAddInsdInd"}, {"Loss Payee", "AddIntIntLossPayeeInd"},
                     {"Mortgagee", "AddIntIntMortgageeInd"},       {"Lienholder", "AddIntIntLienholderInd"},
                     {"Employee as Lessor", "AddIntIntEmpAsLessorInd"}, {"Owner", "AddIntIntOwnInd"},
                     {"Registrant", "AddIntIntRegistrantInd"},     {"Trustee", "AddIntIntTrusteeInd"},
                     {"Contract Holder", "AddIntIntContractHolderInd"}, {"Additional Interest", "AddIntIntAddIntInd"},
                     {"Other", "AddIntIntOthInd"}};
    // Writes all eleven indicators with the suffix, Y for the one whose text equals the holder's
    // trimmed interest ignoring case and N for the rest. "lienholder" sets AddIntIntLienholderInd
    // plus suffix to Y; "Certholder" matches none and sets all eleven to N.
    for (const auto &i : interests)
        fill(fills, QLatin1String(i.prefix) + suffix,
             holder.interest.trimmed().compare(QLatin1String(i.interest), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                                 : QStringLiteral("N"));
    return fills;
}

QList<PolicyChoice> ActivePolicies(FormsDataModule &dm, const QString &table)
{
    QList<PolicyChoice> choices;
    // Other tables give an empty list, which keeps the spliced table name to these three.
    if (!oneOf(table, {"DETC", "DETU", "DETW"}))
        return choices;
    Dataset q(dm.connectionName());
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE STATUS = 'A' AND FK_ID = :ACCOUNT ORDER BY PK_ID").arg(table));
    q.setParam(QStringLiteral("ACCOUNT"), dm.AccountKey.trimmed().toLongLong());
    q.open();
    for (q.first(); !q.eof(); q.next())
        choices << PolicyChoice{text(q, "PK_ID"),  text(q, "STATUS").trimmed(), text(q, "CARRIER"),
                                text(q, "POLNUM"), text(q, "EFFECTIVE"),         text(q, "POLTYPE")};
    return choices;
}

QString noOtherLinePolicyText(OtherLine line)
{
    switch (line) {
    case OtherLine::CommercialAuto:
        return QStringLiteral("No Commercial policy found for this account.");
    case OtherLine::GeneralLiability:
        return QStringLiteral("Unable to auto-fill this field.");
    case OtherLine::Umbrella:
        return QStringLiteral("No Active Umbrella policy found for this account.");
    case OtherLine::WorkComp:
        return QStringLiteral("No Active Work Comp policy found for this account.");
    }
    // Reached only for a value outside the enum's cases, which gives an empty message.
    return QString();
}

QString otherLinePickerCaption(OtherLine line)
{
    switch (line) {
    case OtherLine::CommercialAuto:
    case OtherLine::GeneralLiability:
        return QStringLiteral("Commercial Policies: Select Only One  ");
    case OtherLine::Umbrella:
        return QStringLiteral("Umbrella Policies: Select Only One  ");
    case OtherLine::WorkComp:
        return QStringLiteral("Work Comp Policies: Select Only One  ");
    }
    return QString();
}

QList<FieldFill> OtherLineFills(FormsDataModule &dm, OtherLine line, const QString &policyKey, bool picked)
{
    QList<FieldFill> fills;
    // Commercial auto and general liability both read DETC; umbrella reads DETU and work comp
    // reads DETW.
    const QString table = line == OtherLine::Umbrella ? QStringLiteral("DETU")
        : line == OtherLine::WorkComp                 ? QStringLiteral("DETW")
                                                      : QStringLiteral("DETC");
    Dataset p(dm.connectionName());
    p.setSql(QStringLiteral("SELECT * FROM %1 WHERE PK_ID = :KEY").arg(table));
    p.setParam(QStringLiteral("KEY"), policyKey.trimmed().toLongLong());
    p.open();
    // No policy row with this key (including a blank key, which converts to 0) gives no fills.
    if (p.isEmpty())
        return fills;
    const QString number = text(p, "POLNUM");
    const QString effective = text(p, "EFFECTIVE");
    const QString renewal = text(p, "RENEWAL");
    const QString carrier = text(p, "CARRIER");
    switch (line) {
    case OtherLine::CommercialAuto: {
        fill(fills, QStringLiteral("PolAutLibPolNumIdA"), number);
        fill(fills, QStringLiteral("PolAutLibEffDtA"), effective);
        fill(fills, QStringLiteral("PolAutLibExpDtA"), renewal);
        // A property damage limit in thousands gets three zeros appended before formatting, so
        // "50" is written as 50000 in FormatWholeNumber's form; an empty result writes nothing.
        const QString pd = FormatWholeNumber(text(p, "CAUTO_PD"));
        if (!pd.isEmpty())
            fill(fills, QStringLiteral("VehPropDmgPerAccLimAmtA"), FormatWholeNumber(text(p, "CAUTO_PD") + QStringLiteral("000")));
        // The combined single limit is blanked first and may be written again below with a value,
        // so the later fill of the same name comes after this one.
        fill(fills, QStringLiteral("VehCombinedSingleLimEachAccAmtA"), QString());
        if (text(p, "GL_CSL") != QLatin1String("Y")) {
            const LimitParts bi = SplitLimit(text(p, "CAUTO_BI"));
            // When the limit's second part is the text CSL, the first part, with three zeros
            // appended, becomes the combined single limit and the property damage limit is
            // blanked. Otherwise the two parts are the per-person and per-accident bodily injury
            // limits.
            if (bi.second != QLatin1String("CSL")) {
                fill(fills, QStringLiteral("VehBodilyInjPerPersLimAmtA"), FormatWholeNumber(bi.first));
                fill(fills, QStringLiteral("VehBodilyInjPerAccLimAmtA"), FormatWholeNumber(bi.second));
            } else {
                fill(fills, QStringLiteral("VehCombinedSingleLimEachAccAmtA"),
                     FormatWholeNumber(bi.first + QStringLiteral("000")));
                fill(fills, QStringLiteral("VehPropDmgPerAccLimAmtA"), QString());
            }
        } else {
            // When the general liability combined single limit flag is "Y", the split limits are
            // all blanked and the per-occurrence CSL amount is used instead.
            for (const char *n : {"VehBodilyInjPerPersLimAmtA", "VehBodilyInjPerAccLimAmtA", "VehPropDmgPerAccLimAmtA"})
                fill(fills, QLatin1String(n), QString());
            fill(fills, QStringLiteral("VehCombinedSingleLimEachAccAmtA"), FormatWholeNumber(text(p, "GL_CSL_OCC")));
        }
        // Commercial auto always uses insurer letter B, with the carrier's name but no NAIC code.
        fill(fills, QStringLiteral("VehInsrLetterCdA"), QStringLiteral("B"));
        fill(fills, QStringLiteral("InsrFullNmB"), carrier);
        fill(fills, QStringLiteral("VehScheduledAutosIndA"), text(p, "CAUTO_SCHED"));
        fill(fills, QStringLiteral("VehHiredAutosIndA"), text(p, "CAUTO_HIRED"));
        fill(fills, QStringLiteral("VehAnyAutoIndA"), text(p, "CAUTO_ANY_AUTO"));
        fill(fills, QStringLiteral("VehAllOwnedAutosIndA"), text(p, "CAUTO_ALL_OWNED"));
        fill(fills, QStringLiteral("VehNonOwnedAutosIndA"), text(p, "CAUTO_NON_OWNED"));
        break;
    }
    case OtherLine::GeneralLiability:
        fill(fills, QStringLiteral("PolGenLibPolNumIdA"), number);
        fill(fills, QStringLiteral("PolGenLibEffDtA"), effective);
        fill(fills, QStringLiteral("PolGenLibExpDtA"), renewal);
        fill(fills, QStringLiteral("GenLibEachOccLimAmtA"), text(p, "GL_EA_OCC").trimmed());
        fill(fills, QStringLiteral("GenLibFireDmgRentedPremisesEachOccLimAmtA"), text(p, "GL_DMG_RENT_PREM").trimmed());
        fill(fills, QStringLiteral("GenLibMedicalExpEachPersLimAmtA"), text(p, "GL_MED").trimmed());
        fill(fills, QStringLiteral("GenLibPersAndAdvInjLimAmtA"), text(p, "GL_PERS_ADVERT").trimmed());
        fill(fills, QStringLiteral("GenLibGenAggregateLimAmtA"), text(p, "GL_AGG").trimmed());
        fill(fills, QStringLiteral("GenLibProductsAndCompletedOperationsAggregateLimAmtA"),
             text(p, "GL_PROD_COMP_OPS").trimmed());
        fill(fills, QStringLiteral("GenLibCovIndA"), text(p, "GENLIAB").trimmed());
        // The claims-made box is written only for basis "0"; any other basis adds no fill, leaving
        // the field's current value.
        if (text(p, "GL_CLAIM_BASIS") == QLatin1String("0"))
            fill(fills, QStringLiteral("GenLibClaimsMadeIndA"), QStringLiteral("Y"));
        break;
    case OtherLine::Umbrella: {
        // When picked is false, the policy number and dates also fill the D row of the policy
        // list, and the limits are run through MillionsWrittenOut; when true, the raw column text
        // is used.
        if (!picked) {
            fill(fills, QStringLiteral("PolPolNumIdD"), number);
            fill(fills, QStringLiteral("PolEffDtD"), effective);
            fill(fills, QStringLiteral("PolExpDtD"), renewal);
        }
        fill(fills, QStringLiteral("PolExcessLibPolNumIdA"), number);
        fill(fills, QStringLiteral("PolExcessLibEffDtA"), effective);
        fill(fills, QStringLiteral("PolExcessLibExpDtA"), renewal);
        fill(fills, QStringLiteral("ExcessUmbrellaUmbrellaAggregateAmtA"),
             picked ? text(p, "LIABILITY") : MillionsWrittenOut(text(p, "LIABILITY")));
        fill(fills, QStringLiteral("ExcessUmbrellaUmbrellaEachOccAmtA"),
             picked ? text(p, "LIABPEROCC") : MillionsWrittenOut(text(p, "LIABPEROCC")));
        fill(fills, QStringLiteral("ExcessUmbrellaInsrLetterCdA"), QStringLiteral("C"));
        fill(fills, QStringLiteral("InsrFullNmC"), carrier);
        fill(fills, QStringLiteral("InsrNAICCdC"), GetCarrierNAIC(dm, carrier));
        const QString type = text(p, "POLTYPE").toUpper();
        // "EXCES" matches both "EXCESS" and "EXCESSIVE"-style spellings, since this is a substring
        // test on the uppercased type.
        if (type.contains(QLatin1String("EXCES")) || type.contains(QLatin1String("EXTEND")))
            fill(fills, QStringLiteral("PolPolTypeExcessIndA"), QStringLiteral("Y"));
        if (type.contains(QLatin1String("COMMERCIAL")))
            fill(fills, QStringLiteral("PolPolTypeUmbrellaIndA"), QStringLiteral("Y"));
        const QString basis = text(p, "CLAIM_BASIS");
        // Here basis "0" marks occurrence and "1" claims made; any other value writes neither box.
        if (basis == QLatin1String("0"))
            fill(fills, QStringLiteral("ExcessUmbrellaOccIndA"), QStringLiteral("Y"));
        else if (basis == QLatin1String("1"))
            fill(fills, QStringLiteral("ExcessUmbrellaClaimsMadeIndA"), QStringLiteral("Y"));
        break;
    }
    case OtherLine::WorkComp: {
        fill(fills, QStringLiteral("PolPolNumIdE"), number);
        fill(fills, QStringLiteral("PolEffDtE"), effective);
        fill(fills, QStringLiteral("PolExpDtE"), renewal);
        // The insurer's own NAIC code, not the account's industry code.
        fill(fills, QStringLiteral("InsrNAICCdD"), GetCarrierNAIC(dm, carrier));
        // Limits are formatted as whole numbers only when picked is false; when true, the raw
        // column text is used.
        auto limit = [&](const char *column) {
            return picked ? text(p, column) : FormatWholeNumber(text(p, column));
        };
        fill(fills, QStringLiteral("WrkCompensationEmployersLibEmployersLibEachAccLimAmtA"), limit("EL_EA_ACC"));
        fill(fills, QStringLiteral("WrkCompensationEmployersLibEmployersLibDiseaseEachEmpLimAmtA"),
             limit("EL_DISEASE_EA_EMP"));
        fill(fills, QStringLiteral("WrkCompensationEmployersLibEmployersLibDiseasePolLimAmtA"), limit("EL_DISEASE_LIM"));
        // When picked is true, the work comp policy number, dates, letter D and insurer name are
        // left out, and only the E row, the NAIC code and the limits are written.
        if (!picked) {
            fill(fills, QStringLiteral("PolWrkCompensationAndEmployersLibEffDtA"), effective);
            fill(fills, QStringLiteral("PolWrkCompensationAndEmployersLibExpDtA"), renewal);
            fill(fills, QStringLiteral("PolWrkCompensationAndEmployersLibPolNumIdA"), number);
            fill(fills, QStringLiteral("WrkCompensationEmployersLibInsrLetterCdA"), QStringLiteral("D"));
            fill(fills, QStringLiteral("InsrFullNmD"), carrier);
        }
        break;
    }
    }
    return fills;
}

QList<FieldFill> VehicleLiabilityFills(FormsDataModule &dm)
{
    QList<FieldFill> fills;
    // Both loads must run first, since the two records read below are filled by them on the data
    // module.
    LoadParentPolicy(dm);
    LoadCurrentVehicle(dm);
    const TextRecord &p = dm.Records.ParentPol;
    const TextRecord &v = dm.Records.CurrentVehicle;
    fill(fills, QStringLiteral("PolAutLibPolNumIdA"), p[QStringLiteral("PolNum")]);
    fill(fills, QStringLiteral("PolAutLibEffDtA"), p[QStringLiteral("Effective")]);
    fill(fills, QStringLiteral("PolAutLibExpDtA"), p[QStringLiteral("Renewal")]);
    const QString bi = v[QStringLiteral("BI")];
    const LimitParts parts = SplitLimit(bi);
    // Unlike OtherLineFills, this tests the whole uppercased limit text for "CSL". In that case
    // only the combined limit (first part with three zeros appended) is written, and property
    // damage is left untouched.
    if (bi.toUpper().contains(QLatin1String("CSL"))) {
        fill(fills, QStringLiteral("VehCombinedSingleLimEachAccAmtA"), FormatWholeNumber(parts.first + QStringLiteral("000")));
    } else {
        fill(fills, QStringLiteral("VehBodilyInjPerPersLimAmtA"), FormatWholeNumber(parts.first));
        fill(fills, QStringLiteral("VehBodilyInjPerAccLimAmtA"), FormatWholeNumber(parts.second));
        fill(fills, QStringLiteral("VehPropDmgPerAccLimAmtA"), FormatWholeNumber(v[QStringLiteral("PD")]));
    }
    return fills;
}

PriorCarrierTable PriorCarriers(const QString &formNumber)
{
    // Form 130 shifts eight columns across rows A to E; every other form shifts twenty-one columns
    // (policy year plus five per line of coverage) across rows A to C. Each table carries its own
    // confirmation question.
    if (formNumber.trimmed() == QLatin1String("130"))
        return {{"PriorCovEffYear", "PriorCovInsrFullNm", "PriorCovPolNumId", "PriorCovTotalPremAmt",
                 "PriorCovModificationFac", "LossHistClmCnt", "LossHistPaidAmt", "LossHistReservedAmt"},
                QStringLiteral("ABCDE"),
                QStringLiteral("This moves all carrier information to the prior year. The current year will be empty, "
                               "ready for the latest carrier info.\r\r\tDo you wish to continue?")};
    return {{"PriorCovPolYear", "PriorCovGenLibInsrFullNm", "PriorCovGenLibPolNumId", "PriorCovGenLibTotalPremAmt",
             "PriorCovGenLibEffDt", "PriorCovGenLibExpDt", "PriorCovAutInsrFullNm", "PriorCovAutPolNumId",
             "PriorCovAutTotalPremAmt", "PriorCovAutEffDt", "PriorCovAutExpDt", "PriorCovPropInsrFullNm",
             "PriorCovPropPolNumId", "PriorCovPropTotalPremAmt", "PriorCovPropEffDt", "PriorCovPropExpDt",
             "PriorCovOthLnInsrFullNm", "PriorCovOthLnPolNumId", "PriorCovOthLnTotalPremAmt", "PriorCovOthLnEffDt",
             "PriorCovOthLnExpDt"},
            QStringLiteral("ABC"),
            QStringLiteral("Carrier information will be moved to the prior year. The current year will be empty, "
                           "waiting for your input.\r\r      Do you wish to continue?")};
}

QList<FieldFill> PriorCarrierShift(const PriorCarrierTable &table, const FieldReader &field)
{
    QList<FieldFill> fills;
    // Each row takes the previous row's current value, read through field, and row A is blanked,
    // so with rows "ABC", C gets B's value, B gets A's and A is emptied. The old last row is
    // dropped. The reads see the form as it was, because nothing is written while the list is
    // built.
    for (qsizetype r = table.rows.size() - 1; r >= 0; --r)
        for (const QString &stem : table.stems)
            fill(fills, stem + table.rows.at(r), r == 0 ? QString() : field(stem + table.rows.at(r - 1)));
    return fills;
}

QList<MemberContact> AccountMembers(FormsDataModule &dm)
{
    QList<MemberContact> members;
    Dataset q(dm.connectionName());
    // Every family member of the launched account, in key order; an unparsable account key
    // converts to 0 and finds none.
    q.setSql(QStringLiteral("SELECT * FROM FAMILYMEMBERS WHERE FK_ID = :ACCOUNT ORDER BY PK_ID"));
    q.setParam(QStringLiteral("ACCOUNT"), dm.AccountKey.trimmed().toLongLong());
    q.open();
    for (q.first(); !q.eof(); q.next())
        members << MemberContact{text(q, "FIRSTNAME"), text(q, "LASTNAME"),  text(q, "WORKPHONE"),
                                 text(q, "WORKEXT"),   text(q, "CELLPHONE"), text(q, "EMAIL")};
    return members;
}

QList<FieldFill> ContactFills(const MemberContact &m, const QString &suffix, const QString &accountPhone,
                              const QString &accountEmail)
{
    QList<FieldFill> fills;
    // The name is not simplified, so a blank first name leaves a leading space.
    fill(fills, QStringLiteral("NmdInsdContFullNm") + suffix, m.firstName + QLatin1Char(' ') + m.lastName);
    QString phone = FormatPhoneNumber(m.workPhone);
    // The account phone stands in when the member's work phone is blank after formatting; the
    // account phone is used as given, not reformatted.
    if (phone.isEmpty())
        phone = accountPhone;
    // The extension is added only when there is a phone to attach it to: "555-1234" with extension
    // "12" becomes "555-1234  ext: 12".
    if (!phone.isEmpty() && !m.workExt.trimmed().isEmpty())
        phone += QStringLiteral("  ext: ") + m.workExt.trimmed();
    const QString cell = FormatPhoneNumber(m.cellPhone);
    fill(fills, QStringLiteral("NmdInsdContPriPhNum") + suffix, phone);
    fill(fills, QStringLiteral("NmdInsdContSecPhNum") + suffix, cell);
    fill(fills, QStringLiteral("NmdInsdContPriEmailAddr") + suffix, m.email);
    // The secondary email is always the account's email, whatever the member has.
    fill(fills, QStringLiteral("NmdInsdContSecEmailAddr") + suffix, accountEmail);
    // Each indicator is Y when the number it describes is non-blank and N otherwise.
    fill(fills, QStringLiteral("NmdInsdContPriBusPhInd") + suffix, phone.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
    fill(fills, QStringLiteral("NmdInsdContSecCellPhInd") + suffix, cell.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
    return fills;
}

} // namespace zqx::forms
