/*
 * Builds the carrier browser window and drives its single page. The constructor lays out three
 * parts from top to bottom: a toolbar row, the page area and a data bar of drag fields filled from
 * the request. The page area is a QWebEngineView in engine builds and a label otherwise. m_view
 * holds either one, and it is cast to the view only inside ZQX_HAVE_WEBENGINE blocks. The
 * constructor only chooses m_firstAddress; the first showEvent opens it. After that, the address
 * box and navigateTo load further pages, and the load signals drive the loading label and
 * loadFinished. Placement is read from the registry at the end of construction and written back in
 * closeEvent.
 */
#include "browser/ui/CarrierBrowserWindow.h"

#include "browser/CarrierBrowserCommandLine.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef ZQX_HAVE_WEBENGINE
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace zqx::browser {

// ---- the page

#ifdef ZQX_HAVE_WEBENGINE
namespace {
// Pop-ups, new windows and new tabs are what a carrier site asks for
// (login help, ads): none opens; the site stays in this one window.
class SingleWindowPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Returning nullptr refuses the requested window, so window.open, target=_blank links and
    // similar requests create nothing and the current page stays put.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
} // namespace
#endif

// The answer is fixed at compile time by ZQX_HAVE_WEBENGINE, so it never changes while the program
// runs.
bool CarrierBrowserWindow::hasWebEngine()
{
#ifdef ZQX_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

CarrierBrowserWindow::CarrierBrowserWindow(const CarrierBrowserRequest &request, const QString &defaultPage,
                                           bool defaultIsLocal, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChromium"));
    // Closing only hides the window and never deletes it, so a window that lives on the stack or
    // belongs to its caller is not deleted a second time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // InitialCaption stays in the title bar until the first load finishes; loadFinished then
    // replaces it with ProductTitle.
    setWindowTitle(QString::fromLatin1(InitialCaption));
    // This size is used as it stands only when restorePlacement finds no saved placement, and then
    // the window is centred at 933x624.
    resize(933, 624);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    auto *top = new QHBoxLayout;
    lblBanner = new QLabel(QString::fromLatin1(ProductTitle), this);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    QFont bannerFont = lblBanner->font();
    bannerFont.setBold(true);
    lblBanner->setFont(bannerFont);
    top->addWidget(lblBanner);
    // Each call appends its button to the top row, so the order of calls is the left-to-right
    // order: back, forward, reload, then the address box and loading label, then help.
    auto tool = [this, top](const char *name, QStyle::StandardPixmap icon, const char *hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(QString::fromLatin1(hint));
        top->addWidget(b);
        return b;
    };
    btnGoBack = tool("btnGoBack", QStyle::SP_ArrowBack, "Go back");
    btnGoForward = tool("btnGoForward", QStyle::SP_ArrowForward, "Go forward");
    btnReload = tool("btnReload", QStyle::SP_BrowserReload, "Reload");
    edtCarrierURL = new QLineEdit(this);
    edtCarrierURL->setObjectName(QStringLiteral("edtCarrierURL"));
    // A stretch of 1 gives the address box all spare width in the row.
    top->addWidget(edtCarrierURL, 1);
    lblLoading = new QLabel(QStringLiteral("LOADING\nPAGE"), this);
    lblLoading->setObjectName(QStringLiteral("lblLoading"));
    lblLoading->setAlignment(Qt::AlignCenter);
    lblLoading->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold; font-size: 8pt;"));
    // The label starts hidden and is shown only between loadStarted and loadFinished.
    lblLoading->setVisible(false);
    top->addWidget(lblLoading);
    btnHelp = tool("btnHelp", QStyle::SP_MessageBoxQuestion, "Help");
    root->addLayout(top);

#ifdef ZQX_HAVE_WEBENGINE
    auto *view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("ChromiumWindow1"));
    // The page is parented to the view, so it is deleted with the view.
    view->setPage(new SingleWindowPage(view));
    connect(view, &QWebEngineView::loadStarted, this, [this] { loadingChanged(true); });
    // The success flag of loadFinished is not read, so a failed load hides the label and updates
    // the title, address and history buttons just as a successful one does.
    connect(view, &QWebEngineView::loadFinished, this, [this] {
        loadingChanged(false);
        loadFinished();
    });
    // Back and forward go straight to the view's own history. The buttons' enabled state is
    // refreshed only in loadFinished.
    connect(btnGoBack, &QToolButton::clicked, view, &QWebEngineView::back);
    connect(btnGoForward, &QToolButton::clicked, view, &QWebEngineView::forward);
    // Later code casts m_view to QWebEngineView, which matches what is stored here only in engine
    // builds.
    m_view = view;
#else
    auto *placeholder = new QLabel(QStringLiteral("This build has no web engine: the page cannot be shown.\n"
                                                  "The data below can still be copied to another browser."),
                                   this);
    placeholder->setObjectName(QStringLiteral("ChromiumWindow1"));
    placeholder->setAlignment(Qt::AlignCenter);
    // The label keeps the page's object name and its place in the layout, so the rest of the
    // window is the same without an engine.
    m_view = placeholder;
#endif
    root->addWidget(m_view, 1);

    // The data bar: a vertical "DRAG " at the left, the five account fields
    // in one row under their captions, the login fields below them.
    auto *bottom = new QHBoxLayout;
    auto *dragLabel = new QLabel(QStringLiteral("D\nR\nA\nG\n "), this);
    dragLabel->setObjectName(QStringLiteral("lblDrag"));
    dragLabel->setAlignment(Qt::AlignCenter);
    bottom->addWidget(dragLabel);
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    // The caption goes in the given row and its field in the row below it, in the same column.
    // Rows 0 and 1 therefore hold the five account fields, and rows 2 and 3 hold the login ID and
    // password in columns 0 and 1. Making the field the label's buddy lets the caption's mnemonic
    // move focus to it.
    auto field = [this, grid](const char *name, const char *caption, int row, int column, const QString &value) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        auto *f = new DragTextField(this);
        f->setToolTip(QString::fromLatin1(DataFieldHint));
        f->setObjectName(QString::fromLatin1(name));
        f->setText(value);
        label->setBuddy(f);
        grid->addWidget(label, row, column);
        grid->addWidget(f, row + 1, column);
        return f;
    };
    edtEntityName = field("edtEntityName", "Entity Name", 0, 0, request.entityName);
    edtLastName = field("edtLastName", "Last Name", 0, 1, request.lastName);
    edtFirstName = field("edtFirstName", "First Name", 0, 2, request.firstName);
    edtPolNum = field("edtPolNum", "Policy Number", 0, 3, request.policyNumber);
    edtAccntNum = field("edtAccntNum", "Account #   (Agency ID)", 0, 4, request.agencyAccountNumber);
    edtCarrierID = field("edtCarrierID", "Carrier ID:", 2, 0, request.carrierLoginId);
    edtCarrierPW = field("edtCarrierPW", "Carrier Password:", 2, 1, request.carrierPassword);
    // Only the password is marked secret, so it is shown masked while its copy button still puts
    // the clear text on the clipboard.
    edtCarrierPW->setSecret(true);
    bottom->addLayout(grid, 1);
    btnBottomHelp = new QToolButton(this);
    btnBottomHelp->setObjectName(QStringLiteral("btnBottomHelp"));
    btnBottomHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnBottomHelp->setToolTip(QStringLiteral("Help"));
    bottom->addWidget(btnBottomHelp, 0, Qt::AlignBottom);
    root->addLayout(bottom);

    connect(btnReload, &QToolButton::clicked, this, &CarrierBrowserWindow::reload);
    connect(btnHelp, &QToolButton::clicked, this, &CarrierBrowserWindow::btnHelpClick);
    connect(btnBottomHelp, &QToolButton::clicked, this, &CarrierBrowserWindow::btnBottomHelpClick);
    // Typed text goes through navigateTo and is never set on the view directly, so anything that
    // is not a web address is refused with a warning.
    connect(edtCarrierURL, &QLineEdit::returnPressed, this, [this] { navigateTo(edtCarrierURL->text()); });
    // F5 reloads wherever the focus is in the window, the data fields too.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // WindowShortcut makes F5 fire while any child has focus, including the read-only data fields
    // that would otherwise take the key.
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &CarrierBrowserWindow::reload);

    // The box shows the text exactly as given, but m_firstAddress holds only what WebAddressFor
    // accepts. A refused address therefore leaves m_firstAddress empty, and showEvent warns about
    // it.
    if (!request.url.isEmpty()) {
        edtCarrierURL->setText(request.url);
        edtCarrierURL->setVisible(true);
        m_firstAddress = WebAddressFor(request.url);
    } else {
        edtCarrierURL->setText(defaultPage);
        // The local page explains itself; the maker's site shows where it is.
        edtCarrierURL->setVisible(!defaultIsLocal);
        m_firstAddress = defaultPage;
    }
    // The tab chain runs from the address box through the account fields to the login fields, the
    // same order as the captions on screen.
    setTabOrder(edtCarrierURL, edtEntityName);
    setTabOrder(edtEntityName, edtLastName);
    setTabOrder(edtLastName, edtFirstName);
    setTabOrder(edtFirstName, edtPolNum);
    setTabOrder(edtPolNum, edtAccntNum);
    setTabOrder(edtAccntNum, edtCarrierID);
    setTabOrder(edtCarrierID, edtCarrierPW);
    // This runs last so that a saved placement overrides the resize above.
    restorePlacement();
}

CarrierBrowserWindow::~CarrierBrowserWindow() = default;

// Navigation waits for the first show, so a window that is only constructed loads nothing.
// m_started keeps later shows, such as after a minimise, from reloading the first address.
void CarrierBrowserWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // A box holding text with no accepted address means the request's address was refused, so the
    // user is told. When both are empty, nothing is opened and no message appears.
    if (m_firstAddress.isEmpty()) {
        if (!edtCarrierURL->text().trimmed().isEmpty())
            ZQXShowMessage(QStringLiteral("\"%1\" is not a web address (http or https) and was not opened.")
                               .arg(edtCarrierURL->text().trimmed()),
                           mtWarning);
        return;
    }
#ifdef ZQX_HAVE_WEBENGINE
    static_cast<QWebEngineView *>(m_view)->setUrl(QUrl(m_firstAddress));
#endif
}

void CarrierBrowserWindow::navigateTo(const QString &typed)
{
    const QString address = WebAddressFor(typed);
    if (address.isEmpty()) {
        ZQXShowMessage(QStringLiteral("\"%1\" is not a web address (http or https) and was not opened.").arg(typed.trimmed()),
                       mtWarning);
        return;
    }
#ifdef ZQX_HAVE_WEBENGINE
    // Each navigateTo pushes one wait cursor, and loadFinished pops them all. Without an engine,
    // no cursor is pushed, because no load would ever clear it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    static_cast<QWebEngineView *>(m_view)->setUrl(QUrl(address));
#endif
}

void CarrierBrowserWindow::reload()
{
    // The counter rises before the engine check, so reloads are counted in builds without an
    // engine as well.
    ++m_reloads;
#ifdef ZQX_HAVE_WEBENGINE
    static_cast<QWebEngineView *>(m_view)->reload();
#endif
}

void CarrierBrowserWindow::loadingChanged(bool loading)
{
    lblLoading->setVisible(loading);
}

void CarrierBrowserWindow::loadFinished()
{
    // Override cursors form a stack, and each restore pops one level. If two navigations start
    // before one load finishes, two cursors are pushed and this loop pops both, along with any
    // pushed elsewhere.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    setWindowTitle(QString::fromLatin1(ProductTitle));
#ifdef ZQX_HAVE_WEBENGINE
    auto *view = static_cast<QWebEngineView *>(m_view);
    const QUrl current = view->url();
    // An empty URL leaves the box's current text in place.
    if (!current.isEmpty())
        edtCarrierURL->setText(current.toString());
    btnGoBack->setEnabled(view->history()->canGoBack());
    btnGoForward->setEnabled(view->history()->canGoForward());
#endif
}

void CarrierBrowserWindow::btnHelpClick()
{
    ZQXTaskDlg(TopHelpText(), mtCustom, tcbOk, QStringLiteral("Information"));
}

void CarrierBrowserWindow::btnBottomHelpClick()
{
    ZQXTaskDlg(BottomHelpText(), mtCustom, tcbOk, QStringLiteral("Carrier Login Credentials"));
}

void CarrierBrowserWindow::restorePlacement()
{
    // Five values are read: the four edges and a maximised flag. Only the four edges decide
    // whether a saved placement exists at all.
    const QString section = QString::fromLatin1(PlacementSection);
    QVariant left, top, width, height, maximized;
    GetRegistryData(rrUser, section, QStringLiteral("Left"), left);
    GetRegistryData(rrUser, section, QStringLiteral("Top"), top);
    GetRegistryData(rrUser, section, QStringLiteral("Width"), width);
    GetRegistryData(rrUser, section, QStringLiteral("Height"), height);
    GetRegistryData(rrUser, section, QStringLiteral("Maximized"), maximized);
    // If any edge is missing, the current rectangle (933x624 unless changed) is centred on the
    // primary screen's available area.
    if (!left.isValid() || !top.isValid() || !width.isValid() || !height.isValid()) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, a 1920x1080 desktop is assumed for both the work area and the screen size.
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size = screen ? screen->geometry().size() : QSize(1920, 1080);
    const QRect placed = ClampPlacement(QRect(left.toInt(), top.toInt(), width.toInt(), height.toInt()), work, size);
    resize(placed.size());
    move(placed.topLeft());
    // Maximising comes after the placed geometry is set, so leaving the maximised state returns
    // the window to that placed rectangle.
    if (maximized.toInt() != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CarrierBrowserWindow::savePlacement() const
{
    const QString section = QString::fromLatin1(PlacementSection);
    // Any exception from the registry writes is swallowed, so some values may be written and
    // others not.
    try {
        // normalGeometry is the rectangle the window had before it was maximised. Saving it keeps
        // that size for the next start, and geometry is used when it is not valid.
        const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
        SetRegistryData(rrUser, section, QStringLiteral("Left"), r.x(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("Top"), r.y(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("Width"), r.width(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("Height"), r.height(), rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("Maximized"), isMaximized() ? 1 : 0, rdInteger);
    } catch (...) {
        // The placement is a convenience; the window closes anyway.
    }
}

void CarrierBrowserWindow::closeEvent(QCloseEvent *event)
{
    // Placement is saved on every close, and the close is never refused.
    savePlacement();
    event->accept();
}

} // namespace zqx::browser
