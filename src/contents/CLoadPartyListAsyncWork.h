#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run and
// Complete are empty.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/CAdvenPartyInfo.h"
#include "foundation/NAsyncWork.h"

class CLoadPartyListAsyncWork : public NAsyncWork {
public:
    CLoadPartyListAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, int32_t, std::string, std::string, std::string, CAdvenPartyInfo, int32_t, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string, CAdvenPartyInfo, int32_t, int32_t> inputs;
};
