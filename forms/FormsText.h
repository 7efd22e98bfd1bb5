#pragma once
#include <QString>
#include <QStringList>

// Small text rules of the insurance-forms program.
namespace zqx::forms {

// Drops every character below 32 and character 127; carriage return and line
// feed stay when keepLineBreaks, the tab when keepTabs.
QString StripControlCharsDM(const QString &text, bool keepLineBreaks, bool keepTabs);

// The text shown for a stored ZIP or postal code: without blanks and "-", in
// capitals; 6 characters as 3 + " " + 3, 9 as 5 + " " + 4; any other length
// shows the stored value unchanged.
QString ZipDisplayText(const QString &stored);

// A household's full name: first, middle and last name, each trimmed, joined
// by single blanks where present.
QString HouseholdFullName(const QString &first, const QString &middle, const QString &last);

// The agency contact's full name on forms: empty when both first and middle
// name are blank.
QString AgencyContactFullName(const QString &first, const QString &middle, const QString &last);

// The form font: the first installed of the preferred families, else "Arial".
QString ChooseFormFont(const QStringList &installedFamilies);

// The building construction codes of the property forms ("FR=Frame", ...).
QStringList ConstructionTypeList();

} // namespace zqx::forms
