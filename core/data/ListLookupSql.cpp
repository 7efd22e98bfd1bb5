/*
 * Rewrites a lookup's SQL text so that its outer ORDER BY is replaced by one built only from
 * column names found in a caller-given list. outerWords scans the statement once, skipping quoted
 * text, line and block comments and anything inside parentheses. It records each depth-zero word
 * upper-cased with its offset, and the last ORDER BY pair among these words is the cut point.
 * withoutOrderBy cuts there, isOrderedAscending reads the direction after it, and orderBy builds
 * the new clause through allowedColumn, which returns the list's own spelling rather than the text
 * it was given.
 */
#include "core/data/ListLookupSql.h"

#include <QRegularExpression>

namespace zqx {

namespace {

bool isWordChar(QChar c)
{
    // A dollar sign counts as a word character, so a name such as A$B is scanned as one word.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Positions of the words of the statement that stand outside quotes, comments
// and parentheses, with the words themselves upper-cased.
struct Word
{
    int pos;
    QString text;
};

QList<Word> outerWords(const QString &s)
{
    QList<Word> words;
    int depth = 0;
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        const QChar c = s.at(i);
        // An unterminated quote makes j reach n, so i becomes n+1 and the loop still ends.
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays inside.
            int j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            // A line comment ends after its newline; with no newline it runs to the end of the
            // text.
            const int end = int(s.indexOf(u'\n', i));
            i = end < 0 ? n : end + 1;
        } else if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const int end = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == u'(') {
            ++depth;
            ++i;
        } else if (c == u')') {
            // An unmatched ')' is clamped, so depth never goes negative and the words after it
            // still count as outer.
            depth = qMax(0, depth - 1);
            ++i;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(s.at(j)))
                ++j;
            // Words inside parentheses are dropped, so a sub-query's ORDER BY never becomes a cut
            // point.
            if (depth == 0)
                words.append({i, s.mid(i, j - i).toUpper()});
            i = j;
        } else {
            ++i;
        }
    }
    return words;
}

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

} // namespace

int ListLookupSql::orderByPosition(const QString &statement)
{
    const QList<Word> words = outerWords(statement);
    // k starts at size-2 so that words[k+1] stays in range; with fewer than two words the loop is
    // skipped and -1 comes back.
    for (int k = int(words.size()) - 2; k >= 0; --k) {
        if (words[k].text == u"ORDER" && words[k + 1].text == u"BY")
            return words[k].pos;
    }
    return -1;
}

QString ListLookupSql::withoutOrderBy(const QString &statement)
{
    const int pos = orderByPosition(statement);
    QString cut = pos < 0 ? statement : statement.left(pos);
    // Trailing blanks and semicolons go too, so "select * from T order by A;" becomes "select *
    // from T" and a new clause can be appended directly.
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back() == u';'))
        cut.chop(1);
    return cut;
}

bool ListLookupSql::isOrderedAscending(const QString &statement)
{
    const int pos = orderByPosition(statement);
    if (pos < 0)
        return false;
    // Only the clause is rescanned and the last direction word wins: "order by A asc, B desc"
    // gives false. A clause with no direction word also gives false.
    const QList<Word> words = outerWords(statement.mid(pos));
    for (auto it = words.crbegin(); it != words.crend(); ++it) {
        if (it->text == u"ASC" || it->text == u"ASCENDING")
            return true;
        if (it->text == u"DESC" || it->text == u"DESCENDING")
            return false;
    }
    return false;
}

QString ListLookupSql::allowedColumn(const QString &name, const QStringList &columns)
{
    const QString wanted = name.trimmed();
    for (const QString &column : columns) {
        // Both tests must pass: the name must match a listed column case-blind, and that column
        // must be a plain identifier. A listed name with a space or a leading digit is therefore
        // refused.
        if (column.compare(wanted, Qt::CaseInsensitive) == 0 && isPlainIdentifier(column))
            return column;
    }
    return {};
}

QString ListLookupSql::orderBy(const QString &field, const QStringList &columns, const QStringList &textColumns,
                               const QString &direction)
{
    const QString name = field.trimmed();
    // The direction carries its leading space, so an empty one adds nothing. With "desc" the
    // LASTNAME case gives " order by Upper(LASTNAME) desc, Upper(FIRSTNAME) desc".
    const QString dir = direction.isEmpty() ? QString() : u' ' + direction;
    // The two fixed orderings name columns of the account tables that the
    // statements with these result columns carry; they are constant text.
    if (name.compare(u"LASTNAME", Qt::CaseInsensitive) == 0 && allowedColumn(name, columns).size())
        return QStringLiteral(" order by Upper(LASTNAME)%1, Upper(FIRSTNAME)%1").arg(dir);
    // CSZ is accepted only when the result columns list it, yet the clause orders by City, State
    // and Zip rather than by CSZ itself.
    if (name.compare(u"CSZ", Qt::CaseInsensitive) == 0 && allowedColumn(name, columns).size())
        return dir.isEmpty() ? QStringLiteral(" order by Upper(City), Upper(State), Lower(Zip)")
                             : QStringLiteral(" order by Upper(City)%1, Upper(State)%1, Upper(Zip)%1").arg(dir);
    const QString column = allowedColumn(name, columns);
    if (column.isEmpty())
        return {};
    // A column also found in textColumns is wrapped in Upper, so "smith" and "Smith" sort
    // together.
    if (!allowedColumn(column, textColumns).isEmpty())
        return QStringLiteral(" order by Upper(%1)%2").arg(column, dir);
    return QStringLiteral(" order by %1%2").arg(column, dir);
}

QString ListLookupSql::searchStatement(const QString &statement, const QString &searchField,
                                       const QStringList &columns, const QStringList &textColumns)
{
    return withoutOrderBy(statement) + orderBy(searchField, columns, textColumns, {});
}

QString ListLookupSql::sortStatement(const QString &statement, const QString &title, const QStringList &columns,
                                     const QStringList &textColumns)
{
    // An ascending current ordering gives desc; a descending one, a clause with no direction word
    // or no ORDER BY at all gives asc.
    const QString direction = isOrderedAscending(statement) ? QStringLiteral("desc") : QStringLiteral("asc");
    return withoutOrderBy(statement) + orderBy(title, columns, textColumns, direction);
}

} // namespace zqx
