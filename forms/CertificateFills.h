#pragma once
#include <QList>
#include <QString>

// What a new certificate (form 25) takes from the account's one active
// workers' compensation and one active umbrella policy when it opens.
namespace zqx::forms {

class FormsDataModule;

struct FieldFill
{
    QString name;
    QString value; // check boxes: "Y"
};

// The fills for the form; none unless it is a new form 25. A line with no
// active policy or with several fills nothing; errors fill nothing more.
QList<FieldFill> CertificateFills(FormsDataModule &dm, const QString &formNumber);

// The carrier's NAIC code by its name (case-blind); empty when unknown.
QString GetCarrierNAIC(FormsDataModule &dm, const QString &carrier);

// " MIL" written out: only the first one becomes ",000,000".
QString MillionsWrittenOut(const QString &limit);

// The fire-form caution: shown for fire policy forms 80, 84 and 85 until the
// user turns it off.
bool showsFireFormCaution(const QString &policyTable, const QString &formNumber, const QString &setting);
QString fireFormCautionText();

} // namespace zqx::forms
