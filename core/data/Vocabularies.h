#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The agency's own drop-down vocabularies: the entries of most drop-down boxes
// live in Z_LISTS (one row per topic and value). The program keeps one
// in-memory list per topic, which the account, member and policy screens hand
// to their boxes when they open, and writes each list to a cache file in the
// per-user VAL folder.
namespace zqx {

class Dataset;

// One entry of the topic list built by CreateListOfDropDownLists.
struct VocabularyEntry
{
    QString listName;           // the list's (and cache file's) name
    QString topic;              // the Z_LISTS topic it reads
    QStringList *list = nullptr; // owned by the DropDownVocabularyLists
};

class DropDownVocabularyLists
{
public:
    static constexpr int TopicCount = 65;

    // The Z_LISTS topics in their fixed order, the order of the refresh.
    static const QStringList &topics();
    // The list name of a topic: the topic itself, except "Languages", whose
    // list and cache file are named "slLanguages".
    static QString listNameOf(const QString &topic);
    // The list of agency administration passwords: kept in memory as salted
    // hashes only, never written to a cache file.
    static bool isPasswordList(const QString &listName);
    // userDataDir() + "VAL/" + list name + ".VAB".
    static QString cacheFilePath(const QString &listName);

    DropDownVocabularyLists();
    DropDownVocabularyLists(const DropDownVocabularyLists &) = delete;
    DropDownVocabularyLists &operator=(const DropDownVocabularyLists &) = delete;

    // Creates the lists that do not exist yet (empty) and appends one entry
    // per topic, in order, to `entries`.
    void CreateListOfDropDownLists(QList<VocabularyEntry> &entries);

    // The refresh: every topic in order, each read from Z_LISTS through
    // `query` (its statement is replaced; it is closed after each topic) and
    // written to its cache file. A database error or a cache file that cannot
    // be written ends the refresh at that topic and is raised (DatasetError,
    // zqx::Error); the topics before it keep their new values, the rest their
    // old ones. A missing VAL folder is such an error: start-up makes it.
    void CopyCboLists(Dataset &query);
    // The same over a scratch dataset of its own on `connectionName`.
    void CopyCboLists(const QString &connectionName);

    // Reloads one list (by topic or list name) the same way: reads it, and
    // writes its cache file unless it is the password list. Raises
    // zqx::Error for a name that is none of the topics.
    void refreshTopic(Dataset &query, const QString &name);

    // The list of a topic, by topic or list name ("Languages" and
    // "slLanguages" give the same list); empty before the first refresh and
    // for an unknown name. The password list holds hashes, not passwords.
    QStringList list(const QString &name) const;
    // Whether the lists exist (CreateListOfDropDownLists ran and they were
    // not freed since).
    bool isCreated() const { return m_created; }
    // Whether `candidate` is one of the values of the password list.
    bool matchesAdminPassword(const QString &candidate) const;
    // Frees the lists (the main window does at its close).
    void clear();

private:
    int indexOf(const QString &name) const;
    void load(Dataset &query, int index);

    std::array<QStringList, TopicCount> m_lists;
    bool m_created = false;
};

// The program's lists.
DropDownVocabularyLists &dropDownVocabularyLists();

// The refresh of the program's lists through the data module's scratch query
// qPredefined1. Raises zqx::Error when there is no data module, and what the
// refresh raises.
void CopyCboLists();

} // namespace zqx
