/*
 * Holds the inputs of a merchant store save: Init moves its strings into the tuple and sets one
 * fixed key for each request, where the load draws its own from TickKey; Run just returns false.
 */
#include "contents/CMCStoreInfoBackupSaveAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CMCStoreInfoBackupSaveAsyncWork::CMCStoreInfoBackupSaveAsyncWork() {
    name = tal::asyncwork::kMerchantStoreInformationSave;
}

void CMCStoreInfoBackupSaveAsyncWork::Init(std::string a1, int32_t a2, int32_t a3, std::string a4, std::string a5,
                                           std::string a6, int32_t a7) {
    inputs = {std::move(a1), a2, a3, std::move(a4), std::move(a5), std::move(a6), a7};
    key = tal::asyncwork::kMerchantStoreInformationKey;
}

bool CMCStoreInfoBackupSaveAsyncWork::Run() { return false; }

void CMCStoreInfoBackupSaveAsyncWork::Complete() {}
