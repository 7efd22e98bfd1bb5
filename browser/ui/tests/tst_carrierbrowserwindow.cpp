/*
 * Tests the carrier browser window on requests parsed by ReadArguments. The tests check the field
 * values and that the fields are read-only, the password mask and the clipboard clearing, when the
 * address box is visible, the warning for a refused address, that F5 reloads while a data field
 * has focus, the placement round trip through the registry and the two help texts. The tests that
 * show messages install a RecordingMessageService with ScopedMessageService, so the messages are
 * counted and never shown. The last test starts the real program through CarrierBrowserLauncher
 * and reads its argument list from /proc to make sure the password is not in it.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "browser/CarrierBrowserCommandLine.h"
#include "browser/CarrierBrowserLauncher.h"
#include "browser/ui/CarrierBrowserWindow.h"
#include "core/app/Registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace zqx;
using namespace zqx::browser;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;

namespace {

// What the program's main does before its application object exists: the
// engine shares its GL contexts, and runs without its sandbox when the tests
// run as the system administrator (containers).
const bool engineReady = [] {
    // A namespace-scope initializer runs before main, and so before the application object exists,
    // which is the only time this attribute has effect. An effective user ID of 0 means the tests
    // run as root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

CarrierBrowserRequest fullRequest()
{
    // The eight values are the address, entity name, last name, first name, policy number, account
    // number, login ID and password, in the order the field test pairs them with the request.
    return ReadArguments({"https://127.0.0.1:9/", "Acme LLC", "O\"Brien", "Pat", "HO-123", "A9", "agent1", "s3cret"});
}

void clearPlacement()
{
    // Zeros are written rather than the values being removed, so each value is still valid and
    // restorePlacement takes its clamping path instead of centring.
    for (const char *name : {"Left", "Top", "Width", "Height", "Maximized"})
        SetRegistryData(rrUser, QString::fromLatin1(PlacementSection), QString::fromLatin1(name), 0, rdInteger);
}

} // namespace

// Each slot with a _data suffix supplies rows for the slot of the same name without it, which runs
// once per row.
class TestCarrierBrowserWindow : public QObject
{
    Q_OBJECT
private slots:
    void fieldsShowTheValues_data();
    void fieldsShowTheValues();
    void passwordMaskedButCopiedInClear();
    void addressBoxFollowsTheDefaultPage_data();
    void addressBoxFollowsTheDefaultPage();
    void refusesAddressesOtherThanWebPages();
    void f5ReloadsFromADataField();
    void placementIsKeptAndClamped();
    void helpMessages();
    void programKeepsPasswordOffItsCommandLine_data();
    void programKeepsPasswordOffItsCommandLine();
};

void TestCarrierBrowserWindow::fieldsShowTheValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    // With no arguments the request has no address, so firstAddress falls back to the default
    // page. The other two rows check that empty and full sets of eight values both reach the
    // fields unchanged.
    QTest::newRow("no arguments") << QStringList{};
    QTest::newRow("address and seven empty") << QStringList{"https://127.0.0.1:9/", "", "", "", "", "", "", ""};
    QTest::newRow("all eight") << QStringList{"https://127.0.0.1:9/", "Acme LLC", "O\"Brien", "Pat", "HO-123", "A9",
                                              "agent1", "s3cret"};
}

void TestCarrierBrowserWindow::fieldsShowTheValues()
{
    QFETCH(QStringList, arguments);
    const CarrierBrowserRequest r = ReadArguments(arguments);
    QVERIFY(engineReady);
    CarrierBrowserWindow window(r, QStringLiteral("https://maker.example/"), false);
    const QList<QPair<QLineEdit *, QString>> expected = {
        {window.edtEntityName, r.entityName}, {window.edtLastName, r.lastName},       {window.edtFirstName, r.firstName},
        {window.edtPolNum, r.policyNumber},   {window.edtAccntNum, r.agencyAccountNumber},
        {window.edtCarrierID, r.carrierLoginId}, {window.edtCarrierPW, r.carrierPassword}};
    for (const auto &[box, value] : expected) {
        QCOMPARE(box->text(), value);
        QVERIFY(box->isReadOnly());
    }
    QCOMPARE(window.windowTitle(), QStringLiteral("Initializing browser. Please wait..."));
    // With an https address given, the first address is expected to be exactly what was passed in,
    // so WebAddressFor must return such an address unchanged.
    QCOMPARE(window.firstAddress(), r.url.isEmpty() ? QStringLiteral("https://maker.example/") : r.url);
}

void TestCarrierBrowserWindow::passwordMaskedButCopiedInClear()
{
    CarrierBrowserWindow window(fullRequest(), {}, false);
    QCOMPARE(window.edtCarrierPW->echoMode(), QLineEdit::Password);
    QCOMPARE(window.edtCarrierPW->displayText().contains(QStringLiteral("s3cret")), false);
    window.edtCarrierPW->copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("s3cret"));
    // The password does not stay on the clipboard...
    window.edtCarrierPW->clearClipboardIfOurs();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    // ...but what was copied after it does.
    window.edtCarrierPW->copyButton()->click();
    window.edtLastName->copyButton()->click();
    window.edtCarrierPW->clearClipboardIfOurs();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("O\"Brien"));
}

void TestCarrierBrowserWindow::addressBoxFollowsTheDefaultPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("localDefault");
    QTest::addColumn<bool>("visible");
    // A given address makes the box visible even when the default page is local. Only when no
    // address is given does the local flag hide it.
    QTest::newRow("address given") << "https://carrier.example/" << true << true;
    QTest::newRow("none, local page") << "" << true << false;
    QTest::newRow("none, maker's site") << "" << false << true;
}

void TestCarrierBrowserWindow::addressBoxFollowsTheDefaultPage()
{
    QFETCH(QString, url);
    QFETCH(bool, localDefault);
    QFETCH(bool, visible);
    CarrierBrowserRequest r;
    r.url = url;
    CarrierBrowserWindow window(r, QStringLiteral("file:///opt/zqx/bMissingURL.html"), localDefault);
    QCOMPARE(window.edtCarrierURL->isVisibleTo(&window), visible);
    QCOMPARE(window.edtCarrierURL->text(), url.isEmpty() ? QStringLiteral("file:///opt/zqx/bMissingURL.html") : url);
}

void TestCarrierBrowserWindow::refusesAddressesOtherThanWebPages()
{
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierBrowserWindow window(fullRequest(), {}, false);
    // A javascript: address must produce exactly one warning and no navigation.
    window.navigateTo(QStringLiteral("javascript:alert(1)"));
    QCOMPARE(messages.requests().size(), 1);
    QVERIFY(messages.requests().constFirst().text.contains(QStringLiteral("is not a web address")));
}

void TestCarrierBrowserWindow::f5ReloadsFromADataField()
{
    // Neither an address nor a default page is given, so showEvent opens nothing and shows no
    // message that could block the key test.
    CarrierBrowserWindow window(ReadArguments({}), {}, false);
    window.show();
    // A window-context shortcut fires only in the active window, so the test waits for activation
    // first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.edtPolNum->setFocus();
    QTest::keyClick(window.edtPolNum, Qt::Key_F5);
    QCOMPARE(window.reloadCount(), 1);
    window.btnReload->click();
    QCOMPARE(window.reloadCount(), 2);
}

void TestCarrierBrowserWindow::placementIsKeptAndClamped()
{
    clearPlacement();
    const QString section = QString::fromLatin1(PlacementSection);
    SetRegistryData(rrUser, section, QStringLiteral("Left"), 40, rdInteger);
    SetRegistryData(rrUser, section, QStringLiteral("Top"), 50, rdInteger);
    SetRegistryData(rrUser, section, QStringLiteral("Width"), 300, rdInteger);
    SetRegistryData(rrUser, section, QStringLiteral("Height"), 200, rdInteger);
    {
        CarrierBrowserWindow window(ReadArguments({}), {}, false);
        // The saved size of 300x200 is expected to come back as MinimumWidth x MinimumHeight, so
        // ClampPlacement must raise a size that is too small.
        QCOMPARE(window.size(), QSize(MinimumWidth, MinimumHeight));
        window.resize(1000, 700);
        // The window is never shown or closed, so the placement is saved by calling savePlacement
        // directly. The block ends here, destroying this window before the second one reads the
        // saved values.
        window.savePlacement();
    }
    CarrierBrowserWindow again(ReadArguments({}), {}, false);
    QCOMPARE(again.size(), QSize(1000, 700));
}

void TestCarrierBrowserWindow::helpMessages()
{
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    CarrierBrowserWindow window(fullRequest(), {}, false);
    // The bottom help is clicked first, so it is message 0 and the top help is message 1.
    window.btnBottomHelp->click();
    window.btnHelp->click();
    QCOMPARE(messages.requests().size(), 2);
    QCOMPARE(messages.requests().at(0).text, BottomHelpText());
    QVERIFY(messages.requests().at(1).text.contains(QStringLiteral("\"Agency ID\"")));
}

void TestCarrierBrowserWindow::programKeepsPasswordOffItsCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{};
    // The quote inside a name and the $ in the password check that the values survive quoting in
    // the launcher and arrive unchanged.
    QTest::newRow("eight, a quote in a name")
        << QStringList{"https://127.0.0.1:9/", "O\"Brien \" Holdings", "O\"Brien", "Pat", "HO-123", "A9", "agent1",
                       "Very$ecret-42"};
}

// The real program as the main program starts it: the values arrive as
// given, and the password is nowhere in what the system lists of it.
void TestCarrierBrowserWindow::programKeepsPasswordOffItsCommandLine()
{
    QFETCH(QStringList, arguments);
    // The program under test is expected beside the test binary.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ZQX_Chromium");
    QVERIFY2(QFile::exists(program), qPrintable(program));
    const CarrierBrowserRequest request = ReadArguments(arguments);
    CarrierBrowserLauncher launcher(program);
    QCOMPARE(launcher.openCarrierSite(request), ServiceResult::Done);
    QProcess *process = launcher.lastProcess();
    QVERIFY(process);
    // On Linux, this file holds the process's arguments, each ending in a NUL byte.
    const QString procFile = QStringLiteral("/proc/%1/cmdline").arg(process->processId());
    auto readListed = [&procFile] {
        QFile cmdline(procFile);
        return cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
    };
    // The system fills the list in once the program is under way.
    QTRY_VERIFY_WITH_TIMEOUT(!readListed().isEmpty(), 20000);
    QList<QByteArray> listed = readListed().split('\0');
    // The final NUL leaves an empty piece after the split, and that piece is dropped here.
    if (!listed.isEmpty() && listed.constLast().isEmpty())
        listed.removeLast();
    // Nine pieces means the program name plus exactly eight positions, so LaunchArguments pads a
    // request with no arguments out to eight.
    QCOMPARE(listed.size(), 9); // the program and eight positions
    const QStringList given = LaunchArguments(request);
    for (int i = 0; i < given.size(); ++i)
        QCOMPARE(QString::fromUtf8(listed.at(i + 1)), given.at(i));
    // Every listed argument is checked against the password, including the program name. Since
    // each argument also matched LaunchArguments above, LaunchArguments itself must leave the
    // password out.
    if (!request.carrierPassword.isEmpty())
        for (const QByteArray &part : listed)
            QVERIFY(!part.contains(request.carrierPassword.toUtf8()));
    // The child is killed and reaped so that it does not outlive the test.
    process->kill();
    QVERIFY(process->waitForFinished(30000));
}

ZQX_TEST_CLASS(TestCarrierBrowserWindow)
#include "tst_carrierbrowserwindow.moc"
