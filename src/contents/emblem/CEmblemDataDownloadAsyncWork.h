#pragma once
// Downloads one guild emblem image: the body is the image file as it is.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CEmblemDataDownloadAsyncWork : public NAsyncWork {
public:
    CEmblemDataDownloadAsyncWork();
    void OnAllocate() override {}
    // URL, AID, token (16 bytes), world name, guild id, version.
    void Init(std::string, int32_t, std::string, std::string, int32_t, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<std::string, int32_t, std::string, std::string, int32_t, int32_t> inputs;
    AsyncWorkResult result;
    long status = 500;
    std::string body;
};
