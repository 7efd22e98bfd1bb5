/*
 * Tests the font, placement, colour and read-only rules FormFields applies to XFDL items, one
 * field at a time and through a shipped certificate read by readXfdlForm. The helper built() makes
 * a 20-pixel-high item at top 100 and runs the font rules, then the placement rules, against a
 * FieldStyleContext holding the form number, policy table and default font. The context carries a
 * pointer to the insured ZIP, so a rule can rewrite the caller's ZIP string in place. item() looks
 * a field up across all pages of a read form.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "forms/FormFields.h"
#include "forms/XfdlForm.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::forms;

namespace {

QString shipped(const QString &name)
{
    // Shipped form files are read from the forms/XFDL folder of the source tree.
    return test::sourceDir() + QStringLiteral("/forms/XFDL/") + name;
}

const FormItem &item(const XfdlForm &form, const char *name)
{
    for (const FormPage &page : form.pages)
        if (const FormItem *i = page.find(QLatin1String(name)))
            return *i;
    // A missing name returns a static default item rather than failing, so the checks that follow
    // fail on its values.
    static FormItem none;
    return none;
}

FormItem built(const char *name, int left, int width, const QString &form, const QString &policy,
               QString *zip = nullptr, bool fontInfo = true)
{
    FormItem i;
    i.name = QLatin1String(name);
    i.left = left;
    i.top = 100;
    i.width = width;
    i.height = 20;
    FieldStyleContext c;
    c.formNumber = form;
    c.policyTable = policy;
    c.fieldFontName = QStringLiteral("Tinos");
    c.fieldFontSize = 10;
    c.insuredZip = zip;
    // When fontInfo is false, only the placement rules are applied.
    if (fontInfo)
        applyFieldFontRules(i, c);
    applyFieldPlacementRules(i, c);
    return i;
}

} // namespace

class TestFormFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zip_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("narrow");
        // A nine-digit ZIP, with or without the blank, is rewritten as 5-4 with a dash and needs
        // the narrow font and 10 more pixels.
        QTest::newRow("five, blank, four") << "12345 6789" << "12345-6789" << true;
        QTest::newRow("nine digits") << "123456789" << "12345-6789" << true;
        QTest::newRow("already normalised") << "12345-6789" << "12345-6789" << true;
        QTest::newRow("five digits") << "12345" << "12345" << false;
        QTest::newRow("blanks only removed") << " 123 " << "123" << false;
    }
    // Both insured zip and state fields normalise the program's ZIP, and each
    // then takes the narrow font and 10 more pixels.
    void zip()
    {
        QFETCH(QString, zip);
        QFETCH(bool, narrow);
        for (const char *name : {"NmdInsdMailAddrPostCdA", "NmdInsdMailAddrStOrProvCdA"}) {
            QString value = zip;
            // plain is a field no rule widens, used as the base width.
            const FormItem plain = built("NmdInsdMailAddrLn1A", 100, 80, "24", "DETA");
            const FormItem i = built(name, 100, 80, "24", "DETA", &value);
            QTEST(value, "shown");
            const bool state = QByteArray(name).contains("StOrProv");
            // The state code is narrow anyway; P1 and P3 also widen it.
            QCOMPARE(i.fontName == QStringLiteral("Arial Narrow"), narrow || state);
            // For the state field P1 adds 12 and P3 adds 3, so with a nine-digit ZIP the width is
            // 80 + 15 + 10 = 105.
            const int p1 = state ? 12 + 3 : 0;
            QCOMPARE(i.width, plain.width + p1 + (narrow ? 10 : 0));
        }
    }

    void placement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<int>("leftAfter");
        QTest::addColumn<int>("widthAfter");
        QTest::addColumn<int>("topAfter");
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("centred");
        // Each row names the rules it exercises and gives the item's expected left, width, top,
        // font and centring after they run.
        QTest::newRow("F1+F3 letter field") << "GenLibInsrLetterCdA" << 100 << "24" << "DETA" << 103 << 50 << 100 << "Tinos" << true;
        QTest::newRow("F1+F4 policy date") << "PolGenLibEffDtA" << 100 << "24" << "DETA" << 103 << 50 << 100 << "Arial Narrow" << false;
        QTest::newRow("F4 date with 50 keeps font") << "Frm50DtA" << 100 << "24" << "DETA" << 100 << 50 << 100 << "Tinos" << false;
        QTest::newRow("F4 completion date excepted") << "FrmCmplDtA" << 100 << "24" << "DETA" << 100 << 50 << 100 << "Tinos" << false;
        QTest::newRow("F2 roof") << "ConstructionRoofMaterialCdA" << 100 << "24" << "DETA" << 100 << 50 << 92 << "Tinos" << false;
        // P1 moves the model year 6 pixels left and widens it by 12: from 100 to 94 for Z, but
        // from 4 it stops at 0.
        QTest::newRow("P1 model year at the edge") << "VehModYearA" << 4 << "24" << "DETA" << 0 << 62 << 100 << "Arial Narrow" << false;
        QTest::newRow("P1 model year Z") << "VehModYearZ" << 100 << "24" << "DETA" << 94 << 62 << 100 << "Tinos" << false;
        QTest::newRow("P3 state code") << "DrvLicStOrProvCdF" << 100 << "24" << "DETA" << 97 << 53 << 100 << "Arial Narrow" << false;
        QTest::newRow("P5 location id") << "LocProIdB" << 100 << "24" << "DETA" << 97 << 55 << 100 << "Tinos" << false;
        // Coinsurance A gets P6 and P9, each moving it 3 left and widening it by 5 (100 to 94,
        // width 60); K gets only P9.
        QTest::newRow("P6+P9 coinsurance A moves twice") << "CommercialPropPremisesCoinsurancePcntA" << 100 << "24" << "DETA" << 94 << 60 << 100 << "Tinos" << false;
        QTest::newRow("P9 coinsurance K once") << "CommercialPropPremisesCoinsurancePcntK" << 100 << "24" << "DETA" << 97 << 55 << 100 << "Tinos" << false;
        QTest::newRow("P7 multi-row state") << "NmdInsdMailAddrStOrProvCdAB" << 100 << "24" << "DETA" << 96 << 57 << 100 << "Arial Narrow" << false;
        QTest::newRow("P10 work comp state") << "WrkCompensationPart1StOrProvCdF" << 100 << "24" << "DETA" << 100 << 53 << 100 << "Tinos" << false;
        // P11 lifts the city line by 4 only on form 133, as the next row checks on 125.
        QTest::newRow("P11 form 133 only") << "LocPhysAddrCityNmC" << 100 << "133" << "DETA" << 100 << 50 << 96 << "Tinos" << false;
        QTest::newRow("P11 not on other forms") << "LocPhysAddrCityNmC" << 100 << "125" << "DETA" << 100 << 50 << 100 << "Tinos" << false;
        // Holder and insured on certificate 25 move left and widen so the right edge stays at 150
        // (25 + 125 and 16 + 134); the holder also moves up to 80.
        QTest::newRow("R1 holder on a certificate") << "CertificateHolderFullNmA" << 100 << "25" << "DETA" << 25 << 125 << 80 << "Tinos" << false;
        QTest::newRow("R2 holder on 28") << "AddIntMailAddrLn1A" << 100 << "28" << "DETA" << 25 << 125 << 100 << "Tinos" << false;
        QTest::newRow("R3 insured on 25") << "NmdInsdFullNmA" << 100 << "25" << "DETA" << 16 << 134 << 100 << "Tinos" << false;
        QTest::newRow("R4 insured on 35") << "NmdInsdMailAddrCityNmA" << 100 << "35" << "DETA" << 16 << 220 << 100 << "Tinos" << false;
        QTest::newRow("R5 zip on 80") << "NmdInsdPhysAddrPostCdA" << 100 << "80" << "DETA" << 100 << 62 << 100 << "Tinos" << false;
        QTest::newRow("R1 not on 24 for insured") << "NmdInsdFullNmA" << 100 << "24" << "DETA" << 100 << 50 << 100 << "Tinos" << false;
    }
    void placement()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(QString, form);
        QFETCH(QString, policy);
        const QByteArray n = name.toLatin1();
        const FormItem i = built(n.constData(), left, 50, form, policy);
        QTEST(i.left, "leftAfter");
        QTEST(i.width, "widthAfter");
        QTEST(i.top, "topAfter");
        QTEST(i.fontName, "font");
        QTEST(i.centred, "centred");
    }

    void lenderLinesOnFireForms()
    {
        // The lender line gets size 12 on form 438 BFU only with the DETF table; otherwise it
        // keeps the context's size of 10.
        QCOMPARE(built("LENDERNAMELINE1", 100, 50, "438 BFU", "DETF").fontSize, 12);
        QCOMPARE(built("LENDERNAMELINE1", 100, 50, "438 BFU", "DETA").fontSize, 10);
    }

    void doubleClickAndReadOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("holder") << "CertificateHolderFullNmA" << "DETA" << true << false;
        // Interest name fields open on double click for G but not for H.
        QTest::newRow("interest G") << "AddIntFullNmG" << "DETA" << true << false;
        QTest::newRow("interest H") << "AddIntFullNmH" << "DETA" << false << false;
        QTest::newRow("insured on auto") << "NmdInsdFullNmA" << "DETA" << false << false;
        // The insured name is a double-click field on the fire table (DETF), not on the auto
        // table.
        QTest::newRow("insured on fire") << "NmdInsdFullNmAA" << "DETF" << true << false;
        QTest::newRow("producer") << "ProFullNmA" << "DETA" << false << true;
        // Producer names are read-only except the B field, which the user types in.
        QTest::newRow("producer B is typed in") << "ProFullNmB" << "DETA" << false << false;
        QTest::newRow("producer AH") << "ProFullNmAH" << "DETA" << false << true;
        QTest::newRow("cancellation producer") << "ProCancellationFullNmA" << "DETA" << false << true;
    }
    void doubleClickAndReadOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, policy);
        QTEST(isDoubleClickField(name, policy), "doubleClick");
        QTEST(isReadOnlyField(name), "readOnly");
    }

    // The shipped certificate: names, colours, read-only state and the
    // certificate's moves of the insured and holder lines.
    void sampleCertificate()
    {
        // With fieldRules on, the reader applies the same rules as built(), so the ZIP pointer
        // below is rewritten while the form loads.
        XfdlLayoutOptions o;
        o.programDir = test::sourceDir() + QStringLiteral("/forms/");
        o.formNumber = QStringLiteral("25");
        o.fieldRules = true;
        o.policyTable = QStringLiteral("DETA");
        o.fieldFontName = QStringLiteral("Tinos");
        QString zip = QStringLiteral("12345 6789");
        o.insuredZip = &zip;
        const XfdlForm form = readXfdlForm(shipped("25.xfdl"), o);
        const FormItem &producer = item(form, "ProFullNmA");
        QVERIFY(producer.readOnly);
        QCOMPARE(producer.color, fieldColor()); // recoloured by the fields built after it
        const FormItem &holder = item(form, "CertificateHolderFullNmA");
        QCOMPARE(holder.color, doubleClickColor());
        // Expected positions are written as the shipped geometry with the certificate's left moves
        // (75 and 84) applied.
        QCOMPARE(holder.left, 110 - 75);
        QCOMPARE(holder.width, 330 - 2 - 4 + 75);
        const FormItem &insured = item(form, "NmdInsdFullNmA");
        QCOMPARE(insured.left, 110 - 84);
        QCOMPARE(insured.color, fieldColor());
        QCOMPARE(item(form, "PolGenLibPolNumIdA").color, doubleClickColor());
        QCOMPARE(item(form, "NmdInsdMailAddrPostCdA").fontName, QStringLiteral("Arial Narrow"));
        // The ZIP passed in is normalised in place while the form is read.
        QCOMPARE(zip, QStringLiteral("12345-6789"));
        QCOMPARE(item(form, "FrmCmplDtA").fontName, QStringLiteral("Tinos"));
        QVERIFY(!item(form, "NmdInsdFullNmA").readOnly);
    }

    // The last text field keeps what its own build gave it.
    void lastFieldKeepsItsOwnColour()
    {
        XfdlForm form;
        FormPage page;
        // The page colour is set so an item that no rule recolours can be told apart.
        page.color = ItemColor{10, 20, 30};
        for (const char *name : {"ProFullNmA", "NmdInsdFullNmA"}) {
            FormItem i;
            i.name = QLatin1String(name);
            i.readOnly = isReadOnlyField(i.name);
            page.items << i;
        }
        form.pages << page;
        // A copy lets the same two items be coloured in both orders.
        XfdlForm insuredLast = form;
        colourTextFields(insuredLast, QStringLiteral("DETA"));
        // With the insured last, it ends with the double-click colour and the producer before it
        // with the field colour.
        QCOMPARE(insuredLast.pages[0].items[1].color, doubleClickColor());
        QCOMPARE(insuredLast.pages[0].items[0].color, fieldColor());
        // Swapping puts the producer last; it then keeps the page colour while the insured gets
        // the field colour.
        std::swap(form.pages[0].items[0], form.pages[0].items[1]);
        colourTextFields(form, QStringLiteral("DETA"));
        QCOMPARE(form.pages[0].items[1].color, (ItemColor{10, 20, 30}));
        QCOMPARE(form.pages[0].items[0].color, fieldColor());
    }
};

ZQX_TEST_CLASS(TestFormFields)
#include "tst_formfields.moc"
