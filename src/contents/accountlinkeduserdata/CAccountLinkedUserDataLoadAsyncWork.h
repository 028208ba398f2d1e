#pragma once
// The request for the account's stored settings: account id, world name, URL and
// web token in; the reply body goes to CAccountLinkedUserDataMgr::OnLoaded.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CAccountLinkedUserDataLoadAsyncWork : public NAsyncWork {
public:
    CAccountLinkedUserDataLoadAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, std::string, std::string, std::string> inputs;
    std::string body;
    AsyncWorkResult result;
};
