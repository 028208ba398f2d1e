/*
 * Holds the inputs of one Twitter post: Init moves four strings into the tuple and draws the key
 * from TickKey, while Run returns false without sending anything.
 */
#include "contents/CTwitterDataSendAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CTwitterDataSendAsyncWork::CTwitterDataSendAsyncWork() { name = tal::asyncwork::kTwitterDataSend; }

void CTwitterDataSendAsyncWork::Init(int32_t a1, std::string a2, std::string a3, std::string a4, std::string a5) {
    inputs = {a1, std::move(a2), std::move(a3), std::move(a4), std::move(a5)};
    key = tal::asyncwork::TickKey();
}

bool CTwitterDataSendAsyncWork::Run() { return false; }

void CTwitterDataSendAsyncWork::Complete() {}
