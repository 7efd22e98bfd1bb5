/*
 * Finds an installed Firebird and builds a private configuration root that the embedded engine
 * reads through the FIREBIRD variable. installedFirebirdHome tries an environment override, then
 * fixed paths, then each folder under /usr/lib. prepareFirebirdRoot links that installation's
 * entries into baseDir/firebird, writes a firebird.conf with SuperClassic mode and a
 * databases.conf, and exports the root.
 */
#include "FirebirdRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zqx::platform {

QString installedFirebirdHome()
{
    // An override is returned as given, without checking that it holds plugins.
    const QString fromEnv = qEnvironmentVariable("ZQX_FIREBIRD_HOME");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QStringList candidates{QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                 QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
                                 QStringLiteral("/opt/firebird")};
    for (const QString &dir : candidates)
        if (QFileInfo::exists(dir + QStringLiteral("/plugins")))
            return dir;
    // Each folder under /usr/lib is tried in turn as <folder>/firebird/3.0; the first one with a
    // plugins entry is returned.
    const QStringList globbed = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &triplet : globbed) {
        const QString dir = QStringLiteral("/usr/lib/") + triplet + QStringLiteral("/firebird/3.0");
        if (QFileInfo::exists(dir + QStringLiteral("/plugins")))
            return dir;
    }
    return {};
}

QString prepareFirebirdRoot(const QString &baseDir)
{
    const QString home = installedFirebirdHome();
    if (home.isEmpty())
        return {};
    const QString root = QDir(baseDir).absoluteFilePath(QStringLiteral("firebird"));
    QDir().mkpath(root);

    for (const char *entry : {"plugins", "intl", "firebird.msg", "plugins.conf", "fbtrace.conf", "UDF", "lib"}) {
        const QString target = home + QLatin1Char('/') + QLatin1String(entry);
        const QString link = root + QLatin1Char('/') + QLatin1String(entry);
        if (!QFileInfo::exists(target))
            continue;
        // A link that already points at the target is kept, so repeated runs leave the root
        // untouched.
        if (QFileInfo(link).symLinkTarget() == QFileInfo(target).absoluteFilePath())
            continue;
        // QFile::link does not replace an existing entry, so the old one is removed first.
        QFile::remove(link);
        QFile::link(target, link);
    }

    const QByteArray conf = "# Written by the ZQX programs: lets several programs share one embedded database file.\n"
                            "ServerMode = SuperClassic\n";
    const QString confPath = root + QStringLiteral("/firebird.conf");
    QFile existing(confPath);
    // The file is rewritten only when it is missing, unreadable or different from conf.
    if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != conf) {
        existing.close();
        // Written beside and renamed, so a program starting at this moment never
        // reads half a file.
        QFile tmp(confPath + QStringLiteral(".new"));
        if (tmp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            tmp.write(conf);
            tmp.close();
            // QFile::rename does not overwrite an existing file, so the old one is removed first.
            QFile::remove(confPath);
            tmp.rename(confPath);
        }
    }
    const QString databases = root + QStringLiteral("/databases.conf");
    // This file is written once; an existing databases.conf is left as it is.
    if (!QFileInfo::exists(databases)) {
        QFile f(databases);
        if (f.open(QIODevice::WriteOnly))
            f.write("# No aliases: the programs name their database files by path.\n");
    }

    qputenv("FIREBIRD", QFile::encodeName(root));
    return root;
}

} // namespace zqx::platform
