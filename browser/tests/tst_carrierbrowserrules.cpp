/*
 * Checks the carrier browser's rules from both ends: the argument list and password line
 * round-trip, and addresses and placements come out as expected. It also checks that the launcher
 * keeps the password off a real process's command line and that stored passwords read back only
 * with their key. The launcher test writes a small shell script into a temporary folder and reads
 * what it recorded, so it needs /bin/sh and /proc. The protection test uses the installation's own
 * carrier key.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "browser/CarrierBrowserCommandLine.h"
#include "browser/CarrierBrowserLauncher.h"
#include "browser/CarrierLoginPassword.h"
#include "core/app/Symcript.h"
#include "core/app/AppPaths.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::browser;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;

namespace {

// Lists all eight fields in position order with the password last, so a whole request compares as
// one list.
QStringList fields(const CarrierBrowserRequest &r)
{
    return {r.url, r.entityName, r.lastName, r.firstName, r.policyNumber, r.agencyAccountNumber, r.carrierLoginId,
            r.carrierPassword};
}

// A missing or unreadable file reads as empty, so a check on it fails by comparison rather than by
// error.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestCarrierBrowserRules : public QObject
{
    Q_OBJECT
private slots:
    void readArguments_data();
    void readArguments();
    void quoteInValueShiftsNothing();
    void passwordLine_data();
    void passwordLine();
    void defaultPage();
    void webAddress_data();
    void webAddress();
    void placement_data();
    void placement();
    void launcherKeepsPasswordOffCommandLine();
    void launcherReportsMissingProgram();
    void passwordProtection_data();
    void passwordProtection();
    void protectedPasswordNeedsItsKey();
};

void TestCarrierBrowserRules::readArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");
    // No arguments still give eight empty fields, since every position past the end reads as
    // empty.
    QTest::newRow("none") << QStringList{} << QStringList(8, QString());
    QTest::newRow("all eight, trimmed")
        << QStringList{" https://c.example ", " Acme LLC", "Smith ", " Jo ", " P-1 ", " A9 ", " jsmith ", " s3cret "}
        << QStringList{"https://c.example", "Acme LLC", "Smith", "Jo", "P-1", "A9", "jsmith", "s3cret"};
    QTest::newRow("address and seven empty")
        << QStringList{"https://c.example", "", "", "", "", "", "", ""}
        << QStringList{"https://c.example", "", "", "", "", "", "", ""};
    QTest::newRow("three given, the rest empty")
        << QStringList{"https://c.example", "Acme", "Smith"}
        << QStringList{"https://c.example", "Acme", "Smith", "", "", "", "", ""};
    QTest::newRow("a ninth is ignored")
        << QStringList{"u", "2", "3", "4", "5", "6", "7", "8", "9"} << QStringList{"u", "2", "3", "4", "5", "6", "7", "8"};
}

void TestCarrierBrowserRules::readArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(fields(ReadArguments(arguments)), expected);
}

void TestCarrierBrowserRules::quoteInValueShiftsNothing()
{
    CarrierBrowserRequest r;
    r.url = QStringLiteral("https://carrier.example/login?x=\"1\"");
    r.entityName = QStringLiteral("O\"Brien \" \"Holdings");
    r.lastName = QStringLiteral("O\"Brien");
    r.firstName = QStringLiteral("Pat");
    r.policyNumber = QStringLiteral("HO 123\"");
    r.agencyAccountNumber = QStringLiteral("A 9");
    r.carrierLoginId = QStringLiteral("agent\"1");
    r.carrierPassword = QStringLiteral("pw\" with quote");
    const QStringList arguments = LaunchArguments(r);
    QCOMPARE(arguments.size(), 8);
    // The eight values joined must not hold the password anywhere. The read-back copy gets the
    // password set by hand before the fields are compared.
    QVERIFY(!arguments.join(QChar(0)).contains(r.carrierPassword));
    CarrierBrowserRequest back = ReadArguments(arguments);
    back.carrierPassword = r.carrierPassword; // travels over standard input
    QCOMPARE(fields(back), fields(r));
}

void TestCarrierBrowserRules::passwordLine_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "s3cret" << "s3cret";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("beyond ASCII and quotes") << "pä\"ss wörd" << "pä\"ss wörd";
    QTest::newRow("a line break cannot end it early") << "ab\ncd" << "ab cd";
}

void TestCarrierBrowserRules::passwordLine()
{
    QFETCH(QString, password);
    QFETCH(QString, expected);
    // A second line follows the password, so the test shows that reading stops at the first line
    // end. The row ab\ncd comes back as ab cd.
    QByteArray bytes = PasswordLine(password) + "after\n";
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(ReadPasswordLine(buffer), expected);
}

void TestCarrierBrowserRules::defaultPage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With no bMissingURL.html in the fresh folder, the maker's site is used. Once the file is
    // written, the page becomes that file's local address.
    DefaultPage page = DefaultPageFor(dir.path(), QStringLiteral("https://maker.example/"));
    QCOMPARE(page.address, QStringLiteral("https://maker.example/"));
    QVERIFY(!page.isLocalPage);
    QFile html(dir.filePath(QStringLiteral("bMissingURL.html")));
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write("<html><body>No address</body></html>");
    html.close();
    page = DefaultPageFor(dir.path(), QStringLiteral("https://maker.example/"));
    QVERIFY(page.isLocalPage);
    QCOMPARE(QUrl(page.address).toLocalFile(), html.fileName());
}

void TestCarrierBrowserRules::webAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https") << " https://carrier.example/agents " << "https://carrier.example/agents";
    QTest::newRow("http") << "http://127.0.0.1:8080/x" << "http://127.0.0.1:8080/x";
    QTest::newRow("bare host") << "carrier.example" << "https://carrier.example";
    QTest::newRow("empty") << "  " << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
    QTest::newRow("other scheme") << "ftp://carrier.example/" << "";
}

void TestCarrierBrowserRules::webAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(WebAddressFor(typed), expected);
}

void TestCarrierBrowserRules::placement_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("expected");
    // Work area 0,30 1920x1050 on a 1920x1080 screen.
    QTest::newRow("inside, large enough") << QRect(100, 100, 1000, 700) << QRect(100, 100, 1000, 700);
    // The stored width of 400 is used when fitting the edges, and only then does qMax raise it to
    // 900 and the height to 600.
    QTest::newRow("too small grows to 900 x 600") << QRect(100, 100, 400, 300) << QRect(100, 100, 900, 600);
    QTest::newRow("past the right edge moves in") << QRect(1500, 100, 1000, 700) << QRect(920, 100, 1000, 700);
    // Top 900 with height 700 passes the work area's bottom at 30 + 1050 = 1080, so top becomes
    // 1080 - 700 = 380.
    QTest::newRow("past the bottom moves up") << QRect(10, 900, 1000, 700) << QRect(10, 380, 1000, 700);
    QTest::newRow("above the work area moves down") << QRect(10, 0, 1000, 700) << QRect(10, 30, 1000, 700);
    // Left -500 is first raised to the work area's left edge of 0, so the fallback of 20 is not
    // reached.
    QTest::newRow("left of the screen") << QRect(-500, 100, 1000, 700) << QRect(0, 100, 1000, 700);
}

void TestCarrierBrowserRules::placement()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, expected);
    QCOMPARE(ClampPlacement(stored, QRect(0, 30, 1920, 1050), QSize(1920, 1080)), expected);
}

void TestCarrierBrowserRules::launcherKeepsPasswordOffCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A stand-in browser that records its command line as the system lists
    // it, its environment flag and what arrives on its standard input.
    const QString program = dir.filePath(QStringLiteral("ZQX_Chromium"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script turns the NUL separators of /proc/$$/cmdline into newlines and saves the
    // environment flag and standard input beside itself. It touches a .done file last, so the test
    // knows all three are written.
    script.write("#!/bin/sh\n"
                 "tr '\\0' '\\n' < /proc/$$/cmdline > \"$0.cmdline\"\n"
                 "printf '%s' \"$ZQX_PASSWORD_ON_STDIN\" > \"$0.flag\"\n"
                 "cat > \"$0.stdin\"\n"
                 "touch \"$0.done\"\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    CarrierBrowserRequest r;
    r.url = QStringLiteral("https://carrier.example/");
    r.lastName = QStringLiteral("O\"Brien");
    r.carrierLoginId = QStringLiteral("agent1");
    r.carrierPassword = QStringLiteral("Very$ecret-42");
    CarrierBrowserLauncher launcher(program);
    QCOMPARE(launcher.openCarrierSite(r), ServiceResult::Done);
    // The launcher does not wait for the process, so the test polls for the .done file for up to
    // 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + QStringLiteral(".done")), 20000);

    const QString cmdline = readAll(program + QStringLiteral(".cmdline"));
    QVERIFY(cmdline.contains(QStringLiteral("O\"Brien")));
    QVERIFY(cmdline.contains(QStringLiteral("agent1")));
    QVERIFY(!cmdline.contains(r.carrierPassword));
    QCOMPARE(readAll(program + QStringLiteral(".flag")), QStringLiteral("1"));
    // The password must arrive on standard input as one line and appear nowhere in the listed
    // command line.
    QCOMPARE(readAll(program + QStringLiteral(".stdin")), r.carrierPassword + QLatin1Char('\n'));
}

void TestCarrierBrowserRules::launcherReportsMissingProgram()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    // A path in an empty temporary folder cannot start, so the launcher answers Cancelled after
    // showing exactly one message.
    CarrierBrowserLauncher launcher(dir.filePath(QStringLiteral("no-such-browser")));
    QCOMPARE(launcher.openCarrierSite(CarrierBrowserRequest{}), ServiceResult::Cancelled);
    QCOMPARE(messages.requests().size(), 1);
    QVERIFY(messages.requests().constFirst().text.contains(QStringLiteral("carrier web browser")));
}

void TestCarrierBrowserRules::passwordProtection_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "s3cret";
    QTest::newRow("quotes and blanks") << "pw\" with 'quotes'";
    QTest::newRow("beyond ASCII") << "Pässwörd\u2019";
    QTest::newRow("long") << QString(60, QLatin1Char('x'));
}

void TestCarrierBrowserRules::passwordProtection()
{
    QFETCH(QString, password);
    // The one-argument overloads read the installation's key, so this test needs installation
    // settings holding a 32-byte carrier key, or ProtectLoginPassword raises an error.
    const QString stored = ProtectLoginPassword(password);
    QVERIFY(IsProtectedLoginPassword(stored));
    QVERIFY(!stored.contains(password));
    QVERIFY(stored.size() <= 200); // the column's width
    bool ok = false;
    QCOMPARE(LoginPasswordClear(stored, &ok), password);
    QVERIFY(ok);
    // A fresh nonce each time: the same password never looks the same.
    QVERIFY(ProtectLoginPassword(password) != stored);
    // The older forms are still read. (The old scrambled form is told by
    // its first character, which only holds for the ASCII passwords it was
    // made for.)
    bool ascii = true;
    for (QChar c : password)
        ascii = ascii && c.unicode() < 127;
    if (ascii)
        QCOMPARE(LoginPasswordClear(ScrambleText(password)), password);
    // A typed password reads back unchanged. All four rows start below 127, so none is taken for
    // the scrambled form.
    QCOMPARE(LoginPasswordClear(password), password);
    QCOMPARE(ProtectLoginPassword(QString()), QString());
}

void TestCarrierBrowserRules::protectedPasswordNeedsItsKey()
{
    // The explicit-key overloads take two different 32-byte keys, so this test reads no
    // installation settings.
    const QByteArray key(32, 'k');
    const QByteArray other(32, 'o');
    const QString stored = ProtectLoginPassword(QStringLiteral("s3cret"), key);
    bool ok = true;
    QCOMPARE(LoginPasswordClear(stored, other, &ok), QString());
    QVERIFY(!ok);
    // One changed character of the stored text is refused, not misread.
    QString altered = stored;
    const int at = altered.size() - 5;
    // The character five from the end is swapped between A and B, so it always differs from the
    // original.
    altered[at] = altered.at(at) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // ok is set true again before each call, so only the call under test can turn it false.
    ok = true;
    QCOMPARE(LoginPasswordClear(altered, key, &ok), QString());
    QVERIFY(!ok);
    // The unaltered value still opens with its own key, so both refusals come from the other key
    // and from the change.
    QCOMPARE(LoginPasswordClear(stored, key, &ok), QStringLiteral("s3cret"));
    QVERIFY(ok);
}

ZQX_TEST_CLASS(TestCarrierBrowserRules)
#include "tst_carrierbrowserrules.moc"
