/*
 * Tests the password helpers. Pbkdf2Sha256 derives a key. HashPassword writes a "$"-separated
 * string of PasswordHashPrefix, the iteration count, a base64 salt of PasswordSaltBytes bytes and
 * a fourth part. IsPasswordHash recognises that exact form. VerifyPassword checks a clear password
 * against a hash, or compares it directly with any other stored value, and reports through an
 * optional bool pointer whether the direct path was used.
 */
#include "TestRegistry.h"
#include "core/app/PasswordHash.h"

#include <QtTest>

using namespace zqx;

class TestPasswordHash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Published PBKDF2-HMAC-SHA256 vectors: a wrong block counter or a
    // missing XOR shows here.
    void derivesTheStandardKeys_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("hex");
        // Each row gives the password, salt, iteration count, output length in bytes and expected
        // key in lowercase hex. The counts 1, 2 and 4096 check the iteration loop, and length 40
        // needs more than one 32-byte SHA-256 output.
        QTest::newRow("c=1") << QByteArray("password") << QByteArray("salt") << 1 << 32
                             << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("c=2") << QByteArray("password") << QByteArray("salt") << 2 << 32
                             << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("c=4096") << QByteArray("password") << QByteArray("salt") << 4096 << 32
                                << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40
                                    << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    }
    void derivesTheStandardKeys()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(int, length);
        QFETCH(QByteArray, hex);
        QCOMPARE(Pbkdf2Sha256(password, salt, iterations, length).toHex(), hex);
    }

    // The inputs include an empty password, non-ASCII text, and "$" and "=", which also occur in
    // the stored form as separator and base64 padding.
    void aHashVerifiesOnlyItsOwnPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "Secret#42";
        QTest::newRow("empty") << "";
        QTest::newRow("beyond ASCII") << QString::fromUtf8("Grüße-€");
        QTest::newRow("dollar and equals") << "a$b=c$";
    }
    void aHashVerifiesOnlyItsOwnPassword()
    {
        QFETCH(QString, password);
        const QString stored = HashPassword(password);
        QVERIFY(stored.startsWith(QLatin1String(PasswordHashPrefix)));
        QVERIFY(IsPasswordHash(stored));
        // The stored string must not contain the clear password. An empty password is exempt
        // because every string contains the empty string.
        QVERIFY(!stored.contains(password) || password.isEmpty());
        // The flag starts true so the test can see VerifyPassword set it false for a hash.
        bool legacy = true;
        QVERIFY(VerifyPassword(password, stored, &legacy));
        QVERIFY(!legacy);
        QVERIFY(!VerifyPassword(password + QLatin1Char('x'), stored));
        // The candidate differs only in case. When uppercasing changes nothing, as with "" or
        // "a$b=c$", the lowercase form plus "Z" is used instead. For example, "" becomes "Z" and
        // "Secret#42" becomes "SECRET#42".
        QVERIFY(!VerifyPassword(password.toUpper() == password ? password.toLower() + "Z" : password.toUpper(), stored));
    }

    void eachHashHasItsOwnSalt()
    {
        // Two hashes of the same password differ, which shows the salt is not fixed. The second
        // and third parts must hold PasswordHashIterations and a salt of PasswordSaltBytes bytes.
        const QString a = HashPassword(QStringLiteral("same"));
        const QString b = HashPassword(QStringLiteral("same"));
        QVERIFY(a != b);
        QCOMPARE(a.section(QLatin1Char('$'), 1, 1), QString::number(PasswordHashIterations));
        QCOMPARE(QByteArray::fromBase64(a.section(QLatin1Char('$'), 2, 2).toLatin1()).size(), PasswordSaltBytes);
    }

    // Anything not exactly in the hash form is a legacy clear password and
    // is compared as it is.
    void otherValuesAreLegacyClearPasswords_data()
    {
        // Each row is close to the hash form but breaks one rule: a missing part, a non-numeric,
        // zero or out-of-range count, invalid base64, or another prefix. Every such value must
        // fall back to direct comparison.
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "tiger";
        QTest::newRow("empty") << "";
        QTest::newRow("prefix only") << "pbkdf2-sha256$";
        QTest::newRow("missing part") << "pbkdf2-sha256$1000$c2FsdA==";
        QTest::newRow("count not a number") << "pbkdf2-sha256$many$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("count zero") << "pbkdf2-sha256$0$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("count absurd") << "pbkdf2-sha256$999999999$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("bad base64") << "pbkdf2-sha256$1$c2Fs*A==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("other algorithm") << "pbkdf2-sha1$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
    }
    void otherValuesAreLegacyClearPasswords()
    {
        QFETCH(QString, stored);
        QVERIFY(!IsPasswordHash(stored));
        // The flag starts false so the test can see it set to true on the direct path.
        bool legacy = false;
        QVERIFY(VerifyPassword(stored, stored, &legacy));
        QVERIFY(legacy);
        // The direct comparison is exact, so a trailing blank fails.
        QVERIFY(!VerifyPassword(stored + QLatin1Char(' '), stored));
    }

    void aStoredHashKeepsItsOwnCount()
    {
        // "password"/"salt" with one iteration, written by hand.
        const QString stored = QStringLiteral("pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=");
        // The count of 1 is read from the string itself, and verification is case-sensitive.
        QVERIFY(IsPasswordHash(stored));
        QVERIFY(VerifyPassword(QStringLiteral("password"), stored));
        QVERIFY(!VerifyPassword(QStringLiteral("Password"), stored));
        // The clear comparison is not tried for a hash.
        QVERIFY(!VerifyPassword(stored, stored));
    }
};

ZQX_TEST_CLASS(TestPasswordHash)
#include "tst_passwordhash.moc"
