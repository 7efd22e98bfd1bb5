/*
 * Turns the document manager's argument list into a DocManLaunch by counting the arguments, then
 * shows the message that matches a refused count. ReadDocManCommandLine must run before
 * ReportDocManLaunch, which reads only the outcome it set. DocManDiagnosticText lists the raw
 * arguments on its own, apart from both.
 */
#include "DocManCommandLine.h"

#include "core/app/MessageService.h"

namespace zqx::documents {

namespace {
const QString CR = QStringLiteral("\r");
}

DocManLaunch ReadDocManCommandLine(const QStringList &arguments)
{
    DocManLaunch launch;
    const qsizetype count = arguments.size();
    if (count < 4) {
        launch.outcome = DocManLaunch::TooFew;
        return launch;
    }
    // Counts of four, six and seven pass. For example, six arguments set hasConnection with an
    // alias and a host but leave userCode empty. Five is refused, since it would carry an alias at
    // index 4 with no host after it.
    if (count == 5 || count > 7) {
        launch.outcome = DocManLaunch::Refused;
        return launch;
    }
    launch.outcome = DocManLaunch::Accepted;
    launch.accountKey = arguments.at(1).trimmed();
    launch.accountName = arguments.at(2);
    if (count >= 6) {
        launch.hasConnection = true;
        launch.alias = arguments.at(4).trimmed();
        launch.host = arguments.at(5).trimmed();
    }
    if (count == 7)
        launch.userCode = arguments.at(6).trimmed();
    return launch;
}

QString DocManTooFewArgumentsText()
{
    return QStringLiteral("This version of ZQX Orvello can't") + CR + QStringLiteral("launch ZQX Document Manager.")
        + CR + CR + QStringLiteral("Please install the most current release") + CR + QStringLiteral("of ZQX Orvello.");
}

bool ReportDocManLaunch(const DocManLaunch &launch)
{
    switch (launch.outcome) {
    case DocManLaunch::Accepted:
        return true;
    case DocManLaunch::TooFew:
        MyMessageDialog(DocManTooFewArgumentsText(), mtInformation, tcbOk, QStringLiteral("FYI"));
        return false;
    case DocManLaunch::Refused:
        // The message of this case has no text of its own: the caption says
        // which program refused, so the user is told something all the same.
        MyMessageDialog(QStringLiteral("The command line of ZQX Document Manager is not valid."), mtError, tcbOk,
                        QStringLiteral("ZQX Document Manager"));
        return false;
    }
    // Reached only for an outcome outside the three enum values.
    return false;
}

QString DocManDiagnosticText(const QStringList &arguments)
{
    QString text;
    // QStringList::value returns an empty string past the end, so fewer than seven arguments still
    // list seven lines, with the missing ones blank.
    for (int i = 0; i < 7; ++i)
        text += QStringLiteral("Parameter %1 = ").arg(i + 1) + arguments.value(i) + CR;
    return text + CR + CR + QStringLiteral("Parameter 2 should be the Account Number.");
}

} // namespace zqx::documents
