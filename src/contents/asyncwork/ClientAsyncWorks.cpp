/*
 * Shuts the client's work manager down, with the pending save count deciding through a callback
 * whether to wait, and logs the saves dropped when ShutDown returns true.
 */
#include "contents/asyncwork/ClientAsyncWorks.h"

#include "contents/http/PendingWebSaves.h"
#include "foundation/Log.h"

#include <string>

namespace tal {

void ShutDownAsyncWork() { ShutDownAsyncWorkWith(nullptr); }

void ShutDownAsyncWorkWith(const std::function<void(uint32_t)>& wait) {
    if (ClientAsyncWorkMgr::ShutDown([] { return web::PendingSaveCount() > 0; }, wait))
        LogLine(std::to_string(web::PendingSaveCount()) + " web-service save(s) still pending at shut-down are dropped");
}

}  // namespace tal
