/*
 * Shuts the async work down with a test for unfinished account saves, and logs the number left
 * when ShutDown returns true; without a settings manager the count is 0.
 */
#include "contents/ClientAsyncWorks.h"

#include "contents/CAccountLinkedUserDataMgr.h"
#include "foundation/Log.h"

#include <string>

namespace tal {

void ShutDownAsyncWork() {
    auto pending = [] {
        const CAccountLinkedUserDataMgr* settings = CAccountLinkedUserDataMgr::GetInstance();
        return settings ? settings->GetPendingSaveCount() : 0;
    };
    if (ClientAsyncWorkMgr::ShutDown([&] { return pending() > 0; }))
        LogLine(std::to_string(pending()) +
                " account-linked setting save(s) still pending at shut-down are dropped");
}

}  // namespace tal
