/*
 * Tests the members tab on the fixture's account 4 and the member editor dialog. TabFixture runs
 * any extra SQL, opens the members dataset and shows the tab so that clicks and pixel reads hit
 * real cells. Its helpers count FAMILYMEMBERS rows, find a column by header caption, and scroll a
 * cell into view before returning its rectangle. HandOff records each SetWPCommands kind and
 * returns a fixed answer; it is installed with setCorrespondenceServices only for the blank-letter
 * test. The user locale is US English for the whole class so that typed dates read as month/day.
 */
#include "accounts/tests/AccountsFixture.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "accounts/ui/MemberDateEdit.h"
#include "accounts/MemberTabRules.h"
#include "accounts/ui/MembersTab.h"
#include "accounts/ui/MemberEditorDialog.h"
#include "core/data/DatasetModel.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/app/Utils.h"
#include "correspondence/CorrespondenceServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;
using zqx::test::ModalDriver;

namespace {

// The fixture agency on the account of Bob O`Neil (key 4; member Sam Smith,
// key 12), its members tab shown.
struct TabFixture : AccountsFixture
{
    // Every statement runs before qMembers opens, so the tab sees the rows. Because exec comes
    // first in the expression, a failed statement clears ok but later statements still run.
    explicit TabFixture(const QStringList &sql = {})
    {
        if (!dm)
            return;
        for (const QString &statement : sql)
            ok = db.exec(statement) && ok;
        dm->qMembers->open();
        tab = std::make_unique<MembersTab>(*dm, nullptr);
        tab->resize(900, 300);
        tab->show();
        // ok also fails if the window is never exposed, since clicks and grabs need a mapped
        // window.
        ok = QTest::qWaitForWindowExposed(tab.get()) && ok;
    }
    // where is appended to the SQL as raw text, so callers pass only fixed conditions.
    int count(const QString &where)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE ") + where).toInt();
    }
    // Returns the first column whose header equals caption exactly, or -1 if none does.
    int column(const char *caption) const
    {
        for (int i = 0; i < tab->model()->columnCount(); ++i)
            if (tab->model()->headerData(i, Qt::Horizontal).toString() == QLatin1String(caption))
                return i;
        return -1;
    }
    // The cell is scrolled into view first so its rectangle lies inside the viewport where clicks
    // and grabs land.
    QRect cell(int row, int column) const
    {
        tab->view()->scrollTo(tab->model()->index(row, column));
        return tab->view()->visualRect(tab->model()->index(row, column));
    }
    // Looks up a popup-menu action by object name and returns null when there is none.
    QAction *menuItem(const char *name) const
    {
        return tab->popupMenu()->findChild<QAction *>(QLatin1String(name));
    }

    std::unique_ptr<MembersTab> tab;
};

// The word-processor hand-off as the correspondence subsystem answers it.
class HandOff : public CorrespondenceServices
{
public:
    explicit HandOff(ServiceResult answer) : m_answer(answer) {}
    ServiceResult SetWPCommands(int kind) override
    {
        kinds << kind;
        return m_answer;
    }
    // Every kind requested, in the order of the calls.
    QList<int> kinds;

private:
    ServiceResult m_answer;
};

} // namespace

// Registered so ServiceResult can serve as a QTest data column.
Q_DECLARE_METATYPE(zqx::ServiceResult)

// The members tab on a real account: quick add, copy, painting, the letter,
// the editor's checks and the add command through the editor.
class TestMembersTab : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With US English, "1/5/60" and the "M/d/yyyy" dates below parse as month/day.
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { resetUserLocale(); }

    // existing is a member inserted beforehand, as "first|last". addedByFirst says whether the
    // first double click adds Bob O`Neil.
    void quickAddRefusesADuplicate_data()
    {
        QTest::addColumn<QString>("existing"); // a member added beforehand, "first|last"; empty: none
        QTest::addColumn<int>("addedByFirst");
        QTest::newRow("no such member yet") << "" << 1;
        // "  BOB |o`neil " must count as Bob O`Neil, so names are compared ignoring letter case
        // and surrounding blanks.
        QTest::newRow("same names in other case and blanks") << "  BOB |o`neil " << 0;
    }
    void quickAddRefusesADuplicate()
    {
        QFETCH(QString, existing);
        QFETCH(int, addedByFirst);
        QStringList sql;
        // The text is split at '|' into first and last name before insertion as member 90 of
        // account 4.
        if (!existing.isEmpty())
            sql << QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (90, 4, '%1', '%2')")
                       .arg(existing.section(QLatin1Char('|'), 0, 0), existing.section(QLatin1Char('|'), 1, 1));
        TabFixture f(sql);
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));
        const int before = f.count(QStringLiteral("FK_ID = 4"));

        // A double click at this fixed viewport point is the quick add. With no duplicate it adds
        // one row silently; with one it adds nothing and shows one message.
        QTest::mouseDClick(f.tab->view()->viewport(), Qt::LeftButton, {}, QPoint(40, 200));
        QCOMPARE(f.count(QStringLiteral("FK_ID = 4")), before + addedByFirst);
        QCOMPARE(f.messages.requests().size(), 1 - addedByFirst);

        // The second double click is always refused, since Bob O`Neil exists by now either way.
        QTest::mouseDClick(f.tab->view()->viewport(), Qt::LeftButton, {}, QPoint(40, 200));
        QCOMPARE(f.count(QStringLiteral("FK_ID = 4")), before + addedByFirst);
        const QList<MessageRequest> shown = f.messages.requests();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().title, QStringLiteral("Quality Assurance... "));
        QVERIFY(shown.last().text.startsWith(QStringLiteral("Bob O`Neil is already a member of this account.")));
        // The exact-case row exists only when the quick add made it, because the inserted
        // duplicate differs in case.
        QCOMPARE(f.count(QStringLiteral("FK_ID = 4 AND FIRSTNAME = 'Bob' AND LASTNAME = 'O`Neil'")),
                 existing.isEmpty() ? 1 : 0);
    }

    // SSN and licence are stored scrambled, yet the copy yields plain digits. A licence stored
    // unscrambled ("K-77") is copied too, and dashes are always dropped.
    void copyTakesTheClickedFieldWithoutDashes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("copied");
        QTest::newRow("hyphenated last name") << "Last Name" << "LASTNAME" << "Smith-Jones" << "SmithJones";
        QTest::newRow("identity number") << "SSN" << "SSN" << ScrambleText(QStringLiteral("123-45-6789")) << "123456789";
        QTest::newRow("licence") << "Dr. License" << "DRLICENSE" << ScrambleText(QStringLiteral("D12-34-5")) << "D12345";
        QTest::newRow("legacy clear licence") << "Dr. License" << "DRLICENSE" << "K-77" << "K77";
        QTest::newRow("phone") << "Cell Phone" << "CELLPHONE" << "555-1234" << "5551234";
    }
    void copyTakesTheClickedFieldWithoutDashes()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, copied);
        TabFixture f;
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));
        QSqlQuery q(f.db.database());
        q.prepare(QStringLiteral("UPDATE FAMILYMEMBERS SET %1 = ? WHERE PK_ID = 12").arg(column));
        q.addBindValue(stored);
        QVERIFY(q.exec());
        // Refreshed so the dataset sees the direct UPDATE.
        f.dm->qMembers->refresh();
        // The clipboard is preset so the test proves the copy replaced it.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        const int c = f.column(caption.toLatin1().constData());
        QVERIFY(c >= 0);
        QTest::mouseClick(f.tab->view()->viewport(), Qt::LeftButton, {}, f.cell(0, c).center());
        // The click records the column's field name, which the copy command then reads.
        QCOMPARE(f.tab->FLastClickedColumnName, column);
        f.menuItem("PopUpCopyFromField")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    void deceasedRowsArePainted_data()
    {
        // The value is spliced into SQL as a literal, quoted or NULL.
        QTest::addColumn<QString>("dead"); // NULL for none
        QTest::addColumn<QColor>("background");
        QTest::newRow("deceased") << "'Y'" << QColor(242, 40, 227);
        QTest::newRow("alive") << "'N'" << QColor(Qt::white);
        QTest::newRow("not told") << "NULL" << QColor(Qt::white);
    }
    void deceasedRowsArePainted()
    {
        QFETCH(QString, dead);
        QFETCH(QColor, background);
        // Aaron sorts first and holds the cursor; Sam is painted unselected.
        TabFixture f({QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) "
                                     "VALUES (91, 4, 'Aaron', 'Aa')"),
                      QStringLiteral("UPDATE FAMILYMEMBERS SET DEAD = %1 WHERE PK_ID = 12").arg(dead)});
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));
        // The cursor is moved to Aaron (key 91), so Sam in row 1 is painted unselected.
        f.dm->qMembers->first();
        QCOMPARE(f.dm->qMembers->field(QStringLiteral("PK_ID")).asInteger(), 91);
        const QRect rect = f.cell(1, f.column("Salutation"));
        const QImage image = f.tab->view()->viewport()->grab().toImage();
        QCOMPARE(QColor(image.pixel(rect.center())), background);
    }

    void menuHoldsItsCommandsInOrder()
    {
        TabFixture f;
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));
        QStringList items;
        for (QAction *action : f.tab->popupMenu()->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // '&' marks a mnemonic and "-" stands for a separator.
        const QStringList expected = {"Add &New Member", "&Edit Member", "&Delete Member",
                                      "&Move Member to another account", "Show Member Photo", "-",
                                      "Print Blank Letter", "-", "&Copy from this field", "&Paste into this field",
                                      "-", "Encryption Repair ", "-", "E&xit Menu"};
        QCOMPARE(items, expected);
        // Delete from the menu shows a "Best practice..." message and deletes nothing, since
        // member 12 is still there.
        f.menuItem("PopUpDeleteMember")->trigger();
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Best practice..."));
        QCOMPARE(f.count(QStringLiteral("PK_ID = 12")), 1);
    }

    // A live member always gets a body file and one kind-10 request. The audit row is written only
    // when the hand-off answers Done. A deceased member gets no file, no request and a message.
    void blankLetterIsLoggedOnlyWhenHandedOff_data()
    {
        QTest::addColumn<QString>("dead");
        QTest::addColumn<ServiceResult>("handOff");
        QTest::addColumn<bool>("bodyWritten");
        QTest::addColumn<int>("auditRows");
        QTest::newRow("handed to the word processor") << "N" << ServiceResult::Done << true << 1;
        QTest::newRow("word processor not available") << "N" << ServiceResult::NotAvailable << true << 0;
        QTest::newRow("deceased member") << "Y" << ServiceResult::Done << false << 0;
    }
    void blankLetterIsLoggedOnlyWhenHandedOff()
    {
        QFETCH(QString, dead);
        QFETCH(ServiceResult, handOff);
        QFETCH(bool, bodyWritten);
        QFETCH(int, auditRows);
        zqx::test::ScopedUserDataDir data;
        HandOff services(handOff);
        setCorrespondenceServices(&services);
        // The destructor resets the services to null on every exit, including an early return from
        // a failed check.
        struct Reset
        {
            ~Reset() { setCorrespondenceServices(nullptr); }
        } reset;
        // Cleared so the note check sees only this run.
        TaskGlobals.ActivityLogNote.clear();
        // The audit row must carry this code in USERID.
        grUser.ProducerCode = QStringLiteral("JS");
        TabFixture f({QStringLiteral("UPDATE FAMILYMEMBERS SET DEAD = '%1' WHERE PK_ID = 12").arg(dead)});
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));

        f.menuItem("PopUpPrintBlankLetter")->trigger();

        QCOMPARE(QFile::exists(MemberTabRules::BodyFilePath()), bodyWritten);
        // Exactly one request is made when the body is written, and none for a deceased member.
        QCOMPARE(services.kinds, bodyWritten ? QList<int>{10} : QList<int>{});
        QCOMPARE(TaskGlobals.ActivityLogNote, bodyWritten ? QStringLiteral("Blank Letter") : QString());
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE FK_ID = 4 AND "
                                            "USERID = 'JS' AND EVENT_GROUP = 'Letter' AND "
                                            "EVENT_DESCRIPTION = 'Created blank letter.'"))
                     .toInt(),
                 auditRows);
        if (dead == QLatin1String("Y")) {
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Deceased: look for colored background. "));
        }
    }

    void leavingADateFieldChecksIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // Computed when the data is built, in the same M/d/yyyy form as the typed dates.
        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("M/d/yyyy"));
        QTest::newRow("birth date before 1850") << "dtcboDOB" << "12/31/1849" << "" << "Birthdates prior to 1850 not allowed.";
        // A two-digit year 60 is widened to 1960 and shown as "1/5/1960", with no message.
        QTest::newRow("two-digit birth year") << "dtcboDOB" << "1/5/60" << "1/5/1960" << "";
        QTest::newRow("licensed tomorrow") << "dtcboFirstLic" << tomorrow << "" << "Future License dates not allowed.";
        QTest::newRow("accident tomorrow") << "dtcboAccdnt1" << tomorrow << "" << "Future accidents or citations are not allowed.";
        QTest::newRow("citation tomorrow") << "dtcboCite2" << tomorrow << "" << "Future accidents or citations are not allowed.";
        // Rewrite dates may lie in the future, so the text stays and no message is shown.
        QTest::newRow("rewrite tomorrow") << "dtcboRewrite" << tomorrow << tomorrow << "";
    }
    void leavingADateFieldChecksIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // There is no fixture here, so this test installs its own recording service for the
        // dialog's messages.
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scoped(&messages);
        MemberEditorDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *date = dialog.findChild<MemberDateEdit *>(field);
        QVERIFY(date);
        QTest::keyClicks(date->lineEdit(), typed);
        QTest::keyClick(date->lineEdit(), Qt::Key_Return);
        QCOMPARE(date->text(), shown);
        if (message.isEmpty()) {
            QVERIFY(messages.requests().isEmpty());
        } else {
            QCOMPARE(messages.requests().size(), 1);
            QCOMPARE(messages.requests().first().text, message);
            QCOMPARE(messages.requests().first().title, QStringLiteral("Date Error"));
        }
    }

    // Focus in shows the phone as bare digits and focus out formats it again. QTRY_VERIFY waits
    // because focus arrives through events.
    void phonesAreEditedAsDigitsAndShownFormatted()
    {
        MemberEditorDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.edCellPhone->setText(QStringLiteral("(800) 555-1234"));
        dialog.edCellPhone->setFocus();
        QTRY_VERIFY(dialog.edCellPhone->hasFocus());
        QCOMPARE(dialog.edCellPhone->text(), QStringLiteral("8005551234"));
        dialog.edFirstName->setFocus();
        QTRY_VERIFY(dialog.edFirstName->hasFocus());
        QCOMPARE(dialog.edCellPhone->text(), QStringLiteral("(800) 555-1234"));
    }

    // The add command through the editor: the account's last name fills an
    // empty one, in the editor too.
    void addingThroughTheEditorWithoutLastName()
    {
        TabFixture f;
        QVERIFY2(f.ok && f.tab, qPrintable(f.db.lastError()));
        QString shownLastName;
        // The driver gets the modal editor. It fills first name and SSN, leaves last name blank
        // and clicks OK.
        ModalDriver driver([&shownLastName](QWidget *modal) {
            auto *dialog = qobject_cast<MemberEditorDialog *>(modal);
            if (!dialog)
                return;
            dialog->edFirstName->setText(QStringLiteral("Kim"));
            dialog->edSSN->setText(QStringLiteral("123-45-6789"));
            dialog->btnOK->click();
        });
        f.menuItem("PopUpAddNewMember")->trigger();
        // The editor appeared and the callback closed it before the driver timed out.
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
        QCOMPARE(f.count(QStringLiteral("FK_ID = 4 AND FIRSTNAME = 'Kim' AND LASTNAME = 'O`Neil'")), 1);
        // The typed "123-45-6789" is stored scrambled without dashes, that is, as
        // ScrambleText("123456789").
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT SSN FROM FAMILYMEMBERS WHERE FIRSTNAME = 'Kim'")).toString(),
                 ScrambleText(QStringLiteral("123456789")));
        QVERIFY(f.messages.requests().isEmpty());
    }
};

ZQX_TEST_CLASS(TestMembersTab)
#include "tst_memberstab.moc"
