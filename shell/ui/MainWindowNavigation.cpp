// The main window's account navigation: the navigator, finding and browsing,
// the recent accounts, the account filter, the deleted-accounts view, the
// activity-log report, the phone lookup and log, the map and carrier links.
#include "accounts/AccountDataRules.h"
#include "shell/ui/MainWindow.h"

#include "accounts/AccountNavigation.h"
#include "accounts/AccountRules.h"
#include "accounts/AccountView.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "policies/PolicyHelpers.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/ui/ListLookupDialog.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Zoom.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTableView>

namespace zqx {

namespace {

// Indexed by filter tag minus one: tag 2 reads 'A', tag 3 reads 'I' and tag 4 reads 'P'. Tag 1
// filters on no status, so the entry at index 0 is never read.
constexpr char StatusLetters[] = "-AIP";

// Reads the exception's message as UTF-8 so it can be passed to the message dialogs.
QString exceptionText(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// True only in the Edit and Insert states, the two in which unsaved changes can exist. Every other
// state counts as not editing.
bool editing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

// Posts only when the dataset is open and editing, so callers can run it before any move, refresh
// or view change without checking first. An exception from post reaches the caller.
void postPending(Dataset &ds)
{
    if (ds.isActive() && editing(ds))
        ds.post();
}

// The hourglass and the quality-assurance checks held off for one refresh,
// both back on whatever happens.
class RefreshScope
{
public:
    // Disarms the checks first and then pushes one wait cursor. The destructor undoes both on any
    // exit, including an exception.
    RefreshScope()
    {
        Session.QAChecksArmed = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Sets QAChecksArmed to true unconditionally and pops exactly one override cursor, the one
    // this scope pushed.
    ~RefreshScope()
    {
        Session.QAChecksArmed = true;
        QApplication::restoreOverrideCursor();
    }
    // Copying is forbidden so each pushed wait cursor is popped only once.
    RefreshScope(const RefreshScope &) = delete;
    RefreshScope &operator=(const RefreshScope &) = delete;
};

// A menu caption as typed: an ampersand in an account's name is shown, not
// taken as the item's accelerator.
QString menuText(const QString &caption)
{
    // For example, "Smith & Sons" becomes "Smith && Sons", which Qt draws with a single ampersand.
    return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Connects the named actions and menu items to their handlers and gives the three hook members
// their defaults. Because those are plain members, other code can reassign them after this runs.
void MainWindow::buildNavigation()
{
    // Each call stores a small closure holding the member-function pointer, so one lambda shape
    // serves every parameterless handler.
    auto handler = [this](const char *name, void (MainWindow::*method)()) {
        setActionHandler(QString::fromLatin1(name), [this, method] { (this->*method)(); });
    };
    handler("Action_Nav_First", &MainWindow::Action_Nav_FirstExecute);
    handler("Action_Nav_Prior", &MainWindow::Action_Nav_PriorExecute);
    handler("Action_Nav_Next", &MainWindow::Action_Nav_NextExecute);
    handler("Action_Nav_Last", &MainWindow::Action_Nav_LastExecute);
    // The rights of these two are tested inside, so direct callers get the
    // same permission message.
    handler("Action_Nav_New", &MainWindow::Action_Nav_NewExecute);
    handler("Action_Nav_Delete", &MainWindow::Action_Nav_DeleteExecute);
    handler("Action_Nav_Post", &MainWindow::Action_Nav_PostExecute);
    handler("Action_NavRefresh", &MainWindow::Action_NavRefreshExecute);
    handler("Action_Browse", &MainWindow::Action_BrowseExecute);
    handler("Action_Log_View", &MainWindow::Action_Log_ViewExecute);
    handler("Action_CallLog", &MainWindow::LogPhoneCall);
    handler("Action_CarrierURL", &MainWindow::ActionCarrierURLExecute);

    connect(menuItem(QStringLiteral("RefreshData1")), &QAction::triggered, this, [this] { RefreshData1Click(); });
    // Items MRU1 to MRU6 pass their own number as the tag, which MRUClick maps to slots 0 to 5 of
    // RecentAccountKeys.
    for (int tag = 1; tag <= 6; ++tag)
        connect(menuItem(QStringLiteral("MRU%1").arg(tag)), &QAction::triggered, this, [this, tag] { MRUClick(tag); });
    // Each filter item's data holds its tag, 1 to 4. It is read when the item fires, not when it
    // is connected.
    for (QAction *item : m_filterGroup->actions())
        connect(item, &QAction::triggered, this, [this, item] { mnuAccountFilter1Click(item->data().toInt()); });
    connect(menuItem(QStringLiteral("mnuUndelete")), &QAction::triggered, this, [this] { mnuUndeleteClick(); });
    connect(menuItem(QStringLiteral("Map1")), &QAction::triggered, this, [this] { Map1Click(); });

    // By default the printed activity log and the call log only report that they are not
    // available, and URLs go to BrowseURL.
    printActivityLog = [](Dataset &) { ShowNotAvailable(QStringLiteral("The printed activity log")); };
    showCallLog = [] { ShowNotAvailable(QStringLiteral("The phone call log")); };
    browseUrl = [](const QString &url) { return BrowseURL(url); };
}

// ---- moving and editing

namespace {

// A navigator command: a move the account rules refused (the user chose to
// stay) says nothing; a save the database refused was already told by the
// account rules and keeps the edits; anything else is shown.
template <typename Command>
void navigatorCommand(Dataset &accounts, Command command)
{
    try {
        command();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        // The state is read after the failure. A refused save leaves the dataset still in Edit or
        // Insert, so only failures that left it not editing produce a message here.
        if (!editing(accounts))
            ShowGenericErrorMessage(exceptionText(e), {});
    }
}

} // namespace

// Each of the four moves runs through navigatorCommand, so they share one rule for which failures
// are shown.
void MainWindow::Action_Nav_FirstExecute()
{
    Dataset &a = *m_dm.qHousehold;
    navigatorCommand(a, [&a] { a.first(); });
}

void MainWindow::Action_Nav_PriorExecute()
{
    Dataset &a = *m_dm.qHousehold;
    navigatorCommand(a, [&a] { a.prior(); });
}

void MainWindow::Action_Nav_NextExecute()
{
    Dataset &a = *m_dm.qHousehold;
    navigatorCommand(a, [&a] { a.next(); });
}

void MainWindow::Action_Nav_LastExecute()
{
    Dataset &a = *m_dm.qHousehold;
    navigatorCommand(a, [&a] { a.last(); });
}

void MainWindow::Action_Nav_PostExecute()
{
    Dataset &a = *m_dm.qHousehold;
    // With nothing pending this does nothing, because postPending checks the dataset's state
    // itself.
    navigatorCommand(a, [&a] { postPending(a); });
}

// The rights check comes before any data access. AddingAccount is true only while the open and
// insert run, and it is cleared after either handler has run.
void MainWindow::Action_Nav_NewExecute()
{
    if (!grUser.bNew) {
        PermissionDenied();
        return;
    }
    Dataset &a = *m_dm.qHousehold;
    Session.AddingAccount = true;
    try {
        // A closed dataset is opened first. When a record is already being edited, no insert
        // happens, so a second New keeps that record instead of starting another.
        if (!a.isActive())
            a.open();
        if (!editing(a))
            a.insert();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
    Session.AddingAccount = false;
}

void MainWindow::Action_Nav_DeleteExecute()
{
    if (!grUser.bDelete) {
        PermissionDenied();
        return;
    }
    Dataset &a = *m_dm.qHousehold;
    try {
        // A closed or empty account list returns silently, before any question is asked.
        if (!a.isActive() || a.isEmpty())
            return;
        // Read once, so the question that is asked and the action that is taken both follow the
        // same view.
        const bool deletedView = Session.ShowingDeletedAccounts;
        const AccountNavigation::DetailCounts counts = AccountNavigation::CountAccountDetails(m_dm);
        const int answer = ZQXTaskDlg(AccountNavigation::DeleteQuestion(deletedView, counts), mtConfirmation,
                                      tcbYes | tcbNo, {}, QStringLiteral("Answer carefully..."));
        if (answer != mrYes)
            return;
        // In the deleted view the account is purged and every dataset is reloaded through the full
        // refresh. In the live view the account is only hidden, and the user's producer code is
        // passed along.
        if (deletedView) {
            AccountNavigation::PurgeCurrentAccount(m_dm);
            Action_NavRefreshExecute();
        } else {
            AccountNavigation::HideCurrentAccount(m_dm, grUser.ProducerCode);
        }
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
}

// Refreshes the accounts, then each dataset in the step table, then the policy counts, then the
// count labels. The wait cursor is shown and the checks are disarmed throughout.
void MainWindow::Action_NavRefreshExecute()
{
    RefreshScope scope;
    // Each step is guarded on its own, so a failure in one dataset is reported with that step's
    // label and the rest still run.
    auto guard = [](const char *label, auto step) {
        try {
            step();
        } catch (const SilentAbort &) {
        } catch (const std::exception &e) {
            ShowGenericErrorMessage(exceptionText(e), QStringLiteral("\n\n") + QString::fromLatin1(label));
        }
    };
    // Pending edits are posted before the account list is read again, so the refresh does not run
    // while a record is still being edited.
    guard("Refresh Accounts", [this] {
        Dataset &a = *m_dm.qHousehold;
        postPending(a);
        a.refresh();
    });
    int count = 0;
    // The count is written through the pointer. Each entry pairs a label for error messages with
    // the name of a dataset in the data module.
    const AccountNavigation::RefreshStep *steps = AccountNavigation::fullRefreshSteps(&count);
    for (int i = 0; i < count; ++i) {
        guard(steps[i].label, [this, name = QString::fromLatin1(steps[i].dataset)] {
            Dataset *ds = m_dm.dataset(name);
            if (!ds)
                throw std::runtime_error(QStringLiteral("The data set %1 does not exist.").arg(name).toStdString());
            // A dataset read on demand that nothing shows has nothing to
            // read again: it is read when a screen shows it.
            if (ds->openWhileUsed() && !ds->isActive() && ds->useCount() == 0)
                return;
            ds->refresh();
        });
    }
    // Same pattern as the step table: each code is passed to GetPolicyCounts together with the
    // current account's key.
    guard("Get Policy Counts", [] {
        int lines = 0;
        const char *const *codes = AccountNavigation::policyCountLines(&lines);
        for (int i = 0; i < lines; ++i)
            GetPolicyCounts(QString::fromLatin1(codes[i]), Session.CurrentAccountID);
    });
    guard("Refresh Labels", [this] {
        // The hook is optional. When it is unset, no labels are repainted.
        if (repaintStatusCountLabels)
            repaintStatusCountLabels();
    });
}

// A narrower refresh of four datasets. It posts nothing first, and the first failure stops the
// remaining ones, unlike the full refresh.
void MainWindow::RefreshData1Click()
{
    RefreshScope scope;
    try {
        for (Dataset *ds : {m_dm.qHousehold, m_dm.qMembers, m_dm.qPolSum, m_dm.qPending})
            ds->refresh();
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, {}, QStringLiteral("Refresh error."));
    }
}

// ---- finding

void MainWindow::Action_BrowseExecute()
{
    // Read once. It chooses both the window title and the SQL of the list.
    const bool deleted = Session.ShowingDeletedAccounts;
    // Declared before the try block, so its destructor runs on every exit: after Cancel, after a
    // successful locate and after an exception.
    ListLookupDialog dialog(m_dm.IBCConnection1, this);
    // Whatever happens, the choice of column is kept and the list closed.
    struct Finally
    {
        ListLookupDialog &dialog;
        ~Finally()
        {
            try {
                // Nothing was chosen when the list could not even be read.
                if (dialog.cboSearchFields->currentIndex() >= 0)
                    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Browse Default"),
                                    dialog.cboSearchFields->currentIndex(), rdInteger);
            } catch (const std::exception &) {
                // A settings file that cannot be written costs only the choice.
            }
            dialog.qListLookup->close();
        }
    } finally{dialog};

    try {
        dialog.setWindowTitle(deleted ? QStringLiteral("Browse Deleted Accounts") : QStringLiteral("Browse Accounts"));
        dialog.lblBottom->setText(
            QStringLiteral("Click a column header to sort that column.\nClick again to reverse the sort order."));
        const QString sql = AccountNavigation::BrowseSql(deleted);
        dialog.qListLookup->setSql(sql);
        // Holding Ctrl and Shift while the list opens shows its SQL before the query runs.
        const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
        if ((held & Qt::ControlModifier) && (held & Qt::ShiftModifier))
            MyMessageDialog(sql, mtCustom, tcbOk);
        dialog.qListLookup->open();

        dialog.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        dialog.rebuildColumns();
        // The first field is hidden, so the visible columns start at index 1 and widths[i] goes to
        // column i+1. With 4 fields, columns 1 to 3 get 100, 100 and 145, and the loop stops
        // there.
        dialog.DBGrid1->setColumnHidden(0, true);
        const int widths[] = {100, 100, 145, 120, 120, 120};
        for (int i = 0; i < 6 && i + 1 < dialog.qListLookup->fieldCount(); ++i)
            dialog.DBGrid1->setColumnWidth(i + 1, widths[i]);
        dialog.setSizeGripEnabled(true);
        dialog.btnOK->setDefault(true);

        // The search columns skip the first field to match the hidden grid column. The stored
        // index counts within this shortened list.
        QStringList columns = dialog.qListLookup->fieldNames();
        columns.removeFirst();
        QVariant stored;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Browse Default"), stored);
        bool ok = false;
        // The stored choice is used only when it reads as an integer from 0 to 5 and lies within
        // the list. A stored 3 with five columns picks columns[3]. A stored 7, or no stored value,
        // passes an empty name.
        const int choice = stored.isValid() ? stored.toInt(&ok) : -1;
        dialog.fillSearchFields(true, ok && choice >= 0 && choice <= 5 && choice < columns.size()
                                          ? columns.at(choice)
                                          : QString());

        // The width is set to its design value of 790 before scaling, so a zoom of 125 or 150
        // enlarges from that size.
        const int zoom = shell::NormalizedZoomFactor(m_status->Tag());
        dialog.resize(790, dialog.height());
        if (zoom != 100)
            shell::ScaleFromDesign(&dialog, zoom);

        if (dialog.exec() != QDialog::Accepted)
            return;
        // The chosen row is found by its PK_ID in the account list. Success adds it to the recent
        // accounts. Failure means the account is not in the current list, for example because a
        // filter hides it.
        const QVariant key = dialog.qListLookup->field(QStringLiteral("PK_ID")).value();
        if (m_dm.qHousehold->locate(QStringLiteral("PK_ID"), key)) {
            RefreshMRUs();
        } else {
            ZQXTaskDlg(QStringLiteral("The account may have been deleted, or may be hidden by Account Filtering.\n\n"
                                      "If recently entered on another workstation, click refresh and try again."),
                       mtInformation, tcbOk, {}, QStringLiteral("Account not found."));
        }
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
}

// ---- recent accounts

void MainWindow::RestoreMRUs()
{
    // For each of the six slots, a missing caption counts as "empty" and a missing key becomes 0.
    // A slot with an empty caption is hidden, and its key is left as it was.
    const QString section = QString::fromLatin1(RunTimeOptions);
    for (int n = 1; n <= 6; ++n) {
        QVariant caption;
        GetRegistryData(rrUser, section, QStringLiteral("MRU%1caption").arg(n), caption);
        QVariant key;
        GetRegistryData(rrUser, section, QStringLiteral("MRU%1IDX").arg(n), key);
        const QString text = caption.isValid() ? caption.toString() : QStringLiteral("empty");
        QAction *item = menuItem(QStringLiteral("MRU%1").arg(n));
        if (text != QLatin1String("empty")) {
            RecentAccountKeys[size_t(n - 1)] = key.isValid() ? key.toLongLong() : 0;
            item->setText(text);
            item->setData(RecentAccountKeys[size_t(n - 1)]);
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

// Puts the current account at the front of the recent list. An account already in the list is not
// moved, so the order only changes when a new account arrives.
void MainWindow::RefreshMRUs()
{
    try {
        Dataset &a = *m_dm.qHousehold;
        if (!a.isActive() || a.isEmpty())
            return;
        const qint64 key = a.field(QStringLiteral("PK_ID")).asInteger();
        // The key comparison covers all six slots, including hidden ones, so a key still held by a
        // hidden slot counts as present.
        if (std::find(RecentAccountKeys.begin(), RecentAccountKeys.end(), key) != RecentAccountKeys.end())
            return;
        QAction *items[6];
        for (int n = 0; n < 6; ++n)
            items[n] = menuItem(QStringLiteral("MRU%1").arg(n + 1));
        // Walks from the end so each slot is copied before it is overwritten: 5 takes 4, and so on
        // down to 1 taking 0. The old sixth entry is dropped.
        for (int n = 5; n >= 1; --n) {
            items[n]->setText(items[n - 1]->text());
            RecentAccountKeys[size_t(n)] = RecentAccountKeys[size_t(n - 1)];
        }
        items[0]->setText(menuText(AccountNavigation::RecentAccountCaption(
            a.field(QStringLiteral("ENTITYNAME")).asString(), a.field(QStringLiteral("FULLNAME")).asString())));
        RecentAccountKeys[0] = key;
        for (int n = 0; n < 6; ++n) {
            items[n]->setData(RecentAccountKeys[size_t(n)]);
            // A slot is shown unless its caption is still the bare text "MRU".
            items[n]->setVisible(items[n]->text() != QLatin1String("MRU"));
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, {},
                   QStringLiteral("Error updating most recently visited accounts."));
    }
}

void MainWindow::MRUClick(int tag)
{
    // Tags outside 1 to 6 are ignored, because tag minus one indexes the six-slot key array.
    if (tag < 1 || tag > 6)
        return;
    Dataset &a = *m_dm.qHousehold;
    // enableControls is reached after a successful locate and after either handled failure, so the
    // pair stays balanced. A key that is not found gives no message.
    a.disableControls();
    try {
        a.locate(QStringLiteral("PK_ID"), RecentAccountKeys[size_t(tag - 1)]);
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, {}, QStringLiteral("Error locating prior account."));
    }
    a.enableControls();
}

// ---- account filter

int MainWindow::CountByStatus(const QString &status) const
{
    // The count comes from the database connection, not from the rows currently loaded.
    return AccountNavigation::CountByStatus(m_dm.IBCConnection1, status);
}

int MainWindow::accountFilterTag() const
{
    return m_filterTag;
}

// Tag 1 and any unknown tag get the caption that lists all three statuses.
QString MainWindow::filterCaptionFor(int tag)
{
    switch (tag) {
    case 2:
        return QStringLiteral("Account Screen: Showing ACTIVE Accounts Only");
    case 3:
        return QStringLiteral("Account Screen: Showing INACTIVE Accounts Only");
    case 4:
        return QStringLiteral("Account Screen: Showing PROSPECT Accounts Only");
    default:
        return QStringLiteral("Account Screen: Showing \"A\", \"I\", and \"P\" STATUS");
    }
}

// Tags 2 to 4 share a white foreground and the same two flags. Tag 1 and unknown tags take the
// palette's Base colour with the flags reversed.
MainWindow::StatusBoxLook MainWindow::statusBoxLookFor(int tag)
{
    switch (tag) {
    case 2:
        return {QColor(0, 0, 128), Qt::white, true, false};
    case 3:
        return {Qt::black, Qt::white, true, false};
    case 4:
        return {QColor(255, 0, 0), Qt::white, true, false};
    default:
        return {QPalette().color(QPalette::Base), Qt::black, false, true};
    }
}

void MainWindow::mnuAccountFilter1Click(int tag)
{
    // Tags outside 1 to 4 would index past the status letters, so they return before anything
    // changes.
    if (tag < 1 || tag > 4)
        return;
    // For example, tag 3 reads StatusLetters[2], which is 'I'.
    const QString status = tag > 1 ? QString(QLatin1Char(StatusLetters[tag - 1])) : QString();
    // Starts at 1 so tag 1, which counts nothing, never takes the "no accounts" branch.
    int count = 1;
    try {
        if (tag > 1)
            count = CountByStatus(status);
    } catch (const std::exception &e) {
        // Not "no accounts": the filter stays as it was and the user sees why.
        ShowGenericErrorMessage(exceptionText(e), {});
        menuItem(QStringLiteral("mnuAccountFilter%1").arg(m_filterTag))->setChecked(true);
        return;
    }
    // Returns before the account list or m_filterTag is changed.
    if (count == 0) {
        ZQXTaskDlg(QStringLiteral("There are no accounts with that status."), mtInformation, tcbOk);
        menuItem(QStringLiteral("mnuAccountFilter1"))->setChecked(true);
        return;
    }
    // A filter shows live accounts; the deleted view must not stay switched
    // on over them, or a delete would purge a live account for good.
    if (Session.ShowingDeletedAccounts)
        setDeletedView(false);
    try {
        AccountNavigation::SetAccountList(m_dm, tag == 1 ? AccountListForm::Live : AccountListForm::OneStatus, status);
        // The tag is updated only after the list was switched. On failure, the check mark below
        // goes back to the tag that was in force before.
        m_filterTag = tag;
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
    // The caption and box look below follow the requested tag.
    menuItem(QStringLiteral("mnuAccountFilter%1").arg(m_filterTag))->setChecked(true);
    if (setAccountScreenCaption)
        setAccountScreenCaption(filterCaptionFor(tag));
    if (setAccountStatusBoxLook)
        setAccountStatusBoxLook(statusBoxLookFor(tag));
}

// ---- deleted view

void MainWindow::restoreLiveForms()
{
    // Puts back the live account list and the live policy summary. The filter tag is reset to 1
    // only when another tag was in force.
    AccountNavigation::SetAccountList(m_dm, AccountListForm::Live);
    AccountNavigation::SetPolicySummaryForm(m_dm, false);
    // The live form holds every live account: a filter chosen before is gone.
    if (m_filterTag != 1) {
        m_filterTag = 1;
        menuItem(QStringLiteral("mnuAccountFilter1"))->setChecked(true);
        if (setAccountStatusBoxLook)
            setAccountStatusBoxLook(statusBoxLookFor(1));
    }
}

void MainWindow::mnuUndeleteClick()
{
    // Each click flips the view.
    setDeletedView(!Session.ShowingDeletedAccounts);
}

// Sets the flag before any data work, posts pending edits, and switches the forms. Afterwards it
// relabels the menu item and reopens the account list, whatever happened in between.
void MainWindow::setDeletedView(bool on)
{
    Dataset &a = *m_dm.qHousehold;
    Session.ShowingDeletedAccounts = on;
    try {
        postPending(a);
    } catch (const std::exception &) {
        // The account rules told the user; the view changes all the same.
    }
    try {
        if (on) {
            AccountNavigation::SetAccountList(m_dm, AccountListForm::Deleted);
            AccountNavigation::SetPolicySummaryForm(m_dm, true);
            // Read after the list switched, so empty here means there are no deleted accounts at
            // all.
            if (!a.isEmpty()) {
                Session.DeletedAccountsShown = true;
                if (setAccountPanelColour)
                    setAccountPanelColour(deletedPanelColour());
                if (setAccountScreenCaption)
                    setAccountScreenCaption(QStringLiteral("DELETED ACCOUNT"));
                if (setDeletedStatusEntries)
                    setDeletedStatusEntries(true);
            } else {
                a.close();
                ZQXTaskDlg(QStringLiteral("No deleted accounts found."), mtInformation, tcbOk);
                restoreLiveForms();
                Session.ShowingDeletedAccounts = false;
            }
        } else {
            restoreLiveForms();
            Session.DeletedAccountsShown = false;
            if (setAccountPanelColour)
                setAccountPanelColour(livePanelColour());
            if (setAccountScreenCaption)
                setAccountScreenCaption(QStringLiteral("ACCOUNT"));
            if (setDeletedStatusEntries)
                setDeletedStatusEntries(false);
        }
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
        // Falls back only when switching on failed before the deleted list was shown. Once it was
        // shown, a later failure leaves the deleted view on.
        if (on && !Session.DeletedAccountsShown) {
            // The deleted list could not be read: back to the live one.
            Session.ShowingDeletedAccounts = false;
            try {
                restoreLiveForms();
            } catch (const std::exception &) {
            }
        }
    }

    // The caption names the view the next click switches to.
    menuItem(QStringLiteral("mnuUndelete"))
        ->setText(Session.ShowingDeletedAccounts ? QStringLiteral("View Active Accounts (normal view)")
                                                 : QStringLiteral("View Deleted Accounts (Allows undeleting)"));
    // Reopens the account list when it was closed, for example after the empty-deleted-list
    // branch, and then reloads the birthday box when the account view exists.
    try {
        if (!a.isActive())
            a.open();
        postPending(a);
        if (AccountView *view = accountRules(m_dm).view())
            m_dm.GetCurrentBirthdayList(view->birthdayBox());
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
}

// ---- activity log, phone, map, carrier links

void MainWindow::Action_Log_ViewExecute()
{
    // A failed post is reported, but the report is still built.
    try {
        postPending(*m_dm.qHousehold);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(exceptionText(e), {});
    }
    // The SQL is replaced only while the dataset is closed, so close, setSql and open must run in
    // that order.
    Dataset &report = *m_dm.qRptActLog;
    report.close();
    report.setSql(AccountNavigation::ActivityLogReportSql());
    report.open();
    if (printActivityLog)
        printActivityLog(report);
}

void MainWindow::LoadPhoneLogLookup()
{
    // Cleared before the read, so a read that throws leaves the list empty and PhoneLookupLoaded
    // as it was.
    m_dm.PhoneLookupList.clear();
    m_dm.PhoneLookupList = AccountNavigation::ReadPhoneLookup(m_dm.IBCConnection1);
    m_dm.PhoneLookupLoaded = true;
}

// Does nothing unless the showCallLog hook is set.
void MainWindow::LogPhoneCall()
{
    if (showCallLog)
        showCallLog();
}

void MainWindow::Map1Click()
{
    Dataset &a = *m_dm.qHousehold;
    try {
        // Posted first so the map uses the stored address.
        postPending(a);
    } catch (const std::exception &) {
        // Told by the account rules; the map shows the stored address.
    }
    if (!a.isActive() || a.isEmpty())
        return;
    // An undefined geolocator only shows a notice. The lookup still goes on with whatever service
    // the choice holds.
    const AccountNavigation::GeolocatorChoice choice = AccountNavigation::ReadGeolocator();
    if (choice.undefined)
        ZQXTaskDlg(QStringLiteral("Your mapping system (or Geolocator) not defined. Until you set your personal "
                                  "preferrences, Google Maps will be used."),
                   mtInformation, tcbOk, {}, QStringLiteral("Personal preferrences not set."));
    const QString url = AccountNavigation::MapAddress(
        choice.service, AccountNavigation::MapServiceBaseAddress(choice.service),
        a.field(QStringLiteral("ADDRESS1")).asString(), a.field(QStringLiteral("CITY")).asString(),
        a.field(QStringLiteral("STATE")).asString(), a.field(QStringLiteral("ZIP")).asString());
    // An empty address means the service maps to no known provider, so nothing is opened.
    if (url.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Unable to determine your map provider. You should set preferences using the Tools "
                                  "and Preferences menu."),
                   mtInformation, tcbOk, {}, QStringLiteral("Map provider not found."));
        return;
    }
    if (browseUrl)
        browseUrl(url);
}

void MainWindow::ActionCarrierURLExecute()
{
    try {
        // Only a direct child menu named mnuURLs is found. A missing menu is turned into an error
        // so it reaches the dialog below.
        auto *urls = findChild<QMenu *>(QStringLiteral("mnuURLs"), Qt::FindDirectChildrenOnly);
        if (!urls)
            throw std::runtime_error("The carrier web-site menu does not exist.");
        urls->popup(QCursor::pos());
    } catch (const std::exception &e) {
        ZQXTaskDlg(exceptionText(e), mtError, tcbOk, {}, QStringLiteral("Error showing URL Links."));
    }
}

} // namespace zqx
