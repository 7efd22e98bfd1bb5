/*
 * Builds the field values that pre-fill form 25 from the account's workers' compensation (DETW)
 * and umbrella (DETU) rows, and holds the fire-form caution rule. CertificateFills reads each
 * table separately for the account's active rows. A table fills its fields only when it has
 * exactly one such row. Dates, whole numbers and " MIL" limits are turned into form text by the
 * helpers, and the carrier's NAIC code is looked up by name.
 */
#include "CertificateFills.h"

#include "FormsDataModule.h"

#include <QLocale>

namespace zqx::forms {

namespace {

// A null date gives an empty field; any other date is written month/day/four-digit year.
QString dateText(const DatasetField &field)
{
    return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("MM/dd/yyyy"));
}

// Uses the default locale's grouping; in an English locale 500000 becomes "500,000". A null value
// gives an empty field.
QString wholeNumber(const DatasetField &field)
{
    return field.isNull() ? QString() : QLocale().toString(qlonglong(field.asInteger()));
}

} // namespace

// For example, "1 MIL" becomes "1,000,000"; text without " MIL" is returned unchanged.
QString MillionsWrittenOut(const QString &limit)
{
    QString text = limit;
    const qsizetype at = text.indexOf(QLatin1String(" MIL"));
    if (at >= 0)
        text.replace(at, 4, QStringLiteral(",000,000"));
    return text;
}

// LOWER on both sides makes the match case-blind. No matching row gives an empty string.
QString GetCarrierNAIC(FormsDataModule &dm, const QString &carrier)
{
    Dataset q(dm.connectionName());
    q.setSql(QStringLiteral("SELECT NAIC_CODE FROM CARRIERS WHERE LOWER(CARRIER) = LOWER(:CARRIER)"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("NAIC_CODE")).asString();
}

QList<FieldFill> CertificateFills(FormsDataModule &dm, const QString &formNumber)
{
    QList<FieldFill> fills;
    // Only a trimmed form number of "25" gets fills, and none while the saved-forms tab is active.
    if (formNumber.trimmed() != QLatin1String("25") || dm.SavedFormsTabActive)
        return fills;
    bool ok = false;
    // A key that is not a whole number ends here with no fills.
    const qint64 account = dm.AccountKey.trimmed().toLongLong(&ok);
    if (!ok)
        return fills;
    try {
        Dataset wc(dm.connectionName());
        wc.setSql(QStringLiteral("SELECT * FROM DETW WHERE STATUS = 'A' AND FK_ID = :ACCOUNT"));
        wc.setParam(QStringLiteral("ACCOUNT"), account);
        wc.open();
        // Zero or several active rows skip the whole block. The WC insurer gets the letter "D".
        if (wc.recordCount() == 1) {
            const QString number = wc.field(QStringLiteral("POLNUM")).asString();
            const QString effective = dateText(wc.field(QStringLiteral("EFFECTIVE")));
            const QString renewal = dateText(wc.field(QStringLiteral("RENEWAL")));
            const QString carrier = wc.field(QStringLiteral("CARRIER")).asString();
            fills << FieldFill{"PolPolNumIdE", number} << FieldFill{"PolEffDtE", effective}
                  << FieldFill{"PolExpDtE", renewal} << FieldFill{"PolWrkCompensationAndEmployersLibEffDtA", effective}
                  << FieldFill{"PolWrkCompensationAndEmployersLibExpDtA", renewal}
                  << FieldFill{"PolWrkCompensationAndEmployersLibPolNumIdA", number}
                  << FieldFill{"WrkCompensationEmployersLibEmployersLibEachAccLimAmtA",
                               wholeNumber(wc.field(QStringLiteral("EL_EA_ACC")))}
                  << FieldFill{"WrkCompensationEmployersLibEmployersLibDiseaseEachEmpLimAmtA",
                               wholeNumber(wc.field(QStringLiteral("EL_DISEASE_EA_EMP")))}
                  << FieldFill{"WrkCompensationEmployersLibEmployersLibDiseasePolLimAmtA",
                               wholeNumber(wc.field(QStringLiteral("EL_DISEASE_LIM")))}
                  << FieldFill{"WrkCompensationEmployersLibInsrLetterCdA", "D"} << FieldFill{"InsrFullNmD", carrier}
                  << FieldFill{"InsrNAICCdD", GetCarrierNAIC(dm, carrier)};
        }
        // The umbrella lookup runs whether or not the WC block filled anything.
        Dataset um(dm.connectionName());
        um.setSql(QStringLiteral("SELECT * FROM DETU WHERE STATUS = 'A' AND FK_ID = :ACCOUNT"));
        um.setParam(QStringLiteral("ACCOUNT"), account);
        um.open();
        if (um.recordCount() == 1) {
            const QString effective = dateText(um.field(QStringLiteral("EFFECTIVE")));
            const QString renewal = dateText(um.field(QStringLiteral("RENEWAL")));
            fills << FieldFill{"PolEffDtD", effective} << FieldFill{"PolExpDtD", renewal}
                  << FieldFill{"PolExcessLibPolNumIdA", um.field(QStringLiteral("POLNUM")).asString()}
                  << FieldFill{"PolExcessLibEffDtA", effective} << FieldFill{"PolExcessLibExpDtA", renewal}
                  << FieldFill{"ExcessUmbrellaUmbrellaAggregateAmtA",
                               MillionsWrittenOut(um.field(QStringLiteral("LIABILITY")).asString())}
                  << FieldFill{"ExcessUmbrellaUmbrellaEachOccAmtA",
                               MillionsWrittenOut(um.field(QStringLiteral("LIABPEROCC")).asString())}
                  << FieldFill{"ExcessUmbrellaInsrLetterCdA", "C"};
            // The checks are independent, so a type containing both words sets both indicators.
            const QString type = um.field(QStringLiteral("POLTYPE")).asString().toUpper();
            if (type.contains(QLatin1String("EXCES")) || type.contains(QLatin1String("EXTEND")))
                fills << FieldFill{"PolPolTypeExcessIndA", "Y"};
            if (type.contains(QLatin1String("COMMERCIAL")))
                fills << FieldFill{"PolPolTypeUmbrellaIndA", "Y"};
            // A basis of 0 marks occurrence and 1 marks claims-made; null or any other value marks
            // neither.
            const DatasetField &basis = um.field(QStringLiteral("CLAIM_BASIS"));
            if (!basis.isNull() && basis.asInteger() == 0)
                fills << FieldFill{"ExcessUmbrellaOccIndA", "Y"};
            else if (!basis.isNull() && basis.asInteger() == 1)
                fills << FieldFill{"ExcessUmbrellaClaimsMadeIndA", "Y"};
        }
    } catch (const std::exception &) {
        // What was found before the error is filled; the rest stays blank.
    }
    return fills;
}

// The setting is turned off only by the exact text "NO". The table and form numbers are compared
// exactly, untrimmed. For example, ("DETF", "80", "") is true and ("DETF", " 80", "") is false.
bool showsFireFormCaution(const QString &policyTable, const QString &formNumber, const QString &setting)
{
    return setting != QLatin1String("NO") && policyTable == QLatin1String("DETF")
        && (formNumber == QLatin1String("80") || formNumber == QLatin1String("84") || formNumber == QLatin1String("85"));
}

// "\r" separates the lines of the message.
QString fireFormCautionText()
{
    return QStringLiteral("Please check pre-filled values. Some are estimates. For example, we used the national sq-ft "
                          "average for 1, 2, and 3 car garages. Similar assumptions were made elsewhere on this form, "
                          "especially on page two.\r\rPre-filled values came from your Building Information entries "
                          "(the green roofed house button) and the Fire Screen.");
}

} // namespace zqx::forms
