#include "contents/ClientAsyncWorks.h"

#include "contents/CAccountLinkedUserDataMgr.h"
#include "foundation/Log.h"

#include <string>

namespace tal {

void ShutDownAsyncWork() {
    const auto& settings = CAccountLinkedUserDataMgr::GetInstance();
    if (ClientAsyncWorkMgr::ShutDown([&] { return settings.GetPendingSaveCount() > 0; }))
        LogLine(std::to_string(settings.GetPendingSaveCount()) +
                " account-linked setting save(s) still pending at shut-down are dropped");
}

}  // namespace tal
