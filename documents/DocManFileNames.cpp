/*
 * Builds the time-coded part of document manager file names and claims a new name through
 * ClaimNewDocumentName. It passes a callback that turns each clock reading into a fresh code.
 */
#include "DocManFileNames.h"

#include "documents/DocumentStore.h"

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
    // For 2031-03-09 13:00:05.120: century 20+45 gives "A", 31 % 26 = 5 gives "F", March gives
    // "C", day 9 gives "9" and hour 13+64 gives "M". Then come "0", "5" and "120", giving
    // "AFC9M05120".
    return QString(century) + year + month + day + hour + QString::number(t.minute()) + QString::number(t.second())
        + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString NewDocManFileName(const QString &folder, const QString &extension, const QString &accountKey,
                          const DocManNameClock &clock)
{
    return ClaimNewDocumentName(folder, extension, accountKey, [&clock] { return DocManNameCode(clock()); });
}

} // namespace zqx::documents
