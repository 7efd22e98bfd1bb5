#pragma once
#include "browser/CarrierBrowserServices.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zqx {

class DragTextField;

// The program's own small web window for a carrier's site (or any web
// address): the page, and under it the account's and the carrier login's
// data to drag into the page's fields or copy. Modeless; several may be open;
// each frees itself when closed and keeps its size for the next.
class CarrierWebWindow : public QWidget
{
    Q_OBJECT
public:
    // With carrier data the data bar shows; a plain address hides it.
    CarrierWebWindow(const CarrierBrowserRequest &request, bool withCarrierData, QWidget *parent = nullptr);
    ~CarrierWebWindow() override;

    static bool hasWebEngine();

    QToolButton *btnBack = nullptr;
    QToolButton *btnForward = nullptr;
    QLineEdit *edtURL = nullptr;
    QPushButton *btnGo = nullptr;
    QToolButton *btnHelp = nullptr;
    QWidget *pnlStatusBar = nullptr;
    DragTextField *edtEntityName = nullptr;
    DragTextField *edtLastName = nullptr;
    DragTextField *edtFirstName = nullptr;
    DragTextField *edtPolNum = nullptr;
    DragTextField *edtAccntNum = nullptr;
    DragTextField *edtCarrierID = nullptr;
    DragTextField *edtCarrierPW = nullptr;

    QWidget *page() const { return m_view; }

    // A plain web address (no carrier data) in a new window; the route of
    // the browser helpers when carrier sites open inside the program.
    static bool openAddress(const QString &url, QWidget *parent = nullptr);

    // "GO": opens the address box's web page. An empty box says what is
    // missing and closes the window; an address that is not a web page
    // (http, https) is refused with a message. False when nothing opened.
    bool go();
    void helpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_view = nullptr;
    bool m_shown = false;
};

// The carrier site as the main program opens it: with the "Browser" setting
// "IE" in the carrier web window above, otherwise in the carrier web browser
// program (the password over its standard input).
class CarrierSiteOpener : public CarrierBrowserServices
{
public:
    explicit CarrierSiteOpener(QWidget *mainWindow = nullptr);
    ~CarrierSiteOpener() override;
    void setMainWindow(QWidget *mainWindow) { m_main = mainWindow; }
    ServiceResult openCarrierSite(const CarrierBrowserRequest &request) override;

private:
    QWidget *m_main = nullptr;
    std::unique_ptr<CarrierBrowserServices> m_program;
};

} // namespace zqx
