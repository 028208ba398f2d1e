#pragma once
// One page of the party board: the whole list ("/party/list", mode 0) or
// the records passing a filter ("/party/search", mode 1).
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "foundation/NAsyncWork.h"

class CLoadPartyListAsyncWork : public NAsyncWork {
public:
    CLoadPartyListAsyncWork();
    void OnAllocate() override {}
    // account id, character id, world name, URL, token, filter, mode, page
    void Init(int32_t, int32_t, std::string, std::string, std::string, CAdvenPartyInfo, int32_t, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string, CAdvenPartyInfo, int32_t, int32_t> inputs;
    std::string reply;
    AsyncWorkResult result;
};
