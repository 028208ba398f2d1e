/*
 * Holds the six inputs of a character-linked save: Init moves the strings into the tuple and sets
 * one fixed key, the same for each request, while Run returns false at once and Complete does
 * nothing.
 */
#include "contents/CCharacterLinkedUserDataSaveAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CCharacterLinkedUserDataSaveAsyncWork::CCharacterLinkedUserDataSaveAsyncWork() {
    name = tal::asyncwork::kCharacterLinkedUserDataSave;
}

void CCharacterLinkedUserDataSaveAsyncWork::Init(int32_t a1, int32_t a2, std::string a3, std::string a4, std::string a5,
                                                 std::string a6) {
    inputs = {a1, a2, std::move(a3), std::move(a4), std::move(a5), std::move(a6)};
    key = tal::asyncwork::kCharacterLinkedUserDataKey;
}

bool CCharacterLinkedUserDataSaveAsyncWork::Run() { return false; }

void CCharacterLinkedUserDataSaveAsyncWork::Complete() {}
