#pragma once
// Puts the player's recruitment on the party board ("/party/add").
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "foundation/NAsyncWork.h"

class CRegisterPartyAsyncWork : public NAsyncWork {
public:
    CRegisterPartyAsyncWork();
    void OnAllocate() override {}
    // account id, character id, world name, URL, token, record
    void Init(int32_t, int32_t, std::string, std::string, std::string, const CAdvenPartyInfo&);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string, CAdvenPartyInfo> inputs;
    std::string reply;
    AsyncWorkResult result;
};
