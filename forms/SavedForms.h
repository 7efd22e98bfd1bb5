#pragma once
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Saved forms: a filled form is kept as one header row with a row of values
// for every ticked box and every text field that holds text. A form is never
// updated in place; each save appends a complete new saved form. Saving one
// of the loss notices also adds the loss to the account's claims.
namespace zqx::forms {

class FormsDataModule;
struct FormHeaderInfo;

// One field of the open form as the editor holds it, in page and control order.
struct FormFieldValue
{
    QString name;
    bool isCheckBox = false;
    QString text;      // a text field's full text
    bool checked = false;
};

// The claim a loss notice adds to the account's claims.
struct ClaimRecord
{
    QString policyType;
    std::optional<QDate> lossDate;   // none when no loss date could be read
    QString lossDescription;
    std::optional<double> probableLossAmount; // none when no amount could be read
    QString carrier;
    QString vehicleYear, vehicleMake, vehicleModel, damageDescription;
};

// The form number of a form file name: its name up to the first "."
// ("25.XFDL" gives "25").
QString formNumberOfFile(const QString &fileName);

// The saved form's name: the form list's name of the form and, on a new line,
// the first holder or interest named on the form.
QString savedFormName(const QString &listFormName, const QList<FormFieldValue> &fields);

// The claim values of loss notices "1", "2" and "3"; none for any other form.
std::optional<ClaimRecord> gatherClaim(const QString &formNumber, const QList<FormFieldValue> &fields,
                                       const QLocale &locale = QLocale());

// A loss date or amount as the user wrote it: the user's short and long date
// formats; a plain number, or one with the currency sign and thousands
// separators. None when the text is none of these.
std::optional<QDate> readLossDate(const QString &text, const QLocale &locale = QLocale());
std::optional<double> readLossAmount(const QString &text, const QLocale &locale = QLocale());

// Writes the form: header, value rows and, for a loss notice, the claim, all
// in one transaction. Fills header.formId, formName and formNumber. On a
// failure nothing is written, `error` says why and the result is false.
bool SaveFormValues(FormsDataModule &dm, FormHeaderInfo &header, const QList<FormFieldValue> &fields,
                    QString &error);

// The confirmation shown once a form was saved.
QString formSavedText(const QString &selectedFormNumber, const QString &openFormName);

// Stored values of a saved form by field name: empty / unticked when the
// form id is below 1, the name is empty, or no row exists.
QString GetSavedTextValue(FormsDataModule &dm, qint64 formId, const QString &fieldName);
bool GetSavedCheckValue(FormsDataModule &dm, qint64 formId, const QString &fieldName);
// Opens the look-up on that form and field; refuses id below 1 or empty name.
void LocateSavedValue(FormsDataModule &dm, qint64 formId, const QString &fieldName);

// Supplement pages: the items of the page selector and its texts by form.
struct SupplementPageTexts
{
    QString top;
    QString selectedForm;
    QStringList items;
};
SupplementPageTexts supplementPageTexts(const QString &formNumber);
// The first schedule row the supplement start gives, by form and page.
int supplementStartFor(const QString &formNumber, int pageIndex);

// What closing a form reminds of: rows that did not fit on the main form.
QString rowsLeftOverReminder(const QString &formNumber, int vehicles, int drivers, int locations);

} // namespace zqx::forms
