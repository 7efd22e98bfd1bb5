#pragma once
#include "accounts/PolicySummaryRules.h"

#include <QWidget>

class QLabel;
class QMenu;
class QSqlDatabase;
class QStatusBar;
class QTableView;
class QToolButton;

namespace zqx {
class DatasetModel;
class DataModule;
namespace shell {
class ScreenOpener;
}

namespace accounts {

// The "Policy Summary" tab of the account screen: the grid over the data
// module's qPolSum, coloured by PolSumCellStyleFor, with its pop-up menu. A
// double click opens the line's policy screen on that policy through the
// screen opener; Ctrl with a click opens the carrier's site.
class PolicySummaryGrid : public QWidget
{
    Q_OBJECT
public:
    PolicySummaryGrid(DataModule &dm, shell::ScreenOpener *opener, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    DatasetModel *model() const { return m_model; }
    QMenu *popupMenu() const { return m_popup; }
    // A cell's text as the grid shows it (the money columns formatted).
    QString shownText(int row, int column) const;

    // The actions of the pop-up menu, on the grid's current row.
    void mnuViewPolicyDetailsClick();
    void mnuCarrierLoginClick();
    void mnuCopyPolicyNumberClick();
    void WebAccess1Click();
    void btnPolSumHelpClick();
    void mnuPolSumInfoClick();

    // The help key and the grid description, as shown.
    static QString HelpKeyText();
    static QString GridInfoText();

    // How a carrier's site is opened; the desktop's browser by default.
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

private:
    QString currentText(const char *field) const;
    void doubleClicked();

    DataModule &m_dm;
    shell::ScreenOpener *m_opener;
    QTableView *m_view = nullptr;
    DatasetModel *m_model = nullptr;
    QMenu *m_popup = nullptr;
    QLabel *m_emptyText = nullptr;
    UrlOpener m_urlOpener;
};

// Rebuilds the main window's carrier web-site menus ("mnuWebs" and "mnuURLs")
// from the carrier list: one item per carrier, its web address as the hint;
// a click opens the trimmed address with `open`, the desktop's browser by
// default, until the carrier web browser is built. The entry without an
// address opens nothing.
void GetWebAddressList(QMenu *webs, QMenu *urls, const QSqlDatabase &connection, const UrlOpener &open = {});

} // namespace accounts
} // namespace zqx
