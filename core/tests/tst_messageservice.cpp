/*
 * Tests the message functions against a RecordingMessageService installed by ScopedMessageService.
 * The service records each request or refusal and answers from a queue, then a responder or a
 * default. ZQXTaskDlg and MyMessageDialog build a MessageRequest whose caption, icon, buttons and
 * style depend on the kind. They return mrCancel without showing anything when the text is blank,
 * the caller is not on the main thread, no service is set, or, for ZQXTaskDlg, another dialog is
 * already showing. ZQXShowMessageT, ZQXShowMessage and the canned helpers all go through the same
 * path. The last test checks the fixed order in which button flags become buttons, captions and
 * results.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/MessageService.h"

#include <QThread>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;

using CannedCall = std::function<int()>;
// Declared as metatypes so a callable and these enums can sit in test data columns and be read
// with QFETCH.
Q_DECLARE_METATYPE(CannedCall)
Q_DECLARE_METATYPE(zqx::MessageIcon)
Q_DECLARE_METATYPE(zqx::TaskDialogButtons)

class TestMessageService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindChoosesCaptionAndIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<MessageIcon>("icon");
        // Each known kind gets its own caption word and icon; in the task dialog style,
        // confirmation uses the shield icon.
        QTest::newRow("warning") << int(mtWarning) << "ZQX: WARNING" << MessageIcon::Warning;
        QTest::newRow("error") << int(mtError) << "ZQX: ERROR" << MessageIcon::Error;
        QTest::newRow("information") << int(mtInformation) << "ZQX: Information" << MessageIcon::Information;
        QTest::newRow("confirmation") << int(mtConfirmation) << "ZQX: Confirmation" << MessageIcon::Shield;
        QTest::newRow("custom") << int(mtCustom) << "ZQX: Attention" << MessageIcon::None;
        // Kinds outside the known values, above or below, fall back to the "Message" caption with
        // the information icon.
        QTest::newRow("unknown 5") << 5 << "ZQX: Message" << MessageIcon::Information;
        QTest::newRow("unknown -1") << -1 << "ZQX: Message" << MessageIcon::Information;
    }
    void kindChoosesCaptionAndIcon()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(MessageIcon, icon);
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        // Nothing is queued and no default is set, yet the call returns mrOk. Text, title, kind
        // and buttons are passed into the request unchanged.
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Body"), kind, tcbOk | tcbCancel, QString(), QStringLiteral("Head")),
                 int(mrOk));
        QCOMPARE(service.requests().size(), 1);
        const MessageRequest r = service.requests().first();
        QCOMPARE(r.style, MessageStyle::TaskDialog);
        QCOMPARE(r.caption, caption);
        QCOMPARE(r.icon, icon);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.text, QStringLiteral("Body"));
        QCOMPARE(r.title, QStringLiteral("Head"));
        QCOMPARE(r.buttons, TaskDialogButtons(tcbOk | tcbCancel));
    }

    void captionSuffixReplacesKindWord_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << QString() << "ZQX: ERROR";
        // A suffix that trims to nothing keeps the kind word. Otherwise the trimmed suffix
        // replaces it: "  Save policy " gives "ZQX: Save policy".
        QTest::newRow("blanks only") << "   " << "ZQX: ERROR";
        QTest::newRow("tab and blanks") << " \t " << "ZQX: ERROR";
        QTest::newRow("trimmed") << "  Save policy " << "ZQX: Save policy";
        QTest::newRow("plain") << "Login" << "ZQX: Login";
    }
    void captionSuffixReplacesKindWord()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, caption);
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        ZQXTaskDlg(QStringLiteral("Body"), mtError, tcbOk, suffix);
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(service.requests().first().caption, caption);
    }

    void blankTextIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << "    ";
        QTest::newRow("line breaks and tabs") << " \r\n\t ";
    }
    void blankTextIsRefused()
    {
        QFETCH(QString, text);
        RecordingMessageService service;
        // The default is mrYes, so a result of mrCancel can only come from the refusal, not from
        // the recorder.
        service.setDefaultAnswer(mrYes);
        ScopedMessageService installed(&service);
        QCOMPARE(ZQXTaskDlg(text, mtConfirmation, tcbYes | tcbNo, QString(), QStringLiteral("Title")), int(mrCancel));
        QVERIFY(service.requests().isEmpty());
        // Nothing is shown, but the refusal is recorded with its reason.
        QCOMPARE(service.refusals().size(), 1);
        QCOMPARE(service.refusals().first().reason, Refusal::BlankText);
    }

    void otherThreadIsRefused()
    {
        RecordingMessageService service;
        service.setDefaultAnswer(mrYes);
        ScopedMessageService installed(&service);
        int fromThread = -1;
        // fromThread is read only after wait returns, so the worker's write has finished. The
        // 30-second limit makes a hang fail the test instead of blocking it.
        std::unique_ptr<QThread> thread(QThread::create(
            [&] { fromThread = ZQXTaskDlg(QStringLiteral("From a worker"), mtConfirmation, tcbYes | tcbNo); }));
        thread->start();
        QVERIFY(thread->wait(30000));
        QCOMPARE(fromThread, int(mrCancel));
        QVERIFY(service.requests().isEmpty());
        QCOMPARE(service.refusals().size(), 1);
        QCOMPARE(service.refusals().first().reason, Refusal::OtherThread);
        // The classic dialog may not open from another thread either.
        std::unique_ptr<QThread> classic(QThread::create(
            [&] { fromThread = MyMessageDialog(QStringLiteral("From a worker"), mtWarning, tcbOk); }));
        classic->start();
        QVERIFY(classic->wait(30000));
        QCOMPARE(fromThread, int(mrCancel));
        QVERIFY(service.requests().isEmpty());
        // The main thread still gets its answer.
        QCOMPARE(ZQXTaskDlg(QStringLiteral("From the main thread"), mtConfirmation, tcbYes | tcbNo), int(mrYes));
    }

    void secondDialogWhileOneIsOpenIsRefused()
    {
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        int inner = -1;
        bool busyInside = false;
        // The responder runs while the first dialog is showing. The message it sends is refused as
        // Busy, so only the outer request is recorded and the outer answer is mrNo.
        service.setResponder([&](const MessageRequest &) {
            busyInside = service.isBusy();
            inner = ZQXTaskDlg(QStringLiteral("Timer message"), mtInformation, tcbOk);
            return int(mrNo);
        });
        QCOMPARE(ZQXTaskDlg(QStringLiteral("First"), mtConfirmation, tcbYes | tcbNo), int(mrNo));
        QVERIFY(busyInside);
        QCOMPARE(inner, int(mrCancel));
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(service.requests().first().text, QStringLiteral("First"));
        QCOMPARE(service.refusals().size(), 1);
        QCOMPARE(service.refusals().first().reason, Refusal::Busy);
        QCOMPARE(service.refusals().first().request.text, QStringLiteral("Timer message"));
        // Busy is cleared once the outer call returns.
        QVERIFY(!service.isBusy());

        service.setResponder({});
        // With the responder cleared, the next call is shown and answered mrOk, making two
        // recorded requests.
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Later"), mtInformation, tcbOk), int(mrOk));
        QCOMPARE(service.requests().size(), 2);
    }

    void failureWhileShowingClearsBusyAndPassesOn()
    {
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        // The exception passes out of ZQXTaskDlg unchanged, yet the busy mark is cleared, so the
        // next dialog is shown and gets its queued answer.
        service.setResponder([](const MessageRequest &) -> int { throw std::runtime_error("no display"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ZQXTaskDlg(QStringLiteral("Boom"), mtError, tcbOk));
        QVERIFY(!service.isBusy());
        service.setResponder({});
        service.queueAnswer(mrRetry);
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Again"), mtError, tcbRetry | tcbCancel), int(mrRetry));
    }

    void answersInTheOrderQueued()
    {
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        // Queued answers are used first, in the order queued. Once the queue is empty, the default
        // mrClose answers.
        service.setDefaultAnswer(mrClose);
        service.queueAnswer(mrYes);
        service.queueAnswer(mrNo);
        QCOMPARE(ZQXTaskDlg(QStringLiteral("1"), mtConfirmation, tcbYes | tcbNo), int(mrYes));
        QCOMPARE(ZQXTaskDlg(QStringLiteral("2"), mtConfirmation, tcbYes | tcbNo), int(mrNo));
        QCOMPARE(ZQXTaskDlg(QStringLiteral("3"), mtConfirmation, tcbClose), int(mrClose));
    }

    void withoutServiceNothingIsShown()
    {
        RecordingMessageService unused;
        // Uninstalls any service for this scope; unused is never installed and must record
        // nothing.
        ScopedMessageService none(nullptr);
        QCOMPARE(messageService(), nullptr);
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Text"), mtConfirmation, tcbYes | tcbNo), int(mrCancel));
        QCOMPARE(MyMessageDialog(QStringLiteral("Text"), mtConfirmation, tcbYes | tcbNo), int(mrCancel));
        // The canned helper also returns mrCancel when no service is set.
        QCOMPARE(DeleteAccessDeniedMsg(), int(mrCancel));
        QVERIFY(unused.requests().isEmpty());
    }

    void destroyedServiceIsNoLongerCurrent()
    {
        auto service = std::make_unique<RecordingMessageService>();
        // Installed directly, not scoped. Destroying it leaves no current service, so later calls
        // return mrCancel instead of reaching freed memory.
        setMessageService(service.get());
        service.reset();
        QCOMPARE(messageService(), nullptr);
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Text"), mtError, tcbOk), int(mrCancel));
    }

    void kindLetterChoosesKind_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("kind"); // -1: nothing shown
        QTest::newRow("q") << "q" << int(mtConfirmation);
        QTest::newRow("Q") << "Q" << int(mtConfirmation);
        QTest::newRow("C") << "C" << int(mtConfirmation);
        QTest::newRow("E") << "E" << int(mtError);
        QTest::newRow("e") << "e" << int(mtError);
        QTest::newRow("I") << "I" << int(mtInformation);
        QTest::newRow("W") << "W" << int(mtWarning);
        // Only the first letter counts, in either case, so "q", "Q" and "C" all give confirmation.
        QTest::newRow("word, first letter counts") << "warning" << int(mtWarning);
        QTest::newRow("x") << "x" << -1;
        QTest::newRow("empty") << QString() << -1;
        // A leading blank is not skipped, so " E" shows nothing, as do unknown letters and an
        // empty string.
        QTest::newRow("blank first") << " E" << -1;
    }
    void kindLetterChoosesKind()
    {
        QFETCH(QString, letter);
        QFETCH(int, kind);
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        ZQXShowMessageT(QStringLiteral("The text"), QStringLiteral("The title"), letter);
        if (kind < 0) {
            QVERIFY(service.requests().isEmpty());
            return;
        }
        QCOMPARE(service.requests().size(), 1);
        const MessageRequest r = service.requests().first();
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.text, QStringLiteral("The text"));
        QCOMPARE(r.title, QStringLiteral("The title"));
        QCOMPARE(r.buttons, TaskDialogButtons(tcbOk));
        // Messages from ZQXShowMessageT have OK as their only button and the caption kindCaption
        // gives for their kind.
        QCOMPARE(r.caption, kindCaption(kind));
    }

    void showMessageHasOkOnlyAndNoTitle()
    {
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        ZQXShowMessage(QStringLiteral("Saved."), mtInformation);
        QCOMPARE(service.requests().size(), 1);
        const MessageRequest r = service.requests().first();
        QCOMPARE(r.text, QStringLiteral("Saved."));
        // ZQXShowMessage passes no title, so the request's title is empty.
        QCOMPARE(r.title, QString());
        QCOMPARE(r.caption, QStringLiteral("ZQX: Information"));
        QCOMPARE(r.buttons, TaskDialogButtons(tcbOk));
    }

    void cannedMessages_data()
    {
        // Each row wraps a helper in a CannedCall returning int. Helpers with no result return 0,
        // and returnsResult tells the test to skip checking it.
        QTest::addColumn<CannedCall>("call");
        QTest::addColumn<bool>("returnsResult");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("MissingInfoMsg")
            << CannedCall([] { MissingInfoMsg(QStringLiteral("Enter a last name.")); return 0; }) << false
            << int(mtInformation) << "Enter a last name." << "Missing information.";
        QTest::newRow("MissingInfoWithTitle")
            << CannedCall([] { MissingInfoWithTitle(QStringLiteral("Pick a carrier."), QStringLiteral("No carrier.")); return 0; })
            << false << int(mtError) << "Pick a carrier." << "No carrier.";
        QTest::newRow("DeleteAccessDeniedMsg") << CannedCall([] { return DeleteAccessDeniedMsg(); }) << true
            << int(mtWarning)
            << "You do not have delete permission. Talk to your local system administrator or agent. The ability "
               "to delete is controlled by the management personnel of your office."
            << "Permission Denied.";
        QTest::newRow("DupPolNumWithTempMsg") << CannedCall([] { return DupPolNumWithTempMsg(); }) << true
            << int(mtError)
            << "Duplicate policy numbers are not allowed. A temporary one will be used. You can replace it with "
               "the correct one later."
            << "Temporary Policy number used.";
        QTest::newRow("DupPolNumNotPermitted") << CannedCall([] { return DupPolNumNotPermitted(); }) << true
            << int(mtError)
            << "This policy may have been rejected by the database as a duplicate. please check to see if it was "
               "actually saved."
            << "Possible posting error.";
        // The name goes into the text as given, including the non-ASCII apostrophe.
        QTest::newRow("DupBelongsTo")
            << CannedCall([] { DupBelongsTo(QStringLiteral("O\u2019Brien, Pat")); return 0; }) << false << int(mtError)
            << "This policy number belongs to O\u2019Brien, Pat. Duplicates are not allowed. A temporary one will be "
               "assigned."
            << "Duplicate Policy. Temporary number assigned.";
        QTest::newRow("CantPost") << CannedCall([] { CantPost(QStringLiteral("The premium is missing.")); return 0; })
            << false << int(mtInformation) << "The premium is missing." << "Can't post.";
        // The second argument is appended directly after the first, so its leading newline is what
        // separates the two lines.
        QTest::newRow("ShowGenericErrorMessage")
            << CannedCall([] { ShowGenericErrorMessage(QStringLiteral("Division by zero"), QStringLiteral("\nat TPolicy.Post")); return 0; })
            << false << int(mtError) << "Division by zero\nat TPolicy.Post" << "Please report this to ZQX.";
    }
    void cannedMessages()
    {
        QFETCH(CannedCall, call);
        QFETCH(bool, returnsResult);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        RecordingMessageService service;
        // The default mrClose is checked only for helpers that return the dialog's answer.
        service.setDefaultAnswer(mrClose);
        ScopedMessageService installed(&service);
        const int result = call();
        if (returnsResult)
            QCOMPARE(result, int(mrClose));
        QCOMPARE(service.requests().size(), 1);
        const MessageRequest r = service.requests().first();
        QCOMPARE(r.style, MessageStyle::TaskDialog);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.text, text);
        QCOMPARE(r.title, title);
        QCOMPARE(r.caption, kindCaption(kind));
        QCOMPARE(r.buttons, TaskDialogButtons(tcbOk));
    }

    void classicDialogRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expectedCaption");
        QTest::addColumn<MessageIcon>("icon");
        QTest::newRow("own caption") << int(mtWarning) << "Close all screens?" << "Close all screens?" << MessageIcon::Warning;
        // With no caption, the classic dialog uses the kind's word without the "ZQX:" prefix and,
        // unlike the task dialog, a question icon for confirmation. Custom falls back to the
        // application name.
        QTest::newRow("confirmation, no caption") << int(mtConfirmation) << QString() << "Confirmation" << MessageIcon::Question;
        QTest::newRow("error, no caption") << int(mtError) << QString() << "Error" << MessageIcon::Error;
        QTest::newRow("custom, no caption") << int(mtCustom) << QString() << QCoreApplication::applicationName()
                                            << MessageIcon::None;
    }
    void classicDialogRequest()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, expectedCaption);
        QFETCH(MessageIcon, icon);
        RecordingMessageService service;
        service.queueAnswer(mrNo);
        ScopedMessageService installed(&service);
        // The captions list reaches the request unchanged, alongside the standard button flags.
        const QStringList captions{QStringLiteral("&Merge"), QStringLiteral("&Keep")};
        QCOMPARE(MyMessageDialog(QStringLiteral("Merge the households?"), kind, tcbYes | tcbNo | tcbCancel, caption, captions),
                 int(mrNo));
        QCOMPARE(service.requests().size(), 1);
        const MessageRequest r = service.requests().first();
        QCOMPARE(r.style, MessageStyle::ClassicDialog);
        QCOMPARE(r.caption, expectedCaption);
        QCOMPARE(r.icon, icon);
        QCOMPARE(r.text, QStringLiteral("Merge the households?"));
        QCOMPARE(r.buttons, TaskDialogButtons(tcbYes | tcbNo | tcbCancel));
        QCOMPARE(r.buttonCaptions, captions);
    }

    void classicDialogOpensOverATaskDialog()
    {
        RecordingMessageService service;
        ScopedMessageService installed(&service);
        int inner = -1;
        // The classic dialog is opened from inside the responder, while a task dialog is showing.
        // It is answered rather than refused as Busy, so two requests are recorded.
        service.setResponder([&](const MessageRequest &r) {
            if (r.style == MessageStyle::TaskDialog)
                inner = MyMessageDialog(QStringLiteral("Inner"), mtWarning, tcbOk);
            return int(mrOk);
        });
        ZQXTaskDlg(QStringLiteral("Outer"), mtWarning, tcbOk);
        QCOMPARE(inner, int(mrOk));
        QCOMPARE(service.requests().size(), 2);
    }

    void buttonsKeepCreationOrder_data()
    {
        QTest::addColumn<TaskDialogButtons>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        // Buttons come out in a fixed order, Yes, No, OK, Cancel, Retry, Close, however the flags
        // were combined. Cancel|Ok still gives OK first, and each button's result stays paired
        // with its caption.
        QTest::newRow("all") << TaskDialogButtons(tcbOk | tcbYes | tcbNo | tcbCancel | tcbRetry | tcbClose)
                             << QStringList{"Yes", "No", "OK", "Cancel", "Retry", "Close"}
                             << QList<int>{mrYes, mrNo, mrOk, mrCancel, mrRetry, mrClose};
        QTest::newRow("ok cancel") << TaskDialogButtons(tcbCancel | tcbOk) << QStringList{"OK", "Cancel"}
                                   << QList<int>{mrOk, mrCancel};
        // An empty flag set gives no buttons, captions or results.
        QTest::newRow("none") << TaskDialogButtons() << QStringList{} << QList<int>{};
    }
    void buttonsKeepCreationOrder()
    {
        QFETCH(TaskDialogButtons, buttons);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        QStringList gotCaptions;
        QList<int> gotResults;
        for (TaskDialogButton b : orderedButtons(buttons)) {
            gotCaptions << standardButtonCaption(b);
            gotResults << buttonResult(b);
        }
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotResults, results);
    }
};

ZQX_TEST_CLASS(TestMessageService)
#include "tst_messageservice.moc"
