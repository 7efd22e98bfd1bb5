// zqx_argecho: a stand-in program for tests that start other programs.
//
// It records how it was started as JSON ({"program", "args", "pid", "cwd"}) in
// the file named by ZQX_ARGECHO_OUT, so a test can check that every argument
// arrived exactly as given. Further variables shape its life:
//   ZQX_ARGECHO_IGNORE_TERM=1      ignore SIGTERM (only SIGKILL ends it)
//   ZQX_ARGECHO_WAIT_FOR_FILE=path wait until that file exists; exit 99 when
//                                  ZQX_ARGECHO_SLEEP_MS (default 60000) passes first
//   ZQX_ARGECHO_SLEEP_MS=n         otherwise sleep n ms after recording; -1 until killed
//   ZQX_ARGECHO_EXIT=n             exit code (default 0)
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool record(const QString &path, int argc, char **argv)
{
    QJsonArray args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QJsonObject root;
    root.insert(QStringLiteral("program"), QString::fromLocal8Bit(argv[0]));
    root.insert(QStringLiteral("args"), args);
    root.insert(QStringLiteral("pid"), static_cast<qint64>(::getpid()));
    root.insert(QStringLiteral("cwd"), QDir::currentPath());
    // Written aside and renamed, so a reader never sees half a file.
    const QString temp = path + QStringLiteral(".part");
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(root).toJson());
    file.close();
    QFile::remove(path);
    return QFile::rename(temp, path);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIntValue("ZQX_ARGECHO_IGNORE_TERM") == 1)
        std::signal(SIGTERM, SIG_IGN);

    const QString out = qEnvironmentVariable("ZQX_ARGECHO_OUT");
    if (!out.isEmpty() && !record(out, argc, argv))
        return 98;

    const QString waitFor = qEnvironmentVariable("ZQX_ARGECHO_WAIT_FOR_FILE");
    if (!waitFor.isEmpty()) {
        int left = envInt("ZQX_ARGECHO_SLEEP_MS", 60000);
        while (!QFileInfo::exists(waitFor)) {
            if (left <= 0)
                return 99;
            QThread::msleep(10);
            left -= 10;
        }
    } else {
        const int sleepMs = envInt("ZQX_ARGECHO_SLEEP_MS", 0);
        if (sleepMs < 0)
            for (;;)
                ::pause();
        QThread::msleep(static_cast<unsigned long>(sleepMs));
    }
    return envInt("ZQX_ARGECHO_EXIT", 0);
}
