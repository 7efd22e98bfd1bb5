/*
 * Tests the print-menu runner, the mailing label and the appointment calendar file. Each
 * PrintMenuRunner is built from menuContext. Its external effects are swapped out: either a
 * symlinked ArgEcho program records the hand-off arguments, or handOff.start and printLabel
 * lambdas stand in for the real launch and printer. Audit rows written to DATABASE_EVENT_HISTORY
 * are counted afterwards. Appointment tests build an Appointment, serialise it to iCalendar text
 * and parse it back with libical. Opening is checked through the program named in ZQX_XDG_OPEN,
 * which must be set before showAppointment and unset afterwards.
 */
#include "ArgEcho.h"
#include "CorrespondenceFixture.h"
#include "TestRegistry.h"
#include "correspondence/Appointment.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/LabelPrint.h"
#include "correspondence/LetterMenu.h"

#include "core/app/AppPaths.h"

#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <libical/ical.h>

using namespace zqx;
using namespace zqx::correspondence;
using zqx::test::ArgEcho;
using zqx::test::CorrespondenceFixture;

namespace {

// Passing right = false simulates a user without letter permission. The data path and host are
// fixed values the runner passes on at hand-off.
PrintMenuContext menuContext(CorrespondenceFixture &f, bool right = true)
{
    PrintMenuContext c;
    c.letters = f.context(1);
    c.userCode = QStringLiteral("PAT");
    c.lettersRight = right;
    c.dataPath = QStringLiteral("/srv/zqx/agency.fdb");
    c.dbHost = QStringLiteral("LOCALHOST");
    return c;
}

// Counts audit rows for account 1 and the menu context's user code that carry exactly this event
// description.
int auditRows(CorrespondenceFixture &f, const QString &description)
{
    return f.db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_DESCRIPTION = '%1' AND FK_ID = 1 "
                               "AND USERID = 'PAT'")
                    .arg(description))
        .toInt();
}

} // namespace

class TestPrintMenu : public QObject
{
    Q_OBJECT
private slots:
    // The menu has 27 items with 27 distinct object names. The set of non-zero codes holds 24
    // values and leaves out 10008, so the remaining items have code 0 or share a code. Hints are
    // looked up by object name.
    void theMenuHasItsItems()
    {
        const QList<PrintMenuItem> &items = printMenuItems();
        QCOMPARE(items.size(), 27);
        QSet<QString> names;
        QSet<int> codes;
        for (const PrintMenuItem &item : items) {
            names << QLatin1String(item.objectName);
            if (item.code)
                codes << item.code;
        }
        QCOMPARE(names.size(), 27);
        QCOMPARE(codes.size(), 24); // every code but 10008 (no item)
        QVERIFY(!codes.contains(10008));
        QCOMPARE(QLatin1String(findPrintMenuItem(QStringLiteral("LienholderPaymentInstructions1"))->hint),
                 QLatin1String("Your customer should send this to his/her lender."));
    }

    // ArgEcho is linked under the hand-off program's name in a temporary folder, and the program
    // folder is pointed there, so the runner launches the recorder. The folder is reset straight
    // after run so later tests are unaffected. Argument 5 carries the activity note, and one audit
    // row is written.
    void aLetterItemHandsOverAndWritesItsAuditRow()
    {
        CorrespondenceFixture f;
        QTemporaryDir programs;
        ArgEcho echo(programs.path() + QStringLiteral("/record.json"));
        QFile::link(ArgEcho::program(), programs.path() + QStringLiteral("/ZQX_WP"));
        paths::setProgramDir(programs.path() + QLatin1Char('/'));
        PrintMenuRunner runner(menuContext(f));
        const bool done = runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintWelcomeNewClient1")));
        paths::setProgramDir({});
        QVERIFY(done);
        QCOMPARE(echo.waitForArgs().value(5), QStringLiteral("Letter welcoming this new client to my agency."));
        QCOMPARE(auditRows(f, QStringLiteral("Welcome new client.")), 1);
    }

    void aDecPageLetterWritesNoAuditRow()
    {
        CorrespondenceFixture f;
        PrintMenuRunner runner(menuContext(f));
        // The start hook returns an error text, and an empty string means the launch succeeded.
        runner.handOff.start = [](const QString &, const QStringList &, const QProcessEnvironment &) { return QString(); };
        // This hand-off succeeds yet adds no row to the audit table at all.
        QVERIFY(runner.run(*findPrintMenuItem(QStringLiteral("DecPageCoverAgentMailed1"))));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt(), 0);
    }

    // The first runner lives in its own scope and lacks permission: it refuses with Permission
    // Denied before writing any body file. The second runner shows that a non-empty error from
    // start makes run fail without an audit row. Once start succeeds, exactly one row is added,
    // and argument 5 carries the blank letter's title.
    void aRefusedOrFailedHandOffWritesNoAuditRow()
    {
        CorrespondenceFixture f;
        {
            PrintMenuRunner runner(menuContext(f, false));
            QVERIFY(!runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintBlankLetter1"))));
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied"));
            QVERIFY(!QFile::exists(bodyFilePath()));
        }
        PrintMenuRunner runner(menuContext(f));
        runner.handOff.start = [](const QString &, const QStringList &, const QProcessEnvironment &) {
            return QStringLiteral("no such program");
        };
        QVERIFY(!runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintBlankLetter1"))));
        QCOMPARE(auditRows(f, QStringLiteral("Created blank letter.")), 0);
        runner.handOff.start = [](const QString &, const QStringList &, const QProcessEnvironment &) { return QString(); };
        QVERIFY(runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintBlankLetter1"))));
        QCOMPARE(auditRows(f, QStringLiteral("Created blank letter.")), 1);
        QCOMPARE(runner.lastHandOff.arguments.value(5), QStringLiteral("Blank Letter"));
    }

    // The memo writes Subject.txt into the hand-off folder as "last, first" followed by CRLF. The
    // audit row records the memo event group.
    void theMemoSubjectIsLastCommaFirst()
    {
        CorrespondenceFixture f;
        PrintMenuRunner runner(menuContext(f));
        runner.handOff.start = [](const QString &, const QStringList &, const QProcessEnvironment &) { return QString(); };
        QVERIFY(runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintInterOfficeMemo1"))));
        QCOMPARE(f.fileBytes(runner.lastHandOff.folder + QStringLiteral("Subject.txt")), QByteArray("Lee, Ann\r\n"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT EVENT_GROUP FROM DATABASE_EVENT_HISTORY")).toString(),
                 QStringLiteral("Interoffice Memo"));
    }

    // The columns follow the order in the account comment. Empty lines move to the end of the
    // four. A business with a contact name joins its two address lines so everything fits in four
    // lines. The last line is "City, ST", three spaces, then the zip, and the spaces are dropped
    // when there is no zip.
    void theLabelIsSqueezedToFourLines_data()
    {
        QTest::addColumn<QStringList>("account"); // entity, first, last, address1, address2, city, state, zip
        QTest::addColumn<QStringList>("label");
        QTest::newRow("individual, two address lines")
            << QStringList{"", "Ann", "Lee", "12 Elm St", "Apt 4", "Tulsa", "OK", "74101"}
            << QStringList{"Ann Lee", "12 Elm St", "Apt 4", "Tulsa, OK   74101"};
        QTest::newRow("business with contact and two address lines")
            << QStringList{"Diaz, Inc.", "Bo", "Diaz", "1 Main", "Suite 2", "Austin", "TX", "73301"}
            << QStringList{"Diaz, Inc.", "Bo Diaz", "1 Main Suite 2", "Austin, TX   73301"};
        QTest::newRow("individual without Address2")
            << QStringList{"", "Ann", "Lee", "12 Elm St", "", "Tulsa", "OK", "74101"}
            << QStringList{"Ann Lee", "12 Elm St", "Tulsa, OK   74101", ""};
        QTest::newRow("business without names")
            << QStringList{"Diaz, Inc.", "", "", "1 Main", "", "Austin", "TX", "73301"}
            << QStringList{"Diaz, Inc.", "1 Main", "Austin, TX   73301", ""};
        QTest::newRow("nothing but a city")
            << QStringList{"", "", "", "", "", "Austin", "TX", ""}
            << QStringList{"Austin, TX", "", "", ""};
    }
    void theLabelIsSqueezedToFourLines()
    {
        QFETCH(QStringList, account);
        QFETCH(QStringList, label);
        LetterAccount a;
        a.entityName = account[0];
        a.firstName = account[1];
        a.lastName = account[2];
        a.address1 = account[3];
        a.address2 = account[4];
        a.city = account[5];
        a.state = account[6];
        a.zip = account[7];
        const std::array<QString, 4> lines = squeezeLabel(a);
        QCOMPARE(QStringList(lines.begin(), lines.end()), label);
    }

    // The writer lives in an inner scope so the PDF is finished on destruction before pdftotext
    // reads it back. The test is skipped when pdftotext is absent. Layout mode keeps each label
    // line on its own text line.
    void theLabelPrintsItsFourLines()
    {
        QTemporaryDir dir;
        const QString pdf = dir.path() + QStringLiteral("/label.pdf");
        {
            QPdfWriter writer(pdf);
            QVERIFY(paintLabel(writer, {QStringLiteral("Diaz, Inc."), QStringLiteral("Bo Diaz"),
                                        QStringLiteral("1 Main Suite 2"), QStringLiteral("Austin, TX   73301")}));
        }
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QStringList text = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(text.size() >= 4, qPrintable(text.join(QLatin1Char('|'))));
        QCOMPARE(text.at(0).trimmed(), QStringLiteral("Diaz, Inc."));
        QCOMPARE(text.at(2).trimmed(), QStringLiteral("1 Main Suite 2"));
        QVERIFY(text.at(3).trimmed().startsWith(QLatin1String("Austin, TX")));
    }

    // A printer callback that reports failure makes run return false and post the error text,
    // spelled exactly as the code shows.
    void theLabelGoesToThePrinterOrIsReported()
    {
        CorrespondenceFixture f;
        PrintMenuRunner runner(menuContext(f));
        std::array<QString, 4> printed;
        runner.printLabel = [&](const std::array<QString, 4> &lines) {
            printed = lines;
            return true;
        };
        QVERIFY(runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintSingleLabel1"))));
        QCOMPARE(printed[0], QStringLiteral("Ann Lee"));
        runner.printLabel = [](const std::array<QString, 4> &) { return false; };
        QVERIFY(!runner.run(*findPrintMenuItem(QStringLiteral("mnuFilePrintSingleLabel1"))));
        QCOMPARE(f.messages.requests().last().text, QStringLiteral("Error executing Single Lable program."));
    }
};

class TestAppointment : public QObject
{
    Q_OBJECT
private slots:
    // With first and last names present, the subject is the person's name, plus " of " and the
    // entity when one exists. Otherwise it falls back to the entity alone or the last name alone,
    // and finally to "Unknown".
    void theSubjectNamesTheAccount_data()
    {
        QTest::addColumn<QStringList>("names"); // first, last, entity
        QTest::addColumn<QString>("subject");
        QTest::newRow("individual") << QStringList{"Ann", "Lee", ""} << QStringLiteral("Ann Lee");
        QTest::newRow("business without names") << QStringList{"", "", "Diaz, Inc."} << QStringLiteral("Diaz, Inc.");
        QTest::newRow("contact of a business") << QStringList{"Bo", "Diaz", "Diaz, Inc."} << QStringLiteral("Bo Diaz of Diaz, Inc.");
        QTest::newRow("last name only") << QStringList{"", "Lee", ""} << QStringLiteral("Lee");
        QTest::newRow("nothing") << QStringList{"", "", ""} << QStringLiteral("Unknown");
    }
    void theSubjectNamesTheAccount()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, subject);
        AppointmentAccount a;
        a.firstName = names[0];
        a.lastName = names[1];
        a.entityName = names[2];
        QCOMPARE(appointmentSubject(a), subject);
    }

    // "Here" becomes the office location with no postal address in the description. Any other text
    // is used as the location, and the address lines are added.
    void theCalendarFileParsesWithItsFields_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expectedLocation");
        QTest::addColumn<bool>("address");
        QTest::newRow("here") << QStringLiteral("Here") << QStringLiteral("My office") << false;
        QTest::newRow("there") << QStringLiteral("There") << QStringLiteral("There") << true;
        QTest::newRow("typed address") << QStringLiteral("12 Elm St") << QStringLiteral("12 Elm St") << true;
    }
    void theCalendarFileParsesWithItsFields()
    {
        QFETCH(QString, location);
        QFETCH(QString, expectedLocation);
        QFETCH(bool, address);
        AppointmentAccount a;
        a.firstName = QStringLiteral("Ann");
        a.lastName = QStringLiteral("Lee");
        a.address2 = QStringLiteral("Apt 4");
        a.city = QStringLiteral("Tulsa");
        a.state = QStringLiteral("OK");
        a.zip = QStringLiteral("74101");
        a.phone = QStringLiteral("(918) 555-0100");
        const Appointment ap = makeAppointment(a, location, QDate(2026, 3, 11), QTime(8, 0), QStringLiteral("ZQX Orvello"),
                                               QStringLiteral("Pat Agent"));
        const QByteArray ics = appointmentCalendar(ap);
        // The raw text must carry the 30-minute duration in iCalendar form before parsing confirms
        // the same value in seconds.
        QVERIFY(ics.contains("DURATION:PT30M"));

        // libical allocates the parsed tree, which is released with icalcomponent_free once the
        // checks are done.
        icalcomponent *calendar = icalparser_parse_string(ics.constData());
        QVERIFY(calendar);
        icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
        QVERIFY(event);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(event)), QStringLiteral("Ann Lee"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_location(event)), expectedLocation);
        const QString description = QString::fromUtf8(icalcomponent_get_description(event));
        QVERIFY(description.startsWith(QLatin1String("Appointment made by ZQX Orvello for Pat Agent.")));
        QVERIFY(description.endsWith(QLatin1String("Phone: (918) 555-0100")));
        QCOMPARE(description.contains(QLatin1String("Tulsa, OK  74101")), address);
        const icaltimetype start = icalcomponent_get_dtstart(event);
        QCOMPARE(start.year, 2026);
        QCOMPARE(start.day, 11);
        QCOMPARE(start.hour, 8);
        QCOMPARE(icaldurationtype_as_int(icalcomponent_get_duration(event)), 30 * 60);
        icalcomponent_free(calendar);
    }

    // ZQX_XDG_OPEN points at the recorder, so the opener receives only the written file path. That
    // path comes back through the out-parameter and ends in .ics. An empty account yields the
    // Unknown summary in the file.
    void theCalendarFileIsOpenedOnTheDesktop()
    {
        CorrespondenceFixture f;
        QTemporaryDir dir;
        ArgEcho echo(dir.path() + QStringLiteral("/record.json"));
        qputenv("ZQX_XDG_OPEN", QFile::encodeName(ArgEcho::program()));
        QString path;
        const bool shown = showAppointment(makeAppointment({}, QStringLiteral("Here"), QDate(2026, 3, 11), QTime(8, 0),
                                                           QStringLiteral("ZQX Orvello"), QStringLiteral("Pat")),
                                           &path);
        const QStringList args = echo.waitForArgs();
        qunsetenv("ZQX_XDG_OPEN");
        QVERIFY(shown);
        QCOMPARE(args, QStringList{path});
        QVERIFY(path.endsWith(QLatin1String(".ics")));
        QVERIFY(f.fileBytes(path).contains("SUMMARY:Unknown"));
    }

    // An opener path that does not exist makes showAppointment return false and post exactly one
    // message with the shown title.
    void aMissingCalendarIsReported()
    {
        CorrespondenceFixture f;
        qputenv("ZQX_XDG_OPEN", "/nonexistent/xdg-open");
        const bool shown = showAppointment(makeAppointment({}, QStringLiteral("Here"), QDate(2026, 3, 11), QTime(8, 0),
                                                           QStringLiteral("ZQX Orvello"), QStringLiteral("Pat")));
        qunsetenv("ZQX_XDG_OPEN");
        QVERIFY(!shown);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Outlook Unavailable"));
    }
};

ZQX_TEST_CLASS(TestPrintMenu)
ZQX_TEST_CLASS(TestAppointment)
#include "tst_menuandappointment.moc"
