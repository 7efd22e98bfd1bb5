#pragma once
#include "forms/PrefillRecords.h"
#include "forms/XfdlForm.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The prefill of a blank form: each text field and check box is given, once,
// to PrefillField, which recognises its name and writes what belongs there
// from the agency profile, the insured, the account and the launched policy
// (loaded before by LoadPolicyRecords), and nudges a few fields so their
// values fit the printed boxes. Names it does not know are left alone.
namespace zqx::forms {

class FormsDataModule;

class FormPrefill
{
public:
    // `formNumber` is the form list's FORMNUMBER of the form being built.
    FormPrefill(FormsDataModule &dm, const QString &formNumber);

    void PrefillField(FormItem &item);

    // The carrier's name cut to what a field of that width shows: width
    // divided by the rounded 0.54 share of the font's pixel height; an
    // ellipsis marks a cut.
    static QString CarrierFitText(const QString &carrier, int width, int fontPixelHeight);

private:
    // The rule groups, in the order they run.
    void agencyFields(FormItem &item);
    void layoutAdjustments(FormItem &item);
    void holderFields(FormItem &item);
    void policyDescriptions(FormItem &item);
    void insuredFields(FormItem &item);
    void policyIdentity(FormItem &item);
    void insurerFields(FormItem &item);
    void autoCoverages(FormItem &item);
    void liabilityAndAutoLimits(FormItem &item);
    void propertyFields(FormItem &item);
    void fireEvidence(FormItem &item);
    void dwellingDetails(FormItem &item);
    void watercraft(FormItem &item);
    void umbrellaUnderlying(FormItem &item);
    void workCompLimits(FormItem &item);
    void autoVehicleRows(FormItem &item);
    void commercialVehicleOf50(FormItem &item);
    void commercialVehicleOf23(FormItem &item);
    void driverRows(FormItem &item);
    void commercialVehicleRows(FormItem &item);
    void locationRows(FormItem &item);
    void claimRows(FormItem &item);
    void classRows(FormItem &item);
    void formSpecific(FormItem &item);

    // Values.
    QString pol(const char *field) const;
    QString veh(const char *field) const;
    QString account(const char *column);
    bool fIs(const char *number) const { return m_f == QLatin1String(number); }
    bool fHas(const char *part) const { return m_f.contains(QLatin1String(part)); }
    bool tIs(const char *table) const { return m_t == QLatin1String(table); }
    bool glShown() const;
    bool autoShown() const;

    // Rows read once per form (nothing changes the database while a form is
    // being filled).
    using Row = TextRecord;
    std::optional<Row> carrierRow();
    std::optional<Row> lenderRow();
    QString activeVehicles();
    const QList<Row> &rows(const QString &key, const QString &sql, const QVariantHash &params);
    std::optional<Row> firstRow(const QString &key, const QString &sql, const QVariantHash &params);

    FormsDataModule &m_dm;
    const PolicyRecords &m_r;
    QString m_f;
    QString m_t;
    QHash<QString, QList<Row>> m_cache;
    bool m_accountRead = false;
    Row m_account;
};

// Text and check-box writers of the rules (also used by the editor's fills).
void addLine(FormItem &item, const QString &line);
void setText(FormItem &item, const QString &text);
void setChecked(FormItem &item, bool checked);

} // namespace zqx::forms
