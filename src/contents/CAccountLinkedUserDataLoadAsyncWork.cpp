/*
 * Carries the inputs of an account-linked load: Init moves its by-value strings into the tuple and
 * takes a key from TickKey, while Run answers false and Complete changes nothing.
 */
#include "contents/CAccountLinkedUserDataLoadAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CAccountLinkedUserDataLoadAsyncWork::CAccountLinkedUserDataLoadAsyncWork() {
    name = tal::asyncwork::kAccountLinkedUserDataLoad;
}

void CAccountLinkedUserDataLoadAsyncWork::Init(int32_t a1, std::string a2, std::string a3) {
    inputs = {a1, std::move(a2), std::move(a3)};
    key = tal::asyncwork::TickKey();
}

bool CAccountLinkedUserDataLoadAsyncWork::Run() { return false; }

void CAccountLinkedUserDataLoadAsyncWork::Complete() {}
