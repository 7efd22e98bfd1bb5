/*
 * Maps the tag of the list editor's OK button to a target dataset, a policy type and two switches,
 * then posts that dataset's pending row. A local guard applies the read-only switch on every exit
 * from postPending, whether the dataset was in browse state, the post succeeded or the post threw.
 */
#include "core/data/ListEditorTarget.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

namespace zqx {

ListEditorTarget ListEditorTarget::forTag(int tag)
{
    switch (tag) {
    case 3: return {QStringLiteral("qLUBrokr"), {}, true, false};
    case 4: return {QStringLiteral("qLUCarrier"), {}, true, false};
    case 7: return {QStringLiteral("qLenders"), {}, false, false};
    case 10: return {QStringLiteral("qPremFinCo"), {}, false, false};
    case 11: return {QStringLiteral("qPropMan"), {}, false, false};
    case 14: return {QStringLiteral("qZips"), {}, false, false};
    case 600: return {QStringLiteral("qCertholders"), {}, false, false};
    case 990: return {QStringLiteral("qEndList"), QStringLiteral("Auto"), false, false};
    case 991: return {QStringLiteral("qEndList"), QStringLiteral("Boat"), false, false};
    case 992: return {QStringLiteral("qEndList"), QStringLiteral("Comm"), false, false};
    case 993: return {QStringLiteral("qEndList"), QStringLiteral("Fire"), false, false};
    // Any tag not listed, including 0 or a negative one, falls here. For example, tag 5 gives
    // qZList with no policy type, stays writable and has the vocabulary refresh on.
    default: return {QStringLiteral("qZList"), {}, false, true};
    }
}

void ListEditorTarget::postPending(DataModule &dm) const
{
    // A name the data module does not know returns before the guard exists, so then nothing is
    // posted and the read-only switch is not applied.
    Dataset *ds = dm.dataset(dataset);
    if (!ds)
        return;
    // The guard is declared before the state test on purpose, so even the browse-state return
    // below still makes the dataset read-only when asked.
    struct ReadOnlyAfter
    {
        Dataset *ds;
        bool on;
        ~ReadOnlyAfter()
        {
            if (on)
                ds->setReadOnly(true);
        }
    } readOnly{ds, readOnlyAfter};
    if (ds->state() != Dataset::State::Insert && ds->state() != Dataset::State::Edit)
        return;
    // The policy type is written before post() so the saved row carries it; tag 991, for instance,
    // stamps the row Boat.
    if (!policyType.isEmpty())
        ds->field(QStringLiteral("POLICYTYPE")).setValue(policyType);
    ds->post();
}

} // namespace zqx
