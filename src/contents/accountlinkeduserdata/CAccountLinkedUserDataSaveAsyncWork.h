#pragma once
// The save of the account's changed settings: account id, world name, URL, web
// token and the JSON document in; its completion lowers the pending saves.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CAccountLinkedUserDataSaveAsyncWork : public NAsyncWork {
public:
    CAccountLinkedUserDataSaveAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, std::string, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, std::string, std::string, std::string, std::string> inputs;
    AsyncWorkResult result;
};
