/*
 * Checks ReportDataModule, which owns a named connection (IBCconnect_Reports) and the TEMPLATES
 * query qRPT1, and connects only when connectReports is called. The file it opens comes from
 * reportDatabasePath. That is the "Report Database" value under "Data Connection" in the user
 * settings, or ZQX3REPT.FDB in the user data folder when that value is absent. Each test gives the
 * module its own connection name, so the two do not clash in Qt's connection registry.
 */
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/db/DatabaseConnection.h"
#include "core/app/Registry.h"
#include "core/data/ReportDataModule.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::TestDatabase;

class TestReportDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole class when TestDatabase finds no database engine. The throwaway connection
    // is removed at once, so no test inherits it.
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("rpt_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("rpt_engine_setup"));
    }
    // Deletes the user settings after each test, so the "Report Database" value written by one
    // test cannot redirect the next.
    void cleanup() { QFile::remove(SettingsStore::filePath(SettingsRoot::User)); }

    // Nothing connects at start-up, and a missing template database is no error then.
    void createdClosedWithoutATemplateDatabase()
    {
        zqx::test::ScopedUserDataDir data;
        // A fresh data folder holds no ZQX3REPT.FDB. Construction still succeeds, with the
        // connection closed and the query inactive, and only connectReports fails, filling in an
        // error text.
        ReportDataModule rpt(QStringLiteral("rpt_closed"));
        QVERIFY(!QSqlDatabase::database(rpt.IBCconnect_Reports, false).isOpen());
        QCOMPARE(rpt.qRPT1->sql(), QStringLiteral("SELECT * FROM TEMPLATES"));
        QVERIFY(!rpt.qRPT1->isActive());
        QCOMPARE(ReportDataModule::reportDatabasePath(), data.path() + "ZQX3REPT.FDB");
        QString error;
        QVERIFY(!rpt.connectReports(&error));
        QVERIFY(!error.isEmpty());
    }

    void readsTheTemplatesOfTheConfiguredDatabase()
    {
        TestDatabase db{{"CREATE TABLE TEMPLATES (NAME VARCHAR(40) NOT NULL PRIMARY KEY, TEMPLATE BLOB SUB_TYPE 0)"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        {
            QSqlQuery q(db.database());
            QVERIFY(q.prepare("INSERT INTO TEMPLATES (NAME, TEMPLATE) VALUES ('Labels 30', :T)"));
            // The explicit length of 10 keeps the two leading control bytes plus "template" as
            // binary data.
            q.bindValue(":T", QByteArray("\x01\x02template", 10));
            QVERIFY(q.exec());
        }
        // reportDatabasePath reads the setting each time it is called, so writing it here is
        // enough to point the module at the test file.
        SetRegistryData(rrUser, "Data Connection", "Report Database", db.filePath(), rdString);
        QCOMPARE(ReportDataModule::reportDatabasePath(), db.filePath());

        ReportDataModule rpt(QStringLiteral("rpt_open"));
        QString error;
        QVERIFY2(rpt.connectReports(&error), qPrintable(error));
        // connectReports opens only the connection; the query still has to be opened.
        rpt.qRPT1->open();
        QCOMPARE(rpt.qRPT1->recordCount(), 1);
        QCOMPARE(rpt.qRPT1->field("NAME").asString(), QStringLiteral("Labels 30"));
        QCOMPARE(rpt.qRPT1->field("TEMPLATE").value().toByteArray(), QByteArray("\x01\x02template", 10));
        rpt.disconnectReports();
        QVERIFY(!QSqlDatabase::database(rpt.IBCconnect_Reports, false).isOpen());
    }
};

ZQX_TEST_CLASS(TestReportDataModule)
#include "tst_reportdatamodule.moc"
