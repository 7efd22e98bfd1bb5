/*
 * Tests that the account screen's letter commands reach the hand-off through
 * correspondenceServices() once CorrespondenceWindows is installed. A family member is added to
 * household 1, and both the household and the member are selected in the DataModule. The hand-off
 * start is replaced by a lambda that records the launch. composeLetter writes a canned welcome
 * letter, then SetWPCommands runs the member letter, whose launch overwrites the recorded one. The
 * windows are scoped to a block, and after it letterPrompts() must be null.
 */
#include "TestRegistry.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/tests/CorrespondenceFixture.h"
#include "correspondence/ui/CorrespondenceWindows.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::CorrespondenceFixture;

// The account screen's letter and e-mail commands reach the letters through
// the registered correspondence services.
class TestCorrespondenceServices : public QObject
{
    Q_OBJECT
private slots:
    void theEmailLettersAndTheMemberLetterAreServed()
    {
        CorrespondenceFixture f;
        // Member 31 belongs to household 1, which the member letter's merge data is built from.
        QVERIFY2(f.db.exec(QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, SALUTATION) "
                                          "VALUES (31, 1, 'Cy', 'Lee', 'Dear Cy')")),
                 qPrintable(f.db.lastError()));
        DataModule dm(f.db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 1));
        // Open the members dataset only if opening the household did not already open it.
        if (!dm.qMembers->isActive())
            dm.qMembers->open();
        QVERIFY(dm.qMembers->locate(QStringLiteral("PK_ID"), 31));
        grUser.bLetters = true;
        // Session values for the launch's data-path and host arguments.
        Session.DataPath = QStringLiteral("/srv/a.fdb");
        Session.DBHost = QStringLiteral("LOCALHOST");

        QStringList started;
        {
            CorrespondenceWindows windows(dm, nullptr);
            windows.install();
            // The folder from the launch environment is appended, so index 6 is the hand-off
            // folder.
            windows.handOff.start = [&](const QString &, const QStringList &arguments, const QProcessEnvironment &env) {
                started = arguments;
                started << env.value(QLatin1String(HandOffFolderVariable));
                return QString();
            };
            LetterArguments args;
            args.firstName = QStringLiteral("Ann");
            QCOMPARE(correspondenceServices().composeLetter(CannedLetter::WelcomeNewClient, args), ServiceResult::Done);
            // The canned letter's last body line starts with the given first name.
            QVERIFY(textLines(f.fileBytes(bodyFilePath())).last().startsWith(QLatin1String("Ann, I look forward")));

            // This note comes back as launch argument 5.
            TaskGlobals.ActivityLogNote = QStringLiteral("Member letter");
            // This second launch replaces the recorded arguments, so the checks below describe the
            // member letter.
            QCOMPARE(correspondenceServices().SetWPCommands(KindMemberLetter), ServiceResult::Done);
        }
        // Expected to be null once the windows object has been destroyed at the end of the block.
        QCOMPARE(letterPrompts(), nullptr);
        QCOMPARE(started.size(), 7);
        // Argument 2 carries the selected account id.
        QCOMPARE(started.at(2), QStringLiteral("1"));
        QCOMPARE(started.at(5), QStringLiteral("Member letter"));
        // One merge row for the one selected member. Its fifth column, "12 Elm St", is not among
        // the inserted member values.
        const QList<QStringList> rows = parseMergeData(f.fileBytes(started.at(6) + QStringLiteral("MMData.txt")));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().mid(0, 5), (QStringList{QStringLiteral("Cy"), QString(), QStringLiteral("Lee"),
                                                      QStringLiteral("Dear Cy"), QStringLiteral("12 Elm St")}));
    }
};

ZQX_TEST_CLASS(TestCorrespondenceServices)
#include "tst_correspondenceservices.moc"
