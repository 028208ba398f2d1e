/*
 * Carries the inputs of an account-linked save and, on completion, lowers the manager's pending
 * count.
 */
#include "contents/CAccountLinkedUserDataSaveAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "contents/CAccountLinkedUserDataMgr.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CAccountLinkedUserDataSaveAsyncWork::CAccountLinkedUserDataSaveAsyncWork() {
    name = tal::asyncwork::kAccountLinkedUserDataSave;
}

void CAccountLinkedUserDataSaveAsyncWork::Init(int32_t a1, std::string a2, std::string a3, std::string a4,
                                               std::string a5) {
    inputs = {a1, std::move(a2), std::move(a3), std::move(a4), std::move(a5)};
    // Every save work gets this same key, unlike the load work, which takes one from TickKey.
    key = tal::asyncwork::kAccountLinkedUserDataKey;
}

bool CAccountLinkedUserDataSaveAsyncWork::Run() { return false; }

// Init does not raise the count, so whoever posts the work must call AddPendingSave.
void CAccountLinkedUserDataSaveAsyncWork::Complete() { CAccountLinkedUserDataMgr::GetInstance().RemovePendingSave(); }
