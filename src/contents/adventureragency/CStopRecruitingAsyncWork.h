#pragma once
// Takes a leader's recruitment off the party board ("/party/del"). Counted
// as a pending save from Init to Complete, so shut-down waits for it.
#include <cstdint>
#include <string>
#include <tuple>

#include "contents/http/AsyncWorkResult.h"
#include "foundation/NAsyncWork.h"

class CStopRecruitingAsyncWork : public NAsyncWork {
public:
    CStopRecruitingAsyncWork();
    void OnAllocate() override {}
    // account id, world name, URL, token, the leader's account id
    void Init(int32_t, std::string, std::string, std::string, int32_t);
    bool Run() override;
    void Complete() override;

    std::tuple<int32_t, std::string, std::string, std::string, int32_t> inputs;
    std::string reply;
    AsyncWorkResult result;

private:
    bool counted_ = false;
};
