/*
 * Holds the inputs of an emblem upload, the last of them a string: Init moves the strings into the
 * tuple and draws the key from TickKey, while Run only returns false.
 */
#include "contents/CEmblemDataUploadAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CEmblemDataUploadAsyncWork::CEmblemDataUploadAsyncWork() { name = tal::asyncwork::kEmblemUpload; }

void CEmblemDataUploadAsyncWork::Init(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5,
                                      std::string a6) {
    inputs = {std::move(a1), a2, std::move(a3), std::move(a4), a5, std::move(a6)};
    key = tal::asyncwork::TickKey();
}

bool CEmblemDataUploadAsyncWork::Run() { return false; }

void CEmblemDataUploadAsyncWork::Complete() {}
