#pragma once
#include <QString>

namespace zqx {

// Rates a password while a user types a new one: a score of 0 (worst) to 5
// and a short verdict in `rating`. Digits, lower- and upper-case letters and
// a symbol each count; three equal characters in a row, a short length and
// well-known sequences ("1234", "qwer", "passwor" ...) pull it down. A score
// of 0 leaves `rating` as the caller had it, unless the password is empty.
int PasswordStrength(const QString &password, QString &rating);

} // namespace zqx
