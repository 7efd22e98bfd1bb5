/*
 * Tests zqx::PasswordStrength, which returns a score and writes a rating text into its second
 * argument. The rows cover length bands, the mix of character kinds, runs of repeated characters
 * and common sequences matched in any case. The exact wording of each rating is part of the
 * expected result.
 */
#include "TestRegistry.h"
#include "core/app/PasswordStrength.h"

#include <QtTest>

class TestPasswordStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ratesPasswords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("rating");
        QTest::newRow("empty") << "" << 0 << "Empty. Not recommended.";
        // Blank-only input returns 0 and leaves the text untouched, so the expected rating is the
        // initial "before".
        QTest::newRow("blanks only keep the old text") << "      " << 0 << "before";
        QTest::newRow("too short, all kinds") << "Ab1!" << 2 << "Very weak - too short.";
        QTest::newRow("too short, lower only") << "kite" << 2 << "Very weak - too short.";
        QTest::newRow("six strong characters") << "Kite9!" << 2 << "Weak - too short.";
        QTest::newRow("eight, lengthen") << "Kite9!La" << 4 << "Strong - lengthen.";
        QTest::newRow("nine without symbol") << "Kite9Lamp" << 3 << "Moderate - lengthen.";
        QTest::newRow("ten, fair") << "Kite9!Lamp" << 4 << "Strong - fair length.";
        QTest::newRow("twelve, good, bonus") << "Tr0ub4dor&3x" << 5 << "Strong - good length.";
        // Some ratings carry no suffix: twelve lowercase letters rate only "Very weak", and
        // fourteen equal letters give "Too many duplicates".
        QTest::newRow("long but lower only") << "correcthorse" << 2 << "Very weak";
        // Eight characters with all four kinds still rate poor variety because of three equal
        // characters in a row.
        QTest::newRow("three equal in the middle") << "Xy7#aaa9" << 3 << "Very weak - poor variety.";
        QTest::newRow("long and repetitive") << "zzzzzzzzzzzzzz" << 2 << "Too many duplicates";
        // A common sequence anywhere gives score 2 and "Too common - Not secure." whatever else
        // the password has. "ABCD" and "PassWord" match in any case.
        QTest::newRow("1234") << "Mxyz1234!" << 2 << "Too common - Not secure.";
        QTest::newRow("abcd in any case") << "ABCDefg1!" << 2 << "Too common - Not secure.";
        QTest::newRow("passwor") << "MyPassWord99!" << 2 << "Too common - Not secure.";
        QTest::newRow("qwer") << "1qwer!Z" << 2 << "Too common - Not secure.";
    }
    void ratesPasswords()
    {
        QFETCH(QString, password);
        QFETCH(int, score);
        QFETCH(QString, rating);
        // The text starts as "before" so the blanks-only row can show it was not overwritten.
        QString text = QStringLiteral("before");
        QCOMPARE(zqx::PasswordStrength(password, text), score);
        QCOMPARE(text, rating);
    }
};

ZQX_TEST_CLASS(TestPasswordStrength)
#include "tst_passwordstrength.moc"
