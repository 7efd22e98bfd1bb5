/*
 * Keeps one in-memory string list per Z_LISTS topic, in the fixed order of topics(), and fills the
 * lists through a Dataset the caller supplies. A full refresh (CopyCboLists) or a single reload
 * (refreshTopic) marks the lists as created. Each then calls load, which reads the topic's
 * distinct values, stores them in m_lists and writes them to a cache file. The administration
 * password list is the exception: it holds only hashes and stays in memory. list and
 * matchesAdminPassword read the stored lists, and clear empties them and resets the created flag.
 */
#include "core/data/Vocabularies.h"
#include "core/app/PasswordHash.h"

#include "core/app/AppPaths.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSaveFile>

namespace zqx {

namespace {

const QString kLanguagesTopic = QStringLiteral("Languages");
const QString kLanguagesList = QStringLiteral("slLanguages");
const QString kPasswordList = QStringLiteral("ADMINPW");

// Closes the scratch query however the topic ends.
struct CloseOnExit
{
    Dataset &query;
    // Runs on normal exit and also when open or a read throws, so the caller's scratch query is
    // never left open.
    ~CloseOnExit() { query.close(); }
};

// One value a line, each ended by CR LF, in UTF-8 (the system's text
// encoding here). Written to a temporary file and renamed, so a failed write
// never leaves half a list behind.
void writeCacheFile(const QString &listName, const QStringList &values)
{
    // Example: the list "slLanguages" goes to userDataDir() + "VAL/slLanguages.VAB"; the existing
    // file is replaced only when commit succeeds.
    const QString path = DropDownVocabularyLists::cacheFilePath(listName);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QString &value : values) {
        // A failed open also leaves ok false, so nothing is written; after the first short or
        // failed write, the remaining values are skipped.
        if (!ok)
            break;
        const QByteArray line = value.toUtf8() + "\r\n";
        ok = file.write(line) == line.size();
    }
    // When a write failed, commit is not reached, so the save file is discarded and the previous
    // cache file stays as it was.
    if (!ok || !file.commit())
        throw Error(QStringLiteral("Cannot write the list file %1: %2").arg(path, file.errorString()));
}

} // namespace

const QStringList &DropDownVocabularyLists::topics()
{
    static const QStringList all{
        QStringLiteral("AABS"),        QStringLiteral("AADB"),          QStringLiteral("ABI"),
        QStringLiteral("AccountEvents"), QStringLiteral("ACOLL"),       QStringLiteral("ACOMP"),
        QStringLiteral("ADED"),        QStringLiteral("ADMINPW"),       QStringLiteral("AGB"),
        QStringLiteral("AISOPERF"),    QStringLiteral("AMED"),          QStringLiteral("AMILES"),
        QStringLiteral("AOWNERSHIP"),  QStringLiteral("APD"),           QStringLiteral("APIP"),
        QStringLiteral("APKG"),        QStringLiteral("ARENT"),         QStringLiteral("AREST"),
        QStringLiteral("ARTCL"),       QStringLiteral("ASVEH"),         QStringLiteral("ASYMB"),
        QStringLiteral("ATHEFTDEV"),   QStringLiteral("ATOW"),          QStringLiteral("AUMPD"),
        QStringLiteral("AYES"),        QStringLiteral("BldgType"),      QStringLiteral("CardGroup"),
        QStringLiteral("CPFORM"),      QStringLiteral("CPTYPE"),        QStringLiteral("EndorsmentList"),
        QStringLiteral("EPolType"),    QStringLiteral("EPrefStd"),      QStringLiteral("FAGE50"),
        QStringLiteral("FCMPTR"),      QStringLiteral("FDED"),          QStringLiteral("FFORM"),
        QStringLiteral("FGOOD"),       QStringLiteral("FGUNS"),         QStringLiteral("FilingType"),
        QStringLiteral("FJEWL"),       QStringLiteral("FLIAB"),         QStringLiteral("FLOSAS"),
        QStringLiteral("FMED"),        QStringLiteral("FMONY"),         QStringLiteral("FPOLTYPE"),
        QStringLiteral("FPropClassCodes"), QStringLiteral("FSECU"),     QStringLiteral("FSettlementCode"),
        QStringLiteral("FSILV"),       QStringLiteral("Garage"),        QStringLiteral("IMGCAT"),
        QStringLiteral("Languages"),   QStringLiteral("LPOLTYPE"),      QStringLiteral("MemberTypes"),
        QStringLiteral("MFILEREASON"), QStringLiteral("MLICENSESTATUS"), QStringLiteral("MMARITALSTATUS"),
        QStringLiteral("Pending"),     QStringLiteral("PlanName"),      QStringLiteral("PremFinanceCompanies"),
        QStringLiteral("Roofing"),     QStringLiteral("Sources"),       QStringLiteral("ULiab"),
        QStringLiteral("UType"),       QStringLiteral("HPolType"),
    };
    // Guards the count that sizes m_lists; in debug builds, adding a topic without raising
    // TopicCount trips this check.
    Q_ASSERT(all.size() == TopicCount);
    return all;
}

QString DropDownVocabularyLists::listNameOf(const QString &topic)
{
    // Exact, case-sensitive match, so only "Languages" is renamed.
    return topic == kLanguagesTopic ? kLanguagesList : topic;
}

bool DropDownVocabularyLists::isPasswordList(const QString &listName)
{
    // The comparison is made after upper-casing, so "adminpw" also names the password list.
    return listName.toUpper() == kPasswordList;
}

QString DropDownVocabularyLists::cacheFilePath(const QString &listName)
{
    return paths::userDataDir() + QStringLiteral("VAL/") + listName + QStringLiteral(".VAB");
}

DropDownVocabularyLists::DropDownVocabularyLists() = default;

void DropDownVocabularyLists::CreateListOfDropDownLists(QList<VocabularyEntry> &entries)
{
    // Set before anything is loaded, so isCreated turns true even when the first load then throws.
    m_created = true;
    const QStringList &all = topics();
    // Each entry points into m_lists; the pointer stays valid as long as this object does, and the
    // object cannot be copied.
    for (int i = 0; i < TopicCount; ++i)
        entries.append(VocabularyEntry{listNameOf(all.at(i)), all.at(i), &m_lists[size_t(i)]});
}

void DropDownVocabularyLists::CopyCboLists(Dataset &query)
{
    QList<VocabularyEntry> entries;
    // Called here only to mark the lists as created; the entries it builds are not kept.
    CreateListOfDropDownLists(entries);
    // Lets pending events run once before the loads, and only when an application object exists,
    // so the refresh also works without one.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    for (int i = 0; i < TopicCount; ++i)
        load(query, i);
}

void DropDownVocabularyLists::CopyCboLists(const QString &connectionName)
{
    Dataset query(connectionName);
    CopyCboLists(query);
}

void DropDownVocabularyLists::refreshTopic(Dataset &query, const QString &name)
{
    // The name is looked up before the lists are marked created, so an unknown name throws and
    // leaves the flag as it was.
    const int index = indexOf(name);
    if (index < 0)
        throw Error(QStringLiteral("There is no drop-down list named \"%1\".").arg(name));
    m_created = true;
    load(query, index);
}

void DropDownVocabularyLists::load(Dataset &query, int index)
{
    const QString topic = topics().at(index);
    const QString listName = listNameOf(topic);
    const bool password = isPasswordList(listName);
    QStringList values;
    {
        CloseOnExit closer{query};
        // Closes any statement left open before the SQL and the parameter are replaced.
        query.close();
        // DISTINCT drops repeated values of the topic; with no ORDER BY, the list keeps whatever
        // order the database returns.
        query.setSql(QStringLiteral(
            "SELECT DISTINCT TOPIC_NAME, ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = :TOPIC_NAME"));
        query.setParam(QStringLiteral("TOPIC_NAME"), topic);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const QString value = query.field(QStringLiteral("ITEM_VALUE")).asString();
            // Stored as a salted hash (the upgrade turns old clear values
            // into one); an old clear value is hashed here until then.
            values.append(password ? (IsPasswordHash(value) ? value : HashPassword(value)) : value);
        }
    }
    // The list is assigned only after the whole read has succeeded, so a database error mid-read
    // leaves the old list in place.
    m_lists[size_t(index)] = values;
    // The in-memory list is already replaced when the file write fails, so list() and the cache
    // file can then differ.
    if (!password)
        writeCacheFile(listName, values);
}

int DropDownVocabularyLists::indexOf(const QString &name) const
{
    const QStringList &all = topics();
    for (int i = 0; i < TopicCount; ++i) {
        // Either name matches: "slLanguages" and "Languages" both give the index of "Languages";
        // the comparison is case sensitive.
        if (all.at(i) == name || listNameOf(all.at(i)) == name)
            return i;
    }
    return -1;
}

QStringList DropDownVocabularyLists::list(const QString &name) const
{
    const int index = indexOf(name);
    // An unknown name gives an empty list; a known one gives the stored list as it stands,
    // possibly empty before a refresh.
    return index < 0 ? QStringList() : m_lists[size_t(index)];
}

bool DropDownVocabularyLists::matchesAdminPassword(const QString &candidate) const
{
    // An empty candidate is refused before any stored hash is checked.
    if (candidate.isEmpty())
        return false;
    bool found = false;
    // ADMINPW is one of the topics, so indexOf finds it. Every stored hash is verified with no
    // early exit, and the result is true when any of them matched.
    for (const QString &stored : m_lists[size_t(indexOf(kPasswordList))])
        found |= VerifyPassword(candidate, stored);
    return found;
}

void DropDownVocabularyLists::clear()
{
    // Only the contents are emptied; the array keeps its TopicCount slots.
    for (QStringList &l : m_lists)
        l.clear();
    m_created = false;
}

DropDownVocabularyLists &dropDownVocabularyLists()
{
    // Created on the first call and kept until program exit; every caller gets the same object.
    static DropDownVocabularyLists lists;
    return lists;
}

void CopyCboLists()
{
    // With no data module, or no qPredefined1, this raises zqx::Error before the query is touched.
    if (!DM || !DM->qPredefined1)
        throw Error(QStringLiteral("The drop-down lists cannot be loaded: there is no database connection."));
    dropDownVocabularyLists().CopyCboLists(*DM->qPredefined1);
}

} // namespace zqx
