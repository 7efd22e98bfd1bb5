#pragma once
#include "shell/Preferences.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace zqx {
class DataModule;
}

namespace zqx::shell {

// "Preferences": the agency's settings (global mode) or the user's own
// (personal mode) on the pages of one tab control. Every change waits for
// OK; Cancel leaves everything as it was.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    PreferencesDialog(DataModule &dm, PreferencesMode mode, QWidget *parent = nullptr);

    PreferencesMode mode() const { return m_mode; }
    // The page captions shown in this mode, in order.
    QStringList pageCaptions() const;

    // The values the controls hold now.
    PreferenceValues values() const;
    // OK: writes the values, then the password change; the messages are
    // shown and the window closes either way.
    void OKBtnClick();
    // The birthday page's feedback for the present choices.
    void UpdateBirthdayFeedback();
    void setToday(const QDate &today) { m_today = today; }

    QTabWidget *pgOptions = nullptr;
    // Account User Defined
    std::array<QLineEdit *, 5> edUserChk{};
    std::array<QLineEdit *, 5> edUserTxt{};
    // ACORD Contact
    QListWidget *RzCkListContacts = nullptr;
    QLineEdit *edActivityLogDefault = nullptr;
    // Agency Info
    QLineEdit *edAgency = nullptr, *edFirst = nullptr, *edMiddle = nullptr, *edLast = nullptr, *edLicense = nullptr,
              *edStreet = nullptr, *edMailing = nullptr, *edCity = nullptr, *edState = nullptr, *edZip = nullptr,
              *edOfficeNum = nullptr, *edFaxNo = nullptr, *edCode = nullptr, *edtEmail = nullptr;
    // Background
    QRadioButton *rbWallpaper = nullptr, *rbSolidColor = nullptr;
    QListWidget *FileListBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QComboBox *lstColor1 = nullptr;
    // Birthday Reminders
    QCheckBox *chkShowBirthdayReminders = nullptr;
    QRadioButton *rbWeekly = nullptr, *rbMonthly = nullptr;
    QSpinBox *cxspnedLeadTime = nullptr;
    QComboBox *cboReminderDay = nullptr;
    QLabel *lblBirthdayFeedback = nullptr;
    // Calendar
    QRadioButton *rbZQXscheduler = nullptr, *rbOutlook = nullptr;
    QComboBox *cboRetentionPeriod = nullptr;
    QCheckBox *ckAutoEventDelete = nullptr;
    QRadioButton *rbDeleteMine = nullptr, *rbDeleteAll = nullptr;
    // carrier web browser, e-mail sender, map
    QRadioButton *rbChromium = nullptr, *rbInternetExplorer = nullptr;
    QRadioButton *rbEmailDefault = nullptr, *rbZQXeMail = nullptr;
    std::array<QRadioButton *, 3> rgMaps{};
    // Logon Password
    QLineEdit *pwOld = nullptr, *pwNew1 = nullptr, *pwNew2 = nullptr;
    QLabel *lblPasswordStrength = nullptr;
    // Pending Task Defaults
    QRadioButton *rbAlarmsMine = nullptr, *rbAlarmsAll = nullptr;
    QRadioButton *rbTasksForMe = nullptr, *rbTasksForOffice = nullptr;
    QComboBox *cboFutureTasks = nullptr;
    QCheckBox *chkPolMissingInfo = nullptr;
    QTableView *grdPolicyCaptions = nullptr;
    QRadioButton *rbZQXWP = nullptr, *rbWord = nullptr, *rbLetterhead = nullptr, *rbNoLetterhead = nullptr;
    QRadioButton *rbCalculateAutoPremium = nullptr, *rbNoCalculation = nullptr;
    QRadioButton *rbStatusAffects = nullptr, *rbStatusDoesNotAffect = nullptr;
    QComboBox *rgSelectIB_Chime = nullptr;
    QComboBox *rgAR_Recillation = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void buildPages();
    void load(const PreferenceValues &v);
    void addPage(const QString &caption, QWidget *page, bool global);
    void fillWallpapers(const QString &selected);

    DataModule &m_dm;
    PreferencesMode m_mode;
    QDate m_today;
    PreferenceValues m_loaded;
};

// The two menu items' command: checks the mode's right (global: bGlobalAdmin,
// personal: bLocalAdmin) and shows the window modally.
void ShowPreferences(DataModule &dm, PreferencesMode mode, QWidget *parent);

} // namespace zqx::shell
