#include "contents/ClientAsyncWorks.h"

#include "contents/CAccountLinkedUserDataMgr.h"

namespace tal {

void ShutDownAsyncWork() {
    ClientAsyncWorkMgr::ShutDown([] { return CAccountLinkedUserDataMgr::GetInstance().GetPendingSaveCount() > 0; });
}

}  // namespace tal
