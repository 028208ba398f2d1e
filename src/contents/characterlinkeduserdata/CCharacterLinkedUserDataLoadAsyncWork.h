#pragma once
// The request for a character's stored skill use levels: account id, character
// id, world name, URL and web token in; the reply goes to
// CCharacterLinkedUserDataMgr::OnLoaded.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CCharacterLinkedUserDataLoadAsyncWork : public NAsyncWork {
public:
    CCharacterLinkedUserDataLoadAsyncWork();
    void OnAllocate() override {}
    void Init(int32_t, int32_t, std::string, std::string, std::string);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, int32_t, std::string, std::string, std::string> inputs;
    std::string body;
    AsyncWorkResult result;
};
