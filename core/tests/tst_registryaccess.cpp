/*
 * Checks the settings layer that stores named values by section for the user or the machine.
 * SetRegistryData writes a value with a kind, GetRegistryData reads it back, RegistryValueExists
 * tests for it, and InitializeRegistryForNewInstalls writes the start-up defaults and sets
 * ShowTipsAtStartup. Each test writes through that layer and then inspects the raw entry through
 * SettingsStore, so both the value returned and the kind actually stored are pinned down. The
 * tests share the user settings file, the machine store variable, ShowTipsAtStartup and the trace.
 * cleanup puts these back after every test, so each test starts with an empty user store.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/Errors.h"
#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::platform::ValueKind;

// QTest data columns and QFETCH accept only types known to the meta-type system, so both kind
// enums are declared here before any _data function uses them.
Q_DECLARE_METATYPE(zqx::RegistryValueKind)
Q_DECLARE_METATYPE(zqx::platform::ValueKind)

namespace {

// Most tests write into this section. It is also the section InitializeRegistryForNewInstalls
// fills, and newInstallGetsAllDefaults checks its value count exactly.
const QString kOptions = QStringLiteral("Run-Time Options");

// Reads an entry straight from SettingsStore, past GetRegistryData, so a test sees the kind that
// was really stored and not a converted value. The root defaults to the user store, the one rrUser
// writes to.
std::optional<zqx::platform::StoredValue> stored(const QString &section, const QString &name,
                                                 SettingsRoot root = SettingsRoot::User)
{
    return SettingsStore(root).read(section, name);
}

} // namespace

class TestRegistryAccess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function. Deleting the user file leaves the next test an
    // empty store. Unsetting ZQX_MACHINE_SETTINGS sends rrMachine back to its usual place.
    // Clearing ShowTipsAtStartup undoes what InitializeRegistryForNewInstalls set.
    void cleanup()
    {
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        qunsetenv("ZQX_MACHINE_SETTINGS");
        ShowTipsAtStartup = false;
        InitTrace(QStringLiteral("ZQX3.EXE")); // off again: the default data folder has no switch file
    }

    // Two writers share "ShowTips": the tip of the day stores "True"/"False",
    // the menu switch and the new-install defaults an integer.
    void showTipsReadsBothKinds_data()
    {
        // Each row writes ShowTips with one kind and says whether ShowTipsValueIsOn must call it
        // on. Text "True" in any case, any nonzero integer and nonzero numeric text count as on.
        // "False", zero, other words and empty text count as off.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<RegistryValueKind>("kind");
        QTest::addColumn<bool>("on");
        QTest::newRow("text True") << QVariant(QStringLiteral("True")) << rdString << true;
        QTest::newRow("text False") << QVariant(QStringLiteral("False")) << rdString << false;
        // Only the letter case differs from the row above, so the text match must ignore case.
        QTest::newRow("text true, other case") << QVariant(QStringLiteral("true")) << rdString << true;
        QTest::newRow("integer -1") << QVariant(-1) << rdInteger << true;
        QTest::newRow("integer 1") << QVariant(1) << rdInteger << true;
        QTest::newRow("integer 0") << QVariant(0) << rdInteger << false;
        // Numeric text is taken as a number: "-1" is nonzero and therefore on, while the "0" of
        // the next row is off.
        QTest::newRow("number as text") << QVariant(QStringLiteral("-1")) << rdString << true;
        QTest::newRow("zero as text") << QVariant(QStringLiteral("0")) << rdString << false;
        // Text that is neither a number nor true reads as off rather than failing.
        QTest::newRow("other text") << QVariant(QStringLiteral("Yes")) << rdString << false;
        QTest::newRow("empty text") << QVariant(QString()) << rdString << false;
    }

    void showTipsReadsBothKinds()
    {
        QFETCH(QVariant, value);
        QFETCH(RegistryValueKind, kind);
        QFETCH(bool, on);
        // The value is read back through GetRegistryData before the test, so ShowTipsValueIsOn
        // receives the variant as the store returns it, not the one that was written.
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("ShowTips"), value, kind));
        QVariant read;
        QVERIFY(GetRegistryData(rrUser, kOptions, QStringLiteral("ShowTips"), read));
        QVERIFY(read.isValid());
        QCOMPARE(ShowTipsValueIsOn(read), on);
    }

    void writtenValueReadsBackWithItsKind_data()
    {
        // Each row gives the value and kind passed in, the kind the store must hold, and the exact
        // variant, type and value, that GetRegistryData must return.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<RegistryValueKind>("kind");
        QTest::addColumn<ValueKind>("storedKind");
        QTest::addColumn<QVariant>("readBack");
        QTest::newRow("integer 5") << QVariant(5) << rdInteger << ValueKind::Integer << QVariant(5);
        QTest::newRow("text 5") << QVariant(QStringLiteral("5")) << rdString << ValueKind::String
                                << QVariant(QStringLiteral("5"));
        // rdInteger converts numeric text: "720" is stored as Integer and reads back as the int
        // 720, not as text.
        QTest::newRow("number text as integer") << QVariant(QStringLiteral("720")) << rdInteger << ValueKind::Integer
                                                << QVariant(720);
        // A bool written as rdInteger becomes -1 for true and 0 for false, the same on and off
        // numbers ShowTips uses.
        QTest::newRow("true as integer") << QVariant(true) << rdInteger << ValueKind::Integer << QVariant(-1);
        QTest::newRow("false as integer") << QVariant(false) << rdInteger << ValueKind::Integer << QVariant(0);
        // Expandable text is stored and returned as written; the "$HOME" part comes back
        // unexpanded.
        QTest::newRow("expandable text") << QVariant(QStringLiteral("$HOME/ZQX")) << rdExpandString
                                         << ValueKind::ExpandString << QVariant(QStringLiteral("$HOME/ZQX"));
        QTest::newRow("empty text") << QVariant(QString()) << rdString << ValueKind::String << QVariant(QString());
    }
    void writtenValueReadsBackWithItsKind()
    {
        QFETCH(QVariant, value);
        QFETCH(RegistryValueKind, kind);
        QFETCH(ValueKind, storedKind);
        QFETCH(QVariant, readBack);
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Value"), value, kind));
        QCOMPARE(stored(kOptions, QStringLiteral("Value"))->kind, storedKind);
        QVariant read;
        QVERIFY(GetRegistryData(rrUser, kOptions, QStringLiteral("Value"), read));
        // The type is checked directly, not only through QVariant's ==, so text "5" read back for
        // an integer 5 fails.
        QCOMPARE(read.typeId(), readBack.typeId());
        QCOMPARE(read, readBack);
    }

    // rdBinary stores the text as its UTF-8 bytes, but GetRegistryData refuses binary entries: it
    // returns false and leaves the caller's variant as it was.
    void binaryIsWrittenButNotRead()
    {
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Blob"), QStringLiteral("AB\u00e9"), rdBinary));
        const auto s = stored(kOptions, QStringLiteral("Blob"));
        QCOMPARE(s->kind, ValueKind::Binary);
        // "AB" plus é gives four bytes, since é takes two bytes in UTF-8.
        QCOMPARE(s->value.toByteArray(), QStringLiteral("AB\u00e9").toUtf8());
        QVariant value(QStringLiteral("unchanged"));
        QVERIFY(!GetRegistryData(rrUser, kOptions, QStringLiteral("Blob"), value));
        QCOMPARE(value, QVariant(QStringLiteral("unchanged")));
    }

    // rdUnknown keeps whatever kind the entry already has and converts the new value to it. Text
    // "NO" stays String, while text "0" written over an Integer entry is stored as the integer 0.
    void unknownKindKeepsTheExistingKind()
    {
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("QA Warnings"), QStringLiteral("YES"), rdString));
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("QA Warnings"), QStringLiteral("NO"), rdUnknown));
        QCOMPARE(stored(kOptions, QStringLiteral("QA Warnings"))->kind, ValueKind::String);
        QCOMPARE(stored(kOptions, QStringLiteral("QA Warnings"))->value, QVariant(QStringLiteral("NO")));

        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Maximized"), 1, rdInteger));
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Maximized"), QStringLiteral("0"), rdUnknown));
        QCOMPARE(stored(kOptions, QStringLiteral("Maximized"))->kind, ValueKind::Integer);
        QCOMPARE(stored(kOptions, QStringLiteral("Maximized"))->value.toInt(), 0);
    }

    // With no existing entry rdUnknown has no kind to keep, so SetRegistryData throws Error and
    // writes nothing. "Other" is written first so the section exists, which shows that an existing
    // section is not enough.
    void unknownKindOfAMissingValueRaises()
    {
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Other"), 1, rdInteger));
        QVERIFY_THROWS_EXCEPTION(Error, SetRegistryData(rrUser, kOptions, QStringLiteral("QA Warnings"),
                                                        QStringLiteral("NO"), rdUnknown));
        QVERIFY(!RegistryValueExists(kOptions, QStringLiteral("QA Warnings")));
    }

    // Both rows must be rejected for rdInteger: "YES" is not numeric, and 1 shifted left by 32 is
    // 4294967296, past the largest 32-bit int.
    void valueThatIsNoIntegerRaisesAndWritesNothing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("words") << QVariant(QStringLiteral("YES"));
        QTest::newRow("beyond 32 bits") << QVariant(qlonglong(1) << 32);
    }
    void valueThatIsNoIntegerRaisesAndWritesNothing()
    {
        QFETCH(QVariant, value);
        // A valid 1 is stored first, so the check after the throw proves that a failed write
        // leaves the previous value in place.
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Maximized"), 1, rdInteger));
        QVERIFY_THROWS_EXCEPTION(Error, SetRegistryData(rrUser, kOptions, QStringLiteral("Maximized"), value, rdInteger));
        QCOMPARE(stored(kOptions, QStringLiteral("Maximized"))->value.toInt(), 1);
    }

    // GetRegistryData returns false only when the section is missing. Once "Data Connection"
    // exists it returns true for any name in it, and an absent value never touches the variant
    // passed in, so an invalid variant stays invalid.
    void readingMissingThingsLeavesTheValueUnchanged()
    {
        QVariant value(QStringLiteral("unchanged"));
        QVERIFY(!GetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Alias"), value));
        QCOMPARE(value, QVariant(QStringLiteral("unchanged")));

        QVERIFY(SetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Host"),
                                QStringLiteral("localhost"), rdString));
        // This returns true although "Alias" was never written, because the section now holds
        // "Host".
        QVERIFY(GetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Alias"), value));
        QCOMPARE(value, QVariant(QStringLiteral("unchanged")));

        QVariant unassigned;
        QVERIFY(GetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Alias"), unassigned));
        QVERIFY(!unassigned.isValid());
    }

    // A backslash in the section name makes a sub-key of its own. A value written under "Grid
    // Settings\tvPolicies" is found there and not in "Grid Settings".
    void subKeysAreSeparateSections()
    {
        QVERIFY(SetRegistryData(rrUser, QStringLiteral("Grid Settings\\tvPolicies"), QStringLiteral("Width"), 80,
                                rdInteger));
        QVERIFY(RegistryValueExists(QStringLiteral("Grid Settings\\tvPolicies"), QStringLiteral("Width")));
        QVERIFY(!RegistryValueExists(QStringLiteral("Grid Settings"), QStringLiteral("Width")));
        QVariant value;
        QVERIFY(GetRegistryData(rrUser, QStringLiteral("Grid Settings\\tvPolicies"), QStringLiteral("Width"), value));
        QCOMPARE(value, QVariant(80));
    }

    // ZQX_MACHINE_SETTINGS points rrMachine at a file in a temporary folder. A value written there
    // is readable only through rrMachine. rrUser and RegistryValueExists do not see it, so
    // RegistryValueExists looks at the user store. The folder goes when dir leaves scope, and
    // cleanup unsets the variable.
    void machineRootIsItsOwnStore()
    {
        QTemporaryDir dir;
        qputenv("ZQX_MACHINE_SETTINGS", QFile::encodeName(dir.path() + QStringLiteral("/machine.ini")));
        QVERIFY(SetRegistryData(rrMachine, QStringLiteral("Main Application"), QStringLiteral("EFURL"),
                                QStringLiteral("https://forms.example/"), rdString));
        QVariant value;
        QVERIFY(GetRegistryData(rrMachine, QStringLiteral("Main Application"), QStringLiteral("EFURL"), value));
        QCOMPARE(value, QVariant(QStringLiteral("https://forms.example/")));
        QVariant user;
        QVERIFY(!GetRegistryData(rrUser, QStringLiteral("Main Application"), QStringLiteral("EFURL"), user));
        QVERIFY(!RegistryValueExists(QStringLiteral("Main Application"), QStringLiteral("EFURL")));
    }

    // The machine store is pointed at a path under /proc, where the folder cannot be created, so
    // the failed write must surface as an Error rather than as a false return.
    void unwritableStoreRaises()
    {
        qputenv("ZQX_MACHINE_SETTINGS", "/proc/zqx-no-such-dir/settings.ini");
        QVERIFY_THROWS_EXCEPTION(Error, SetRegistryData(rrMachine, QStringLiteral("Main Application"),
                                                        QStringLiteral("EFURL"), QStringLiteral("x"), rdString));
    }

    // Each expected entry has a name, a kind and a value compared as text. With nine entries and
    // the count check, an extra or a missing default fails the test. ShowTips stored as the
    // integer -1 must also switch ShowTipsAtStartup on.
    void newInstallGetsAllDefaults()
    {
        InitializeRegistryForNewInstalls();
        struct Expected
        {
            const char *name;
            ValueKind kind;
            QVariant value;
        };
        const Expected expected[] = {
            {"Maximized", ValueKind::Integer, 1},
            {"ZQX Calendar Minimized", ValueKind::Integer, 1},
            {"ZQX Calendar Top", ValueKind::Integer, 0},
            {"ZQX Calendar Left", ValueKind::Integer, 720},
            {"ZQX Calendar Width", ValueKind::Integer, 640},
            {"ZQX Calendar Height", ValueKind::Integer, 670},
            {"Background Style", ValueKind::Integer, 0},
            {"Background", ValueKind::String, paths::programDir() + QStringLiteral("Background/ZQXPIC01.bmp")},
            {"ShowTips", ValueKind::Integer, -1},
        };
        QCOMPARE(SettingsStore().valueNames(kOptions).size(), int(std::size(expected)));
        for (const Expected &e : expected) {
            const auto s = stored(kOptions, QString::fromLatin1(e.name));
            QVERIFY2(s.has_value(), e.name);
            QCOMPARE(s->kind, e.kind);
            // Comparing through toString lets the int literals in the table match whatever variant
            // type the store returns for an Integer entry.
            QCOMPARE(s->value.toString(), e.value.toString());
        }
        QVERIFY(ShowTipsAtStartup);
    }

    // Later runs keep the user's 0 for Maximized and ShowTips instead of restoring the defaults 1
    // and -1, yet write back a default that was removed: "ZQX Calendar Top" returns as the integer
    // 0. ShowTipsAtStartup is cleared before the rerun, so the final check shows it follows the
    // stored 0. Two calls show that a repeat changes nothing further.
    void laterStartsKeepWhatTheUserChanged()
    {
        InitializeRegistryForNewInstalls();
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("Maximized"), 0, rdInteger));
        QVERIFY(SetRegistryData(rrUser, kOptions, QStringLiteral("ShowTips"), 0, rdInteger));
        QVERIFY(SettingsStore().remove(kOptions, QStringLiteral("ZQX Calendar Top")));
        ShowTipsAtStartup = false;

        InitializeRegistryForNewInstalls();
        InitializeRegistryForNewInstalls();
        QCOMPARE(stored(kOptions, QStringLiteral("Maximized"))->value.toInt(), 0);
        QCOMPARE(stored(kOptions, QStringLiteral("ShowTips"))->value.toInt(), 0);
        QCOMPARE(stored(kOptions, QStringLiteral("ZQX Calendar Top"))->kind, ValueKind::Integer);
        QCOMPARE(stored(kOptions, QStringLiteral("ZQX Calendar Top"))->value.toInt(), 0);
        QVERIFY(!ShowTipsAtStartup);
    }

    // The trace is switched on by creating ZQX_Debug.txt in a scoped data folder before InitTrace.
    // Pointing XDG_CONFIG_HOME at an ordinary file makes writing the defaults fail.
    // InitializeRegistryForNewInstalls must not throw, and its only trace is an error line, the
    // third line of the log. The variable is put back before any check runs.
    void failedDefaultsGoToTheTraceOnly()
    {
        zqx::test::ScopedUserDataDir data;
        QFile switchFile(data.path() + QStringLiteral("ZQX_Debug.txt"));
        QVERIFY(switchFile.open(QIODevice::WriteOnly));
        switchFile.close();
        InitTrace(QStringLiteral("ZQX3.EXE"));

        // The settings folder cannot be created where a file stands.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        QTemporaryDir dir;
        const QString blocker = dir.path() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
        InitializeRegistryForNewInstalls();
        qputenv("XDG_CONFIG_HOME", configHome);

        QFile log(TraceLogFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines[2].endsWith(" - Error Setting registry values for new installations in "
                                  "InitializeRegistryForNewInstalls. "));
        // The defaults were not written, so ShowTipsAtStartup stays off.
        QVERIFY(!ShowTipsAtStartup);
    }
};

ZQX_TEST_CLASS(TestRegistryAccess)
#include "tst_registryaccess.moc"
