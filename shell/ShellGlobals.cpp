/*
 * Holds the main window's single shared state object and the helpers for its start-up values. One
 * helper reads an agency-wide YES switch from Z_LISTS. Another reads the remote disconnect timeout
 * from an INI file and keeps it within 15 to 180 seconds. A third lists the companion programs
 * still running, grouped by name under a display name, for the close question.
 */
#include "shell/ShellGlobals.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <QSettings>

namespace zqx {

ShellState Shell;

void ResetShellGlobals()
{
    // Assigning a freshly constructed state restores every member to its initializer.
    Shell = ShellState();
}

bool ReadGlobalSwitch(Dataset &query, const QString &topic)
{
    query.close();
    query.setSql(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE UPPER(TOPIC_NAME) = UPPER(:TOPIC)"));
    query.setParam(QStringLiteral("TOPIC"), topic);
    query.open();
    bool result = true;
    if (!query.isEmpty()) {
        // When several rows match, only the first is read. The comparison after trimming is
        // case-sensitive, so "yes" counts as false.
        query.first();
        result = query.field(QStringLiteral("ITEM_VALUE")).asString().trimmed() == QLatin1String("YES");
    }
    query.close();
    return result;
}

int ClampDisconnectTimeout(int seconds)
{
    // Too small a value falls back to 60, not 15: 10 gives 60, 200 gives 180, and 90 stays 90.
    if (seconds < 15)
        return 60;
    if (seconds > 180)
        return 180;
    return seconds;
}

int ReadDisconnectTimeoutSeconds(const QString &cloudConfigFile)
{
    if (cloudConfigFile.isEmpty() || !QFileInfo::exists(cloudConfigFile))
        return 60;
    QSettings ini(cloudConfigFile, QSettings::IniFormat);
    bool ok = false;
    // A missing key yields the default 60. A non-numeric value fails the conversion and also
    // becomes 60.
    const int value = ini.value(QStringLiteral("CLOUD OPTIONS/DISCONNECT_TIMEOUT_SECONDS"), 60).toInt(&ok);
    return ClampDisconnectTimeout(ok ? value : 60);
}

QString CompanionDisplayName(const QString &programName)
{
    QString base = programName;
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    static const QHash<QString, QString> names = {
        {QStringLiteral("ZQXIMG"), QStringLiteral("Document Manager")},
        {QStringLiteral("ZQXACORD"), QStringLiteral("ACORD forms")},
        {QStringLiteral("ZQX_WP"), QStringLiteral("Word Processor")},
        {QStringLiteral("IEXPLORE"), QStringLiteral("Web Browser")},
        {QStringLiteral("ZQX_EMAIL"), QStringLiteral("Email")},
        {QStringLiteral("ZQX_CHROMIUM"), QStringLiteral("Carrier Web Browser")},
    };
    // The ".exe" suffix is removed and the name upper-cased only for the lookup. An unknown name
    // comes back exactly as passed, extension included.
    return names.value(base.toUpper(), programName);
}

QString ChildAppMessage(QStringList programNames)
{
    // Sorted as the system names them, in capitals.
    std::sort(programNames.begin(), programNames.end(),
              [](const QString &a, const QString &b) { return a.toUpper() < b.toUpper(); });
    QString message;
    for (int i = 0; i < programNames.size();) {
        int j = i;
        // Each run counts the names equal without regard to case and takes its display name from
        // the run's first entry. For example, "zqximg.exe", "ZQXIMG.EXE" gives "Document Manager
        // (open 2 times).".
        while (j < programNames.size() && programNames.at(j).compare(programNames.at(i), Qt::CaseInsensitive) == 0)
            ++j;
        const int count = j - i;
        const QString name = CompanionDisplayName(programNames.at(i));
        message += QStringLiteral("   \u2022  ") + name
            + (count == 1 ? QStringLiteral(". ") : QStringLiteral(" (open %1 times).").arg(count))
            + QStringLiteral("\r\n");
        i = j;
    }
    return message;
}

} // namespace zqx
