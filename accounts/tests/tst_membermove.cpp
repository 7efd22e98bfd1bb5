/*
 * Tests MemberMove, which moves one member and the records tied to that member from one account to
 * another and renames the member's document files to carry the new account key. Each test builds a
 * fresh MoveFixture: a TestDatabase seeded with two households, plus a temporary folder holding
 * the document files. It then runs the move for Ann (member 11) from account 1 to account 2 with a
 * fixed clock and producer code. The database tests query where each row ended up, the file tests
 * check the folder and the Result lists, and two data-driven tests call the static name helpers
 * directly.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/MemberMove.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TestDatabase;

namespace {

// Two households. Ann (member 11) moves from account 1 to account 2; Ben
// (member 12) stays. Auto policies of account 1: 101 has only Ann's
// vehicles, 102 and 105 are shared with Ben, 103 is Ben's alone, 104 has no
// vehicle. Life policies are linked to the insured member by key: 201 and 204
// (under her maiden name) to Ann, 202 to Ben; 203 carries Ann's name but
// insures somebody else of the same name.
const QStringList kRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1, 'A', 'Baker', 'Ann')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (2, 'A', 'Cole', 'Carl')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (11, 1, 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (12, 1, 'Ben', 'Baker')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, LOGTYPE) VALUES (31, 1, 11, 'Call')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, LOGTYPE) VALUES (32, 1, 12, 'Call')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, FIRSTNAME, LASTNAME, LINK_TO_PERSON) VALUES (201, 1, 'A', 'L-1', 'Ann', 'Baker', 11)"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, FIRSTNAME, LASTNAME, LINK_TO_PERSON) VALUES (202, 1, 'A', 'L-2', 'Ben', 'Baker', 12)"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, FIRSTNAME, LASTNAME) VALUES (203, 1, 'A', 'L-3', 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, FIRSTNAME, LASTNAME, LINK_TO_PERSON) VALUES (204, 1, 'A', 'L-4', 'Ann', 'Adams', 11)"),
    QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) VALUES (41, 1, 11, '1_ABC.pdf')"),
    QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) VALUES (42, 1, 11, '1_TAKEN.pdf')"),
    QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) VALUES (43, 1, 12, '1_BEN.pdf')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 1, 'A', 'A-101')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (102, 1, 'A', 'A-102')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (103, 1, 'A', 'A-103')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (104, 1, 'A', 'A-104')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (105, 1, 'A', 'A-105')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1011, 101, 'A', 11, 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1012, 101, 'A', 11, 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1021, 102, 'A', 11, 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1022, 102, 'A', 12, 'Ben', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1031, 103, 'A', 12, 'Ben', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1051, 105, 'I', 11, 'Ann', 'Baker')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERID, FIRSTNAME, LASTNAME) VALUES (1052, 105, 'A', 12, 'Ben', 'Baker')"),
};

// Each instance owns its own database and document folder, so tests share no state. Extra
// statements run after kRows, which lets a test add rows or triggers.
struct MoveFixture
{
    explicit MoveFixture(const QStringList &extra = {})
        : db(TestDatabase::BaseSchema{}, kRows + extra)
    {
        // 2_TAKEN.pdf already sits in the folder, so renaming 1_TAKEN.pdf for the new account
        // collides and must be skipped. Each file holds its own name, so every write is non-empty.
        for (const char *name : {"1_ABC.pdf", "1_TAKEN.pdf", "2_TAKEN.pdf", "1_BEN.pdf"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            // ok stays false once any file fails, and the write is still attempted for each name
            // because ok is tested last.
            ok = file.open(QIODevice::WriteOnly) && file.write(name) > 0 && ok;
        }
    }
    MemberMove::Result move()
    {
        MemberMove::Request r;
        r.memberKey = 11;
        r.sourceAccountKey = 1;
        r.destinationAccountKey = 2;
        r.firstName = QStringLiteral("Ann");
        r.lastName = QStringLiteral("Baker");
        // The folder is passed with a trailing slash.
        r.documentFolder = folder.path() + QLatin1Char('/');
        r.producerCode = QStringLiteral("JS");
        // A fixed time makes the inception date of temporary policies checkable as 2025-03-07.
        r.now = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 42));
        return MemberMove(db.connectionName()).run(r);
    }
    bool exists(const char *name) const { return QFile::exists(folder.filePath(QLatin1String(name))); }

    TestDatabase db;
    QTemporaryDir folder;
    bool ok = true;
};

} // namespace

// Moving a member with his records to another account.
class TestMemberMove : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsFollowTheMember_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("expected");
        // Each row runs one query after a fresh move: the member's own rows follow him, and the
        // other member's stay on account 1.
        QTest::newRow("the member") << "SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 11" << 2;
        QTest::newRow("the other member stays") << "SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 12" << 1;
        QTest::newRow("his activity log") << "SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 31" << 2;
        QTest::newRow("the other's activity log") << "SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 32" << 1;
        // Life policies follow LINK_TO_PERSON, not the name: 204 moves under a different last
        // name, and 203 stays even though it carries Ann's name.
        QTest::newRow("life policy linked to him") << "SELECT FK_ID FROM DETL WHERE PK_ID = 201" << 2;
        QTest::newRow("life policy linked to him under another name") << "SELECT FK_ID FROM DETL WHERE PK_ID = 204" << 2;
        QTest::newRow("life policy linked to the other") << "SELECT FK_ID FROM DETL WHERE PK_ID = 202" << 1;
        QTest::newRow("namesake's life policy stays") << "SELECT FK_ID FROM DETL WHERE PK_ID = 203" << 1;
        // Documents are picked by FMKEY, and both of Ann's move, including 42, whose file cannot
        // be renamed.
        QTest::newRow("his documents") << "SELECT COUNT(*) FROM ZQXIMG WHERE FMKEY = 11 AND FK_ID = 2" << 2;
        QTest::newRow("the other's document") << "SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 43" << 1;
        // An auto policy moves whole only when every vehicle on it is Ann's, so policy 101 takes
        // its two vehicles with it.
        QTest::newRow("policy with only his vehicles moves whole") << "SELECT FK_ID FROM DETA WHERE PK_ID = 101" << 2;
        QTest::newRow("its vehicles stay on it") << "SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 101" << 2;
        // A policy shared with Ben stays, and Ann's vehicle leaves it for a temporary policy on
        // account 2. Both 102 and 105 are shared, 105 even though Ann's vehicle there has status
        // 'I'. That gives two temporary policies with distinct numbers, holding vehicles 1021 and
        // 1051 and nothing else.
        QTest::newRow("shared policy stays") << "SELECT FK_ID FROM DETA WHERE PK_ID = 102" << 1;
        QTest::newRow("shared policy keeps the other's vehicle")
            << "SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 102 AND DRIVERID = 12" << 1;
        QTest::newRow("shared policy loses his vehicle")
            << "SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 102 AND DRIVERID = 11" << 0;
        QTest::newRow("policy without his vehicles stays") << "SELECT FK_ID FROM DETA WHERE PK_ID = 103" << 1;
        QTest::newRow("policy without vehicles stays") << "SELECT FK_ID FROM DETA WHERE PK_ID = 104" << 1;
        QTest::newRow("one temporary policy per shared policy")
            << "SELECT COUNT(*) FROM DETA WHERE FK_ID = 2 AND POLNUM STARTING WITH 'TEMP'" << 2;
        QTest::newRow("temporary policies have their own numbers")
            << "SELECT COUNT(DISTINCT POLNUM) FROM DETA WHERE FK_ID = 2 AND POLNUM STARTING WITH 'TEMP'" << 2;
        QTest::newRow("temporary policies hold only his vehicles")
            << "SELECT COUNT(*) FROM DETA_AUTOS A JOIN DETA D ON D.PK_ID = A.FK_ID "
               "WHERE D.FK_ID = 2 AND D.POLNUM STARTING WITH 'TEMP' AND A.DRIVERID = 11" << 2;
        QTest::newRow("nothing else on the temporary policies")
            << "SELECT COUNT(*) FROM DETA_AUTOS A JOIN DETA D ON D.PK_ID = A.FK_ID "
               "WHERE D.FK_ID = 2 AND D.POLNUM STARTING WITH 'TEMP' AND A.DRIVERID <> 11" << 0;
        // Each temporary policy here holds one vehicle, so its status must equal that vehicle's:
        // 'A' for the one from 102 and 'I' for the one from 105.
        QTest::newRow("temporary policy has the first group's status")
            << "SELECT COUNT(*) FROM DETA D WHERE D.FK_ID = 2 AND D.POLNUM STARTING WITH 'TEMP' AND D.STATUS = "
               "(SELECT FIRST 1 STATUS FROM DETA_AUTOS A WHERE A.FK_ID = D.PK_ID)" << 2;
        // The producer comes from the request, and the inception from the request's fixed date.
        QTest::newRow("temporary policy's producer and inception")
            << "SELECT COUNT(*) FROM DETA WHERE FK_ID = 2 AND PRODUCER = 'JS' AND INCEPTION = '2025-03-07'" << 2;
    }
    void recordsFollowTheMember()
    {
        QFETCH(QString, query);
        QFETCH(int, expected);
        MoveFixture f;
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        // The result is ignored here; only the database state is checked.
        f.move();
        QCOMPARE(f.db.scalar(query).toInt(), expected);
    }

    void documentFilesTakeTheNewAccountsName()
    {
        MoveFixture f;
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        const MemberMove::Result result = f.move();
        // Only 1_ABC.pdf is renamed. 1_TAKEN.pdf would become 2_TAKEN.pdf, which exists, so it is
        // reported instead. Ben's 1_BEN.pdf appears in neither list.
        QCOMPARE(result.renamedFiles, QStringList{QStringLiteral("2_ABC.pdf")});
        QCOMPARE(result.filesNotRenamed, QStringList{QStringLiteral("1_TAKEN.pdf")});
        QVERIFY(f.exists("2_ABC.pdf"));
        QVERIFY(!f.exists("1_ABC.pdf"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT IMAGENAME FROM ZQXIMG WHERE PK_ID = 41")).toString(),
                 QStringLiteral("2_ABC.pdf"));
        // The new name is taken by another file: the document keeps its name
        // and its file, but moves all the same.
        QVERIFY(f.exists("1_TAKEN.pdf"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT IMAGENAME FROM ZQXIMG WHERE PK_ID = 42")).toString(),
                 QStringLiteral("1_TAKEN.pdf"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 42")).toInt(), 2);
        // Another member's document is left alone.
        QVERIFY(f.exists("1_BEN.pdf"));
    }

    // A failure in the middle (here: the database refuses to move a vehicle)
    // leaves everything where it was, files included.
    void aFailureMovesNothing()
    {
        // The trigger raises an error whenever a vehicle's FK_ID changes, so the move fails at the
        // vehicle step.
        MoveFixture f({QStringLiteral("CREATE EXCEPTION E_NO_MOVE 'vehicles stay'"),
                       QStringLiteral("CREATE TRIGGER T_NO_MOVE FOR DETA_AUTOS BEFORE UPDATE AS BEGIN "
                                      "IF (NEW.FK_ID <> OLD.FK_ID) THEN EXCEPTION E_NO_MOVE; END")});
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        // The failure reaches the caller as an exception derived from std::exception.
        QVERIFY_THROWS_EXCEPTION(std::exception, f.move());
        for (const char *query : {"SELECT FK_ID FROM FAMILYMEMBERS WHERE PK_ID = 11",
                                  "SELECT FK_ID FROM ACTIVITYLOG WHERE PK_ID = 31",
                                  "SELECT FK_ID FROM DETL WHERE PK_ID = 201",
                                  "SELECT FK_ID FROM ZQXIMG WHERE PK_ID = 41",
                                  "SELECT FK_ID FROM DETA WHERE PK_ID = 101"})
            QCOMPARE(f.db.scalar(QLatin1String(query)).toInt(), 1);
        // No temporary policy remains on account 2, and the document file keeps its old name.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE FK_ID = 2")).toInt(), 0);
        QVERIFY(f.exists("1_ABC.pdf"));
        QVERIFY(!f.exists("2_ABC.pdf"));
    }

    void plainFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("document") << "1_ABC.pdf" << true;
        // A plain name is one non-empty path component other than . or ..; dots inside a name are
        // fine, while any forward or back slash makes it not plain.
        QTest::newRow("dots inside") << "1_a..b.pdf" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("current") << "." << false;
        QTest::newRow("up and over") << "../1_ABC.pdf" << false;
        QTest::newRow("sub-folder") << "sub/1_X.pdf" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\1_ABC.pdf" << false;
        QTest::newRow("empty") << "" << false;
    }
    void plainFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(MemberMove::IsPlainFileName(name), plain);
    }

    // A stored name that leads out of the document folder is not followed:
    // the file there stays as it is.
    void aDocumentNameOutsideTheFolderIsNotFollowed()
    {
        // Adds a document row for Ann whose name points into a sub-folder. A real file is created
        // there, so only the name check can stop the rename.
        MoveFixture f({QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME) "
                                      "VALUES (44, 1, 11, 'sub/1_X.pdf')")});
        QVERIFY2(f.db.isOpen() && f.ok, qPrintable(f.db.lastError()));
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("sub")));
        QFile outside(f.folder.filePath(QStringLiteral("sub/1_X.pdf")));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();
        const MemberMove::Result result = f.move();
        // The name that is not followed is reported among the files not renamed, and both the file
        // and the stored name stay as they were.
        QVERIFY(result.filesNotRenamed.contains(QStringLiteral("sub/1_X.pdf")));
        QVERIFY(f.exists("sub/1_X.pdf"));
        QVERIFY(!f.exists("2_X.pdf"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT IMAGENAME FROM ZQXIMG WHERE PK_ID = 44")).toString(),
                 QStringLiteral("sub/1_X.pdf"));
    }

    void movedDocumentName_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        // The account key is everything before the first underscore and is replaced. A name
        // without an underscore gets the key prepended with no separator.
        QTest::newRow("account key and code") << "17_CB1A0509042.pdf" << "2_CB1A0509042.pdf";
        QTest::newRow("cut at the first underscore") << "17_a_b.jpg" << "2_a_b.jpg";
        QTest::newRow("no underscore") << "scan.pdf" << "2scan.pdf";
        // The part after the old key, underscore included, is cut to 70 characters: 9_ plus 80 x
        // gives an 81-character tail, kept as _ plus 69 x.
        QTest::newRow("tail of at most 70 characters")
            << QStringLiteral("9_") + QString(80, QLatin1Char('x')) << QStringLiteral("2_") + QString(69, QLatin1Char('x'));
    }
    void movedDocumentName()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QCOMPARE(MemberMove::MovedDocumentName(oldName, 2), newName);
    }
};

// As in the other test file, the class is declared in this .cpp, so its moc output is included
// below.
ZQX_TEST_CLASS(TestMemberMove)
#include "tst_membermove.moc"
