/*
 * Carries the nine inputs of a party-master change: Init moves the by-value strings into the
 * tuple, copies the numbers and takes a key from TickKey. Run answers false and Complete does
 * nothing.
 */
#include "contents/CChangePartyMasterAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CChangePartyMasterAsyncWork::CChangePartyMasterAsyncWork() { name = tal::asyncwork::kChangePartyMaster; }

void CChangePartyMasterAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, int32_t a4, int32_t a5, std::string a6,
                                       std::string a7, std::string a8, std::string a9) {
    inputs = {a1, a2, std::move(a3), a4, a5, std::move(a6), std::move(a7), std::move(a8), std::move(a9)};
    key = tal::asyncwork::TickKey();
}

bool CChangePartyMasterAsyncWork::Run() { return false; }

void CChangePartyMasterAsyncWork::Complete() {}
