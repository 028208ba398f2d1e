#pragma once
// One screenshot post: the image file and its text, with the account id and
// the web token, to the service's upload address.
#include <cstdint>
#include <string>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CTwitterDataSendAsyncWork : public NAsyncWork {
public:
    CTwitterDataSendAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t accountId, std::string token, std::string url, std::string text, std::string imagePath);
    bool Run() override;
    void Complete() override;

    const AsyncWorkResult& GetResult() const { return result_; }

private:
    uint32_t accountId_ = 0;
    std::string url_;
    std::string text_;
    std::string imagePath_;
    std::string token_;
    AsyncWorkResult result_;
};
