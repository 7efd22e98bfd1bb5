#pragma once
#include "forms/XfdlForm.h"

#include <QString>

// How a form's text fields look and where they sit: the field colours, the
// fields a double click fills, the read-only producer lines, and the small
// nudges that make particular fields fit the printed boxes. The form reader
// calls these while it builds each text field; the editor only paints what
// they decide.
namespace zqx::forms {

// The colours of the editor's text fields.
ItemColor fieldColor();       // an ordinary field
ItemColor doubleClickColor(); // a field a double click fills (yellow)
ItemColor activeFieldColor(); // the field being typed in

// True for a field that a double click fills from the account's data; the
// named insured's own lines count only on commercial and fire policies.
bool isDoubleClickField(const QString &name, const QString &policyTable);

// The colour a field takes when the whole form is recoloured.
ItemColor recolouredField(const QString &name, const QString &policyTable);

// The colour a field takes when the user leaves it.
ItemColor colourAfterLeaving(const QString &name);

// The colour of a field that takes the active colour when entered; some
// fields show yellow while active instead (those a double click helps with).
bool turnsYellowWhenActive(const QString &name, const QString &formNumber, bool accountHasWorkComp);

// True for the producer lines that are shown but cannot be typed in.
bool isReadOnlyField(const QString &name);

// The insured's ZIP as the form shows it: blanks removed; a code longer than
// five characters without "-" and blanks becomes 5 + "-" + the rest (at most
// ten more characters). Gives true when the code was rewritten so.
bool NormaliseInsuredZip(QString &zip);

// What the field rules need to know of the form being built.
struct FieldStyleContext
{
    QString formNumber;     // trimmed form number
    QString policyTable;    // the launched policy's table ("DETA", ...)
    QString fieldFontName;  // the user's form font
    int fieldFontSize = 10; // the user's form font size
    QString *insuredZip = nullptr; // normalised in place by the zip rule
};

// The font rules, run when the field's font information is read.
void applyFieldFontRules(FormItem &item, const FieldStyleContext &context);

// What follows the field's own attributes: the field font, the placement rules,
// read-only producer lines, alignment of limit amounts and the per-form rules.
void applyFieldPlacementRules(FormItem &item, const FieldStyleContext &context);

// A text field is drawn without a border; the editor grows it by the border
// it loses (twice the single border plus one) and lifts it by one border plus
// one, so its text stays where the bordered box had it.
int borderlessGrowth(int borderHeight);
int borderlessLift(int borderHeight);

// The colours of every text field once the whole form is built: recoloured
// by name, except that the last text field keeps what its own build gave it
// (the page colour of a read-only line, yellow for the named insured).
void colourTextFields(XfdlForm &form, const QString &policyTable);

} // namespace zqx::forms
