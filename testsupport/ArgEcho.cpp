/*
 * Configures the helper program zqx_argecho through environment variables that started programs
 * inherit. The constructor clears all five variables, deletes any old record and sets the output
 * path. The chained setters add behaviour before a program is started. waitForRecord polls for the
 * record file, and the destructor clears the variables again. The environment is shared by the
 * whole process, so two live instances overwrite each other.
 */
#include "ArgEcho.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

namespace zqx::test {

namespace {
const char *const kVariables[] = {"ZQX_ARGECHO_OUT", "ZQX_ARGECHO_SLEEP_MS", "ZQX_ARGECHO_WAIT_FOR_FILE",
                                  "ZQX_ARGECHO_EXIT", "ZQX_ARGECHO_IGNORE_TERM"};
} // namespace

ArgEcho::ArgEcho(const QString &recordFile)
    : m_recordFile(recordFile)
{
    // Clears settings left by an earlier instance, so only what this one sets applies.
    for (const char *name : kVariables)
        qunsetenv(name);
    // Removes an old record, so waitForRecord cannot return the result of an earlier run.
    QFile::remove(recordFile);
    qputenv("ZQX_ARGECHO_OUT", QFile::encodeName(recordFile));
}

ArgEcho::~ArgEcho()
{
    for (const char *name : kVariables)
        qunsetenv(name);
}

QString ArgEcho::program()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zqx_argecho");
}

ArgEcho &ArgEcho::sleepMs(int ms)
{
    qputenv("ZQX_ARGECHO_SLEEP_MS", QByteArray::number(ms));
    return *this;
}

ArgEcho &ArgEcho::waitForFile(const QString &path)
{
    qputenv("ZQX_ARGECHO_WAIT_FOR_FILE", QFile::encodeName(path));
    return *this;
}

ArgEcho &ArgEcho::exitCode(int code)
{
    qputenv("ZQX_ARGECHO_EXIT", QByteArray::number(code));
    return *this;
}

ArgEcho &ArgEcho::ignoreTerm()
{
    qputenv("ZQX_ARGECHO_IGNORE_TERM", "1");
    return *this;
}

QJsonObject ArgEcho::waitForRecord(int limitMs) const
{
    // The deadline starts here. The do-while still makes one attempt even with a limit of 0.
    const QDeadlineTimer deadline(limitMs);
    do {
        QFile file(m_recordFile);
        // Returns as soon as the file opens. Text that is not a JSON object yields an empty
        // object.
        if (file.open(QIODevice::ReadOnly))
            return QJsonDocument::fromJson(file.readAll()).object();
        // Keeps the event loop turning so QProcess signals and timers in the caller still run
        // while waiting.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    } while (!deadline.hasExpired());
    return {};
}

QStringList ArgEcho::waitForArgs(int limitMs) const
{
    QStringList args;
    // A missing or non-array "args" gives an empty list, and so does a timeout.
    for (const QJsonValue &value : waitForRecord(limitMs).value(QStringLiteral("args")).toArray())
        args << value.toString();
    return args;
}

} // namespace zqx::test
