/*
 * Splits an isql-style script into statements and runs them on a Qt SQL connection. split() reads
 * the text once: it drops comments, keeps quoted text whole and cuts at the current terminator,
 * which SET TERM statements change. run() executes the list either in one transaction that the
 * first failure rolls back, or each statement on its own. runFile() reads a UTF-8 file and passes
 * it through both. Failures raise zqx::Error.
 */
#include "SqlScript.h"

#include "core/app/Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace zqx {

namespace {

// "SET TERM <new> <old>" — the terminator change, with the old terminator
// ending the line as isql expects.
const QRegularExpression &setTermPattern()
{
    // This is matched against a statement whose terminator has already been cut off. Example: "SET
    // TERM ^ ;" ends at ";", which leaves "SET TERM ^" and captures "^". Later, "SET TERM ; ^"
    // ends at "^" and captures ";".
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isCommit(const QString &statement)
{
    // COMMIT statements in a script are never sent to the server, because run() controls the
    // commits itself.
    return statement.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
        || statement.trimmed().compare(QLatin1String("COMMIT WORK"), Qt::CaseInsensitive) == 0;
}

QString firstLine(const QString &statement)
{
    const QString trimmed = statement.trimmed();
    const int end = trimmed.indexOf(QLatin1Char('\n'));
    // Error messages name a statement by its first line only, so a long procedure body does not
    // fill the message.
    return end < 0 ? trimmed : trimmed.left(end).trimmed();
}

} // namespace

QStringList SqlScript::split(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const int n = script.size();
    int i = 0;
    // An empty piece, such as the one between ";;", is dropped. A SET TERM statement changes the
    // terminator and is not added to the list.
    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const QRegularExpressionMatch m = setTermPattern().match(statement);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        statements << statement;
    };
    while (i < n) {
        const QChar c = script.at(i);
        // The newline after a line comment is kept, so the words on either side stay apart.
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const int end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text (or a quoted name) runs to its closing quote; a
            // doubled quote inside stands for one.
            int j = i + 1;
            // When a quote is never closed, j reaches n, mid() takes the rest of the text and i
            // ends the loop.
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // The terminator is tested only outside quotes and comments. Under "SET TERM ^", the ";"
        // inside a procedure body does not cut it.
        if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // A last statement without a terminator is still kept.
    finish();
    return statements;
}

void SqlScript::run(QSqlDatabase &db, const QStringList &statements, Commit mode,
                    const std::function<void(int, int)> &progress)
{
    const bool single = mode == Commit::SingleTransaction;
    if (single && !db.transaction())
        throw Error(QStringLiteral("Could not start a transaction: ") + db.lastError().text());
    int number = 0;
    for (const QString &statement : statements) {
        ++number;
        // A skipped COMMIT still counts toward the statement number and the progress.
        if (isCommit(statement)) {
            if (!single && db.driver()->hasFeature(QSqlDriver::Transactions)) {
                // Each statement is already committed.
            }
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                const QString message = query.lastError().text();
                // The query's result is released before the rollback, so the query holds nothing
                // open while the transaction ends.
                query.finish();
                if (single)
                    db.rollback();
                throw Error(QStringLiteral("Statement %1 failed (%2): %3").arg(number).arg(firstLine(statement), message));
            }
        }
        // Progress receives (statements done, total) after each statement.
        if (progress)
            progress(number, int(statements.size()));
    }
    // When the commit fails, the server's message is taken before the rollback, which could
    // replace lastError().
    if (single && !db.commit()) {
        const QString message = db.lastError().text();
        db.rollback();
        throw Error(QStringLiteral("Could not commit the script: ") + message);
    }
}

void SqlScript::runFile(QSqlDatabase &db, const QString &path, Commit mode,
                        const std::function<void(int, int)> &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // The whole file is read as UTF-8 before splitting, so a SET TERM applies to the rest of the
    // file.
    run(db, split(QString::fromUtf8(file.readAll())), mode, progress);
}

} // namespace zqx
