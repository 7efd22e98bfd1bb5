#pragma once
#include <QString>

#include <stdexcept>

// The core's typed failures. A failure carries the text meant for the person
// who reads it (the user through the message service, the help desk through
// the error report); what() gives the same text in UTF-8.
namespace zqx {

class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A value outside the range an operation accepts (a buffer too long, a number
// too big for its field).
class RangeError : public Error
{
public:
    using Error::Error;
};

// A text that does not convert to the number or date asked for.
class ConvertError : public Error
{
public:
    using Error::Error;
};

// A version block that cannot be read, a time zone that cannot be resolved.
class SystemInfoError : public Error
{
public:
    using Error::Error;
};

} // namespace zqx
