#pragma once
// Uploads one guild emblem image file; the reply names the new version.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CEmblemDataUploadAsyncWork : public NAsyncWork {
public:
    CEmblemDataUploadAsyncWork();
    void OnAllocate() override {}
    // URL, AID, token (16 bytes), world name, guild id, image path.
    void Init(std::string, int32_t, std::string, std::string, int32_t, std::string);
    bool Run() override;
    void Complete() override;

    // The last three characters of the path, upper-cased ("BMP", "GIF").
    static std::string ImageType(const std::string& imagePath);

    std::tuple<std::string, int32_t, std::string, std::string, int32_t, std::string> inputs;
    AsyncWorkResult result;
    std::string body;
};
