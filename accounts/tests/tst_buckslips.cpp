/*
 * Tests the buck slip functions, which all work on a DataModule, against a fresh database for
 * every test. init builds the database from kRows and a DataModule on its connection. cleanup
 * destroys the module before the database it uses. The tests cover per-user unread counts,
 * recipient lists, sending and its checks, forwarding, deleting, the wording of the delete
 * question, phone padding and date text.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/BuckSlips.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::TestDatabase;

namespace {

// The rows give four producers with statuses F, P, C and X, and four slips. ABC receives slip 1
// (read) and slips 2 and 4 (unread), and CDE receives slip 3 (unread). The producer with status X
// never appears among the recipients.
const QStringList kRows = {
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ZED', 'Zed Last', 'F')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'P')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('CDE', 'Cy Deal', 'C')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('OLD', 'Gone', 'X')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, REMARKS) "
                   "VALUES (1, 'ABC', 'Cy Deal', 'Old one', 'Y', '2026-01-02 09:00', 'Read it')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, REMARKS) "
                   "VALUES (2, 'ABC', 'Zed Last', 'Call Smith', 'N', '2026-01-03 10:30', 'About the boat')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE) "
                   "VALUES (3, 'CDE', 'Ann Baker', 'For Cy', 'N', '2026-01-04 11:00')"),
    QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE) "
                   "VALUES (4, 'ABC', 'Backup', 'Backup done', 'N', '2026-01-05 23:00')"),
    // New slips take their keys from the generator, past the rows above.
    QStringLiteral("ALTER SEQUENCE GEN_BUCKSLIPS_ID RESTART WITH 100"),
};

} // namespace

class TestBuckSlips : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;

    // Builds a slip sent from "Ann Baker" at a fixed time, 2026-03-04 14:05. Its other fields keep
    // the BuckSlip defaults.
    BuckSlip slip(const QString &to, const QString &subject)
    {
        BuckSlip s;
        s.to = to;
        s.from = QStringLiteral("Ann Baker");
        s.subject = subject;
        s.written = QDateTime(QDate(2026, 3, 4), QTime(14, 5));
        return s;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        m_dm = std::make_unique<DataModule>(m_db->connectionName());
    }
    void cleanup()
    {
        // The module is released first because it uses the database's connection.
        m_dm.reset();
        m_db.reset();
    }

    void unreadCountIsPerUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("unread");
        QTest::newRow("two unread, one read") << "ABC" << 2;
        // The user code is trimmed before counting, so " ABC " counts the same two slips. An empty
        // code counts none.
        QTest::newRow("code with blanks") << " ABC " << 2;
        QTest::newRow("other user") << "CDE" << 1;
        QTest::newRow("nobody's slips") << "ZED" << 0;
        QTest::newRow("no user") << "" << 0;
    }
    void unreadCountIsPerUser()
    {
        QFETCH(QString, user);
        QFETCH(int, unread);
        QCOMPARE(UnreadBuckSlipCount(*m_dm, user), unread);
    }

    void readingAndSendingMoveTheCount()
    {
        // Reading slip 2 lowers ABC's count from 2 to 1. Sending ABC a new slip raises it back to
        // 2 and leaves CDE's count alone.
        MarkBuckSlipRead(*m_dm, 2);
        QCOMPARE(UnreadBuckSlipCount(*m_dm, QStringLiteral("ABC")), 1);
        SendBuckSlip(*m_dm, slip(QStringLiteral("ABC"), QStringLiteral("New")));
        QCOMPARE(UnreadBuckSlipCount(*m_dm, QStringLiteral("ABC")), 2);
        QCOMPARE(UnreadBuckSlipCount(*m_dm, QStringLiteral("CDE")), 1);
    }

    void recipientsLeaveOutTheUser_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("middle") << "ABC" << QStringList{"ZED", "CDE"};
        // The user is left out whatever its case or surrounding blanks: "cde " drops CDE.
        QTest::newRow("lower case with blank") << "cde " << QStringList{"ZED", "ABC"};
        QTest::newRow("unknown user sees all live users") << "QQQ" << QStringList{"ZED", "ABC", "CDE"};
    }
    void recipientsLeaveOutTheUser()
    {
        QFETCH(QString, own);
        QFETCH(QStringList, expected);
        QStringList got = BuckSlipRecipients(*m_dm, own);
        // The dataset's order is the database's; the set is what matters.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    void sendStoresTheSlipAsTyped()
    {
        // Shows what sending changes. TOCOL " CDE " is stored trimmed, and the subject loses only
        // its trailing blanks. The reply phone loses its leading blanks and the extension is
        // trimmed. The CR/LF remarks are kept as they are, and the dataset is closed afterwards.
        BuckSlip s = slip(QStringLiteral(" CDE "), QStringLiteral("  Renewal due   "));
        s.replyPhone = QStringLiteral("   5551234");
        s.replyExtn = QStringLiteral(" 12 ");
        s.replyFax = QStringLiteral("5559876543");
        s.remarks = QStringLiteral("Line one\r\nLine two");
        s.phoned = true;
        s.urgent = true;
        SendBuckSlip(*m_dm, s);
        QVERIFY(!m_dm->qBuckSlip->isActive());
        QSqlQuery q(m_db->database());
        QVERIFY(q.exec(QStringLiteral(
            "SELECT TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, REMARKS, REPLYPHONE, REPLYEXTN, REPLYFAX, VISITED, "
            "PHONED, PLEASECALL, WILLCALL, URGENT FROM BUCKSLIPS WHERE PK_ID > 4")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("CDE"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Ann Baker"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("  Renewal due"));
        QCOMPARE(q.value(3).toString().trimmed(), QStringLiteral("N"));
        QCOMPARE(q.value(4).toDateTime(), s.written);
        QCOMPARE(q.value(5).toString(), s.remarks);
        QCOMPARE(q.value(6).toString(), QStringLiteral("5551234"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("12"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("5559876543"));
        QStringList flags;
        for (int i = 9; i <= 13; ++i)
            flags << q.value(i).toString().trimmed();
        // The columns are VISITED, PHONED, PLEASECALL, WILLCALL and URGENT. Only phoned and urgent
        // were set, and the rest are stored as N.
        QCOMPARE(flags, (QStringList{"N", "Y", "N", "N", "Y"}));
        QVERIFY(!q.next());
    }

    void incompleteSlipIsNotStored_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("problem");
        QTest::newRow("no recipient") << "  " << "Hello" << int(BuckSlipProblem::NoRecipient);
        // A recipient made only of blanks counts as missing, and it is checked before the subject.
        // When both are empty, NoRecipient is the answer.
        QTest::newRow("neither: recipient first") << "" << "" << int(BuckSlipProblem::NoRecipient);
        QTest::newRow("blank subject") << "CDE" << "   " << int(BuckSlipProblem::NoSubject);
    }
    void incompleteSlipIsNotStored()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(int, problem);
        const BuckSlip s = slip(to, subject);
        QCOMPARE(int(CheckBuckSlip(s)), problem);
        // SendBuckSlip throws for an incomplete slip, and the count stays at the four seeded rows.
        QVERIFY_THROWS_EXCEPTION(std::exception, SendBuckSlip(*m_dm, s));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS")).toInt(), 4);
    }

    void failedSendLeavesNoRow()
    {
        // The CHECK constraint makes the database itself refuse the post. This tests a failure
        // that CheckBuckSlip does not catch.
        QVERIFY(m_db->exec(QStringLiteral(
            "ALTER TABLE BUCKSLIPS ADD CONSTRAINT CHK_TEST_REFUSE CHECK (SUBJECT <> 'Refused')")));
        QVERIFY_THROWS_EXCEPTION(std::exception, SendBuckSlip(*m_dm, slip(QStringLiteral("CDE"),
                                                                           QStringLiteral("Refused"))));
        // After the refusal the dataset is closed and no row is left. The next send then succeeds,
        // bringing the count to 5.
        QVERIFY(!m_dm->qBuckSlip->isActive());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS")).toInt(), 4);
        // The dataset is usable for the next slip.
        SendBuckSlip(*m_dm, slip(QStringLiteral("CDE"), QStringLiteral("Fine")));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS")).toInt(), 5);
    }

    void inboxShowsOnlyTheUsersSlips()
    {
        OpenBuckSlipInbox(*m_dm, QStringLiteral("ABC"));
        Dataset *inbox = m_dm->qBuckSlip;
        QList<qint64> keys;
        for (inbox->first(); !inbox->eof(); inbox->next())
            keys << inbox->field(QStringLiteral("PK_ID")).asInteger();
        // The read slip 1 is listed too, and the order 4, 2, 1 puts the latest MSGDATE first. Here
        // that is also the highest key first.
        QCOMPARE(keys, (QList<qint64>{4, 2, 1}));
        // Showing the inbox reads nothing.
        QCOMPARE(UnreadBuckSlipCount(*m_dm, QStringLiteral("ABC")), 2);
    }

    void forwardMovesTheSlipAndAddsOneLine()
    {
        // Slip 1 is marked read first, so the test can show that forwarding resets MSGREAD to N.
        // The trimmed code goes into TOCOL. The remarks gain a CR/LF and a line such as "7-9-2026
        // @ 3:04 PM: Forwarded from Ann Baker" for 15:04 on 9 July. The slip then leaves ABC's
        // inbox and counts as unread for CDE.
        MarkBuckSlipRead(*m_dm, 1);
        OpenBuckSlipInbox(*m_dm, QStringLiteral("ABC"));
        Dataset *inbox = m_dm->qBuckSlip;
        QVERIFY(inbox->locate(QStringLiteral("PK_ID"), 1));
        ForwardBuckSlip(*inbox, QStringLiteral(" CDE "), QStringLiteral("Ann Baker"),
                        QDateTime(QDate(2026, 7, 9), QTime(15, 4)));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT TOCOL FROM BUCKSLIPS WHERE PK_ID = 1")).toString(),
                 QStringLiteral("CDE"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT TRIM(MSGREAD) FROM BUCKSLIPS WHERE PK_ID = 1")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT REMARKS FROM BUCKSLIPS WHERE PK_ID = 1")).toString(),
                 QStringLiteral("Read it\r\n7-9-2026 @ 3:04 PM: Forwarded from Ann Baker"));
        QCOMPARE(inbox->recordCount(), 2);
        QVERIFY(!inbox->locate(QStringLiteral("PK_ID"), 1));
        QCOMPARE(UnreadBuckSlipCount(*m_dm, QStringLiteral("CDE")), 2);
    }

    void failedForwardLeavesTheRow()
    {
        OpenBuckSlipInbox(*m_dm, QStringLiteral("ABC"));
        Dataset *inbox = m_dm->qBuckSlip;
        QVERIFY(inbox->locate(QStringLiteral("PK_ID"), 2));
        // A code longer than the column holds cannot be stored.
        QVERIFY_THROWS_EXCEPTION(std::exception, ForwardBuckSlip(*inbox, QStringLiteral("TOOLONG"),
                                                                 QStringLiteral("Ann Baker"),
                                                                 QDateTime::currentDateTime()));
        // After the failed post the dataset is back in Browse, and the row keeps its recipient and
        // remarks.
        QCOMPARE(inbox->state(), Dataset::State::Browse);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT TOCOL || '|' || REMARKS FROM BUCKSLIPS WHERE PK_ID = 2"))
                     .toString(),
                 QStringLiteral("ABC|About the boat"));
    }

    void deleteRemovesOnlyTheGivenRows()
    {
        DeleteBuckSlips(*m_dm, {1, 4});
        // The remaining keys are listed in ascending order, so only slips 2 and 3 may survive.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT LIST(PK_ID) FROM (SELECT PK_ID FROM BUCKSLIPS ORDER BY PK_ID)"))
                     .toString(),
                 QStringLiteral("2,3"));
    }

    void deleteQuestion_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("question");
        // One slip is "this one" and two are "both". From three to eleven the count is spelled out
        // after "all", and from twelve on it is written in digits.
        QTest::newRow("one") << 1 << "Really delete this one selected record?";
        QTest::newRow("two") << 2 << "Really delete both selected records?";
        QTest::newRow("three") << 3 << "Really delete all three selected records?";
        QTest::newRow("eleven") << 11 << "Really delete all eleven selected records?";
        QTest::newRow("twelve in digits") << 12 << "Really delete all 12 selected records?";
    }
    void deleteQuestion()
    {
        QFETCH(int, n);
        QFETCH(QString, question);
        QCOMPARE(BuckSlipDeleteQuestion(n), question);
    }

    void phonePadding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Padding trims the text and then left-pads it with blanks to ten characters: "5551234"
        // becomes three blanks and the seven digits. Ten digits stay as they are, and empty text
        // stays empty.
        QTest::newRow("seven digits fill from the right") << "5551234" << "   5551234";
        QTest::newRow("one digit") << "7" << "         7";
        QTest::newRow("nine digits") << "123456789" << " 123456789";
        QTest::newRow("full number stays") << "5551234567" << "5551234567";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("blanks around are trimmed first") << "  5551234 " << "   5551234";
    }
    void phonePadding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(PadPhoneDigits(typed), kept);
    }

    void dateTextRoundTrips_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // The text is M/D/YYYY, two blanks, then h:mm with AM or PM, so midnight reads 12:00 AM.
        // The round trip also shows that BuckSlipDateFromText ignores surrounding blanks.
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 3, 4), QTime(14, 5)) << "3/4/2026  2:05 PM";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0)) << "12/31/2026  12:00 AM";
        QTest::newRow("noon") << QDateTime(QDate(2026, 1, 1), QTime(12, 30)) << "1/1/2026  12:30 PM";
    }
    void dateTextRoundTrips()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(BuckSlipDateText(when), text);
        QCOMPARE(BuckSlipDateFromText(QStringLiteral(" ") + text + QStringLiteral(" ")), when);
    }
};

ZQX_TEST_CLASS(TestBuckSlips)
#include "tst_buckslips.moc"
