#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run and
// Complete are empty.
#include <cstdint>
#include <string>
#include <tuple>

#include "foundation/NAsyncWork.h"

class CAccountLinkedUserDataLoadAsyncWork : public NAsyncWork {
public:
    CAccountLinkedUserDataLoadAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, std::string, std::string> inputs;
};
