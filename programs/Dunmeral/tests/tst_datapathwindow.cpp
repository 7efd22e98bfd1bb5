/*
 * Drives DataPathWindow through its named child widgets, as a user would, and checks what reaches
 * the stored connection settings and the message service. Each test starts with the user settings
 * file removed. Messages are caught by a recording service installed for the test's scope, so
 * their count and kind can be checked after each click. The creation test waits on the
 * creationFinished signal, because the database is made on a worker thread.
 */
#include "DataPathWindow.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/db/DatabaseCreator.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

class TestDataPathWindow : public QObject
{
    Q_OBJECT

    template<typename T>
    static T *child(DataPathWindow &w, const char *name)
    {
        // Looks a child up by object name and type; it gives null when none matches.
        return w.findChild<T *>(QLatin1String(name));
    }

private Q_SLOTS:
    // QtTest calls init before every test function, so settings stored by one test never reach the
    // next.
    void init() { QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User)); }

    // A row with an empty host stores nothing, and the window must then show the test data
    // folder's path followed by ZQX3.FDB; the host "embedded" must select the embedded choice even
    // though it is written as a server location.
    void showsTheStoredSettings_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("shownAlias");
        QTest::newRow("nothing stored") << "" << "" << "" << false << "<default>";
        QTest::newRow("embedded") << "embedded" << "3050" << "/data/a.fdb" << false << "/data/a.fdb";
        QTest::newRow("server") << "fbhost" << "3051" << "/srv/zqx.fdb" << true << "/srv/zqx.fdb";
    }
    void showsTheStoredSettings()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, alias);
        QFETCH(bool, server);
        QFETCH(QString, shownAlias);
        // The window's default file is built from this folder, which is why the expected alias
        // uses data.path().
        zqx::test::ScopedUserDataDir data;
        if (!host.isEmpty())
            DatabaseCreator::writeConnectionSettings(DatabaseLocation::server(host, port, alias));
        DataPathWindow w;
        QCOMPARE(child<QRadioButton>(w, "rbServer")->isChecked(), server);
        QCOMPARE(child<QRadioButton>(w, "rbEmbedded")->isChecked(), !server);
        // "<default>" is only a marker for the expected value; it is never typed into the window.
        QCOMPARE(child<QLineEdit>(w, "edtAlias")->text(),
                 shownAlias == "<default>" ? data.path() + "ZQX3.FDB" : shownAlias);
        // The host field and the browse button are enabled opposite each other, following the
        // chosen kind.
        QCOMPARE(child<QLineEdit>(w, "edtHost")->isEnabled(), server);
        QCOMPARE(child<QPushButton>(w, "btnBrowse")->isEnabled(), !server);
        if (server) {
            QCOMPARE(child<QLineEdit>(w, "edtHost")->text(), host);
            QCOMPARE(child<QSpinBox>(w, "edtPort")->value(), port.toInt());
        }
    }

    void saveSettingsWritesWhatTheWindowShows()
    {
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        DataPathWindow w;
        child<QRadioButton>(w, "rbServer")->setChecked(true);
        child<QLineEdit>(w, "edtHost")->setText("agency-server");
        child<QSpinBox>(w, "edtPort")->setValue(3052);
        child<QLineEdit>(w, "edtAlias")->setText("/srv/zqx/ZQX3.FDB");
        QTest::mouseClick(child<QPushButton>(w, "btnSave"), Qt::LeftButton);
        const DatabaseLocation stored = DatabaseCreator::storedConnectionSettings();
        QCOMPARE(stored.host, QStringLiteral("agency-server"));
        QCOMPARE(stored.port, QStringLiteral("3052"));
        QCOMPARE(stored.path, QStringLiteral("/srv/zqx/ZQX3.FDB"));
        // A successful save shows exactly one information message.
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().constFirst().kind, int(mtInformation));

        // An empty path is not saved; the reason is shown.
        child<QLineEdit>(w, "edtAlias")->clear();
        QTest::mouseClick(child<QPushButton>(w, "btnSave"), Qt::LeftButton);
        // The empty path adds one error message and leaves the earlier stored path in place.
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests().constLast().kind, int(mtError));
        QCOMPARE(DatabaseCreator::storedConnectionSettings().path, QStringLiteral("/srv/zqx/ZQX3.FDB"));
    }

    void createDatabaseRunsAndReports()
    {
        test::RecordingMessageService messages;
        test::ScopedMessageService scoped(&messages);
        QTemporaryDir dir;
        const QString file = dir.filePath("ZQX3.FDB");
        DataPathWindow w;
        // The window is shown because a child widget only counts as visible inside a shown window;
        // without this the progress-bar check would fail.
        w.show();
        child<QRadioButton>(w, "rbEmbedded")->setChecked(true);
        child<QLineEdit>(w, "edtAlias")->setText(file);
        QSignalSpy finished(&w, &DataPathWindow::creationFinished);
        QTest::mouseClick(child<QPushButton>(w, "btnCreate"), Qt::LeftButton);
        // These checks run right after the click, while the worker is still busy.
        QVERIFY(w.isCreating());
        QVERIFY(child<QProgressBar>(w, "pbProgress")->isVisible());
        QVERIFY(!child<QPushButton>(w, "btnClose")->isEnabled());
        // close() returns false because closeEvent refuses it while a creation runs.
        QVERIFY(!w.close()); // refused while the database is made
        // Waits up to 300000 ms, five minutes, for the creation to end.
        QVERIFY(finished.wait(300000));
        // The first argument of the first emission, the ok flag.
        QCOMPARE(finished.constFirst().constFirst().toBool(), true);
        QVERIFY(!child<QProgressBar>(w, "pbProgress")->isVisible());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().constFirst().kind, int(mtInformation));
        // A successful creation also points the stored settings at the new file.
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(DatabaseCreator::storedConnectionSettings().path, file);

        // The same file again: refused, with the reason shown.
        finished.clear();
        // The second click uses the same file.
        QTest::mouseClick(child<QPushButton>(w, "btnCreate"), Qt::LeftButton);
        QVERIFY(finished.wait(300000));
        QCOMPARE(finished.constFirst().constFirst().toBool(), false);
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests().constLast().kind, int(mtError));
        QVERIFY(messages.requests().constLast().text.contains("already exists"));
    }
};

ZQX_TEST_CLASS(TestDataPathWindow)
#include "tst_datapathwindow.moc"
