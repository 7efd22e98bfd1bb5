#pragma once
#include <QString>
#include <QStringList>

// The small conversions that turn stored values into the text printed on a
// form: money and whole numbers, phones and postal codes, insurance limits,
// comma-separated garage addresses and the names of states and provinces.
// No database and no widgets: the prefill and the editor's fills use them.
namespace zqx::forms {

// A whole or decimal number as money: grouped, two decimals, right-aligned
// to at least 8 characters; any other text unchanged.
QString FormatMoney(const QString &text);
// A whole number (32-bit) grouped, trimmed; any other text trimmed.
QString FormatWholeNumber(const QString &text);
// 7 characters as 3-4, 10 as (3) 3-4; any other text unchanged.
QString FormatPhone(const QString &text);
// Without blanks and "-", in capitals: 6 characters as 3 + " " + 3,
// 9 as 5 + " " + 4; any other text as given.
QString FormatPostalCode(const QString &text);

struct LimitParts
{
    QString first;
    QString second;
};
// An insurance limit as stored (in thousands: "100/300", "500 CSL", "1M",
// "250K") split into its two amounts in dollars: "100000" and "300000";
// "500" and "CSL"; "1000000" and "". Each part is read on its own: a part
// with a K or M suffix is already in units and is not multiplied again.
LimitParts SplitLimit(const QString &text);

struct CommaAddress
{
    QString street, city, county, state, postalCode;
};
// Street, city, [county,] state and postal code of a comma-separated
// address; false (and nothing filled) with five or more commas.
bool SplitCommaAddress(const QString &text, CommaAddress &address);

// The English name of a US state, territory or Canadian province by its
// two-letter code (any case); empty when unknown.
QString StateName(const QString &code);

// True when the text is one of the list's entries 0 to lastIndex (exact).
bool IsInList(const QString &text, const QStringList &list, int lastIndex);

} // namespace zqx::forms
