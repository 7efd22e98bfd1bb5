/*
 * Tests InstallSettings::load, which reads an INI file of installation accounts and secrets and
 * creates the file when it is missing. The ZQX_INSTALL_SETTINGS environment variable points load
 * at a file inside a temporary folder. init removes that file and calls forgetCurrent, so each
 * test starts with no file and no cached settings. The tests cover a new file's owner-only mode,
 * its defaults and its generated passwords, stability across loads, keeping given values while
 * filling in missing ones, and refusing files that others may read or write or that hold invalid
 * values, leaving those files untouched. The stat and chmod helpers read and set the permission
 * bits.
 */
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/db/InstallSettings.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Returns the permission bits, including the setuid, setgid and sticky bits. It returns 0 when
// stat fails, so a missing file never equals 0600.
mode_t modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeWithMode(const QString &path, const QByteArray &content, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    file.close();
    // The mode is set after writing, so the process's file creation mask does not decide the final
    // bits.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestInstallSettings : public QObject
{
    Q_OBJECT
private:
    // One temporary folder serves the whole class; init clears the same file path before every
    // test.
    QTemporaryDir m_dir;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        m_path = m_dir.path() + QStringLiteral("/install.ini");
        QFile::remove(m_path);
        qputenv("ZQX_INSTALL_SETTINGS", QFile::encodeName(m_path));
        // The cached current settings are dropped so they are rebuilt from this test's file.
        zqx::InstallSettings::forgetCurrent();
    }
    void cleanup()
    {
        qunsetenv("ZQX_INSTALL_SETTINGS");
        zqx::InstallSettings::forgetCurrent();
    }

    void defaultFileLivesBesideTheUserSettings()
    {
        // With the variable unset, filePath falls back to its default location next to the user
        // settings file.
        qunsetenv("ZQX_INSTALL_SETTINGS");
        const QString userSettings = zqx::platform::SettingsStore::filePath(zqx::platform::SettingsRoot::User);
        QCOMPARE(zqx::InstallSettings::filePath(),
                 QFileInfo(userSettings).absolutePath() + QStringLiteral("/ZQX Installation.ini"));
        QVERIFY(zqx::InstallSettings::filePath().contains(QStringLiteral("/Morvane, Inc./")));
    }

    void newFileIsOwnerOnlyWithDefaultsAndGeneratedPasswords()
    {
        const zqx::InstallSettings s = zqx::InstallSettings::load();
        QCOMPARE(modeOf(m_path), mode_t(0600));
        QCOMPARE(s.adminUserName(), QStringLiteral("SYSDBA"));
        QCOMPARE(s.programUserName(), QStringLiteral("Z3URER"));
        QCOMPARE(int(s.scramblerFixedByte()), 0xDA);
        const QRegularExpression generated(QStringLiteral("^[A-Za-z0-9]{24}$"));
        QVERIFY(generated.match(s.adminPassword()).hasMatch());
        QVERIFY(generated.match(s.programPassword()).hasMatch());
        // The two generated passwords must differ, so they are not one value used twice.
        QVERIFY(s.adminPassword() != s.programPassword());
    }

    void passwordsAreGeneratedOnceAndStayStable()
    {
        const zqx::InstallSettings first = zqx::InstallSettings::load();
        const QByteArray written = contentOf(m_path);
        const zqx::InstallSettings again = zqx::InstallSettings::load();
        QCOMPARE(again.adminPassword(), first.adminPassword());
        QCOMPARE(again.programPassword(), first.programPassword());
        QCOMPARE(first.credentialKey().size(), 32);
        QCOMPARE(again.credentialKey(), first.credentialKey());
        QVERIFY(first.credentialKey() != QByteArray(32, '\0'));
        // The second load must leave the file byte for byte as the first load wrote it.
        QCOMPARE(contentOf(m_path), written);
        // current() must give the same settings that load produced from this file.
        QCOMPARE(zqx::InstallSettings::current().programPassword(), first.programPassword());
        QCOMPARE(modeOf(m_path), mode_t(0600));
    }

    void givenValuesAreKeptAndMissingOnesFilledIn()
    {
        // The program password is quoted because it contains a comma, and it is read back without
        // the quotes. FixedByte is given in hexadecimal.
        QVERIFY(writeWithMode(m_path,
                              "[Database]\nAdminPassword=masterkey\nProgramUser=OTHER\n"
                              "ProgramPassword=\"a,b c\"\n[Scrambler]\nFixedByte=0xA5\n",
                              0600));
        const zqx::InstallSettings s = zqx::InstallSettings::load();
        QCOMPARE(s.adminPassword(), QStringLiteral("masterkey"));
        QCOMPARE(s.programUserName(), QStringLiteral("OTHER"));
        QCOMPARE(s.programPassword(), QStringLiteral("a,b c"));
        QCOMPARE(int(s.scramblerFixedByte()), 0xA5);
        QCOMPARE(s.adminUserName(), QStringLiteral("SYSDBA"));
        QCOMPARE(s.credentialKey().size(), 32);
        QCOMPARE(modeOf(m_path), mode_t(0600));
        // The admin user name missing from the written file is filled in, and a later load reads
        // the same value.
        QCOMPARE(zqx::InstallSettings::load().adminUserName(), QStringLiteral("SYSDBA"));
    }

    void fileOthersMayReadIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("group may read") << 0640;
        QTest::newRow("others may read") << 0604;
        QTest::newRow("everyone may read") << 0644;
        // Group write permission is refused as well, not only read permission.
        QTest::newRow("group may write") << 0620;
    }
    void fileOthersMayReadIsRefused()
    {
        QFETCH(int, mode);
        const QByteArray content("[Database]\nAdminPassword=masterkey\n");
        QVERIFY(writeWithMode(m_path, content, mode_t(mode)));
        QVERIFY_THROWS_EXCEPTION(zqx::Error, zqx::InstallSettings::load());
        // A refused file is neither rewritten nor given new permissions.
        QCOMPARE(contentOf(m_path), content);
        QCOMPARE(modeOf(m_path), mode_t(mode));
    }

    void invalidValuesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row breaks one rule for the file's values, as the row names state.
        QTest::newRow("fixed byte too big") << QByteArray("[Scrambler]\nFixedByte=300\n");
        QTest::newRow("fixed byte leaves printable text printable") << QByteArray("[Scrambler]\nFixedByte=0x5A\n");
        QTest::newRow("fixed byte not a number") << QByteArray("[Scrambler]\nFixedByte=high\n");
        QTest::newRow("unquoted comma in a password") << QByteArray("[Database]\nAdminPassword=a,b\n");
        QTest::newRow("credential key too short") << QByteArray("[Secrets]\nCredentialKey=00ff\n");
        QTest::newRow("credential key not hexadecimal")
            << QByteArray("[Secrets]\nCredentialKey=" + QByteArray(64, 'z') + "\n");
    }
    void invalidValuesAreRefused()
    {
        QFETCH(QByteArray, content);
        QVERIFY(writeWithMode(m_path, content, 0600));
        QVERIFY_THROWS_EXCEPTION(zqx::Error, zqx::InstallSettings::load());
        // load does not fill in or rewrite a file it refuses.
        QCOMPARE(contentOf(m_path), content);
    }
};

ZQX_TEST_CLASS(TestInstallSettings)
#include "tst_installsettings.moc"
