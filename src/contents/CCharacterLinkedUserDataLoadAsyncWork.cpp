/*
 * Carries the inputs of a character-linked load, two numbers and three strings. Init fills the
 * tuple and takes a key from TickKey; Run answers false and Complete leaves everything as it was.
 */
#include "contents/CCharacterLinkedUserDataLoadAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CCharacterLinkedUserDataLoadAsyncWork::CCharacterLinkedUserDataLoadAsyncWork() {
    name = tal::asyncwork::kCharacterLinkedUserDataLoad;
}

void CCharacterLinkedUserDataLoadAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4,
                                                 std::string a5) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5)};
    key = tal::asyncwork::TickKey();
}

bool CCharacterLinkedUserDataLoadAsyncWork::Run() { return false; }

void CCharacterLinkedUserDataLoadAsyncWork::Complete() {}
