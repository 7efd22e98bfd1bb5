/*
 * Qt Test cases for text messages: phone and send-list parsing, member and employee lists read
 * from a test database, SMS login details saved with the password encrypted, and sending through
 * SmsSender to a local fake HTTPS server. Each database test builds a fresh TestDatabase with the
 * SMS tables and checks results by reading columns back. Each sender test points SmsSender at the
 * fake server's host and port, then inspects the requests the server recorded. Lists are compared
 * as one string built by joined, so order and every field matter. The three test classes are
 * registered at the end with ZQX_TEST_CLASS.
 */
#include "FakeHttpsServer.h"
#include "SmsFixture.h"
#include "TestRegistry.h"
#include "correspondence/CredentialCipher.h"
#include "correspondence/SmsCredentials.h"
#include "correspondence/SmsSendList.h"
#include "correspondence/SmsSender.h"
#include "correspondence/WebServices.h"

#include "core/app/Errors.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QtTest>

using namespace zqx::correspondence;
using zqx::test::FakeHttpsServer;

namespace {

// Flattens recipients into name/phone/memberId entries joined by semicolons, so a whole list is
// checked in one QCOMPARE. An empty list gives an empty string; two rows give something like
// "Ann/+19185550101/11;Bo/+19185550102/".
QString joined(const QList<SmsRecipient> &list)
{
    QStringList parts;
    for (const SmsRecipient &r : list)
        parts << r.name + QLatin1Char('/') + r.phone + QLatin1Char('/') + r.memberId;
    return parts.join(QLatin1Char(';'));
}

// Credentials for the sender tests. The user name holds a blank and the default password holds &
// and +, so the URL encoding of the query string can be checked.
SmsCredentialValues credentials(const QString &password = QStringLiteral("p&w+d"))
{
    SmsCredentialValues c;
    c.vendor = QString::fromLatin1(SmsVendorName);
    c.userName = QStringLiteral("agency one");
    c.password = password;
    return c;
}

} // namespace

class TestSmsSendList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Expected FormatPhoneNumber results in these rows. Ten digits get +1 in front once the
    // punctuation is dropped. Eleven digits pass only when the first is 1. Any other count, or
    // eleven digits with another first digit, gives an empty string.
    void formatsPhoneNumbers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("ten digits with punctuation") << "(918) 555-0101" << "+19185550101";
        QTest::newRow("eleven starting with one") << "1-918-555-0101" << "+19185550101";
        QTest::newRow("already formatted") << "+19185550101" << "+19185550101";
        // The leading digit is not trimmed to make ten digits; the whole number is rejected.
        QTest::newRow("eleven not starting with one") << "29185550101" << "";
        QTest::newRow("seven digits") << "555-0101" << "";
        QTest::newRow("no digits") << "call me" << "";
        QTest::newRow("twelve digits") << "019185550101" << "";
    }
    void formatsPhoneNumbers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, formatted);
        QCOMPARE(FormatPhoneNumber(stored), formatted);
    }

    // Each line is name, comma, phone, bar, member key. The name runs to the last comma, so "Lee,
    // Jo Jr." survives. A trailing CR is stripped. Lines with no comma, or with a phone that can't
    // be formatted, are dropped. A line with no bar gets an empty key.
    void parsesLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recipients");
        QTest::newRow("member") << "Ann Lee,9185550101|11\n" << "Ann Lee/+19185550101/11";
        QTest::newRow("comma in the name") << "Lee, Jo Jr.,(918) 555-0107|17" << "Lee, Jo Jr./+19185550107/17";
        QTest::newRow("employee, CR LF") << "Pat Agent,918 555 0199|Employee\r\n" << "Pat Agent/+19185550199/Employee";
        QTest::newRow("no comma skipped") << "Ann Lee 9185550101|11\nBo,9185550102|" << "Bo/+19185550102/";
        QTest::newRow("short phone skipped") << "Ann,5550101|11\nBo,19185550102" << "Bo/+19185550102/";
        // A 120-character key comes back as only its first 99 characters.
        QTest::newRow("key cut at 99") << "Ann,9185550101|" + QString(120, QLatin1Char('7'))
                                       << "Ann/+19185550101/" + QString(99, QLatin1Char('7'));
        QTest::newRow("empty") << "" << "";
    }
    void parsesLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, recipients);
        QCOMPARE(joined(ParseRecipientList(text)), recipients);
    }

    // The names hold a newline and a bar, both of which would break the line format. They come
    // back with those characters turned into blanks ("Pat|Agent" becomes "Pat Agent"), and the
    // phones come back formatted. Once the file is deleted, readSendList returns false and leaves
    // the list it was given empty.
    void listFileRoundTripsAwkwardNames()
    {
        // Points the user data directory at a scratch folder for the test's lifetime, so
        // sendListPath resolves inside it.
        zqx::test::ScopedUserDataDir dir;
        QCOMPARE(sendListPath(), dir.path() + QStringLiteral("SendList.txt"));
        writeSendList({{QStringLiteral("Lee, Jo\nJr."), QStringLiteral("918-555-0107"), QStringLiteral("17")},
                       {QStringLiteral("Pat|Agent"), QStringLiteral("9185550199"), QStringLiteral("Employee")}});
        QList<SmsRecipient> back;
        QVERIFY(readSendList(back));
        QCOMPARE(joined(back), QStringLiteral("Lee, Jo Jr./+19185550107/17;Pat Agent/+19185550199/Employee"));
        QVERIFY(QFile::remove(sendListPath()));
        QVERIFY(!readSendList(back));
        QVERIFY(back.isEmpty());
    }

    void listsOnlyMembersWhoMayBeTexted()
    {
        // smsTablesDdl adds the SMS tables and seed rows that every database test here relies on.
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Deceased (12), opted out (13), opt-in unknown (14) and deceased
        // unknown (15) are left out; a blank cell phone is the caller's test.
        QCOMPARE(joined(textableMembers(db.connectionName(), 1)),
                 QStringLiteral("Ann Lee/(918) 555-0101/11;Bl Lee//16;Jo, Jr. Lee/1-918-555-0107/17"));
        // Employees carry the key "Employee" in place of a member id. withoutOptedOutMembers keeps
        // that key and LogSentMessage refuses it, as the later tests check.
        QCOMPARE(joined(employeesWithCellPhones(db.connectionName())),
                 QStringLiteral("Pat Agent/918 555 0199/Employee"));
    }

    // Account 1 yields only its members with a cell phone. Member 16, whom textableMembers returns
    // with a blank phone, is left out here. Account 2 has members but no cell phones, and account
    // 3 has no members, and each gets its own problem value.
    void clientListOrWhyNot_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("recipients");
        QTest::newRow("members with cells") << qint64(1) << int(SendListProblem::None)
                                            << "Ann Lee/(918) 555-0101/11;Jo, Jr. Lee/1-918-555-0107/17";
        QTest::newRow("no cell phones") << qint64(2) << int(SendListProblem::NoCellPhones) << "";
        QTest::newRow("no members") << qint64(3) << int(SendListProblem::NoMembers) << "";
    }
    void clientListOrWhyNot()
    {
        QFETCH(qint64, account);
        QFETCH(int, problem);
        QFETCH(QString, recipients);
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QList<SmsRecipient> list;
        QCOMPARE(int(clientSendList(db.connectionName(), account, list)), problem);
        QCOMPARE(joined(list), recipients);
        // In these rows sendListProblemText is empty for None and not empty for every problem.
        QCOMPARE(sendListProblemText(SendListProblem(problem)).isEmpty(), problem == int(SendListProblem::None));
    }

    // The seed has one employee with a cell phone. Clearing every PRODUCERS cell phone turns the
    // same call into NoEmployees, whose text names the Cell field.
    void employeeListOrWhyNot()
    {
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QList<SmsRecipient> list;
        QCOMPARE(employeeSendList(db.connectionName(), list), SendListProblem::None);
        QCOMPARE(list.size(), 1);
        QVERIFY(db.exec("UPDATE PRODUCERS SET PHONE_CELL = NULL"));
        QCOMPARE(employeeSendList(db.connectionName(), list), SendListProblem::NoEmployees);
        QVERIFY(sendListProblemText(SendListProblem::NoEmployees).startsWith(QLatin1String("No employees with Cell")));
    }

    // Kept: a textable member, the Employee key and an empty key from a typed row. Dropped:
    // deceased, opted out, opt-in unknown, an id with no member, and a key that is not a number.
    void dropsMembersWhoMayNotBeTextedFromAnyList_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<bool>("kept");
        QTest::newRow("textable") << "11" << true;
        QTest::newRow("deceased") << "12" << false;
        QTest::newRow("opted out") << "13" << false;
        QTest::newRow("opt-in unknown") << "14" << false;
        QTest::newRow("unknown member") << "999" << false;
        QTest::newRow("not a key") << "abc" << false;
        QTest::newRow("employee") << "Employee" << true;
        QTest::newRow("typed row") << "" << true;
    }
    void dropsMembersWhoMayNotBeTextedFromAnyList()
    {
        QFETCH(QString, memberId);
        QFETCH(bool, kept);
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // A one-row list in which only the key varies, so the result size of 1 or 0 tells whether
        // that key was kept.
        const QList<SmsRecipient> list{{QStringLiteral("X"), QStringLiteral("+19185550101"), memberId}};
        QCOMPARE(withoutOptedOutMembers(db.connectionName(), list).size(), kept ? 1 : 0);
    }
};

class TestSmsCredentials : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The saved password must start with the {aes} prefix and must not hold the plain text. The
    // add-on text is stored without its outer blanks, and GetCredentials returns both values as
    // given. Saving the same password again stores a different value, and a cipher with another
    // 32-byte key throws zqx::Error on reveal.
    void passwordIsStoredEncryptedAndReadBack()
    {
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        SaveMessageMediaCredentials(db.connectionName(), QStringLiteral("PAT"), QStringLiteral("agency one"),
                                    QStringLiteral("p&w+d secret"), QStringLiteral("  Reply STOP to end.  "));
        const QString stored = db.scalar("SELECT SMSPASSWORD FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").toString();
        QVERIFY(stored.startsWith(QLatin1String("{aes}")));
        QVERIFY(!stored.contains(QLatin1String("secret")));
        QCOMPARE(db.scalar("SELECT SMSVENDOR || '|' || SMSUSERNAME || '|' || SMSAUTH || SMSFROM || SMSSID || '|' || "
                           "SMSADDONTEXT FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'")
                     .toString(),
                 QStringLiteral("Message Media|agency one|NANANA|Reply STOP to end."));

        SmsCredentialValues values;
        QVERIFY(GetCredentials(db.connectionName(), QStringLiteral("PAT"), values));
        QCOMPARE(values.password, QStringLiteral("p&w+d secret"));
        QCOMPARE(values.addOnText, QStringLiteral("Reply STOP to end."));

        // Saving again gives another protected form of the same password.
        SaveMessageMediaCredentials(db.connectionName(), QStringLiteral("PAT"), QStringLiteral("agency one"),
                                    QStringLiteral("p&w+d secret"), QString());
        QVERIFY(db.scalar("SELECT SMSPASSWORD FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").toString() != stored);

        // Another installation's key does not open it.
        const CredentialCipher other(QByteArray(32, '\x11'));
        QVERIFY_THROWS_EXCEPTION(zqx::Error, other.reveal(stored));
    }

    // A password stored as plain text, under an upper-case vendor name, is still returned by
    // GetCredentials. The read rewrites the column in protected form, and the installation's
    // cipher reveals it back to the same text.
    void legacyClearPasswordIsProtectedWhenRead()
    {
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("UPDATE PRODUCERS SET SMSVENDOR = 'MESSAGE MEDIA', SMSUSERNAME = 'old', SMSPASSWORD = 'clear1' "
                        "WHERE PK_PRODUCERS = 'PAT'"));
        SmsCredentialValues values;
        QVERIFY(GetCredentials(db.connectionName(), QStringLiteral("PAT"), values));
        QCOMPARE(values.password, QStringLiteral("clear1"));
        const QString stored = db.scalar("SELECT SMSPASSWORD FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").toString();
        QVERIFY(CredentialCipher::isProtected(stored));
        QCOMPARE(CredentialCipher::forInstallation().reveal(stored), QStringLiteral("clear1"));
    }

    // A user name of only blanks, a password of only blanks, or a password one character past
    // MaxPasswordLength must make the save throw. Nothing may be written: the vendor column stays
    // null and GetCredentials returns false.
    void incompleteCredentials_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("no user") << "  " << "pw";
        QTest::newRow("no password") << "me" << " ";
        QTest::newRow("password too long") << "me" << QString(CredentialCipher::MaxPasswordLength + 1, QLatin1Char('x'));
    }
    void incompleteCredentials()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY_THROWS_EXCEPTION(zqx::Error, SaveMessageMediaCredentials(db.connectionName(), QStringLiteral("PAT"),
                                                                        user, password, QString()));
        QVERIFY(db.scalar("SELECT SMSVENDOR FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").isNull());
        SmsCredentialValues values;
        QVERIFY(!GetCredentials(db.connectionName(), QStringLiteral("PAT"), values));
    }

    void longestPasswordFitsTheColumn()
    {
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Four UTF-8 bytes a character: the longest protected form.
        QString password;
        // Each U+1F600 is two UTF-16 units, so after the loop password.size() is MaxPasswordLength
        // rounded down to even. With a maximum of 64, for example, 32 emoji make 64 units.
        for (int i = 0; i < CredentialCipher::MaxPasswordLength / 2; ++i)
            password += QString::fromUcs4(U"\U0001F600");
        // Tops up with U+20AC, one unit each, until the size is exactly MaxPasswordLength. This
        // adds one when the maximum is odd and none when it is even.
        password += QString(CredentialCipher::MaxPasswordLength - password.size(), QChar(0x20AC));
        SaveMessageMediaCredentials(db.connectionName(), QStringLiteral("PAT"), QStringLiteral("me"), password, {});
        SmsCredentialValues values;
        QVERIFY(GetCredentials(db.connectionName(), QStringLiteral("PAT"), values));
        QCOMPARE(values.password, password);
    }
};

// Runs SmsSender over TLS against FakeHttpsServer: request shape, reply parsing, invalid phones,
// socket retries, failed handshakes, activity logging and batch summaries.
class TestSmsSender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole class if the test certificates failed to load, then trusts the test
    // authority so the fake server's certificate is accepted.
    void initTestCase()
    {
        QVERIFY2(zqx::test::testCertificates().error.isEmpty(), qPrintable(zqx::test::testCertificates().error));
        zqx::test::trustTestAuthority();
    }

    // One send must make exactly one POST. The values go in the query string in the order phone,
    // username, password, message, and the body is empty. The phone is sent formatted and the
    // message trimmed.
    void sendsOnePostWithTheValuesInOrder()
    {
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(200, "OK", "OK");
        SmsSender sender(QUrl(QStringLiteral("https://%1/api/send.php").arg(server.hostAndPort())), webServiceTls(),
                         credentials());
        sender.startBatch();
        QCOMPARE(sender.send(QStringLiteral("(918) 555-0101"), QStringLiteral("  a&b #5 +1%  ")), QString::fromLatin1(SmsSent));
        QCOMPARE(server.requests.size(), 1);
        const FakeHttpsServer::Request &r = server.requests.first();
        QCOMPARE(r.method, QByteArray("POST"));
        QVERIFY(r.target.startsWith("/api/send.php?"));
        QCOMPARE(FakeHttpsServer::queryKeys(r.target),
                 (QList<QByteArray>{"phone", "username", "password", "message"}));
        QCOMPARE(r.headers.value("accept"), QByteArray("*/*"));
        QVERIFY(r.body.isEmpty());
        QCOMPARE(r.headers.value("content-length", "0"), QByteArray("0"));
        QCOMPARE(FakeHttpsServer::queryValue(r.target, "phone"), QStringLiteral("+19185550101"));
        QCOMPARE(FakeHttpsServer::queryValue(r.target, "username"), QStringLiteral("agency one"));
        QCOMPARE(FakeHttpsServer::queryValue(r.target, "password"), QStringLiteral("p&w+d"));
        QCOMPARE(FakeHttpsServer::queryValue(r.target, "message"), QStringLiteral("a&b #5 +1%"));
        // Blanks go out as "+", a "+" of the text encoded.
        QVERIFY(r.target.endsWith("&message=a%26b+%235+%2B1%25"));
    }

    // In these rows only a 200 reply whose body begins with "OK" counts as Sent. "NOT OK", an HTML
    // page containing OK, an error text, and a 500 with body OK all give NOT SENT, and each makes
    // exactly one request.
    void statusFromTheReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK") << 200 << QByteArray("OK") << "Sent";
        QTest::newRow("OK with an id") << 200 << QByteArray("OK: 4711\n") << "Sent";
        QTest::newRow("NOT OK") << 200 << QByteArray("NOT OK") << "NOT SENT";
        QTest::newRow("page containing OK") << 200 << QByteArray("<html><body>OK</body></html>") << "NOT SENT";
        QTest::newRow("refused") << 200 << QByteArray("ERROR: bad login") << "NOT SENT";
        QTest::newRow("server error saying OK") << 500 << QByteArray("OK") << "NOT SENT";
    }
    void statusFromTheReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(status, status == 200 ? "OK" : "Internal Server Error", body);
        SmsSender sender(QUrl(QStringLiteral("https://%1/api/send.php").arg(server.hostAndPort())), webServiceTls(),
                         credentials());
        sender.startBatch();
        QCOMPARE(sender.send(QStringLiteral("9185550101"), QStringLiteral("hi")), expected);
        QCOMPARE(server.requests.size(), 1);
    }

    // A phone that can't be formatted returns SmsInvalid before any connection is opened.
    // startBatch is not called here.
    void invalidPhoneIsNeverSent()
    {
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(200, "OK", "OK");
        SmsSender sender(QUrl(QStringLiteral("https://%1/api/send.php").arg(server.hostAndPort())), webServiceTls(),
                         credentials());
        QCOMPARE(sender.send(QStringLiteral("555-0101"), QStringLiteral("hi")), QString::fromLatin1(SmsInvalid));
        QCOMPARE(server.connections, 0);
    }

    // The server drops every connection. The first row fails three times with a 500 ms pause
    // between failures, then returns SmsError; the server may see more attempts than that. Later
    // rows in the same batch try once with no pause. A row that gets through is still Sent, and
    // startBatch starts the count again.
    void socketErrorsRetryUntilThreeInABatch()
    {
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::drop();
        SmsSender sender(QUrl(QStringLiteral("https://%1/api/send.php").arg(server.hostAndPort())), webServiceTls(),
                         credentials());
        QList<int> pauses;
        // Records each delay in place of waiting, so the test runs fast and can check every pause.
        sender.pause = [&](int ms) { pauses << ms; };
        sender.startBatch();
        QCOMPARE(sender.send(QStringLiteral("9185550101"), QStringLiteral("one")), QString::fromLatin1(SmsError));
        QCOMPARE(sender.socketErrors(), 3);
        QCOMPARE(pauses, (QList<int>{500, 500}));
        const qsizetype firstRowAttempts = server.requests.size();
        QVERIFY2(firstRowAttempts >= 3, qPrintable(QString::number(firstRowAttempts)));

        // The count is the batch's: the next row fails at once, no pause.
        QCOMPARE(sender.send(QStringLiteral("9185550102"), QStringLiteral("two")), QString::fromLatin1(SmsError));
        QCOMPARE(pauses.size(), 2);
        // Four: the first row's three failures plus this row's single try.
        QCOMPARE(sender.socketErrors(), 4);

        // A row that gets through is still sent.
        server.defaultReply = FakeHttpsServer::respond(200, "OK", "OK");
        QCOMPARE(sender.send(QStringLiteral("9185550103"), QStringLiteral("three")), QString::fromLatin1(SmsSent));

        // A new batch starts counting again.
        server.defaultReply = FakeHttpsServer::drop();
        sender.startBatch();
        QCOMPARE(sender.send(QStringLiteral("9185550101"), QStringLiteral("one")), QString::fromLatin1(SmsError));
        // The new batch pauses twice again, taking the total from 2 to 4.
        QCOMPARE(pauses.size(), 4);
    }

    // Calls postAndWait directly, with a user name and password in the URL and a 404 reply. The
    // error text must mention neither the password nor the loopback address.
    void failureTextsNeverCarryTheAddress()
    {
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(404, "Not Found", "");
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(QStringLiteral("https://%1/api/send.php?username=me&password=s3cret")
                                         .arg(server.hostAndPort())));
        request.setSslConfiguration(webServiceTls());
        const HttpOutcome outcome = postAndWait(manager, request, QByteArray(), HttpLimits{});
        QCOMPARE(outcome.status, 404);
        QVERIFY(!outcome.errorText.isEmpty());
        QVERIFY2(!outcome.errorText.contains(QLatin1String("s3cret")), qPrintable(outcome.errorText));
        QVERIFY2(!outcome.errorText.contains(QLatin1String("127.0.0.1")), qPrintable(outcome.errorText));
    }

    void untrustedServerGetsNoRequest()
    {
        // The server built with true leaves the handshake failing. The server sees a connection
        // but no HTTP request, and send returns SmsNotSent.
        FakeHttpsServer server(true);
        server.defaultReply = FakeHttpsServer::respond(200, "OK", "OK");
        SmsSender sender(QUrl(QStringLiteral("https://%1/api/send.php").arg(server.hostAndPort())), webServiceTls(),
                         credentials());
        // A no-op pause keeps any retries from slowing the test.
        sender.pause = [](int) {};
        QCOMPARE(sender.send(QStringLiteral("9185550101"), QStringLiteral("hi")), QString::fromLatin1(SmsNotSent));
        QVERIFY(server.connections >= 1);
        QVERIFY(server.requests.isEmpty());
    }

    // Only member keys that exist are logged: the Employee key, an empty key and id 999 return
    // false and write nothing. The one row written carries the member key, the name, the fixed log
    // type, the trimmed note and the sender's name. Its timestamp must be within 600 seconds of
    // now.
    void logsMessagesToMembersOnly()
    {
        zqx::test::TestDatabase db{zqx::test::TestDatabase::BaseSchema{}, zqx::test::smsTablesDdl()};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QString c = db.connectionName();
        QVERIFY(LogSentMessage(c, QStringLiteral("17"), QStringLiteral("Jo, Jr. Lee"), QStringLiteral("  See you  "),
                               QStringLiteral("Pat Agent")));
        QVERIFY(!LogSentMessage(c, QStringLiteral("Employee"), QStringLiteral("Pat"), QStringLiteral("x"), QStringLiteral("Pat")));
        QVERIFY(!LogSentMessage(c, QString(), QStringLiteral("typed"), QStringLiteral("x"), QStringLiteral("Pat")));
        QVERIFY(!LogSentMessage(c, QStringLiteral("999"), QStringLiteral("gone"), QStringLiteral("x"), QStringLiteral("Pat")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ACTIVITYLOG").toInt(), 1);
        QCOMPARE(db.scalar("SELECT FK_ID || '|' || FK_MEMBER_ID || '|' || MEMBERNAME || '|' || LOGTYPE || '|' || "
                           "CAST(NOTES AS VARCHAR(100)) || '|' || PNAME FROM ACTIVITYLOG")
                     .toString(),
                 QStringLiteral("1|17|Jo, Jr. Lee|Text Message sent|See you|Pat Agent"));
        const QDateTime stamp = db.scalar("SELECT DATESTAMP FROM ACTIVITYLOG").toDateTime();
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 600);
    }

    // All rows Sent and logged give the short text, shown for 3600 ms. Any unlogged or unsent row
    // switches to the longer texts, shown for 6000 ms, with counts written as words. NOT SENT,
    // ERROR and INVALID are counted together as not sent. Unlogged rows count only among those
    // Sent, so "failures counted apart" reports only the two unsent rows.
    void summaryOfABatch_data()
    {
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QList<bool>>("logged");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ms");
        QTest::newRow("all logged") << QStringList{"Sent", "Sent"} << QList<bool>{true, true}
                                    << "\nMessage(s) sent and logged in the Activity Log." << 3600;
        QTest::newRow("employees") << QStringList{"Sent", "Sent"} << QList<bool>{false, false}
                                   << "\nMessages were sent but two messages were not logged in the Activity Log." << 6000;
        QTest::newRow("one not logged") << QStringList{"Sent", "Sent"} << QList<bool>{true, false}
                                        << "\nMessages were sent but one message was not logged in the Activity Log."
                                        << 6000;
        QTest::newRow("failures counted apart")
            << QStringList{"Sent", "NOT SENT", "ERROR"} << QList<bool>{true, false, false}
            << "\nTwo messages were not sent." << 6000;
        QTest::newRow("both") << QStringList{"Sent", "INVALID"} << QList<bool>{false, false}
                              << "\nMessages were sent but one message was not logged in the Activity Log.\nOne "
                                 "message was not sent."
                              << 6000;
    }
    void summaryOfABatch()
    {
        QFETCH(QStringList, statuses);
        QFETCH(QList<bool>, logged);
        QFETCH(QString, text);
        QFETCH(int, ms);
        QList<SmsRowResult> rows;
        for (qsizetype i = 0; i < statuses.size(); ++i)
            rows << SmsRowResult{statuses.at(i), logged.at(i)};
        const SmsBatchSummary summary = summarizeBatch(rows);
        QCOMPARE(summary.text, text);
        QCOMPARE(summary.milliseconds, ms);
    }
};

// Registers each class with the project's test runner. The moc include supplies the Q_OBJECT code
// for the classes defined in this .cpp.
ZQX_TEST_CLASS(TestSmsSendList)
ZQX_TEST_CLASS(TestSmsCredentials)
ZQX_TEST_CLASS(TestSmsSender)
#include "tst_textmessages.moc"
