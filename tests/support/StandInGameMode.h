#pragma once
// The game mode as a window sees it in a test: present (its pointer is set
// while the body runs), running the harness's frames, and keeping the
// messages it is asked, with their first argument.
#include "app/CMode.h"
#include "app/CModeMgr.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CGameMode;

namespace tal::test {

using SentModeMsg = std::pair<int, intptr_t>;

class StandInGameMode : public CMode {
public:
    StandInGameMode(std::function<void()> body, std::function<void()> frame, std::vector<SentModeMsg>* sent = nullptr)
        : body_(std::move(body)), frame_(std::move(frame)), sent_(sent) {}
    int Run() override {
        static int standIn = 0;  // only its presence is asked
        SetGameMode(reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    int SendMsg(int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (sent_) sent_->push_back({msg, a});
        return 0;
    }

private:
    std::function<void()> body_;
    std::function<void()> frame_;
    std::vector<SentModeMsg>* sent_;
};

}  // namespace tal::test
