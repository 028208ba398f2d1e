/*
 * Holds the inputs of a party registration: Init moves the strings but copies the party info, so
 * the caller's stays intact, and draws the key from TickKey; Run returns false.
 */
#include "contents/CRegisterPartyAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CRegisterPartyAsyncWork::CRegisterPartyAsyncWork() { name = tal::asyncwork::kRegisterParty; }

void CRegisterPartyAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                   const CAdvenPartyInfo& a6) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5), a6};
    key = tal::asyncwork::TickKey();
}

bool CRegisterPartyAsyncWork::Run() { return false; }

void CRegisterPartyAsyncWork::Complete() {}
