#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QSqlDatabase;

namespace zqx::admin {

// One user of the programs: a PRODUCERS row with its rights.
struct AdminUser
{
    static constexpr int RightCount = 24;

    QString id;     // PK_PRODUCERS, one to three characters
    QString name;   // PRODUCERNAME
    QString status = QStringLiteral("F"); // "F", "P" or "C" for users who may log in
    QString cell;   // PHONE_CELL
    QString email;  // EMAIL
    std::array<bool, RightCount> rights{}; // in the order of rightColumns()
    bool hasPassword = false;              // a PW is stored
};

// A right: its column in PRODUCERS and the label the window shows.
struct RightColumn
{
    const char *column;
    const char *label;
};

// The users' table as the administration program edits it. Every statement
// takes its values as parameters. Failures raise zqx::Error with the
// database's reason.
class AdminUsers
{
public:
    // The rights in the order of the current-user record of the main program.
    static const std::array<RightColumn, AdminUser::RightCount> &rightColumns();
    // The statuses a user can have, with what they mean.
    static QList<QPair<QString, QString>> statuses();

    // Every row of PRODUCERS, by user id.
    static QList<AdminUser> list(const QSqlDatabase &db);
    // Inserts the user (`isNew`) or updates the row of that id. The id is
    // trimmed and upper-cased; it must have one to three characters. Rights
    // are written 'Y' or 'N'. The password is not touched.
    static void save(const QSqlDatabase &db, const AdminUser &user, bool isNew);
    // Stores the password of the user as a salted hash. Empty passwords are
    // refused.
    static void setPassword(const QSqlDatabase &db, const QString &id, const QString &password);

    // The right columns this database has (the text-message right comes with
    // a later schema step); the others cannot be stored.
    static QStringList presentRightColumns(const QSqlDatabase &db);

    // Trimmed and upper-cased; empty when it is not one to three characters.
    static QString normalizedId(const QString &id);
};

} // namespace zqx::admin
