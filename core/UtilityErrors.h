#pragma once
#include <QString>

#include <stdexcept>

// Errors raised by the shared helpers (text conversion, money, versions,
// time zones). what() is UTF-8; message() gives the text back as QString for
// the message service.
namespace zqx {

class UtilityError : public std::runtime_error
{
public:
    explicit UtilityError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// A text that does not convert to the number or date asked for.
class ConvertError : public UtilityError
{
public:
    using UtilityError::UtilityError;
};

// A value outside what a routine accepts (an over-long text, an amount that
// no longer fits).
class RangeError : public UtilityError
{
public:
    using UtilityError::UtilityError;
};

// A version block that cannot be read, a time zone that cannot be resolved.
class SystemInfoError : public UtilityError
{
public:
    using UtilityError::UtilityError;
};

} // namespace zqx
