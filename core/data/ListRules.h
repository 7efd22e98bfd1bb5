#pragma once
#include <QString>

#include <functional>

namespace zqx {

class Dataset;
class DataModule;

// The rules of the agency's shared lists: unique carrier and broker names,
// the topic of a new vocabulary row from the list editor's tag, the cached
// vocabularies reloaded after a change, the lenders kept in order and the
// users' change stamp. GUI thread only.
class ListRules
{
public:
    explicit ListRules(DataModule &dm);

    // Reloads the cached vocabularies and re-applies them to the open screens
    // after a vocabulary row was saved; set by whoever owns the caches.
    std::function<void()> RefreshVocabularies;

    void install();

    // Blank or duplicate name (any letter case, the row itself excluded):
    // message and SilentAbort; the row stays in edit.
    void qLUCarrierBeforePost(Dataset &ds);
    void qLUBrokrBeforePost(Dataset &ds);
    // Topic_Name from the dataset's "Tag" property.
    void qZListBeforePost(Dataset &ds);
    void qZListAfterPost(Dataset &ds);
    void qLendersAfterPost(Dataset &ds);

    // The vocabulary topic of a list editor tag; empty for an unknown tag.
    static QString TopicForTag(int tag);

private:
    void checkUniqueName(Dataset &ds, const QString &table, const QString &column, const QString &field,
                         const QString &blankText, const QString &word);
    DataModule &m_dm;
};

} // namespace zqx
