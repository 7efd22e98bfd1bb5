#pragma once
#include <QString>

namespace zqx {

// The English plural of a noun for a count, in lower case, for messages such
// as "3 policies". The noun is trimmed and lower-cased first.
//  - count 0: zeroForm when it is not empty (also lower-cased), else the noun;
//    count 1: the noun; an empty noun: "";
//  - a table of irregular nouns (man/men, child/children, person/people,
//    index/indices, father-in-law/fathers-in-law, and unchanged ones such as
//    sheep, series, cash), and "has"/"have", "is"/"are", "it"/"them";
//  - else by the ending: "fe"/"f" -> "ves", "us" -> "i", "um" -> "a",
//    "is" -> "es", "on" -> "a", a consonant + "y" -> "ies" while a vowel + "y"
//    just takes "s" (policy -> policies, day -> days), "o", "s", "sh", "ch",
//    "x", "z" take "es", "a" takes "ae", anything else takes "s".
QString PluralEN(int count, const QString &noun, const QString &zeroForm = QString());

} // namespace zqx
