#pragma once
// A mode for tests of windows that ask things of the game mode: the test body
// runs as the mode's frame while a game mode is present, and every message
// sent to the mode goes to the test's hook, which also gives the answer.
// Session tests that step a real game mode inside the body name it, so that
// what the game reaches through GetGameMode is that game.
#include "app/CMode.h"
#include "app/CModeMgr.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace tal::test {

class RecordingGameMode : public CMode {
public:
    using MsgHook = std::function<int(int msg, intptr_t a, intptr_t b)>;

    RecordingGameMode(std::function<void()> body, MsgHook onMsg, CGameMode* present = nullptr)
        : body_(std::move(body)), onMsg_(std::move(onMsg)), present_(present) {}
    int Run() override {
        static int standIn = 0;  // only its presence is asked
        SetGameMode(present_ ? present_ : reinterpret_cast<CGameMode*>(&standIn));
        body_();
        SetGameMode(nullptr);
        GetModeMgr().Quit();
        return 0;
    }
    int SendMsg(int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override { return onMsg_(msg, a, b); }

private:
    std::function<void()> body_;
    MsgHook onMsg_;
    CGameMode* present_;
};

// Runs body in a fresh mode manager's loop with the recording mode current.
inline void RunInGameMode(std::function<void()> body, RecordingGameMode::MsgHook onMsg, CGameMode* present = nullptr) {
    GetModeMgr() = CModeMgr();
    GetModeMgr().SetModeFactory(
        [&](int) -> CMode* { return new RecordingGameMode(std::move(body), std::move(onMsg), present); });
    GetModeMgr().Run(1, "mossgate");
    GetModeMgr() = CModeMgr();
}

}  // namespace tal::test
