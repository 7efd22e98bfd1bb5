#include "DocManFileNames.h"

#include "core/app/Errors.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zqx::documents {

QString DocManNameCode(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const QChar century(char16_t(d.year() / 100 + 45));
    const QChar year(char16_t(u'A' + (d.year() % 100) % 26));
    const QChar month(char16_t(u'A' + d.month() - 1));
    const QChar day = d.day() <= 9 ? QChar(char16_t(u'0' + d.day())) : QChar(char16_t(u'A' + d.day() - 10));
    const QChar hour(char16_t(t.hour() + 64));
    return QString(century) + year + month + day + hour + QString::number(t.minute()) + QString::number(t.second())
        + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString NewDocManFileName(const QString &folder, const QString &extension, const QString &accountKey,
                          const DocManNameClock &clock)
{
    QString lastTried;
    QElapsedTimer stuck;
    stuck.start();
    for (;;) {
        const QString name = accountKey + QLatin1Char('_') + DocManNameCode(clock()) + extension;
        if (name == lastTried) {
            if (stuck.elapsed() > 5000)
                throw Error(QStringLiteral("The clock does not move on: no new document name can be made."));
            continue;
        }
        lastTried = name;
        stuck.restart();
        const QByteArray path = QFile::encodeName(folder + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            throw Error(QStringLiteral("The document file %1 cannot be created: %2")
                            .arg(folder + name, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

} // namespace zqx::documents
