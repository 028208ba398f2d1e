#pragma once
// The save of a character's skill use levels: account id, character id, world
// name, URL, web token and the JSON document in; no reply is read.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CCharacterLinkedUserDataSaveAsyncWork : public NAsyncWork {
public:
    CCharacterLinkedUserDataSaveAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, int32_t, std::string, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string, std::string> inputs;
    AsyncWorkResult result;
};
