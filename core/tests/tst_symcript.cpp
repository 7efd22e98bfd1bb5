/*
 * Tests zqx::Symcript, which scrambles a byte buffer in place and restores it when run a second
 * time, and the ScrambleText and UnscrambleText helpers built on it. Before every test, init
 * writes an install.ini with a Scrambler FixedByte of 0xDA and points ZQX_INSTALL_SETTINGS at it.
 * A test that needs another byte rewrites the file, and the new value takes effect after
 * InstallSettings::forgetCurrent. cleanup unsets the variable so later test classes do not see
 * this file.
 */
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/db/InstallSettings.h"
#include "core/app/Symcript.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSymcript : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // The file is written into the temporary folder and given owner-only permissions before the
    // variable points at it. A failing QVERIFY here returns only from this helper, not from the
    // test that called it.
    void useFixedByte(const QByteArray &setting)
    {
        const QString path = m_dir.path() + QStringLiteral("/install.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Scrambler]\nFixedByte=" + setting + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        qputenv("ZQX_INSTALL_SETTINGS", QFile::encodeName(path));
        zqx::InstallSettings::forgetCurrent();
    }

private Q_SLOTS:
    // Runs before each test function, so every test starts from 0xDA even when an earlier test
    // switched to another byte.
    void init() { useFixedByte("0xDA"); }
    void cleanup()
    {
        qunsetenv("ZQX_INSTALL_SETTINGS");
        zqx::InstallSettings::forgetCurrent();
    }

    void twiceGivesTheOriginal_data()
    {
        QTest::addColumn<QByteArray>("clear");
        QByteArray everyByte;
        for (int i = 0; i < 256; ++i)
            everyByte.append(char(i));
        // The values are i*7 mod 251 and run from 0 to 250, so the buffer has the 4000-byte
        // maximum without being a palindrome.
        QByteArray longest;
        for (int i = 0; i < 4000; ++i)
            longest.append(char(i * 7 % 251));
        QTest::newRow("one byte") << QByteArray("Q");
        QTest::newRow("odd length") << QByteArray("abc");
        QTest::newRow("even length") << QByteArray("ab");
        // Reversing alone would leave "otto" unchanged, so the inequality check below can only
        // pass if the bytes themselves are altered.
        QTest::newRow("palindrome") << QByteArray("otto");
        QTest::newRow("every byte value") << everyByte;
        QTest::newRow("4000 bytes") << longest;
    }
    void twiceGivesTheOriginal()
    {
        QFETCH(QByteArray, clear);
        QByteArray buffer = clear;
        zqx::Symcript(buffer);
        QCOMPARE(buffer.size(), clear.size());
        // One pass must change the content, not just keep its length.
        QVERIFY(buffer != clear);
        zqx::Symcript(buffer);
        QCOMPARE(buffer, clear);
    }

    void emptyBufferIsLeftAlone()
    {
        QByteArray buffer;
        zqx::Symcript(buffer);
        QVERIFY(buffer.isEmpty());
    }

    // The output is the input reversed, with each byte combined with FixedByte. The second half
    // changes FixedByte during the test, which shows that the byte is read from the settings file.
    void bytesAreCombinedThenReversed()
    {
        QByteArray buffer("abc");
        zqx::Symcript(buffer);
        QCOMPARE(buffer, QByteArray("\xb9\xb8\xbb")); // 'c', 'b', 'a' each combined with 0xDA
        useFixedByte("0x81");
        buffer = "abc";
        zqx::Symcript(buffer);
        QCOMPARE(buffer, QByteArray("\xe2\xe3\xe0"));
    }

    // Scrambled identity numbers are told from legacy clear ones by a first
    // character of code 127 or more.
    void everyPrintableCharacterScramblesAboveAscii()
    {
        // Every printable ASCII code from 0x20 through 0x7E; the failure message names the code
        // that failed.
        for (int c = 0x20; c < 0x7F; ++c) {
            QByteArray buffer(1, char(c));
            zqx::Symcript(buffer);
            QVERIFY2(quint8(buffer[0]) >= 127, qPrintable(QString::number(c)));
        }
    }

    void moreThan4000BytesIsRefused()
    {
        QByteArray buffer(4001, 'x');
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, zqx::Symcript(buffer));
        // The refusal comes before any byte is touched, so the buffer is left as it was.
        QCOMPARE(buffer, QByteArray(4001, 'x'));
        // The overload that takes the byte directly enforces the same 4000-byte limit.
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, zqx::Symcript(buffer, 0xDA));
    }

    // ScrambleText scrambles the UTF-8 bytes and returns one character per byte. For example, "Zöe
    // Renée" has 9 characters, but ö and each é take two bytes, so the result has 12 characters.
    void textRoundTripsThroughOneCharacterPerByte_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty") << QString();
        QTest::newRow("login name") << QStringLiteral("jsmith");
        QTest::newRow("typographic apostrophe") << QStringLiteral("O\u2019Brien Insurance");
        QTest::newRow("accents") << QStringLiteral("Z\u00f6e Ren\u00e9e");
        // 4000 ASCII characters make 4000 UTF-8 bytes, which is exactly the limit.
        QTest::newRow("4000 bytes") << QString(4000, QLatin1Char('9'));
    }
    void textRoundTripsThroughOneCharacterPerByte()
    {
        QFETCH(QString, clear);
        const QString scrambled = zqx::ScrambleText(clear);
        QCOMPARE(scrambled.size(), clear.toUtf8().size());
        for (const QChar c : scrambled)
            QVERIFY(c.unicode() <= 0xFF);
        QCOMPARE(zqx::UnscrambleText(scrambled), clear);
    }

    void textHelpersMatchTheByteScrambler()
    {
        // Gives the same values as the byte test for "abc" under 0xDA, with each byte shown as one
        // Latin-1 character.
        QCOMPARE(zqx::ScrambleText(QStringLiteral("abc")), QString::fromLatin1("\xb9\xb8\xbb"));
        QCOMPARE(zqx::UnscrambleText(QString::fromLatin1("\xb9\xb8\xbb")), QStringLiteral("abc"));
    }

    void textHelpersRefuseWhatCannotBeAScrambledValue()
    {
        // 2001 characters of two UTF-8 bytes each.
        QVERIFY_THROWS_EXCEPTION(zqx::RangeError, zqx::ScrambleText(QString(2001, QChar(0x00e9))));
        // A character above 0xFF cannot stand for a single scrambled byte. Any exception derived
        // from zqx::Error satisfies this check.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, zqx::UnscrambleText(QStringLiteral("\u2019abc")));
    }
};

ZQX_TEST_CLASS(TestSymcript)
#include "tst_symcript.moc"
