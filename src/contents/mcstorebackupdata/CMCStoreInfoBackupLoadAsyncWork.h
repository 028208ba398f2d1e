#pragma once
// Asks the web service for the player's last store set-up ("/MerchantStore/load").
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CMCStoreInfoBackupLoadAsyncWork : public NAsyncWork {
public:
    CMCStoreInfoBackupLoadAsyncWork();
    void OnAllocate() override {}
    // URL, account id, character id, world name, token, store kind
    void Init(std::string, int32_t, int32_t, std::string, std::string, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<std::string, int32_t, int32_t, std::string, std::string, int32_t> inputs;
    std::string reply;
    AsyncWorkResult result;
};
