#pragma once
#include <QString>
#include <QStringList>

namespace zqx {

class BirthdayBox;

// What the account rules show in the main window and on the account screen:
// status-bar panels, navigator, captions, indicators, the birthday box. The
// main window and the account screen implement it; tests put a recording
// double in its place. Without a view the rules change only data.
class AccountView
{
public:
    enum class PanelColour { Black, Red };

    virtual ~AccountView() = default;

    // ---- the main window
    virtual bool mainWindowExists() const = 0;
    // Status-bar panel `panel` (0-based) shows `text` in that weight and colour.
    virtual void setStatusPanel(int panel, const QString &text, bool bold, PanelColour colour) = 0;
    // The navigator's first, prior, next, last, add, delete and refresh buttons.
    virtual void setNavigatorEnabled(bool enabled) = 0;
    // The save button dxNavBtnPost.
    virtual void setPostButton(bool enabled, const QString &caption) = 0;
    // The status bar's zoom in percent (100, 125, 150; 0 counts as 100).
    virtual int zoomPercent() const = 0;
    // Ribbon, side bar and shared style fonts at that size; the "Doc-Man"
    // button bold when the account has documents.
    virtual void setAccountFonts(int pointSize, bool documentsBold) = 0;
    // Check mark of the menu item mnuEnableQAWarnings1.
    virtual void setQAWarningsChecked(bool checked) = 0;
    virtual void playInformationSound() = 0;
    virtual void repaintMainWindow() = 0;
    // Object names of the policy screens open as MDI children ("frmAuto" ...).
    virtual QStringList openPolicyScreens() const = 0;
    virtual void setPolicyScreenCaption(const QString &screen, const QString &caption) = 0;
    // The receipt manager window, an open MDI child.
    virtual bool receiptManagerOpen() const = 0;
    virtual void closeReceiptManager() = 0;
    // The auto screen's two pending change-history flags.
    virtual void clearAutoChangeFlags() = 0;

    // ---- the account screen
    virtual bool accountScreenExists() const = 0;
    // It exists and is an open MDI child.
    virtual bool accountScreenOpen() const = 0;
    // Its task-grid filter and annual-premium panel.
    virtual void refreshTasksAndPremium() = 0;
    // Brings its comments into view (the hot-comments case).
    virtual void showComments() = 0;
    // Back to the page the user last chose.
    virtual void restoreChosenPage() = 0;
    // Total of active policies, focus on the edit box LZ.
    virtual void updateTotalActivePolicies() = 0;
    // The status box's colour for the current account.
    virtual void paintAccountStatus() = 0;
    // The birthday box; null when the screen has none.
    virtual BirthdayBox *birthdayBox() = 0;
    // The member photo's size panel pnlPhotoSize: `alert` gives a red panel
    // with bold white text, otherwise the parent's background, black text.
    virtual void setPhotoSizePanel(const QString &text, bool alert) = 0;
    // Only its text; the colours stay.
    virtual void setPhotoSizeText(const QString &text) = 0;
};

} // namespace zqx
