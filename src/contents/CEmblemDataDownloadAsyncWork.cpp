/*
 * Holds the inputs of an emblem download: Init takes its strings by value and moves them in, then
 * draws the key from TickKey; Run returns false at once and Complete has no effect.
 */
#include "contents/CEmblemDataDownloadAsyncWork.h"

#include "contents/AsyncWorkKeys.h"
#include "foundation/CAsyncWorkRecycleObjectPoolMgr.h"

CEmblemDataDownloadAsyncWork::CEmblemDataDownloadAsyncWork() { name = tal::asyncwork::kEmblemDownload; }

void CEmblemDataDownloadAsyncWork::Init(std::string a1, int32_t a2, std::string a3, std::string a4, int32_t a5,
                                        int32_t a6) {
    inputs = {std::move(a1), a2, std::move(a3), std::move(a4), a5, a6};
    key = tal::asyncwork::TickKey();
}

bool CEmblemDataDownloadAsyncWork::Run() { return false; }

void CEmblemDataDownloadAsyncWork::Complete() {}
