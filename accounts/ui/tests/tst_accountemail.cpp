/*
 * Tests the account e-mail feature: header parsing, the EmailTab grid of stored messages with its
 * import, drop, delete, insert and open paths, the hand-off to the outside ZQX_eMail program,
 * letter bodies, and the send buttons on the account field and the member grid. EmailFixture
 * prepares a database with account 4 current and swaps program starts, mail-client sends, pauses,
 * the amount prompt, letter composing and the activity-log dialog for recorders. Each test then
 * reads back what would have happened. Each test builds its own fixture, and the fixture's
 * destructor unhooks the recorders and resets the session.
 */
#include "accounts/tests/AccountsFixture.h"
#include "ArgEcho.h"
#include "RecordingPromptService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "accounts/ui/AccountEmail.h"
#include "accounts/AccountEmailRules.h"
#include "accounts/ui/EmailTab.h"
#include "accounts/ui/MemberEmailButton.h"
#include "accounts/ui/MembersTab.h"
#include "accounts/ui/AccountScreen.h"
#include "core/app/AppPaths.h"
#include "core/data/DatasetModel.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "correspondence/CorrespondenceServices.h"
#include "core/ui/DatasetNavigator.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <cerrno>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::AccountsFixture;

namespace {

// The activity-log dialog as the e-mail senders open it.
struct RecordingHooks : TaskHelperHooks
{
    // Requests are kept in order so tests can check how many logs were opened and with which
    // event, member and notes; returning Done stands for the dialog having been shown.
    QList<ActivityLogRequest> logs;
    ServiceResult openActivityLog(const ActivityLogRequest &request) override
    {
        logs << request;
        return ServiceResult::Done;
    }
};

// The letters library as far as the e-mails need it: it writes the letter's
// text into Body.Txt and the note, as the real letters do.
struct LetterWriter : CorrespondenceServices
{
    // Holds an ampersand and a tab so the tests can see the body rewrite them, into "and" and five
    // blanks.
    QString text = QStringLiteral("We value you & your family.\tCall us.");
    QList<std::pair<CannedLetter, LetterArguments>> letters;
    ServiceResult composeLetter(CannedLetter letter, const LetterArguments &arguments) override
    {
        letters.append({letter, arguments});
        // The letter is written to the path that the rules read back, which is how the e-mail body
        // picks it up; a file that cannot be opened reports NotAvailable.
        QFile file(AccountEmailRules::BodyFilePath());
        if (!file.open(QIODevice::WriteOnly))
            return ServiceResult::NotAvailable;
        file.write(text.toUtf8());
        // Setting the note here is what replaces the stale note that theFieldsButtons plants
        // before sending a letter.
        TaskGlobals.ActivityLogNote = QStringLiteral("Letter note");
        return ServiceResult::Done;
    }
};

struct Sent
{
    QString program;
    QStringList arguments;
};

// One recorded mail-client send, in the argument order of sendMailMAPI.
struct Mapi
{
    QString subject, body, address, name;
};

// The fixture agency on Bob O`Neil's account (key 4, member Sam Smith with
// an address), with stored e-mails of its own and of Alice Harper's (key 1),
// and every outside program replaced by a recorder.
struct EmailFixture : AccountsFixture
{
    explicit EmailFixture(bool withScreen = false)
    {
        // Session and task state are reset and the recorders installed before any data is touched,
        // so nothing from an earlier test reaches this one.
        ResetSessionState();
        ResetTaskGlobals();
        setTaskHelperHooks(&hooks);
        setCorrespondenceServices(&letters);
        // Without a database the fixture stops here; tests check f.ok and f.dm before use.
        if (!dm)
            return;
        // Leaves three stored messages: two on account 4, one received and one sent, and one on
        // account 1 with SENT_RECD unset; ok turns false if any statement fails.
        for (const char *sql :
             {"UPDATE HOUSEHOLD SET SALUTATION = 'Dear Bob', HH_EMAIL = 'bob@example.com' WHERE PK_ID = 4",
              "INSERT INTO EMAIL_FILES (FK_ID, MAIL_FROM, MAIL_TO, SUBJECT, DOCUMENT_DATE, SENT_RECD) "
              "VALUES (4, 'bob@example.com', 'agent@example.com', 'Renewal', 'Mon, 3 Jun 2024', 'N')",
              "INSERT INTO EMAIL_FILES (FK_ID, MAIL_FROM, MAIL_TO, SUBJECT, DOCUMENT_DATE, SENT_RECD) "
              "VALUES (4, 'agent@example.com', 'bob@example.com', 'Quote', 'Tue, 4 Jun 2024', 'Y')",
              "INSERT INTO EMAIL_FILES (FK_ID, MAIL_FROM, MAIL_TO, SUBJECT, DOCUMENT_DATE) "
              "VALUES (1, 'alice@example.com', 'agent@example.com', 'Claim', 'Wed, 5 Jun 2024')"})
            ok = db.exec(QString::fromLatin1(sql)) && ok;
        // The refresh picks up the salutation and address just written, and locate makes account 4
        // current so the detail datasets opened next follow it.
        dm->qHousehold->refresh();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 4);
        dm->qEmailFiles->open();
        dm->qMembers->open();
        dm->qPolSum->open();
        // With a screen, the sender is the screen's own AccountEmail, so clicks on the field and
        // grid buttons reach the recorders; the renewals and tip hooks are emptied so that
        // building the screen opens nothing else.
        if (withScreen) {
            DM = dm.get();
            screen = std::make_unique<AccountScreen>(*dm);
            screen->showRenewals = [] {};
            screen->showTipOfTheDay = [] {};
            sender = screen->accountEmail();
        } else {
            ownSender = std::make_unique<AccountEmail>(*dm);
            sender = ownSender.get();
        }
        // Returning 0 stands for a successful start; tests replace this lambda to return an error
        // code.
        sender->startProgram = [this](const QString &program, const QStringList &arguments) {
            started << Sent{program, arguments};
            return 0;
        };
        // mapiResult lets a test make the mail client fail with a chosen code.
        sender->sendMailMAPI = [this](const QString &s, const QString &b, const QString &a, const QString &n) {
            mapi << Mapi{s, b, a, n};
            return mapiResult;
        };
        sender->pause = [this](int ms) { pauses << ms; };
        // Answers each amount prompt with typedAmount and reports it as confirmed.
        sender->inputBox = [this](const QString &, const QString &, QString &answer) {
            answer = typedAmount;
            return true;
        };
    }
    ~EmailFixture()
    {
        // The screen goes first because the sender can be its member; then the global and the
        // hooks are cleared so later tests cannot reach the recorders of a destroyed fixture.
        screen.reset();
        ownSender.reset();
        DM = nullptr;
        setTaskHelperHooks(nullptr);
        setCorrespondenceServices(nullptr);
        ResetSessionState();
    }
    QString bodyFile() const { return AccountEmailRules::ReadBodyFile(); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MessageRequest &r : messages.requests())
            texts << r.text;
        return texts;
    }

    zqx::test::ScopedUserDataDir data;
    RecordingHooks hooks;
    LetterWriter letters;
    std::unique_ptr<AccountScreen> screen;
    std::unique_ptr<AccountEmail> ownSender;
    AccountEmail *sender = nullptr;
    QList<Sent> started;
    QList<Mapi> mapi;
    QList<int> pauses;
    int mapiResult = 0;
    QString typedAmount;
};

QByteArray message(const char *text)
{
    // Messages are written with "|" for line breaks; each becomes CRLF, so "||" gives the blank
    // line between headers and body.
    return QByteArray(text).replace("|", "\r\n");
}

} // namespace

class TestAccountEmail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headersAreRead_data()
    {
        // The rows cover header names in any case, first-wins duplicates, lines after the blank
        // line being ignored, folded lines, RFC 2047 encoded words, missing headers read as empty,
        // the length cap, and bare LF line ends.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QStringList>("expected"); // from, to, subject, date
        QTest::newRow("plain") << message("From: Ann <ann@example.com>|To: agent@example.com|Subject: Hail damage|"
                                          "Date: Mon, 3 Jun 2024 10:00:00 -0500||Body text")
                               << QStringList{"Ann <ann@example.com>", "agent@example.com", "Hail damage",
                                              "Mon, 3 Jun 2024 10:00:00 -0500"};
        QTest::newRow("any case") << message("FROM:a@b.example|to:   c@d.example  |sUbJeCt: x|date: y")
                                  << QStringList{"a@b.example", "c@d.example", "x", "y"};
        // Only the first Date line counts, and with no Subject line the subject comes back empty.
        QTest::newRow("the first date counts") << message("Date: first|From: a|To: b|Date: second")
                                               << QStringList{"a", "b", "", "first"};
        // Everything after the first blank line is body, so header-like lines there are not read.
        QTest::newRow("a quoted reply's headers are not the message's")
            << message("From: a|Subject: Re: claim||> From: old@x.example|> To: y|Date: quoted|To: body")
            << QStringList{"a", "", "Re: claim", ""};
        // A continuation line that starts with blanks is joined to the header before it with a
        // single space.
        QTest::newRow("folded subject") << message("Subject: Hail damage|  on the garage roof|To: t")
                                        << QStringList{"", "t", "Hail damage on the garage roof", ""};
        QTest::newRow("encoded words") << message("Subject: =?UTF-8?B?Wm/Dqw==?= =?ISO-8859-1?Q?_Caf=E9?=|"
                                                  "From: =?utf-8?q?Ren=C3=A9?= <r@x.example>")
                                       << QStringList{QString::fromUtf8("Ren\xc3\xa9 <r@x.example>"), "",
                                                      QString::fromUtf8("Zo\xc3\xab Caf\xc3\xa9"), ""};
        QTest::newRow("no recipients") << message("From: a@b.example|Subject: s")
                                       << QStringList{"a@b.example", "", "s", ""};
        // 99 characters from just after the colon, the blank included.
        QTest::newRow("99 characters at most")
            << ("From: " + QByteArray(120, 'x') + "\nTo: t") << QStringList{QString(98, 'x'), "t", "", ""};
        // Bare LF ends and raw UTF-8 bytes are read the same as CRLF messages.
        QTest::newRow("unix line ends, UTF-8") << QByteArray("Subject: Zo\xc3\xab\nTo: z\n")
                                               << QStringList{"", "z", QString::fromUtf8("Zo\xc3\xab"), ""};
    }
    void headersAreRead()
    {
        QFETCH(QByteArray, message);
        QFETCH(QStringList, expected);
        const EmailHeaders h = AccountEmailRules::ReadEmailHeaders(message);
        QCOMPARE((QStringList{h.from, h.to, h.subject, h.date}), expected);
    }

    // The columns are titled in words, not by their column names.
    void theColumnsAreTitledInWords_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("sender") << "MAIL_FROM" << "From";
        QTest::newRow("recipient") << "MAIL_TO" << "To";
        QTest::newRow("date") << "DOCUMENT_DATE" << "Date";
    }
    void theColumnsAreTitledInWords()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        EmailTab tab(*f.dm);
        // columnOf gives -1 for an unknown field, which the next check rejects.
        const int column = tab.columnOf(field);
        QVERIFY(column >= 0);
        QCOMPARE(tab.model()->headerData(column, Qt::Horizontal).toString(), title);
    }

    void theTabShowsTheAccountsMessagesNewestDateTextFirst()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        EmailTab tab(*f.dm);
        const int date = tab.columnOf("DOCUMENT_DATE");
        const int subject = tab.columnOf("SUBJECT");
        // Only account 4's two messages show; account 1's row is filtered out by the current
        // household.
        QCOMPARE(tab.model()->rowCount(), 2);
        // Sorted as text: "Tue" before "Mon".
        QCOMPARE(tab.model()->index(0, date).data().toString(), QString("Tue, 4 Jun 2024"));
        QCOMPARE(tab.model()->index(1, subject).data().toString(), QString("Renewal"));
        QCOMPARE(tab.model()->headerData(date, Qt::Horizontal).toString(), QString("Date"));
        // Moving the household to account 1 refilters the tab to that account's single message.
        QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        QCOMPARE(tab.model()->rowCount(), 1);
        QCOMPARE(tab.model()->index(0, subject).data().toString(), QString("Claim"));
    }

    void importingAFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("stored");
        QTest::newRow("whole message") << message("From: a@b.example|To: c@d.example|Subject: Hi|Date: D|\0x|end")
                                       << true;
        QTest::newRow("no To line") << message("From: a@b.example|Subject: Hi") << false;
        QTest::newRow("no From line") << message("To: a@b.example|Subject: Hi") << false;
        // A file that is not a text message is refused in the same way as one that lacks
        // addresses.
        QTest::newRow("binary message file") << QByteArray("\xd0\xcf\x11\xe0\x00\x01", 6) << false;
    }
    void importingAFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, stored);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.eml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EmailTab tab(*f.dm);
        tab.chooseImportFile = [&] { return path; };
        tab.btnImportEmailClick();
        // The fixture starts with three stored rows, so a stored import makes four.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM EMAIL_FILES").toInt(), stored ? 4 : 3);
        if (stored) {
            QVERIFY(f.messages.requests().isEmpty());
            // The import is filed under the current account, 4, with the file's bytes as the
            // document.
            QCOMPARE(f.db.scalar("SELECT FK_ID FROM EMAIL_FILES WHERE SUBJECT = 'Hi'").toInt(), 4);
            QCOMPARE(f.db.scalar("SELECT EMAIL_DOCUMENT FROM EMAIL_FILES WHERE SUBJECT = 'Hi'").toByteArray(), content);
            QCOMPARE(f.db.scalar("SELECT MAIL_TO FROM EMAIL_FILES WHERE SUBJECT = 'Hi'").toString(),
                     QString("c@d.example"));
            // The tab now shows account 4's two earlier messages plus the imported one.
            QCOMPARE(tab.model()->rowCount(), 3);
        } else {
            // A refused import shows one message, with the no-addresses text and the "Can't
            // import." title, and stores nothing.
            QCOMPARE(f.messages.requests().size(), 1);
            QCOMPARE(f.messages.requests().first().text, AccountEmailRules::NoAddressesText());
            QCOMPARE(f.messages.requests().first().title, QString("Can't import."));
        }
    }

    void anUnreadableFileStoresNothing()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        EmailTab tab(*f.dm);
        // A path that cannot be read gives one error message, no new row, and leaves the dataset
        // in Browse rather than in Insert.
        tab.chooseImportFile = [] { return QStringLiteral("/nonexistent/folder/mail.eml"); };
        tab.btnImportEmailClick();
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM EMAIL_FILES").toInt(), 3);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().kind, int(mtError));
        QCOMPARE(f.dm->qEmailFiles->state(), Dataset::State::Browse);
    }

    void aDroppedMessageIsStoredWithoutTheAddressCheck()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        EmailTab tab(*f.dm);
        const QByteArray noTo = message("From: a@b.example|Subject: Dropped|Date: X");
        // Drops skip the From and To check that file import applies: the message without To is
        // stored with no message shown, and both drops count toward the returned 2.
        const int stored = tab.storeDroppedMessages({noTo, message("From: c|To: d|Subject: Second")});
        QCOMPARE(f.messageTexts().join("/"), QString());
        QCOMPARE(stored, 2);
        QCOMPARE(f.db.scalar("SELECT EMAIL_DOCUMENT FROM EMAIL_FILES WHERE SUBJECT = 'Dropped'").toByteArray(), noTo);
        // Account 4 had two rows, so two drops make four.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM EMAIL_FILES WHERE FK_ID = 4").toInt(), 4);
    }

    void deletingNeedsTheDeleteRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the right") << true;
        QTest::newRow("without it") << false;
    }
    void deletingNeedsTheDeleteRight()
    {
        QFETCH(bool, right);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        // The global delete right decides the outcome; an exception from a refused delete is
        // swallowed so that only its effects are compared.
        grUser.bDelete = right;
        try {
            f.dm->qEmailFiles->deleteRecord();
        } catch (const std::exception &) {
        }
        // With the right, one of account 4's two rows goes and nothing is shown; without it, both
        // stay and a message is shown.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM EMAIL_FILES WHERE FK_ID = 4").toInt(), right ? 1 : 2);
        QCOMPARE(f.messages.requests().isEmpty(), right);
    }

    void theNavigatorsInsertAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("inserting");
        QTest::newRow("yes") << int(mrYes) << true;
        QTest::newRow("no") << int(mrNo) << false;
    }
    void theNavigatorsInsertAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, inserting);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        EmailTab tab(*f.dm);
        // The queued answer goes to the prompt that the navigator's Insert shows first.
        f.messages.queueAnswer(answer);
        tab.navigator()->button(DatasetNavigator::Insert)->click();
        // Insert shows exactly one prompt, and only a Yes answer leaves the dataset in Insert.
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith("Draging the email and dropping it here"));
        QCOMPARE(f.dm->qEmailFiles->state() == Dataset::State::Insert, inserting);
        if (inserting) {
            // A row typed by hand is still filed under account 4 and stamped with USER_FOR_LOGGING
            // when posted.
            f.dm->qEmailFiles->field(QStringLiteral("SUBJECT")).setAsString(QStringLiteral("By hand"));
            f.dm->qEmailFiles->post();
            QCOMPARE(f.db.scalar("SELECT FK_ID FROM EMAIL_FILES WHERE SUBJECT = 'By hand'").toInt(), 4);
            QVERIFY(!f.db.scalar("SELECT USER_FOR_LOGGING FROM EMAIL_FILES WHERE SUBJECT = 'By hand'")
                         .toString()
                         .isEmpty());
        }
    }

    void openingWritesTheMessageIntoAnEmlFile()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        const QByteArray content = message("From: a|To: b|Subject: Open me||Body \xc3\xa9");
        EmailTab tab(*f.dm);
        QCOMPARE(tab.storeDroppedMessages({content}), 1);
        QVERIFY(f.dm->qEmailFiles->locate(QStringLiteral("SUBJECT"), QStringLiteral("Open me")));
        QString opened;
        tab.openFile = [&](const QString &path) {
            opened = path;
            return 0;
        };
        // What earlier openings left: the old one goes, a recent one stays.
        const QString folder = AccountEmailRules::OpenedEmailFolder();
        QVERIFY(QDir().mkpath(folder));
        // Two earlier files are planted, one aged two days; opening should delete only the aged
        // one.
        for (const char *name : {"ZQX-old.eml", "ZQX-recent.eml"}) {
            QFile earlier(folder + "/" + name);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
            earlier.flush();
            if (QByteArray(name) == "ZQX-old.eml")
                QVERIFY(earlier.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        // The current row's stored document goes to a new ZQX*.eml file in the user's folder, and
        // the path is handed to the replaced openFile.
        tab.OpenSavedEmail();
        QVERIFY(!opened.isEmpty());
        const QFileInfo info(opened);
        QCOMPARE(info.suffix(), QString("eml"));
        QVERIFY(info.fileName().startsWith("ZQX"));
        // In the user's own folder, not the shared temporary one.
        QCOMPARE(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(!opened.startsWith(QDir::tempPath() + "/ZQX"));
        // The folder must grant no read or write access to group or others.
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                     | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions{});
        QVERIFY(!QFile::exists(folder + "/ZQX-old.eml"));
        QVERIFY(QFile::exists(folder + "/ZQX-recent.eml"));
        QFile file(opened);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the stored bytes unchanged, UTF-8 body included; it is removed afterwards
        // so runs do not pile up files.
        QCOMPARE(file.readAll(), content);
        file.remove();
    }

    void theHandOffWritesTheBodyAndStartsTheProgram_data()
    {
        QTest::addColumn<QString>("recipients");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("bodyFile");
        // A blank recipient or body is passed as a single space and the account key comes first;
        // the body itself goes to Body.Txt with LF ends and a trailing newline.
        QTest::newRow("blank recipients") << "" << "About your insurance" << " "
                                          << QStringList{"4", " ", "About your insurance", " "} << QByteArray(" \n");
        // A CRLF between recipients becomes two blanks, and straight double quotes in the subject
        // become curly ones, so neither reaches the argument list as is.
        QTest::newRow("quotes and line breaks made safe")
            << "a@b.example\r\nc@d.example" << "Your \"new\" policy" << "Dear Bob, \r\n\r\nHello"
            << QStringList{"4", "a@b.example  c@d.example", QString::fromUtf8("Your \u201Cnew\u201D policy"), " "}
            << QByteArray("Dear Bob, \n\nHello\n");
    }
    void theHandOffWritesTheBodyAndStartsTheProgram()
    {
        QFETCH(QString, recipients);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, bodyFile);
        zqx::test::ScopedUserDataDir data;
        QTemporaryDir programs;
        // A copy of the ArgEcho helper, named like the real program and keeping its execute
        // permission, is placed in a temporary program directory, so SendZQX_eMail starts it and
        // it records the arguments it gets.
        const QString program = programs.filePath("ZQX_eMail");
        QVERIFY(QFile::copy(zqx::test::ArgEcho::program(), program));
        QFile::setPermissions(program, QFile::permissions(zqx::test::ArgEcho::program()));
        const QString before = paths::programDir();
        paths::setProgramDir(programs.path());
        zqx::test::ArgEcho echo(programs.filePath("record.json"));
        const int result = AccountEmailRules::SendZQX_eMail("4", recipients, body, QString(), subject);
        const QStringList got = echo.waitForArgs();
        // The program directory is restored before any compare, because a failing QCOMPARE returns
        // at once and would leave it pointing at the temporary folder.
        paths::setProgramDir(before);
        QCOMPARE(result, 0);
        QCOMPARE(got, arguments);
        QFile written(data.path() + "Body.Txt");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bodyFile);
    }

    void letterBody_data()
    {
        QTest::addColumn<QString>("salutation");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("body");
        // Ampersands become "and", a tab becomes five blanks, and the salutation gets a comma, a
        // blank and two CRLFs after it.
        QTest::newRow("ampersands and tabs") << "Dear Bob & Sue" << "Home &\tauto"
                                             << "Dear Bob and Sue, \r\n\r\nHome and     auto";
        // An empty letter leaves only the salutation lead-in.
        QTest::newRow("no letter") << "Dear Bob" << "" << "Dear Bob, \r\n\r\n";
    }
    void letterBody()
    {
        QFETCH(QString, salutation);
        QFETCH(QString, letter);
        QFETCH(QString, body);
        QCOMPARE(AccountEmailRules::LetterEmailBody(salutation, letter), body);
    }

    void theFieldsButtons_data()
    {
        QTest::addColumn<QString>("senderSetting");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("note");
        // Button 0 sends a blank e-mail with a single-space body and an empty note; button 1
        // composes letter 1 through the recorder, whose note replaces the stale one. "ZQX" sends
        // through the outside program and "Default" through the mail client.
        QTest::newRow("blank, outside program") << "ZQX" << 0 << " " << "";
        QTest::newRow("blank, mail client") << "Default" << 0 << " " << "";
        QTest::newRow("letter, outside program")
            << "ZQX" << 1 << "Dear Bob, \r\n\r\nWe value you and your family.     Call us." << "Letter note";
        QTest::newRow("letter, mail client")
            << "Default" << 1 << "Dear Bob, \r\n\r\nWe value you and your family.     Call us." << "Letter note";
    }
    void theFieldsButtons()
    {
        QFETCH(QString, senderSetting);
        QFETCH(int, button);
        QFETCH(QString, body);
        QFETCH(QString, note);
        EmailFixture f(true);
        QVERIFY(f.ok && f.screen);
        Settings.EmailSenderSetting = senderSetting;
        // The stale note shows that a blank e-mail logs an empty note instead of whatever the last
        // letter left.
        TaskGlobals.ActivityLogNote = QStringLiteral("stale note of an earlier letter");
        // The letter menu is answered with letter 1 without any popup being shown.
        f.sender->popupLetters = [&](QMenu &) { return f.sender->letterAction(1); };
        auto *field = f.screen->findChild<QLineEdit *>("cxBtnEdEmail");
        QVERIFY(field);
        QCOMPARE(field->text(), QString("bob@example.com"));
        const QList<QAction *> buttons = field->actions();
        // The e-mail field carries two actions, blank e-mail then standard letters, and their
        // index is the test's button column.
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->toolTip(), QString("Blank email."));
        QCOMPARE(buttons.at(1)->toolTip(), QString("Pre-filled standard letters"));
        buttons.at(button)->trigger();

        if (senderSetting == "Default") {
            QCOMPARE(f.started.size(), 0);
            QCOMPARE(f.mapi.size(), 1);
            QCOMPARE(f.mapi.first().subject, QString("About your insurance"));
            QCOMPARE(f.mapi.first().address, QString("bob@example.com"));
            QCOMPARE(f.mapi.first().body, body);
            // Each path waits a fixed time after the hand-off: 2700 ms for the mail client and
            // 3500 ms for the outside program.
            QCOMPARE(f.pauses, QList<int>{2700});
        } else {
            QCOMPARE(f.mapi.size(), 0);
            QCOMPARE(f.started.size(), 1);
            QCOMPARE(QFileInfo(f.started.first().program).fileName(), QString("ZQX_eMail"));
            QCOMPARE(f.started.first().arguments,
                     (QStringList{"4", "bob@example.com", "About your insurance", " "}));
            // Body.Txt holds the body with LF ends plus one trailing newline.
            QString expected = body;
            expected.replace("\r\n", "\n");
            QCOMPARE(f.bodyFile(), expected + "\n");
            QCOMPARE(f.pauses, QList<int>{3500});
        }
        // Only button 1 composes a letter, so the count equals the button index.
        QCOMPARE(f.letters.letters.size(), button);
        QCOMPARE(f.hooks.logs.size(), 1);
        QCOMPARE(f.hooks.logs.first().event, QString("e-mail Letter sent"));
        QCOMPARE(f.hooks.logs.first().notes, note);
        // Sending also makes account 4 the session's current account and sets the log context to
        // EMAIL.
        QCOMPARE(Session.CurrentAccountKey, QString("4"));
        QCOMPARE(TaskGlobals.ActivityLogContext, QString("EMAIL"));
    }

    void aMailClientFailureIsReportedAndNotLogged()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        Settings.EmailSenderSetting = QStringLiteral("Default");
        // A failure code from the mail client shows the launch error and stops before both the
        // pause and the log.
        f.mapiResult = MAPI_NO_MAIL_SYSTEM;
        f.sender->cxBtnEdEmailPropertiesButtonClick(0, QStringLiteral("bob@example.com"));
        QCOMPARE(f.messageTexts(), QStringList{"An error occured while trying to launch your email program."});
        QVERIFY(f.hooks.logs.isEmpty());
        QVERIFY(f.pauses.isEmpty());
    }

    // The outside e-mail program that does not start: the user is told, and
    // nothing is logged as sent, from the account's field or a member's row.
    void anOutsideProgramFailureIsReportedAndNotLogged_data()
    {
        QTest::addColumn<bool>("member");
        QTest::newRow("account field") << false;
        QTest::newRow("member row") << true;
    }
    void anOutsideProgramFailureIsReportedAndNotLogged()
    {
        QFETCH(bool, member);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        Settings.EmailSenderSetting = QStringLiteral("ZQX");
        // ENOENT stands for a program file that cannot be found; the message starts with a fixed
        // lead and ends with "Nothing was sent."
        f.sender->startProgram = [](const QString &, const QStringList &) { return ENOENT; };
        if (member)
            f.sender->memberEmailClick(0);
        else
            f.sender->cxBtnEdEmailPropertiesButtonClick(0, QStringLiteral("bob@example.com"));
        const QStringList shown = f.messageTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith("The e-mail program could not be started: "), qPrintable(shown.first()));
        QVERIFY(shown.first().endsWith("Nothing was sent."));
        QVERIFY(f.hooks.logs.isEmpty());
        QVERIFY(f.pauses.isEmpty());
    }

    void aLetterMenuClosedWithoutChoiceSendsNothing()
    {
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        Settings.EmailSenderSetting = QStringLiteral("ZQX");
        // A null action is what a menu closed without a choice returns.
        f.sender->popupLetters = [](QMenu &) { return nullptr; };
        f.sender->cxBtnEdEmailPropertiesButtonClick(1, QStringLiteral("bob@example.com"));
        QVERIFY(f.started.isEmpty());
        QVERIFY(f.hooks.logs.isEmpty());
    }

    void lettersAndWhatTheyAskFirst_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("amount");         // typed into the amount box
        QTest::addColumn<int>("outcome");            // AccountEmail::LetterOutcome
        QTest::addColumn<QString>("message");        // shown, or empty
        QTest::addColumn<QString>("amountText");     // given to the letter
        QTest::addColumn<QStringList>("policies");   // given to the letter
        const QStringList policy{"Policy PX-1: 2019 Ford VIN 1FT"};
        // Tags 3 and 5 ask for an amount, which is trimmed and gets a leading $ unless it already
        // has one; a blank amount stops the letter, with a message for tag 3 but silently for 5.
        // Tag 7 needs no amount but still asks for policies.
        QTest::newRow("specific policies with amount") << 3 << " 450.24 " << int(AccountEmail::LetterOutcome::Written)
                                                       << "" << "$450.24" << policy;
        QTest::newRow("amount keeps its dollar") << 5 << "$12" << int(AccountEmail::LetterOutcome::Written) << ""
                                                 << "$12" << policy;
        QTest::newRow("no amount: told") << 3 << "  " << int(AccountEmail::LetterOutcome::Stopped)
                                         << "Amount due missing." << "" << QStringList{};
        QTest::newRow("no amount: silent") << 5 << "" << int(AccountEmail::LetterOutcome::Stopped) << "" << ""
                                           << QStringList{};
        QTest::newRow("cancel request") << 7 << "" << int(AccountEmail::LetterOutcome::Written) << "" << ""
                                        << policy;
        // Tags 16 and 19 stop when the account has no autos or no fire policies, and tag 17 has no
        // letter at all.
        QTest::newRow("auto letter without autos") << 16 << "" << int(AccountEmail::LetterOutcome::Stopped)
                                                   << "No autos." << "" << QStringList{};
        QTest::newRow("fire letter without fire policies") << 19 << "" << int(AccountEmail::LetterOutcome::Stopped)
                                                           << "No Fire policies." << "" << QStringList{};
        QTest::newRow("no letter for the item") << 17 << "" << int(AccountEmail::LetterOutcome::NoLetter) << ""
                                                << "" << QStringList{};
    }
    void lettersAndWhatTheyAskFirst()
    {
        QFETCH(int, tag);
        QFETCH(QString, amount);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, amountText);
        QFETCH(QStringList, policies);
        EmailFixture f;
        QVERIFY(f.ok && f.dm);
        // Account 4 gets an active policy with one auto and an inactive one; the offered item is
        // built from the policy number, the car's year and make, and the VIN.
        QVERIFY(f.db.exec("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (500, 4, 'A', 'PX-1')"));
        QVERIFY(f.db.exec("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VIN, CARYEAR, VEHMAKE) "
                          "VALUES (501, 500, '1FT', 2019, 'Ford')"));
        QVERIFY(f.db.exec("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (502, 4, 'I', 'PX-2')"));
        f.dm->qPolSum->refresh();
        // Tag 16 needs an account without autos: Alice Harper's.
        if (tag == 16)
            QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1));
        zqx::test::RecordingPromptService prompts;
        zqx::test::ScopedPromptService scopedPrompts(&prompts);
        // The choice prompt answers OK with the first item ticked, so the single active policy is
        // chosen.
        prompts.choiceAnswer.result = mrOk;
        prompts.choiceAnswer.ticked = {0};
        f.typedAmount = amount;

        QCOMPARE(int(f.sender->CreateBodyOfEmailMessage(tag)), outcome);
        QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // Only tags 3, 5 and 7 ask for policies, and each asks once.
        if (tag == 3 || tag == 5 || tag == 7) {
            QCOMPARE(prompts.choices.size(), 1);
            // Only the active policy is offered.
            QCOMPARE(prompts.choices.first().items.size(), 1);
            QVERIFY(prompts.choices.first().items.first().startsWith("Policy PX-1: "));
        }
        // A written letter passes the formatted amount and the chosen policies to the composer;
        // stopped and no-letter outcomes compose nothing.
        if (outcome == int(AccountEmail::LetterOutcome::Written)) {
            QCOMPARE(f.letters.letters.size(), 1);
            QCOMPARE(f.letters.letters.first().second.amountText, amountText);
            QCOMPARE(f.letters.letters.first().second.policies.size(), policies.size());
        } else {
            QVERIFY(f.letters.letters.isEmpty());
        }
    }

    void theMemberGridsButton_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("senderSetting");
        QTest::addColumn<int>("mapiResult");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("logged");
        // A blank address is refused with a message, surrounding blanks are trimmed before
        // sending, and a mail-client failure shows the launch error and logs nothing.
        QTest::newRow("no address") << "   " << "ZQX" << 0 << "No e-mail address." << false;
        QTest::newRow("outside program") << " sam@example.com " << "ZQX" << 0 << "" << true;
        QTest::newRow("mail client") << "sam@example.com" << "Default" << 0 << "" << true;
        QTest::newRow("mail client fails") << "sam@example.com" << "Default" << int(MAPI_NO_MAIL_SYSTEM)
                                           << "An error occured while trying to launch your email program." << false;
    }
    void theMemberGridsButton()
    {
        QFETCH(QString, address);
        QFETCH(QString, senderSetting);
        QFETCH(int, mapiResult);
        QFETCH(QString, message);
        QFETCH(bool, logged);
        EmailFixture f(true);
        QVERIFY(f.ok && f.screen);
        // Row 12 is the fixture's member on account 4; the refresh makes the grid show the new
        // address.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE FAMILYMEMBERS SET EMAIL = '%1' WHERE PK_ID = 12").arg(address)));
        f.dm->qMembers->refresh();
        Settings.EmailSenderSetting = senderSetting;
        f.mapiResult = mapiResult;
        // The screen is shown and exposed so the view has real geometry for the click position.
        f.screen->resize(1000, 700);
        f.screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));

        // A click on the button of the member's "Email" cell.
        MembersTab *members = f.screen->membersTab();
        QTableView *view = members->view();
        // The Email column is found by its header title rather than by a fixed index.
        int column = -1;
        for (int c = 0; c < members->model()->columnCount(); ++c)
            if (members->model()->headerData(c, Qt::Horizontal).toString() == "Email")
                column = c;
        QVERIFY(column >= 0);
        // The column's delegate must be the member e-mail button, or the click would not reach the
        // sender.
        QVERIFY(qobject_cast<MemberEmailButton *>(view->itemDelegateForColumn(column)));
        // Page index 1 holds the members grid; making it current lets the view become visible.
        f.screen->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
        view->scrollTo(members->model()->index(0, column));
        QTRY_VERIFY(view->isVisible());
        const QRect cell = view->visualRect(members->model()->index(0, column));
        QVERIFY(cell.isValid());
        // The click lands at the centre of the button's area within the cell, as a user's click
        // would.
        const QPoint at = MemberEmailButton::buttonRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);

        QCOMPARE(f.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(f.hooks.logs.size(), logged ? 1 : 0);
        if (logged) {
            QCOMPARE(f.hooks.logs.first().member, QString("Sam Smith"));
            QCOMPARE(f.hooks.logs.first().event, QString("Email sent"));
        }
        // The mail client is used only for Default with a non-blank address, and its subject is
        // capitalised differently from the outside program's.
        if (senderSetting == "Default" && !address.trimmed().isEmpty()) {
            QCOMPARE(f.mapi.size(), 1);
            QCOMPARE(f.mapi.first().subject, QString("About your Insurance"));
            QCOMPARE(f.mapi.first().address, QString("sam@example.com"));
            QCOMPARE(f.mapi.first().name, QString("Sam Smith"));
            if (mapiResult != 0)
                QCOMPARE(f.messages.requests().first().title, QString("Can't send."));
        } else if (logged) {
            QCOMPARE(f.started.size(), 1);
            QCOMPARE(f.started.first().arguments,
                     (QStringList{"4", "sam@example.com", "About your insurance", " "}));
        } else {
            // A blank address reaches neither sender.
            QVERIFY(f.started.isEmpty() && f.mapi.isEmpty());
        }
    }
};

ZQX_TEST_CLASS(TestAccountEmail)
#include "tst_accountemail.moc"
