/*
 * Checks SettingsStore against the user-level settings file, which cleanup() deletes after every
 * test function so that each one starts with nothing stored. Values of each ValueKind are written
 * and then read back through a second store, and each must keep its kind. Strings that look like
 * numbers, or that begin with a kind prefix or the escape prefix, must come back as strings. Other
 * tests cover missing sections and values, removal, backslash-separated subsections that can also
 * be read with a slash, and a write to a machine-level file that cannot be created.
 */
#include "TestRegistry.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QtTest>

using namespace zqx::platform;

// Registering the metatype lets ValueKind be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(zqx::platform::ValueKind)

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls cleanup() after every test function, so values written by one row never leak
    // into the next.
    void cleanup() { QFile::remove(SettingsStore::filePath(SettingsRoot::User)); }

    void roundTripKeepsKind_data()
    {
        QTest::addColumn<ValueKind>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("integer") << ValueKind::Integer << QVariant::fromValue<qint32>(5);
        QTest::newRow("negative integer") << ValueKind::Integer << QVariant::fromValue<qint32>(-1);
        QTest::newRow("text that looks like a number") << ValueKind::String << QVariant(QStringLiteral("5"));
        QTest::newRow("text with blanks around") << ValueKind::String << QVariant(QStringLiteral(" 120 "));
        QTest::newRow("text with comma") << ValueKind::String << QVariant(QStringLiteral("Smith, John"));
        // Text that begins with a kind prefix such as "dword:" must stay a string and must not be
        // parsed as an integer.
        QTest::newRow("text with a kind prefix") << ValueKind::String << QVariant(QStringLiteral("dword:7"));
        QTest::newRow("text with the escape prefix") << ValueKind::String << QVariant(QStringLiteral("sz:x"));
        // A null QString must still come back as a value of kind String, not as a missing value.
        QTest::newRow("empty text") << ValueKind::String << QVariant(QString());
        QTest::newRow("expandable") << ValueKind::ExpandString << QVariant(QStringLiteral("$HOME/x"));
        // The length 3 is passed explicitly because the array holds a zero byte, and a plain char
        // pointer would stop there.
        QTest::newRow("binary") << ValueKind::Binary << QVariant(QByteArray("\x00\xff\x10", 3));
        QTest::newRow("unicode") << ValueKind::String << QVariant(QStringLiteral("O\u2019Brien \u00bb"));
    }
    void roundTripKeepsKind()
    {
        QFETCH(ValueKind, kind);
        QFETCH(QVariant, value);
        SettingsStore store;
        QVERIFY(store.write(QStringLiteral("Run-Time Options"), QStringLiteral("Value Name"), {kind, value}));
        // A second store is used for the read, so the value must have reached the file rather than
        // living only in the writer object.
        const auto back = SettingsStore().read(QStringLiteral("Run-Time Options"), QStringLiteral("Value Name"));
        QVERIFY(back.has_value());
        QCOMPARE(back->kind, kind);
        // Each kind is compared through its own conversion, since the QVariant that is read back
        // need not hold the same type that was written.
        if (kind == ValueKind::Integer)
            QCOMPARE(back->value.toInt(), value.toInt());
        else if (kind == ValueKind::Binary)
            QCOMPARE(back->value.toByteArray(), value.toByteArray());
        else
            QCOMPARE(back->value.toString(), value.toString());
    }

    void missingValuesAndSections()
    {
        SettingsStore store;
        QVERIFY(!store.sectionExists(QStringLiteral("Data Connection")));
        QVERIFY(!store.read(QStringLiteral("Data Connection"), QStringLiteral("Alias")).has_value());
        QVERIFY(store.write(QStringLiteral("Data Connection"), QStringLiteral("Alias"), {ValueKind::String, QStringLiteral("x")}));
        QVERIFY(store.sectionExists(QStringLiteral("Data Connection")));
        // The section now exists, but a value that was never written in it must still be missing.
        QVERIFY(!store.read(QStringLiteral("Data Connection"), QStringLiteral("Host")).has_value());
        QVERIFY(store.remove(QStringLiteral("Data Connection"), QStringLiteral("Alias")));
        QVERIFY(!store.read(QStringLiteral("Data Connection"), QStringLiteral("Alias")).has_value());
    }

    void subKeysNestWithBackslash()
    {
        SettingsStore store;
        QVERIFY(store.write(QStringLiteral("Grid Settings\\tvPolicies"), QStringLiteral("State"), {ValueKind::String, QStringLiteral("a")}));
        QVERIFY(store.sectionExists(QStringLiteral("Grid Settings")));
        QVERIFY(store.sectionExists(QStringLiteral("Grid Settings\\tvPolicies")));
        // A sibling path under an existing parent section must not be reported as existing.
        QVERIFY(!store.sectionExists(QStringLiteral("Grid Settings\\other")));
        // Writing with a backslash and reading with a slash must reach the same subsection.
        QCOMPARE(store.read(QStringLiteral("Grid Settings/tvPolicies"), QStringLiteral("State"))->value.toString(), QStringLiteral("a"));
    }

    void unwritableFileReportsFailure()
    {
        // The environment variable points the machine-level store at a folder under /proc that
        // cannot be created, so write() must return false.
        qputenv("ZQX_MACHINE_SETTINGS", "/proc/zqx-no-such-dir/settings.ini");
        SettingsStore machine(SettingsRoot::Machine);
        QVERIFY(!machine.write(QStringLiteral("Main Application"), QStringLiteral("EFURL"), {ValueKind::String, QStringLiteral("x")}));
        qunsetenv("ZQX_MACHINE_SETTINGS");
    }
};

ZQX_TEST_CLASS(TestSettingsStore)
#include "tst_settingsstore.moc"
