#pragma once
// Sends the store set-up of the store just closed ("/MerchantStore/save").
// Counted as a pending save from Init to Complete, so shut-down waits for it.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CMCStoreInfoBackupSaveAsyncWork : public NAsyncWork {
public:
    CMCStoreInfoBackupSaveAsyncWork();
    void OnAllocate() override {}
    // URL, account id, character id, world name, token, document, store kind
    void Init(std::string, int32_t, int32_t, std::string, std::string, std::string, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<std::string, int32_t, int32_t, std::string, std::string, std::string, int32_t> inputs;
    std::string reply;
    AsyncWorkResult result;

private:
    bool counted_ = false;
};
