/*
 * Tests that AcordFormsLauncher starts a program named ZQXAcord from the program directory, passes
 * it the request as separate arguments, and reports failures through the message service. A
 * RecordingMessageService, installed by a ScopedMessageService guard, captures every message the
 * launcher asks to show. Each test points paths::setProgramDir at a temporary directory and clears
 * it again at the end.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "forms/AcordFormsLauncher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;

class TestAcordLauncher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The forms program gets the account and policy as separate arguments,
    // quotes and blanks included.
    void startsTheFormsProgramOnTheAccount()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        QFile script(dir.filePath(QStringLiteral("ZQXAcord")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes the arguments to a .tmp file and then renames it, so the polled file
        // appears only once it is complete; each argument is followed by '|', which keeps blanks
        // and quotes visible.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" + out.toUtf8() + ".tmp\"\nmv \""
                     + out.toUtf8() + ".tmp\" \"" + out.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        paths::setProgramDir(dir.path());
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);

        InsuranceFormsRequest request;
        request.accountKey = QStringLiteral("12");
        request.policyKey = QStringLiteral("101");
        request.policyTable = QStringLiteral("DETA");
        request.userCode = QStringLiteral("ABC");
        request.lenderKey = QStringLiteral("7");
        // The apostrophe and the blank in the alias check that the argument reaches the program as
        // one piece.
        request.alias = QStringLiteral("/data/it's here.fdb");
        AcordFormsLauncher launcher;
        QCOMPARE(launcher.openAcordForms(request), ServiceResult::Done);
        // The program may still be running when openAcordForms returns, so the file is polled for
        // up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile result(out);
        QVERIFY(result.open(QIODevice::ReadOnly));
        // Expected argument order: account, policy, a single blank, policy table, user code,
        // ZQX3.INI, lender, alias.
        QCOMPARE(QString::fromUtf8(result.readAll()),
                 QStringLiteral("12|101| |DETA|ABC|ZQX3.INI|7|/data/it's here.fdb|"));
        QVERIFY(messages.requests().isEmpty());

        // Without an account there is nothing to open.
        QCOMPARE(launcher.openAcordForms({}), ServiceResult::Cancelled);
        // An empty request is refused with exactly one message, and the program is not started.
        QCOMPARE(messages.requests().size(), 1);
        // Clearing the directory keeps later tests from picking up this temporary one.
        paths::setProgramDir({});
    }

    void missingProgramIsReported()
    {
        // The directory is empty and holds no ZQXAcord, so starting the program fails.
        QTemporaryDir dir;
        paths::setProgramDir(dir.path());
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        InsuranceFormsRequest request;
        request.accountKey = QStringLiteral("12");
        QCOMPARE(AcordFormsLauncher().openAcordForms(request), ServiceResult::Cancelled);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().text, QStringLiteral("The ACORD forms program could not be started."));
        paths::setProgramDir({});
    }
};

ZQX_TEST_CLASS(TestAcordLauncher)
#include "tst_acordlauncher.moc"
