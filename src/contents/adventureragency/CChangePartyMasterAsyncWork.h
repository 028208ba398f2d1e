#pragma once
// Hands the player's recruitment to the party's new leader ("/party/change").
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CChangePartyMasterAsyncWork : public NAsyncWork {
public:
    CChangePartyMasterAsyncWork();
    void OnAllocate() override {}
    // account id, character id, name, new leader's account id, character id
    // and name, world name, URL, token
    void Init(int32_t, int32_t, std::string, int32_t, int32_t, std::string, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, int32_t, int32_t, std::string, std::string, std::string, std::string>
        inputs;
    std::string reply;
    AsyncWorkResult result;
};
