/*
 * Tests the letter window that opens a hand-off and the letter dialogs and print menu. HandOff
 * builds a temporary folder holding merge data, body and subject files, and parses six launch
 * arguments into a WordProcessorLaunch. The folder variable is set only around that parse.
 * TestLetterWindow first points the program directory at the folder that holds the shipped
 * templates, opens launches with a fixed date, and checks the text, the PDF and the OpenDocument
 * saves, and the error report. TestLetterDialogs checks the lapse alert, appointment and lender
 * page dialogs and the print menu. shot() saves screenshots only when ZQX_SCREENSHOT_DIR is set.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/WordProcessorLetter.h"
#include "correspondence/ui/AppointmentDialog.h"
#include "correspondence/ui/LenderPageDialog.h"
#include "correspondence/ui/LetterDialogs.h"
#include "correspondence/ui/LetterWindow.h"
#include "correspondence/ui/PrintMenu.h"

#include "core/app/AppPaths.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;

namespace {

// A hand-off as the main program leaves it: the six arguments and the files
// of its folder.
struct HandOff
{
    // The folder lives as long as the HandOff, so the launch's folder stays valid for the whole
    // test.
    QTemporaryDir dir;
    WordProcessorLaunch launch;
    explicit HandOff(const QString &kind = QStringLiteral("Standard"))
    {
        // The trailing slash lets file names be appended directly.
        const QString folder = dir.path() + QLatin1Char('/');
        MergeRecipient r;
        r.first = QStringLiteral("Ann");
        r.last = QStringLiteral("Lee");
        r.address1 = QStringLiteral("12 Elm St");
        r.city = QStringLiteral("Tulsa");
        r.state = QStringLiteral("OK");
        r.zip = QStringLiteral("74101");
        // A memo gets an empty merge file, because it takes its subject instead of a recipient.
        writeWholeFile(folder + QStringLiteral("MMData.txt"),
                       kind == QLatin1String("Memo") ? QByteArray() : mergeDataFile({r}));
        writeWholeFile(folder + QStringLiteral("Body.Txt"),
                       linesText({QStringLiteral("Thank you for choosing our agency, and welcome!")}));
        writeWholeFile(folder + QStringLiteral("Subject.txt"), linesText({QStringLiteral("Lee, Ann")}));
        // The template path of a user without templates of his own: the
        // shipped one of the same name is taken.
        const QString templ = kind == QLatin1String("Memo") ? QStringLiteral("/nowhere/DOCUMENT/ZQXLMEMO.ZQX")
                                                            : QStringLiteral("/nowhere/ZQX Templates/ZQXLHD.ZQX");
        // parseLaunch finds the hand-off folder through this variable. It is unset right after so
        // later parses cannot pick up this folder.
        qputenv(HandOffFolderVariable, QFile::encodeName(folder));
        QString error;
        // Order: template, kind, account id, data path, host, note. The note's CRLF line break is
        // kept, and the window shows its second line in lblNote.
        parseLaunch({templ, kind, QStringLiteral("1"), QStringLiteral("/srv/a.fdb"), QStringLiteral("LOCALHOST"),
                     QStringLiteral("Letter welcoming this new client\r\nto my agency.")},
                    launch, &error);
        qunsetenv(HandOffFolderVariable);
    }
};

// Screenshots are saved only when the environment names a folder, so normal runs write nothing.
void shot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestLetterWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The shipped templates lie beside the test programs' DOCUMENT folder.
        paths::setProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
        // If the bin folder has no shipped templates, use the test program's own folder.
        if (!QFile::exists(paths::programDir() + QStringLiteral("DOCUMENT/ZQXLHD.ZQX")))
            paths::setProgramDir(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        // Fails early, printing the folder searched, rather than failing later inside openLetter.
        QVERIFY2(QFile::exists(paths::programDir() + QStringLiteral("DOCUMENT/ZQXLHD.ZQX")),
                 qPrintable(paths::programDir()));
    }
    // Restores the default program directory for tests that follow.
    void cleanupTestCase() { paths::setProgramDir({}); }

    void theArgumentsMustBeSix()
    {
        WordProcessorLaunch launch;
        QString error;
        // A wrong argument count is refused with an error that mentions "six".
        QVERIFY(!parseLaunch({QStringLiteral("a"), QStringLiteral("Standard")}, launch, &error));
        QVERIFY(error.contains(QLatin1String("six")));
        // Having six arguments is not enough on its own: this set, with kind "Letter" and a blank
        // note, is also refused.
        QVERIFY(!parseLaunch({"t", "Letter", "1", "d", "h", " "}, launch, &error));
    }

    void aMergedLetterOpensAndSavesAsPdf()
    {
        HandOff handOff;
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        LetterWindow window;
        // A fixed date makes the date line predictable.
        QVERIFY(window.openLetter(handOff.launch, QDate(2026, 3, 10)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString text = window.editor()->toPlainText();
        QVERIFY2(text.contains(QLatin1String("March 10, 2026")), qPrintable(text));
        // The address block puts two spaces between state and zip.
        QVERIFY(text.contains(QLatin1String("Ann Lee\n12 Elm St\nTulsa, OK  74101")));
        QVERIFY(text.contains(QLatin1String("Dear Ann,")));
        QVERIFY(text.contains(QLatin1String("Thank you for choosing our agency")));
        // No brace left means every merge placeholder was replaced.
        QVERIFY(!text.contains(QLatin1Char('{')));
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("lblNote"))->text().contains(QLatin1String("to my agency.")));
        shot(window, QStringLiteral("letterwindow"));

        QTemporaryDir out;
        const QString pdf = out.path() + QStringLiteral("/letter.pdf");
        QVERIFY(window.savePdfAs(pdf));
        // The PDF is saved before the check for pdftotext, so saving is still tested when the tool
        // is missing.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString pdfText = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(pdfText.contains(QLatin1String("12 Elm St")), qPrintable(pdfText));
        // Either spacing is accepted, since extracted text may not keep the double space.
        QVERIFY(pdfText.contains(QLatin1String("Tulsa, OK 74101")) || pdfText.contains(QLatin1String("Tulsa, OK  74101")));

        const QString odt = out.path() + QStringLiteral("/letter.odt");
        QVERIFY(window.saveOpenDocumentAs(odt));
        QFile zip(odt);
        QVERIFY(zip.open(QIODevice::ReadOnly));
        // An OpenDocument file is a ZIP archive, so it starts with "PK".
        QVERIFY(zip.read(2) == "PK");
        // None of the opening or saving steps may have shown a message.
        QVERIFY(messages.requests().isEmpty());
    }

    void aMemoTakesItsSubject()
    {
        HandOff handOff(QStringLiteral("Memo"));
        LetterWindow window;
        QVERIFY(window.openLetter(handOff.launch, QDate(2026, 3, 10)));
        const QString text = window.editor()->toPlainText();
        // A memo puts Subject.txt's line into a Subject field of the memo template.
        QVERIFY2(text.contains(QLatin1String("Subject: Lee, Ann")), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("INTER-OFFICE MEMO")));
    }

    void aMailMergeWritesOneLetterPerRecipient()
    {
        HandOff handOff(QStringLiteral("MailMerge"));
        MergeRecipient a, b;
        a.first = QStringLiteral("Ann");
        b.first = QStringLiteral("Bo");
        // Written after parsing into the same folder, replacing the single recipient with two.
        writeWholeFile(handOff.launch.folder + QStringLiteral("MMData.txt"), mergeDataFile({a, b}));
        LetterWindow window;
        QVERIFY(window.openLetter(handOff.launch, QDate(2026, 3, 10)));
        const QString text = window.editor()->toPlainText();
        // One letter per recipient, so the date appears twice.
        QCOMPARE(text.count(QLatin1String("March 10, 2026")), 2);
        QVERIFY(text.contains(QLatin1String("Dear Ann,")));
        QVERIFY(text.contains(QLatin1String("Dear Bo,")));
    }

    void aLetterWithoutRecipientIsReported()
    {
        HandOff handOff;
        // An empty merge file leaves no recipient, so opening fails with exactly one message.
        writeWholeFile(handOff.launch.folder + QStringLiteral("MMData.txt"), QByteArray());
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        LetterWindow window;
        QVERIFY(!window.openLetter(handOff.launch));
        QCOMPARE(messages.requests().size(), 1);
    }
};

class TestLetterDialogs : public QObject
{
    Q_OBJECT
private slots:
    void theLapseAlertShowsWhatTheLetterAsks()
    {
        // With these flags the due date and its label are hidden while the amount is shown.
        LapseAlertDialog dialog({false, true});
        dialog.show();
        QVERIFY(!dialog.edDueDate->isVisible());
        QVERIFY(!dialog.Label3->isVisible());
        QVERIFY(dialog.edAmtDue->isVisible());
        dialog.edCanDate->setDate(QDate(2026, 4, 1));
        dialog.edAmtDue->setText(QStringLiteral("10"));
        dialog.accept();
        const LapseAlertAnswer a = dialog.answer();
        QCOMPARE(a.result, int(mrOk));
        QCOMPARE(a.cancelDate, QDate(2026, 4, 1));
        // The hidden due date comes back invalid in the answer.
        QVERIFY(!a.dueDate.isValid());
        QCOMPARE(a.amount, QStringLiteral("10"));
        shot(dialog, QStringLiteral("lapsealert"));
    }

    void theAppointmentLocationButtonFollowsTheEdit()
    {
        AppointmentAccount account;
        account.firstName = QStringLiteral("Ann");
        account.lastName = QStringLiteral("Lee");
        account.address2 = QStringLiteral("12 Elm St");
        account.city = QStringLiteral("Tulsa");
        account.state = QStringLiteral("OK");
        account.zip = QStringLiteral("74101");
        AppointmentDialog dialog(account, QStringLiteral("ZQX Orvello"), QStringLiteral("Pat Agent"));
        dialog.edWith->setText(QStringLiteral("Ann Lee"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shot(dialog, QStringLiteral("appointment"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Outlook Appointment"));
        QCOMPARE(dialog.cmdLocation->text(), QStringLiteral("Location is &Here:"));
        // Before any click or edit, the location is "My office" and the description holds no
        // account address.
        QCOMPARE(dialog.appointment().location, QStringLiteral("My office"));
        QVERIFY(!dialog.appointment().description.contains(QLatin1String("Tulsa")));
        // Each click toggles the edit between "Here" and "There", and the button caption follows.
        QTest::mouseClick(dialog.cmdLocation, Qt::LeftButton);
        QCOMPARE(dialog.edLocation->text(), QStringLiteral("There"));
        QCOMPARE(dialog.cmdLocation->text(), QStringLiteral("Location is &There:"));
        QTest::mouseClick(dialog.cmdLocation, Qt::LeftButton);
        QCOMPARE(dialog.edLocation->text(), QStringLiteral("Here"));
        dialog.edLocation->setText(QStringLiteral("9 Oak Rd"));
        // Typing an address and leaving the edit sets the button to "There".
        dialog.edLocationExit();
        QCOMPARE(dialog.cmdLocation->text(), QStringLiteral("Location is &There:"));
        const Appointment a = dialog.appointment();
        QCOMPARE(a.location, QStringLiteral("9 Oak Rd"));
        // Once the location is "There", the description includes the account's address with CRLF
        // breaks and two spaces before the zip.
        QVERIFY(a.description.contains(QLatin1String("12 Elm St\r\nTulsa, OK  74101")));
        QCOMPARE(a.subject, QStringLiteral("Ann Lee"));
    }

    void theLenderPageShowsItsFourAreas()
    {
        LenderPage page;
        page.returnAddress = {QStringLiteral("Ann Lee"), QStringLiteral("12 Elm St"), QStringLiteral("Tulsa, OK  74101"),
                              QString(), QStringLiteral("March 10, 2026")};
        page.insideAddress = {QStringLiteral("First Bank"), QStringLiteral("PO Box 9")};
        page.regarding = {QStringLiteral("RE:      Loan/Account Number - L-99")};
        // The closing is indented by 35 spaces.
        page.body = {QStringLiteral("Please note that I have ordered the insurance."), QString(),
                     QString(35, QLatin1Char(' ')) + QStringLiteral("Sincerely,")};
        LenderPageDialog dialog(page);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        shot(dialog, QStringLiteral("lenderpage"));
        QCOMPARE(dialog.mmoInsideAddress->toPlainText(), QStringLiteral("First Bank\nPO Box 9"));
        dialog.mmoRegarding->setPlainText(QStringLiteral("RE: corrected"));
        // letterText() reads the edited areas, not the original page, and joins them with blank
        // lines.
        QVERIFY(dialog.letterText().startsWith(QLatin1String("Ann Lee\n12 Elm St")));
        QVERIFY(dialog.letterText().contains(QLatin1String("First Bank\nPO Box 9\n\nRE: corrected\n\nPlease note")));
    }

    void thePrintMenuHasEveryItem()
    {
        QWidget parent;
        QStringList run;
        QMenu *menu = createPrintMenu(&parent, [&](const PrintMenuItem &item) { run << QLatin1String(item.objectName); });
        QCOMPARE(menu->title(), QStringLiteral("&Print"));
        QList<QAction *> items;
        // Only named actions that do not open a submenu are counted, which leaves out separators
        // and submenu entries.
        for (QAction *a : menu->findChildren<QAction *>())
            if (!a->objectName().isEmpty() && !a->menu())
                items << a;
        QCOMPARE(items.size(), 27);
        QAction *lapse = menu->findChild<QAction *>(QStringLiteral("CancellationAlert1"));
        QVERIFY(lapse);
        QCOMPARE(lapse->text(), QStringLiteral("&Cancellation Warning  -  Include policy Listed"));
        // The item belongs to the "Cancellation Letters" submenu.
        QCOMPARE(qobject_cast<QMenu *>(lapse->parent())->title(), QStringLiteral("Cancellation Letters"));
        // Triggering an item passes it to the callback, identified by its object name.
        lapse->trigger();
        QCOMPARE(run, QStringList{QStringLiteral("CancellationAlert1")});
        // The menu is popped up only so it can be exposed for a screenshot, then hidden.
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        shot(*menu, QStringLiteral("printmenu"));
        menu->hide();
    }
};

// Both test classes in this file are registered with the test runner.
ZQX_TEST_CLASS(TestLetterWindow)
ZQX_TEST_CLASS(TestLetterDialogs)
#include "tst_correspondencewindows.moc"
