/*
 * Provides a carrier web browser window and the opener that decides between it and an external
 * launcher. CarrierWebWindow builds an address bar, a page view (a web engine view, or a label
 * when built without one) and drag fields with the client's and carrier's login data. Its size and
 * place are read from and saved to the user registry under "Run-Time Options". The first show
 * centres the window and calls go, which turns the typed text into a web address through
 * WebAddressFor and loads it. CarrierSiteOpener chooses this window only when
 * Settings.BrowserSetting is "IE", and otherwise hands the request to CarrierBrowserLauncher.
 */
#include "CarrierWebWindow.h"

#include "browser/CarrierBrowserCommandLine.h"
#include "browser/CarrierBrowserLauncher.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/ui/DragTextField.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef ZQX_HAVE_WEBENGINE
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace zqx {

namespace {

constexpr char Section[] = "Run-Time Options";

// Returns the registry value as an integer, or fallback when the value is missing or not a number.
// For example, a stored "abc" fails toInt, so setting("PortavelWidth", 750) gives 750.
int setting(const char *name, int fallback)
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(Section), QString::fromLatin1(name), value);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? number : fallback;
}

#ifdef ZQX_HAVE_WEBENGINE
// A carrier site's pop-ups and new windows open nothing.
class OneWindowPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Returning nullptr from createWindow makes the web engine drop the request, so links aimed at
    // a new window or a pop-up open nothing.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
#endif

} // namespace

// Decided at build time by ZQX_HAVE_WEBENGINE, the same switch that picks the page view in the
// constructor.
bool CarrierWebWindow::hasWebEngine()
{
#ifdef ZQX_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

CarrierWebWindow::CarrierWebWindow(const CarrierBrowserRequest &request, bool withCarrierData, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("dlgCarrierLoginData"));
    // The window deletes itself when closed, so openAddress and openCarrierSite can create it with
    // new and keep no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ZQX Carrier Web"));
    setMinimumSize(600, 300);
    resize(setting("PortavelWidth", 750), setting("PortavelHeight", 540));
    move(setting("PortavelLeft", 20), setting("PortavelTop", 5));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    auto tool = [this, bar](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        bar->addWidget(b);
        return b;
    };
    btnBack = tool("btnBack", QStyle::SP_ArrowBack);
    btnForward = tool("btnForward", QStyle::SP_ArrowForward);
    btnBack->setEnabled(false);
    btnForward->setEnabled(false);
    edtURL = new QLineEdit(request.url, this);
    edtURL->setObjectName(QStringLiteral("edtURL"));
    bar->addWidget(edtURL, 1);
    btnGo = new QPushButton(QStringLiteral("GO"), this);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    btnGo->setDefault(true);
    bar->addWidget(btnGo);
    btnHelp = tool("btnHelp", QStyle::SP_MessageBoxQuestion);
    root->addLayout(bar);

#ifdef ZQX_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("WebBrowser1"));
    view->setPage(new OneWindowPage(view));
    connect(view, &QWebEngineView::loadFinished, this, [this, view] {
        // go() pushes a wait cursor on every call, and override cursors stack. Popping until none
        // is left clears the cursors of several quick clicks with one finished load.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (!view->url().isEmpty())
            edtURL->setText(view->url().toString());
        btnBack->setEnabled(view->history()->canGoBack());
        btnForward->setEnabled(view->history()->canGoForward());
    });
    connect(btnBack, &QToolButton::clicked, view, &QWebEngineView::back);
    connect(btnForward, &QToolButton::clicked, view, &QWebEngineView::forward);
    m_view = view;
#else
    auto *placeholder = new QLabel(QStringLiteral("This build has no web engine: the page cannot be shown."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    m_view = placeholder;
#endif
    root->addWidget(m_view, 1);

    auto field = [this](QGridLayout *grid, const char *name, const char *caption, int column, const QString &value) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        auto *f = new DragTextField(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setToolTip(QStringLiteral("Drag the contents with the left mouse button."));
        f->copyButton()->setToolTip(QStringLiteral("Click to copy contents to the clipboard"));
        f->setText(value);
        label->setBuddy(f);
        grid->addWidget(label, 0, column);
        grid->addWidget(f, 1, column);
        return f;
    };
    pnlStatusBar = new QWidget(this);
    pnlStatusBar->setObjectName(QStringLiteral("pnlStatusBar"));
    auto *dataRow = new QHBoxLayout(pnlStatusBar);
    dataRow->setContentsMargins(0, 0, 0, 0);
    // The vertical letters label the row of data fields that can be dragged.
    dataRow->addWidget(new QLabel(QStringLiteral("D\nR\nA\nG"), pnlStatusBar));
    auto *dataGrid = new QGridLayout;
    dataRow->addLayout(dataGrid, 1);
    edtEntityName = field(dataGrid, "edtEntityName", "Entity Name", 0, request.entityName);
    edtLastName = field(dataGrid, "edtLastName", "Last Name", 1, request.lastName);
    edtFirstName = field(dataGrid, "edtFirstName", "First Name", 2, request.firstName);
    edtPolNum = field(dataGrid, "edtPolNum", "Policy Number", 3, request.policyNumber);
    edtAccntNum = field(dataGrid, "edtAccntNum", "Account #   (Agency ID)", 4, request.agencyAccountNumber);
    root->addWidget(pnlStatusBar);
    auto *loginGrid = new QGridLayout;
    // Without carrier data the login fields show placeholder captions instead of the request's
    // login and password. These fields stay visible even though pnlStatusBar is hidden below.
    edtCarrierID = field(loginGrid, "edtCarrierID", "Carrier ID:", 0,
                         withCarrierData ? request.carrierLoginId : QStringLiteral("Carrier User ID"));
    edtCarrierPW = field(loginGrid, "edtCarrierPW", "Carrier Password:", 1,
                         withCarrierData ? request.carrierPassword : QStringLiteral("Carrier Password"));
    edtCarrierPW->setSecret(true);
    loginGrid->setColumnStretch(2, 1);
    root->addLayout(loginGrid);
    // Whether this panel is shown is also what helpClick uses to pick its message.
    pnlStatusBar->setVisible(withCarrierData);

    connect(btnGo, &QPushButton::clicked, this, [this] { go(); });
    connect(edtURL, &QLineEdit::returnPressed, this, [this] { go(); });
    connect(btnHelp, &QToolButton::clicked, this, &CarrierWebWindow::helpClick);
}

CarrierWebWindow::~CarrierWebWindow() = default;

bool CarrierWebWindow::openAddress(const QString &url, QWidget *parent)
{
    CarrierBrowserRequest request;
    request.url = url;
    // No carrier data is passed, so the data panel starts hidden and the login fields show their
    // captions. The function always returns true.
    auto *window = new CarrierWebWindow(request, false, parent);
    window->show();
    return true;
}

void CarrierWebWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window and loads the page, so showing it again later does
    // not reload the address.
    if (m_shown)
        return;
    m_shown = true;
    CenterFormOnMainForm(this);
    go();
}

bool CarrierWebWindow::go()
{
    const QString typed = edtURL->text().trimmed();
    if (typed.isEmpty()) {
        ZQXShowMessageT(QStringLiteral("Double-clicking this field normally takes you to the carrier's website, BUT only "
                                       "if you have added their info to your Carrier List. Add a carrier, along with "
                                       "their web address, to your master list and you'll never need to type their "
                                       "name again.\r\rHint: Click Admin \u2014 Carrier List."),
                        QStringLiteral("Missing Carrier Info"), QStringLiteral("I"));
        // With WA_DeleteOnClose set, closing here also deletes the window. This is what happens
        // when an empty address reaches the first show.
        close();
        return false;
    }
    // Addresses come from the shared database or the box: web pages only,
    // never a file or a script on this workstation.
    const QString address = browser::WebAddressFor(typed);
    // An empty result from WebAddressFor is how a rejected address is signalled. The view is then
    // left on whatever it showed before.
    if (address.isEmpty()) {
        ZQXShowMessage(QStringLiteral("\"%1\" is not a web address (http or https) and was not opened.").arg(typed),
                       mtWarning);
        return false;
    }
#ifdef ZQX_HAVE_WEBENGINE
    // In the web engine build this cursor is popped by the loadFinished handler. Without a web
    // engine no cursor is pushed and nothing is loaded, but go still returns true.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    static_cast<QWebEngineView *>(m_view)->setUrl(QUrl(address));
#endif
    return true;
}

void CarrierWebWindow::helpClick()
{
    if (!pnlStatusBar->isHidden()) {
        ZQXShowMessageT(QStringLiteral("This browser is a sub-set of the program. It simplifies getting policy and "
                                       "client information from the carrier's web site. For maximum benefit:\r"
                                       "   1. Add the carrier's web address to the Carrier list.\r"
                                       "   2. Add the carriers client ID to the \"Agency ID\" field on the Account "
                                       "screen.\r\rDouble click the policy number on a policy screen."),
                        QStringLiteral("Carrier Web"), QStringLiteral("I"));
    } else {
        ZQXShowMessage(QStringLiteral("This browser is a sub-set of the program. It is the only browser available for "
                                      "ZQX Cloud."),
                       mtInformation);
    }
}

void CarrierWebWindow::closeEvent(QCloseEvent *event)
{
    try {
        const QRect r = geometry();
        // The four values written here are the same keys the constructor reads through setting.
        // The next window therefore opens where this one was closed.
        SetRegistryData(rrUser, QString::fromLatin1(Section), QStringLiteral("PortavelTop"), r.y(), rdInteger);
        SetRegistryData(rrUser, QString::fromLatin1(Section), QStringLiteral("PortavelLeft"), r.x(), rdInteger);
        SetRegistryData(rrUser, QString::fromLatin1(Section), QStringLiteral("PortavelWidth"), r.width(), rdInteger);
        SetRegistryData(rrUser, QString::fromLatin1(Section), QStringLiteral("PortavelHeight"), r.height(), rdInteger);
    } catch (...) {
        // The size is a convenience; the window closes anyway.
    }
    event->accept();
}

// ---- the opener

CarrierSiteOpener::CarrierSiteOpener(QWidget *mainWindow)
    : m_main(mainWindow)
    , m_program(std::make_unique<browser::CarrierBrowserLauncher>())
{
}

CarrierSiteOpener::~CarrierSiteOpener() = default;

ServiceResult CarrierSiteOpener::openCarrierSite(const CarrierBrowserRequest &request)
{
    // The comparison ignores case, so "ie" also selects the built-in window. Carrier data is shown
    // only when the request has a policy number or an agency account number.
    if (Settings.BrowserSetting.compare(QLatin1String("IE"), Qt::CaseInsensitive) == 0) {
        const bool withData = !request.policyNumber.isEmpty() || !request.agencyAccountNumber.isEmpty();
        auto *window = new CarrierWebWindow(request, withData, m_main);
        window->show();
        return ServiceResult::Done;
    }
    // Any other browser setting passes the request and its result to the launcher unchanged.
    return m_program->openCarrierSite(request);
}

} // namespace zqx
