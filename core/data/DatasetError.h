#pragma once
#include <QString>
#include <stdexcept>

namespace zqx {

// A dataset operation that failed: a database error, an operation that the
// dataset's state does not allow, a value that does not fit its field. The
// dataset is left consistent (an edit that could not be posted stays in edit
// with the user's values), so the user can correct and try again.
class DatasetError : public std::runtime_error
{
public:
    // what() carries both texts, for logs and error reports.
    explicit DatasetError(const QString &message, const QString &databaseText = {})
        : std::runtime_error((databaseText.isEmpty() ? message : message + QStringLiteral(" (") + databaseText
                                                                   + QLatin1Char(')'))
                                 .toStdString()),
          m_message(message),
          m_databaseText(databaseText)
    {
    }

    QString message() const { return m_message; }
    // The database engine's own text, when the error came from it.
    QString databaseText() const { return m_databaseText; }

private:
    QString m_message;
    QString m_databaseText;
};

} // namespace zqx
