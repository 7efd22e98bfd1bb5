#pragma once
#include <QString>

// The field names of the insurance forms. Every item of a blank form carries an
// item id (its `sid`, e.g. "NamedInsured_FullName_A"); the form editor names
// each control, the prefill keys each value and a saved form stores each value
// by the abbreviation of that id made here ("NmdInsdFullNmA"). Saved forms
// depend on the names staying exactly as they are, so the rule never changes.
namespace zqx::forms {

// The field name of an item id. Pure; never fails. "ACORD" is first replaced by
// "Acd"; the id is cut into words at every capital letter and underscore
// (characters before the first of them are dropped, digits stay with their
// word), each word is abbreviated by the fixed table when it has an entry,
// re-cased to a capital and small letters, and the words are joined.
QString MakeFieldName(const QString &itemId);

} // namespace zqx::forms
