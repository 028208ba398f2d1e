/*
 * Holds the inputs of a stop-recruiting request: Init moves three strings into the tuple and draws
 * the key from TickKey, while Run returns false without any work.
 */
#include "contents/CStopRecruitingAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CStopRecruitingAsyncWork::CStopRecruitingAsyncWork() { name = tal::asyncwork::kStopRecruiting; }

void CStopRecruitingAsyncWork::Init(int32_t a1, std::string a2, std::string a3, std::string a4, int32_t a5) {
    inputs = {a1, std::move(a2), std::move(a3), std::move(a4), a5};
    key = tal::asyncwork::TickKey();
}

bool CStopRecruitingAsyncWork::Run() { return false; }

void CStopRecruitingAsyncWork::Complete() {}
