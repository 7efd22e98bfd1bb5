/*
 * Tests the carrier web window, which opens a carrier's web address with the account's data shown
 * beside it. Each test builds a CarrierWebWindow from a CarrierBrowserRequest made by
 * carrierRequest. The tests check which addresses the window opens or refuses and with what
 * message, when the data bar shows, how the password field masks and copies, and that a resized
 * window's width is stored and reused by the next window. Messages go to a RecordingMessageService
 * installed for the test's scope, so they are counted instead of shown.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/ui/DragTextField.h"
#include "shell/ui/CarrierWebWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QtTest>

#include <unistd.h>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;

namespace {

// As the main program does before its application object exists.
const bool engineReady = [] {
    // Qt needs shared OpenGL contexts set before the application object is built when the web
    // engine is used, and a namespace-scope initializer runs before main, so it runs in time.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Under an effective user id of 0 the web engine sandbox is switched off through the
    // environment, which must happen before the engine starts.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The true result gives addresses() a flag to QVERIFY, which ties that test to this
    // initializer.
    return true;
}();

// Fills every carrier field so the data bar has values; only the address varies between tests, and
// the account number and login id come back as "AG-1" and "agent7" in dataBarOnlyWithCarrierData.
CarrierBrowserRequest carrierRequest(const QString &url)
{
    CarrierBrowserRequest r;
    r.url = url;
    r.entityName = QStringLiteral("Baker Bakery");
    r.lastName = QStringLiteral("Baker");
    r.firstName = QStringLiteral("Ann");
    r.policyNumber = QStringLiteral("A-1");
    r.agencyAccountNumber = QStringLiteral("AG-1");
    r.carrierLoginId = QStringLiteral("agent7");
    r.carrierPassword = QStringLiteral("pw-9");
    return r;
}

} // namespace

class TestCarrierWebWindow : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void dataBarOnlyWithCarrierData();
    void passwordMaskedCopiedInClear();
    void sizeIsKept();
};

// Columns: the address, what go() returns, whether the window is still visible after show, and a
// fragment of the one message expected, where an empty fragment means no message. A blank address
// closes the window; file and javascript addresses are refused but leave it open.
void TestCarrierWebWindow::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("stillOpen");
    QTest::addColumn<QString>("message");
    QTest::newRow("web page") << "http://127.0.0.1:9/" << true << true << "";
    QTest::newRow("empty: missing info, closes") << "  " << false << false << "Missing Carrier Info";
    QTest::newRow("file refused") << "file:///etc/passwd" << false << true << "is not a web address";
    QTest::newRow("script refused") << "javascript:alert(1)" << false << true << "is not a web address";
}

void TestCarrierWebWindow::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    QFETCH(bool, stillOpen);
    QFETCH(QString, message);
    QVERIFY(engineReady);
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    // The QPointer turns null if the window deletes itself, so the later checks never reach a
    // destroyed window.
    QPointer<CarrierWebWindow> window = new CarrierWebWindow(carrierRequest(url), true);
    window->show(); // showing presses GO
    // Runs pending deferred deletions now, so a window that scheduled its own deletion while
    // showing is gone before its visibility is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!window.isNull() && window->isVisible(), stillOpen);
    QCOMPARE(messages.requests().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        // The fragment may sit in the text, title or caption; on failure the text and title are
        // printed.
        const auto &r = messages.requests().constFirst();
        QVERIFY2(r.text.contains(message) || r.title.contains(message) || r.caption.contains(message),
                 qPrintable(r.text + " / " + r.title));
    }
    if (window) {
        // Calls go() again and compares whether the address was opened.
        QCOMPARE(window->go(), opened);
        window->close();
    }
}

void TestCarrierWebWindow::dataBarOnlyWithCarrierData()
{
    CarrierBrowserRequest plain;
    plain.url = QStringLiteral("http://127.0.0.1:9/");
    // A request with only an address leaves the status bar panel hidden and the carrier ID field
    // at its default text.
    CarrierWebWindow withoutData(plain, false);
    QVERIFY(withoutData.pnlStatusBar->isHidden());
    QCOMPARE(withoutData.edtCarrierID->text(), QStringLiteral("Carrier User ID"));
    CarrierWebWindow withData(carrierRequest(plain.url), true);
    QVERIFY(!withData.pnlStatusBar->isHidden());
    QCOMPARE(withData.edtAccntNum->text(), QStringLiteral("AG-1"));
    QCOMPARE(withData.edtCarrierID->text(), QStringLiteral("agent7"));
}

void TestCarrierWebWindow::passwordMaskedCopiedInClear()
{
    CarrierWebWindow window(carrierRequest(QStringLiteral("http://127.0.0.1:9/")), true);
    QCOMPARE(window.edtCarrierPW->echoMode(), QLineEdit::Password);
    // The masked display must not show the password, yet the copy button below must put it on the
    // clipboard unmasked.
    QVERIFY(!window.edtCarrierPW->displayText().contains(QStringLiteral("pw-9")));
    window.edtCarrierPW->copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pw-9"));
}

void TestCarrierWebWindow::sizeIsKept()
{
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    {
        // The window is closed at an explicit size so that closing stores the width under the
        // user's run-time options.
        auto *window = new CarrierWebWindow(carrierRequest(QStringLiteral("http://127.0.0.1:9/")), true);
        window->show();
        window->resize(810, 470);
        window->close();
    }
    QVariant width;
    // Reads back the stored width: 810, as set by the resize above.
    GetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("PortavelWidth"), width);
    QCOMPARE(width.toInt(), 810);
    // A new window must open at the stored size, 810 by 470.
    CarrierWebWindow again(carrierRequest(QStringLiteral("http://127.0.0.1:9/")), true);
    QCOMPARE(again.size(), QSize(810, 470));
}

ZQX_TEST_CLASS(TestCarrierWebWindow)
#include "tst_carrierwebwindow.moc"
