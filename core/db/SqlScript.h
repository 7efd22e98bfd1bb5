#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Runs SQL scripts as the isql tool reads them: statements end with the
// current terminator (";" until a "SET TERM" changes it, as scripts do around
// triggers, procedures and EXECUTE BLOCK); comments and quoted texts never end
// a statement. Used to create a database from schema/base.sql and by the
// schema upgrade steps.
namespace zqx {

class SqlScript
{
public:
    enum class Commit {
        EachStatement,    // every statement committed at once (metadata is then usable by the next)
        SingleTransaction // all or nothing: a failure rolls every statement back
    };

    // The statements of `script` in order, without terminators, comments and
    // the SET TERM lines themselves. "COMMIT" statements are kept.
    static QStringList split(const QString &script);

    // Runs `statements` in order on `db` and stops at the first failure,
    // raising zqx::Error with the failing statement's number, its first line
    // and the server's message. A "COMMIT" statement commits (in
    // SingleTransaction mode it is ignored). `progress`, when given, is called
    // after each statement with the count done.
    static void run(QSqlDatabase &db, const QStringList &statements, Commit mode = Commit::EachStatement,
                    const std::function<void(int done, int total)> &progress = {});

    // split + run for a file's text.
    static void runFile(QSqlDatabase &db, const QString &path, Commit mode = Commit::EachStatement,
                        const std::function<void(int done, int total)> &progress = {});
};

} // namespace zqx
