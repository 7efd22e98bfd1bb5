/*
 * Runs the account search dialog: the user picks a search mode from a radio group and enters text.
 * The dialog then finds matching account keys through AccountSearch and moves the household
 * dataset onto the hit. Most modes go straight to the first hit. Member-name searches, and email
 * searches with several hits, fill a pick list that replaces the radio group, and a click there
 * moves to the chosen key. Every move goes through moveTo, which retries after clearing the
 * caller's account filter and after a refresh. The dialog accepts on a successful move and
 * otherwise stays open.
 */
#include "accounts/ui/FindAccountDialog.h"

#include "accounts/AccountSearch.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Shown in red bold after a first-name member search or an email search with several hits;
// PickListTextMembers, which has the comma, is shown after a last-name member search.
const QString PickListText =
    QStringLiteral("NOW SELECT FROM THE LIST AT THE LEFT.\n\nNOTE: If unable to find check Account Filtering.");
const QString PickListTextMembers =
    QStringLiteral("NOW SELECT FROM THE LIST AT THE LEFT.\n\nNOTE: If unable to find, check Account Filtering.");
// The default failure title, trailing space included; every Outcome starts with it.
const QString DefaultFailure = QStringLiteral("Account not found. ");
// The body of the generic not-found message that cmdOKClick and NameListClick show when a move
// fails and the search showed no message of its own.
const QString RecentlyEntered =
    QStringLiteral("If it was recently entered on another workstation, click refresh and try again");

QString quoted(const QString &text)
{
    // Wraps the text in straight double quotes, so Smith becomes "Smith" in the not-found titles.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The account list's screens follow once, when the search is over.
class ControlsPause
{
public:
    // Disables the dataset's controls on construction and enables them on destruction, so the
    // scopes in cmdOKClick and NameListClick restore them even if the search throws.
    explicit ControlsPause(Dataset &ds)
        : m_ds(ds)
    {
        m_ds.disableControls();
    }
    ~ControlsPause() { m_ds.enableControls(); }

private:
    Dataset &m_ds;
};

} // namespace

// Filled in by search and read by cmdOKClick. found starts true and only failure paths clear it.
// failureTitle is the title of the generic message. pickList keeps the dialog open so the user can
// choose from the list.
struct FindAccountDialog::Outcome
{
    bool found = true;
    QString failureTitle = DefaultFailure;
    bool ownMessage = false; // the mode answered the user itself
    bool pickList = false;
};

// Captions are added to the radio group in this order, so the group's item index is the mode that
// search switches on.
QStringList FindAccountDialog::ModeCaptions()
{
    return {QStringLiteral("&Last Name"),
            QStringLiteral("&Entity Name"),
            QStringLiteral("Comme&rcial DBA Name"),
            QStringLiteral("&Member's Last Name"),
            QStringLiteral("Mem&ber's First Name"),
            QStringLiteral("Member's &Social Sec. No."),
            QStringLiteral("&Policy Number"),
            QStringLiteral("M&onthly Pay Account Number"),
            QStringLiteral("P&hone (Searches all numbers)"),
            QStringLiteral("Acco&unt #"),
            QStringLiteral("Agency I&D"),
            QStringLiteral("VI&N #"),
            QStringLiteral("Premium &Finance Account #"),
            QStringLiteral("Email Address")};
}

FindAccountDialog::FindAccountDialog(DataModule &dm, bool accountsFiltered, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    // One entry label and one instruction per search mode, fourteen of each, in the same order as
    // ModeCaptions.
    m_entrycap = {QStringLiteral("Last Name OR Last, First:"),
                  QStringLiteral("Entity Name:"),
                  QStringLiteral("DBA Name:"),
                  QStringLiteral("Member's Last Name:"),
                  QStringLiteral("Member's First Name:"),
                  QStringLiteral("Soc. Sec. Number:"),
                  QStringLiteral("Policy Number:"),
                  QStringLiteral("Mo. Pay Number:"),
                  QStringLiteral("Phone Number:"),
                  QStringLiteral("Account #:"),
                  QStringLiteral("Agency ID:"),
                  QStringLiteral("VIN #:"),
                  QStringLiteral("Prem Fin. #:"),
                  QStringLiteral("Email Address")};
    m_instruction = {
        QStringLiteral("Finds an Account using \"Last Name\".\n\nYou can enter the account's last name, or include a "
                       "comma followed by the first few letters of the first name (i.e. Ormsby, Delia )."),
        QStringLiteral("Finds an Account using the \"Entity Name\"."),
        QStringLiteral("Finds an Account using the \"DBA Name\" you entered on the Commercial Screen"),
        QStringLiteral("Helps find an Account using last names of Account Members."),
        QStringLiteral("Helps find an Account using first names of Account Members."),
        QStringLiteral("Helps find an Account using Member's Social Security Number."),
        QStringLiteral("Finds an Account given a Policy Number.\n\nPolicy numbers must be entered here exactly like "
                       "on the policy screen. If you used dashes or spaces there, use them here. Otherwise omit "
                       "them."),
        QStringLiteral("Finds an Account using Mo.Pay number (upper right of the account screen)."),
        QStringLiteral("Use any phone number with or without area code.\n\nAutomatically searches:\n     Main "
                       "Phone\n     Other Phone\n     Work Phone\n     Cell Phone\n\nWhen duplicates have been "
                       "entered, only the first is found."),
        QStringLiteral("Finds an Account by its Account number.\n\nAccount # is shown above Entity Name on the "
                       "Account Screen."),
        QStringLiteral("Finds an account using the Agency ID you assigned to the Customer. This is located in the top "
                       "right portion of the Account Screen."),
        QStringLiteral("Enter the VIN for a Commercial Scheduled Vehicle or Personal Lines auto.\n\nYour entry must "
                       "include enough characters to uniquely match just one vehicle in the database."),
        QStringLiteral("Finds an account using the Premium Finance Company's account number"),
        QStringLiteral("Finds an account in which the entered email address exists.")};
    buildUi(accountsFiltered);
}

FindAccountDialog::~FindAccountDialog() = default;

void FindAccountDialog::buildUi(bool accountsFiltered)
{
    setObjectName(QStringLiteral("dlgFindAccount"));
    setWindowTitle(QStringLiteral("Find Account"));

    rgFindAccount = new RadioGroup(QStringLiteral("Search for:"), this);
    rgFindAccount->setObjectName(QStringLiteral("rgFindAccount"));
    for (const QString &caption : ModeCaptions())
        rgFindAccount->addItem(caption);
    // Starts on the first mode; its label and instruction are set at the end of buildUi.
    rgFindAccount->setItemIndex(0);

    NameList = new QListWidget(this);
    NameList->setObjectName(QStringLiteral("NameList"));
    // Stays hidden until a search yields a pick list; showPickList then shows it in place of the
    // radio group.
    NameList->hide();

    lblEntry = new QLabel(this);
    lblEntry->setObjectName(QStringLiteral("lblEntry"));
    edSearchString = new QLineEdit(this);
    edSearchString->setObjectName(QStringLiteral("edSearchString"));
    lblEntry->setBuddy(edSearchString);
    // The dialog filters the edit box's key presses; see eventFilter.
    edSearchString->installEventFilter(this);
    lblExp = new QLabel(this);
    lblExp->setObjectName(QStringLiteral("lblExp"));
    lblExp->setWordWrap(true);
    lblExp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblExp->setMinimumWidth(260);
    lblExp->setStyleSheet(QStringLiteral("color: blue; font-weight: normal;"));

    lblFilterWarning =
        new QLabel(QStringLiteral("Accounts are filtered. This search will only find visible accounts."), this);
    lblFilterWarning->setObjectName(QStringLiteral("lblFilterWarning"));
    lblFilterWarning->setStyleSheet(QStringLiteral("color: red;"));
    // The warning shows only when the caller says accounts are filtered; moveTo can still clear
    // the filter to reach a hidden hit.
    lblFilterWarning->setVisible(accountsFiltered);

    cmdOK = new QPushButton(QStringLiteral("&Search"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The default button, so Enter in the edit box runs cmdOKClick.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *right = new QVBoxLayout;
    right->addWidget(lblEntry);
    right->addWidget(edSearchString);
    right->addWidget(lblExp, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    right->addLayout(buttons);

    auto *top = new QHBoxLayout;
    top->addWidget(rgFindAccount);
    top->addWidget(NameList);
    top->addLayout(right, 1);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lblFilterWarning);
    // Fixed size, so the dialog resizes to fit when the pick list replaces the radio group or a
    // longer instruction is shown.
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(edSearchString, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, rgFindAccount);

    // The clicked index is ignored; rgFindAccountClick reads the group's current index itself.
    connect(rgFindAccount, &RadioGroup::itemClicked, this, [this](int) { rgFindAccountClick(); });
    connect(cmdOK, &QPushButton::clicked, this, &FindAccountDialog::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Click and activation both pass the row to NameListClick, which uses it to index m_sList.
    connect(NameList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { NameListClick(NameList->row(item)); });
    connect(NameList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { NameListClick(NameList->row(item)); });

    lblEntry->setText(Entrycap(0));
    lblExp->setText(Instruction(0));
}

void FindAccountDialog::setClearAccountFilter(std::function<void()> clearFilter)
{
    // moveTo calls this when a hit is not in the account list; without it, moveTo goes straight to
    // a refresh.
    m_clearFilter = std::move(clearFilter);
}

void FindAccountDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the main form only when it has a parent.
    if (parentWidget())
        CenterFormOnMainForm(this);
    FormActivate();
}

bool FindAccountDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Names are stored with the typographic apostrophe; typing the straight
    // one must still find them.
    if (watched == edSearchString && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text() == QStringLiteral("'")) {
            // Inserts U+2019 at the cursor and swallows the original key, so a straight apostrophe
            // typed from the keyboard never reaches the edit; other keys pass through to the base
            // filter.
            edSearchString->insert(QString(QChar(0x2019)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindAccountDialog::FormActivate()
{
    edSearchString->setFocus();
    const int mode = rgFindAccount->itemIndex();
    // While the pick list shows, the label and instruction keep the pick-list text.
    if (NameList->isHidden() && mode >= 0) {
        lblEntry->setText(Entrycap(mode));
        lblExp->setText(Instruction(mode));
    }
    // Any of these datasets left in edit or insert state is posted before a search can move the
    // account. A failed post shows its message, and the loop goes on to the next dataset.
    const std::pair<Dataset *, const char *> pending[] = {
        {m_dm.qHousehold, "Error prepping Account."},
        {m_dm.qMembers, "Error prepping members"},
        {m_dm.qClaims, "Error prepping claims"},
        {m_dm.qPending, "Error prepping Pending"},
    };
    for (const auto &[ds, message] : pending) {
        try {
            // Null datasets are skipped.
            if (ds && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert))
                ds->post();
        } catch (...) {
            ZQXShowMessage(QString::fromLatin1(message), mtInformation);
        }
    }
}

void FindAccountDialog::rgFindAccountClick()
{
    const int mode = rgFindAccount->itemIndex();
    // A group with no selection leaves the texts as they are.
    if (mode < 0)
        return;
    lblEntry->setText(Entrycap(mode));
    lblExp->setText(Instruction(mode));
    // Resets the instruction to the blue style, undoing the red bold that showPickList can set.
    lblExp->setStyleSheet(QStringLiteral("color: blue; font-weight: normal;"));
    edSearchString->setFocus();
}

void FindAccountDialog::info(const QString &text, const QString &title)
{
    ZQXTaskDlg(text, mtInformation, tcbOk, QString(), title);
}

bool FindAccountDialog::moveTo(qint64 key)
{
    Dataset &accounts = *m_dm.qHousehold;
    // Opens a closed dataset before each attempt, then locates the key by PK_ID.
    const auto locate = [&accounts, key] {
        if (!accounts.isActive())
            accounts.open();
        return accounts.locate(QStringLiteral("PK_ID"), key);
    };
    // Makes up to three attempts: as the list stands, after clearing the filter (only when a clear
    // function was given), and after a refresh.
    if (locate())
        return true;
    // A hit the account list does not show (filtered out, or added on
    // another workstation since it was read) is brought into the list rather
    // than leaving the user on the previous account.
    if (m_clearFilter) {
        m_clearFilter();
        if (locate())
            return true;
    }
    // The last attempt; false means the key is not in the refreshed list either.
    accounts.refresh();
    return locate();
}

void FindAccountDialog::showPickList(const QList<AccountHit> &hits, bool redBold)
{
    // Search is disabled while the list shows; the user picks a name or cancels.
    cmdOK->setEnabled(false);
    // m_sList holds each hit's key as text at the same row as its line; for example, a hit with
    // key 42 adds "42", which NameListClick converts back with toLongLong.
    m_sList.clear();
    NameList->clear();
    for (const AccountHit &hit : hits) {
        NameList->addItem(hit.line);
        m_sList.append(QString::number(hit.key));
    }
    rgFindAccount->hide();
    NameList->show();
    if (redBold) {
        lblExp->setText(PickListText);
        lblExp->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    } else {
        lblExp->setText(PickListTextMembers);
    }
}

void FindAccountDialog::NameListClick(int row)
{
    // Rows outside the key list are ignored.
    if (row < 0 || row >= m_sList.size())
        return;
    bool moved = false;
    {
        // Controls are paused only for the move; the scope ends before accept or the message.
        ControlsPause pause(*m_dm.qHousehold);
        moved = moveTo(m_sList.at(row).toLongLong());
    }
    if (moved) {
        accept();
        return;
    }
    // A member of an account that is no longer live: say so, stay on the list.
    info(RecentlyEntered, DefaultFailure);
}

void FindAccountDialog::cmdOKClick()
{
    const QString text = edSearchString->text();
    // Blank or whitespace-only entries are refused before any search, but search is given the
    // untrimmed text.
    if (text.trimmed().isEmpty()) {
        info(QStringLiteral("Please enter the value you wish to find.\nClick Cancel if you are finished."),
             QStringLiteral("Missing Search Value."));
        return;
    }
    const int mode = rgFindAccount->itemIndex();
    Outcome out;
    {
        ControlsPause pause(*m_dm.qHousehold);
        search(mode, text, out);
    }
    // ownMessage prevents a second message after one the mode already showed. For example, the
    // phone-length warning sets found false and ownMessage true, so this generic message is
    // skipped.
    if (!out.found && !out.ownMessage)
        info(RecentlyEntered, out.failureTitle);

    // The dialog stays on screen under the result messages: hiding a modal
    // dialog would end its modal loop before the search is over.
    if (!out.pickList && out.found)
        accept();
}

void FindAccountDialog::search(int mode, const QString &text, Outcome &out)
{
    AccountSearch finder(m_dm.IBCConnection1);
    // For the text Smith this gives "Smith" (quoted) followed by " not found.", which several
    // modes use as the title when nothing matched.
    const QString notFound = quoted(text) + QStringLiteral(" not found.");

    // One account by key: moved to, or reported with `unreachable`.
    const auto take = [&](const QList<AccountHit> &hits, const QString &unreachable, const QString &none) {
        if (hits.isEmpty()) {
            out.found = false;
            out.failureTitle = none;
            return;
        }
        if (!moveTo(hits.first().key)) {
            out.found = false;
            out.failureTitle = unreachable;
        }
    };

    switch (mode) {
    // Every mode finds keys in the database and goes through moveTo, so an
    // account the filter hides is brought in instead of the list landing on
    // a neighbour it does show.
    case LastName:
        // Both titles are the same, with a space appended.
        take(finder.byLastName(text), notFound + QLatin1Char(' '), notFound + QLatin1Char(' '));
        break;
    case EntityName:
        take(finder.byEntityName(text), QStringLiteral("Entity Name not found."),
             QStringLiteral("Entity Name not found."));
        break;
    case DbaName: {
        const auto hits = finder.byDbaName(text);
        take(hits, QStringLiteral("DBA not found."), notFound);
        break;
    }
    case MemberLastName:
    case MemberFirstName: {
        // Member-name searches always show the pick list, even for a single hit; first-name
        // results get the red bold instruction.
        const auto hits = mode == MemberLastName ? finder.byMemberLastName(text) : finder.byMemberFirstName(text);
        if (hits.isEmpty()) {
            out.found = false;
            out.failureTitle = QStringLiteral("Member, ") + quoted(text) + QStringLiteral(" not found.");
        } else {
            showPickList(hits, mode == MemberFirstName);
            out.pickList = true;
        }
        break;
    }
    case MemberIdentity: {
        const auto hits = finder.byIdentityNumber(text);
        take(hits, DefaultFailure, notFound);
        break;
    }
    case PolicyNumber: {
        const auto hits = finder.byPolicyNumber(text);
        take(hits, QStringLiteral("Unable to locate the account for policy ") + text + QLatin1Char('.'),
             QStringLiteral("Policy, ") + quoted(text) + QStringLiteral(" not found."));
        break;
    }
    case MonthlyPay:
        take(finder.byMonthlyPayNumber(text), DefaultFailure, notFound);
        break;
    case Phone: {
        // The entry is reduced by PhoneDigits, and that result is both length-checked and
        // searched; the warning asks for 7 or 10 digits.
        const QString digits = AccountSearch::PhoneDigits(text);
        if (!AccountSearch::IsPhoneLengthValid(digits)) {
            info(QStringLiteral("Enter 7 or 10 digits only (aaannnnnnn OR nnnnnnn)"), QString());
            out.found = false;
            out.ownMessage = true;
            break;
        }
        const auto hits = finder.byPhone(digits);
        if (hits.isEmpty()) {
            out.found = false;
            out.failureTitle = QStringLiteral("Phone number: ") + quoted(text) + QStringLiteral(" not found. ");
            break;
        }
        const PhoneHit &hit = hits.first();
        // A failed move leaves failureTitle at its default, so the generic message follows.
        if (!moveTo(hit.key)) {
            out.found = false;
            break;
        }
        // After a successful move, the user is told which phone column matched; work and cell hits
        // use the member's name as the title.
        switch (hit.column) {
        case PhoneColumn::Main:
            info(QStringLiteral("Main Account Number found."), QStringLiteral("Account Info Found"));
            break;
        case PhoneColumn::Other:
            info(QStringLiteral("Other Number found."), QStringLiteral("Account Info Found"));
            break;
        case PhoneColumn::Work:
            info(QStringLiteral("Member's Work number found - ") + hit.name + QLatin1Char('.'), hit.name);
            break;
        case PhoneColumn::Cell:
            info(QStringLiteral("Member's Cell number found - ") + hit.name + QLatin1Char('.'), hit.name);
            break;
        }
        break;
    }
    case AccountNumber: {
        bool ok = false;
        // The account number is the key itself: the text is trimmed and parsed, and input that is
        // not a number (such as "12a") or is zero or negative is reported as not found without a
        // lookup.
        const qint64 key = text.trimmed().toLongLong(&ok);
        if (!ok || key <= 0 || !moveTo(key)) {
            out.found = false;
            out.failureTitle = QStringLiteral("Account Number not found.");
        }
        break;
    }
    case AgencyId:
        take(finder.byAgencyId(text), QStringLiteral("Agency Customer ID not found."),
             QStringLiteral("Agency Customer ID not found."));
        break;
    case Vin: {
        // A VIN miss shows its own message with an empty title, so cmdOKClick adds none; a hit
        // that cannot be reached falls back to the generic message.
        const auto hits = finder.byVin(text);
        if (hits.isEmpty()) {
            info(notFound, QString());
            out.found = false;
            out.ownMessage = true;
            break;
        }
        const VinHit &hit = hits.first();
        if (!moveTo(hit.key)) {
            out.found = false;
            break;
        }
        // Tells the user whether the vehicle is on a commercial schedule or a personal auto
        // policy, with the hit's policy number.
        info(hit.commercial ? QStringLiteral("Found in Commercial Scheduled Vehicles for policy ") + hit.polNum
                                  + QLatin1Char('.')
                            : QStringLiteral("Found in Personal Auto policy ") + hit.polNum + QLatin1Char('.'),
             QString());
        break;
    }
    case PremiumFinance: {
        const auto hits = finder.byPremiumFinanceNumber(text);
        take(hits, QStringLiteral("Premium Finance account not found."),
             QStringLiteral("Premium Finance account ") + quoted(text) + QStringLiteral(" not found."));
        break;
    }
    case Email: {
        // The address's shape is checked before querying; a rejected address gets its own message
        // and no search.
        if (!AccountSearch::IsEmailAcceptable(text)) {
            info(QStringLiteral("Invalid eMail address.  You must have \"@\" before the domain name and \".\" after "
                                "it.\nExample:\n      jane.doe@example.com"),
                 QStringLiteral("Invalid entry"));
            out.found = false;
            out.ownMessage = true;
            break;
        }
        const auto hits = finder.byEmail(text);
        // Several matches go to the red bold pick list; zero or one match takes the usual
        // single-hit path.
        if (hits.size() > 1) {
            showPickList(hits, true);
            out.pickList = true;
            break;
        }
        take(hits, DefaultFailure, notFound);
        break;
    }
    // Any other mode, including a negative index from a group with no selection, counts as not
    // found with the default title.
    default:
        out.found = false;
        break;
    }
}

} // namespace zqx
