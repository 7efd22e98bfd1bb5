/*
 * Tests the saving and restoring of window placement in a settings store. The pieces under test
 * are: building a key from a base and sub key and mapping keys to section names, reading integers
 * tolerantly, judging whether a rect is usable on the current monitors, normalising sizes and
 * moving into the primary work area, and the whole save and restore cycle. Monitor lists are
 * passed in directly or installed with `setMonitorProvider`. `cleanup` clears the provider and
 * removes the user settings file, so values stored by one test or row can't reach the next.
 */
#include "TestRegistry.h"
#include "core/ui/FormPlacement.h"

#include <QFile>
#include <QWidget>
#include <QtTest>

#include <stdexcept>

using namespace zqx;
using platform::SettingsRoot;
using platform::SettingsStore;
using platform::StoredValue;
using platform::ValueKind;

// Lets `MonitorList` serve as a QTest data column in the data functions below.
Q_DECLARE_METATYPE(zqx::MonitorList)

namespace {

// The base key passed to save and restore. `sectionOfKey` shows that keys under it map to the part
// after it.
const QString kBase = QStringLiteral("\\Software\\Morvane, Inc.\\Orvello Version 3");
const QString kSub = QStringLiteral("Run-Time Options");

MonitorInfo primary()
{
    return {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true};
}

MonitorList single()
{
    return {primary()};
}

MonitorList withRightMonitor()
{
    // A 1280x1024 non-primary monitor to the right of the primary, starting at x = 1920, with all
    // of it usable.
    return {primary(), {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false}};
}

// A panel at the top of the primary monitor instead of a task bar at the bottom.
MonitorList topPanel()
{
    // The work area starts at y = 40, so placements measured from the work area's top gain 40.
    return {{QRect(0, 0, 1920, 1080), QRect(0, 40, 1920, 1040), true}};
}

// A stored value for the table: an int is stored as an integer, a string as
// text, a byte array as binary; an invalid variant is not stored at all.
void store(const QString &section, const QString &name, const QVariant &value)
{
    // A fresh default store. The tests rely on another default store reading what this one wrote,
    // through the user settings file that `cleanup` deletes.
    SettingsStore s;
    // Writing nothing is how data rows model a missing value.
    if (!value.isValid())
        return;
    if (value.typeId() == QMetaType::Int)
        s.write(section, name, {ValueKind::Integer, value});
    else if (value.typeId() == QMetaType::QByteArray)
        s.write(section, name, {ValueKind::Binary, value});
    else
        s.write(section, name, {ValueKind::String, value.toString()});
}

} // namespace

class TestFormPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        setMonitorProvider({});
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
    }

    void defaults()
    {
        FormPlacementOptions o;
        // Zeroing every field first proves that `InitFormPlacementOptions` sets each one: 20, 20,
        // 800, 640, 200, 100, 100.
        o.DefaultLeft = o.DefaultTop = o.DefaultWidth = o.DefaultHeight = o.MinWidth = o.MinHeight = o.MinVisible = 0;
        InitFormPlacementOptions(o);
        QCOMPARE(QList<qint32>({o.DefaultLeft, o.DefaultTop, o.DefaultWidth, o.DefaultHeight, o.MinWidth,
                                o.MinHeight, o.MinVisible}),
                 QList<qint32>({20, 20, 800, 640, 200, 100, 100}));
    }

    void buildRegistryKey_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("expected");
        // In these literals `\\` is one backslash. Both parts are trimmed and one trailing
        // backslash is dropped from the base. One separator joins them, and a blank sub key leaves
        // the base alone.
        QTest::newRow("trailing backslash") << "\\Software\\X\\" << "Run-Time Options" << "\\Software\\X\\Run-Time Options";
        QTest::newRow("blank sub key") << "\\Software\\X\\" << "" << "\\Software\\X";
        QTest::newRow("blanks-only sub key") << "\\Software\\X" << "   " << "\\Software\\X";
        QTest::newRow("sub key with its own backslash") << "\\Software\\X" << "\\Grid Settings" << "\\Software\\X\\Grid Settings";
        QTest::newRow("both trimmed") << "  \\Software\\X\\  " << "  Sub  " << "\\Software\\X\\Sub";
        // Only one trailing backslash is removed: `\Software\X\\` becomes `\Software\X\` plus
        // separator plus Sub, which leaves two backslashes before Sub.
        QTest::newRow("only one trailing backslash goes") << "\\Software\\X\\\\" << "Sub" << "\\Software\\X\\\\Sub";
    }
    void buildRegistryKey()
    {
        QFETCH(QString, base);
        QFETCH(QString, sub);
        QFETCH(QString, expected);
        QCOMPARE(BuildRegistryKey(base, sub), expected);
    }

    void buildRegistryKeyRefusesBlankBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << "   ";
    }
    void buildRegistryKeyRefusesBlankBase()
    {
        QFETCH(QString, base);
        try {
            // An empty or all-blank base must throw `std::invalid_argument` with exactly this
            // message.
            BuildRegistryKey(base, kSub);
            QFAIL("no error for a blank base key");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("BuildRegistryKey: ABaseKey cannot be blank."));
        }
    }

    void sectionOfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("section");
        // The base prefix is matched case-insensitively, with or without a leading backslash, and
        // removed with its separator. The base itself maps to an empty section.
        QTest::newRow("run-time options") << kBase + "\\Run-Time Options" << "Run-Time Options";
        QTest::newRow("other case, no leading backslash") << "software\\morvane, inc.\\orvello version 3\\Run-Time Options"
                                                          << "Run-Time Options";
        QTest::newRow("nested") << kBase + "\\Grid Settings\\tvTasks" << "Grid Settings\\tvTasks";
        QTest::newRow("the product key itself") << kBase << "";
        // Keys outside the base come back whole, minus the leading backslash.
        QTest::newRow("elsewhere") << "\\Software\\Other\\Key" << "Software\\Other\\Key";
        // The prefix must end at a backslash, so a base followed by "0" counts as outside the
        // base.
        QTest::newRow("a longer product name is elsewhere") << kBase + "0\\Key" << "Software\\Morvane, Inc.\\Orvello Version 30\\Key";
    }
    void sectionOfKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, section);
        QCOMPARE(settingsSectionForKey(key), section);
    }

    void readIntegerValue_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // Integers are returned as stored, and text is trimmed and parsed. Anything that isn't a
        // whole number fitting 32 bits, including binary and missing values, yields the default
        // 77.
        QTest::newRow("integer") << QVariant(120) << 120;
        QTest::newRow("negative integer") << QVariant(-32000) << -32000;
        QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 120 ")) << 120;
        QTest::newRow("negative text") << QVariant(QStringLiteral("-5")) << -5;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 77;
        QTest::newRow("empty text") << QVariant(QString()) << 77;
        QTest::newRow("decimal text") << QVariant(QStringLiteral("12.5")) << 77;
        QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("99999999999")) << 77;
        QTest::newRow("binary") << QVariant(QByteArray("\x01\x02", 2)) << 77;
        QTest::newRow("missing") << QVariant() << 77;
    }
    void readIntegerValue()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        store(kSub, QStringLiteral("Top"), stored);
        QCOMPARE(ReadIntegerValue(SettingsStore(), kSub, QStringLiteral("Top"), 77), expected);
    }

    void readsExpandableText()
    {
        SettingsStore s;
        // Expandable text is parsed the same way as plain text.
        QVERIFY(s.write(kSub, QStringLiteral("Top"), {ValueKind::ExpandString, QStringLiteral(" 42")}));
        QCOMPARE(ReadIntegerValue(s, kSub, QStringLiteral("Top"), 0), 42);
    }

    void writeIntegerValueWritesAnInteger()
    {
        SettingsStore s;
        QVERIFY(WriteIntegerValue(s, kSub, QStringLiteral("Left"), -7));
        const auto back = s.read(kSub, QStringLiteral("Left"));
        QVERIFY(back.has_value());
        // `WriteIntegerValue` stores an Integer kind, not text.
        QCOMPARE(back->kind, ValueKind::Integer);
        QCOMPARE(back->value.toInt(), -7);
    }

    void primaryWorkArea()
    {
        MonitorList list = withRightMonitor();
        // With the primary listed second it is still found, so it is picked by its flag, not its
        // position. An empty list gives a null rect.
        std::swap(list[0], list[1]);
        QCOMPARE(GetPrimaryWorkArea(list), QRect(0, 0, 1920, 1040));
        QCOMPARE(GetPrimaryWorkArea(MonitorList()), QRect());
    }

    void usableOnMonitors_data()
    {
        QTest::addColumn<MonitorList>("monitors");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("usable");
        QTest::newRow("inside") << single() << QRect(20, 20, 800, 640) << true;
        // The required visible amount is 100 pixels. x = 3150 leaves 3200 − 3150 = 50 columns on
        // the right monitor, which is too few. x = 3100 leaves exactly 100, which passes.
        QTest::newRow("50 pixels on the right monitor") << withRightMonitor() << QRect(3150, 100, 800, 600) << false;
        QTest::newRow("100 pixels on the right monitor") << withRightMonitor() << QRect(3100, 100, 800, 600) << true;
        // Only the work area counts: rows 990–1039 give 50. A rect lying wholly in the bottom 40
        // rows has no usable pixels at all.
        QTest::newRow("50 pixels high above the task bar") << single() << QRect(100, 990, 800, 600) << false;
        QTest::newRow("only under the task bar") << single() << QRect(100, 1040, 800, 40) << false;
        QTest::newRow("where no monitor is") << withRightMonitor() << QRect(5000, 100, 800, 600) << false;
        // Coordinates that belonged to a monitor now absent from the list count as off-screen.
        QTest::newRow("a monitor that is gone") << single() << QRect(2000, 100, 800, 600) << false;
    }
    void usableOnMonitors()
    {
        QFETCH(MonitorList, monitors);
        QFETCH(QRect, rect);
        QFETCH(bool, usable);
        QCOMPARE(RectIsUsableOnCurrentMonitors(rect, 100, monitors), usable);
    }

    void normalizeDimensions_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("fine") << QRect(100, 50, 900, 600) << QRect(100, 50, 900, 600);
        // Default options appear to use the values checked in `defaults`. A width below the 200
        // minimum is replaced by the default 800, not raised to 200, and 200 itself is kept.
        QTest::newRow("width below minimum") << QRect(100, 50, 150, 600) << QRect(100, 50, 800, 600);
        QTest::newRow("height below minimum") << QRect(100, 50, 900, 99) << QRect(100, 50, 900, 640);
        QTest::newRow("minimum itself stays") << QRect(100, 50, 200, 100) << QRect(100, 50, 200, 100);
        // Sizes over the work area are cut to it: 1920 wide, 1040 tall.
        QTest::newRow("wider than the work area") << QRect(0, 0, 5000, 600) << QRect(0, 0, 1920, 600);
        QTest::newRow("taller than the work area") << QRect(0, 0, 900, 5000) << QRect(0, 0, 900, 1040);
        // Exactly −32000, which the rows call minimised, becomes the default 20. −31999 is kept as
        // it is.
        QTest::newRow("minimised left") << QRect(-32000, 50, 900, 600) << QRect(20, 50, 900, 600);
        QTest::newRow("minimised top") << QRect(100, -32000, 900, 600) << QRect(100, 20, 900, 600);
        QTest::newRow("far left but not minimised") << QRect(-31999, 50, 900, 600) << QRect(-31999, 50, 900, 600);
    }
    void normalizeDimensions()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        FormPlacementOptions options;
        qint32 left = stored.x(), top = stored.y(), width = stored.width(), height = stored.height();
        NormalizeDimensions(left, top, width, height, options, single());
        QCOMPARE(QRect(left, top, width, height), expected);
    }

    void moveToPrimaryWorkArea_data()
    {
        QTest::addColumn<MonitorList>("monitors");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<int>("defaultLeft");
        QTest::addColumn<QRect>("expected");
        // The rect is placed at the work area origin plus the default offsets, and its size is
        // kept: 0 + 20 and 0 + 20.
        QTest::newRow("from a lost monitor") << single() << QRect(3150, 100, 800, 600) << 20 << QRect(20, 20, 800, 600);
        // With the work area starting at y = 40, the top becomes 40 + 20 = 60.
        QTest::newRow("work area below a top panel") << topPanel() << QRect(-900, 100, 800, 600) << 20
                                                     << QRect(20, 60, 800, 600);
        // The size is cut to 1920x1040. Then 20 + 1920 overflows the right edge, so left is pulled
        // back to 0, and likewise the top.
        QTest::newRow("cut to the work area") << single() << QRect(0, 0, 5000, 3000) << 20 << QRect(0, 0, 1920, 1040);
        // 1500 + 800 = 2300 passes 1920, so left becomes 1920 − 800 = 1120.
        QTest::newRow("pulled back from the right edge") << single() << QRect(0, 0, 800, 600) << 1500
                                                         << QRect(1120, 20, 800, 600);
    }
    void moveToPrimaryWorkArea()
    {
        QFETCH(MonitorList, monitors);
        QFETCH(QRect, stored);
        QFETCH(int, defaultLeft);
        QFETCH(QRect, expected);
        FormPlacementOptions options;
        options.DefaultLeft = defaultLeft;
        qint32 left = stored.x(), top = stored.y(), width = stored.width(), height = stored.height();
        MoveRectToPrimaryWorkArea(left, top, width, height, options, monitors);
        QCOMPARE(QRect(left, top, width, height), expected);
    }

    void restore_data()
    {
        QTest::addColumn<QVariant>("maximized");
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<QVariant>("top");
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("height");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("expectMaximized");
        const QVariant none;
        // Missing values fall back to the defaults 20,20,800,640. A left of 2000 is valid here
        // because the right monitor is installed.
        QTest::newRow("nothing stored") << none << none << none << none << none << QRect(20, 20, 800, 640) << false;
        QTest::newRow("as stored") << QVariant(0) << QVariant(2000) << QVariant(50) << QVariant(900) << QVariant(600)
                                   << QRect(2000, 50, 900, 600) << false;
        QTest::newRow("maximized") << QVariant(1) << QVariant(100) << QVariant(50) << QVariant(900) << QVariant(600)
                                   << QRect(100, 50, 900, 600) << true;
        QTest::newRow("width 150 below minimum 200") << QVariant(0) << QVariant(100) << QVariant(50) << QVariant(150)
                                                     << QVariant(600) << QRect(100, 50, 800, 600) << false;
        QTest::newRow("width 5000 on a 1920 work area") << QVariant(0) << QVariant(0) << QVariant(50) << QVariant(5000)
                                                        << QVariant(600) << QRect(0, 50, 1920, 600) << false;
        QTest::newRow("left -32000") << QVariant(0) << QVariant(-32000) << QVariant(50) << QVariant(900)
                                     << QVariant(600) << QRect(20, 50, 900, 600) << false;
        // Only 50 pixels would show on the right monitor, so the rect is moved to 20,20 in the
        // primary work area, keeping 800x600.
        QTest::newRow("50-pixel sliver on the right monitor")
            << QVariant(0) << QVariant(3150) << QVariant(300) << QVariant(800) << QVariant(600)
            << QRect(20, 20, 800, 600) << false;
        QTest::newRow("top as text with blanks") << QVariant(0) << QVariant(100) << QVariant(QStringLiteral(" 120 "))
                                                 << QVariant(900) << QVariant(600) << QRect(100, 120, 900, 600) << false;
        // An unparsable top falls back to the default 20, while the other stored values are still
        // used.
        QTest::newRow("top not a number") << QVariant(0) << QVariant(100) << QVariant(QStringLiteral("abc"))
                                          << QVariant(900) << QVariant(600) << QRect(100, 20, 900, 600) << false;
        QTest::newRow("only some values") << none << QVariant(300) << none << none << none
                                          << QRect(300, 20, 800, 640) << false;
    }
    void restore()
    {
        QFETCH(QVariant, maximized);
        QFETCH(QVariant, left);
        QFETCH(QVariant, top);
        QFETCH(QVariant, width);
        QFETCH(QVariant, height);
        QFETCH(QRect, expected);
        QFETCH(bool, expectMaximized);
        setMonitorProvider([] { return withRightMonitor(); });
        store(kSub, QStringLiteral("Maximized"), maximized);
        store(kSub, QStringLiteral("Left"), left);
        store(kSub, QStringLiteral("Top"), top);
        store(kSub, QStringLiteral("Width"), width);
        store(kSub, QStringLiteral("Height"), height);

        QWidget window;
        // A starting geometry, so any matching result must come from the restore.
        window.setGeometry(5, 5, 300, 200);
        RestoreFormPlacement(&window, SettingsRoot::User, kBase, kSub, FormPlacementOptions());
        QCOMPARE(window.isMaximized(), expectMaximized);
        QCOMPARE(QRect(window.pos(), window.size()), expected);
    }

    void saveNormalWritesBounds()
    {
        QWidget window;
        window.setGeometry(130, 140, 900, 600);
        // The trailing backslash on the base is trimmed, and the values still land in the `kSub`
        // section.
        SaveFormPlacement(&window, SettingsRoot::User, kBase + "\\", kSub);
        const SettingsStore s;
        QCOMPARE(ReadIntegerValue(s, kSub, "Maximized", -1), 0);
        QCOMPARE(ReadIntegerValue(s, kSub, "Left", -1), 130);
        QCOMPARE(ReadIntegerValue(s, kSub, "Top", -1), 140);
        QCOMPARE(ReadIntegerValue(s, kSub, "Width", -1), 900);
        QCOMPARE(ReadIntegerValue(s, kSub, "Height", -1), 600);
        QCOMPARE(s.read(kSub, "Width")->kind, ValueKind::Integer);
    }

    void saveMaximizedOrMinimizedKeepsNormalBounds_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("maximizedValue");
        // Maximised saves Maximized = 1 and minimised saves 0. Both keep the earlier normal bounds
        // 11,12,913,614 rather than the window's current 300,300,500,400.
        QTest::newRow("maximized") << int(Qt::WindowMaximized) << 1;
        QTest::newRow("minimized") << int(Qt::WindowMinimized) << 0;
    }
    void saveMaximizedOrMinimizedKeepsNormalBounds()
    {
        QFETCH(int, state);
        QFETCH(int, maximizedValue);
        SettingsStore s;
        WriteIntegerValue(s, kSub, "Left", 11);
        WriteIntegerValue(s, kSub, "Top", 12);
        WriteIntegerValue(s, kSub, "Width", 913);
        WriteIntegerValue(s, kSub, "Height", 614);
        QWidget window;
        window.setGeometry(300, 300, 500, 400);
        window.setWindowState(Qt::WindowStates(state));
        SaveFormPlacement(&window, SettingsRoot::User, kBase, kSub);
        QCOMPARE(ReadIntegerValue(s, kSub, "Maximized", -1), maximizedValue);
        QCOMPARE(ReadIntegerValue(s, kSub, "Left", -1), 11);
        QCOMPARE(ReadIntegerValue(s, kSub, "Top", -1), 12);
        QCOMPARE(ReadIntegerValue(s, kSub, "Width", -1), 913);
        QCOMPARE(ReadIntegerValue(s, kSub, "Height", -1), 614);
    }

    void roundTripOnAnotherSubKey()
    {
        setMonitorProvider([] { return single(); });
        QWidget first;
        first.setGeometry(210, 220, 700, 500);
        // The sub key names the section: only Calendar is created, and `kSub` stays absent.
        SaveFormPlacement(&first, SettingsRoot::User, kBase, "Calendar");
        QVERIFY(SettingsStore().sectionExists("Calendar"));
        QVERIFY(!SettingsStore().sectionExists(kSub));
        QWidget second;
        RestoreFormPlacement(&second, SettingsRoot::User, kBase, "Calendar", FormPlacementOptions());
        QCOMPARE(QRect(second.pos(), second.size()), QRect(210, 220, 700, 500));
    }

    void missingWindowIsIgnored()
    {
        // A null window must make both calls return without writing, so the section is never
        // created.
        SaveFormPlacement(nullptr, SettingsRoot::User, kBase, kSub);
        RestoreFormPlacement(nullptr, SettingsRoot::User, kBase, kSub, FormPlacementOptions());
        QVERIFY(!SettingsStore().sectionExists(kSub));
    }
};

ZQX_TEST_CLASS(TestFormPlacement)
#include "tst_formplacement.moc"
