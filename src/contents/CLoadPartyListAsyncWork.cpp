/*
 * Holds the inputs of a party list request: Init moves the strings and the party info into the
 * tuple and draws the key from TickKey, while Run returns false without loading.
 */
#include "contents/CLoadPartyListAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CLoadPartyListAsyncWork::CLoadPartyListAsyncWork() { name = tal::asyncwork::kPartyListLoad; }

void CLoadPartyListAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                   CAdvenPartyInfo a6, int32_t a7, int32_t a8) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5), std::move(a6), a7, a8};
    key = tal::asyncwork::TickKey();
}

bool CLoadPartyListAsyncWork::Run() { return false; }

void CLoadPartyListAsyncWork::Complete() {}
