#pragma once
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "core/DataModule.h"
#include "core/PolicyHelperUi.h"
#include "core/SchemaUpgrader.h"
#include "core/SessionState.h"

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
        dm = std::make_unique<TDM>(db.connectionName());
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
    std::unique_ptr<TDM> dm;
    QString failure;
};

} // namespace zqx::test
