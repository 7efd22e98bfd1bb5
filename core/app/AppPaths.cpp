/*
 * Resolves the program folder and the per-user data folder. Each can be overridden for the rest of
 * the process through function-local statics, and each is returned with a trailing '/'.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zqx::paths {

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString &programDirOverride()
{
    static QString dir;
    return dir;
}

QString withSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return withSlash(programDirOverride());
    // Without an application object, the current working folder is used instead.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QDir::currentPath();
    return withSlash(dir);
}

QString userDataDir()
{
    // Order: the override, then ZQX_DATA_DIR, then the generic data location plus /ZQX; the folder
    // is created, if missing, on every call.
    QString dir = overrideDir();
    if (dir.isEmpty())
        dir = qEnvironmentVariable("ZQX_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ZQX");
    QDir().mkpath(dir);
    return withSlash(dir);
}

void setUserDataDir(const QString &dir)
{
    overrideDir() = dir;
}

void setProgramDir(const QString &dir)
{
    programDirOverride() = dir;
}

} // namespace zqx::paths
