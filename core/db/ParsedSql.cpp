#include "ParsedSql.h"

namespace zqx {

namespace {
bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || c == QLatin1Char('_');
}
bool isNamePart(QChar c)
{
    return isNameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('$');
}
} // namespace

ParsedSql ParsedSql::parse(const QString &sql)
{
    ParsedSql result;
    result.positionalSql.reserve(sql.size());
    const qsizetype n = sql.size();
    // In EXECUTE BLOCK only the input list before the body's AS takes
    // parameters; in the body ':NAME' is one of the block's own variables.
    bool block = sql.trimmed().startsWith(QLatin1String("EXECUTE"), Qt::CaseInsensitive)
                 && sql.simplified().startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive);
    bool inBody = false;
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (block && !inBody) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (depth == 0 && (c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < n
                     && sql.at(i + 1).toUpper() == QLatin1Char('S') && (i == 0 || !isNamePart(sql.at(i - 1)))
                     && (i + 2 >= n || !isNamePart(sql.at(i + 2))))
                inBody = true;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside the literal simply closes and reopens it.
            qsizetype end = sql.indexOf(c, i + 1);
            end = end < 0 ? n : end + 1;
            result.positionalSql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // Comments are dropped: the driver layer would take a ':word' in
            // them for a parameter.
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            result.positionalSql += QLatin1Char(' ');
        } else if (c == QLatin1Char(':') && !inBody && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < n && isNamePart(sql.at(end)))
                ++end;
            result.parameterNames << sql.mid(i + 1, end - i - 1).toUpper();
            result.positionalSql += QLatin1Char('?');
            i = end;
        } else {
            result.positionalSql += c;
            ++i;
        }
    }
    return result;
}

} // namespace zqx
