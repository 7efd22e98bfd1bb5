#pragma once
#include <QString>
#include <QStringList>

namespace zqx {

// SQL text with `:NAME` parameters turned into the driver's positional form.
//
// Parameter names are matched without regard to case, as the datasets' callers
// expect, and one name may appear several times. Text inside string literals
// and quoted identifiers is left alone, so ':' in '10:30' is no parameter;
// comments are left out. In an EXECUTE BLOCK only the input list takes
// parameters: in its body ':NAME' is one of the block's variables.
class ParsedSql
{
public:
    static ParsedSql parse(const QString &sql);

    QString positionalSql;       // each parameter replaced by '?'
    QStringList parameterNames;  // upper-cased, one entry per '?', in order
};

} // namespace zqx
