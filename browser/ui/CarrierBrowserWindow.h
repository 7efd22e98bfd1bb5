#pragma once
#include "browser/CarrierBrowserServices.h"

#include "core/ui/DragTextField.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QPushButton;

namespace zqx::browser {


// The carrier web browser's one window: the banner, back, forward, reload,
// the address box, the loading indicator and help at the top; the page; the
// account's and the carrier login's data below it for dragging into the
// page. Links that ask for a new window or tab open nothing.
class CarrierBrowserWindow : public QWidget
{
    Q_OBJECT
public:
    // `defaultPage` is opened when the request has no address.
    CarrierBrowserWindow(const CarrierBrowserRequest &request, const QString &defaultPage, bool defaultIsLocal,
                         QWidget *parent = nullptr);
    ~CarrierBrowserWindow() override;

    // Whether a web engine is built in; without one the window shows the
    // data fields and says why there is no page.
    static bool hasWebEngine();

    QLabel *lblBanner = nullptr;
    QToolButton *btnGoBack = nullptr;
    QToolButton *btnGoForward = nullptr;
    QToolButton *btnReload = nullptr;
    QLineEdit *edtCarrierURL = nullptr;
    QLabel *lblLoading = nullptr;
    QToolButton *btnHelp = nullptr;
    DragTextField *edtEntityName = nullptr;
    DragTextField *edtLastName = nullptr;
    DragTextField *edtFirstName = nullptr;
    DragTextField *edtPolNum = nullptr;
    DragTextField *edtAccntNum = nullptr;
    DragTextField *edtCarrierID = nullptr;
    DragTextField *edtCarrierPW = nullptr;
    QToolButton *btnBottomHelp = nullptr;

    // The address the page was first asked to open.
    QString firstAddress() const { return m_firstAddress; }
    // The page (a QWebEngineView), or a placeholder label without an engine.
    QWidget *browserArea() const { return m_view; }
    // How often the page was asked to reload (F5 or the button).
    int reloadCount() const { return m_reloads; }

    // The saved placement restored, kept inside the desktop.
    void restorePlacement();
    void savePlacement() const;

    void navigateTo(const QString &typed);
    void reload();
    void btnHelpClick();
    void btnBottomHelpClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void loadingChanged(bool loading);
    void loadFinished();

    QWidget *m_view = nullptr;
    QString m_firstAddress;
    bool m_started = false;
    int m_reloads = 0;
};

} // namespace zqx::browser
