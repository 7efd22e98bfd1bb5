#include "ErrorReport.h"

#include "AppPaths.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <typeinfo>

namespace {

constexpr int kMaxFrames = 64;

struct RecordedStack
{
    const void *thrown = nullptr; // the object thrown, to tell its stack from others'
    void *frames[kMaxFrames];
    int count = 0;
};

thread_local RecordedStack t_lastThrow;

} // namespace

// Every throw on every thread passes here first: the stack of the throw site is
// only reachable now, before unwinding. The runtime's own throw does the rest.
// The type is declared void* as the compiler itself declares this function.
extern "C" [[noreturn]] void __cxa_throw(void *thrown, void *type, void (*destroy)(void *))
{
    using ThrowFn = void (*)(void *, void *, void (*)(void *));
    static const ThrowFn runtimeThrow = reinterpret_cast<ThrowFn>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (!runtimeThrow)
        std::abort();
    // Frame 0 is this hook; the throw site follows.
    RecordedStack &s = t_lastThrow;
    const int n = backtrace(s.frames, kMaxFrames);
    s.thrown = thrown;
    s.count = 0;
    for (int i = 1; i < n; ++i)
        s.frames[s.count++] = s.frames[i];
    runtimeThrow(thrown, type, destroy);
    __builtin_unreachable();
}

namespace zqx {

namespace {

const QString kRule(28, QLatin1Char('-'));

QString hex16(quintptr value)
{
    return QStringLiteral("%1").arg(static_cast<qulonglong>(value), 16, 16, QLatin1Char('0')).toUpper();
}

QStringList stackLines(const RecordedStack &stack)
{
    QStringList lines;
    for (int i = 0; i < stack.count; ++i) {
        const auto address = reinterpret_cast<quintptr>(stack.frames[i]);
        quintptr offset = address;
        Dl_info info{};
        if (dladdr(stack.frames[i], &info) && info.dli_fbase)
            offset = address - reinterpret_cast<quintptr>(info.dli_fbase);
        lines << QLatin1Char('(') + hex16(offset) + QStringLiteral(") [") + hex16(address) + QLatin1Char(']');
    }
    return lines;
}

[[gnu::noinline]] RecordedStack currentStack()
{
    RecordedStack s;
    const int n = backtrace(s.frames, kMaxFrames);
    // Leave out this function and the report routine that called it.
    for (int i = 2; i < n; ++i)
        s.frames[s.count++] = s.frames[i];
    return s;
}

QString executableBaseName()
{
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString base = QFileInfo(path).completeBaseName();
    return base.isEmpty() ? QStringLiteral("ZQX") : base;
}

QString demangled(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = status == 0 && readable ? QString::fromUtf8(readable) : QString::fromUtf8(name);
    std::free(readable);
    return result;
}

QString writeReport(const QString &className, const QString &message, const QString &header,
                    const RecordedStack &stack)
{
    QStringList lines;
    if (!header.isEmpty())
        lines << header << kRule;
    lines << className + QStringLiteral(": ") + message << kRule;
    lines << stackLines(stack);
    const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();

    const QString folder = paths::userDataDir() + QStringLiteral("ERRORLOG");
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("The error report folder \"%1\" could not be created.").arg(folder));

    const QString stem = folder + QLatin1Char('/') + executableBaseName()
        + QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss-zzz"));
    // A new file each time: a report of the same millisecond gets a number
    // rather than replacing the one before it.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = stem + (attempt ? QStringLiteral("-%1").arg(attempt) : QString()) + QStringLiteral(".txt");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            throw Error(QStringLiteral("The error report \"%1\" could not be created: %2").arg(path, file.errorString()));
        }
        if (file.write(content) != content.size() || !file.flush())
            throw Error(QStringLiteral("The error report \"%1\" could not be written: %2").arg(path, file.errorString()));
        file.close();
        return path;
    }
    throw Error(QStringLiteral("No free name for an error report beginning \"%1\".").arg(stem));
}

} // namespace

QString MyLogException(const std::exception &failure, const QString &header)
{
    // A failure that was never raised, or was copied, has no throw stack of its own.
    const bool raisedLast = t_lastThrow.count && t_lastThrow.thrown == dynamic_cast<const void *>(&failure);
    const RecordedStack stack = raisedLast ? t_lastThrow : currentStack();
    return writeReport(demangled(typeid(failure).name()), QString::fromUtf8(failure.what()), header, stack);
}

QString MyLogException(const QString &className, const QString &message, const QString &header)
{
    const RecordedStack stack = t_lastThrow.count ? t_lastThrow : currentStack();
    return writeReport(className, message, header, stack);
}

} // namespace zqx
