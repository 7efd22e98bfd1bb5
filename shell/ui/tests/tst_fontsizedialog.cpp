/*
 * Tests the font-size dialog: which scale choices it offers for a version, which stored choice it
 * preselects, what ChooseFontScale returns and stores on OK or Cancel, and what its help button
 * says. The stored choice is the "EMF Scale Factor" value in the user's run-time options, and init
 * removes the user settings file before each test so no stored value carries over.
 * chosenFactorIsStored answers the modal dialog through a ModalDriver callback that runs while
 * ChooseFontScale waits for it.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/ui/RadioGroup.h"
#include "platform/SettingsStore.h"
#include "shell/ui/FontSizeDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::ModalDriver;
using Version = FontSizeDialog::Version;

namespace {

// The section name as a QString, built from the Latin-1 RunTimeOptions string so it can be passed
// to registry calls.
const QString kOptions = QString::fromLatin1(RunTimeOptions);

} // namespace

class TestFontSizeDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so every test starts with no stored user settings.
    void init() { QFile::remove(SettingsStore::filePath(SettingsRoot::User)); }

    // The rows show version 10.0 getting four percentages, 6.1 to 6.3 getting three named sizes,
    // and 6.4, 5.1 and 11.0 getting three plain percentages.
    void choicesFollowTheVersion_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QStringList>("choices");
        const QStringList four{"100%", "125%", "150%", "175%"};
        const QStringList named{"Smaller  (100%)", "Medium  (125%)", "Larger  (150%)"};
        const QStringList three{"100%", "125%", "150%"};
        QTest::newRow("10.0") << 10 << 0 << four;
        QTest::newRow("6.1") << 6 << 1 << named;
        QTest::newRow("6.3") << 6 << 3 << named;
        QTest::newRow("6.4") << 6 << 4 << three;
        QTest::newRow("5.1") << 5 << 1 << three;
        QTest::newRow("11.0") << 11 << 0 << three;
    }

    void choicesFollowTheVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QStringList, choices);
        // The static ChoicesFor and a built dialog's choices must agree for the same version.
        QCOMPARE(FontSizeDialog::ChoicesFor({major, minor}), choices);
        FontSizeDialog dialog(nullptr, {major, minor});
        QCOMPARE(dialog.choices(), choices);
    }

    // An index outside the version's choices falls back to 0; for example 3 with three choices (0
    // to 2) gives 0. A negative or non-numeric value also gives 0, while the text "1" is read as
    // 1.
    void storedChoiceIsSelected_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: none stored
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("selected");
        QTest::newRow("none stored") << QVariant() << 10 << 0;
        QTest::newRow("3 of four") << QVariant(3) << 10 << 3;
        QTest::newRow("3 of three") << QVariant(3) << 6 << 0;
        QTest::newRow("2 of three") << QVariant(2) << 6 << 2;
        QTest::newRow("negative") << QVariant(-1) << 10 << 0;
        QTest::newRow("stored as text") << QVariant(QStringLiteral("1")) << 10 << 1;
        QTest::newRow("not a number") << QVariant(QStringLiteral("big")) << 10 << 0;
    }

    void storedChoiceIsSelected()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, major);
        QFETCH(int, selected);
        // Strings are written as rdString and everything else as rdInteger, so the text rows check
        // reading a value stored as a string.
        if (stored.isValid())
            SetRegistryData(rrUser, kOptions, QStringLiteral("EMF Scale Factor"), stored,
                            stored.metaType().id() == QMetaType::QString ? rdString : rdInteger);
        // Minor version 1: major 10 gives four choices and major 6 gives the three named ones, by
        // the table above.
        FontSizeDialog dialog(nullptr, {major, 1});
        QCOMPARE(dialog.itemIndex(), selected);
    }

    // OK stores the chosen index as an integer and gives its factor; Cancel
    // leaves the stored choice alone.
    void chosenFactorIsStored_data()
    {
        QTest::addColumn<int>("choose");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("factor"); // 0: none returned
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("175% with OK") << 3 << true << 1.75 << QVariant(3);
        QTest::newRow("125% with OK") << 1 << true << 1.25 << QVariant(1);
        QTest::newRow("100% with OK") << 0 << true << 1.0 << QVariant(0);
        QTest::newRow("150% cancelled") << 2 << false << 0.0 << QVariant(1);
    }

    void chosenFactorIsStored()
    {
        QFETCH(int, choose);
        QFETCH(bool, ok);
        QFETCH(double, factor);
        QFETCH(QVariant, stored);
        // Each row starts from a stored index of 1, so the cancelled row can check that the value
        // stays 1 and the callback can check the preselection.
        SaveEmfScaleFactor(1);
        // Runs on the modal dialog that ChooseFontScale opens: it selects the row's index and
        // clicks OK or Cancel in the dialog's button box.
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<FontSizeDialog *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->itemIndex(), 1);
            dialog->setItemIndex(choose);
            auto *box = dialog->findChild<QDialogButtonBox *>();
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        // Empty on Cancel; on OK the chosen index's factor, for example index 3 gives 1.75.
        const std::optional<double> result = ChooseFontScale(nullptr);
        // acted() shows the dialog really appeared and the callback ran.
        QVERIFY(driver.acted());
        QCOMPARE(result.has_value(), ok);
        if (ok)
            QCOMPARE(*result, factor);
        QVariant read;
        GetRegistryData(rrUser, kOptions, QStringLiteral("EMF Scale Factor"), read);
        QCOMPARE(read, stored);
    }

    // The help button must raise exactly one information message with the expected title.
    void helpExplains()
    {
        test::RecordingMessageService messages;
        test::ScopedMessageService scope(&messages);
        FontSizeDialog dialog;
        dialog.findChild<QAbstractButton *>(QStringLiteral("btnHelp"))->click();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Things don't fit on the page?"));
        QCOMPARE(messages.requests().first().kind, int(mtInformation));
    }
};

ZQX_TEST_CLASS(TestFontSizeDialog)
#include "tst_fontsizedialog.moc"
