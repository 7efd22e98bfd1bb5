/*
 * Tests MakeFieldName, which turns an underscore-separated item id into the short field name used
 * by the forms. The cases show that each word is shortened from a fixed word table, with some
 * entries matched only as a prefix and others only exactly. Words with no entry are kept whole,
 * and empty words are dropped. Text before the first capital is dropped, so an id in lower case
 * only yields an empty name.
 */
#include "TestRegistry.h"
#include "forms/FieldNames.h"

#include <QtTest>

using zqx::forms::MakeFieldName;

class TestFieldNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void makesTheFieldName_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("fieldName");
        QTest::newRow("named insured") << "NamedInsured_FullName_A" << "NmdInsdFullNmA";
        QTest::newRow("producer line two") << "Producer_MailingAddress_LineTwo_A" << "ProMailAddrLn2A";
        QTest::newRow("auto policy number") << "Policy_AutomobileLiability_PolicyNumberIdentifier_A"
                                            << "PolAutLibPolNumIdA";
        // "Workers" is shortened as a prefix, while "Compensation" and "Employers" have no entry
        // and stay whole.
        QTest::newRow("prefix work") << "WorkersCompensation_Employers_InsurerLetterCode_A"
                                     << "WrkCompensationEmployersInsrLetterCdA";
        QTest::newRow("words without entry") << "CertificateHolder_FullName_A" << "CertificateHolderFullNmA";
        // "ACORD" is replaced before the id is split into words.
        QTest::newRow("ACORD replaced first") << "ACORD_Form_Number" << "AcdFrmNum";
        // A run of capitals such as NAIC is kept as one word.
        QTest::newRow("run of capitals") << "NAIC_Code" << "NAICCd";
        QTest::newRow("prefix reporting") << "Reporting_Date" << "RepDt";
        QTest::newRow("prefix reported") << "Reported_Date" << "RepDt";
        QTest::newRow("prefix workers count") << "Workers_Count" << "WrkCnt";
        // "page1" holds no capital before the underscore and is dropped, and the remaining word
        // starts with a capital.
        QTest::newRow("leading text dropped") << "page1_field" << "Field";
        QTest::newRow("lower case only") << "lowercaseonly" << "";
        QTest::newRow("digit stays with word") << "Line1_A" << "Line1A";
        QTest::newRow("vehicle model year") << "Vehicle_ModelYear_Z" << "VehModYearZ";
        QTest::newRow("state or province") << "NamedInsured_MailingAddress_StateOrProvinceCode_A"
                                           << "NmdInsdMailAddrStOrProvCdA";
        // A word table entry may be in mixed case, as "DcOp" shows.
        QTest::newRow("mixed case entry") << "Discontinued_Operation" << "DcOp";
        QTest::newRow("abbreviation recased") << "PriBusAlso_A" << "PriBusAlsoA";
        // Only the misspelt "Transporation" has an entry; the correct spelling has none and stays
        // whole.
        QTest::newRow("transporation matched exactly") << "Hospital_Transporation" << "HospTrans";
        QTest::newRow("transportation has no entry") << "Transportation_Cost" << "TransportationCost";
        // "Manufacture" matches exactly, giving Mfg, while "Manufacturers" only matches the prefix
        // entry Man.
        QTest::newRow("manufacture is exact") << "Manufacture_Date" << "MfgDt";
        QTest::newRow("manufacturer prefix") << "Manufacturers_Name" << "ManNm";
        // "One" and "Two" become digits.
        QTest::newRow("one and two") << "Line_One_Two" << "Ln12";
        QTest::newRow("authorized representative signature")
            << "ProducerAuthorizedRepresentative_Signature_A" << "ProAuthReprSigA";
        QTest::newRow("empty words dropped") << "__Named__Insured__" << "NmdInsd";
        QTest::newRow("empty id") << "" << "";
    }
    void makesTheFieldName()
    {
        QFETCH(QString, itemId);
        QFETCH(QString, fieldName);
        QCOMPARE(MakeFieldName(itemId), fieldName);
    }
};

ZQX_TEST_CLASS(TestFieldNames)
#include "tst_fieldnames.moc"
