#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run and
// Complete are empty.
#include <cstdint>
#include <string>
#include <tuple>

#include "foundation/NAsyncWork.h"

class CEmblemDataUploadAsyncWork : public NAsyncWork {
public:
    CEmblemDataUploadAsyncWork();
    void OnAllocate() override {}
    void Init(std::string, int32_t, std::string, std::string, int32_t, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<std::string, int32_t, std::string, std::string, int32_t, std::string> inputs;
};
