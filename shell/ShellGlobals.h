#pragma once
#include <QString>

// The main window's own globals: switches and values it reads at start and
// other screens consult. Kept in one struct so a test can reset them.
namespace zqx {

class Dataset;

struct ShellState
{
    int LastQueryID = -1;
    QString WallpaperFile;
    QString InfoBarChimeFile = QStringLiteral("ZQX-Notice01.wav");
    QString ActivityLogAccountKey;
    bool TaskFollowupNotices = true;
    // Agency-wide switches of Z_LISTS.
    bool StatusChangesPremium = true;
    bool AutoVehiclePremiumCalc = true;
};

extern ShellState Shell;

void ResetShellGlobals();

// An agency-wide switch of Z_LISTS: true when the row of `topic` (found
// without regard to case) holds "YES", or when there is no such row.
// `query` is any dataset on the connection; its statement is replaced and it
// is closed again. Raises what opening it raises.
bool ReadGlobalSwitch(Dataset &query, const QString &topic);

// The remote-session disconnect timeout of the cloud options file
// ([CLOUD OPTIONS] DISCONNECT_TIMEOUT_SECONDS): 60 when the file or the value
// is missing; below 15 gives 60, above 180 gives 180.
int ReadDisconnectTimeoutSeconds(const QString &cloudConfigFile);
int ClampDisconnectTimeout(int seconds);
inline constexpr char CloudConfigFileName[] = "ZQXCloudConfig.ini";

// The list of companion programs still running, as the close question shows
// it: one line per program by its display name ("Document Manager" for
// ZQXIMG ...), "   \u2022  Name. " when it runs once, "   \u2022  Name (open n
// times)." when more often; each line ends with a line break. Empty for none.
QString ChildAppMessage(QStringList programNames);
// The display name of a companion program's file name (any case, with or
// without ".exe"); the name itself when it is not one of them.
QString CompanionDisplayName(const QString &programName);

} // namespace zqx
