/*
 * Turns the set-up tool's command-line options into one database location, then either only writes
 * this user's connection settings or creates the database there through DatabaseCreator, printing
 * each step to `out`. Every argument refusal goes through one helper that writes the reason and
 * the usage text to `err` and yields exit code 1. Errors thrown during the work are caught and
 * reported with the same prefix but without the usage text. The checks run in a fixed order:
 * parser errors, then --help, then stray words, repeats and option combinations.
 */
#include "DunmeralCommandLine.h"

#include "core/db/DatabaseCreator.h"
#include "core/app/Errors.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <exception>

namespace zqx {

namespace {

// Shared by --help, which writes it to `out`, and by every argument error, which writes it to
// `err` after the reason.
QString usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  Dunmeral                       opens the window\n"
        "  Dunmeral --embedded PATH       creates a database file on this computer\n"
        "  Dunmeral --server HOST [--port N] --path PATH\n"
        "                                 creates a database on a Firebird server\n"
        "Options:\n"
        "  --set-only      only points this user's settings at the database; creates nothing\n"
        "  --schema FILE   the base schema to load (default: schema/base.sql beside the program)\n"
        "  --help          shows this text\n"
        "The user's \"Data Connection\" settings point at the database afterwards.\n");
}

} // namespace

int DunmeralCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    // Lets a single dash work like two, so -embedded is read as the long option rather than as a
    // run of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption embedded(QStringLiteral("embedded"), {}, QStringLiteral("PATH"));
    const QCommandLineOption server(QStringLiteral("server"), {}, QStringLiteral("HOST"));
    const QCommandLineOption port(QStringLiteral("port"), {}, QStringLiteral("N"));
    const QCommandLineOption path(QStringLiteral("path"), {}, QStringLiteral("PATH"));
    const QCommandLineOption schema(QStringLiteral("schema"), {}, QStringLiteral("FILE"));
    const QCommandLineOption setOnly(QStringLiteral("set-only"));
    const QCommandLineOption help(QStringLiteral("help"));
    parser.addOptions({embedded, server, port, path, schema, setOnly, help});

    // Returns 1 so each check can end run with `return fail(...)`.
    auto fail = [&](const QString &message) {
        err << "Dunmeral: " << message << "\n" << usage();
        err.flush();
        return 1;
    };

    // QCommandLineParser takes the first element as the program's name, which `arguments` lacks,
    // so one is put in front; unknown options and options missing their value fail here.
    if (!parser.parse(QStringList{QStringLiteral("Dunmeral")} + arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        out << usage();
        out.flush();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().constFirst()));
    // The parser accepts an option repeatedly and value() would keep only the last; here
    // --embedded a --embedded b gives two values and is refused.
    for (const QCommandLineOption &once : {embedded, server, port, path, schema})
        if (parser.values(once).size() > 1)
            return fail(QStringLiteral("--%1 is given more than once.").arg(once.names().constFirst()));
    // Equal means both or neither, so a lone --set-only fails here just like --embedded with
    // --server.
    if (parser.isSet(embedded) == parser.isSet(server))
        return fail(QStringLiteral("Give either --embedded PATH or --server HOST --path PATH."));

    DatabaseLocation location;
    if (parser.isSet(embedded)) {
        if (parser.isSet(port) || parser.isSet(path))
            return fail(QStringLiteral("--port and --path go with --server; --embedded takes the file's path."));
        location = DatabaseLocation::embedded(parser.value(embedded));
    } else {
        if (!parser.isSet(path))
            return fail(QStringLiteral("--server needs --path, the database's path on the server."));
        // The port stays a string; without --port it falls back to DatabaseCreator::DefaultPort,
        // and no number check is made in this function.
        location = DatabaseLocation::server(parser.value(server),
                                            parser.isSet(port) ? parser.value(port)
                                                               : QString::fromLatin1(DatabaseCreator::DefaultPort),
                                            parser.value(path));
    }

    try {
        if (parser.isSet(setOnly)) {
            DatabaseCreator::writeConnectionSettings(location);
            out << "This user's settings now point at "
                << DatabaseCreator::storedConnectionSettings().engineLocation() << ".\n";
        } else {
            QString lastStep;
            // The callback can come many times for one step; a step's name is printed once, on its
            // first call with work left, so a call with done == total never adds a line.
            DatabaseCreator::create(location, parser.value(schema), [&](const QString &step, int done, int total) {
                if (step != lastStep && done < total) {
                    out << step << "...\n";
                    out.flush();
                    lastStep = step;
                }
            });
            // The location printed is read back from the stored settings, so it shows what was
            // written rather than what was parsed.
            out << "The database was created at " << DatabaseCreator::storedConnectionSettings().engineLocation()
                << "; this user's settings now point at it.\n";
        }
        out.flush();
        return 0;
    } catch (const Error &e) {
        err << "Dunmeral: " << e.message() << "\n";
    } catch (const std::exception &e) {
        err << "Dunmeral: " << QString::fromUtf8(e.what()) << "\n";
    }
    err.flush();
    return 1;
}

} // namespace zqx
