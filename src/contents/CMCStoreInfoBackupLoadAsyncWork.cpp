/*
 * Holds the inputs of a merchant store load: Init moves its strings into the tuple and draws the
 * key from TickKey; Run returns false at once, and Complete leaves everything as it is.
 */
#include "contents/CMCStoreInfoBackupLoadAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CMCStoreInfoBackupLoadAsyncWork::CMCStoreInfoBackupLoadAsyncWork() {
    name = tal::asyncwork::kMerchantStoreInformationLoad;
}

void CMCStoreInfoBackupLoadAsyncWork::Init(std::string a1, int32_t a2, int32_t a3, std::string a4, std::string a5,
                                           int32_t a6) {
    inputs = {std::move(a1), a2, a3, std::move(a4), std::move(a5), a6};
    key = tal::asyncwork::TickKey();
}

bool CMCStoreInfoBackupLoadAsyncWork::Run() { return false; }

void CMCStoreInfoBackupLoadAsyncWork::Complete() {}
