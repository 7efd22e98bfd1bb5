#pragma once
#include <QString>
#include <QStringList>

// The document manager's command line, as the main program writes it: seven
// arguments (data path, account key, account name, "V3", alias, host, user
// code). The data path and "V3" are not read.
namespace zqx::documents {

struct DocManLaunch
{
    enum Outcome {
        TooFew,   // fewer than four: an older main program started us
        Refused,  // five, or more than seven
        Accepted, // four, six or seven
    };
    Outcome outcome = TooFew;
    QString accountKey;  // argument 2, trimmed
    QString accountName; // argument 3, as given
    bool hasConnection = false; // six or seven: alias and host given
    QString alias;       // argument 5, trimmed
    QString host;        // argument 6, trimmed
    QString userCode;    // argument 7, trimmed; empty when not given
};

// `arguments` without the program's own name.
DocManLaunch ReadDocManCommandLine(const QStringList &arguments);

// Tells the user why the command line was refused (nothing for Accepted).
// True when the program may go on.
bool ReportDocManLaunch(const DocManLaunch &launch);

QString DocManTooFewArgumentsText();

// The diagnostic listing shown when Ctrl is held at start.
QString DocManDiagnosticText(const QStringList &arguments);

} // namespace zqx::documents
