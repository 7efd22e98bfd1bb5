/*
 * Checks the ACORD form update window against a test database: one test merges a two-row form list
 * into it, and the other runs without a database host. Each test sets up a user data folder,
 * registry values and a temporary program folder with an XFDL subfolder and ACORDFormList.txt. It
 * then routes message boxes to m_messages, so the test can read what the user would have been
 * shown.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "forms/ui/FormsUpdateWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// True only when the file opened and every byte of content was written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

class TestFormsUpdateWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before each test slot, so each test counts only its own messages.
    void init() { m_messages.clear(); }

    void mergesAndListsTheForms()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY(db.isOpen());
        test::ScopedUserDataDir data;
        QVERIFY(test::writeInstallSettings("a", "p"));
        SetRegistryData(rrUser, "Data Connection", "Host", QStringLiteral("EMBEDDED"), rdString);
        // This file does not exist, so the merge can only succeed through the path passed to the
        // window.
        SetRegistryData(rrUser, "Data Connection", "Alias", QStringLiteral("/nonexistent/other.fdb"), rdString);
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkpath("XFDL"));
        // Only form 24 gets an XFDL file, which is why the first listed row expects Yes in column
        // 2 and the second expects No.
        QVERIFY(writeFile(program.filePath("XFDL/24.xfdl"), "<XFDL/>"));
        QVERIFY(writeFile(program.filePath("ACORDFormList.txt"), "0024\t24\tProperty\t\n0025\t25\tLiability\t\n"));
        test::ScopedMessageService scoped(&m_messages);
        // The alias comes from the second argument, not from the settings.
        FormsUpdateWindow window(program.path() + "/", {"ZQXAcord", db.filePath()});
        QCOMPARE(window.windowTitle(), QStringLiteral("ACORD Form Update"));
        QVERIFY(window.DoUpdate());
        // One row is expected for each line of the list file.
        QCOMPARE(window.lvForms->topLevelItemCount(), 2);
        QCOMPARE(window.lvForms->topLevelItem(0)->text(2), QStringLiteral("Yes"));
        QCOMPARE(window.lvForms->topLevelItem(1)->text(2), QStringLiteral("No"));
        QCOMPARE(window.pnlTop->text(), QStringLiteral("ACORD forms have been updated. Exit anytime you wish."));
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("2 new forms were added. "));
        QCOMPARE(shown.at(0).caption, QStringLiteral("FYI"));
        // A successful merge removes the list file; the failure test checks that it stays.
        QVERIFY(!QFile::exists(program.filePath("ACORDFormList.txt")));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM ACORD_FORM_LIST").toInt(), 2);
    }

    // Without a host the update does not start and the list file stays.
    void connectionFailureChangesNothing()
    {
        test::ScopedUserDataDir data;
        // An empty host is what makes the connection fail before any update.
        SetRegistryData(rrUser, "Data Connection", "Host", QString(), rdString);
        QTemporaryDir program;
        QVERIFY(QDir(program.path()).mkpath("XFDL"));
        QVERIFY(writeFile(program.filePath("ACORDFormList.txt"), "0024\t24\tProperty\t\n"));
        test::ScopedMessageService scoped(&m_messages);
        FormsUpdateWindow window(program.path() + "/", {});
        QVERIFY(!window.DoUpdate());
        QVERIFY(window.connectFailed());
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.at(0).text.startsWith(QStringLiteral("*** ZQX version 3 has not been setup properly")));
        QCOMPARE(shown.at(0).caption, QStringLiteral("Error"));
        QCOMPARE(window.lvForms->topLevelItemCount(), 0);
        QVERIFY(QFile::exists(program.filePath("ACORDFormList.txt")));
    }

private:
    test::RecordingMessageService m_messages;
};

ZQX_TEST_CLASS(TestFormsUpdateWindow)
#include "tst_formsupdatewindow.moc"
