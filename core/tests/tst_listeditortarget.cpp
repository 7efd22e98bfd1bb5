/*
 * Tests ListEditorTarget. forTag maps a numeric list tag to a dataset name, an optional policy
 * type, a flag for turning read-only after a post and a vocabulary flag. postPending posts the row
 * waiting in the chosen DataModule dataset. The endorsement tags 990 to 993 store their policy
 * type in the POLICYTYPE column. The brokers tag leaves its dataset read-only after the post. Each
 * database test builds a fresh base-schema TestDatabase.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/ListEditorTarget.h"

#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

class TestListEditorTarget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targetByTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("policyType");
        QTest::addColumn<bool>("readOnlyAfter");
        QTest::addColumn<bool>("vocabulary");
        // Brokers and carriers are the only rows listed here that turn read-only after a post.
        QTest::newRow("brokers") << 3 << "qLUBrokr" << "" << true << false;
        QTest::newRow("carriers") << 4 << "qLUCarrier" << "" << true << false;
        QTest::newRow("lenders") << 7 << "qLenders" << "" << false << false;
        QTest::newRow("zips") << 14 << "qZips" << "" << false << false;
        QTest::newRow("certholders") << 600 << "qCertholders" << "" << false << false;
        QTest::newRow("auto endorsements") << 990 << "qEndList" << "Auto" << false << false;
        QTest::newRow("fire endorsements") << 993 << "qEndList" << "Fire" << false << false;
        // A tag that is not listed, such as -1, falls back to the qZList vocabulary list, and tag
        // 13 maps to the same list.
        QTest::newRow("default") << -1 << "qZList" << "" << false << true;
        QTest::newRow("vocabulary tag") << 13 << "qZList" << "" << false << true;
    }
    void targetByTag()
    {
        QFETCH(int, tag);
        const ListEditorTarget t = ListEditorTarget::forTag(tag);
        QTEST(t.dataset, "dataset");
        QTEST(t.policyType, "policyType");
        QTEST(t.readOnlyAfter, "readOnlyAfter");
        QTEST(t.vocabulary, "vocabulary");
    }

    void pendingEndorsementTakesThePolicyType_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("stored");
        QTest::newRow("990") << 990 << "Auto";
        QTest::newRow("991") << 991 << "Boat";
        QTest::newRow("992") << 992 << "Comm";
        QTest::newRow("993") << 993 << "Fire";
    }
    void pendingEndorsementTakesThePolicyType()
    {
        QFETCH(int, tag);
        QFETCH(QString, stored);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qEndList->open();
        dm.qEndList->append();
        dm.qEndList->field("FRMNO").setValue("E-1");
        // The appended row is still being inserted. postPending posts it with the policy type for
        // this tag, and the dataset must then be back in Browse state.
        ListEditorTarget::forTag(tag).postPending(dm);
        QCOMPARE(dm.qEndList->state(), Dataset::State::Browse);
        QCOMPARE(db.scalar("SELECT POLICYTYPE FROM ENDORSEMENTLIST WHERE FRMNO = 'E-1'").toString(), stored);
    }

    void brokersTurnReadOnlyAfterThePost()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qLUBrokr->open();
        dm.qLUBrokr->append();
        dm.qLUBrokr->field("BROKERAGE").setValue("North Brokers");
        ListEditorTarget::forTag(3).postPending(dm);
        QVERIFY(dm.qLUBrokr->isReadOnly());
        // The dataset's BROKERAGE field ends up in the COMPANYNAME column, and a count of 1 shows
        // the row was saved once.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM BROKERLIST WHERE COMPANYNAME = 'North Brokers'").toInt(), 1);
    }
};

ZQX_TEST_CLASS(TestListEditorTarget)
#include "tst_listeditortarget.moc"
