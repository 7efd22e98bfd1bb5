#pragma once
#include <QString>

#include <cstring>
#include <initializer_list>

// Name tests shared by the prefill's rule groups.
namespace zqx::forms::prefill {

// The name is the stem followed by one of the suffixes.
inline bool named(const QString &name, const char *stem, std::initializer_list<const char *> suffixes)
{
    if (!name.startsWith(QLatin1String(stem)))
        return false;
    const QStringView rest = QStringView(name).mid(qsizetype(std::strlen(stem)));
    for (const char *s : suffixes)
        if (rest == QLatin1String(s))
            return true;
    return false;
}

inline bool is(const QString &name, const char *full)
{
    return name == QLatin1String(full);
}

inline bool isAny(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The row of a name made of the stem and one row letter (A is 0); -1 for
// any other name.
inline int rowOf(const QString &name, const char *stem)
{
    const qsizetype length = qsizetype(std::strlen(stem));
    if (name.size() != length + 1 || !name.startsWith(QLatin1String(stem)))
        return -1;
    const QChar letter = name.at(length);
    return letter >= QLatin1Char('A') && letter <= QLatin1Char('Z') ? letter.unicode() - 'A' : -1;
}

// The letters from `first` to `last` as suffixes.
inline bool letterIn(const QString &name, const char *stem, char first, char last)
{
    const int row = rowOf(name, stem);
    return row >= first - 'A' && row <= last - 'A';
}

} // namespace zqx::forms::prefill
