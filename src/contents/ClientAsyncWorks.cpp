#include "contents/ClientAsyncWorks.h"

#include "contents/CAccountLinkedUserDataMgr.h"
#include "contents/http/PendingWebSaves.h"
#include "foundation/Log.h"

#include <string>

namespace tal {

namespace {

// Every feature's saves and the party board's stop, and the account-linked
// manager's own count for callers that still keep it there.
int32_t PendingSaves() {
    return web::PendingSaveCount() + CAccountLinkedUserDataMgr::GetInstance().GetPendingSaveCount();
}

}  // namespace

void ShutDownAsyncWork() { ShutDownAsyncWorkWith(nullptr); }

void ShutDownAsyncWorkWith(const std::function<void(uint32_t)>& wait) {
    if (ClientAsyncWorkMgr::ShutDown([] { return PendingSaves() > 0; }, wait))
        LogLine(std::to_string(PendingSaves()) + " web-service save(s) still pending at shut-down are dropped");
}

}  // namespace tal
