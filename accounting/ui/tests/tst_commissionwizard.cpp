/*
 * Drives the commission wizard page by page against a test database with two carriers and checks
 * both what each page shows and what is stored. The Wizard fixture owns the database, a message
 * service that records questions and supplies queued answers, and the dialog. Its helpers each
 * make one page's choice and press Next, so a test reads as a walk through the pages. The tests
 * cover the required choices on each page, new and existing policies, the extra fire page, tier
 * checks, deletion with confirmation, the carrier link and the per-month cutoff lists.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/CommissionWizardDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// The carriers are inserted out of alphabetical order, so the check that the second one is listed
// first proves the list is sorted by name.
const QStringList kRows{
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER, ADDRESS1) VALUES (1, 'Zenith Mutual', 'PO Box 1')"),
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER, ADDRESS1) VALUES (2, 'Acme Casualty', 'PO Box 2')"),
};

// The members are built in declaration order. The database is open and the message service is
// installed before the dialog is constructed in the body, and the dialog is destroyed first.
struct Wizard
{
    TestDatabase db{TestDatabase::BaseSchema{}, kRows};
    RecordingMessageService messages;
    ScopedMessageService scoped{&messages};
    std::unique_ptr<CommissionWizardDialog> dialog;

    // The "today" passed in is fixed by default, so the month cutoff lists do not change with the
    // real date.
    explicit Wizard(const QDate &today = QDate(2026, 5, 1))
    {
        dialog = std::make_unique<CommissionWizardDialog>(db.connectionName(), today);
    }
    // A missing widget name aborts the whole run with qFatal, instead of letting a test
    // dereference null.
    template<class T> T *find(const char *name) const
    {
        T *w = dialog->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    // An unmatched carrier name selects nothing, so the next press of Next stays on the carrier
    // page.
    void chooseCarrier(const QString &carrier)
    {
        auto *list = find<QListWidget>("lbCarriers");
        list->setCurrentItem(list->findItems(carrier, Qt::MatchExactly).value(0));
        dialog->next();
    }
    void chooseType(const QString &type)
    {
        // Every radio button in the type group whose text matches is clicked. If none matches,
        // none is clicked.
        for (QRadioButton *r : find<QGroupBox>("rgPolicyType")->findChildren<QRadioButton *>())
            if (r->text() == type)
                r->click();
        dialog->next();
    }
    void addNew(const QString &name)
    {
        // New is checked by code before the name is typed, because the name page may open with
        // either choice.
        find<QRadioButton>("rbNew")->setChecked(true);
        find<QLineEdit>("edPolicyName")->setText(name);
        dialog->next();
    }
    void chooseExisting(const QString &name)
    {
        find<QRadioButton>("rbExisting")->setChecked(true);
        auto *list = find<QListWidget>("lbPolicies");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
        dialog->next();
    }
    // Screenshots are taken only when ZQX_SCREENSHOT_DIR is set. Otherwise the dialog is never
    // shown, and tests run without windows.
    void shoot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        dialog->show();
        if (QTest::qWaitForWindowExposed(dialog.get()))
            dialog->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
        dialog->hide();
    }
};

} // namespace

class TestCommissionWizard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachPageWantsItsChoice()
    {
        Wizard w;
        QVERIFY2(w.db.isOpen(), qPrintable(w.db.lastError()));
        QCOMPARE(w.dialog->windowTitle(), QStringLiteral("Commission Wizard"));
        auto *carriers = w.find<QListWidget>("lbCarriers");
        QCOMPARE(carriers->count(), 2);
        QCOMPARE(carriers->item(0)->text(), QStringLiteral("Acme Casualty")); // by name
        QVERIFY(!w.find<QPushButton>("btnPrevious")->isEnabled());
        w.shoot(QStringLiteral("dlgPolicyCommission-carrier"));
        // Next with no carrier chosen stays on the carrier page and shows the footer message.
        w.dialog->next();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::CarrierPage);
        QCOMPARE(w.dialog->footerText(), QStringLiteral("Selection required."));

        w.chooseCarrier(QStringLiteral("Acme Casualty"));
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::TypePage);
        QCOMPARE(w.find<QLabel>("lblTypeInstruction")->text(),
                 QStringLiteral("Select the type of Acme Casualty policy you need."));
        w.dialog->next();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::TypePage);
        QCOMPARE(w.dialog->footerText(), QStringLiteral("Selection required."));
        w.shoot(QStringLiteral("dlgPolicyCommission-type"));

        // A carrier without setup rows offers only a new policy.
        w.chooseType(QStringLiteral("Auto"));
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::NamePage);
        QVERIFY(!w.find<QRadioButton>("rbExisting")->isEnabled());
        QVERIFY(w.find<QRadioButton>("rbNew")->isChecked());
        QCOMPARE(w.find<QRadioButton>("rbNew")->text(), QStringLiteral("Add a new policy for Acme Casualty."));
        // A new policy starts with renewal auto-update checked.
        QVERIFY(w.find<QCheckBox>("cbAutoUpdateRenewals")->isChecked());
        w.dialog->next();
        // Next with an empty policy name stays on the name page.
        QCOMPARE(w.dialog->footerText(), QStringLiteral("Policy Name Required."));
        w.shoot(QStringLiteral("dlgPolicyCommission-name"));

        w.addNew(QStringLiteral("Preferred Auto"));
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::CommissionPage);
        // On the last page, Next turns into Finish.
        QCOMPARE(w.find<QPushButton>("btnNext")->text(), QStringLiteral("&Finish"));
        QCOMPARE(w.find<QLabel>("lblHeading")->text(),
                 QStringLiteral("You are adding \"Preferred Auto\" for Acme Casualty."));
        // Delete is hidden for a policy that has not been stored yet.
        QVERIFY(w.find<QPushButton>("btnDelete")->isHidden());
        w.dialog->previous();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::NamePage);
    }

    // With the default 10 in both first tiers, the stored percentages are fractions: 10 is stored
    // as 0.10.
    void finishingANewPolicyWithTheDefaultsSavesTenPercent()
    {
        Wizard w;
        w.chooseCarrier(QStringLiteral("Acme Casualty"));
        w.chooseType(QStringLiteral("Boat"));
        // Unchecking auto-update before adding the policy stores 'N'.
        w.find<QCheckBox>("cbAutoUpdateRenewals")->setChecked(false);
        w.addNew(QStringLiteral("Yacht Plus"));
        QCOMPARE(w.find<QLineEdit>("edNewRate1")->text(), QStringLiteral("10"));
        QCOMPARE(w.find<QLineEdit>("edRenRate1")->text(), QStringLiteral("10"));
        // Only one tier is in use by default, so the second tier's rate field is disabled.
        QVERIFY(!w.find<QLineEdit>("edNewRate2")->isEnabled());
        w.shoot(QStringLiteral("dlgPolicyCommission-commission"));
        w.find<QPushButton>("btnNext")->click();
        QCOMPARE(w.dialog->result(), int(QDialog::Accepted));
        // The columns are joined into one string so that a single comparison checks all of them.
        QCOMPARE(w.db.scalar("SELECT CARRIERNAME || '/' || RISKCLASS || '/' || POLNAME || '/' || "
                             "CAST(NEWTIER1PCT AS VARCHAR(10)) || '/' || CAST(RENTIER1PCT AS VARCHAR(10)) || '/' || "
                             "AUTO_UPDATE_RENEWALS FROM POLICYDAT")
                     .toString(),
                 QStringLiteral("Acme Casualty/Boat/Yacht Plus/0.10/0.10/N"));
    }

    // The fire type adds a page of nine limits between the name page and the commission page. All
    // nine must be filled before Next moves on.
    void fireAsksForTheNineLimits()
    {
        Wizard w;
        w.chooseCarrier(QStringLiteral("Zenith Mutual"));
        w.chooseType(QStringLiteral("Fire"));
        w.addNew(QStringLiteral("Homeowner 3"));
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::FirePage);
        const char *const fields[9] = {"edSepStruct", "edPersProp", "edLossUse",    "edCash",  "edComputer",
                                       "edGuns",      "edJewlFur",  "edSecurities", "edSilver"};
        for (const char *f : fields)
            w.find<QLineEdit>(f)->setText(QStringLiteral("10%"));
        // Blanks only count as missing, as the footer check below shows.
        w.find<QLineEdit>("edGuns")->setText(QStringLiteral("   "));
        w.shoot(QStringLiteral("dlgPolicyCommission-fire"));
        w.dialog->next();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::FirePage);
        QCOMPARE(w.dialog->footerText(), QStringLiteral("Missing Information."));
        w.find<QLineEdit>("edGuns")->setText(QStringLiteral("$2,500"));
        w.dialog->next();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::CommissionPage);
        // From the commission page, Previous returns to the fire page for a fire policy, not to
        // the name page.
        w.dialog->previous();
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::FirePage);
        w.dialog->next();
        // The second Next is Finish on the commission page.
        w.dialog->next();
        QCOMPARE(w.dialog->result(), int(QDialog::Accepted));
        // The limits are stored as the typed text, with their percent and dollar signs.
        QCOMPARE(w.db.scalar("SELECT SEPSTRUCT || '/' || GUNS FROM POLICYDAT").toString(), QStringLiteral("10%/$2,500"));
    }

    void anExistingPolicyIsChangedInItsOwnRow()
    {
        Wizard w;
        // The setup is stored directly, so the wizard finds an existing policy for the carrier and
        // type.
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme Casualty"), QStringLiteral("Auto"));
        s.policyName = QStringLiteral("Preferred Auto");
        s.autoUpdateRenewals = false;
        // cutoff[0] is the January value, which the wizard must show in the January cutoff list.
        s.cutoff[0] = 25;
        SaveCommissionSetup(w.db.connectionName(), s);
        // A policy row using the same carrier and policy name, used below to check that a rename
        // carries over to it.
        QVERIFY(w.db.exec("INSERT INTO DETA (PK_ID, FK_ID, CARRIER, POLICYNAME) VALUES (5, 1, 'Acme Casualty', "
                          "'Preferred Auto')"));
        w.chooseCarrier(QStringLiteral("Acme Casualty"));
        w.chooseType(QStringLiteral("Auto"));
        QVERIFY(w.find<QRadioButton>("rbExisting")->isEnabled());
        w.chooseExisting(QStringLiteral("Preferred Auto"));
        QCOMPARE(w.dialog->page(), CommissionWizardDialog::CommissionPage);
        QCOMPARE(w.find<QLabel>("lblHeading")->text(),
                 QStringLiteral("You are changing \"Preferred Auto\" for Acme Casualty."));
        // The stored choice is shown, not reset.
        QVERIFY(!w.find<QCheckBox>("cbAutoUpdateRenewals")->isChecked());
        QCOMPARE(w.find<QComboBox>("cbJanCutoff")->currentText(), QStringLiteral("25"));
        QVERIFY(!w.find<QPushButton>("btnDelete")->isHidden());

        // Three renewal tiers and tier 3 without its start: refused, nothing saved.
        w.find<QComboBox>("cbRenTiers")->setCurrentIndex(2);
        QVERIFY(w.find<QLineEdit>("edRenRate3")->isEnabled());
        QVERIFY(!w.find<QLineEdit>("edRenRate4")->isEnabled());
        w.find<QLineEdit>("edRenRate2")->setText(QStringLiteral("12"));
        w.find<QLineEdit>("edRenStart2")->setText(QStringLiteral("1000"));
        w.find<QLineEdit>("edRenRate3")->setText(QStringLiteral("15"));
        // The third tier has a rate but no start. The save is refused with one message, the dialog
        // stays unaccepted, and the stored row keeps one tier.
        w.dialog->next();
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().last().text, QStringLiteral("Tier 3 Renewal info missing"));
        QCOMPARE(w.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(w.db.scalar("SELECT NUMRENTIERS FROM POLICYDAT").toInt(), 1);

        // Renamed: the same row, and its policies come along.
        w.find<QLineEdit>("edRenStart3")->setText(QStringLiteral("5000"));
        w.find<QLineEdit>("edCommPolicyName")->setText(QStringLiteral("Select Auto"));
        w.dialog->next();
        QCOMPARE(w.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(w.db.scalar("SELECT COUNT(*) FROM POLICYDAT").toInt(), 1);
        QCOMPARE(w.db.scalar("SELECT POLNAME || '/' || NUMRENTIERS || '/' || AUTO_UPDATE_RENEWALS || '/' || "
                             "CAST(RENTIER3PCT AS VARCHAR(10)) || '/' || JANCUTOFF FROM POLICYDAT")
                     .toString(),
                 QStringLiteral("Select Auto/3/N/0.15/25"));
        QCOMPARE(w.db.scalar("SELECT POLICYNAME FROM DETA").toString(), QStringLiteral("Select Auto"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        // Yes deletes the row and accepts the dialog. No keeps the row and the dialog stays
        // unaccepted.
        QTest::newRow("yes") << int(mrYes) << 0;
        QTest::newRow("no") << int(mrNo) << 1;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        Wizard w;
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Zenith Mutual"), QStringLiteral("Life"));
        s.policyName = QStringLiteral("Term 20");
        SaveCommissionSetup(w.db.connectionName(), s);
        w.chooseCarrier(QStringLiteral("Zenith Mutual"));
        w.chooseType(QStringLiteral("Life"));
        w.chooseExisting(QStringLiteral("Term 20"));
        // The queued answer is used by the delete confirmation.
        w.messages.queueAnswer(answer);
        w.find<QPushButton>("btnDelete")->click();
        QCOMPARE(w.messages.requests().last().title, QStringLiteral("Really Delete?"));
        QCOMPARE(w.messages.requests().last().text,
                 QStringLiteral("Do you really wish to delete the \rTerm 20 policy for \rZenith Mutual?"));
        QCOMPARE(w.db.scalar("SELECT COUNT(*) FROM POLICYDAT").toInt(), left);
        QCOMPARE(w.dialog->result(), left ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void theCarrierLinkClosesTheWizardAndOpensTheList()
    {
        Wizard w;
        int opened = 0;
        // The callback replaces the opening of the carrier list, so the test can count the calls.
        w.dialog->openCarrierList = [&opened] { ++opened; };
        // Activating the add-carrier link rejects the wizard and calls the callback once, with
        // nothing saved.
        emit w.find<QLabel>("lblAddCarrier")->linkActivated(QStringLiteral("carriers"));
        QCOMPARE(opened, 1);
        QCOMPARE(w.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(w.db.scalar("SELECT COUNT(*) FROM POLICYDAT").toInt(), 0);
    }

    void februaryCutoffFollowsTheYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("2025") << 2025 << 28;
        QTest::newRow("2024") << 2024 << 29;
    }
    // The February list depends on the year of the "today" given to the dialog. In a leap year its
    // last item is 29, otherwise 28. April and December lists hold 30 and 31 items.
    void februaryCutoffFollowsTheYear()
    {
        QFETCH(int, year);
        QFETCH(int, lastDay);
        Wizard w(QDate(year, 6, 1));
        auto *feb = w.find<QComboBox>("cbFebCutoff");
        QCOMPARE(feb->itemText(feb->count() - 1).toInt(), lastDay);
        QCOMPARE(w.find<QComboBox>("cbAprCutoff")->count(), 30);
        QCOMPARE(w.find<QComboBox>("cbDecCutoff")->count(), 31);
    }
};

ZQX_TEST_CLASS(TestCommissionWizard)
#include "tst_commissionwizard.moc"
