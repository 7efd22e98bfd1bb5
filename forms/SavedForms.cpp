/*
 * Saves a filled form to the database and reads its values back, with helpers for claims and
 * supplement-page texts. In SaveFormValues, the form number comes from the file name and the list
 * name from a dm.qTemp lookup. The saved name is built from the holder fields. Then, in one
 * ScopedTransaction, it writes the header through AddSavedFormHeader, one value row per filled
 * field and, for forms 1 to 3, the claim from gatherClaim. Reading goes through LocateSavedValue,
 * which reopens the data module's shared dm.IBCqFormDataField query; the Get functions read one
 * row and close it again.
 */
#include "SavedForms.h"

#include "FormsDataModule.h"

#include "core/app/Errors.h"
#include "core/data/Dataset.h"
#include "core/db/ScopedTransaction.h"

namespace zqx::forms {

namespace {

// Line separator placed between the list name and the holder in a saved form's name.
const QString CR = QStringLiteral("\r");

QString textOf(const QList<FormFieldValue> &fields, const char *name)
{
    // Check boxes are skipped even when one carries the name; the first matching text field wins.
    for (const FormFieldValue &f : fields)
        if (!f.isCheckBox && f.name == QLatin1String(name))
            return f.text;
    return {};
}

qint64 currentHousehold(FormsDataModule &dm)
{
    // A closed or empty household dataset gives 0, which becomes the claim row's FK_ID.
    if (!dm.IBCtHouseholds.isActive() || dm.IBCtHouseholds.isEmpty())
        return 0;
    return dm.IBCtHouseholds.field(QStringLiteral("PK_ID")).asInteger();
}

} // namespace

QString formNumberOfFile(const QString &fileName)
{
    // The cut is at the first dot, not the last: "a.b.XFDL" gives "a". A name without a dot is
    // returned whole.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'));
    return dot >= 0 ? fileName.left(dot) : fileName;
}

QString savedFormName(const QString &listFormName, const QList<FormFieldValue> &fields)
{
    static const char *const holders[] = {"AddIntFullNmA", "AddIntFullNmB", "AddIntFullNmC", "AddIntFullNmD",
                                          "AddIntFullNmE", "AddIntFullNmF", "AddIntFullNmG", "CanNonRnwDistFullNmA",
                                          "CertificateHolderFullNmA"};
    // Holders are tried in array order: additional interests A to G, then the other two. The first
    // non-blank text is appended untrimmed. With none, the name is the list name alone, even when
    // that is empty.
    for (const char *name : holders) {
        const QString text = textOf(fields, name);
        if (!text.trimmed().isEmpty())
            return listFormName + CR + text;
    }
    return listFormName;
}

std::optional<QDate> readLossDate(const QString &text, const QLocale &locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QStringList formats = {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)};
    // A short format with a two-digit year also reads four-digit years.
    QString fullYear = formats.first();
    // Replacing "yy" turns, say, "M/d/yy" into "M/d/yyyy", which is tried first so "3/4/2021"
    // keeps its full year. When the short format already has "yyyy", the first entry repeats it.
    if (!fullYear.contains(QLatin1String("yyyy")))
        fullYear.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    formats.prepend(fullYear);
    for (const QString &format : std::as_const(formats)) {
        const QDate date = locale.toDate(t, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<double> readLossAmount(const QString &text, const QLocale &locale)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(t, &ok);
    if (ok)
        return value;
    // When the plain read fails, "$1,234.50" loses the locale's currency symbol, a literal "$" and
    // the group separator, leaving "1234.50" to read as 1234.5.
    t.remove(locale.currencySymbol(QLocale::CurrencySymbol));
    t.remove(QLatin1Char('$'));
    t.remove(locale.groupSeparator());
    t = t.trimmed();
    value = locale.toDouble(t, &ok);
    if (ok)
        return value;
    return std::nullopt;
}

std::optional<ClaimRecord> gatherClaim(const QString &formNumber, const QList<FormFieldValue> &fields,
                                       const QLocale &locale)
{
    // Only loss notices 1, 2 and 3 produce a claim; for other forms the caller writes none.
    if (formNumber != QLatin1String("1") && formNumber != QLatin1String("2") && formNumber != QLatin1String("3"))
        return std::nullopt;
    ClaimRecord claim;
    static const char *const kinds[][2] = {{"LossKindFireIndA", "Fire"},   {"LossKindTheftIndA", "Theft"},
                                           {"LossKindLightningIndA", "Lightning"}, {"LossKindHailIndA", "Hail"},
                                           {"LossKindFloodIndA", "Flood"}, {"LossKindWindIndA", "Wind"}};
    QString incident;
    for (const FormFieldValue &f : fields) {
        const QString &n = f.name;
        if (f.isCheckBox) {
            // Form 1 takes its policy type from the ticked loss-kind boxes; when several are
            // ticked, the last in field order wins.
            if (formNumber == QLatin1String("1") && f.checked)
                for (const auto &k : kinds)
                    if (n == QLatin1String(k[0]))
                        claim.policyType = QLatin1String(k[1]);
            continue;
        }
        // Carrier and loss date are read for all three forms. An unreadable date leaves lossDate
        // empty rather than failing.
        if (n == QLatin1String("InsrFullNmA"))
            claim.carrier = f.text;
        else if (n == QLatin1String("LossIncdtDtA")) {
            if (const auto d = readLossDate(f.text, locale))
                claim.lossDate = d;
        }
        if (formNumber == QLatin1String("1")) {
            if (n == QLatin1String("LossLossAndDmgDescA"))
                claim.lossDescription = f.text;
            else if (n == QLatin1String("LossProbEntireLossAmtA")) {
                if (const auto a = readLossAmount(f.text, locale))
                    claim.probableLossAmount = a;
            }
            // Form 1 stops here, so the fields below are read only for forms 2 and 3.
            continue;
        }
        // This assignment replaces any " Injury" or " Property" already appended. Those suffixes
        // stay only when this field comes earlier in field order.
        if (n == QLatin1String("PolTypeDescA"))
            claim.policyType = f.text;
        else if (n == QLatin1String("LossPropEstDmgAmtA")) {
            if (const auto a = readLossAmount(f.text, locale))
                claim.probableLossAmount = a;
        }
        if (formNumber == QLatin1String("2")) {
            if (n == QLatin1String("LossIncdtDescA"))
                incident = f.text;
            else if (n == QLatin1String("VehModYearA"))
                claim.vehicleYear = f.text;
            else if (n == QLatin1String("VehManNmA"))
                claim.vehicleMake = f.text;
            else if (n == QLatin1String("VehModNmA"))
                claim.vehicleModel = f.text;
            else if (n == QLatin1String("LossPropDmgDescA"))
                claim.damageDescription = f.text;
        } else {
            if (n == QLatin1String("LossLossDescA"))
                claim.lossDescription = f.text;
            else if (n == QLatin1String("LossInjPtyExtentOfInjA") && !f.text.trimmed().isEmpty())
                claim.policyType += QStringLiteral(" Injury");
            else if (n == QLatin1String("LossPropPropDescA") && !f.text.trimmed().isEmpty())
                claim.policyType += QStringLiteral(" Property");
        }
    }
    // Form 2's description is assembled from parts gathered in the loop, e.g. "Veh: 2018 Make
    // Model - Dmg: bumper - Desc: backed into post"; blank parts still leave their labels.
    if (formNumber == QLatin1String("2"))
        claim.lossDescription = QStringLiteral("Veh: ") + claim.vehicleYear + QLatin1Char(' ') + claim.vehicleMake
            + QLatin1Char(' ') + claim.vehicleModel + QStringLiteral(" - Dmg: ") + claim.damageDescription
            + QStringLiteral(" - Desc: ") + incident;
    return claim;
}

bool SaveFormValues(FormsDataModule &dm, FormHeaderInfo &header, const QList<FormFieldValue> &fields, QString &error)
{
    header.formNumber = formNumberOfFile(header.fileName);
    QString listName;
    // The form list lookup runs before the transaction, so its failure returns false before
    // anything is written.
    dm.qTemp.close();
    dm.qTemp.setSql(QStringLiteral("SELECT FIRST 1 FORMNAME FROM ACORD_FORM_LIST WHERE FORMNUMBER = :FORMNUMBER"));
    dm.qTemp.setParam(QStringLiteral("FORMNUMBER"), header.formNumber);
    try {
        dm.qTemp.open();
        if (!dm.qTemp.isEmpty())
            listName = dm.qTemp.field(QStringLiteral("FORMNAME")).asString();
        dm.qTemp.close();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    // Computed before the header insert so that the stored header carries the name.
    header.formName = savedFormName(listName, fields);

    try {
        // Header, values and claim are one saved form: all of it or none.
        ScopedTransaction transaction(dm.connectionName());
        const qint64 id = dm.AddSavedFormHeader(header);
        if (id == 0) {
            error = QStringLiteral("The saved form's header could not be written.");
            return false;
        }
        // One prepared statement, re-executed with fresh parameters for each field.
        Dataset insert(dm.connectionName());
        insert.setSql(QStringLiteral(
            "INSERT INTO ACORD_DATA (PK_ID, FK_ID, D_ACORD_FORM_FIELD_NAME, D_ACORD_FORM_FIELD_TYPE, BOOLEAN_VALUE, "
            "STR_VALUE, IS_NULL) VALUES (NEXT VALUE FOR GEN_ACORD_DATA_ID, :FK_ID, :FIELD_NAME, :FIELD_TYPE, "
            ":BOOL_VAL, :STR_VAL, 'N')"));
        for (const FormFieldValue &f : fields) {
            if (f.name.isEmpty())
                continue;
            // Unnamed fields, unticked boxes and blank texts get no row, so a missing row reads
            // back as empty or unticked.
            if (f.isCheckBox ? !f.checked : f.text.trimmed().isEmpty())
                continue;
            insert.setParam(QStringLiteral("FK_ID"), id);
            insert.setParam(QStringLiteral("FIELD_NAME"), f.name);
            // Boxes store 'Y' with a null STR_VALUE; text fields store their text untrimmed with a
            // null BOOLEAN_VALUE.
            insert.setParam(QStringLiteral("FIELD_TYPE"), f.isCheckBox ? QStringLiteral("BOOL") : QStringLiteral("CHAR"));
            insert.setParam(QStringLiteral("BOOL_VAL"), f.isCheckBox ? QVariant(QStringLiteral("Y")) : QVariant(QMetaType(QMetaType::QString)));
            // Stored as typed: the statement's parameters keep quotes harmless.
            insert.setParam(QStringLiteral("STR_VAL"), f.isCheckBox ? QVariant(QMetaType(QMetaType::QString)) : QVariant(f.text));
            insert.execute();
        }
        // gatherClaim runs with the default QLocale here. The claim is tied to the current
        // household, not to the saved form, and its policy number comes from dm.PolicyNumber.
        // Unread dates and amounts go in as typed nulls.
        if (const auto claim = gatherClaim(header.formNumber, fields)) {
            Dataset add(dm.connectionName());
            add.setSql(QStringLiteral(
                "INSERT INTO CLAIMREC (PK_ID, FK_ID, POLTYPE, POLNUM, LOSSDATE, LOSSDESCRIPTION, PROB_LOSS_AMT, CARRIER) "
                "VALUES (NEXT VALUE FOR GEN_CLAIMREC_ID, :FK_ID, :POLTYPE, :POLNUM, :LOSSDATE, :LOSSDESC, :AMOUNT, "
                ":CARRIER)"));
            add.setParam(QStringLiteral("FK_ID"), currentHousehold(dm));
            add.setParam(QStringLiteral("POLTYPE"), claim->policyType);
            add.setParam(QStringLiteral("POLNUM"), dm.PolicyNumber);
            add.setParam(QStringLiteral("LOSSDATE"),
                         claim->lossDate ? QVariant(*claim->lossDate) : QVariant(QMetaType(QMetaType::QDate)));
            add.setParam(QStringLiteral("LOSSDESC"), claim->lossDescription);
            add.setParam(QStringLiteral("AMOUNT"), claim->probableLossAmount ? QVariant(*claim->probableLossAmount)
                                                                             : QVariant(QMetaType(QMetaType::Double)));
            add.setParam(QStringLiteral("CARRIER"), claim->carrier);
            add.execute();
        }
        transaction.commit();
        // Set only after the commit succeeds; the exception path resets it to 0.
        header.formId = id;
        return true;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        header.formId = 0;
        return false;
    }
}

QString formSavedText(const QString &selectedFormNumber, const QString &openFormName)
{
    return QStringLiteral("Form ") + selectedFormNumber + QStringLiteral(" \u2013 ") + openFormName
        + QStringLiteral(" was saved.");
}

void LocateSavedValue(FormsDataModule &dm, qint64 formId, const QString &fieldName)
{
    // Throws rather than returning. GetSavedTextValue and GetSavedCheckValue test the same
    // condition first, so they never reach this throw. The query is left open for the caller to
    // read and close.
    if (formId < 1 || fieldName.isEmpty())
        throw Error(QStringLiteral("Tried to locate a record with FormID = 0 or blank FieldName"));
    dm.IBCqFormDataField.close();
    dm.IBCqFormDataField.setParam(QStringLiteral("FormID"), formId);
    dm.IBCqFormDataField.setParam(QStringLiteral("FieldName"), fieldName);
    dm.IBCqFormDataField.open();
}

QString GetSavedTextValue(FormsDataModule &dm, qint64 formId, const QString &fieldName)
{
    if (formId < 1 || fieldName.isEmpty())
        return {};
    LocateSavedValue(dm, formId, fieldName);
    // No row gives an empty string, the same as a field saved blank, which gets no row.
    const QString text = dm.IBCqFormDataField.isEmpty()
        ? QString()
        : dm.IBCqFormDataField.field(QStringLiteral("STR_VALUE")).asString();
    dm.IBCqFormDataField.close();
    return text;
}

bool GetSavedCheckValue(FormsDataModule &dm, qint64 formId, const QString &fieldName)
{
    if (formId < 1 || fieldName.isEmpty())
        return false;
    LocateSavedValue(dm, formId, fieldName);
    const QString flag = dm.IBCqFormDataField.isEmpty()
        ? QString()
        : dm.IBCqFormDataField.field(QStringLiteral("BOOLEAN_VALUE")).asString();
    dm.IBCqFormDataField.close();
    // SaveFormValues writes 'Y'. Values starting with T or Y in either case read as ticked;
    // anything else, including no row, reads as unticked.
    return flag.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) || flag.startsWith(QLatin1Char('Y'), Qt::CaseInsensitive);
}

SupplementPageTexts supplementPageTexts(const QString &formNumber)
{
    SupplementPageTexts t;
    t.top = QStringLiteral("Select the page that has the additional records you need. ");
    QString item;
    // Only forms 163, 129 and 823 get a page list. Any other form keeps the generic top text, with
    // an empty selectedForm and no items.
    if (formNumber == QLatin1String("163")) {
        t.top = QStringLiteral("Select the desired page. (Hint, first 13 drivers print on Form 127. The rest go on "
                               "this one, 24 per page.)");
        item = QStringLiteral("Page %1  (Next 24 drivers.)");
        t.selectedForm = QStringLiteral("Selected Form 163 (Driver list)");
    } else if (formNumber == QLatin1String("129")) {
        t.top = QStringLiteral("Select the desired page. (Hint, first 4 vehicles print on Form 127. The rest go on "
                               "this one, 5 per page.)");
        item = QStringLiteral("Page %1  (Next five vehicles.)");
        t.selectedForm = QStringLiteral("Selected Form 129 (Scheduled Vehicles)");
    } else if (formNumber == QLatin1String("823")) {
        t.top = QStringLiteral("Select the desired page. (Hint, first 4 locations print on Form 125. The rest go on "
                               "this one, 10 per page.)");
        item = QStringLiteral("Page %1 (Next 10 locations)");
        t.selectedForm = QStringLiteral("Form 823 (Additional Premises)");
    } else {
        return t;
    }
    // Forty entries, "Page 1 ..." to "Page 40 ...", whatever the schedule's size.
    for (int n = 1; n <= 40; ++n)
        t.items << item.arg(n);
    return t;
}

int supplementStartFor(const QString &formNumber, int pageIndex)
{
    // Form 163: page 0 starts at row 0 and page 2 at row 48. Form 823: page 0 starts at row 4 and
    // page 1 at row 9. Any other form, 129 included, gives 4 for every page.
    if (formNumber == QLatin1String("163"))
        return pageIndex * 24;
    if (formNumber == QLatin1String("823"))
        return pageIndex * 5 + 4;
    return 4;
}

QString rowsLeftOverReminder(const QString &formNumber, int vehicles, int drivers, int locations)
{
    if (formNumber == QLatin1String("127")) {
        // On form 127, 6 vehicles and 15 drivers report 2 of each, with the two sentences
        // separated by a blank line.
        if (vehicles > 4 && drivers > 13)
            return QStringLiteral("You have %1 more vehicle(s) that should go on Form 129.\r\rYou also have %2 more "
                                  "driver(s) that should go on Form 163.")
                .arg(vehicles - 4)
                .arg(drivers - 13);
        if (vehicles > 4)
            return QStringLiteral("You have %1 more vehicle(s) that should go on Form 129.").arg(vehicles - 4);
        if (drivers > 13)
            return QStringLiteral("You have %1 more driver(s) that should go on Form 163.").arg(drivers - 13);
    }
    if (formNumber == QLatin1String("125") && locations > 4)
        return QStringLiteral("Only four locations fit on Form 125. The remainder go on Form 823.");
    // Empty when nothing is left over or the form is neither 127 nor 125.
    return {};
}

} // namespace zqx::forms
