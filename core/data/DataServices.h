#pragma once
#include "core/data/PhoneLookup.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Shared services of the data module over the dataset layer: the active
// session count, soft delete of a row, the birthday box of the account
// screen, the blank display of empty dates and the phone-number lookup.
namespace zqx {

class BirthdayBox;
class Dataset;
class DatasetField;

// 1 (this program) + the USER_SESSIONS rows with ACTIVE_FLAG 'Y' whose
// LAST_SEEN is at most 120 seconds old by the server's clock, counted on a
// statement of its own. 1 when the count fails (no such table, no connection).
int GetConnectionCount(const QString &connectionName);

// A get-text handler for date fields: a date before 1 January 1900 (the
// classic "zero" date included) shows empty; anything else, null included,
// keeps its ordinary text. Fields that are not dates or date-times are left
// alone, so a time of day never shows blank.
void GenericDateFieldGetText(DatasetField &field, QString &text, bool displayText);
// Puts GenericDateFieldGetText on the named fields of `dataset`.
void installDateDisplay(Dataset &dataset, const QStringList &fieldNames);

// The text is at least as long as the prefix and begins with it, compared
// without regard to case. An empty prefix begins every text.
bool AnsiStartsText(const QString &prefix, const QString &text);

// The upper-cased text with every character but "0123456789." removed.
QString RealNumbersOnly(const QString &text);

// The entries of `list` (in its order) that a typed search text picks:
//  - an empty text: none;
//  - digits 0-9 only: the entries whose phone number begins with them;
//  - anything else is "last, first": the entries whose last name begins with
//    the trimmed part before the first comma and, when a part after it is
//    given, whose first name begins with that part (trimmed), in any case.
// Entries with an empty number, respectively name, never match. The pointers
// point into `list` and stay good while it is not changed.
QList<const PhoneLookupEntry *> FindPhoneMatches(const QList<PhoneLookupEntry> &list, const QString &text);

// Called with the hidden row's key to hide its children (an account's
// policies, vehicles and the like).
using CascadeHook = std::function<void(qint64 key)>;

// Soft delete of the current row of `dataset`: STATUS becomes 'D' for 'A',
// 'E' for 'I', 'F' for anything else (empty and null included), the row is
// posted and `cascade` hides its children; the status and the cascade are one
// transaction, so a failing cascade leaves the row unhidden. The dataset is
// then read again and positioned on the row that followed the hidden one, or
// on the last row when the hidden row was the last. `afterwards` runs at the
// end in every case (the status-bar counts). Throws what the post, the
// cascade or the reading threw, after undoing the status.
void HideRecord(Dataset &dataset, const CascadeHook &cascade = {}, const std::function<void()> &afterwards = {});

// The coming birthdays of the members (FAMILYMEMBERS) of account
// `accountKey`: one line per member whose next birthday is 0 to 15 days after
// `today` (the server's date when invalid), soonest first:
//   " Ann Lee turns 40 today."   " Ann Lee turns 40 tomorrow."
//   " Ann Lee turns 40 in 5 days."
// The next birthday is this year's when it is today or later, else next
// year's; someone born on 29 February has it on 28 February in other years
// (the database's year addition). Throws DatasetError when the query fails.
QStringList BirthdayLines(const QString &connectionName, qint64 accountKey, const QDate &today = {});

// The box's text for the lines: trimmed, with one blank in front.
QString BirthdayMemoText(const QStringList &lines);

// Refreshes the account screen's birthday box (when there is one) for the
// current account: `hasMembers` says whether the account has any member row.
void GetCurrentBirthdayList(const QString &connectionName, qint64 accountKey, bool hasMembers, BirthdayBox *box);

} // namespace zqx
