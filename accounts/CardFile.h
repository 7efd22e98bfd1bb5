#pragma once
#include <QList>
#include <QString>

namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// The card file: the agency's address book of contacts kept apart from the
// accounts (table CARDS through the data module's qCards).
namespace CardFile {

struct SearchField
{
    QString caption;
    QString column;
};

// "Last Name" LASTNAME, "First Name", "Group", "Business", ... "Notes": the
// search list in its order; "Last Name" first.
QList<SearchField> SearchFields();

// The label of phone 1..3: the stored one, or "Phone n" when it is empty.
QString PhoneLabel(const QString &stored, int n);

// Incremental search: from the card at recNo `from` (1-based) onwards, the
// first whose column starts with the text, letter case ignored; the dataset is
// left on it. 0 when none does (the dataset is left where it was).
int FindCard(Dataset &cards, const QString &column, const QString &text, int from = 1);

} // namespace CardFile

} // namespace zqx::accounts
