#pragma once
// The player's own recruitment on the party board ("/party/get").
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CLoadMyPartyAsyncWork : public NAsyncWork {
public:
    CLoadMyPartyAsyncWork();
    void OnAllocate() override {}
    // account id, character id, world name, URL, token
    void Init(int32_t, int32_t, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string> inputs;
    std::string reply;
    AsyncWorkResult result;
};
