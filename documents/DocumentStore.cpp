/*
 * Finds the shared document folder for the session and names new document files in it. The folder
 * comes from the server-reported database path, the session's host and cloud mode, and a per-user
 * mounted-folder setting; a write probe explains to the user why the folder cannot be reached. A
 * new name is made from the account key and a compact time code and is claimed by creating the
 * file exclusively, so two writers never get the same name.
 */
#include "DocumentStore.h"

#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zqx {

namespace {

const QString CR = QStringLiteral("\r");

// Index of the last delimiter of either kind: a server may report a path
// in its own form.
qsizetype lastDelimiter(const QString &path)
{
    // A result of -1 means neither delimiter is present; callers then take left(0), an empty
    // folder.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString withoutTrailingSlash(QString folder)
{
    // Strips only forward slashes and keeps a lone "/" as the root.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notFoundText()
{
    return QStringLiteral("I can't find the folder in which your documents are stored. Someone might have deleted it "
                          "by accident, or it could be another unknown issue. Contact your local IT Professional or "
                          "your program vendor, in that order.")
        + CR + CR + QStringLiteral("Note: Document Manager will not be available until this has been resolved.") + CR
        + CR + CR + QStringLiteral("Do you want more detailed help?");
}

QString accessDeniedText()
{
    const QString q = QStringLiteral("\"");
    const QString indent = QStringLiteral("     ");
    return QStringLiteral("Windows permission has blocked access to the folder where documents are stored. This is "
                          "not controlled by ZQX. It is a Windows/Network permission issue.")
        + CR
        + QStringLiteral("The following steps may help you fix the problem. If not, or you can't follow these "
                         "instructions, contact your local IT Professional.")
        + CR + CR + indent + QStringLiteral("1: Open ") + q + QStringLiteral("Windows File Explorer.") + q + CR
        + indent + QStringLiteral("2: Expand ") + q + QStringLiteral("Network") + q
        + QStringLiteral(" to show all available PCs.") + CR + indent + QStringLiteral("3: Double-Click the Host PC.")
        + CR + CR
        + QStringLiteral("IMPORTANT: If you are asked for log in credentials, they must be the User ID and Password "
                         "for the host (server) computer.")
        + CR + QStringLiteral("Make sure to check the ") + q + QStringLiteral("Remember credentials") + q
        + QStringLiteral(" box.") + CR + CR
        + QStringLiteral("If you can't follow these instructions for any reason, contact your local IT Professional.")
        + CR + CR + QStringLiteral("Note: Document Manager will not be available until this has been resolved.") + CR
        + CR + CR + QStringLiteral("Do you want more detailed help?");
}

} // namespace

QString DocManPathUnresolvedText()
{
    return QStringLiteral("Unable to resolve the host's path to the DocMan folder. ZQX Document Manager will "
                          "probably not display or save any documents.");
}

QString CloudPath(const QString &databasePath, const QString &mountedFolder)
{
    if (databasePath.trimmed().isEmpty())
        throw Error(QStringLiteral("The database's path is empty: the document folder cannot be formed."));
    // For example, "D:\Data\Office1\db.fdb" with "/mnt/host/" gives the name "Office1" and the
    // path "/mnt/host/Office1/DocMan/".
    QString folder = databasePath.left(lastDelimiter(databasePath) + 1);
    // All trailing delimiters go before the last name is taken, so "a\b\\db" still yields "b".
    while (!folder.isEmpty() && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    const QString name = folder.mid(lastDelimiter(folder) + 1);
    return withoutTrailingSlash(mountedFolder) + QLatin1Char('/') + name + QStringLiteral("/DocMan/");
}

QString DocManPathFor(const QString &databasePath, const QString &host, bool cloudMode,
                      const QString &mountedFolder)
{
    // A local database uses the folder beside its file, so "/data/db.fdb" gives "/data/DocMan/";
    // cloud mode always goes through the mounted folder, even on a local host.
    const bool local = isEmbeddedHost(host) || host.trimmed().toUpper() == QLatin1String("LOCALHOST");
    if (!cloudMode && local)
        return databasePath.left(lastDelimiter(databasePath) + 1) + QStringLiteral("DocMan/");
    if (mountedFolder.trimmed().isEmpty()) {
        // The user is told here, and the empty result is left for the caller to handle.
        ZQXShowMessageT(DocManPathUnresolvedText(), QStringLiteral("Probable netword or permission issue."),
                        QStringLiteral("I"));
        return {};
    }
    if (cloudMode)
        return CloudPath(databasePath, mountedFolder.trimmed());
    return withoutTrailingSlash(mountedFolder.trimmed()) + QStringLiteral("/DocMan/");
}

QString getDocManPath()
{
    // The argument false keeps the named connection from being opened here; a failed query or a
    // missing row throws.
    QSqlQuery query(QSqlDatabase::database(DM->IBCConnection1, false));
    if (!query.exec(QStringLiteral("SELECT MON$DATABASE_NAME FROM MON$DATABASE")) || !query.next())
        throw Error(QStringLiteral("The database's path could not be read."));
    const QString databasePath = query.value(0).toString().trimmed();
    QVariant mounted;
    GetRegistryData(rrUser, QString::fromLatin1(DocManFolderSettingSection),
                    QString::fromLatin1(DocManFolderSettingName), mounted);
    return DocManPathFor(databasePath, Session.DBHost, Session.CloudMode, mounted.toString());
}

QString HasDocManPermission(const QString &testFilePath)
{
    const QByteArray line =
        QByteArrayLiteral("This file is used to test connectability to the DocMan folder. It can be deleted or left "
                          "in place, as you wish.\n");
    int error = 0;
    if (QFileInfo(testFilePath).isDir()) {
        error = EISDIR;
    } else {
        // A fresh file of its own beside the named one: a file already there
        // under that name (a document, another workstation's test) is never
        // opened, truncated or removed.
        QByteArray probe = QFile::encodeName(QFileInfo(testFilePath).absolutePath()) + "/.zqx-access-XXXXXX";
        // mkostemp fills in the XXXXXX and creates the file exclusively, so the probe never meets
        // an existing file; O_CLOEXEC keeps the descriptor out of any child program that is
        // started.
        const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
        } else {
            if (::write(fd, line.constData(), size_t(line.size())) != line.size())
                error = errno ? errno : EIO;
            // A close error counts only when the write succeeded, so the first failure is the one
            // reported.
            if (::close(fd) != 0 && error == 0)
                error = errno;
            ::unlink(probe.constData());
        }
    }
    switch (error) {
    case 0:
        return {};
    case ENOENT:
    case ENOTDIR:
        return notFoundText();
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDeniedText();
    default:
        // Any other error, including EISDIR for a folder at the path, shows the tested path and
        // the system's message.
        return QStringLiteral("Accessability was tested by attempting to save a file to this path: ") + CR + CR
            + testFilePath + CR + QStringLiteral("The error that triggered this message is:") + CR + CR
            + systemErrorText(error);
    }
}

QString DocManYearCode(int year)
{
    // The single letter runs out after "Z" (2025); from there on the year
    // is written as it reads, as temporary policy numbers do.
    const int y = ((year % 100) + 100) % 100;
    // For example, 2024 gives "Y" and 2026 gives "26"; a negative year is brought into 0-99 first.
    return y <= 25 ? QString(QChar(u'A' + y)) : QString::number(y);
}

QString DocManTimeCode(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const QChar month(u'A' + d.month());
    const QChar day = d.day() <= 9 ? QChar(u'0' + d.day()) : QChar(u'A' + d.day() - 10);
    // '@' was the midnight hour's character: not one a file name should hold.
    const QChar hour = t.hour() == 0 ? QChar(u'0') : QChar(u'@' + t.hour());
    // For example, 2024-03-05 14:07:09.042 gives "Y", "D", "5", "N" and "0709042", which join as
    // "YD5N0709042".
    return DocManYearCode(d.year()) + month + day + hour + QStringLiteral("%1%2%3")
                                                               .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                                               .arg(t.second(), 2, 10, QLatin1Char('0'))
                                                               .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString ClaimNewDocumentName(const QString &folder, const QString &extension, const QString &accountKey,
                             const std::function<QString()> &nextCode)
{
    QString lastTried;
    QElapsedTimer stuck;
    stuck.start();
    for (;;) {
        // nextCode is asked again on every pass; with a millisecond clock, two claims in the same
        // millisecond produce the same name, which is skipped until the code changes.
        const QString name = accountKey + QLatin1Char('_') + nextCode() + extension;
        if (name == lastTried) {
            // Waiting for the clock's next millisecond; a clock that never
            // moves would hold the program here for good.
            if (stuck.elapsed() > 5000)
                throw Error(QStringLiteral("The clock does not move on: no new document name can be made."));
            continue;
        }
        lastTried = name;
        // The five-second limit counts from the last new name, not from the first attempt.
        stuck.restart();
        // The folder is joined directly to the name, so it must already end with a delimiter, as
        // the DocMan paths do.
        const QByteArray path = QFile::encodeName(folder + name);
        // With O_EXCL, creation fails with EEXIST when the name exists, so checking and claiming
        // are one step and the caller gets an empty file that it alone created.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // EEXIST sends the loop on to the next code; any other failure, such as a missing folder,
        // ends it with the system's message.
        if (errno != EEXIST)
            throw Error(QStringLiteral("The document file %1 cannot be created: %2").arg(folder + name,
                                                                                       systemErrorText(errno)));
    }
}

QString GetDocManFileName(const QString &folder, const QString &extension, const QString &accountKey,
                          const DocManClock &clock)
{
    // The clock is captured by reference, which holds because the lambda is used only during this
    // call.
    return ClaimNewDocumentName(folder, extension, accountKey, [&clock] { return DocManTimeCode(clock()); });
}

QString GetDocManFileName(const QString &folder, const QString &extension)
{
    // The account key is read from the data module's current qHousehold record, so that record
    // must be on the account before this is called.
    const QString key = DM->qHousehold->field(QStringLiteral("PK_ID")).asString();
    return GetDocManFileName(folder, extension, key, [] { return QDateTime::currentDateTime(); });
}

} // namespace zqx
