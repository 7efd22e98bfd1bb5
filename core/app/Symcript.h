#pragma once
#include <QByteArray>
#include <QString>

// The system's reversible byte scrambler, for stored values that should not be
// readable at a glance (remembered login names, the agency profile in CONFIG,
// members' identity and driver's-licence numbers). Every program that reads or
// writes such values uses this one routine with the same fixed byte.
namespace zqx {

// Scrambles or unscrambles `buffer` in place; the same call does both. Each
// byte is combined by exclusive or with the fixed byte of the installation
// settings (InstallSettings::scramblerFixedByte), then the byte order is
// reversed: "abc" gives scrambled "c", "b", "a". An empty buffer is left alone.
// Raises zqx::RangeError for more than 4000 bytes (the buffer is unchanged),
// and zqx::Error when the installation settings cannot be read.
void Symcript(QByteArray &buffer);

// The same with a fixed byte of the caller's.
void Symcript(QByteArray &buffer, quint8 fixedByte);

// Text helpers. A scrambled value may hold any byte value, so it is kept as
// text of one character per byte (Latin-1: character code = byte value), the
// form in which it is stored in the database and the settings. The clear text
// is scrambled as its UTF-8 bytes, so a clear text with characters beyond
// ASCII gives a scrambled text longer than itself.
//
// ScrambleText raises zqx::RangeError when the clear text has more than 4000
// UTF-8 bytes; UnscrambleText raises zqx::Error for a character above U+00FF,
// which no scrambled value contains.
QString ScrambleText(const QString &clearText);
QString UnscrambleText(const QString &scrambledText);

} // namespace zqx
