/*
 * Sets up each correspondence test with a database seeded from the rows below, a per-test user
 * data folder, recording message and prompt services, and scripted letter prompts. The constructor
 * writes the "Word Processor" and "Letter Style" run-time options, installs the scripted prompts
 * as the letters' prompts and resets session and task globals. The destructor uninstalls those
 * prompts. context() loads a LetterContext for an account key from the same database, with a fixed
 * agent and a default date, and fileBytes reads what a letter wrote to disk.
 */
#pragma once
#include "RecordingMessageService.h"
#include "RecordingPromptService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "correspondence/LetterAccount.h"
#include "correspondence/LetterLibrary.h"
#include "correspondence/LetterPrompts.h"

#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"

#include <QFile>
#include <QList>
#include <QStringList>

// A small agency for the letters: Ann Lee (key 1) with an auto and two fire
// policies, one of them incomplete, and a lender; Bo "Tiny" Diaz (key 2) with
// a quote in his name, a business and a renters policy without dwelling
// amounts.
namespace zqx::test {

// The escaped quotes put a double quote inside Bo's first name, LIABILITY 'lots' on policy 21 is
// not a number, and policy 20's LENDER1_ID points at lienholder row 50.
inline const QStringList CorrespondenceRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, MIDDLENAME, LASTNAME, SALUTATION, ADDRESS1, "
                   "ADDRESS2, CITY, STATE, ZIP, PHONE, SAUTOA) VALUES (1, 'A', 'Ann', 'B', 'Lee', 'Dear Ann', "
                   "'12 Elm St', '', 'Tulsa', 'OK', '74101', '9185550100', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, CITY, "
                   "STATE, ZIP) VALUES (2, 'A', 'Bo \"Tiny\"', 'Diaz', 'Diaz, Inc.', '1 Main', 'Suite 2', 'Austin', "
                   "'TX', '73301')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-1')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, CARYEAR, VEHMAKE, VEHMODEL, VIN, STATUS) "
                   "VALUES (11, 10, '2020', 'Ford', 'Focus', 'VIN123', 'A')"),
    QStringLiteral("INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3) "
                   "VALUES (50, 'First Bank', 'PO Box 9', '', 'Tulsa, OK  74102')"),
    QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, POLTYPE, DWELLAMT, SEPSTRUC, PERSPROP, LIABILITY, "
                   "ADDRESS1, CITY, STATE, ZIP, LENDER1_ID, LENDER1_NAME, LENDER1_LOAN_NUMBER) VALUES (20, 1, 'A', "
                   "'HO-7', 'HOMEOWNERS', '250000', '25000', '125000', '300000', '12 Elm St', 'Tulsa', 'OK', '74101', "
                   "50, 'First Bank', 'L-99')"),
    QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, POLTYPE, DWELLAMT, SEPSTRUC, PERSPROP, LIABILITY, "
                   "ADDRESS1) VALUES (21, 1, 'I', 'HO-8', 'HOMEOWNERS', '', '10000', '', 'lots', '9 Oak Rd')"),
    QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, POLTYPE, DWELLAMT, SEPSTRUC, PERSPROP, LIABILITY, "
                   "ADDRESS1) VALUES (22, 2, 'A', 'RN-2', 'RENTERS', '', '', '5000', '100000', '1 Main')"),
};

// The letters' questions answered from a script, in order.
struct ScriptedLetterPrompts : correspondence::LetterPrompts
{
    // Answers are taken front first; once the list is empty inputBox returns false, as if the user
    // cancelled.
    QList<QString> inputs;         // next answers; none left: cancelled
    QStringList captions;          // the input boxes asked
    QList<correspondence::LapseAlertAnswer> lapseAnswers;
    QList<correspondence::LapseAlertRequest> lapseRequests;
    int beeps = 0;

    bool inputBox(const QString &caption, const QString &, QString &value) override
    {
        // The caption is recorded even on a cancel, so a test can see which question the script
        // ran out at.
        captions << caption;
        if (inputs.isEmpty())
            return false;
        value = inputs.takeFirst();
        return true;
    }
    correspondence::LapseAlertAnswer lapseAlert(const correspondence::LapseAlertRequest &request) override
    {
        lapseRequests << request;
        // With nothing queued a default-constructed answer is returned, while the request is still
        // recorded.
        return lapseAnswers.isEmpty() ? correspondence::LapseAlertAnswer{} : lapseAnswers.takeFirst();
    }
    void beep() override { ++beeps; }
};

struct CorrespondenceFixture
{
    // Members are built top to bottom and destroyed in reverse, so each scoped service is restored
    // before the recording service it points at is destroyed.
    TestDatabase db{TestDatabase::BaseSchema{}, CorrespondenceRows};
    ScopedUserDataDir dataDir;
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{&messages};
    RecordingPromptService choices;
    ScopedPromptService scopedChoices{&choices};
    ScriptedLetterPrompts prompts;

    CorrespondenceFixture()
    {
        // Every test starts from these two option values; a test wanting another word processor or
        // style overwrites them after construction.
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("Word Processor"), QStringLiteral("ZQXWP"),
                        rdString);
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("Letter Style"),
                        QStringLiteral("letterhead"), rdString);
        // The installed pointer refers to this fixture's own member, which is why the destructor
        // must clear it before `prompts` goes away.
        correspondence::setLetterPrompts(&prompts);
        ResetSessionState();
        ResetTaskGlobals();
    }
    ~CorrespondenceFixture() { correspondence::setLetterPrompts(nullptr); }

    // The default agency state "OK" matches Ann Lee's state, and the account is read from this
    // fixture's database by key.
    correspondence::LetterContext context(qint64 key, const QString &agencyState = QStringLiteral("OK"),
                                          const QDate &today = QDate(2026, 3, 10))
    {
        correspondence::LetterContext c;
        c.connectionName = db.connectionName();
        c.account = correspondence::loadLetterAccount(db.connectionName(), key);
        c.agent.State = agencyState;
        c.agent.FullName = QStringLiteral("Pat Agent");
        c.agent.Agency = QStringLiteral("Agent Insurance");
        c.agent.Street = QStringLiteral("5 Main St");
        c.agent.Mailing = QStringLiteral("5 Main St");
        c.agent.CSZ = QStringLiteral("Tulsa, OK  74103");
        c.today = today;
        return c;
    }

    // A missing file gives empty bytes, so tests compare against empty instead of failing on open.
    QByteArray fileBytes(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace zqx::test
