#pragma once
// Stand-in until the web services are built: keeps its inputs; its Run and
// Complete are empty.
#include <cstdint>
#include <string>
#include <tuple>

#include "foundation/NAsyncWork.h"

class CEmblemDataDownloadAsyncWork : public NAsyncWork {
public:
    CEmblemDataDownloadAsyncWork();
    void OnAllocate() override {}
    void Init(std::string, int32_t, std::string, std::string, int32_t, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<std::string, int32_t, std::string, std::string, int32_t, int32_t> inputs;
};
