#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run and
// Complete are empty.
#include <cstdint>
#include <string>
#include <tuple>

#include "foundation/NAsyncWork.h"

class CCharacterLinkedUserDataSaveAsyncWork : public NAsyncWork {
public:
    CCharacterLinkedUserDataSaveAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, int32_t, std::string, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string, std::string> inputs;
};
