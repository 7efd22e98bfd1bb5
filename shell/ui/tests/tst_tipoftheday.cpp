/*
 * Checks the tip-of-the-day dialog from its tip file and its stored settings. The static helpers
 * LoadTips and FirstTipIndex are driven through data rows, while built dialogs are checked through
 * their child widgets by object name. Each test writes the tip file into a temporary program
 * directory and stores LastTip through the registry calls. It then reads back what closing wrote
 * to the RunTimeOptions section.
 */
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "platform/SettingsStore.h"
#include "shell/ui/TipOfTheDayDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;

namespace {

// Registry section that holds LastTip, LastShown and ShowTips, which the dialog both reads and
// writes.
const QString kOptions = QString::fromLatin1(RunTimeOptions);

// Reads one option from the user section, ignoring the success flag of GetRegistryData. A name
// that was never stored comes back as an invalid QVariant, not an error.
QVariant option(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, kOptions, name, value);
    return value;
}

} // namespace

// Every test shares one temporary program directory for the life of this object, so init clears
// whatever the previous test left in it.
class TestTipOfTheDay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Shares one temporary directory across all tests; if it could not be created, every path
        // below would be meaningless.
        QVERIFY(m_programDir.isValid());
        paths::setProgramDir(m_programDir.path());
        // Each test starts with no tip file, so the "missing file" rows hold without any setup.
        QFile::remove(m_programDir.filePath(QString::fromLatin1(TipOfTheDayDialog::TipFileName)));
        // Removes the user settings file, so LastTip and ShowTips stored by one test cannot steer
        // the next.
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        // Resets ShowTipsAtStartup before each test, so the closing test can prove that the dialog
        // itself sets it.
        ShowTipsAtStartup = false;
    }

    // Clears the program directory before m_programDir deletes the folder it points at.
    void cleanupTestCase() { paths::setProgramDir({}); }

    void tipFileLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("tips");
        // With no file at all, the result is one entry holding the missing-file message rather
        // than an empty list.
        QTest::newRow("missing file") << QByteArray() << false << QStringList{TipOfTheDayDialog::MissingTipsText};
        // A file that exists but yields no tips counts as damaged, which is a different message
        // from missing.
        QTest::newRow("empty file") << QByteArray() << true << QStringList{TipOfTheDayDialog::DamagedTipsText};
        // Lines made only of spaces are dropped too, so this file also has no tips.
        QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n") << true
                                          << QStringList{TipOfTheDayDialog::DamagedTipsText};
        // Both CR and LF are stripped, and the trailing empty line adds no tip.
        QTest::newRow("windows line ends, blank end")
            << QByteArray("First tip\r\nSecond tip\r\n\r\n") << true << QStringList{"First tip", "Second tip"};
        // The last line counts even without a line end.
        QTest::newRow("no final line end") << QByteArray("One\nTwo\nThree") << true
                                           << QStringList{"One", "Two", "Three"};
        // Bytes are decoded as UTF-8: the two-byte sequence must become a single é, not two
        // Latin-1 characters.
        QTest::newRow("utf-8 text") << QByteArray("Caf\xc3\xa9 hours\n") << true << QStringList{"Café hours"};
    }

    void tipFileLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(QStringList, tips);
        // For the "missing file" row nothing is written, and init has already removed the file.
        if (exists)
            writeTips(content);
        QCOMPARE(TipOfTheDayDialog::LoadTips(tipFile()), tips);
    }

    void firstTipAfterTheLastShown_data()
    {
        QTest::addColumn<QVariant>("lastTip");
        QTest::addColumn<int>("tipCount");
        QTest::addColumn<int>("first");
        // The next index is the last shown plus one, so 5 gives 6.
        QTest::newRow("next one") << QVariant(5) << 42 << 6;
        // 41 is the last index of 42 tips, so 41 + 1 = 42 is out of range and wraps to 0.
        QTest::newRow("last of 42 wraps") << QVariant(41) << 42 << 0;
        // An index beyond the list also restarts at 0 instead of taking a remainder.
        QTest::newRow("past the end") << QVariant(90) << 42 << 0;
        QTest::newRow("missing") << QVariant() << 42 << 0;
        // A whole number stored as text is accepted, so "7" gives 8.
        QTest::newRow("stored as text") << QVariant(QStringLiteral("7")) << 42 << 8;
        // Text that is not a whole number falls back to 0, just like text with no number at all.
        QTest::newRow("not a whole number") << QVariant(QStringLiteral("7.5")) << 42 << 0;
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << 42 << 0;
        // Negative stored values restart at 0. For -1, plus one would also give 0.
        QTest::newRow("negative") << QVariant(-5) << 42 << 0;
        QTest::newRow("before the first") << QVariant(-1) << 42 << 0;
    }

    void firstTipAfterTheLastShown()
    {
        QFETCH(QVariant, lastTip);
        QFETCH(int, tipCount);
        QFETCH(int, first);
        QCOMPARE(TipOfTheDayDialog::FirstTipIndex(lastTip, tipCount), first);
    }

    // The dialog over a real tip file and a stored "LastTip": where it starts
    // and how the buttons walk around the ends.
    void buttonsWrapAroundTheTips_data()
    {
        QTest::addColumn<int>("lastTip");
        // Each character of the string is one click, applied in order.
        QTest::addColumn<QString>("clicks"); // n: Next Tip, p: Prior Tip
        QTest::addColumn<int>("shown");
        // Four tips with indices 0 to 3. LastTip 0 opens on 1.
        QTest::newRow("start after the last shown") << 0 << "" << 1;
        QTest::newRow("last shown was the last") << 3 << "" << 0;
        // LastTip 3 opens on 0, and Prior from 0 wraps to 3.
        QTest::newRow("prior on the first shows the last") << 3 << "p" << 3;
        QTest::newRow("next on the last shows the first") << 2 << "n" << 0;
        // Starting at 1, n n n n gives 2, 3, 0, 1, and p p then gives 0, 3.
        QTest::newRow("round and back") << 0 << "nnnnpp" << 3;
    }

    void buttonsWrapAroundTheTips()
    {
        QFETCH(int, lastTip);
        QFETCH(QString, clicks);
        QFETCH(int, shown);
        writeTips("Tip zero\nTip one\nTip two\nTip three\n");
        SetRegistryData(rrUser, kOptions, QStringLiteral("LastTip"), lastTip, rdInteger);
        TipOfTheDayDialog dialog;
        for (QChar c : clicks)
            button(dialog, c == QLatin1Char('n') ? "btnNextTip" : "btnPriorTip")->click();
        // The current index, the tip text and the number label must all agree.
        QCOMPARE(dialog.tipIndex(), shown);
        const QStringList names{"Tip zero", "Tip one", "Tip two", "Tip three"};
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("memTip"))->toPlainText(), names.at(shown));
        // The label shows the zero-based index as it is, so index 2 reads "Tip 2".
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lblTipNumber"))->text(),
                 QStringLiteral("Tip %1").arg(shown));
        // No ShowTips is stored, because init removed the settings file, and the switch is still
        // expected to start on.
        QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("chkShowTips"))->isChecked());
    }

    void missingFileShowsItsMessage()
    {
        // A stored LastTip of 12 has to be ignored when there is no file: the only entry is the
        // message, at index 0.
        SetRegistryData(rrUser, kOptions, QStringLiteral("LastTip"), 12, rdInteger);
        TipOfTheDayDialog dialog;
        QCOMPARE(dialog.tipIndex(), 0);
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("memTip"))->toPlainText(),
                 TipOfTheDayDialog::MissingTipsText);
        // With a single entry, Next wraps back onto itself.
        button(dialog, "btnNextTip")->click();
        QCOMPARE(dialog.tipIndex(), 0);
    }

    // Closing records the tip, the day (as the daily check reads it back) and
    // the switch, the switch as the text the tip dialog has always written.
    void closingRecordsTipDayAndSwitch_data()
    {
        QTest::addColumn<bool>("keepShowing");
        QTest::addColumn<QString>("storedSwitch");
        QTest::newRow("keeps showing") << true << "True";
        QTest::newRow("switched off") << false << "False";
    }

    void closingRecordsTipDayAndSwitch()
    {
        QFETCH(bool, keepShowing);
        QFETCH(QString, storedSwitch);
        writeTips("a\nb\nc\n");
        // LastTip 0 with tips a, b, c opens on 1, and one Next moves to 2, which is the value
        // expected in the record.
        SetRegistryData(rrUser, kOptions, QStringLiteral("LastTip"), 0, rdInteger);
        // ShowTips is preset as an integer, so the type check below proves that closing rewrites
        // it as text.
        SetRegistryData(rrUser, kOptions, QStringLiteral("ShowTips"), keepShowing ? 0 : -1, rdInteger);
        // ShowTipsAtStartup starts opposite to the box, so matching afterwards proves that closing
        // copied the box into it.
        ShowTipsAtStartup = !keepShowing;
        {
            TipOfTheDayDialog dialog;
            // Pins the date so LastShown can be compared. The date is stored month/day/year
            // without leading zeros, giving "2/9/2024".
            dialog.setToday(QDate(2024, 2, 9));
            button(dialog, "btnNextTip")->click();
            dialog.findChild<QCheckBox *>(QStringLiteral("chkShowTips"))->setChecked(keepShowing);
            button(dialog, "btnClose")->click();
        }
        QCOMPARE(ShowTipsAtStartup, keepShowing);
        QCOMPARE(option(QStringLiteral("LastTip")), QVariant(2));
        QCOMPARE(option(QStringLiteral("LastShown")), QVariant(QStringLiteral("2/9/2024")));
        const QVariant stored = option(QStringLiteral("ShowTips"));
        QCOMPARE(stored.metaType().id(), QMetaType::QString);
        QCOMPARE(stored.toString(), storedSwitch);
        // The stored text must also read back as the same on/off state through the helper the
        // daily check uses.
        QCOMPARE(ShowTipsValueIsOn(stored), keepShowing);
        // The next showing continues after the tip just closed, wrapping.
        TipOfTheDayDialog next;
        QCOMPARE(next.tipIndex(), 0);
    }

    void closedByEscapeRecordsToo()
    {
        // Nothing is stored beforehand, so the dialog opens on 0 and closes without any clicks.
        writeTips("a\nb\n");
        {
            TipOfTheDayDialog dialog;
            dialog.setToday(QDate(2025, 12, 31));
            // Rejecting, the path Escape takes, must record the tip and the date just like the
            // Close button.
            dialog.reject();
        }
        QCOMPARE(option(QStringLiteral("LastTip")), QVariant(0));
        QCOMPARE(option(QStringLiteral("LastShown")), QVariant(QStringLiteral("12/31/2025")));
    }

private:
    // The same path that the dialog derives from the program directory set in init.
    QString tipFile() const { return m_programDir.filePath(QString::fromLatin1(TipOfTheDayDialog::TipFileName)); }

    void writeTips(const QByteArray &content)
    {
        // The QFile closes when it goes out of scope, which flushes the bytes before the dialog
        // reads them.
        QFile file(tipFile());
        // Truncate lets a shorter tip list replace a longer one left from earlier.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    static QAbstractButton *button(QWidget &dialog, const char *name)
    {
        auto *b = dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
        // Stops the whole run with the button's name, rather than crashing later on a null pointer
        // when an object name changes.
        if (!b)
            qFatal("no button %s", name);
        return b;
    }

    QTemporaryDir m_programDir;
};

ZQX_TEST_CLASS(TestTipOfTheDay)
#include "tst_tipoftheday.moc"
