/*
 * Builds a tabbed preferences dialog for one of two modes, Global or Personal. Every page is
 * created, and addPage shows only the pages that belong to the chosen mode. Preference values are
 * read once in the constructor, copied into the widgets by load, and collected again by values(),
 * which starts from that copy so that settings without a visible widget keep their stored values.
 * OK saves all values and posts any open policy-caption edits. In Personal mode it then also tries
 * a password change. ShowPreferences checks the admin right for the mode first and cancels pending
 * caption edits when the dialog is not accepted.
 */
#include "shell/ui/PreferencesDialog.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/PasswordStrength.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "shell/ui/MainWindow.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace zqx::shell {

namespace {

QRadioButton *radio(const char *name, const QString &caption, QWidget *parent)
{
    // Creates a radio button with an object name that can be found later by name.
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QLineEdit *edit(const char *name, QWidget *parent, int maxLength = 0)
{
    // A maxLength of 0 or less leaves the line edit's default length limit in place.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// A group box of exclusive radio buttons, one a line.
QGroupBox *choiceGroup(const QString &title, std::initializer_list<QRadioButton *> buttons, QWidget *parent)
{
    // The QButtonGroup is owned by the box, so the buttons are exclusive only within this box.
    // Each button is reparented into the box, whichever parent it was created with.
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (QRadioButton *b : buttons) {
        b->setParent(box);
        column->addWidget(b);
        group->addButton(b);
    }
    return box;
}

QWidget *page(QWidget *parent, QLayout *&layout)
{
    // Returns a page widget and hands its vertical layout back through layout. Callers later cast
    // that layout back to QVBoxLayout, which is valid because it is always created here.
    auto *w = new QWidget(parent);
    auto *column = new QVBoxLayout(w);
    layout = column;
    return w;
}

// One colour choice. The name is shown in the combo box, and the value is stored as the item's
// data.
struct ColourChoice
{
    const char *name;
    int value; // classic colour value: blue in the high byte
};
// The stored background colour is matched against these values in load. An unknown value selects
// the first entry.
constexpr ColourChoice Colours[] = {{"Sky Blue", 15780518}, {"Cream", 15793151}, {"Money Green", 12639424},
                                    {"Silver", 12632256},  {"White", 16777215}, {"Aqua", 16776960},
                                    {"Teal", 8421376},     {"Navy", 8388608}};

// Day counts offered for keeping calendar events. Each item's data holds its count, which load
// matches against the stored retention.
constexpr int Retentions[] = {1, 2, 3, 4, 5, 6, 7, 14, 30, 60, 90, 180, 365};

} // namespace

// m_today is read once here. Both the birthday feedback and SavePreferences use that same date,
// even if the dialog stays open past midnight.
PreferencesDialog::PreferencesDialog(DataModule &dm, PreferencesMode mode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_mode(mode)
    , m_today(QDate::currentDate())
{
    setObjectName(QStringLiteral("dlgPrefer"));
    setWindowTitle(QStringLiteral("Preferences"));
    auto *column = new QVBoxLayout(this);
    pgOptions = new QTabWidget(this);
    pgOptions->setObjectName(QStringLiteral("pgOptions"));
    pgOptions->setUsesScrollButtons(true);
    column->addWidget(pgOptions, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    column->addLayout(buttons);
    // OKBtnClick saves while the widgets are still alive, and accept then closes the dialog.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    buildPages();
    // If loading fails, the error is shown and load still runs with m_loaded as it stood before
    // the call.
    try {
        m_loaded = LoadPreferences(m_dm.IBCConnection1);
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The pages must exist before load fills them, which is why buildPages runs first.
    load(m_loaded);
    pgOptions->setCurrentIndex(0);
    resize(640, 440);
}

void PreferencesDialog::addPage(const QString &caption, QWidget *page, bool global)
{
    // "Policy Missing Info Warning" belongs to both sets.
    const bool both = caption == QLatin1String("Policy Missing Info Warning");
    // A page whose global flag matches the mode becomes a tab. For example, Agency Info (global)
    // is hidden in Personal mode. Hidden pages stay children of the dialog, so their widgets are
    // still loaded and read back by values().
    if (both || global == (m_mode == PreferencesMode::Global))
        pgOptions->addTab(page, caption);
    else
        page->hide();
}

// Returns the captions of the tabs that were actually added, in tab order.
QStringList PreferencesDialog::pageCaptions() const
{
    QStringList captions;
    for (int i = 0; i < pgOptions->count(); ++i)
        captions << pgOptions->tabText(i);
    return captions;
}

void PreferencesDialog::buildPages()
{
    // Each page() call points l at that page's own layout.
    QLayout *l = nullptr;
    // Account Status: kept as an explanation only; nothing reads the box.
    QWidget *status = page(this, l);
    auto *statusBox = new QCheckBox(QStringLiteral("Check for Automatic Account Status. Uncheck it to do it manually."), status);
    statusBox->setObjectName(QStringLiteral("cbxSetAccountStatus"));
    l->addWidget(statusBox);
    l->addWidget(new QLabel(QStringLiteral("An account is Active while it has an active policy, Inactive when all its "
                                           "policies are inactive, and a Prospect until it has one."), status));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Account Status"), status, true);

    auto *captions = new QWidget(this);
    auto *grid = new QFormLayout(captions);
    // Five check-box captions and five text-field captions. Object names run from 0 to 4 while the
    // labels run from 1 to 5.
    for (int i = 0; i < 5; ++i) {
        edUserChk[i] = edit("", captions, 24);
        edUserChk[i]->setObjectName(QStringLiteral("edUserChk%1").arg(i));
        grid->addRow(QStringLiteral("Check Box %1:").arg(i + 1), edUserChk[i]);
    }
    for (int i = 0; i < 5; ++i) {
        edUserTxt[i] = edit("", captions, 24);
        edUserTxt[i]->setObjectName(QStringLiteral("edUserTxt%1").arg(i));
        grid->addRow(QStringLiteral("Text Field %1:").arg(i + 1), edUserTxt[i]);
    }
    addPage(QStringLiteral("Account User Defined"), captions, true);

    QWidget *contact = page(this, l);
    RzCkListContacts = new QListWidget(contact);
    RzCkListContacts->setObjectName(QStringLiteral("RzCkListContacts"));
    l->addWidget(new QLabel(QStringLiteral("The contact named on ACORD forms:"), contact));
    l->addWidget(RzCkListContacts);
    // One item checked at a time.
    connect(RzCkListContacts, &QListWidget::itemChanged, this, [this](QListWidgetItem *changed) {
        // Unchecking an item never touches the others, so all items can end up unchecked.
        if (changed->checkState() != Qt::Checked)
            return;
        // Blocking signals keeps the unchecking below from calling this handler again for every
        // item.
        const QSignalBlocker block(RzCkListContacts);
        for (int i = 0; i < RzCkListContacts->count(); ++i)
            if (RzCkListContacts->item(i) != changed)
                RzCkListContacts->item(i)->setCheckState(Qt::Unchecked);
    });
    addPage(QStringLiteral("ACORD Contact"), contact, false);

    QWidget *logDefault = page(this, l);
    edActivityLogDefault = edit("edActivityLogDefault", logDefault, 50);
    l->addWidget(new QLabel(QStringLiteral("The event a new activity log entry starts with:"), logDefault));
    l->addWidget(edActivityLogDefault);
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Activity Log Default"), logDefault, false);

    auto *agency = new QWidget(this);
    auto *form = new QFormLayout(agency);
    edAgency = edit("edAgency", agency);
    edFirst = edit("edFirst", agency);
    edMiddle = edit("edMiddle", agency);
    edLast = edit("edLast", agency);
    auto *names = new QHBoxLayout;
    names->addWidget(edFirst);
    names->addWidget(edMiddle);
    names->addWidget(edLast);
    form->addRow(QStringLiteral("Agency:"), edAgency);
    form->addRow(QStringLiteral("Principal (first, middle, last):"), names);
    edLicense = edit("edLicense", agency);
    edStreet = edit("edStreet", agency);
    edMailing = edit("edMailing", agency);
    edCity = edit("edCity", agency);
    edState = edit("edState", agency, 2);
    // textEdited fires only for typing, so the setText call here cannot fire it again. For
    // example, typing "tx" shows "TX".
    connect(edState, &QLineEdit::textEdited, edState, [this](const QString &t) { edState->setText(t.toUpper()); });
    edZip = edit("edZip", agency);
    edOfficeNum = edit("edOfficeNum", agency);
    edFaxNo = edit("edFaxNo", agency);
    edCode = edit("edCode", agency);
    edtEmail = edit("edtEmail", agency);
    form->addRow(QStringLiteral("License #"), edLicense);
    form->addRow(QStringLiteral("Street:"), edStreet);
    form->addRow(QStringLiteral("PO/Mailing"), edMailing);
    auto *csz = new QHBoxLayout;
    csz->addWidget(edCity, 3);
    csz->addWidget(new QLabel(QStringLiteral("ST"), agency));
    csz->addWidget(edState, 1);
    csz->addWidget(new QLabel(QStringLiteral("Zip"), agency));
    csz->addWidget(edZip, 2);
    form->addRow(QStringLiteral("City"), csz);
    form->addRow(QStringLiteral("OfficePhone"), edOfficeNum);
    form->addRow(QStringLiteral("FAX"), edFaxNo);
    form->addRow(QStringLiteral("Code:"), edCode);
    form->addRow(QStringLiteral("Email:"), edtEmail);
    addPage(QStringLiteral("Agency Info"), agency, true);

    QWidget *background = page(this, l);
    rbWallpaper = radio("rbWallpaper", QStringLiteral("Wallpaper"), background);
    rbSolidColor = radio("rbSolidColor", QStringLiteral("Solid Color"), background);
    l->addWidget(choiceGroup(QStringLiteral("Background"), {rbWallpaper, rbSolidColor}, background));
    auto *pictures = new QHBoxLayout;
    FileListBox1 = new QListWidget(background);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    Image1 = new QLabel(background);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(200, 130);
    Image1->setScaledContents(true);
    pictures->addWidget(FileListBox1);
    pictures->addWidget(Image1);
    static_cast<QVBoxLayout *>(l)->addLayout(pictures);
    lstColor1 = new QComboBox(background);
    lstColor1->setObjectName(QStringLiteral("lstColor1"));
    for (const ColourChoice &c : Colours)
        lstColor1->addItem(QString::fromLatin1(c.name), c.value);
    l->addWidget(lstColor1);
    connect(FileListBox1, &QListWidget::currentTextChanged, this, [this](const QString &name) {
        // Previews the picture from the Background folder. A file that cannot be read shows an
        // empty picture.
        Image1->setPixmap(QPixmap(QDir(paths::programDir()).filePath(QStringLiteral("Background/") + name)));
    });
    // Only rbWallpaper's toggled signal is connected. The two buttons are exclusive, so a click on
    // either one toggles rbWallpaper.
    auto styleChanged = [this] {
        FileListBox1->setEnabled(rbWallpaper->isChecked());
        Image1->setVisible(rbWallpaper->isChecked());
        lstColor1->setEnabled(rbSolidColor->isChecked());
    };
    connect(rbWallpaper, &QRadioButton::toggled, this, styleChanged);
    addPage(QStringLiteral("Background"), background, false);

    QWidget *birthdays = page(this, l);
    chkShowBirthdayReminders = new QCheckBox(QStringLiteral("Show Birthday Remnders"), birthdays);
    chkShowBirthdayReminders->setObjectName(QStringLiteral("chkShowBirthdayReminders"));
    l->addWidget(chkShowBirthdayReminders);
    rbWeekly = radio("rbWeekly", QStringLiteral("Weekly"), birthdays);
    rbMonthly = radio("rbMonthly", QStringLiteral("Monthly"), birthdays);
    l->addWidget(choiceGroup(QStringLiteral("Frequency"), {rbWeekly, rbMonthly}, birthdays));
    auto *lead = new QHBoxLayout;
    cxspnedLeadTime = new QSpinBox(birthdays);
    cxspnedLeadTime->setObjectName(QStringLiteral("cxspnedLeadTime"));
    // The lead time ranges from 0 to 30 days before the first birthday.
    cxspnedLeadTime->setRange(0, 30);
    lead->addWidget(cxspnedLeadTime);
    lead->addWidget(new QLabel(QStringLiteral("Days before 1st birthday."), birthdays));
    cboReminderDay = new QComboBox(birthdays);
    cboReminderDay->setObjectName(QStringLiteral("cboReminderDay"));
    cboReminderDay->addItems({QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                              QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                              QStringLiteral("Saturday")});
    lead->addWidget(cboReminderDay);
    static_cast<QVBoxLayout *>(l)->addLayout(lead);
    lblBirthdayFeedback = new QLabel(birthdays);
    lblBirthdayFeedback->setObjectName(QStringLiteral("lblBirthdayFeedback"));
    l->addWidget(lblBirthdayFeedback);
    static_cast<QVBoxLayout *>(l)->addStretch();
    // Both sources are cast back to QAbstractButton for the toggled signal. rbMonthly needs no
    // connection of its own because rbWeekly toggles whenever it changes.
    for (QObject *o : {static_cast<QObject *>(rbWeekly), static_cast<QObject *>(chkShowBirthdayReminders)})
        connect(qobject_cast<QAbstractButton *>(o), &QAbstractButton::toggled, this, &PreferencesDialog::UpdateBirthdayFeedback);
    connect(cxspnedLeadTime, &QSpinBox::valueChanged, this, &PreferencesDialog::UpdateBirthdayFeedback);
    connect(cboReminderDay, &QComboBox::currentIndexChanged, this, &PreferencesDialog::UpdateBirthdayFeedback);
    addPage(QStringLiteral("Birthday Reminders"), birthdays, false);

    QWidget *calendar = page(this, l);
    rbZQXscheduler = radio("rbZQXscheduler", QStringLiteral("ZQX Calendar"), calendar);
    rbOutlook = radio("rbOutlook", QStringLiteral("MS Outlook Calendar"), calendar);
    rbOutlook->setEnabled(false); // the desktop mail client's calendar is not reachable here
    l->addWidget(choiceGroup(QStringLiteral("Calendar"), {rbZQXscheduler, rbOutlook}, calendar));
    auto *retention = new QHBoxLayout;
    cboRetentionPeriod = new QComboBox(calendar);
    cboRetentionPeriod->setObjectName(QStringLiteral("cboRetentionPeriod"));
    // The text shows the day count and the data holds it as an int.
    for (int days : Retentions)
        cboRetentionPeriod->addItem(QString::number(days), days);
    retention->addWidget(new QLabel(QStringLiteral("Keep events for"), calendar));
    retention->addWidget(cboRetentionPeriod);
    retention->addWidget(new QLabel(QStringLiteral("days."), calendar));
    retention->addStretch();
    static_cast<QVBoxLayout *>(l)->addLayout(retention);
    ckAutoEventDelete = new QCheckBox(QStringLiteral("Delete older events automatically"), calendar);
    ckAutoEventDelete->setObjectName(QStringLiteral("ckAutoEventDelete"));
    l->addWidget(ckAutoEventDelete);
    // The caption names the current user's producer name.
    rbDeleteMine = radio("rbDeleteMine", QStringLiteral("Events for %1 only.").arg(grUser.ProducerName), calendar);
    rbDeleteAll = radio("rbDeleteAll", QStringLiteral("Events of all users"), calendar);
    l->addWidget(choiceGroup(QString(), {rbDeleteMine, rbDeleteAll}, calendar));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Calendar"), calendar, true);

    QWidget *browser = page(this, l);
    rbChromium = radio("rbChromium", QStringLiteral("ZQX carrier web browser (recommended)"), browser);
    rbInternetExplorer = radio("rbInternetExplorer", QStringLiteral("The carrier web window inside ZQX"), browser);
    l->addWidget(choiceGroup(QStringLiteral("Carrier web sites open in"), {rbChromium, rbInternetExplorer}, browser));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Carrier Web Browser"), browser, false);

    QWidget *mail = page(this, l);
    rbEmailDefault = radio("rbEmailDefault", QStringLiteral("Default"), mail);
    rbZQXeMail = radio("rbZQXeMail", QStringLiteral("ZQX eMail"), mail);
    l->addWidget(choiceGroup(QStringLiteral("Send e-mail with"), {rbEmailDefault, rbZQXeMail}, mail));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("eMail Sender"), mail, false);

    QWidget *maps = page(this, l);
    rgMaps[0] = radio("rgMaps0", QStringLiteral("Google Maps\u00AE"), maps);
    rgMaps[1] = radio("rgMaps1", QStringLiteral("MapQuest Maps\u00AE"), maps);
    rgMaps[2] = radio("rgMaps2", QStringLiteral("Bing Maps\u00AE"), maps);
    l->addWidget(choiceGroup(QStringLiteral("Maps"), {rgMaps[0], rgMaps[1], rgMaps[2]}, maps));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Internet Map Provider"), maps, false);

    auto *password = new QWidget(this);
    auto *pwForm = new QFormLayout(password);
    pwOld = edit("pwOld", password);
    pwNew1 = edit("pwNew1", password);
    pwNew2 = edit("pwNew2", password);
    for (QLineEdit *e : {pwOld, pwNew1, pwNew2})
        e->setEchoMode(QLineEdit::Password);
    lblPasswordStrength = new QLabel(password);
    lblPasswordStrength->setObjectName(QStringLiteral("lblPasswordStrength"));
    connect(pwNew1, &QLineEdit::textChanged, this, [this](const QString &text) {
        QString rating;
        PasswordStrength(text, rating);
        lblPasswordStrength->setText(rating);
    });
    auto *show = new QCheckBox(QStringLiteral("Show the new password"), password);
    show->setObjectName(QStringLiteral("spbtnShowNewPW1"));
    connect(show, &QCheckBox::toggled, this, [this](bool on) {
        pwNew1->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
        pwNew2->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    pwForm->addRow(QStringLiteral("Current password:"), pwOld);
    pwForm->addRow(QStringLiteral("New password:"), pwNew1);
    pwForm->addRow(QStringLiteral("Confirm new password:"), pwNew2);
    pwForm->addRow(QString(), show);
    pwForm->addRow(QStringLiteral("Strength:"), lblPasswordStrength);
    addPage(QStringLiteral("Logon Password"), password, false);

    QWidget *tasks = page(this, l);
    rbAlarmsMine = radio("rbAlarmsMine", QStringLiteral("My Tasks Only (recommended)"), tasks);
    rbAlarmsAll = radio("rbAlarmsAll", QStringLiteral("All Tasks"), tasks);
    l->addWidget(choiceGroup(QStringLiteral("Reminders"), {rbAlarmsMine, rbAlarmsAll}, tasks));
    rbTasksForMe = radio("rbTasksForMe", grUser.ProducerName, tasks);
    rbTasksForOffice = radio("rbTasksForOffice", QStringLiteral("Entire Office"), tasks);
    l->addWidget(choiceGroup(QStringLiteral("Tasks for"), {rbTasksForMe, rbTasksForOffice}, tasks));
    cboFutureTasks = new QComboBox(tasks);
    cboFutureTasks->setObjectName(QStringLiteral("cboFutureTasks"));
    cboFutureTasks->addItems({QStringLiteral("Due Today"), QStringLiteral("Due within the next week"),
                              QStringLiteral("Due within the next 2 weeks"), QStringLiteral("Due within the next 3 weeks"),
                              QStringLiteral("Due within the next month"), QStringLiteral("Due within the next 2 months"),
                              QStringLiteral("Due within the next 3 months"), QStringLiteral("Due within the next 6 months"),
                              QStringLiteral("Due within the next 9 months"), QStringLiteral("Due within the next year"),
                              QStringLiteral("Due within the next 2 years"), QStringLiteral("Due anytime")});
    l->addWidget(cboFutureTasks);
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Pending Task Defaults"), tasks, false);

    QWidget *missing = page(this, l);
    chkPolMissingInfo = new QCheckBox(QStringLiteral("Do not show missing information warning on policy screens"), missing);
    chkPolMissingInfo->setObjectName(QStringLiteral("chkPolMissingInfo"));
    l->addWidget(chkPolMissingInfo);
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Policy Missing Info Warning"), missing, true);

    QWidget *policyCaptions = page(this, l);
    grdPolicyCaptions = new QTableView(policyCaptions);
    grdPolicyCaptions->setObjectName(QStringLiteral("grdPolicyCaptions"));
    l->addWidget(grdPolicyCaptions);
    addPage(QStringLiteral("Policy User Defined"), policyCaptions, true);
    // The caption grid gets a model only in Global mode and only when the captions dataset exists,
    // opening it when needed. A failure leaves the grid empty. The page is still added, but in
    // Personal mode it is hidden because it is a global page.
    if (m_mode == PreferencesMode::Global && m_dm.qPolUD) {
        try {
            if (!m_dm.qPolUD->isActive())
                m_dm.qPolUD->open();
            grdPolicyCaptions->setModel(new DatasetModel(*m_dm.qPolUD, grdPolicyCaptions));
            grdPolicyCaptions->horizontalHeader()->setStretchLastSection(true);
        } catch (const std::exception &) {
        }
    }

    QWidget *wp = page(this, l);
    rbZQXWP = radio("rbZQXWP", QStringLiteral("ZQX Word Processor"), wp);
    rbWord = radio("rbWord", QStringLiteral("Default Word Processor"), wp);
    l->addWidget(choiceGroup(QStringLiteral("Word processor"), {rbZQXWP, rbWord}, wp));
    rbLetterhead = radio("rbLetterhead", QStringLiteral("Letterhead"), wp);
    rbNoLetterhead = radio("rbNoLetterhead", QStringLiteral("No Letterhead"), wp);
    l->addWidget(choiceGroup(QStringLiteral("Letter style"), {rbLetterhead, rbNoLetterhead}, wp));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Word Processor"), wp, false);

    QWidget *calc = page(this, l);
    rbCalculateAutoPremium = radio("rbCalculateAutoPremium", QStringLiteral("Add the vehicles' premiums up to the policy premium"), calc);
    rbNoCalculation = radio("rbNoCalculation", QStringLiteral("Enter the policy premium by hand"), calc);
    l->addWidget(choiceGroup(QString(), {rbCalculateAutoPremium, rbNoCalculation}, calc));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Policy Premium Calc. (Auto Policies)"), calc, true);

    QWidget *vsStatus = page(this, l);
    rbStatusAffects = radio("rbStatusAffects", QStringLiteral("A policy's status changes its premium in the totals"), vsStatus);
    rbStatusDoesNotAffect = radio("rbStatusDoesNotAffect", QStringLiteral("The status does not change the premium"), vsStatus);
    l->addWidget(choiceGroup(QString(), {rbStatusAffects, rbStatusDoesNotAffect}, vsStatus));
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Policy premium vs Status"), vsStatus, true);

    QWidget *chime = page(this, l);
    rgSelectIB_Chime = new QComboBox(chime);
    rgSelectIB_Chime->setObjectName(QStringLiteral("rgSelectIB_Chime"));
    rgSelectIB_Chime->addItems(ChimeChoices());
    l->addWidget(new QLabel(QStringLiteral("The sound of a new notice:"), chime));
    l->addWidget(rgSelectIB_Chime);
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("Info Bar Chime"), chime, false);

    QWidget *ar = page(this, l);
    rgAR_Recillation = new QComboBox(ar);
    rgAR_Recillation->setObjectName(QStringLiteral("rgAR_Recillation"));
    rgAR_Recillation->addItems({QStringLiteral("Six Current Months"), QStringLiteral("12 Current Months"),
                                QStringLiteral("18 Current Months"), QStringLiteral("24 Current Months"),
                                QStringLiteral("30 Current Months"), QStringLiteral("36 Current Months")});
    l->addWidget(rgAR_Recillation);
    static_cast<QVBoxLayout *>(l)->addStretch();
    addPage(QStringLiteral("A.R. Reconciliation"), ar, true);
}

// Lists the ZQXPIC pictures in the Background folder, sorted by name, in both letter cases. The
// stored selection is matched by file name only, so "C:/App/Background/ZQXPIC2.JPG" selects
// "ZQXPIC2.JPG". With no match, no item is current and values() keeps the stored path.
void PreferencesDialog::fillWallpapers(const QString &selected)
{
    FileListBox1->clear();
    const QDir dir(QDir(paths::programDir()).filePath(QStringLiteral("Background")));
    const QStringList files = dir.entryList({QStringLiteral("ZQXPIC*.BMP"), QStringLiteral("ZQXPIC*.JPG"),
                                             QStringLiteral("ZQXPIC*.bmp"), QStringLiteral("ZQXPIC*.jpg")},
                                            QDir::Files, QDir::Name);
    FileListBox1->addItems(files);
    const QList<QListWidgetItem *> found = FileListBox1->findItems(QFileInfo(selected).fileName(), Qt::MatchExactly);
    if (!found.isEmpty())
        FileListBox1->setCurrentItem(found.first());
}

void PreferencesDialog::load(const PreferenceValues &v)
{
    for (int i = 0; i < 5; ++i) {
        edUserChk[i]->setText(v.checkCaptions[i]);
        edUserTxt[i]->setText(v.textCaptions[i]);
    }
    // The contact list is the agency name followed by every producer name. An error reading
    // producers leaves only the entries read so far.
    QStringList contacts{v.agency.Agency};
    if (Dataset *users = m_dm.qProducers) {
        try {
            if (!users->isActive())
                users->open();
            for (users->first(); !users->eof(); users->next())
                contacts << users->field(QStringLiteral("PRODUCERNAME")).asString();
        } catch (const std::exception &) {
        }
    }
    // indexOf returns -1 when the stored contact is missing, and std::max turns that into 0, so
    // the agency entry is checked. For ["Agency", "Ann", "Bob"] with "Bob" stored, index 2 is
    // checked.
    int checked = std::max(0, int(contacts.indexOf(v.acordContact)));
    for (int i = 0; i < contacts.size(); ++i) {
        auto *item = new QListWidgetItem(contacts.at(i), RzCkListContacts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(i == checked ? Qt::Checked : Qt::Unchecked);
    }
    edActivityLogDefault->setText(v.activityLogDefault);
    edAgency->setText(v.agency.Agency);
    edFirst->setText(v.agency.FirstName);
    edMiddle->setText(v.agency.MiddleName);
    edLast->setText(v.agency.LastName);
    edLicense->setText(v.agency.License);
    edStreet->setText(v.agency.Street);
    edMailing->setText(v.agency.Mailing);
    edCity->setText(v.agency.City);
    edState->setText(v.agency.State);
    edZip->setText(v.agency.Zip);
    edOfficeNum->setText(v.agency.Phone);
    edFaxNo->setText(v.agency.Fax);
    edCode->setText(v.agency.Code);
    edtEmail->setText(v.agency.Email);
    // The wallpaper list is filled before the style button is chosen.
    fillWallpapers(v.background);
    (v.backgroundStyle == 1 ? rbSolidColor : rbWallpaper)->setChecked(true);
    // findData compares against the Colours values. When none matches, the first entry is used.
    const int colour = lstColor1->findData(v.backgroundColor);
    lstColor1->setCurrentIndex(colour >= 0 ? colour : 0);
    chkShowBirthdayReminders->setChecked(v.birthdayReminders);
    (v.birthdayFrequency ? rbMonthly : rbWeekly)->setChecked(true);
    cxspnedLeadTime->setValue(v.birthdayLeadTime);
    // Indices 0 to 6 map to Sunday through Saturday. Out-of-range values are clamped to the
    // nearest end.
    cboReminderDay->setCurrentIndex(std::clamp(v.birthdayDay, 0, 6));
    (v.builtInCalendar || rbOutlook->isEnabled() == false ? rbZQXscheduler : rbOutlook)->setChecked(true);
    const int retention = cboRetentionPeriod->findData(v.calendarRetention);
    // A retention that is not among the Retentions values falls back to the 14-day entry.
    cboRetentionPeriod->setCurrentIndex(retention >= 0 ? retention : cboRetentionPeriod->findData(14));
    ckAutoEventDelete->setChecked(v.calendarAutoDelete);
    (v.calendarDeleteAllUsers ? rbDeleteAll : rbDeleteMine)->setChecked(true);
    (v.browser == QLatin1String("IE") ? rbInternetExplorer : rbChromium)->setChecked(true);
    // In cloud mode the program's own mail is forced and the default-sender choice cannot be
    // picked.
    if (Session.CloudMode) {
        rbZQXeMail->setChecked(true);
        rbEmailDefault->setEnabled(false);
    } else {
        (v.emailSender == QLatin1String("ZQX") ? rbZQXeMail : rbEmailDefault)->setChecked(true);
    }
    // Indices outside 0 to 2 are clamped, so any stored value checks one of the three map choices.
    rgMaps[std::clamp(v.geolocator, 0, 2)]->setChecked(true);
    (v.alarms == 1 ? rbAlarmsAll : rbAlarmsMine)->setChecked(true);
    (v.tasksFor == 1 ? rbTasksForOffice : rbTasksForMe)->setChecked(true);
    // The list has 12 entries, which is why the clamp runs from 0 to 11.
    cboFutureTasks->setCurrentIndex(std::clamp(v.futureTasks, 0, 11));
    chkPolMissingInfo->setChecked(v.hideMissingInfoWarning);
    (v.wordProcessor == QLatin1String("ZQXWP") ? rbZQXWP : rbWord)->setChecked(true);
    (v.letterStyle == QLatin1String("letterhead") ? rbLetterhead : rbNoLetterhead)->setChecked(true);
    (v.autoVehiclePremiumCalc ? rbCalculateAutoPremium : rbNoCalculation)->setChecked(true);
    (v.statusChangesPremium ? rbStatusAffects : rbStatusDoesNotAffect)->setChecked(true);
    // The last entry is the default. Entries 0 to 8 are compared with the stored chime by file
    // name alone, ignoring case, and a later match overrides an earlier one. An empty stored chime
    // keeps the default.
    int chime = ChimeChoices().size() - 1;
    for (int i = 0; i < 9; ++i)
        if (!v.infoBarChime.isEmpty()
            && QFileInfo(v.infoBarChime).fileName().compare(QFileInfo(ChimeFile(i, QString())).fileName(),
                                                            Qt::CaseInsensitive) == 0)
            chime = i;
    rgSelectIB_Chime->setCurrentIndex(chime);
    // The six reconciliation periods take indices 0 to 5.
    rgAR_Recillation->setCurrentIndex(std::clamp(v.arReconciliation, 0, 5));
    // Refreshes the birthday label and the enabled states after all the widgets are set.
    UpdateBirthdayFeedback();
}

PreferenceValues PreferencesDialog::values() const
{
    // Starts from the loaded values, so fields that no widget shows are saved unchanged.
    PreferenceValues v = m_loaded;
    for (int i = 0; i < 5; ++i) {
        v.checkCaptions[i] = edUserChk[i]->text();
        v.textCaptions[i] = edUserTxt[i]->text();
    }
    // With no contact checked the stored one stays.
    for (int i = 0; i < RzCkListContacts->count(); ++i)
        if (RzCkListContacts->item(i)->checkState() == Qt::Checked)
            v.acordContact = RzCkListContacts->item(i)->text();
    v.activityLogDefault = edActivityLogDefault->text();
    v.agency.Agency = edAgency->text();
    v.agency.FirstName = edFirst->text();
    v.agency.MiddleName = edMiddle->text();
    v.agency.LastName = edLast->text();
    v.agency.License = edLicense->text();
    v.agency.Street = edStreet->text();
    v.agency.Mailing = edMailing->text();
    v.agency.City = edCity->text();
    v.agency.State = edState->text();
    v.agency.Zip = edZip->text();
    v.agency.Phone = edOfficeNum->text();
    v.agency.Fax = edFaxNo->text();
    v.agency.Code = edCode->text();
    v.agency.Email = edtEmail->text();
    // Only the solid-colour button stores 1; otherwise 0 is stored.
    v.backgroundStyle = rbSolidColor->isChecked() ? 1 : 0;
    // The background path is rebuilt from the program folder and the selected file name. With
    // nothing selected, the loaded path stays.
    if (FileListBox1->currentItem())
        v.background = QDir(QDir(paths::programDir()).filePath(QStringLiteral("Background")))
                           .filePath(FileListBox1->currentItem()->text());
    v.backgroundColor = lstColor1->currentData().toInt();
    v.birthdayReminders = chkShowBirthdayReminders->isChecked();
    v.birthdayFrequency = rbMonthly->isChecked() ? 1 : 0;
    v.birthdayLeadTime = cxspnedLeadTime->value();
    v.birthdayDay = cboReminderDay->currentIndex();
    v.builtInCalendar = rbZQXscheduler->isChecked();
    v.calendarRetention = cboRetentionPeriod->currentData().toInt();
    v.calendarAutoDelete = ckAutoEventDelete->isChecked();
    v.calendarDeleteAllUsers = rbDeleteAll->isChecked();
    v.browser = rbInternetExplorer->isChecked() ? QStringLiteral("IE") : QStringLiteral("Chromium");
    v.emailSender = rbZQXeMail->isChecked() ? QStringLiteral("ZQX") : QStringLiteral("Default");
    // When no map button is checked, the loaded provider stays.
    for (int i = 0; i < 3; ++i)
        if (rgMaps[i]->isChecked())
            v.geolocator = i;
    v.alarms = rbAlarmsAll->isChecked() ? 1 : 0;
    v.tasksFor = rbTasksForOffice->isChecked() ? 1 : 0;
    v.futureTasks = cboFutureTasks->currentIndex();
    v.hideMissingInfoWarning = chkPolMissingInfo->isChecked();
    v.wordProcessor = rbWord->isChecked() ? QStringLiteral("WORD") : QStringLiteral("ZQXWP");
    v.letterStyle = rbNoLetterhead->isChecked() ? QStringLiteral("Noletterhead") : QStringLiteral("letterhead");
    v.autoVehiclePremiumCalc = rbCalculateAutoPremium->isChecked();
    v.statusChangesPremium = rbStatusAffects->isChecked();
    // The chime is stored as a full path under the program folder. load compares only its file
    // name.
    v.infoBarChime = ChimeFile(rgSelectIB_Chime->currentIndex(), paths::programDir());
    v.arReconciliation = rgAR_Recillation->currentIndex();
    return v;
}

void PreferencesDialog::UpdateBirthdayFeedback()
{
    // The lead time is editable only while reminders are on. The weekday is editable only for
    // weekly reminders. The feedback text is computed from the frequency, weekday, lead time and
    // the dialog's fixed date.
    const bool on = chkShowBirthdayReminders->isChecked();
    cxspnedLeadTime->setEnabled(on);
    cboReminderDay->setEnabled(on && rbWeekly->isChecked());
    const BirthdayFeedback f = shell::UpdateBirthdayFeedback(rbMonthly->isChecked() ? 1 : 0,
                                                             cboReminderDay->currentIndex(), cxspnedLeadTime->value(),
                                                             m_today);
    lblBirthdayFeedback->setText(f.text);
}

void PreferencesDialog::OKBtnClick()
{
    try {
        // Saves every value, then posts pending policy-caption edits in Global mode. A failure
        // stops here, so no password change is tried.
        SavePreferences(m_dm.IBCConnection1, values(), m_mode, m_today);
        if (m_mode == PreferencesMode::Global && m_dm.qPolUD && m_dm.qPolUD->isActive()
            && (m_dm.qPolUD->state() == Dataset::State::Edit || m_dm.qPolUD->state() == Dataset::State::Insert))
            m_dm.qPolUD->post();
    } catch (const std::exception &e) {
        ZQXShowMessage(QStringLiteral("An error occurred while attempting this action. It probably did not complete "
                                      "successfully. Please check.\r\r")
                           + QString::fromUtf8(e.what()),
                       mtError);
        return;
    }
    // Only Personal mode tries a password change.
    if (m_mode != PreferencesMode::Personal)
        return;
    try {
        const PasswordChange change = ChangePassword(m_dm.IBCConnection1, grUser.ProducerCode, pwOld->text(),
                                                     pwNew1->text(), pwNew2->text(), [] {
                                                         return ZQXTaskDlg(QStringLiteral("Are you trying to remove your password?"),
                                                                           mtConfirmation, tcbYes | tcbNo)
                                                             == mrYes;
                                                     });
        // The error icon appears only for a wrong current password that comes with a title. Any
        // other message uses the information icon.
        if (!change.message.isEmpty())
            ZQXTaskDlg(change.message, change.result == PasswordChange::WrongCurrent && !change.title.isEmpty() ? mtError
                                                                                                              : mtInformation,
                       tcbOk, {}, change.title);
        // On a mismatch, both new-password fields are cleared so that they can be typed again.
        if (change.result == PasswordChange::Mismatch) {
            pwNew1->clear();
            pwNew2->clear();
            pwNew1->setFocus();
        }
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("An error occured while trying to update your password. Please try again. Note: "
                                      "it may be necessary for you to exit ")
                           + Session.ProductTitle + QStringLiteral("."),
                       mtInformation);
    }
}

void ShowPreferences(DataModule &dm, PreferencesMode mode, QWidget *parent)
{
    // Global mode needs the global admin right and Personal mode needs the local admin right. The
    // dialog is not built without that right.
    const bool allowed = mode == PreferencesMode::Global ? grUser.bGlobalAdmin : grUser.bLocalAdmin;
    if (!allowed) {
        MainWindow::PermissionDenied();
        return;
    }
    PreferencesDialog dialog(dm, mode, parent);
    // Pending caption edits are cancelled only when the dialog is closed without OK and the
    // captions dataset is open and not browsing.
    if (dialog.exec() != QDialog::Accepted && dm.qPolUD && dm.qPolUD->isActive()
        && dm.qPolUD->state() != Dataset::State::Browse)
        dm.qPolUD->cancel(); // Cancel keeps the captions as they were
}

} // namespace zqx::shell
