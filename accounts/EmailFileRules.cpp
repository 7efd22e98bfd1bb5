/*
 * Wraps qEmailFiles' beforeDelete handler in a delete-right check and keeps any handler already
 * installed. Does nothing when that dataset is absent.
 */
#include "accounts/EmailFileRules.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"

namespace zqx {

void EmailFileRules::install(DataModule &dm)
{
    if (!dm.qEmailFiles)
        return;
    auto earlier = dm.qEmailFiles->events.beforeDelete;
    dm.qEmailFiles->events.beforeDelete = [earlier](Dataset &ds) {
        if (!grUser.bDelete) {
            DeleteAccessDeniedMsg();
            // SilentAbort cancels the delete after the message, so the earlier handler never runs.
            throw SilentAbort();
        }
        if (earlier)
            earlier(ds);
    };
}

} // namespace zqx
