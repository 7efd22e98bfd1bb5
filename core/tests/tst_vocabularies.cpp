/*
 * Tests the drop-down vocabulary lists. It checks the fixed table of 65 topics, and that a full
 * refresh from the Z_LISTS table fills each list and writes one cache file per list under VAL/. It
 * checks that the ADMINPW topic is neither written to a file nor kept as plain text, and what is
 * left behind when a cache write fails partway. It also covers refreshing a single topic and the
 * global CopyCboLists that runs through the DM data module. The helpers insert rows, read cache
 * files back and build the bytes a cache file is expected to hold.
 */
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/SessionState.h"
#include "core/data/Vocabularies.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::test::ScopedUserDataDir;
using zqx::test::TestDatabase;

namespace {

// Prepares the insert, then binds and executes it in one comma expression. The result is false if
// either prepare or exec fails; the results of bindValue are not checked.
bool addValue(TestDatabase &db, const QString &topic, const QString &value)
{
    QSqlQuery q(db.database());
    return q.prepare("INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES (:T, :V)")
           && (q.bindValue(":T", topic), q.bindValue(":V", value), q.exec());
}

// A file that cannot be opened reads as "<missing>". This keeps it distinct from an empty file, so
// a comparison with empty bytes proves the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Takes the list by value, so the caller's list is not reordered. It is used where the test does
// not fix the order of values after a refresh.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// What a cache file must hold for a list: each value and CR LF, UTF-8.
QByteArray expectedFile(const QStringList &values)
{
    QByteArray bytes;
    for (const QString &v : values)
        bytes += v.toUtf8() + "\r\n";
    return bytes;
}

} // namespace

class TestVocabularies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test here needs the test database engine, so the run stops at once if its root cannot
    // be found.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void topicListHasTheSixtyFiveTopicsInOrder()
    {
        const QStringList expected{
            "AABS", "AADB", "ABI", "AccountEvents", "ACOLL", "ACOMP", "ADED", "ADMINPW", "AGB", "AISOPERF",
            "AMED", "AMILES", "AOWNERSHIP", "APD", "APIP", "APKG", "ARENT", "AREST", "ARTCL", "ASVEH", "ASYMB",
            "ATHEFTDEV", "ATOW", "AUMPD", "AYES", "BldgType", "CardGroup", "CPFORM", "CPTYPE", "EndorsmentList",
            "EPolType", "EPrefStd", "FAGE50", "FCMPTR", "FDED", "FFORM", "FGOOD", "FGUNS", "FilingType", "FJEWL",
            "FLIAB", "FLOSAS", "FMED", "FMONY", "FPOLTYPE", "FPropClassCodes", "FSECU", "FSettlementCode",
            "FSILV", "Garage", "IMGCAT", "Languages", "LPOLTYPE", "MemberTypes", "MFILEREASON",
            "MLICENSESTATUS", "MMARITALSTATUS", "Pending", "PlanName", "PremFinanceCompanies", "Roofing",
            "Sources", "ULiab", "UType", "HPolType"};
        // Checks the literal table itself, so an added or dropped name fails here and not as a
        // confusing mismatch in the loop below.
        QCOMPARE(expected.size(), 65);

        DropDownVocabularyLists lists;
        QVERIFY(!lists.isCreated());
        // An entry pointing at a list outside the object checks that CreateListOfDropDownLists
        // appends to the caller's entries and leaves the existing ones in place.
        QStringList stranger{"kept"};
        QList<VocabularyEntry> entries{VocabularyEntry{"before", "before", &stranger}};
        lists.CreateListOfDropDownLists(entries);
        QVERIFY(lists.isCreated());
        // 1 existing entry plus 65 topics gives 66.
        QCOMPARE(entries.size(), 66);
        QCOMPARE(entries.first().listName, QStringLiteral("before")); // appended, not replaced
        QSet<QStringList *> distinctLists;
        for (int i = 0; i < 65; ++i) {
            const VocabularyEntry &e = entries.at(i + 1);
            QCOMPARE(e.topic, expected.at(i));
            // Languages is the only topic whose list name differs from its topic.
            QCOMPARE(e.listName, e.topic == "Languages" ? QStringLiteral("slLanguages") : e.topic);
            QVERIFY(e.list);
            distinctLists.insert(e.list);
        }
        // 65 different pointers show that each topic has its own list storage.
        QCOMPARE(distinctLists.size(), 65);
    }

    void refreshFillsListsAndWritesCacheFiles()
    {
        ScopedUserDataDir data;
        QVERIFY(EnsureValFolder());
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The rows include a duplicate "Referral" and a lowercase "sources" topic, to check
        // duplicate removal and exact-case matching. The ADMINPW value is searched for later in
        // every cache file.
        for (const auto &[topic, value] : QList<std::pair<QString, QString>>{
                 {"Sources", "Walk-in"}, {"Sources", "Referral"}, {"Sources", "Referral"}, {"sources", "Wrong case"},
                 {"Languages", "Français"}, {"Languages", "Spanish"}, {"ADMINPW", "s3cret!"}, {"PlanName", "Gold"}}) {
            QVERIFY2(addValue(db, topic, value), qPrintable(topic + value));
        }

        DropDownVocabularyLists lists;
        Dataset query(db.connectionName());
        lists.CopyCboLists(query);
        // The refresh leaves the dataset it was given closed.
        QVERIFY(!query.isActive());

        // Duplicates appear once; the topic matches with its exact letters.
        QCOMPARE(sorted(lists.list("Sources")), QStringList({"Referral", "Walk-in"}));
        QCOMPARE(sorted(lists.list("slLanguages")), QStringList({"Français", "Spanish"}));
        // Looking up by the topic "Languages" returns the same list as looking up by its list
        // name.
        QCOMPARE(lists.list("Languages"), lists.list("slLanguages"));
        QCOMPARE(lists.list("PlanName"), QStringList({"Gold"}));
        // A topic with no rows and a name that is not a topic both give an empty list; neither
        // throws.
        QVERIFY(lists.list("AABS").isEmpty());
        QVERIFY(lists.list("NoSuchTopic").isEmpty());

        const QString val = data.path() + "VAL/";
        QCOMPARE(fileBytes(val + "Sources.VAB"), expectedFile(lists.list("Sources")));
        QCOMPARE(fileBytes(val + "slLanguages.VAB"), expectedFile(lists.list("slLanguages")));
        QVERIFY(fileBytes(val + "slLanguages.VAB").contains("Fran\xc3\xa7" "ais\r\n"));
        QCOMPARE(fileBytes(val + "PlanName.VAB"), QByteArray("Gold\r\n"));
        // Because a missing file reads as "<missing>", equality with empty bytes shows that a
        // topic with no rows still gets an empty file.
        QCOMPARE(fileBytes(val + "AABS.VAB"), QByteArray()); // empty topic: empty file
        QVERIFY(!QFile::exists(val + "Languages.VAB"));
        QVERIFY(!QFile::exists(val + "ADMINPW.VAB"));
        // 65 topics minus ADMINPW gives 64 files. Languages is written under its list name, not
        // under its topic name.
        QCOMPARE(QDir(val).entryList(QDir::Files).size(), 64);

        // The password is neither cached nor kept in the clear.
        for (const QString &file : QDir(val).entryList(QDir::Files))
            QVERIFY2(!fileBytes(val + file).contains("s3cret"), qPrintable(file));
        // The admin topic still holds one entry, but not the plain value. matchesAdminPassword
        // needs the whole value: a prefix or an empty string does not match.
        QCOMPARE(lists.list("ADMINPW").size(), 1);
        QVERIFY(!lists.list("ADMINPW").first().contains("s3cret"));
        QVERIFY(lists.matchesAdminPassword("s3cret!"));
        QVERIFY(!lists.matchesAdminPassword("s3cret"));
        QVERIFY(!lists.matchesAdminPassword(""));

        // A second refresh overwrites: a removed value is gone from list and file.
        QVERIFY(db.exec("DELETE FROM Z_LISTS WHERE ITEM_VALUE = 'Walk-in'"));
        // The same dataset is reused, so a refresh can reopen a dataset that an earlier refresh
        // closed.
        lists.CopyCboLists(query);
        QCOMPARE(lists.list("Sources"), QStringList({"Referral"}));
        QCOMPARE(fileBytes(val + "Sources.VAB"), QByteArray("Referral\r\n"));

        // clear both resets the created flag and empties every list.
        lists.clear();
        QVERIFY(!lists.isCreated());
        QVERIFY(lists.list("Sources").isEmpty());
    }

    void failedCacheWriteStopsAtThatTopic()
    {
        ScopedUserDataDir data;
        QVERIFY(EnsureValFolder());
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(addValue(db, "AABS", "old a"));
        QVERIFY(addValue(db, "AADB", "old b"));
        DropDownVocabularyLists lists;
        Dataset query(db.connectionName());
        lists.CopyCboLists(query);

        QVERIFY(db.exec("UPDATE Z_LISTS SET ITEM_VALUE = 'new ' || ITEM_VALUE"));
        // Removing the VAL folder makes the first cache write fail.
        QVERIFY(QDir(data.path() + "VAL").removeRecursively());
        // The refresh throws Error, yet the dataset is still left closed.
        QVERIFY_THROWS_EXCEPTION(Error, lists.CopyCboLists(query));
        QVERIFY(!query.isActive());
        // The failing topic was read before its file failed; the next ones keep their old values.
        QCOMPARE(lists.list("AABS"), QStringList({"new old a"}));
        QCOMPARE(lists.list("AADB"), QStringList({"old b"}));
    }

    void oneTopicIsRefreshedAlone()
    {
        ScopedUserDataDir data;
        QVERIFY(EnsureValFolder());
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(addValue(db, "Languages", "English"));
        DropDownVocabularyLists lists;
        Dataset query(db.connectionName());
        lists.CopyCboLists(query);

        QVERIFY(addValue(db, "Languages", "Polish"));
        QVERIFY(addValue(db, "Sources", "Radio"));
        // Only the named topic is read again; its list and its file are both rewritten.
        lists.refreshTopic(query, "Languages");
        QCOMPARE(sorted(lists.list("slLanguages")), QStringList({"English", "Polish"}));
        QCOMPARE(fileBytes(data.path() + "VAL/slLanguages.VAB"), expectedFile(lists.list("slLanguages")));
        QVERIFY(lists.list("Sources").isEmpty()); // not reloaded
        // Sources.VAB is still the empty file from the first full refresh, which ran when Sources
        // had no rows.
        QCOMPARE(fileBytes(data.path() + "VAL/Sources.VAB"), QByteArray());

        // A name that is not a topic throws Error instead of being ignored.
        QVERIFY_THROWS_EXCEPTION(Error, lists.refreshTopic(query, "NoSuchTopic"));
    }

    void programRefreshRunsOnTheDataModule()
    {
        ScopedUserDataDir data;
        QVERIFY(EnsureValFolder());
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(addValue(db, "MemberTypes", "Spouse"));

        DM = nullptr;
        // With no data module set, the global refresh throws Error.
        QVERIFY_THROWS_EXCEPTION(Error, CopyCboLists());

        // The global refresh uses the module's qPredefined1 dataset and the shared
        // dropDownVocabularyLists(). DM is reset before dm goes out of scope, and the shared lists
        // are cleared at the end so later tests start empty.
        DataModule dm(db.connectionName());
        DM = &dm;
        CopyCboLists();
        DM = nullptr;
        QCOMPARE(dropDownVocabularyLists().list("MemberTypes"), QStringList({"Spouse"}));
        QVERIFY(!dm.qPredefined1->isActive());
        dropDownVocabularyLists().clear();
    }
};

ZQX_TEST_CLASS(TestVocabularies)
#include "tst_vocabularies.moc"
