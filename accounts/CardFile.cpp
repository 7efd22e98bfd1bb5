/*
 * Supplies the card file's search captions paired with their columns, the fallback labels for
 * empty phone labels, and an incremental search. The search walks the cards dataset forward from a
 * given record and stops on the first prefix match.
 */
#include "accounts/CardFile.h"

#include "core/data/Dataset.h"

namespace zqx::accounts::CardFile {

QList<SearchField> SearchFields()
{
    return {{QStringLiteral("Last Name"), QStringLiteral("LASTNAME")},
            {QStringLiteral("First Name"), QStringLiteral("FIRSTNAME")},
            {QStringLiteral("Group"), QStringLiteral("GROUPCOL")},
            {QStringLiteral("Business"), QStringLiteral("BUSINESS")},
            {QStringLiteral("Address"), QStringLiteral("ADDRESS1")},
            {QStringLiteral("Address Line 2"), QStringLiteral("ADDRESS2")},
            {QStringLiteral("Address Line 3"), QStringLiteral("ADDRESS3")},
            {QStringLiteral("Main Phone"), QStringLiteral("PHONE1")},
            {QStringLiteral("2nd Phone"), QStringLiteral("PHONE2")},
            {QStringLiteral("3rd Phone"), QStringLiteral("PHONE3")},
            {QStringLiteral("Email Addr"), QStringLiteral("EMAIL")},
            {QStringLiteral("Notes"), QStringLiteral("NOTES")}};
}

QString PhoneLabel(const QString &stored, int n)
{
    // A label of only blanks counts as empty, so PhoneLabel("  ", 2) gives "Phone 2".
    return stored.trimmed().isEmpty() ? QStringLiteral("Phone %1").arg(n) : stored;
}

int FindCard(Dataset &cards, const QString &column, const QString &text, int from)
{
    // Returns 0 without moving the cursor when the dataset is closed or empty, or when the text is
    // empty.
    if (!cards.isActive() || cards.isEmpty() || text.isEmpty())
        return 0;
    const int was = cards.recNo();
    // A start below 1 is raised to the first record.
    cards.setRecNo(qMax(1, from));
    for (; !cards.eof(); cards.next())
        if (cards.field(column).asString().startsWith(text, Qt::CaseInsensitive))
            return cards.recNo();
    // With no match the cursor goes back to where it was, so the user keeps their place.
    cards.setRecNo(was);
    return 0;
}

} // namespace zqx::accounts::CardFile
