/*
 * Stands in for the main window, the account screen and the birthday box while tests drive the
 * account rules. A test sets the "what exists" fields before acting, and each query override
 * answers from them. Each display override stores what the rules showed in the "what was shown"
 * fields. Calls that leave nothing else to inspect append their name to calls, so a test can check
 * that they happened. birthdayBox returns the object itself, so birthday lines land in the same
 * record.
 */
#pragma once
#include "accounts/AccountView.h"
#include "core/data/BirthdayBox.h"

#include <QMap>
#include <QStringList>

namespace zqx::test {

// The main window and account screen as a test sets them up: which windows
// exist, and a record of everything the rules showed in them.
class RecordingAccountView : public AccountView, public BirthdayBox
{
public:
    // The last text and style one status panel was given. The defaults mean plain black text for a
    // panel the rules never set.
    struct Panel
    {
        QString text;
        bool bold = false;
        PanelColour colour = PanelColour::Black;
    };

    // What exists.
    bool mainWindow = true;
    bool accountScreen = true;
    // Counts only while accountScreen is also true; accountScreenOpen combines the two.
    bool accountScreenIsOpen = true;
    bool receiptManager = false;
    int zoom = 100;
    // Returned as the open policy screens; captions then keys what the rules set by these same
    // names.
    QStringList policyScreens;

    // What was shown.
    QMap<int, Panel> panels;
    // Names of the calls that show nothing else, appended in call order and never cleared here, so
    // repeated calls show up more than once.
    QStringList calls;
    QMap<QString, QString> captions;
    bool navigatorEnabled = false;
    bool postButtonEnabled = false;
    QString postButtonCaption;
    int fontSize = 0;
    bool documentsBold = false;
    // Stays -1 until setQAWarningsChecked runs, then holds 1 or 0, so a test can tell "unchecked"
    // from "never touched".
    int qaCheck = -1;
    QString photoText;
    bool photoAlert = false;
    QStringList birthdays;

    bool mainWindowExists() const override { return mainWindow; }
    void setStatusPanel(int panel, const QString &text, bool bold, PanelColour colour) override
    {
        // A later call for the same panel replaces text, bold and colour together.
        panels[panel] = {text, bold, colour};
    }
    void setNavigatorEnabled(bool enabled) override
    {
        navigatorEnabled = enabled;
        calls << QStringLiteral("navigator");
    }
    void setPostButton(bool enabled, const QString &caption) override
    {
        postButtonEnabled = enabled;
        postButtonCaption = caption;
    }
    int zoomPercent() const override { return zoom; }
    void setAccountFonts(int pointSize, bool bold) override
    {
        fontSize = pointSize;
        documentsBold = bold;
    }
    void setQAWarningsChecked(bool checked) override { qaCheck = checked ? 1 : 0; }
    void playInformationSound() override { calls << QStringLiteral("sound"); }
    void repaintMainWindow() override { calls << QStringLiteral("repaint"); }
    QStringList openPolicyScreens() const override { return policyScreens; }
    void setPolicyScreenCaption(const QString &screen, const QString &caption) override { captions[screen] = caption; }
    bool receiptManagerOpen() const override { return receiptManager; }
    void closeReceiptManager() override
    {
        // Clearing the flag makes receiptManagerOpen answer false afterwards, as the rules would
        // see once the window is gone.
        receiptManager = false;
        calls << QStringLiteral("closeReceiptManager");
    }
    void clearAutoChangeFlags() override { calls << QStringLiteral("clearAutoChangeFlags"); }
    bool accountScreenExists() const override { return accountScreen; }
    // Clearing accountScreen alone makes both this and accountScreenExists false.
    bool accountScreenOpen() const override { return accountScreen && accountScreenIsOpen; }
    void refreshTasksAndPremium() override { calls << QStringLiteral("refreshTasksAndPremium"); }
    void showComments() override { calls << QStringLiteral("showComments"); }
    void restoreChosenPage() override { calls << QStringLiteral("restoreChosenPage"); }
    void updateTotalActivePolicies() override { calls << QStringLiteral("updateTotalActivePolicies"); }
    void paintAccountStatus() override { calls << QStringLiteral("paintAccountStatus"); }
    // Returning this sends the birthday box calls to showNoMembers and showBirthdays below.
    BirthdayBox *birthdayBox() override { return this; }
    void setPhotoSizePanel(const QString &text, bool alert) override
    {
        photoText = text;
        photoAlert = alert;
    }
    // Unlike setPhotoSizePanel, this keeps photoAlert at its last value.
    void setPhotoSizeText(const QString &text) override { photoText = text; }

    // No members leaves birthdays empty, the same record as a list with no lines.
    void showNoMembers() override { birthdays.clear(); }
    void showBirthdays(const QStringList &lines) override { birthdays = lines; }
};

} // namespace zqx::test
