/*
 * Drives the commercial address dialog through exec() with a ModalDriver and checks the three
 * strings passed to it by reference. The constructor is expected to clear them. Closing then fills
 * name and address from the two radio groups' choices, and leaves the third string empty.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/ui/RadioGroup.h"
#include "policies/ui/CommercialAddressDialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;

class TestCommercialAddressDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the test if a dialog is still modal, for example when the driver never closed it.
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // An empty item name leaves that group's default. "item1" picks the group's second choice. The
    // Cancel row shows the chosen name is still written back, while the untouched address keeps
    // its default.
    void closingFillsTheVariables_data()
    {
        QTest::addColumn<QString>("nameItem");
        QTest::addColumn<QString>("addressItem");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("defaults, OK") << "" << "" << "OKBtn" << "Joe's Diner" << "Address on Policy";
        QTest::newRow("changed, OK") << "item1" << "item1" << "OKBtn" << "Carter Holdings LLC"
                                     << "The Account's Address";
        QTest::newRow("changed, Cancel") << "item1" << "" << "CancelBtn" << "Carter Holdings LLC"
                                         << "Address on Policy";
    }
    void closingFillsTheVariables()
    {
        QFETCH(QString, nameItem);
        QFETCH(QString, addressItem);
        QFETCH(QString, press);
        QString name = "old", address = "old", csz = "old";
        CommercialAddressDialog dlg(nullptr, name, address, csz, "Joe's Diner", "Carter Holdings LLC");
        QVERIFY(name.isEmpty() && address.isEmpty() && csz.isEmpty());
        QStringList choices;
        // Runs while exec() blocks. It records both groups' captions before clicking anything.
        ModalDriver driver([&](QWidget *) {
            choices = dlg.rgpOtherName->items() + dlg.rgpOtherAddress->items();
            if (!nameItem.isEmpty())
                dlg.rgpOtherName->findChild<QRadioButton *>(nameItem)->click();
            if (!addressItem.isEmpty())
                dlg.rgpOtherAddress->findChild<QRadioButton *>(addressItem)->click();
            dlg.findChild<QPushButton *>(press)->click();
        });
        dlg.exec();
        QVERIFY(!driver.timedOut());
        QCOMPARE(choices, (QStringList{"Joe's Diner", "Carter Holdings LLC", "Address on Policy",
                                       "The Account's Address"}));
        QTEST(name, "name");
        QTEST(address, "address");
        QVERIFY(csz.isEmpty());
    }
};

ZQX_TEST_CLASS(TestCommercialAddressDialog)
#include "tst_commercialaddressdialog.moc"
