/*
 * Puts a delete-rights check in front of any beforeDelete handler the email files dataset already
 * had.
 */
#include "core/EmailFileRules.h"

#include "core/DataModule.h"
#include "core/Dataset.h"
#include "core/MessageService.h"
#include "core/SessionState.h"
#include "core/SilentAbort.h"

namespace zqx {

void EmailFileRules::install(TDM &dm)
{
    if (!dm.qEmailFiles)
        return;
    auto earlier = dm.qEmailFiles->events.beforeDelete;
    dm.qEmailFiles->events.beforeDelete = [earlier](Dataset &ds) {
        // Without delete rights the user is told, and SilentAbort stops the delete before the
        // earlier handler runs.
        if (!grUser.bDelete) {
            DeleteAccessDeniedMsg();
            throw SilentAbort();
        }
        if (earlier)
            earlier(ds);
    };
}

} // namespace zqx
