#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run is
// empty and its Complete only counts the save as no longer pending.
#include <cstdint>
#include <string>
#include <tuple>

#include "foundation/NAsyncWork.h"

class CAccountLinkedUserDataSaveAsyncWork : public NAsyncWork {
public:
    CAccountLinkedUserDataSaveAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, std::string, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, std::string, std::string, std::string, std::string> inputs;
};
