#pragma once
#include <QByteArray>

#include <optional>

// Authenticated encryption of small secrets kept in the database (service
// and carrier-site passwords): AES-256-GCM under a 32-byte installation key,
// a fresh random nonce per value. The sealed form is nonce (12 bytes), cipher
// text, tag (16 bytes).
namespace zqx {

// Raises zqx::Error when the key is not 32 bytes or the cipher fails.
QByteArray SealWithKey(const QByteArray &key, const QByteArray &plain);

// The plain bytes; nothing when the value was sealed with another key, was
// altered or is too short to be a sealed value.
std::optional<QByteArray> OpenWithKey(const QByteArray &key, const QByteArray &sealed);

} // namespace zqx
