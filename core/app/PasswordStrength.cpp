#include "core/app/PasswordStrength.h"

namespace zqx {

// Computes a score from the character classes, then overrides score and verdict in a fixed order:
// length, then runs of three equal characters, then common sequences, where each later rule can
// replace an earlier verdict. Example "aaa": 1 plus lower minus no symbol gives 1, "Very weak".
// Length 3 sets "Very weak - too short." and 2. The run sets "Very weak - poor variety." and 1.
int PasswordStrength(const QString &password, QString &rating)
{
    static const QString symbols = QStringLiteral("~!@#$%^&()*+,-./:;<=>?[\\]_{|}");
    bool digit = false, lower = false, upper = false, symbol = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (u >= 'a' && u <= 'z')
            lower = true;
        else if (u >= 'A' && u <= 'Z')
            upper = true;
        else if (symbols.contains(c))
            symbol = true;
    }
    // Starts at 1 and loses one without a symbol, so it ranges from 0 to 4 here; the switch below
    // leaves `rating` untouched at 0.
    int score = 1 + int(digit) + int(lower) + int(upper) - int(!symbol);

    const qsizetype n = password.size();
    bool repeated = false;
    if (n >= 3 && score > 0)
        for (qsizetype i = 2; i < n && !repeated; ++i)
            repeated = password[i] == password[i - 1] && password[i] == password[i - 2];

    switch (score) {
    case 1: rating = QStringLiteral("Very weak"); break;
    case 2: rating = QStringLiteral("Weak"); break;
    case 3: rating = QStringLiteral("Moderate"); break;
    case 4: rating = QStringLiteral("Strong"); break;
    default: break;
    }

    const bool low = score < 3;
    // Lengths of 100 and above, and lengths 8 to 99 at a score under 3, leave the verdict
    // unchanged in this chain.
    if ((n == 8 || n == 9) && !low) {
        rating += QStringLiteral(" - lengthen.");
    } else if ((n == 10 || n == 11) && !low) {
        rating += QStringLiteral(" - fair length.");
    } else if (n >= 12 && n < 100 && !low) {
        rating += QStringLiteral(" - good length.");
    } else if (n == 0) {
        rating = QStringLiteral("Empty. Not recommended.");
    } else if (n >= 1 && n <= 5) {
        rating = QStringLiteral("Very weak - too short.");
        score = 2;
    } else if ((n == 6 || n == 7) && !low) {
        rating = QStringLiteral("Weak - too short.");
        score = 2;
    }

    if (repeated) {
        rating = QStringLiteral("Very weak - poor variety.");
        score -= 1;
        if (n > 11) {
            rating = QStringLiteral("Too many duplicates");
            score = 2;
        }
    } else if (n >= 12) {
        // Only a password of 12 or more characters without a run earns this bonus, the one way to
        // reach 5.
        score += 1;
    }

    const QString folded = password.toLower();
    for (const char *common : {"passwor", "abcd", "1234", "asdf", "qwer", "zxcv"})
        if (folded.contains(QLatin1String(common))) {
            rating = QStringLiteral("Too common - Not secure.");
            score = 2;
            break;
        }
    return score;
}

} // namespace zqx
