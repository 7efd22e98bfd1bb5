#pragma once
#include <QString>

namespace zqx {

class DataModule;

// What the list editor's OK does, by the tag its caller gave the OK button:
// which dataset of the data module gets its pending row posted, which policy
// type a new or changed endorsement row takes, whether the dataset turns
// read-only afterwards and whether the drop-down vocabularies are read again.
struct ListEditorTarget
{
    QString dataset;            // object name in the data module
    QString policyType;         // set on the row before the post when not empty
    bool readOnlyAfter = false;
    bool vocabulary = false;    // Z_LISTS: refresh the drop-down lists

    static ListEditorTarget forTag(int tag);

    // Posts the target dataset's pending insert or edit (nothing when it is in
    // browse state), then makes it read-only when asked. Errors of the post
    // reach the caller; the read-only switch happens all the same.
    void postPending(DataModule &dm) const;
};

} // namespace zqx
