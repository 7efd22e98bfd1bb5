/*
 * Tests the find-account dialog over the accounts fixture's database. Each test builds a
 * DialogFixture, then drives a search the way a user does: it picks a mode on the radio group,
 * types the text and clicks OK. Afterwards it checks four things: the household key the cursor
 * landed on, the LASTNAME the bound line edit shows, the dialog's result, and the message requests
 * the fixture recorded. Data-driven rows walk every search mode through a hit, a miss and refused
 * input. Other tests cover the pick list for ambiguous matches, the filtered account list that
 * must be cleared, and the label texts for each mode.
 */
#include "accounts/tests/AccountsFixture.h"
#include "TestRegistry.h"
#include "accounts/ui/FindAccountDialog.h"
#include "core/ui/DataBinder.h"
#include "core/ui/RadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::AccountsFixture;

namespace {

// The dialog over the fixture, with the account screen's name field bound to
// the account list as the screen binds it.
struct DialogFixture : AccountsFixture
{
    // The filtered flag goes straight to the dialog. The warning-label tests show it decides
    // whether lblFilterWarning is shown.
    explicit DialogFixture(bool filtered = false)
    {
        // Without a data module, binder and dialog stay null, so no helper below may be used.
        if (!dm)
            return;
        // The binder copies the current household row's LASTNAME into screenName. A test can then
        // read where the cursor went as text, for example "Harris" for key 2.
        binder = std::make_unique<DataBinder>(*dm->qHousehold);
        binder->bind(&screenName, QStringLiteral("LASTNAME"));
        dialog = std::make_unique<FindAccountDialog>(*dm, filtered);
    }
    // Looks a child up by object name and returns null when the dialog has none, so a misspelt
    // name fails only when the pointer is used.
    template <typename T>
    T *child(const char *name) const
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
    // rgFindAccountClick is called explicitly after setItemIndex so the dialog takes up the new
    // mode before the text is set. The search then completes within the OK click, because callers
    // check the outcome on the next line.
    void search(int mode, const QString &text)
    {
        child<RadioGroup>("rgFindAccount")->setItemIndex(mode);
        dialog->rgFindAccountClick();
        child<QLineEdit>("edSearchString")->setText(text);
        QTest::mouseClick(child<QPushButton>("cmdOK"), Qt::LeftButton);
    }
    // titles and texts split the recorded requests into parallel lists, in the order they were
    // shown, so whole lists can be compared.
    QStringList titles() const
    {
        QStringList list;
        for (const MessageRequest &r : messages.requests())
            list.append(r.title);
        return list;
    }
    QStringList texts() const
    {
        QStringList list;
        for (const MessageRequest &r : messages.requests())
            list.append(r.text);
        return list;
    }

    // screenName is never shown; it exists only as the binding target that mirrors the household
    // cursor.
    QLineEdit screenName;
    std::unique_ptr<DataBinder> binder;
    std::unique_ptr<FindAccountDialog> dialog;
};

// The second line of a not-found message. A hit must never produce it, and a miss produces exactly
// this text.
const QString RecentlyEntered =
    QStringLiteral("If it was recently entered on another workstation, click refresh and try again");

} // namespace

// The find-account dialog moving the account list, over a small agency.
class TestFindAccountDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a mode, the typed text, the account key expected afterwards and the LASTNAME
    // then shown. For example, "har, j" in last-name mode lands on key 2 "Harris", and the
    // mixed-case e-mail still finds key 2.
    void findsAndShowsTheAccount_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("screen");
        QTest::newRow("last, first") << int(FindAccountDialog::LastName) << "har, j" << qint64(2) << "Harris";
        QTest::newRow("entity any case") << int(FindAccountDialog::EntityName) << "ab" << qint64(2) << "Harris";
        QTest::newRow("dba") << int(FindAccountDialog::DbaName) << "bakery" << qint64(3) << "Harrison";
        QTest::newRow("identity number") << int(FindAccountDialog::MemberIdentity) << "123456789" << qint64(1)
                                         << "Harper";
        QTest::newRow("policy") << int(FindAccountDialog::PolicyNumber) << "PA-100" << qint64(2) << "Harris";
        QTest::newRow("monthly pay") << int(FindAccountDialog::MonthlyPay) << "MP-77" << qint64(2) << "Harris";
        QTest::newRow("phone") << int(FindAccountDialog::Phone) << "(555) 765-4321" << qint64(4) << "O`Neil";
        QTest::newRow("account number") << int(FindAccountDialog::AccountNumber) << "3" << qint64(3) << "Harrison";
        QTest::newRow("agency id") << int(FindAccountDialog::AgencyId) << "AB12" << qint64(2) << "Harris";
        QTest::newRow("vin") << int(FindAccountDialog::Vin) << "W0123" << qint64(3) << "Harrison";
        QTest::newRow("premium finance") << int(FindAccountDialog::PremiumFinance) << "PF-5" << qint64(4) << "O`Neil";
        QTest::newRow("single e-mail") << int(FindAccountDialog::Email) << "Kate@Example.com" << qint64(2) << "Harris";
    }
    // Runs each row on a dialog that is never shown. It requires both an open database and a
    // fixture that built fully.
    void findsAndShowsTheAccount()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(qint64, account);
        QFETCH(QString, screen);
        DialogFixture f;
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        f.search(mode, text);
        QCOMPARE(f.currentKey(), account);
        QCOMPARE(f.screenName.text(), screen);
        // Accepted shows the dialog closed itself on the hit.
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.texts().contains(RecentlyEntered));
    }

    // Rows that match nothing. The title repeats the typed text verbatim, so " har" keeps its
    // leading blank and finds nothing. The agency-ID row shows those IDs are matched
    // case-sensitively, since "AB12" is found elsewhere and "ab12" is not.
    void nothingFoundSaysSoAndStays_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("last name") << int(FindAccountDialog::LastName) << "Zed" << "\"Zed\" not found. ";
        QTest::newRow("leading blank") << int(FindAccountDialog::LastName) << " har" << "\" har\" not found. ";
        QTest::newRow("agency id case counts") << int(FindAccountDialog::AgencyId) << "ab12"
                                               << "Agency Customer ID not found.";
        QTest::newRow("member") << int(FindAccountDialog::MemberLastName) << "Nobody"
                                << "Member, \"Nobody\" not found.";
        QTest::newRow("policy") << int(FindAccountDialog::PolicyNumber) << "X-1" << "Policy, \"X-1\" not found.";
        QTest::newRow("phone") << int(FindAccountDialog::Phone) << "555-000-0000"
                               << "Phone number: \"555-000-0000\" not found. ";
        // Found, but the account is deleted: no longer "found" with the list
        // left on another account.
        QTest::newRow("e-mail of a deleted account") << int(FindAccountDialog::Email) << "gone@example.com"
                                                     << "\"gone@example.com\" not found.";
    }
    void nothingFoundSaysSoAndStays()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, title);
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // The dialog is shown so that isVisible at the end can prove a miss leaves it open.
        f.dialog->show();
        f.search(mode, text);
        QCOMPARE(f.titles(), QStringList{title});
        QCOMPARE(f.texts(), QStringList{RecentlyEntered});
        // Key 4 is where the fixture's cursor starts, so this proves a miss did not move it.
        QCOMPARE(f.currentKey(), qint64(4));
        QVERIFY(f.dialog->isVisible());
    }

    // Input refused for its own reason rather than as a plain miss. An all-blank entry is a
    // missing value, six phone digits fall short of 7 or 10, and an e-mail without a dot is
    // invalid. An unknown VIN gets an untitled not-found text.
    void refusalsHaveTheirOwnMessage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textStart");
        QTest::newRow("empty") << int(FindAccountDialog::LastName) << "   " << "Missing Search Value."
                               << "Please enter the value";
        QTest::newRow("six digits") << int(FindAccountDialog::Phone) << "123456" << ""
                                    << "Enter 7 or 10 digits only";
        QTest::newRow("e-mail without dot") << int(FindAccountDialog::Email) << "a@bcom" << "Invalid entry"
                                            << "Invalid eMail address.";
        QTest::newRow("vin nowhere") << int(FindAccountDialog::Vin) << "NOPE" << "" << "\"NOPE\" not found.";
    }
    void refusalsHaveTheirOwnMessage()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, textStart);
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.search(mode, text);
        // Only one request is made. Its text is the refusal, not RecentlyEntered.
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.titles().first(), title);
        QVERIFY2(f.texts().first().startsWith(textStart), qPrintable(f.texts().first()));
        QCOMPARE(f.currentKey(), qint64(4));
        // Rejected: the dialog was never accepted, and the cursor stayed on key 4.
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    }

    // Two people share this address. The dialog shows NameList, hides the mode group and disables
    // OK, and it moves nothing until a name is picked.
    void ambiguousEmailGivesPickList()
    {
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Starts the cursor on key 1, so the later move to key 4 is visible.
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        f.search(FindAccountDialog::Email, QStringLiteral("shared@example.com"));
        auto *list = f.child<QListWidget>("NameList");
        QVERIFY(!list->isHidden());
        QVERIFY(f.child<RadioGroup>("rgFindAccount")->isHidden());
        QVERIFY(!f.child<QPushButton>("cmdOK")->isEnabled());
        QCOMPARE(list->count(), 2);
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(f.currentKey(), qint64(1));
        // The test does not rely on item order. It finds the member entry by its "(Member)"
        // marker.
        const int member = list->item(0)->text().contains(QStringLiteral("(Member)")) ? 0 : 1;
        QCOMPARE(list->item(member)->text(), QStringLiteral("Sam Smith:  (Member)"));
        QCOMPARE(list->item(1 - member)->text(), QStringLiteral("Jane Harrison: "));
        // Picking member Sam Smith lands on his account, key 4, which shows "O`Neil", and accepts
        // the dialog.
        f.dialog->NameListClick(member);
        QCOMPARE(f.currentKey(), qint64(4));
        QCOMPARE(f.screenName.text(), QStringLiteral("O`Neil"));
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
    }

    // A member whose account is no longer live is listed (members carry no
    // status), but picking it must not close as if the account were found.
    void pickingAnAccountThatIsGoneStays()
    {
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Member last name "Deleted" matches one member whose account is flagged "Deleted accnt."
        // in the list.
        f.search(FindAccountDialog::MemberLastName, QStringLiteral("Deleted"));
        auto *list = f.child<QListWidget>("NameList");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Deleted, Dan:  Deleted accnt."));
        f.dialog->NameListClick(0);
        // The pick yields only "Account not found. ", with no RecentlyEntered line. The cursor
        // stays on 4 and the result is Rejected.
        QCOMPARE(f.titles(), QStringList{QStringLiteral("Account not found. ")});
        QCOMPARE(f.currentKey(), qint64(4));
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    }

    // An account the filter hides is brought in by clearing the filter, in
    // every mode: not "not found", and not a neighbour the filter shows.
    void hiddenAccountClearsTheFilter_data()
    {
        // The pick column marks modes that search members and so go through the pick list even
        // with a single match.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("pick");
        using D = FindAccountDialog;
        // "Harris" must land on key 2, not on key 3 "Harrison", whose longer name the filter still
        // shows.
        QTest::newRow("last name, longer name shown") << int(D::LastName) << "Harris" << qint64(2) << "Harris" << false;
        QTest::newRow("entity name") << int(D::EntityName) << "ABC" << qint64(2) << "Harris" << false;
        QTest::newRow("dba") << int(D::DbaName) << "bakery" << qint64(3) << "Harrison" << false;
        QTest::newRow("member last name") << int(D::MemberLastName) << "Smithers" << qint64(2) << "Harris" << true;
        QTest::newRow("member first name") << int(D::MemberFirstName) << "Kate" << qint64(2) << "Harris" << true;
        QTest::newRow("identity number") << int(D::MemberIdentity) << "123456789" << qint64(1) << "Harper" << false;
        QTest::newRow("policy") << int(D::PolicyNumber) << "PA-100" << qint64(2) << "Harris" << false;
        QTest::newRow("monthly pay") << int(D::MonthlyPay) << "MP-77" << qint64(2) << "Harris" << false;
        QTest::newRow("phone") << int(D::Phone) << "(555) 765-4321" << qint64(4) << "O`Neil" << false;
        QTest::newRow("account number") << int(D::AccountNumber) << "2" << qint64(2) << "Harris" << false;
        QTest::newRow("agency id") << int(D::AgencyId) << "AB12" << qint64(2) << "Harris" << false;
        QTest::newRow("vin") << int(D::Vin) << "W0123" << qint64(3) << "Harrison" << false;
        QTest::newRow("premium finance") << int(D::PremiumFinance) << "PF-5" << qint64(4) << "O`Neil" << false;
        QTest::newRow("e-mail") << int(D::Email) << "Kate@Example.com" << qint64(2) << "Harris" << false;
    }
    void hiddenAccountClearsTheFilter()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(qint64, account);
        QFETCH(QString, screen);
        QFETCH(bool, pick);
        DialogFixture f(true);
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(!f.child<QLabel>("lblFilterWarning")->isHidden());
        // The unfiltered SQL is kept so the clearing callback can restore it.
        const QString all = f.dm->qHousehold->sql();
        f.dm->qHousehold->close();
        // Reopens the list with exactly the expected account hidden. With account 2, for example,
        // the list shows every non-deleted row except key 2.
        f.dm->qHousehold->setSql(
            QStringLiteral("SELECT * FROM HOUSEHOLD WHERE PK_ID <> %1 AND STATUS <> 'D' ORDER BY LASTNAME").arg(account));
        f.dm->qHousehold->open();
        // Starts away from the target: on 4 when the target is 1, otherwise on 1.
        const qint64 start = account == 1 ? 4 : 1;
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), start));
        int cleared = 0;
        // The dialog calls this when the target is hidden. Here it counts the calls and reopens
        // the full list.
        f.dialog->setClearAccountFilter([&] {
            ++cleared;
            f.dm->qHousehold->close();
            f.dm->qHousehold->setSql(all);
            f.dm->qHousehold->open();
        });
        f.search(mode, text);
        if (pick) {
            QCOMPARE(f.child<QListWidget>("NameList")->count(), 1);
            f.dialog->NameListClick(0);
        }
        // The filter is cleared exactly once per search.
        QCOMPARE(cleared, 1);
        QCOMPARE(f.currentKey(), account);
        QCOMPARE(f.screenName.text(), screen);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.texts().contains(RecentlyEntered));
    }

    // Without the filter flag the warning label stays hidden.
    void warningOnlyWhenFiltered()
    {
        DialogFixture f(false);
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QVERIFY(f.child<QLabel>("lblFilterWarning")->isHidden());
    }

    // For every mode index, the entry label and the explanation label must show that mode's
    // Entrycap and Instruction texts.
    void modeChangeShowsItsTexts()
    {
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        for (int mode = 0; mode < FindAccountDialog::ModeCount; ++mode) {
            f.child<RadioGroup>("rgFindAccount")->setItemIndex(mode);
            f.dialog->rgFindAccountClick();
            QCOMPARE(f.child<QLabel>("lblEntry")->text(), f.dialog->Entrycap(mode));
            QCOMPARE(f.child<QLabel>("lblExp")->text(), f.dialog->Instruction(mode));
        }
        QCOMPARE(f.dialog->Entrycap(FindAccountDialog::Phone), QStringLiteral("Phone Number:"));
    }

    // The dialog stays in its starting mode here. A typed straight apostrophe is replaced by
    // U+2019 as it is typed, and searching "O’N" still finds key 4, whose stored name is "O`Neil".
    void typedApostropheBecomesTypographic()
    {
        DialogFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        auto *edit = f.child<QLineEdit>("edSearchString");
        QTest::keyClicks(edit, QStringLiteral("O'N"));
        QCOMPARE(edit->text(), QString::fromUtf8("O\u2019N"));
        QTest::mouseClick(f.child<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(f.currentKey(), qint64(4));
    }
};

ZQX_TEST_CLASS(TestFindAccountDialog)
#include "tst_findaccountdialog.moc"
