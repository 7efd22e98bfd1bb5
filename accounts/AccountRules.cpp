/*
 * Holds the rules that the data module binds to the account dataset qHousehold and its detail
 * datasets through install(). They give new accounts their defaults and fill STATUS and AREACODE
 * before a post. Before the cursor leaves an account, pending edits are saved, the receipt manager
 * is handled and the quality-assurance questions are asked, and a SilentAbort keeps the user on
 * the account. After it arrives, the session keys, status panels, fonts and captions are
 * refreshed. The file also copies the account key into new detail rows and runs the status cascade
 * that hides an account's policies, all through the shared run() and count() helpers.
 */
#include "AccountRules.h"

#include "policies/PolicyHelpers.h"

#include "accounts/AccountView.h"
#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/DatasetError.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/PluralU.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "core/app/Utils.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx {

namespace {

// Prefixed to the number of each hidden policy; the POSITION tests in Cascade_D_Status keep it
// from being added twice or counted as missing room.
const QChar kHiddenMark(0x00BB); // "»"

// Walked in this order by Cascade_D_Status and exposed through policyTables(); each entry pairs a
// policy table with the column that holds its policy number.
const AccountRules::PolicyTable kPolicyTables[] = {
    {"DETA", "POLNUM"},   {"DETB", "POLNUM"},    {"DETC", "POLNUM"},   {"DETEQ", "POLNUM"},
    {"DETF", "POLNUM"},   {"DETFLD", "POLNUM"},  {"DETFLTR", "POLNUM"}, {"DETHLTH", "POLNUM"},
    {"DETL", "POLNUM"},   {"DETS", "POLNUM"},    {"DETU", "POLNUM"},   {"DETW", "POLNUM"},
    {"DETINVEST", "CONTRACT_NUM"},
};

// The lines whose zero premiums are reported, as the summary view names them.
const char *const kPremiumLines[] = {"Auto",   "Boat",  "Commercial", "Earthquake",   "Fire",    "Flood",
                                     "Health", "Life",  "Misc/Surplus", "Umbrella", "WorkComp"};

// Datasets that take the new-row rule although their rows do not belong to
// an account: they keep their own link.
const char *const kNotOfAccount[] = {"qMakes", "qModels", "qModelC"};

// Maps an open policy screen's object name to the prefix of its caption; frmWC is handled
// separately because its caption holds a typographic apostrophe.
const char *const kPolicyScreens[][2] = {
    {"frmAuto", "AUTO"},   {"frmBoat", "BOAT"},     {"frmComm", "COMMERCIAL"}, {"frmEQ", "EARTHQUAKE"},
    {"frmFin", "FINANCIAL"}, {"frmFire", "FIRE"},   {"frmFlood", "FLOOD"},     {"frmHealth", "HEALTH"},
    {"frmLife", "LIFE"},   {"frmSurp", "SURPLUS"},  {"frmUmb", "UMBRELLA"},
};

// Prepares the statement, binds the values positionally in list order, and executes it, turning
// any prepare or exec failure into a DatasetError that carries the driver's text. The false
// argument stops Qt from opening the connection, so the named connection must already be open.
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatasetError(QStringLiteral("A statement of the account rules could not be prepared."),
                           q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw DatasetError(QStringLiteral("A statement of the account rules failed."), q.lastError().text());
    return q;
}

// Returns the first column of the first row as an integer, or 0 when the statement yields no row.
qint64 count(const QString &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(connection, sql, values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool isEditing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

// Gives an empty string for a column the dataset lacks, so the rules also accept datasets without
// that field.
QString text(const Dataset &ds, const char *name)
{
    const DatasetField *f = ds.findField(QString::fromLatin1(name));
    return f ? f->asString() : QString();
}

// The account's key, 0 when there is no row.
qint64 accountKeyOf(const Dataset &ds)
{
    // A dataset without a PK_ID column also yields 0.
    const DatasetField *f = ds.findField(QStringLiteral("PK_ID"));
    return f ? f->asInteger() : 0;
}

} // namespace

AccountRules::AccountRules(DataModule &dm)
    : m_dm(dm)
{
}

// Writes the entry count (13) through n, which must not be null.
const AccountRules::PolicyTable *AccountRules::policyTables(int *n)
{
    *n = int(std::size(kPolicyTables));
    return kPolicyTables;
}

// Replaces qHousehold's handlers, so any earlier handler of those events is dropped. Delete, post,
// edit, insert and cancel each also refresh the save button, and the detail datasets get the
// shared new-row rule.
void AccountRules::install()
{
    Dataset &hh = *m_dm.qHousehold;
    hh.events.afterOpen = [this](Dataset &d) { qHouseholdAfterOpen(d); };
    hh.events.afterDelete = [this](Dataset &d) {
        qHouseholdAfterDelete(d);
        UpdateNavPostButton();
    };
    hh.events.onNewRecord = [this](Dataset &d) { qHouseholdNewRecord(d); };
    hh.events.beforePost = [this](Dataset &d) { qHouseholdBeforePost(d); };
    hh.events.afterPost = [this](Dataset &d) {
        qHouseholdAfterPost(d);
        UpdateNavPostButton();
    };
    hh.events.beforeScroll = [this](Dataset &d) { qHouseholdBeforeScroll(d); };
    hh.events.afterScroll = [this](Dataset &d) { qHouseholdAfterScroll(d); };
    hh.events.onPostError = [this](Dataset &d, const QString &reason) { qHouseholdPostError(d, reason); };
    // The save button follows the account's state.
    hh.events.afterEdit = [this](Dataset &) { UpdateNavPostButton(); };
    hh.events.afterInsert = [this](Dataset &) { UpdateNavPostButton(); };
    hh.events.afterCancel = [this](Dataset &) { UpdateNavPostButton(); };

    const char *const children[] = {
        "qMembers", "qAuto",    "qFire",       "qBoat",     "qComm",         "qEquake",     "qHealth",
        "qLife",    "qSurp",    "qUmb",        "qFlood",    "qWC",           "qFin",        "qClaims",
        "qPremFin", "qPremFinPols", "qAlarm",  "qPmtInfo",  "qBldInfo",      "qPolSumReport", "qDocManList",
        "qViewFees", "qPendRemind", "qInv_Header", "qinvHdrAdmin",
    };
    // A listed name that the data module does not know is skipped, so one list serves builds that
    // lack some datasets.
    for (const char *name : children) {
        Dataset *ds = m_dm.dataset(QString::fromLatin1(name));
        if (!ds)
            continue;
        // The earlier handler runs after the account-key rule, so it sees FK_ID already set and
        // can still overwrite it.
        auto earlier = ds->events.onNewRecord;
        ds->events.onNewRecord = [this, earlier](Dataset &d) {
            qHHChildNewRecord(d);
            if (earlier)
                earlier(d);
        };
    }

    // Exposes the cascade and the counter refresh as data-module callbacks, so code outside this
    // class can reach them without knowing AccountRules.
    m_dm.Cascade_D_Status = [this](qint64 key) { Cascade_D_Status(key); };
    m_dm.UpdateStatusbarHouseholdCounts = [this] { UpdateStatusbarHouseholdCounts(*m_dm.qHousehold); };
}

// ---- opening, new rows, posting

void AccountRules::qHouseholdAfterOpen(Dataset &ds)
{
    // With no visible accounts, a blank account is appended and posted, and qHouseholdNewRecord
    // supplies its defaults. If that fails, the pending insert is cancelled so the dataset is not
    // left in Insert state.
    if (!Session.ShowingDeletedAccounts && ds.isEmpty()) {
        // The account list is never empty in normal use.
        try {
            ds.append();
            ds.post();
        } catch (...) {
            if (isEditing(ds))
                ds.cancel();
        }
    }
    Session.CurrentAccountKey = QString::number(accountKeyOf(ds));
}

void AccountRules::qHouseholdAfterDelete(Dataset &ds)
{
    // Reuses the open rule, so deleting the last visible account creates a new placeholder
    // account.
    qHouseholdAfterOpen(ds);
}

void AccountRules::qHouseholdNewRecord(Dataset &ds)
{
    // The steps run in order, and any std::exception, such as a missing column, skips the defaults
    // after it while keeping those already set.
    try {
        ds.field(QStringLiteral("LASTNAME")).setAsString(QStringLiteral("A-Prospect"));
        for (const char *name : {"MAILING_LIST", "NONPROFIT", "RENTER", "DATAVERIFIED", "BUSERDEFINED0",
                                 "BUSERDEFINED1", "BUSERDEFINED2", "BUSERDEFINED3", "BUSERDEFINED4"})
            ds.field(QString::fromLatin1(name)).setAsString(QStringLiteral("N"));
        ds.field(QStringLiteral("STATE")).setAsString(grAgent.State);
        ds.field(QStringLiteral("PHONECAPTION_MAIN")).setAsString(QStringLiteral("Main Phone"));
        ds.field(QStringLiteral("PHONECAPTION_OTHER")).setAsString(QStringLiteral("Other Phone"));
    } catch (const std::exception &) {
        // Defaults are a convenience; the row keeps what was set.
    }
}

// Trims the phone and derives the area code. "5551234" (7) gives "", "2175551234" (10) gives
// "217", and "(217) 555-1234" (14) keeps the current value.
QString AccountRules::AreaCodeFor(const QString &phone, const QString &current)
{
    const QString p = phone.trimmed();
    if (p.size() == 7)
        return QString();
    if (p.size() == 10)
        return p.left(3);
    return current;
}

// Each step has its own try, so a failure to set STATUS does not skip the area code. A blank
// STATUS becomes "P".
void AccountRules::qHouseholdBeforePost(Dataset &ds)
{
    // The stamp follows as the last before-post step (the data module's
    // shared service), and its failure stops the post.
    try {
        DatasetField &status = ds.field(QStringLiteral("STATUS"));
        if (status.asString().isEmpty())
            status.setAsString(QStringLiteral("P"));
    } catch (const std::exception &) {
    }
    try {
        DatasetField &area = ds.field(QStringLiteral("AREACODE"));
        const QString code = AreaCodeFor(text(ds, "PHONE"), area.asString());
        // The field is written only when the code differs, so an unchanged area code does not
        // modify the field.
        if (code != area.asString())
            area.setAsString(code);
    } catch (const std::exception &) {
    }
}

// For entity "Oak Farm" and last name "Smith" this gives "Oak Farm (Smith)". For a blank entity it
// gives "Smith, John".
QString AccountRules::AccountLabel(const QString &entityName, const QString &lastName, const QString &firstName)
{
    if (!entityName.trimmed().isEmpty())
        return entityName + QStringLiteral(" (") + lastName + QLatin1Char(')');
    return lastName + QStringLiteral(", ") + firstName;
}

void AccountRules::ProcessUserHistoryEvent(const QString &eventGroup, const QString &description)
{
    // The label comes from qHousehold's current row, whichever dataset triggered the event.
    const Dataset &hh = *m_dm.qHousehold;
    const QString label = AccountLabel(text(hh, "ENTITYNAME"), text(hh, "LASTNAME"), text(hh, "FIRSTNAME"));
    LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, eventGroup, label + QStringLiteral(": ") + description,
                   Session.CurrentAccountID);
}

void AccountRules::qHouseholdAfterPost(Dataset &ds)
{
    // Logs only when the session flag marks a producer change. The flag is cleared only after the
    // history row is written, so a failing write leaves it set.
    if (!Session.AccountProducerChanged)
        return;
    const QString entity = text(ds, "ENTITYNAME");
    // Without an entity name, the name reads "Last, First Middle".
    const QString name = !entity.isEmpty() ? entity
                                           : text(ds, "LASTNAME") + QStringLiteral(", ") + text(ds, "FIRSTNAME")
                                                 + QLatin1Char(' ') + text(ds, "MIDDLENAME");
    ProcessUserHistoryEvent(QStringLiteral("Account CSR Changed"),
                            name + QStringLiteral(" - CSR changed to ") + text(ds, "PRODUCER"));
    Session.AccountProducerChanged = false;
}

void AccountRules::qHouseholdPostError(Dataset &, const QString &reason)
{
    // Swallowing this would move on and lose the user's edits.
    CantPost(QStringLiteral("The account could not be saved, so it stays open with your changes: ") + reason);
}

// ---- leaving an account

QStringList AccountRules::QualityAssuranceLines(qint64 account, const QString &status) const
{
    const QString &c = m_dm.IBCConnection1;
    QStringList lines;
    qint64 active = 0;
    // While deleted accounts are shown, the active count is not queried and stays 0, so an "A"
    // account gets the no-active-policies line.
    if (!Session.ShowingDeletedAccounts)
        active = count(c, QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = ? AND STAT = 'A'"),
                       {account});
    if (status == u"A" && active == 0)
        lines << QStringLiteral("ACCOUNT: This is an Active account, with no Active policies.\n");
    // Statuses "P" and "I" with one or more active policies give the opposite warning.
    if ((status == u"P" || status == u"I") && active >= 1)
        lines << QStringLiteral("ACCOUNT: Active ") + PluralEN(int(active), QStringLiteral("policy"))
                     + QStringLiteral(" in a non-active account. \n");

    // Counts active auto policies that have no active vehicle row in DETA_AUTOS.
    const int k = int(count(c, QStringLiteral("SELECT COUNT(*) FROM DETA P WHERE P.FK_ID = ? AND P.STATUS = 'A' "
                                              "AND NOT EXISTS (SELECT 1 FROM DETA_AUTOS V "
                                              "WHERE V.FK_ID = P.PK_ID AND V.STATUS = 'A')"),
                            {account}));
    if (k > 0)
        lines << QStringLiteral("AUTO: There ") + PluralEN(k, QStringLiteral("is")) + QLatin1Char(' ') + IntToWords(k)
                     + QStringLiteral(" active ") + PluralEN(k, QStringLiteral("policy"))
                     + QStringLiteral(" with no active vehicles.\n");

    // An empty status matches, as the summary grid colours it.
    const int v = int(count(c, QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = ? "
                                              "AND TRIM(LOB) = 'Auto' AND COALESCE(TRIM(STAT), '') IN ('I', 'P', '') "
                                              "AND COALESCE(TRIM(VEH_STAT), '') IN ('A', '')"),
                            {account}));
    if (v > 0)
        lines << QStringLiteral("AUTO: Active ") + PluralEN(v, QStringLiteral("vehicle"))
                     + QStringLiteral(" in a Prospect or Inactive policy \n")
                     + QStringLiteral("           (Red background in the policy summary).\n");

    // The premium checks run only while the account screen is open. Life is skipped.
    if (m_view && m_view->accountScreenOpen()) {
        for (const char *lob : kPremiumLines) {
            const QString line = QString::fromLatin1(lob);
            if (line == u"Life")
                continue;
            const int p = int(count(c, QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = ? "
                                                      "AND STAT = 'A' AND VEH_STAT IN ('A', '_') "
                                                      "AND COALESCE(PREMIUM, 0) = 0 AND TRIM(LOB) = ?"),
                                    {account, line}));
            if (p <= 0)
                continue;
            // Non-Health lines report the zero-premium count directly. Health is checked again in
            // DETHLTH, where a policy counts only when both PREMIUM and APTCREMAINDER are zero.
            if (line != u"Health") {
                lines << line.toUpper() + QStringLiteral(":  Missing or zero dollar premium found ") + OnceTwice(p)
                             + QStringLiteral(".\n");
                continue;
            }
            const int h = int(count(c, QStringLiteral("SELECT COUNT(*) FROM DETHLTH WHERE FK_ID = ? "
                                                      "AND COALESCE(PREMIUM, 0) = 0 AND COALESCE(APTCREMAINDER, 0) = 0"),
                                    {account}));
            if (h > 0)
                lines << line.toUpper() + QStringLiteral(":  Missing or invalid premium, ") + IntToWords(h)
                             + QLatin1Char(' ') + PluralEN(h, QStringLiteral("time")) + QStringLiteral(".\n");
        }
    }
    return lines;
}

// Shows the stay-or-leave dialog and returns true only for "Stay && fix". The verification box
// writes Session.QASuspendChecked, and after the dialog QAWarningsOn becomes its opposite.
bool AccountRules::askStayForQualityAssurance(const QStringList &lines)
{
    MessageRequest request;
    request.style = MessageStyle::TaskDialog;
    request.kind = mtConfirmation;
    request.caption = QStringLiteral("ZQX: Correction Confirmation");
    request.title = QStringLiteral("Quality Assurance Message.");
    request.text = lines.join(QString()) + QLatin1Char('\n') + QStringLiteral("Stay here so you can fix this?");
    request.icon = MessageIcon::Shield;
    request.buttons = {};
    request.customButtons = {{QStringLiteral("Stay && fix"), mrYes}, {QStringLiteral("No. Fix later"), mrNo}};
    request.verificationText = QStringLiteral("Suspend QA messages?");
    request.onVerificationClicked = [](bool checked) { Session.QASuspendChecked = checked; };
    request.footer = QStringLiteral("Note:  QA suspension lasts 14 days, then resumes.");
    const int answer = ShowTaskDialog(request);

    Settings.QAWarningsOn = !Session.QASuspendChecked;
    if (Session.QASuspendChecked) {
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("QA Warnings"), QStringLiteral("NO"),
                        rdString);
        // The day number of the classic date serial (days since 30 December 1899).
        const qint64 day = QDate(1899, 12, 30).daysTo(QDate::currentDate());
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("QA Warnings Off"), int(day),
                        rdInteger);
        ZQXTaskDlg(QStringLiteral("Quality Assurance warnings will resume in about 14 days. They help improve "
                                  "accuracy and avoid Errors & Omissions problems."),
                   mtInformation, tcbOk, QString(), QStringLiteral("QA Warnings have been suspended."));
        if (m_view)
            m_view->setQAWarningsChecked(Settings.QAWarningsOn);
    }
    return answer == mrYes;
}

void AccountRules::qHouseholdBeforeScroll(Dataset &ds)
{
    // The key is published before anything can abort, so the session names the account being left.
    const qint64 account = accountKeyOf(ds);
    Session.CurrentAccountKey = QString::number(account);
    // The dataset posts a pending edit before this event; a failing post
    // stops the move there (see qHouseholdPostError). Anything still pending
    // (a change made by an earlier step) is posted the same way.
    if (isEditing(ds))
        ds.post();

    if (!m_view || !m_view->accountScreenExists())
        return;

    // The question comes only after the pending edit is posted, so a failing post stops the move
    // before the receipt manager is touched.
    if (m_view->receiptManagerOpen()) {
        const int answer = ZQXTaskDlg(QStringLiteral("Receipt Manager is open. If you continue, it will be closed and "
                                                     "your entries will be lost. Do you wish to Continue?"),
                                      mtConfirmation, tcbYes | tcbNo);
        // Only a real Yes gives up the entries; a question that could not be
        // shown keeps them.
        if (answer != mrYes)
            throw SilentAbort();
        m_view->closeReceiptManager();
    }

    // Quality assurance runs only when warnings are on, the checks are armed, and there is a row
    // to judge.
    if (!Settings.QAWarningsOn || !Session.QAChecksArmed || ds.isEmpty())
        return;
    const QStringList lines = QualityAssuranceLines(account, text(ds, "STATUS"));
    if (lines.isEmpty())
        return;
    // Choosing to stay re-enables the navigator and aborts the scroll, so the cursor remains on
    // this account.
    if (askStayForQualityAssurance(lines)) {
        m_view->setNavigatorEnabled(true);
        throw SilentAbort();
    }
}

// ---- arriving at an account

int AccountRules::FontSizeForZoom(int zoomPercent)
{
    // Only exact zooms change the size, so 130 gives 10.
    if (zoomPercent == 125)
        return 12;
    if (zoomPercent == 150)
        return 14;
    return 10;
}

QString AccountRules::AccountCaptionFor(const QString &lastName, const QString &firstName, const QString &entityName)
{
    // The names win over the entity if either is non-blank. Last "Smith" and first "" give ":
    // Smith, ". Blank names with entity "Oak Farm" give ":  Oak Farm".
    QString caption = (!lastName.trimmed().isEmpty() || !firstName.trimmed().isEmpty())
                          ? lastName + QStringLiteral(", ") + firstName
                          : entityName;
    if (!caption.trimmed().isEmpty())
        caption = QStringLiteral(":  ") + caption;
    return caption;
}

// The memo is judged case-insensitively. One containing "caution" turns panel 3 red and opens the
// comments, any other text shows a black notice, and an empty memo clears the panel and returns to
// the chosen page. m_view must be set.
void AccountRules::commentIndicator(const QString &memo)
{
    const QString m = memo.toLower().trimmed();
    if (m.contains(QLatin1String("caution"))) {
        if (Settings.PlayCommentBeepOn)
            m_view->playInformationSound();
        m_view->setStatusPanel(3, QStringLiteral("HOT COMMENTS"), true, AccountView::PanelColour::Red);
        if (m_view->accountScreenOpen())
            m_view->showComments();
    } else if (!m.isEmpty()) {
        m_view->setStatusPanel(3, QStringLiteral("SEE COMMENTS"), true, AccountView::PanelColour::Black);
    } else {
        m_view->setStatusPanel(3, QString(), false, AccountView::PanelColour::Black);
        if (m_view->accountScreenOpen())
            m_view->restoreChosenPage();
    }
}

// Counts the open PENDING items of this account that are assigned to the current producer name.
void AccountRules::taskIndicator(qint64 account)
{
    // Counted on a statement of its own, so the account's task grid keeps its
    // rows and position.
    const qint64 open = count(m_dm.IBCConnection1,
                              QStringLiteral("SELECT COUNT(*) FROM PENDING WHERE FK_ID = ? AND ITEM_SATISFIED = 'N' "
                                             "AND PNAME = ?"),
                              {account, grUser.ProducerName});
    if (open > 0)
        m_view->setStatusPanel(4, QStringLiteral("Check Pends"), true, AccountView::PanelColour::Red);
    else
        m_view->setStatusPanel(4, QString(), false, AccountView::PanelColour::Black);
}

// Refreshes the session, indicators and status panels for the row just reached. The caller traps
// its exceptions.
void AccountRules::afterScrollTrapped(Dataset &ds)
{
    const bool main = m_view && m_view->mainWindowExists();
    if (main)
        m_view->setNavigatorEnabled(true);
    if (m_view && m_view->accountScreenExists())
        m_view->refreshTasksAndPremium();
    // An edit left before the refresh is posted first. The final post handles a change made by the
    // steps in between.
    if (isEditing(ds))
        ds.post();
    UpdateStatusbarHouseholdCounts(ds);

    // The calendar's task list shows the current user's tasks. It depends on
    // the user, not on the account: it is restricted (and read again) only
    // when its condition changes; after that the task writers refresh it.
    Dataset &sched = *m_dm.qSchedPending;
    const QString schedSql = QStringLiteral("SELECT * FROM PENDING WHERE PNAME = :PNAME ORDER BY DUE_DATE, DUE_TIME");
    const QVariant user(grUser.ProducerName);
    // The calendar list is rebuilt only when its SQL or user differs, and reopened only if it was
    // open, so a closed list stays closed.
    if (sched.sql() != schedSql || sched.param(QStringLiteral("PNAME")) != user) {
        const bool wasOpen = sched.isActive();
        sched.setSql(schedSql);
        sched.setParam(QStringLiteral("PNAME"), user);
        if (wasOpen)
            sched.open();
    }

    const qint64 account = accountKeyOf(ds);
    RegisterActiveAccount(QString::number(account));
    if (m_view)
        m_view->clearAutoChangeFlags();
    Session.CurrentAccountID = account;
    Session.CurrentAccountKey = QString::number(account);

    if (main) {
        Dataset &docs = *m_dm.qDocManList;
        // The document list is opened if needed, because its emptiness is the second argument of
        // setAccountFonts.
        if (!docs.isActive())
            docs.open();
        m_view->setAccountFonts(FontSizeForZoom(m_view->zoomPercent()), !docs.isEmpty());
        commentIndicator(text(ds, "HH_MEMO"));
        taskIndicator(account);
        m_view->setStatusPanel(5, QString(), false, AccountView::PanelColour::Black);
    }
    if (m_view && m_view->accountScreenOpen())
        m_view->updateTotalActivePolicies();
    if (isEditing(ds))
        ds.post();
}

void AccountRules::qHouseholdAfterScroll(Dataset &ds)
{
    // Recorded before the trapped steps, so it holds even when they fail.
    Session.AccountStatusOnEntry = text(ds, "STATUS");
    // A SilentAbort ends the steps without a message, and other std::exceptions show one. The
    // captions below are updated either way.
    try {
        afterScrollTrapped(ds);
    } catch (const SilentAbort &) {
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error After Scroll @ line 6585."), mtCustom);
    }
    if (!m_view || !m_view->mainWindowExists())
        return;
    m_view->repaintMainWindow();

    // Names use the fields' display text, and a missing field counts as blank.
    Session.AccountCaption = AccountCaptionFor(ds.findField(QStringLiteral("LASTNAME"))
                                                   ? ds.field(QStringLiteral("LASTNAME")).displayText()
                                                   : QString(),
                                               ds.findField(QStringLiteral("FIRSTNAME"))
                                                   ? ds.field(QStringLiteral("FIRSTNAME")).displayText()
                                                   : QString(),
                                               text(ds, "ENTITYNAME"));
    const QStringList open = m_view->openPolicyScreens();
    // Each open policy screen gets its prefix plus the account caption, for example "AUTO:  Smith,
    // John".
    for (const auto &screen : kPolicyScreens) {
        const QString name = QString::fromLatin1(screen[0]);
        if (open.contains(name))
            m_view->setPolicyScreenCaption(name, QString::fromLatin1(screen[1]) + Session.AccountCaption);
    }
    if (open.contains(QStringLiteral("frmWC")))
        m_view->setPolicyScreenCaption(QStringLiteral("frmWC"),
                                       QStringLiteral("WORKER\u2019S COMP") + Session.AccountCaption);
    if (m_view->accountScreenExists()) {
        m_view->paintAccountStatus();
        m_dm.GetCurrentBirthdayList(m_view->birthdayBox());
    }
}

// ---- counters and the save button

void AccountRules::UpdateStatusbarHouseholdCounts(Dataset &ds)
{
    // Shows the current row number against the total, for example "12 of 340". It does nothing
    // while the dataset is closed.
    if (!m_view || !m_view->mainWindowExists() || !ds.isActive())
        return;
    m_view->setStatusPanel(0, QString::number(ds.recNo()) + QStringLiteral(" of ") + QString::number(ds.recordCount()),
                           false, AccountView::PanelColour::Black);
}

void AccountRules::UpdateNavPostButton()
{
    if (!m_view || !m_view->mainWindowExists())
        return;
    // Edit or Insert state enables the button.
    if (isEditing(*m_dm.qHousehold))
        m_view->setPostButton(true, QStringLiteral("Save Data    "));
    else
        m_view->setPostButton(false, QStringLiteral("Data Saved"));
}

// ---- new rows of the details

void AccountRules::qHHChildNewRecord(Dataset &ds)
{
    // The listed datasets and details of another master keep their own link.
    for (const char *name : kNotOfAccount)
        if (ds.objectName() == QLatin1String(name))
            return;
    // A detail of another master keeps the link the dataset layer gave it.
    if (ds.master() && ds.master() != m_dm.qHousehold)
        return;
    DatasetField *fk = ds.findField(QStringLiteral("FK_ID"));
    // Without an FK_ID field or an open, non-empty account list there is no key to copy, and the
    // row is left as it is.
    if (!fk || !m_dm.qHousehold->isActive() || m_dm.qHousehold->isEmpty())
        return;
    fk->setValue(m_dm.qHousehold->field(QStringLiteral("PK_ID")).value());
}

// ---- hiding

void AccountRules::Cascade_D_Status(qint64 account)
{
    const QString &c = m_dm.IBCConnection1;
    // Vehicles of the account's live auto policies, before the policies
    // themselves change status.
    run(c,
        QStringLiteral("UPDATE DETA_AUTOS SET STATUS = CASE STATUS WHEN 'A' THEN 'D' WHEN 'I' THEN 'E' ELSE 'F' END "
                       "WHERE STATUS IN ('A', 'I', 'P') AND FK_ID IN "
                       "(SELECT PK_ID FROM DETA WHERE FK_ID = ? AND STATUS IN ('A', 'I', 'P'))"),
        {account});

    for (const PolicyTable &t : kPolicyTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString number = QString::fromLatin1(t.numberColumn);
        // A number with no room for the mark is reported, never cut.
        QSqlQuery width = run(c,
                              QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                             "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"),
                              {table, number});
        // The length comes from the Firebird system tables. A column that is not found gives 0,
        // which skips the room check.
        const int size = width.next() ? width.value(0).toInt() : 0;
        if (size > 0) {
            // Looks for an unmarked number already at the column's full length. For a 20-character
            // column, a 20-character number would need 21.
            QSqlQuery tooLong = run(c,
                                    QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE FK_ID = ? "
                                                   "AND STATUS IN ('A', 'I', 'P', 'D', 'E', 'F') "
                                                   "AND POSITION(? IN COALESCE(%1, '')) = 0 "
                                                   "AND CHAR_LENGTH(%1) >= ?")
                                        .arg(number, table),
                                    {account, QString(kHiddenMark), size});
            // The throw comes before this table is updated, but tables earlier in the list have
            // already been changed.
            if (tooLong.next())
                throw Error(QStringLiteral("The policy number \"%1\" is too long to be marked as hidden; shorten it "
                                           "and hide the account again.")
                                .arg(tooLong.value(0).toString()));
        }
        run(c,
            QStringLiteral("UPDATE %1 SET STATUS = CASE STATUS WHEN 'A' THEN 'D' WHEN 'I' THEN 'E' ELSE 'F' END "
                           "WHERE FK_ID = ? AND STATUS IN ('A', 'I', 'P')")
                .arg(table),
            {account});
        // Marks every hidden row whose number does not already contain the mark anywhere,
        // including rows hidden by an earlier cascade.
        run(c,
            QStringLiteral("UPDATE %1 SET %2 = ? || %2 WHERE FK_ID = ? AND STATUS IN ('D', 'E', 'F') "
                           "AND POSITION(? IN COALESCE(%2, '')) = 0")
                .arg(table, number),
            {QString(kHiddenMark), account, QString(kHiddenMark)});
    }
}

} // namespace zqx
