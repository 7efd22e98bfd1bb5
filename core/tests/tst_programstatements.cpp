#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseCreator.h"
#include "core/data/DataModuleDatasets.h"
#include "core/db/ParsedSql.h"
#include "core/db/SchemaUpgrader.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

namespace {

struct Statement
{
    QString where;
    QString sql;
};

const QRegularExpression &statementShape()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(SELECT\s+(?!FROM\b)\S.*\bFROM\b|INSERT\s+INTO\b|UPDATE\s+\w+\s+SET\b|DELETE\s+FROM\b|EXECUTE\s+PROCEDURE\b|UPDATE\s+OR\s+INSERT\b))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The SQL written as string literals in the programs' sources: a literal (or
// a run of adjacent literals) that begins with a statement keyword. Statements
// put together at run time from pieces (%1 and the like) are left out; their
// fixed parts are checked where they are built.
QList<Statement> sourceStatements()
{
    static const QRegularExpression literalRun(
        QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")*)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression keyword(
        QStringLiteral(R"(^\s*(SELECT|INSERT\s+INTO|UPDATE\s+\w|DELETE\s+FROM|EXECUTE\s+PROCEDURE|UPDATE\s+OR\s+INSERT)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Statement> found;
    const QString root = qEnvironmentVariable("ZQX_TEST_SOURCE_DIR");
    for (const char *folder : {"core", "platform", "programs", "tools", "shell", "accounts", "policies", "accounting",
                               "correspondence", "documents", "forms", "backup", "browser"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Tests build their own fixtures; the data module's table is
            // checked below from the table itself.
            if (path.contains(QLatin1String("/tests/")) || path.endsWith(QLatin1String("DataModuleDatasets.cpp")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // A quote character written as a char literal would put the
            // literal scan out of step for the rest of the file.
            QString text = QString::fromUtf8(file.readAll());
            text.replace(QLatin1String("'\\\"'"), QLatin1String("'_'")).replace(QLatin1String("'\"'"), QLatin1String("'_'"));
            auto runs = literalRun.globalMatch(text);
            while (runs.hasNext()) {
                const auto run = runs.next();
                QString sql;
                auto pieces = piece.globalMatch(run.captured(0));
                while (pieces.hasNext())
                    sql += pieces.next().captured(1);
                sql.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\\""), QLatin1String("\""));
                if (!keyword.match(sql).hasMatch() || sql.contains(QLatin1Char('%')))
                    continue;
                // Texts for people that happen to begin with such a word
                // ("Select carefully", "Select From Policy List", "Update
                // available") are no statements.
                if (!statementShape().match(sql).hasMatch())
                    continue;
                // A prompt ("Select Drivers from Members listed below:") ends
                // with a colon; a statement never does.
                if (sql.trimmed().endsWith(QLatin1Char(':')))
                    continue;
                // A literal that code goes on building (a macro or a '+'
                // follows it) is not a whole statement.
                int after = run.capturedEnd();
                while (after < text.size() && text.at(after).isSpace())
                    ++after;
                if (after < text.size() && text.at(after) == QLatin1Char(')')) {
                    // The literal's own wrapper (QStringLiteral(...)) closes
                    // here; what follows it tells whether code goes on.
                    ++after;
                    while (after < text.size() && text.at(after).isSpace())
                        ++after;
                    if (after < text.size() && (text.at(after) == QLatin1Char('+') || text.at(after) == QLatin1Char('.')))
                        continue;
                } else if (after < text.size() && !QStringLiteral(",;").contains(text.at(after))) {
                    continue;
                }
                const int line = int(text.left(run.capturedStart()).count(QLatin1Char('\n'))) + 1;
                found.append({path.mid(root.size() + 1) + QLatin1Char(':') + QString::number(line), sql});
            }
        }
    }
    return found;
}

} // namespace

// Every statement of the programs is prepared against a freshly created
// database, so a missing table or column fails here and not at a user's desk.
class TestProgramStatements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("statements_main"));
        QSqlDatabase::removeDatabase(QStringLiteral("statements_templates"));
    }

    void everyStatementPrepares()
    {
        // A database made the way a new agency gets one, with its report
        // template database beside it.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ZQX3.FDB"));
        TestDatabase::engineRoot();
        DatabaseCreator::create(DatabaseLocation::embedded(file),
                                qEnvironmentVariable("ZQX_TEST_SOURCE_DIR") + QStringLiteral("/schema/base.sql"));
        QSqlDatabase main = TestDatabase::open(QStringLiteral("statements_main"), file);
        QVERIFY2(main.isOpen(), qPrintable(main.lastError().text()));
        // ... and brought up to date as at its first start.
        ModifyDatabaseIfNeeded(main);
        QVERIFY(ObjectExistsInDB(main, QStringLiteral("USER_SESSIONS"), QStringLiteral("TABLE")));
        QSqlDatabase templates = TestDatabase::open(QStringLiteral("statements_templates"),
                                                    DatabaseCreator::templatesPath(file));
        QVERIFY2(templates.isOpen(), qPrintable(templates.lastError().text()));
        QList<Statement> statements = sourceStatements();
        // The scan must find the statements it is there for.
        QVERIFY(std::any_of(statements.cbegin(), statements.cend(),
                            [](const Statement &s) { return s.sql.startsWith("INSERT INTO DATABASE_EVENT_HISTORY"); }));
        int count = 0;
        const DatasetDef *defs = dataModuleDatasets(&count);
        for (int i = 0; i < count; ++i)
            if (defs[i].sql && *defs[i].sql)
                statements.append({QStringLiteral("data module ") + QLatin1String(defs[i].name),
                                   QString::fromLatin1(defs[i].sql)});

        QStringList failures;
        for (const Statement &s : std::as_const(statements)) {
            // The report module works on the report template database.
            QSqlQuery query(s.where.startsWith(QLatin1String("core/data/ReportDataModule")) ? templates : main);
            if (!query.prepare(ParsedSql::parse(s.sql).positionalSql))
                failures << s.where + QStringLiteral(": ") + query.lastError().text() + QStringLiteral("\n    ")
                        + s.sql.simplified().left(200);
        }
        main.close();
        templates.close();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

ZQX_TEST_CLASS(TestProgramStatements)
#include "tst_programstatements.moc"
