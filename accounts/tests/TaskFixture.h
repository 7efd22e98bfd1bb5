#pragma once
#include "ActivityLogFixture.h"
#include "core/db/SchemaUpgrader.h"

// The small agency of the activity-log tests on a database brought up to
// date by the upgrade steps, which give PENDING its notice and history
// columns.
namespace zqx::test {

struct TaskFixture
{
    TaskFixture()
        : db(TestDatabase::BaseSchema{})
        , scoped(&messages)
    {
        ResetSessionState();
        ResetTaskGlobals();
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        if (!db.isOpen())
            return;
        {
            RecordingMessageService quiet;
            ScopedMessageService upgrading(&quiet);
            QSqlDatabase conn = db.database();
            ModifyDatabaseIfNeeded(conn);
        }
        // The fixture's own lists and users replace those the steps file.
        QStringList rows{QStringLiteral("DELETE FROM Z_LISTS"), QStringLiteral("DELETE FROM PRODUCERS")};
        rows << ActivityLogFixtureRows();
        for (const QString &row : rows)
            if (!db.exec(row))
                return;
        ready = true;
        grUser.ProducerCode = QStringLiteral("ABC");
        grUser.ProducerName = QStringLiteral("Ann Baker");
        dm = std::make_unique<DataModule>(db.connectionName());
        DM = dm.get();
        dm->qHousehold->open();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
    }
    ~TaskFixture()
    {
        if (DM == dm.get())
            DM = nullptr;
        ResetSessionState();
        ResetTaskGlobals();
    }
    QStringList titles() const
    {
        QStringList list;
        for (const MessageRequest &r : messages.requests())
            list << r.title;
        return list;
    }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
    bool ready = false;
};

} // namespace zqx::test
