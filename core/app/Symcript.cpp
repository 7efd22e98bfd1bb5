/*
 * Scrambles by exclusive or with one fixed byte, then reverses the byte order. Each step undoes
 * itself and neither disturbs the other, so one call scrambles and a second call restores.
 */
#include "Symcript.h"

#include "Errors.h"
#include "core/db/InstallSettings.h"

#include <algorithm>

namespace zqx {

namespace {

constexpr qsizetype kMaxBytes = 4000;

void requireInRange(const QByteArray &buffer)
{
    // Checked before any byte changes, so an oversized buffer stays as it was.
    if (buffer.size() > kMaxBytes)
        throw RangeError(QStringLiteral("Symcript: %1 bytes is more than the %2 bytes a scrambled value may have.")
                             .arg(buffer.size())
                             .arg(kMaxBytes));
}

} // namespace

void Symcript(QByteArray &buffer, quint8 fixedByte)
{
    requireInRange(buffer);
    if (buffer.isEmpty())
        return;
    for (char &c : buffer)
        c = static_cast<char>(static_cast<quint8>(c) ^ fixedByte);
    std::reverse(buffer.begin(), buffer.end());
}

void Symcript(QByteArray &buffer)
{
    requireInRange(buffer);
    // An empty buffer returns before the installation settings are read, so it cannot fail on
    // them.
    if (buffer.isEmpty())
        return;
    Symcript(buffer, InstallSettings::current().scramblerFixedByte());
}

QString ScrambleText(const QString &clearText)
{
    QByteArray bytes = clearText.toUtf8();
    Symcript(bytes);
    return QString::fromLatin1(bytes);
}

QString UnscrambleText(const QString &scrambledText)
{
    // Checked first because toLatin1 cannot carry a character above U+00FF.
    for (const QChar c : scrambledText)
        if (c.unicode() > 0xFF)
            throw Error(QStringLiteral("A scrambled value holds only characters up to U+00FF; this one holds U+%1.")
                            .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    QByteArray bytes = scrambledText.toLatin1();
    Symcript(bytes);
    return QString::fromUtf8(bytes);
}

} // namespace zqx
