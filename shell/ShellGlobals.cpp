#include "shell/ShellGlobals.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"

#include <QFileInfo>
#include <QSettings>

namespace zqx {

ShellState Shell;

void ResetShellGlobals()
{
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
        query.first();
        result = query.field(QStringLiteral("ITEM_VALUE")).asString().trimmed() == QLatin1String("YES");
    }
    query.close();
    return result;
}

int ClampDisconnectTimeout(int seconds)
{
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
    const int value = ini.value(QStringLiteral("CLOUD OPTIONS/DISCONNECT_TIMEOUT_SECONDS"), 60).toInt(&ok);
    return ClampDisconnectTimeout(ok ? value : 60);
}

} // namespace zqx
