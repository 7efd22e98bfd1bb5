#pragma once
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "core/data/DataModule.h"
#include "policies/PolicyHelperUi.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"

#include <QStringList>

#include <memory>

namespace zqx::test {

// A database with the installer's schema (and, when asked, the upgrade
// steps), a data module over it installed as DM, and a recording message
// service; everything is undone when it goes.
struct PolicyFixture
{
    explicit PolicyFixture(const QStringList &rows = {}, bool upgraded = false)
        : db(TestDatabase::BaseSchema{})
        , scoped(&messages)
    {
        if (upgraded) {
            QSqlDatabase conn = db.database();
            ModifyDatabaseIfNeeded(conn);
            messages.clear();
        }
        for (const QString &row : rows)
            if (!db.exec(row))
                failure += db.lastError() + QLatin1Char('\n');
        dm = std::make_unique<DataModule>(db.connectionName());
        DM = dm.get();
    }
    ~PolicyFixture()
    {
        DM = nullptr;
        dm.reset();
        setPolicyHelperUi(nullptr);
        ResetSessionState();
    }
    bool ok() const { return db.isOpen() && failure.isEmpty(); }
    QString error() const { return db.lastError() + failure; }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
    QString failure;
};

} // namespace zqx::test
