/*
 * Builds a test database for the account searches from a fixed list of insert statements, with an
 * installation settings file of its own so that scrambled identity numbers can be written.
 * ScramblerSettings points the settings variable at a temporary file for as long as it lives.
 * AccountsFixture holds one as its first member, then the database, a recording message service
 * routed in through a scoped one, and a data module opened on account 4. The flag ok turns false
 * when writing a number fails.
 */
#pragma once
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/db/InstallSettings.h"
#include "core/app/Symcript.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

// A small agency for the account searches: five accounts (one deleted), a
// few members, an auto and a commercial policy with vehicles, a premium
// finance account. Identity numbers are stored scrambled, as typed.
namespace zqx::test {

// Account 5 is the deleted one (status 'D') and owns the deleted policy PA-DEAD and member 14.
// Member 12's email differs from account 3's only in letter case, and the doubled quote in the DBA
// stores Jane's Bakery.
inline const QStringList AccountsFixtureRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE, AGENCYID) "
                   "VALUES (1, 'A', 'Harper', 'Alice', '5551234567', 'X1')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, ENTITYNAME, AGENCYID, PREMATIC, "
                   "OTHERPHONE) VALUES (2, 'A', 'Harris', 'John', 'ABC Roofing', 'AB12', 'MP-77', '5550001111')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, HH_EMAIL) "
                   "VALUES (3, 'I', 'Harrison', 'Jane', 'shared@example.com')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (4, 'P', 'O`Neil', 'Bob')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, HH_EMAIL) "
                   "VALUES (5, 'D', 'Deleted', 'Dan', 'gone@example.com')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE) "
                   "VALUES (11, 1, 'Alice', 'Harper', '5551234567')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, EMAIL, WORKPHONE) "
                   "VALUES (12, 4, 'Sam', 'Smith', 'Shared@Example.com', '5557654321')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, EMAIL) "
                   "VALUES (13, 2, 'Kate', 'Smithers', 'kate@example.com')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (14, 5, 'Dan', 'Deleted')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (100, 2, 'A', 'PA-100')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (101, 5, 'D', 'PA-DEAD')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VIN) VALUES (110, 100, '1HGCM82633A004352')"),
    QStringLiteral("INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, DBA) VALUES (200, 3, 'A', 'CP-9', 'Jane''s Bakery')"),
    QStringLiteral("INSERT INTO DETC_VEH (PK_ID, FK_ID, VIN) VALUES (210, 200, 'JT2BF22K1W0123456')"),
    QStringLiteral("INSERT INTO PREMFINANCE (PK_ID, FK_ID, ACCOUNTNUM) VALUES (300, 4, 'PF-5555')"),
};

// The scrambler reads its fixed byte from the installation settings; the
// fixture gives it one of its own.
class ScramblerSettings
{
public:
    ScramblerSettings()
    {
        const QString path = m_dir.path() + QStringLiteral("/install.ini");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Scrambler]\nFixedByte=0xDA\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("ZQX_INSTALL_SETTINGS", QFile::encodeName(path));
        // Called after each change of the variable, here and again in the destructor.
        InstallSettings::forgetCurrent();
    }
    ~ScramblerSettings()
    {
        qunsetenv("ZQX_INSTALL_SETTINGS");
        InstallSettings::forgetCurrent();
    }

private:
    // The directory is removed when this member is destroyed, and the settings file goes with it.
    QTemporaryDir m_dir;
};

struct AccountsFixture
{
    AccountsFixture()
        : db(TestDatabase::BaseSchema{}, AccountsFixtureRows)
        , scoped(&messages)
    {
        // When the database failed to open, no numbers are written and dm stays null.
        if (!db.isOpen())
            return;
        // Member 11 typed the number with dashes, member 12 without.
        setSsn(11, ScrambleText(QStringLiteral("123-45-6789")));
        setSsn(12, ScrambleText(QStringLiteral("987654321")));
        dm = std::make_unique<DataModule>(db.connectionName());
        dm->qHousehold->open();
        // Account 4 (Bob O`Neil, pending) becomes current. Its member Sam Smith holds the number
        // typed without dashes, and it owns premium finance account PF-5555.
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 4);
    }
    void setSsn(int member, const QString &stored)
    {
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("UPDATE FAMILYMEMBERS SET SSN = ? WHERE PK_ID = ?"));
        q.addBindValue(stored);
        q.addBindValue(member);
        if (!q.exec())
            ok = false;
    }
    // Dereferences dm, so it is only valid after the database opened.
    qint64 currentKey() const { return dm->qHousehold->field(QStringLiteral("PK_ID")).asInteger(); }

    // Declared first, so the settings exist before the constructor body scrambles numbers, and
    // they outlive the database and data module, which are destroyed before it.
    ScramblerSettings scrambler;
    TestDatabase db;
    RecordingMessageService messages;
    // Declared after messages, so it receives the address of a service that is already
    // constructed.
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
    bool ok = true;
};

} // namespace zqx::test
